#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include <box2d/box2d.h>

#include "BoardTestSupport.h"
#include "board/AimLine.h"
#include "board/CircleMapLayer.h"
#include "board/Circles.h"
#include "board/MovePlanLayer.h"
#include "engine/armature/Armature.h"
#include "board/GatherCircle.h"
#include "board/RemoveProb.h"

using board_test::BoardGame;
using board_test::HostCall;
using board_test::LevelDesc;

namespace {

/// Two reds at (0, 5) and (0, 6) hold the whole field; a green group hangs from (0, 6) only.
/// A red shot straight up from the launcher settles at (1, 5) beside both reds.
LevelDesc popAndDropLevel() {
    LevelDesc desc;
    desc.rows = {
        ".....RR....",
        "......G...",
        "......GG...",
    };
    desc.chances = {"hong"};
    return desc;
}

TEST(BoardShots, AShotSettlesAGroupOfThreePopsInOrderAndTheCutOffGroupFallsIntoAJar) {
    BoardGame game(popAndDropLevel());
    ASSERT_TRUE(game.untilReady());
    ASSERT_EQ(game.board->launcher().getReadyBubble()->getKey(), "hong");
    const engine::Vec2 from = game.board->launcher().getReadyPos(1);

    game.layer->clearCalls();
    ASSERT_TRUE(game.shootAndSettle(engine::Vec2(from.x, 900.f)));
    EXPECT_EQ(game.layer->count("reduceBubble"), 1);
    EXPECT_EQ(game.layer->shotsLeft, 29);

    // The group goes breadth-first from the settled shot: (1, 5), then (0, 5), then (0, 6).
    const auto removed = game.layer->callsNamed("sureRemoveBubble");
    ASSERT_EQ(removed.size(), 3u);
    EXPECT_EQ(removed[0].cell, RowCol(1, 5));
    EXPECT_EQ(removed[1].cell, RowCol(0, 5));
    EXPECT_EQ(removed[2].cell, RowCol(0, 6));
    const auto combos = game.layer->callsNamed("gameComb");
    ASSERT_EQ(combos.size(), 1u);
    EXPECT_EQ(combos[0].value, 1);

    // The pops themselves (score 5 each) come 0.07 s apart, frame-rounded.
    game.frames(30);
    auto pops = game.layer->callsNamed("addScore");
    ASSERT_EQ(pops.size(), 3u);
    for (size_t i = 0; i < pops.size(); ++i) {
        EXPECT_EQ(pops[i].value, 5);
        EXPECT_EQ(pops[i].cell, removed[i].cell);
    }
    for (size_t i = 1; i < pops.size(); ++i)
        EXPECT_NEAR(pops[i].timeMs - pops[i - 1].timeMs, 70.0, 1000.0 / 60.0) << i;

    // Nothing hangs from row 0 any more: the greens fall, hit the jars and score by colour.
    EXPECT_EQ(game.gridCount(), 0);
    const bool scored = game.until([&]() { return game.layer->count("musicBubbleDownToBucket") >= 3; }, 600);
    EXPECT_TRUE(scored);
    int jarPoints = 0;
    for (const HostCall& c : game.layer->callsNamed("addBigScore"))
        if (c.value == 200 || c.value == 500 || c.value == 1000) ++jarPoints;
    EXPECT_GE(jarPoints, 3);
    // Collected bubbles leave the world.
    game.frames(30);
    EXPECT_EQ(game.bubbleBodyCount(), 2); // only the two ready bubbles
}

TEST(BoardShots, AShotIntoAnEmptyColumnSettlesInRowZeroUnderTheCeiling) {
    LevelDesc desc;
    desc.rows = {"B.........B"};
    desc.chances = {"hong"};
    BoardGame game(desc);
    ASSERT_TRUE(game.untilReady());
    const engine::Vec2 from = game.board->launcher().getReadyPos(1);
    ASSERT_TRUE(game.shootAndSettle(engine::Vec2(from.x, 900.f)));
    EXPECT_NE(game.at(0, 5), nullptr);
    EXPECT_EQ(game.at(0, 5)->getKey(), "hong");
    EXPECT_EQ(game.layer->count("sureRemoveBubble"), 0);
    // A shot that popped nothing: combo 0, the miss sound.
    ASSERT_EQ(game.layer->callsNamed("gameComb").size(), 1u);
    EXPECT_EQ(game.layer->callsNamed("gameComb")[0].value, 0);
    EXPECT_EQ(game.layer->count("musicShotNotRemove"), 1);
}

TEST(BoardShots, ShotsFlyAtExactlyFiftyMetresPerSecondWhateverTheyBounceOff) {
    LevelDesc desc;
    desc.rows = {"B"};
    BoardGame game(desc);
    ASSERT_TRUE(game.untilReady());
    const engine::Vec2 from = game.board->launcher().getReadyPos(1);
    game.fireAt(engine::Vec2(from.x + 400.f, from.y + 300.f)); // towards the right wall
    ASSERT_TRUE(game.board->launcher().getShotBubble());
    bool bounced = false;
    for (int i = 0; i < 40 && game.board->launcher().getShotBubble(); ++i) {
        game.frames(1);
        Circles* shot = game.board->launcher().getShotBubble();
        if (!shot || !shot->GetBody() || !shot->flags().IsShootBubble) break;
        const b2Vec2 v = shot->GetBody()->GetLinearVelocity();
        EXPECT_NEAR(v.Length(), CircleMapLayer::SHOT_SPEED, 1e-3);
        if (v.x < 0.f) bounced = true;
    }
    EXPECT_TRUE(bounced);
}

} // namespace
