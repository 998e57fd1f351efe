// The score keeper alone: points, combos, the booster and the stars (no scene).
#include <gtest/gtest.h>

#include <vector>

#include "data/GameNumbers.h"
#include "play/ScoreKeeper.h"

namespace {

TEST(ScoreKeeper, APopScoresTimesTheComboAndTwiceWithTheBooster) {
    struct Case {
        int points, combo;
        bool doubleScore;
        int added;
    } cases[] = {
        {5, 0, false, 5}, {5, 1, false, 5}, {5, 3, false, 15}, {5, 0, true, 10}, {5, 3, true, 30}, {20, 4, false, 80},
    };
    for (const Case& c : cases) {
        ScoreKeeper s;
        s.begin(100, 200, 300, c.doubleScore);
        s.setComboCount(c.combo);
        EXPECT_EQ(s.addScore(c.points), c.added) << c.points << " x" << c.combo << (c.doubleScore ? " doubled" : "");
        EXPECT_EQ(s.getScore(), c.added);
    }
}

// Jar points go in through addBigScore as they are: 1000 stays 1000 despite a combo of 5 and the
// booster.
TEST(ScoreKeeper, JarPointsIgnoreTheComboAndTheBoosterAndTheScoreSaturates) {
    ScoreKeeper s;
    s.begin(100, 200, 300, true);
    s.setComboCount(5);
    s.addBigScore(1000);
    EXPECT_EQ(s.getScore(), 1000);
    // Ten points below the cap, a gain of 1000 stops at MAX_SCORE. The following addScore still
    // returns its full product, 5 x 5 x 2 = 50, although the total can no longer move.
    s.setScore(MAX_SCORE - 10);
    s.addBigScore(1000);
    EXPECT_EQ(s.getScore(), MAX_SCORE);
    EXPECT_EQ(s.addScore(5), 50) << "the points added are reported as scored";
    EXPECT_EQ(s.getScore(), MAX_SCORE);
}

TEST(ScoreKeeper, StarsAreLitHighestFirstOnePerCallAndOnce) {
    ScoreKeeper s;
    s.begin(100, 200, 300, false);
    EXPECT_TRUE(s.starsToLight().empty());
    EXPECT_EQ(s.pointsShortOfStar(), 100);
    // 250 passes 100 and 200, so getStarNum gives 2 at once, while starsToLight hands out one star
    // per call and remembers it. The calls below therefore depend on their order: 2, then 1, then
    // nothing.
    s.setScore(250); // past two thresholds at once
    EXPECT_EQ(s.getStarNum(), 2);
    EXPECT_EQ(s.starsToLight(), std::vector<int>{2});
    EXPECT_EQ(s.starsToLight(), std::vector<int>{1});
    EXPECT_TRUE(s.starsToLight().empty());
    EXPECT_TRUE(s.isStarShown(1));
    EXPECT_TRUE(s.isStarShown(2));
    EXPECT_FALSE(s.isStarShown(3));
    EXPECT_FALSE(s.isStarShown(4));
    // The shortfall is zero once a star is earned, even though the third is still 50 points away.
    EXPECT_EQ(s.pointsShortOfStar(), 0);
    s.setScore(300);
    EXPECT_EQ(s.starsToLight(), std::vector<int>{3});
    EXPECT_EQ(s.getStarBarPercent(), 100);
    EXPECT_EQ(s.getStarScore(2), 200);
    EXPECT_EQ(s.getStarScore(0), 0);
}

} // namespace
