#include "play/AttemptReferee.h"

#include <algorithm>

#include "data/GoalTable.h"

void AttemptReferee::begin(int type, int number, int shots) {
    goalType = type;
    rule = GoalTable::find(type);
    goalNumber = number;
    ball_number = shots;
}

bool AttemptReferee::isTileGoal() const { return rule && rule->tiles; }

void AttemptReferee::countDecided() {
    sign_gain_goal += 1;
    if (sign_gain_goal == goalNumber) is_win = true;
}

AttemptReferee::Step AttemptReferee::addArrived(int n) {
    gain_goalnum = std::max(0, gain_goalnum + n);
    if (used_gameover_but_goalarm_fly && gain_goalnum == _gain_goalnum) {
        // Every flying goal item has arrived: the loss decided meanwhile can be shown now.
        used_gameover_but_goalarm_fly = false;
        return Step::ShowShortage;
    }
    if (gain_goalnum < goalNumber || game_win) return Step::None;
    game_win = true;
    pauseLocked = true;
    return Step::StartFinishing;
}

void AttemptReferee::withdrawTile() {
    if (sign_gain_goal > 0) sign_gain_goal -= 1;
    if (_gain_goalnum > 0) _gain_goalnum -= 1;
}

AttemptReferee::End AttemptReferee::decideEnd() {
    if (!game_win && _gain_goalnum >= goalNumber && !use_complate) {
        use_complate = true;
        pauseLocked = true;
        return End::StartFinishing;
    }
    if (used_gameover) return End::Answered;
    used_gameover = true;
    // The goal counts as met when the finishing sequence was started for it, too: floor tiles
    // are recounted from the empty cells, so tiles freed by falling bubbles reach the goal
    // without being counted at removal, and such a level must not end as a loss.
    if (game_win || _gain_goalnum >= goalNumber || sign_gain_goal >= goalNumber) return End::GoalMet;
    if (ball_number < 1) {
        if (sign_gain_goal != gain_goalnum) used_gameover_but_goalarm_fly = true;
        return End::OutOfShots;
    }
    return End::GoesOn;
}

bool AttemptReferee::answerOnce() {
    if (used_gameover) return false;
    used_gameover = true;
    return true;
}
