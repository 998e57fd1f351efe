#include <gtest/gtest.h>

#include <cmath>

#include "play/PlayRules.h"

using namespace PlayRules;

namespace {

// Star scores used by most tables: 1000 / 2000 / 4000.
constexpr int S1 = 1000, S2 = 2000, S3 = 4000;

struct StarCase {
    int score;
    int stars;
    int percent;
};

TEST(PlayRulesStars, StarsAndBarAtAndAroundEachThreshold) {
    const StarCase cases[] = {
        {-50, 0, 0},
        {0, 0, 0},
        {500, 0, 16},    // 0.5 × 33 = 16.5, truncated
        {999, 0, 32},    // 0.999 × 33 = 32.967
        {1000, 1, 33},
        {1001, 1, 33},
        {1999, 1, 65},   // 33 + 0.999 × 33 = 65.967
        {2000, 2, 66},
        {2001, 2, 66},
        {3000, 2, 82},   // 66 + 16.5
        {3999, 2, 98},
        {4000, 3, 100},
        {99999, 3, 100},
    };
    for (const StarCase& c : cases) {
        EXPECT_EQ(starNum(c.score, S1, S2, S3), c.stars) << "score " << c.score;
        EXPECT_EQ(starBarPercent(c.score, S1, S2, S3), c.percent) << "score " << c.score;
    }
}

TEST(PlayRulesStars, DegenerateThresholdsNeverDivideByZero) {
    // A level file without "Star" gives three zeros: every score is three stars, a full bar.
    EXPECT_EQ(starBarPercent(0, 0, 0, 0), 100);
    EXPECT_EQ(starNum(0, 0, 0, 0), 3);
    // Two equal thresholds: the empty band is skipped.
    EXPECT_EQ(starBarPercent(1500, 1000, 1000, 2000), 82);
    EXPECT_EQ(starBarPercent(-1, 0, 0, 0), 0);
}

TEST(PlayRulesStars, AtMostTwoStarsStartInOneFrameHigherFirst) {
    bool shown[3] = {false, false, false};
    // A jump past all three thresholds: star 3 and star 2 now, star 1 on the next frame.
    EXPECT_EQ(starsToStart(5000, S1, S2, S3, shown), (std::vector<int>{3, 2}));
    EXPECT_EQ(starsToStart(5000, S1, S2, S3, shown), (std::vector<int>{1}));
    EXPECT_TRUE(starsToStart(5000, S1, S2, S3, shown).empty());

    bool fresh[3] = {false, false, false};
    EXPECT_EQ(starsToStart(1000, S1, S2, S3, fresh), (std::vector<int>{1}));
    EXPECT_TRUE(starsToStart(1999, S1, S2, S3, fresh).empty());
    EXPECT_EQ(starsToStart(2000, S1, S2, S3, fresh), (std::vector<int>{2}));
}

TEST(PlayRulesScore, ComboAndDoubleScore) {
    struct Case {
        int points, combo;
        bool doubled;
        int expected;
    } cases[] = {
        {5, 3, true, 30}, {5, 0, true, 10}, {5, 0, false, 5}, {5, 1, false, 5},
        {20, 4, false, 80}, {300, 2, true, 1200}, {5, -1, false, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(comboScore(c.points, c.combo, c.doubled), c.expected)
            << c.points << " x" << c.combo << (c.doubled ? " doubled" : "");
    // A huge combo count saturates instead of wrapping into a negative score.
    EXPECT_GT(comboScore(300, 2000000000, true), 0);
}

TEST(PlayRulesScore, PopUpStyleAndCounterColourChoice) {
    const std::vector<int> socre = {10, 50, 200};
    auto th = [&](size_t i) { return socre[i]; };
    struct Case {
        int value, style;
    } cases[] = {{1, 0}, {10, 0}, {11, 1}, {200, 2}, {201, 2}, {100000, 2}};
    for (const Case& c : cases) EXPECT_EQ(scoreStyleIndex(socre.size(), th, c.value), c.style) << c.value;
    EXPECT_EQ(scoreStyleIndex(0, th, 5), -1);

    // "lavebubblecolor": applies while the shots left are below "num".
    const std::vector<int> num = {3, 6, 11};
    auto n = [&](size_t i) { return num[i]; };
    struct Lave {
        int shots, index;
    } laves[] = {{0, 0}, {2, 0}, {3, 1}, {5, 1}, {6, 2}, {10, 2}, {11, -1}, {40, -1}};
    for (const Lave& c : laves) EXPECT_EQ(laveBubbleColorIndex(num.size(), n, c.shots), c.index) << c.shots;
}

TEST(PlayRulesCombo, NumberAnimationChoice) {
    const std::vector<int> nums = {2, 3, 5, 8};
    struct Case {
        int n, index;
    } cases[] = {
        {0, -1}, {1, -1},  // below the first entry: none
        {2, 0}, {3, 1}, {4, 2}, {5, 2}, {6, 3}, {8, 3},
        {9, 3}, {40, 3},   // above every entry: the last one, with the real count in its label
    };
    for (const Case& c : cases) EXPECT_EQ(comboNumberIndex(nums, c.n), c.index) << "combo " << c.n;
    EXPECT_EQ(comboNumberIndex({}, 3), -1);
}

// A fake armature pointer: the rules only test it for null.
engine::Armature* fakeArm() { return reinterpret_cast<engine::Armature*>(0x10); }

std::vector<COMBOARMWITHHIT> arms() {
    std::vector<COMBOARMWITHHIT> a(3);
    a[0].num = 2;
    a[1].num = 4;
    a[2].num = 3;
    a[2].current = true;
    for (auto& e : a) {
        e.armature = fakeArm();
        e.addPlayed = true;
    }
    return a;
}

TEST(PlayRulesCombo, AnimationsWithoutNumberFollowTheCount) {
    auto a = arms();
    // Count 2: the first non-current entry shows its hit and the walk stops.
    auto p = comboArmsStep(a, 2);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].index, 0u);
    EXPECT_TRUE(p[0].hit);
    EXPECT_TRUE(a[0].hitShown);
    EXPECT_FALSE(a[0].addPlayed);

    // Count 3: entry 0 goes back to its "_add", entry 1 (3 ≤ 4) shows its hit; the current entry
    // (num 3) is never reached because the walk stops at entry 1.
    p = comboArmsStep(a, 3);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].index, 0u);
    EXPECT_FALSE(p[0].hit);
    EXPECT_EQ(p[1].index, 1u);
    EXPECT_TRUE(p[1].hit);
    EXPECT_FALSE(a[0].hitShown);
    EXPECT_TRUE(a[1].hitShown);

    // Count 4 again on entry 1: already showing, nothing new.
    p = comboArmsStep(a, 4);
    EXPECT_TRUE(p.empty());

    // A shot that cleared nothing (n = 0): everything showing its hit goes back to "_add".
    p = comboArmsStep(a, 0);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].index, 1u);
    EXPECT_FALSE(p[0].hit);
    for (const auto& e : a) EXPECT_FALSE(e.hitShown);
}

TEST(PlayRulesCombo, CurrentAnimationPlaysEveryTimeTheCountMatches) {
    std::vector<COMBOARMWITHHIT> a(2);
    a[0].num = 1;
    a[0].current = true;
    a[1].num = 9;
    for (auto& e : a) e.armature = fakeArm();
    for (int round = 0; round < 2; ++round) {
        auto p = comboArmsStep(a, 1);
        // The current entry plays its hit (and keeps hitShown false), then entry 1 shows its hit.
        ASSERT_GE(p.size(), 1u);
        EXPECT_EQ(p[0].index, 0u);
        EXPECT_TRUE(p[0].hit);
        EXPECT_FALSE(a[0].hitShown);
    }
    // The last non-current entry catches every count above the others.
    std::vector<COMBOARMWITHHIT> b(2);
    b[0].num = 2;
    b[1].num = 4;
    for (auto& e : b) e.armature = fakeArm();
    auto p = comboArmsStep(b, 12);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].index, 1u);
    EXPECT_TRUE(b[1].hitShown);
}

TEST(PlayRulesSkills, SelectionGivesBackAndTakes) {
    int stocks[3] = {2, 1, 0};
    bool sel[3] = {false, false, false};
    applySkillSelection(stocks, sel, 1); // bomb
    EXPECT_EQ(stocks[0], 1);
    applySkillSelection(stocks, sel, 2); // fireball replaces it
    EXPECT_EQ(stocks[0], 2);
    EXPECT_EQ(stocks[1], 0);
    EXPECT_TRUE(sel[1]);
    EXPECT_FALSE(sel[0]);
    applySkillSelection(stocks, sel, 0); // nothing selected: the fireball back
    EXPECT_EQ(stocks[1], 1);
    applySkillSelection(stocks, sel, 4); // a slot past the last: nothing is taken
    EXPECT_EQ(stocks[0] + stocks[1] + stocks[2], 3);
}

TEST(PlayRulesDialogs, GoalMetDialogAroundTheRatingLevel) {
    struct Case {
        int level, rateLevel;
        Dialog d;
    } cases[] = {
        {5, 5, Dialog::Victory}, {6, 5, Dialog::Praise}, {1, 5, Dialog::Victory},
        {11, 11, Dialog::Victory}, {12, 11, Dialog::Praise},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(goalMetDialog(c.level, c.rateLevel), c.d) << c.level;
        // A host with no store page to rate the game on never asks.
        EXPECT_EQ(goalMetDialog(c.level, c.rateLevel, false), Dialog::Victory) << c.level;
    }
}

TEST(PlayRulesDialogs, ShortageDialogTable) {
    struct Case {
        bool video, rated;
        int level, p;
        Dialog d;
    } cases[] = {
        {true, false, 4, 0, Dialog::Rebirth},   {true, false, 4, 89, Dialog::Rebirth},
        {true, false, 4, 90, Dialog::Praise},   {true, false, 4, 99, Dialog::Praise},
        {true, false, 3, 99, Dialog::Rebirth},  // level 3: always the revive dialog
        {true, true, 9, 99, Dialog::Rebirth},   {false, false, 4, 0, Dialog::Praise},
        {false, false, 3, 0, Dialog::Rebirth},  {false, true, 9, 0, Dialog::Rebirth},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shortageDialog(c.video, c.rated, c.level, c.p), c.d)
            << c.video << c.rated << " L" << c.level << " p" << c.p;
        // Without a store page the revive offer comes, and no rating is rewarded.
        EXPECT_EQ(shortageDialog(c.video, c.rated, c.level, c.p, false), Dialog::Rebirth)
            << c.video << c.rated << " L" << c.level << " p" << c.p;
    }
}

TEST(PlayRulesDialogs, PercentFromTheRandomInteger) {
    EXPECT_EQ(percentFromInt31(0), 0);
    EXPECT_EQ(percentFromInt31(2147483647), 99);
    EXPECT_EQ(percentFromInt31(1073741824), 50);
    EXPECT_EQ(percentFromInt31(1932735283), 89); // just below 0.9 × 2^31
    EXPECT_EQ(percentFromInt31(1932735284), 90);
}

TEST(PlayRulesFlights, GoalItemCurveDependsOnTheSideOfTheIcon) {
    const float h = 1280.f;
    const engine::Vec2 target(600.f, 1200.f);
    struct Case {
        engine::Vec2 start;
        float k;
        bool firstFormula;
    } cases[] = {
        {{100.f, 400.f}, 0.75f, true},   // left of the icon
        {{700.f, 400.f}, 0.25f, false},  // right of it
        {{600.f, 400.f}, 0.25f, false},  // exactly under it
    };
    for (const Case& c : cases) {
        Flight f = goalFlight(c.start, target, h);
        EXPECT_EQ(f.c1, engine::Vec2(c.start.x, c.start.y - 100.f));
        EXPECT_FLOAT_EQ(f.c2.x, c.start.x + c.k * (target.x - c.start.x));
        EXPECT_FLOAT_EQ(f.c2.y, c.start.y - 400.f);
        const float expected = c.firstFormula ? c.start.distance(target) / h + 0.6f
                                              : engine::Vec2(c.start.x, c.start.y - 400.f).distance(target) / (h / 1.2f);
        EXPECT_FLOAT_EQ(f.duration, expected);
        EXPECT_EQ(bezierPoint(f, 0.f), c.start);
        EXPECT_NEAR(bezierPoint(f, 1.f).x, target.x, 1e-3);
        EXPECT_NEAR(bezierPoint(f, 1.f).y, target.y, 1e-3);
    }
}

TEST(PlayRulesFlights, StarFlightControlPointsAndDurations) {
    const float h = 1280.f;
    Flight right = starFlight({200.f, -640.f}, h);
    EXPECT_EQ(right.c1, engine::Vec2(-100.f, -640.f));
    EXPECT_FLOAT_EQ(right.c2.x, 50.f);
    EXPECT_FLOAT_EQ(right.c2.y, -1040.f);
    EXPECT_FLOAT_EQ(right.duration, engine::Vec2(200.f, -1040.f).length() / (h / 1.2f));
    Flight left = starFlight({-200.f, -640.f}, h);
    EXPECT_EQ(left.c1, engine::Vec2(100.f, -640.f));
    EXPECT_FLOAT_EQ(left.duration, engine::Vec2(-200.f, -640.f).length() / h + 1.2f);
    Flight zero = starFlight({0.f, -640.f}, h); // x = 0: control to the right, first formula
    EXPECT_EQ(zero.c1, engine::Vec2(300.f, -640.f));
    EXPECT_FLOAT_EQ(zero.duration, 1040.f / (h / 1.2f));
}

} // namespace

TEST(PlayRulesTest, AChallengesResultSaysWhoWon) {
    struct Case {
        bool won;
        int score, toBeat;
        const char* words;
    };
    const Case cases[] = {
        {true, 25000, 23840, "You beat 23,840 by 1,160!"},
        {true, 23840, 23840, "A tie: 23,840 each"},
        {true, 22680, 23840, "23,840 still stands: 1,160 points short"},
        {false, 30000, 23840, "23,840 still stands"},
        {true, 1, 0, "You beat 0 by 1!"},
    };
    for (const Case& c : cases) EXPECT_EQ(PlayRules::challengeWords(c.won, c.score, c.toBeat), c.words) << c.words;
}
