// The attempt's referee alone: plain numbers in, decisions out (no scene, no board, no store).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/GameNumbers.h"
#include "play/AttemptReferee.h"

namespace {

using End = AttemptReferee::End;
using Step = AttemptReferee::Step;

// Decided, launched and arrived items are counted apart. With a goal of 2, the second decision
// makes the game won, but only the second arrival returns StartFinishing.
TEST(AttemptReferee, TheGoalBubbleThatReachesTheGoalStopsTheLauncherAndItsArrivalStartsTheFinish) {
    AttemptReferee r;
    r.begin(GoalType::BUBBLES, 2, 10);
    r.countDecided();
    EXPECT_FALSE(r.isGameWin());
    r.countDecided();
    EXPECT_TRUE(r.isGameWin()) << "the second decided removal meets the goal: no more shots";
    EXPECT_FALSE(r.isGameWinStarted()) << "the level ends on the items' arrival, not before";

    r.countLaunched();
    r.countLaunched();
    EXPECT_EQ(r.addArrived(1), Step::None);
    EXPECT_FALSE(r.isPauseLocked());
    EXPECT_EQ(r.addArrived(1), Step::StartFinishing);
    EXPECT_TRUE(r.isGameWinStarted());
    EXPECT_TRUE(r.isPauseLocked());
    // A third arrival takes the count past the goal of 2 and still gets None, because the finish
    // has already begun.
    EXPECT_EQ(r.addArrived(1), Step::None) << "the finishing sequence starts once";
    EXPECT_FALSE(r.isInputOpen());

    // The board comes to rest after the finish: the goal is met, answered once.
    EXPECT_TRUE(r.isFinishingUnanswered());
    // decideEnd() is more than a query: giving the answer uses it up, so a second call straight
    // after gets Answered.
    EXPECT_EQ(r.decideEnd(), End::GoalMet);
    EXPECT_FALSE(r.isFinishingUnanswered());
    EXPECT_EQ(r.decideEnd(), End::Answered);
}

TEST(AttemptReferee, TheBoardAtRestIsDecidedByTheCountersAndTheShotsLeft) {
    struct Case {
        const char* what;
        int goal, decided, launched, shots;
        End first;
        bool flyingItemsWait;
    } cases[] = {
        {"shots left, goal open: play goes on", 3, 1, 1, 2, End::GoesOn, false},
        {"out of shots, every item home", 3, 1, 1, 0, End::OutOfShots, false},
        {"out of shots, an item still flies", 3, 2, 2, 0, End::OutOfShots, true},
        {"a negative count of shots is out of shots too", 3, 0, 0, -1, End::OutOfShots, false},
        {"the goal's removals decided, items not launched", 2, 2, 0, 5, End::GoalMet, false},
        {"items launched for the whole goal: finish first", 2, 2, 2, 5, End::StartFinishing, false},
    };
    // Each row needs a fresh referee because decideEnd() changes its state. Out of shots with 2
    // launched and 1 arrived, one item still flies and the loss waits; with 1 launched and 1
    // arrived it does not. A goal of 2 is met at once when nothing was launched, but asks for the
    // finish first when both items were.
    for (const Case& c : cases) {
        AttemptReferee r;
        r.begin(GoalType::BUBBLES, c.goal, c.shots);
        for (int i = 0; i < c.decided; ++i) r.countDecided();
        for (int i = 0; i < c.launched; ++i) r.countLaunched();
        // One of the launched items has arrived (unless none was launched).
        if (c.launched > 0) r.addArrived(1);
        EXPECT_EQ(r.decideEnd(), c.first) << c.what;
        EXPECT_EQ(r.isWaitingForFlyingItems(), c.flyingItemsWait) << c.what;
    }
}

TEST(AttemptReferee, ItemsMeetingTheGoalInFlightFinishTheBoardBeforeTheEndIsDecided) {
    AttemptReferee r;
    r.begin(GoalType::GEMS, 1, 3);
    r.countDecided();
    r.countLaunched();
    // Nothing has arrived yet: the one launched item is enough for the goal of 1. The first call
    // therefore only starts the finish and leaves the game-over flag unset.
    EXPECT_EQ(r.decideEnd(), End::StartFinishing);
    EXPECT_TRUE(r.isUseComplate());
    EXPECT_TRUE(r.isPauseLocked());
    EXPECT_FALSE(r.isUsedGameOver());
    // The finishing sequence asks again at its end: now it is decided.
    EXPECT_EQ(r.decideEnd(), End::GoalMet);
    EXPECT_TRUE(r.isUsedGameOver());
}

TEST(AttemptReferee, ALossDecidedWhileItemsFlyIsShownWhenTheLastOneArrives) {
    AttemptReferee r;
    r.begin(GoalType::BUBBLES, 5, 1);
    // The only shot is spent, and the 3 removals below fall short of the goal of 5, so the end is
    // a loss.
    r.takeShots(1);
    for (int i = 0; i < 3; ++i) {
        r.countDecided();
        r.countLaunched();
    }
    EXPECT_EQ(r.decideEnd(), End::OutOfShots);
    ASSERT_TRUE(r.isWaitingForFlyingItems());
    EXPECT_EQ(r.addArrived(1), Step::None);
    EXPECT_EQ(r.addArrived(1), Step::None);
    EXPECT_EQ(r.addArrived(1), Step::ShowShortage) << "the third of three items home";
    EXPECT_FALSE(r.isWaitingForFlyingItems());
    // Adding 0 changes no count and just asks for the next step again.
    EXPECT_EQ(r.addArrived(0), Step::None) << "shown once";
}

TEST(AttemptReferee, ARevivesShotsReopenTheEnd) {
    AttemptReferee r;
    r.begin(GoalType::BUBBLES, 4, 1);
    r.takeShots(1);
    EXPECT_EQ(r.getLaveBubbleNum(), 0);
    EXPECT_FALSE(r.isInputOpen());
    EXPECT_EQ(r.decideEnd(), End::OutOfShots);
    // The end stays answered until reopen(), so a board that comes to rest again cannot bring a
    // second decision.
    EXPECT_EQ(r.decideEnd(), End::Answered) << "a dialog is up";
    // Together the two calls undo the answered end: with 3 shots and the goal still open,
    // decideEnd() judges afresh and says GoesOn.
    r.giveShots(3);
    r.reopen();
    EXPECT_TRUE(r.isInputOpen());
    EXPECT_EQ(r.decideEnd(), End::GoesOn);
}

TEST(AttemptReferee, TileCountsNeverGoBelowNothing) {
    AttemptReferee r;
    r.begin(GoalType::TILES, 3, 10);
    // Withdrawn with every count at 0, the tile leaves them at 0 instead of -1; the arrival of -1
    // below is held at 0 in the same way.
    r.withdrawTile();
    EXPECT_EQ(r.getSignGainGoal(), 0);
    EXPECT_EQ(r.getLaunchedGoalNum(), 0);
    EXPECT_EQ(r.addArrived(-1), Step::None);
    EXPECT_EQ(r.getGainGoalNum(), 0);

    // The tile goal is recounted from the cleared cells; a recount reaching the goal finishes.
    r.setArrived(2);
    // setArrived() takes a total, not an increment, and addArrived(0) then has that total checked:
    // 2 of 3 gives None, 3 of 3 gives StartFinishing.
    EXPECT_EQ(r.addArrived(0), Step::None);
    r.setArrived(3);
    EXPECT_EQ(r.addArrived(0), Step::StartFinishing);
    EXPECT_EQ(r.getGainGoalNum(), 3);
}

// There is no begin() here: answerOnce() works on a referee without goal or shots, and only the
// first call gets true.
TEST(AttemptReferee, ALevelWithoutItsFileIsAnsweredOnce) {
    AttemptReferee r;
    EXPECT_TRUE(r.answerOnce());
    EXPECT_FALSE(r.answerOnce());
}

} // namespace
