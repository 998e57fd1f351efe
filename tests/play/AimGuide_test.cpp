// The aim guide on a real board (real Box2D world, real shot resolver) with the play layer's
// landing guide installed: the dotted path through a wall bounce to the cell where the shot then
// really settles, the ghost in that cell, and the same cell as the bot's own flight.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "../board/BoardTestSupport.h"
#include "board/AimLine.h"
#include "board/BubbleGrid.h"
#include "board/CircleMapLayer.h"
#include "board/Circles.h"
#include "engine/scene/Sprite.h"
#include "bot/BotGrid.h"
#include "bot/LandingGuide.h"

namespace {

using board_test::BoardGame;
using board_test::LevelDesc;

engine::Vec2 aimPoint(const CircleMapLayer* board, float angleDeg) {
    const float a = angleDeg * 3.14159265f / 180.f;
    return board->launcher().getReadyPos(1) + engine::Vec2(std::cos(a), std::sin(a)) * 300.f;
}

TEST(AimGuide, ThePathBouncesOffEitherWallAndEndsInTheCellWhereTheShotSettles) {
    struct Case {
        const char* wall;
        float angle;
    } cases[] = {{"right", 55.f}, {"left", 129.f}, {"right, flatter", 46.f}, {"left, flatter", 136.f}};
    for (const Case& c : cases) {
        LevelDesc d;
        d.rows = {"RBGRBGRBGRB", "GRBGRBGRBG", "B.RB..GR.G"};
        d.chances = {"zi", "qing"}; // kinds the field does not hold: the shot settles, nothing pops
        BoardGame g(d);
        LandingGuide guide;
        AimLine* line = g.board->getAimLine();
        line->setPredictor(&guide);
        ASSERT_TRUE(g.untilReady()) << c.wall;
        g.frames(20);
        const engine::Vec2 from = g.board->launcher().getReadyPos(1);
        const engine::Vec2 target = aimPoint(g.board, c.angle);
        g.touchBegan(target);
        g.frames(2);
        ASSERT_TRUE(line->getDrawing()) << c.wall;

        // The shown path: one bounce, off the wall aimed at, every dot inside the play column.
        EXPECT_EQ(line->getShownBounces(), 1) << c.wall;
        const int shown = line->getShownDots();
        ASSERT_GT(shown, 8) << c.wall;
        float minX = 1e9f, maxX = -1e9f;
        for (int i = 0; i < shown; ++i) {
            const engine::Vec2 p = line->getDots()[static_cast<size_t>(i)]->getPosition();
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            EXPECT_TRUE(line->getDots()[static_cast<size_t>(i)]->isVisible()) << c.wall << " dot " << i;
        }
        EXPECT_FALSE(line->getDots()[static_cast<size_t>(shown)]->isVisible()) << c.wall;
        EXPECT_GE(minX, AimLine::REFLECT_LOW - 0.5f) << c.wall;
        EXPECT_LE(maxX, AimLine::REFLECT_HIGH + 0.5f) << c.wall;
        if (c.angle < 90.f)
            EXPECT_GT(maxX, 640.f) << c.wall;
        else
            EXPECT_LT(minX, 80.f) << c.wall;

        // It ends at the ghost, which sits in the predicted cell: the bot's flight's cell.
        const RowCol landing = line->getLanding();
        ASSERT_TRUE(landing.inGrid()) << c.wall;
        BotGrid grid;
        grid.readBoard(*g.board, false);
        const BotGrid::Flight flight = grid.fly(from, c.angle);
        EXPECT_EQ(flight.bounces, 1) << c.wall;
        EXPECT_EQ(flight.cell, landing) << c.wall;
        const engine::Sprite* ghost = line->getGhost();
        ASSERT_NE(ghost, nullptr);
        EXPECT_TRUE(ghost->isVisible()) << c.wall;
        EXPECT_EQ(ghost->getName(), "aim_ghost");
        const engine::Vec2 cellCentre = g.board->getPosByRowAndCol(landing.row, landing.col);
        EXPECT_LT(ghost->getPosition().distance(cellCentre), 0.5f) << c.wall;
        const engine::Vec2 lastDot = line->getDots()[static_cast<size_t>(shown - 1)]->getPosition();
        EXPECT_LT(lastDot.distance(cellCentre), AimLine::DOT_SPACING + AimLine::END_GAP + 40.f) << c.wall;

        // Fired: the shot settles in that very cell.
        ASSERT_FALSE(g.board->cells().getBubble(landing.row, landing.col)) << c.wall;
        g.touchEnded(target);
        ASSERT_TRUE(g.until([&] { return g.board->cells().getBubble(landing.row, landing.col) != nullptr; }, 240))
            << c.wall << ": predicted " << landing.row << "," << landing.col;
        EXPECT_FALSE(line->getGhost()->isVisible()) << c.wall;
        line->setPredictor(nullptr);
    }
}

TEST(AimGuide, TheGuideFollowsTheBoardAfterAShotPopsItsLowestRow) {
    LevelDesc d;
    d.rows = {"BBBBBBBBBBB", "BBBBBBBBBB", "RRRRRRRRRRR"};
    d.chances = {"hong"};
    BoardGame g(d);
    LandingGuide guide;
    AimLine* line = g.board->getAimLine();
    line->setPredictor(&guide);
    ASSERT_TRUE(g.untilReady());
    g.frames(20);
    const engine::Vec2 target = aimPoint(g.board, 90.f);
    g.touchBegan(target);
    g.frames(2);
    const RowCol first = line->getLanding();
    ASSERT_EQ(first.row, 3); // under the red row

    // Fired: red meets the red row, which pops; the same guide, aiming again, sees the board
    // without it and agrees with a fresh copy of the board.
    g.touchEnded(target);
    ASSERT_TRUE(g.until([&] { return g.board->cells().getBottomRow() == 1 && g.board->launcher().getReadyBubble() != nullptr; }, 600));
    g.frames(20);
    g.touchBegan(target);
    g.frames(2);
    ASSERT_TRUE(line->getDrawing());
    const RowCol second = line->getLanding();
    EXPECT_EQ(second.row, 2);
    BotGrid grid;
    grid.readBoard(*g.board, false);
    EXPECT_EQ(grid.fly(g.board->launcher().getReadyPos(1), 90.f).cell, second);
    g.touchEnded(target);
    line->setPredictor(nullptr);
}

} // namespace
