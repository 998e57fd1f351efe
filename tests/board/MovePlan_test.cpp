#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include "BoardTestSupport.h"
#include "board/CircleMapLayer.h"
#include "board/Circles.h"
#include "board/MovePlanLayer.h"
#include "board/PlanShow.h"
#include "board/CollisionListener.h"

using board_test::BoardGame;
using board_test::LevelDesc;

namespace {

TEST(MovePlan, TheBandAtAndJustAboveAspectOnePointFour) {
    struct Case {
        float w, h;
        int upper, lower;
    };
    const Case cases[] = {
        {720.f, 1008.f, 634, 574},  // exactly 1.4: f = 0.6
        {720.f, 1009.f, 534, 474},  // just above: f = 0.5
        {720.f, 1280.f, 670, 610},
        {960.f, 1280.f, 798, 738},  // 4:3, fixed height
    };
    for (const Case& c : cases) {
        int upper = 0, lower = 0;
        MovePlanLayer::bandFor(c.w, c.h, upper, lower);
        EXPECT_EQ(upper, c.upper) << c.w << "x" << c.h;
        EXPECT_EQ(lower, c.lower) << c.w << "x" << c.h;
    }
}

/// A board 40 rows deep: only its lowest rows fit the band.
LevelDesc deepLevel(int rows) {
    LevelDesc desc;
    const char* even = "RRBBGGYYRRB";
    const char* odd = "BBGGYYRRBB";
    for (int r = 0; r < rows; ++r) desc.rows.push_back(r % 2 ? odd : even);
    return desc;
}

TEST(MovePlan, TheOpeningScrollPushesADeepFieldUpAsPicturesOnly) {
    BoardGame game(deepLevel(40));
    game.frames(1);
    MovePlanLayer* plan = game.board->getMovePlan();
    ASSERT_FALSE(plan->introDone);
    EXPECT_TRUE(plan->scrolling);
    EXPECT_EQ(game.bubbleBodyCount(), 0); // the field rises without bodies
    const float before = game.board->getScrollY();
    game.frames(10);
    EXPECT_NEAR(game.board->getScrollY() - before, 10 * 0.3f * 32.f, 1.f);
    ASSERT_TRUE(game.untilReady());
    EXPECT_GE(plan->lowestY, static_cast<float>(plan->lowerLimit));
    // Once the band holds the lowest bubble only rows near it have bodies.
    game.frames(2);
    int deepest = 0, shallowest = 200;
    for (b2Body* b = game.board->getWorld()->GetBodyList(); b; b = b->GetNext()) {
        Circles* bubble = CollisionListener::bubbleOf(CollisionListener::nodeOf(b));
        if (!bubble || bubble->isFlying()) continue;
        deepest = std::max(deepest, bubble->getRowIndex());
        shallowest = std::min(shallowest, bubble->getRowIndex());
    }
    EXPECT_EQ(deepest, 39);
    EXPECT_EQ(shallowest, 39 - PlanShow::VISIBLE_ROWS_ABOVE);
}

TEST(MovePlan, ATapDuringTheOpeningScrollBringsTheReadyLauncherAtOnce) {
    // Watched, the fly-over over 40 rows takes its time; a tap runs the rest of it in the frame
    // of the tap, up to the launcher holding its bubble.
    int watched = 0;
    {
        BoardGame game(deepLevel(40));
        while (!game.board->isBoardReady() && watched < 2000) {
            game.frames(1);
            ++watched;
        }
        ASSERT_TRUE(game.board->isBoardReady());
    }
    EXPECT_GT(watched, 60);
    BoardGame game(deepLevel(40));
    game.frames(3);
    ASSERT_FALSE(game.board->getMovePlan()->introDone);
    // A finger that stays down a few frames: it lifts over the ready launcher, and fires nothing.
    game.touchBegan(engine::Vec2(360.f, 700.f));
    game.frames(1);
    EXPECT_TRUE(game.board->getMovePlan()->introDone);
    EXPECT_TRUE(game.board->isBoardReady());
    EXPECT_NE(game.board->launcher().getReadyBubble(), nullptr);
    EXPECT_GE(game.board->getMovePlan()->lowestY, static_cast<float>(game.board->getMovePlan()->lowerLimit));
    game.frames(3);
    game.touchMoved(engine::Vec2(360.f, 720.f));
    game.touchEnded(engine::Vec2(360.f, 720.f));
    game.frames(2);
    EXPECT_EQ(game.layer->count("reduceBubble"), 0); // the tap fired nothing
    // The next touch aims and fires as ever.
    game.tap(engine::Vec2(360.f, 720.f));
    EXPECT_EQ(game.layer->count("reduceBubble"), 1);
}

TEST(MovePlan, AFieldAlreadyInTheBandDoesNotScrollAtTheStart) {
    LevelDesc desc;
    desc.rows = deepLevel(12).rows; // lowest row 11 at y ~ 628: inside the band 610..670
    BoardGame game(desc);
    game.frames(1);
    EXPECT_TRUE(game.board->getMovePlan()->introDone);
    EXPECT_FLOAT_EQ(game.board->getScrollY(), 0.f);
    EXPECT_GT(game.bubbleBodyCount(), 0);
}

TEST(MovePlan, AnEmptyBoardIsPulledDownToTheTopPanel) {
    BoardGame game(LevelDesc{});
    game.layer->topPanelHeight = 120.f;
    ASSERT_TRUE(game.untilReady());
    // Pulled down until scrollY + panel + 30 <= 0, one 3.2-pixel step at a time.
    EXPECT_LE(game.board->getScrollY(), -150.f);
    EXPECT_GT(game.board->getScrollY(), -150.f - 3.3f);
    EXPECT_FALSE(game.board->getMovePlan()->scrolling);
}

} // namespace
