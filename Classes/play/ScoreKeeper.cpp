/*
 * Holds the score, combo and star thresholds of an attempt and passes them to PlayRules, which
 * does the arithmetic for points, stars and the bar.
 */
#include "play/ScoreKeeper.h"

#include "data/GameNumbers.h"
#include "play/PlayRules.h"

// Sets the thresholds and the booster alone; score, combo and lit stars keep what they held.
void ScoreKeeper::begin(int star1, int star2, int star3, bool doubleScoreBooster) {
    starScore[0] = star1;
    starScore[1] = star2;
    starScore[2] = star3;
    doubleScore = doubleScoreBooster;
}

int ScoreKeeper::addScore(int points) {
    const int value = PlayRules::comboScore(points, comboCount, doubleScore);
    score = addPoints(score, value);
    return value;
}

void ScoreKeeper::addBigScore(int points) { score = addPoints(score, points); }

int ScoreKeeper::getStarNum() const { return PlayRules::starNum(score, starScore[0], starScore[1], starScore[2]); }

int ScoreKeeper::getStarBarPercent() const {
    return PlayRules::starBarPercent(score, starScore[0], starScore[1], starScore[2]);
}

// Stars count from 1 and the array from 0, so n = 3 reads starScore[2].
int ScoreKeeper::getStarScore(int n) const { return n >= 1 && n <= 3 ? starScore[n - 1] : 0; }

std::vector<int> ScoreKeeper::starsToLight() {
    return PlayRules::starsToStart(score, starScore[0], starScore[1], starScore[2], starShown);
}
