/*
 * Turns recorded level attempts into win rates, medians and confidence intervals and prints them
 * as two text tables. An attempt enters as a JSON line, which parseLine checks and unpacks.
 * levelRows groups the attempts by level; chapterRows sums those rows but goes back to the
 * attempts for its medians, and tablesText prints both. A figure without data travels as NaN from
 * ratio, median or winInterval and ends as "-" in the text helpers. Attempts marked lost are
 * counted apart and stay out of the other figures.
 */
#include "play/BalanceReport.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <limits>
#include <map>
#include <utility>

#include <rapidjson/document.h>

namespace {

constexpr double NONE = std::numeric_limits<double>::quiet_NaN();

/// A whole number field in [0, INT32_MAX]; false when missing or of another type.
bool readCount(const rapidjson::Value& obj, const char* key, int& out) {
    // On false, out keeps its old value, so the caller sets its own default, as parseLine does
    // with -1 for the optional counts.
    const auto it = obj.FindMember(key);
    if (it == obj.MemberEnd()) return false;
    const rapidjson::Value& v = it->value;
    if (v.IsInt()) {
        if (v.GetInt() < 0) return false;
        out = v.GetInt();
        return true;
    }
    // 12.0 is a count too; 12.5 is not.
    if (v.IsDouble()) {
        const double d = v.GetDouble();
        // The negated test also turns NaN away, and the upper bound must be checked before the
        // cast, because converting a double that int cannot hold is undefined.
        if (!(d >= 0.0) || d > std::numeric_limits<int>::max() || d != std::floor(d)) return false;
        out = static_cast<int>(d);
        return true;
    }
    return false;
}

double ratio(int part, int whole) { return whole > 0 ? static_cast<double>(part) / whole : NONE; }

std::string percentText(double share) {
    if (std::isnan(share)) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.0f %%", share * 100.0);
    return text;
}

/// "52-79 %": an interval in whole percents.
std::string intervalText(double low, double high) {
    if (std::isnan(low) || std::isnan(high)) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.0f-%.0f %%", low * 100.0, high * 100.0);
    return text;
}

std::string numberText(double value, int decimals) {
    if (std::isnan(value)) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string row(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string row(const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return std::string(text) + "\n";
}

} // namespace

// Fills a local Attempt and copies it out at the end, so attempt is unchanged when the line is
// refused. won, level, shots, score and stars must be present and valid; the other fields are
// optional.
bool BalanceReport::parseLine(const std::string& line, Attempt& attempt) {
    rapidjson::Document doc;
    // The iterative parser keeps its state on the heap, so a deeply nested line cannot exhaust the
    // call stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(line.c_str(), line.size());
    if (doc.HasParseError() || !doc.IsObject()) return false;
    Attempt a;
    const auto won = doc.FindMember("won");
    if (won == doc.MemberEnd() || !won->value.IsBool()) return false;
    a.won = won->value.GetBool();
    if (!readCount(doc, "level", a.level) || a.level < 0 || !readCount(doc, "shots", a.shots) ||
        !readCount(doc, "score", a.score) || !readCount(doc, "stars", a.stars))
        return false;
    if (!readCount(doc, "bonus", a.bonus)) a.bonus = -1;
    if (!readCount(doc, "shotsLeft", a.shotsLeft)) a.shotsLeft = -1;
    if (!readCount(doc, "given", a.given)) a.given = -1;
    for (auto [key, field] : {std::pair{"bot", &a.bot}, std::pair{"stock", &a.stock}}) {
        const auto it = doc.FindMember(key);
        if (it != doc.MemberEnd() && it->value.IsString()) field->assign(it->value.GetString(), it->value.GetStringLength());
    }
    const auto seed = doc.FindMember("seed");
    if (seed != doc.MemberEnd() && (seed->value.IsUint() || seed->value.IsUint64()))
        a.seed = static_cast<int64_t>(std::min<uint64_t>(seed->value.GetUint64(), UINT32_MAX));
    a.line = line;
    attempt = a;
    return true;
}

// Wilson score interval, which stays useful with few attempts: the plain p ± z * sqrt(p * (1 - p)
// / n) would shrink to zero width at no wins or all wins. Counts that cannot be true, or no
// attempts, give NONE at both ends.
void BalanceReport::winInterval(int wins, int attempts, double& low, double& high) {
    if (attempts <= 0 || wins < 0 || wins > attempts) {
        low = high = NONE;
        return;
    }
    const double n = attempts, p = wins / n, z2 = INTERVAL_Z * INTERVAL_Z;
    const double centre = (p + z2 / (2.0 * n)) / (1.0 + z2 / n);
    const double half = INTERVAL_Z * std::sqrt(p * (1.0 - p) / n + z2 / (4.0 * n * n)) / (1.0 + z2 / n);
    low = std::clamp(centre - half, 0.0, 1.0);
    high = std::clamp(centre + half, 0.0, 1.0);
    // At the edges the interval holds its own end exactly.
    if (wins == 0) low = 0.0;
    // With no wins centre equals half, and with all wins they add up to 1, but only up to
    // rounding, so both ends are set outright.
    if (wins == attempts) high = 1.0;
}

// Takes a copy because nth_element reorders it. For {4, 1, 3, 2}, mid is 2, upper is 3, the
// largest value in front of it is 2, and the result is 2.5.
double BalanceReport::median(std::vector<double> values) {
    if (values.empty()) return NONE;
    const size_t mid = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(mid), values.end());
    const double upper = values[mid];
    if (values.size() % 2 == 1) return upper;
    const double lower = *std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(mid));
    return (lower + upper) / 2.0;
}

BalanceReport::BalanceReport(std::function<int(int)> givenFor) : m_givenFor(std::move(givenFor)) {}

int BalanceReport::lostCount() const {
    return static_cast<int>(std::count_if(m_attempts.begin(), m_attempts.end(), [](const Attempt& a) { return a.lost; }));
}

// The attempt's own number comes before the function given to the constructor; 0 means unknown.
int BalanceReport::givenOf(const Attempt& attempt) const {
    if (attempt.given > 0) return attempt.given;
    if (!m_givenFor) return 0;
    return std::max(0, m_givenFor(attempt.level));
}

// A missing bonus (-1) counts as share 0, not as no data, so a win without one still enters the
// medians. A bonus of 300 in a score of 1200 gives 0.25.
double BalanceReport::bonusShareOf(const Attempt& attempt) {
    if (attempt.bonus <= 0 || attempt.score <= 0) return 0.0;
    return std::min(1.0, static_cast<double>(attempt.bonus) / attempt.score);
}

std::vector<BalanceReport::LevelRow> BalanceReport::levelRows() const {
    std::map<int, std::vector<const Attempt*>> byLevel;
    for (const Attempt& a : m_attempts) byLevel[a.level].push_back(&a);
    std::vector<LevelRow> rows;
    for (const auto& [level, attempts] : byLevel) {
        LevelRow r;
        r.level = level;
        std::vector<double> shots, shares, stars, bonus;
        int threeStars = 0;
        for (const Attempt* a : attempts) {
            if (a->lost) {
                ++r.lost;
                continue;
            }
            ++r.attempts;
            const int given = givenOf(*a);
            if (r.given == 0) r.given = given;
            // A loss enters as 0 stars whatever it recorded; shots, shares and bonus take wins
            // only.
            stars.push_back(a->won ? a->stars : 0);
            if (!a->won) continue;
            ++r.wins;
            if (a->stars >= 3) ++threeStars;
            shots.push_back(a->shots);
            if (given > 0) shares.push_back(ratio(a->shots, given));
            bonus.push_back(bonusShareOf(*a));
        }
        r.winRate = ratio(r.wins, r.attempts);
        winInterval(r.wins, r.attempts, r.winLow, r.winHigh);
        // Divided by played attempts, not by wins: 2 three-star wins in 5 attempts give 40 %, even
        // if only 3 were won.
        r.threeStars = ratio(threeStars, r.attempts);
        r.shots = median(shots);
        r.shotShare = median(shares);
        r.stars = median(stars);
        r.bonusShare = median(bonus);
        // Compares the unrounded rate, so a level can print the limit itself and still be marked
        // hard.
        r.hard = r.attempts > 0 && r.winRate < HARD_WIN_RATE;
        rows.push_back(r);
    }
    return rows;
}

// Counts are sums of the level rows, but a median of level medians is not the chapter's median, so
// the second loop gathers the attempts' values again.
std::vector<BalanceReport::ChapterRow> BalanceReport::chapterRows() const {
    const std::vector<LevelRow> levels = levelRows();
    std::map<int, ChapterRow> chapters;
    std::map<int, std::vector<double>> stars, bonus;
    std::map<int, int> threeStars;
    for (const LevelRow& l : levels) {
        // With 10 levels to a chapter, level 10 gives 9 / 10 + 1 = 1 and level 11 gives 10 / 10 +
        // 1 = 2.
        const int chapter = (l.level - 1) / CHAPTER_LEVELS + 1;
        ChapterRow& c = chapters[chapter];
        c.chapter = chapter;
        c.firstLevel = (chapter - 1) * CHAPTER_LEVELS + 1;
        c.lastLevel = chapter * CHAPTER_LEVELS;
        ++c.levels;
        c.attempts += l.attempts;
        c.wins += l.wins;
        c.lost += l.lost;
        if (l.hard) ++c.hardLevels;
    }
    for (const Attempt& a : m_attempts) {
        // Must skip the same attempts as levelRows, or the star figures would not match
        // c.attempts.
        if (a.lost) continue;
        const int chapter = (a.level - 1) / CHAPTER_LEVELS + 1;
        stars[chapter].push_back(a.won ? a.stars : 0);
        if (a.won) bonus[chapter].push_back(bonusShareOf(a));
        if (a.won && a.stars >= 3) ++threeStars[chapter];
    }
    std::vector<ChapterRow> rows;
    for (auto& [chapter, c] : chapters) {
        c.winRate = ratio(c.wins, c.attempts);
        winInterval(c.wins, c.attempts, c.winLow, c.winHigh);
        c.threeStars = ratio(threeStars[chapter], c.attempts);
        c.stars = median(stars[chapter]);
        c.bonusShare = median(bonus[chapter]);
        rows.push_back(c);
    }
    return rows;
}

std::string BalanceReport::tablesText() const {
    std::string text;
    // The 90 %, 35 % and 10 levels in these texts are fixed words: changing INTERVAL_Z,
    // HARD_WIN_RATE or CHAPTER_LEVELS means changing them too.
    text += "Per level: shots, shots/given and bonus share are medians of the won attempts; stars the median\n"
            "of all attempts (a loss has 0); 3 stars the share of all attempts won with three; the interval\n"
            "holds the true win rate with 90 % confidence; a level under 35 % wins is hard; lost attempts\n"
            "printed no line.\n";
    text += row("%5s %8s %5s %5s %8s %9s %6s %6s %11s %6s %7s %11s", "level", "attempts", "wins", "lost", "win rate",
                "90 % int.", "shots", "given", "shots/given", "stars", "3 stars", "bonus share");
    for (const LevelRow& r : levelRows()) {
        // Column widths must match the header's. Figures that can be absent go in as text so that
        // "-" fits their column.
        text += row("%5d %8d %5d %5d %8s %9s %6s %6s %11s %6s %7s %11s%s", r.level, r.attempts, r.wins, r.lost,
                    percentText(r.winRate).c_str(), intervalText(r.winLow, r.winHigh).c_str(),
                    numberText(r.shots, 1).c_str(), r.given > 0 ? std::to_string(r.given).c_str() : "-",
                    percentText(r.shotShare).c_str(), numberText(r.stars, 1).c_str(),
                    percentText(r.threeStars).c_str(), percentText(r.bonusShare).c_str(), r.hard ? "  hard" : "");
    }
    text += "\nPer chapter of 10 levels: win rate, stars and 3 stars over all its attempts, bonus share over its wins.\n";
    text += row("%-12s %6s %8s %5s %5s %8s %9s %6s %7s %11s %11s", "chapter", "levels", "attempts", "wins", "lost",
                "win rate", "90 % int.", "stars", "3 stars", "bonus share", "hard levels");
    for (const ChapterRow& c : chapterRows()) {
        const std::string name =
            std::to_string(c.chapter) + " (" + std::to_string(c.firstLevel) + "-" + std::to_string(c.lastLevel) + ")";
        text += row("%-12s %6d %8d %5d %5d %8s %9s %6s %7s %11s %11d", name.c_str(), c.levels, c.attempts, c.wins,
                    c.lost, percentText(c.winRate).c_str(), intervalText(c.winLow, c.winHigh).c_str(),
                    numberText(c.stars, 1).c_str(), percentText(c.threeStars).c_str(),
                    percentText(c.bonusShare).c_str(), c.hardLevels);
    }
    return text;
}
