#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include "BoardTestSupport.h"
#include "board/AimLine.h"
#include "board/CircleMapLayer.h"
#include "board/Circles.h"
#include "board/MovePlanLayer.h"
#include "engine/armature/Armature.h"
#include "engine/base/Log.h"
#include "board/GatherCircle.h"

using board_test::BoardGame;
using board_test::LevelDesc;

namespace {

TEST(CircleMapLayer, EmptyBoardEndsItsOpeningScrollAtOnce) {
    BoardGame game(LevelDesc{});
    EXPECT_FALSE(game.board->isBoardReady());
    game.frames(1);
    // No bubble: the lowest height is 9999, inside or above the band: the walls and jars come
    // on the first frame, the ready bubbles 0.5 s later.
    EXPECT_TRUE(game.board->getMovePlan()->introDone);
    EXPECT_NE(game.board->getGatherCircle(), nullptr);
    EXPECT_FALSE(game.board->isBoardReady());
    game.frames(29);
    EXPECT_FALSE(game.board->isBoardReady());
    game.frames(2);
    EXPECT_TRUE(game.board->isBoardReady());
    EXPECT_TRUE(game.board->launcher().getReadyBubble());
    EXPECT_TRUE(game.board->launcher().getWaitingBubble());
}

TEST(CircleMapLayer, NearestFreeCellTiesGoToTheLaterCell) {
    LevelDesc desc;
    desc.rows = {"..R"};
    BoardGame game(desc);
    CircleMapLayer* b = game.board;
    // x = 100 lies exactly between (1, 0) at 67.5 and (1, 1) at 132.5, at the same height.
    const int y1 = static_cast<int>(b->getPosByRowAndCol(1, 0).y);
    EXPECT_EQ(b->nearestFreeCell(100, y1), RowCol(1, 1));
    EXPECT_EQ(b->nearestFreeCell(99, y1), RowCol(1, 0));
    // On a taken cell's centre the nearest free cell is one of its neighbours, never itself.
    const engine::Vec2 c02 = b->getPosByRowAndCol(0, 2);
    const RowCol n = b->nearestFreeCell(static_cast<int>(c02.x), static_cast<int>(c02.y));
    EXPECT_NE(n, RowCol(0, 2));
    EXPECT_EQ(n, RowCol(1, 2)); // (0,1), (0,3), (1,1), (1,2) are equally far: the last one wins
    const engine::Vec2 rc = b->GetRowColByPos(static_cast<int>(c02.x), static_cast<int>(c02.y));
    EXPECT_EQ(rc, engine::Vec2(1.f, 2.f));
}

TEST(CircleMapLayer, CellCentreFollowsTheScroll) {
    BoardGame game(LevelDesc{});
    game.board->setScrollY(100.f);
    EXPECT_EQ(game.board->getPosByRowAndCol(0, 0), engine::Vec2(35.f, 1280.f - 32.5f + 100.f));
}

TEST(CircleMapLayer, FreePointTestKeepsClearOfJointedBubbles) {
    LevelDesc desc;
    desc.rows = {"R.A"};
    BoardGame game(desc);
    game.frames(1);
    CircleMapLayer* b = game.board;
    const engine::Vec2 red = b->getPosByRowAndCol(0, 0);
    EXPECT_FALSE(b->GetRowColIsNullByPos(red.x, red.y - 51.f));
    EXPECT_TRUE(b->GetRowColIsNullByPos(red.x, red.y - 52.f));
    // Air bubbles never block the aim line.
    const engine::Vec2 air = b->getPosByRowAndCol(0, 2);
    EXPECT_TRUE(b->GetRowColIsNullByPos(air.x, air.y));
}

TEST(CircleMapLayer, CellsAndTilesOutsideTheGridAreSkippedWithOneLogLine) {
    LevelDesc desc;
    desc.rows = {"R"};
    desc.cells = {{"hong", 1, 10}, {"hong", 200, 0}, {"hong", -1, 3}, {"hong", 2, 11}};
    desc.tiles = {{"star", 0, 11}, {"star", 3, 3}};
    std::vector<std::string> lines;
    engine::Log::setSink([&](engine::LogLevel, const std::string& l) { lines.push_back(l); }, false);
    BoardGame game(desc);
    engine::Log::setSink({});
    EXPECT_EQ(game.gridCount(), 1);
    EXPECT_NE(game.board->cells().getTile(3, 3), nullptr);
    int skipLines = 0;
    for (const auto& l : lines) skipLines += l.find("outside the 200 x 11 grid") != std::string::npos;
    EXPECT_EQ(skipLines, 1);
}

TEST(CircleMapLayer, ALaterEntryForATakenCellMakesNoBubble) {
    // One bubble per cell: overlapping bodies would all be paired by the physics world.
    LevelDesc desc;
    desc.rows = {"R"};
    desc.cells = {{"lan", 0, 0}, {"lan", 0, 0}};
    BoardGame game(desc);
    EXPECT_NE(game.at(0, 0)->getKey(), "lan");
    EXPECT_EQ(game.board->cells().getBoardBubbles().size(), 1u);
}

} // namespace
