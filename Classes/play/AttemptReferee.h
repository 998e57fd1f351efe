#pragma once

struct GoalTypeRow;

/// The referee of one level attempt: the shots left, the goal and its three counters, and the
/// flags that together say where the attempt stands (playing, finishing, answered). It decides;
/// the play layer acts on its answers (starts the board's finishing sequence, opens a dialog,
/// saves). No engine, no board, no store: a test drives it with plain numbers.
///
/// A goal item is counted three times on its way: when its removal is decided (`countDecided`:
/// reaching the goal there stops the launcher), when its item is launched towards the goal
/// icon (`countLaunched`), and when the item arrives (`addArrived`: reaching the goal there ends
/// the level). Floor tiles are recounted from the empty cells instead (`setArrived`).
///
/// Usage: `begin` once the level is read; then the play layer reports each event and acts on
/// the `Step` or `End` it gets back.
class AttemptReferee {
public:
    /// What the play layer does after a goal item arrives.
    enum class Step {
        None,           ///< nothing more
        StartFinishing, ///< the goal is met: start the board's finishing sequence (once)
        ShowShortage,   ///< the last flying item arrived after the shots ran out: the out-of-shots step
    };
    /// The answer to "the board has come to rest" (`decideEnd`).
    enum class End {
        StartFinishing, ///< the goal was met by items still in flight: finish the board first (it asks again)
        Answered,       ///< the end was answered before (a dialog is up): nothing
        GoalMet,        ///< the goal is met: the result, or the rating dialog
        OutOfShots,     ///< no shot left: the out-of-shots step (maybe after the items in flight)
        GoesOn,         ///< shots left and the goal not met
    };

    /// The attempt's goal (`GoalType`, -1 none) and number, and its first shots. The goal's row
    /// of GoalTable says what counts (none for a type without a row: nothing counts).
    void begin(int goalType, int goalNumber, int shots);

    // --- shots ---
    int getLaveBubbleNum() const { return ball_number; }
    /// `n` shots fewer (fired); never clamped (the counter shows it).
    void takeShots(int n) { ball_number -= n; }
    /// `n` extra shots (a revive; the play layer then calls reopen).
    void giveShots(int n) { ball_number += n; }
    /// Shots left and the goal not met: the skills, the buy and pause buttons take touches.
    bool isInputOpen() const { return ball_number > 0 && gain_goalnum < goalNumber; }

    // --- the goal's counters ---
    int getGoalType() const { return goalType; }
    /// The goal's row of GoalTable, or nullptr (a goal nothing counts).
    const GoalTypeRow* getGoalRule() const { return rule; }
    /// The goal's items are the floor tiles (recounted from the empty cells).
    bool isTileGoal() const;
    int getGoalNumber() const { return goalNumber; }
    /// Items arrived (tiles: cleared tile cells); never below 0.
    int getGainGoalNum() const { return gain_goalnum; }
    /// Items launched towards the goal icon.
    int getLaunchedGoalNum() const { return _gain_goalnum; }
    /// Goal bubbles whose removal was decided.
    int getSignGainGoal() const { return sign_gain_goal; }
    /// A goal bubble's removal is decided; the one that reaches the goal stops the launcher.
    void countDecided();
    /// A goal item was launched towards the goal icon.
    void countLaunched() { _gain_goalnum += 1; }
    /// `n` more items arrived (n may be 0 or -1: a recount, a withdrawn tile).
    Step addArrived(int n);
    /// The tile goal's recount: `cleared` tile cells are empty (no step: call addArrived(0)).
    void setArrived(int cleared) { gain_goalnum = cleared; }
    /// A shot settled on a floor tile: one decided and one launched tile fewer (not below 0).
    void withdrawTile();

    // --- the end ---
    /// The board has come to rest after a shot, or its finishing sequence ended.
    End decideEnd();
    /// The out-of-shots step offers a revive: the end is open again until it is answered.
    void reopen() { used_gameover = false; }
    /// The goal counts as met (for the hint line: met below one star).
    bool isGoalMetOrFinishing() const { return is_win || game_win || use_complate; }
    /// The goal was met or the board is finishing, and no dialog answered it yet.
    bool isFinishingUnanswered() const { return isGoalMetOrFinishing() && !used_gameover; }

    // --- the flags, read ---
    /// The goal's removals are decided: the launcher fires no more.
    bool isGameWin() const { return is_win; }
    /// The goal is met and the win has begun (once).
    bool isGameWinStarted() const { return game_win; }
    /// The end of shots (or of the level) has been answered.
    bool isUsedGameOver() const { return used_gameover; }
    /// The finishing sequence was started by decideEnd (once).
    bool isUseComplate() const { return use_complate; }
    /// The level is won or finishing: no pause, no swap, no skills.
    bool isPauseLocked() const { return pauseLocked; }
    /// Out of shots while goal items still fly: decided on their arrival.
    bool isWaitingForFlyingItems() const { return used_gameover_but_goalarm_fly; }

    /// The attempt ends without being played (its level file is missing): answered at once.
    /// Returns false when it was answered already.
    bool answerOnce();
    /// Tests and tools: the shots left, directly.
    void setLaveBubbleNum(int n) { ball_number = n; }

private:
    int ball_number = 0;        ///< shots left
    int goalType = -1;          ///< GoalType of the level; -1 until the level is read
    const GoalTypeRow* rule = nullptr; ///< its row of GoalTable; nullptr: a goal nothing counts
    int goalNumber = 0;         ///< how many the goal asks for
    int sign_gain_goal = 0;     ///< decided; reaching goalNumber sets is_win
    int _gain_goalnum = 0;      ///< launched towards the icon
    int gain_goalnum = 0;       ///< arrived; reaching goalNumber ends the level
    bool game_win = false;      ///< the goal is met and the win has begun (once)
    bool is_win = false;        ///< the goal's removals are decided: the launcher fires no more
    bool used_gameover = false; ///< the end has been answered (a dialog is up); a revive clears it
    bool use_complate = false;  ///< the finishing sequence was started by decideEnd (once)
    bool used_gameover_but_goalarm_fly = false; ///< out of shots while goal items still fly
    bool pauseLocked = false;   ///< won or finishing: the pause dialog no longer opens
};
