/*
 * Turns scores, shot and combo counts, drawn percents and positions into decisions: which star,
 * style, animation or dialog comes next, and which curve an item flies. Nothing is remembered
 * here. starsToStart, comboArmsStep and applySkillSelection write their progress into the caller's
 * arrays, so the caller has to keep those and pass them in again. The table lookups stop at the
 * first entry that fits, which expects tables in ascending order. goalFlight and starFlight return
 * a plain Flight that bezierPoint can sample.
 */
#include "play/PlayRules.h"

#include "data/GameNumbers.h"

#include <algorithm>
#include <cmath>

namespace PlayRules {

int starNum(int score, int s1, int s2, int s3) {
    if (score >= s3) return 3;
    if (score >= s2) return 2;
    if (score >= s1) return 1;
    return 0;
}

int starBarPercent(int score, int s1, int s2, int s3) {
    if (score < 0) return 0;
    // A band is only entered when the score lies inside it, so its width is above 0 there.
    // The tiny bias keeps a value such as 33 from truncating to 32 through rounding.
    auto band = [](double from, double to, double v, double base) {
        // With s1 = 100, a score of 50 gives 0.5 * 33 = 16.5, cut to 16. The third band starts at
        // 66 and stays below 99, so the bar reads at most 98 until s3 makes it 100.
        return (v - from) / (to - from) * 100.0 * 0.33 + base + 1e-9;
    };
    double percent;
    if (score < s1)
        percent = band(0.0, s1, score, 0.0);
    else if (score < s2)
        percent = band(s1, s2, score, 33.0);
    else if (score < s3)
        percent = band(s2, s3, score, 66.0);
    else
        percent = 100.0;
    return std::clamp(static_cast<int>(percent), 0, 100);
}

std::vector<int> starsToStart(int score, int s1, int s2, int s3, bool shown[3]) {
    std::vector<int> started;
    if (score >= s3 && !shown[2]) {
        shown[2] = true;
        started.push_back(3);
    }
    // The else below holds the first star back whenever the second starts in this call. A jump
    // from 0 past s3 returns {3, 2}, and the next call returns {1}.
    if (score >= s2 && !shown[1]) {
        shown[1] = true;
        started.push_back(2);
    } else if (score >= s1 && !shown[0]) {
        shown[0] = true;
        started.push_back(1);
    }
    return started;
}

int comboScore(int points, int comboCount, bool doubleScore) {
    // Widened before multiplying: the product of two ints, even doubled, fits in 64 bits, so the
    // clamp sees the true value.
    long long value = points;
    if (comboCount > 0) value *= comboCount;
    if (doubleScore) value *= 2;
    // A pathological combo count must not wrap the score around.
    return static_cast<int>(std::clamp<long long>(value, -1000000000LL, 1000000000LL));
}

int scoreStyleIndex(size_t count, const std::function<int(size_t)>& threshold, int value) {
    if (count == 0) return -1;
    // Thresholds 10, 20, 50: value 15 picks index 1, value 20 also 1, and value 90 falls through
    // to the last, 2.
    for (size_t i = 0; i < count; ++i)
        if (threshold(i) >= value) return static_cast<int>(i);
    return static_cast<int>(count - 1);
}

int laveBubbleColorIndex(size_t count, const std::function<int(size_t)>& num, int shotsLeft) {
    for (size_t i = 0; i < count; ++i)
        if (num(i) > shotsLeft) return static_cast<int>(i);
    return -1;
}

int comboNumberIndex(const std::vector<int>& nums, int n) {
    if (nums.empty()) return -1;
    for (size_t i = 0; i < nums.size(); ++i) {
        // Nums 3, 5, 8: n = 2 gives -1, 3 gives 0, 4 gives 1, and 9 gives 2.
        if (nums[i] >= n) {
            if (i == 0 && nums[i] > n) return -1;
            return static_cast<int>(i);
        }
    }
    return static_cast<int>(nums.size() - 1);
}

std::vector<ComboArmPlay> comboArmsStep(std::vector<COMBOARMWITHHIT>& arms, int n) {
    std::vector<ComboArmPlay> plays;
    auto backToAdd = [&](size_t i) {
        COMBOARMWITHHIT& e = arms[i];
        e.hitShown = false;
        e.addPlayed = true;
        if (e.armature) plays.push_back({i, false});
    };
    // Entries with `current` unset act as steps of a ladder: the first one whose num reaches n
    // shows its hit and ends the walk. With nums 3 and 6, n = 3 hits entry 0; n = 4 sends entry 0
    // back and hits entry 1; n = 6 changes nothing; n = 2 sends entry 1 back.
    for (size_t k = 0; k < arms.size(); ++k) {
        COMBOARMWITHHIT& e = arms[k];
        if (n < e.num && k == 0) {
            // Below the first count: every animation showing its hit goes back.
            for (size_t i = 0; i < arms.size(); ++i)
                if (arms[i].hitShown) backToAdd(i);
            return plays;
        }
        if (!e.current) {
            // The last entry has no successor, so it keeps its hit for counts above its num too.
            if (n <= e.num || k + 1 == arms.size()) {
                if (e.armature && !e.hitShown) {
                    e.addPlayed = false;
                    e.hitShown = true;
                    plays.push_back({k, true});
                }
                break;
            }
            if (e.hitShown) backToAdd(k);
        } else {
            if (n == e.num && !e.hitShown) {
                // hitShown stays false on purpose: it plays again whenever the count equals num.
                e.addPlayed = false;
                if (e.armature) plays.push_back({k, true});
            } else if (e.hitShown) {
                backToAdd(k);
            }
        }
    }
    return plays;
}

void applySkillSelection(std::span<int> stocks, std::span<bool> selected, int chosen) {
    for (size_t i = 0; i < stocks.size() && i < selected.size(); ++i) {
        const bool now = static_cast<int>(i) + 1 == chosen;
        // Refund before charge, so choosing the slot already selected nets to zero. Stocks {3, 2}
        // with slot 1 selected become {4, 1} when slot 2 is chosen.
        if (selected[i]) stocks[i] += 1;
        if (now) stocks[i] -= 1;
        selected[i] = now;
    }
}

Dialog goalMetDialog(int level, int haveRateLevel, bool storePage) {
    return storePage && level > haveRateLevel ? Dialog::Praise : Dialog::Victory;
}

Dialog shortageDialog(bool videoReady, bool rated, int level, int p, bool storePage) {
    if (storePage && !rated && level > LAST_LEVEL_WITHOUT_RATING_ASK) {
        if (!videoReady) return Dialog::Praise;
        // Of the 100 values p can take, 0 to 89 offer the revive and 90 to 99 the rating.
        return p <= 89 ? Dialog::Rebirth : Dialog::Praise;
    }
    return Dialog::Rebirth;
}

int percentFromInt31(int r) {
    // The divisor is 2^31, one more than the largest r, so the result stops at 99. Doubles keep
    // the product from overflowing an int.
    return static_cast<int>(static_cast<double>(r) / 2147483648.0 * 100.0);
}

Flight goalFlight(const engine::Vec2& start, const engine::Vec2& target, float visibleHeight) {
    Flight f;
    f.start = start;
    f.end = target;
    const bool leftOfTarget = start.x < target.x;
    const float k = leftOfTarget ? 0.75f : 0.25f;
    f.c1 = engine::Vec2(start.x, start.y - 100.f);
    f.c2 = engine::Vec2(start.x + k * (target.x - start.x), start.y - 400.f);
    // The height scales the speed; the fallback keeps a zero or negative one out of the division.
    const float h = visibleHeight > 0.f ? visibleHeight : 1280.f;
    if (leftOfTarget)
        f.duration = start.distance(target) / h + 0.6f;
    else
        f.duration = engine::Vec2(start.x, start.y - 400.f).distance(target) / (h / 1.2f);
    return f;
}

Flight starFlight(const engine::Vec2& pos, float visibleHeight) {
    Flight f;
    f.start = pos;
    f.end = engine::Vec2(0.f, 0.f);
    f.c1 = pos.x > 0.f ? engine::Vec2(pos.x - 300.f, pos.y) : engine::Vec2(pos.x + 300.f, pos.y);
    // The second control point lies three quarters of the way to x = 0: from x = 400 it sits at
    // 100.
    f.c2 = engine::Vec2(pos.x + 0.75f * (0.f - pos.x), pos.y - 400.f);
    const float h = visibleHeight > 0.f ? visibleHeight : 1280.f;
    if (pos.x >= 0.f)
        f.duration = engine::Vec2(pos.x, pos.y - 400.f).length() / (h / 1.2f);
    else
        f.duration = pos.length() / h + 1.2f;
    return f;
}

engine::Vec2 bezierPoint(const Flight& f, float t) {
    // The four weights add up to 1; t = 0 gives exactly the start and t = 1 the end.
    const float u = 1.f - t;
    return f.start * (u * u * u) + f.c1 * (3.f * u * u * t) + f.c2 * (3.f * u * t * t) + f.end * (t * t * t);
}

std::string pointsText(int points) {
    // Widened before negating, because the lowest int has no positive counterpart.
    std::string digits = std::to_string(points < 0 ? -static_cast<long long>(points) : static_cast<long long>(points));
    std::string out;
    const int first = static_cast<int>(digits.size()) % 3;
    for (size_t i = 0; i < digits.size(); ++i) {
        // Signed on purpose: for 12500, first is 2, and at i = 1 the difference -1 leaves
        // remainder -1, so no comma. At i = 2 it is 0 and the comma goes in. The i > 0 test stops
        // a leading comma when the digits divide evenly by 3.
        if (i > 0 && (static_cast<int>(i) - first) % 3 == 0) out += ',';
        out += digits[i];
    }
    return points < 0 ? "-" + out : out;
}

std::string challengeWords(bool won, int score, int toBeat) {
    const std::string beat = pointsText(toBeat);
    if (!won) return beat + " still stands";
    if (score > toBeat) return "You beat " + beat + " by " + pointsText(score - toBeat) + "!";
    if (score == toBeat) return "A tie: " + beat + " each";
    return beat + " still stands: " + pointsText(toBeat - score) + " points short";
}

} // namespace PlayRules
