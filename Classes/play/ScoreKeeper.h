#pragma once
#include <vector>

/// The score of one level attempt, its combo count and its stars: the points a pop or a jar
/// adds, the stars the score earns against the level's three star scores, the stars already
/// lit (or on their way) on the star bar. No engine, no pictures: the HUD shows what it holds
/// (PlayHud), the pop-ups show what it added (ScorePopups).
class ScoreKeeper {
public:
    /// The level's points for one, two and three stars; the double-score booster.
    void begin(int star1, int star2, int star3, bool doubleScore);

    /// A popped grid bubble worth `points`: × the combo count, × 2 with the booster. Returns the
    /// points added (the score saturates at MAX_SCORE).
    int addScore(int points);
    /// Jar and fluff-ball points: no combo, no doubling.
    void addBigScore(int points);
    int getScore() const { return score; }
    /// Consecutive clearing shots (0 after one that cleared nothing).
    void setComboCount(int n) { comboCount = n; }
    int getComboCount() const { return comboCount; }
    bool hasDoubleScore() const { return doubleScore; }

    /// 0..3 from the score.
    int getStarNum() const;
    /// The star bar in whole percent (0..100, truncated).
    int getStarBarPercent() const;
    /// Points for star n = 1..3 (0 for any other n).
    int getStarScore(int n) const;
    /// The points still missing for one star (0 once it is reached).
    int pointsShortOfStar() const { return score < starScore[0] ? starScore[0] - score : 0; }

    /// The stars whose flight starts now (the highest first, one lower per call): each is then
    /// shown. Ask every frame.
    std::vector<int> starsToLight();
    bool isStarShown(int n) const { return n >= 1 && n <= 3 && starShown[n - 1]; }
    /// A star's flight began / ended; the number of stars still on their way.
    void starFlightBegan() { starsFlying += 1; }
    void starFlightEnded() { starsFlying -= 1; }
    int getStarsFlying() const { return starsFlying; }

    /// Tests and tools: the score, directly.
    void setScore(int value) { score = value; }

private:
    int score = 0;
    int comboCount = 0;
    bool doubleScore = false;                   ///< every pop scores twice (a booster)
    int starScore[3] = {0, 0, 0};               ///< points for one, two, three stars
    bool starShown[3] = {false, false, false};  ///< lit (or flying) on the star bar
    int starsFlying = 0;                        ///< star animations still on their way to the bar
};
