/*
 * Plays scripted shots on a hosted board and saves a PNG at chosen frames, so that aiming, flight,
 * pops and falls can be judged by eye. The tests share nothing but the output directory. Each
 * waits for the board to be ready before it touches it, since the launcher position it aims from
 * is read at that point.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "BoardTestSupport.h"
#include "board/CircleMapLayer.h"
#include "board/MovePlanLayer.h"

using board_test::BoardGame;

namespace {

// Pictures of the board to look at, written only when QUORBEL_BOARD_SHOTS names a directory.
TEST(BoardPictures, WritesAShotSequenceWhenAsked) {
    const char* dir = std::getenv("QUORBEL_BOARD_SHOTS");
    if (!dir) GTEST_SKIP() << "set QUORBEL_BOARD_SHOTS=<dir> to write pictures";
    // Text that is not a number makes atoi return 0, which is then used as the level.
    const int level = std::getenv("QUORBEL_BOARD_LEVEL") ? std::atoi(std::getenv("QUORBEL_BOARD_LEVEL")) : 1;
    BoardGame game(level);
    const std::string out = std::string(dir) + "/level" + std::to_string(level);
    game.frames(20);
    // Only this first picture is asserted, so a missing renderer or an unwritable directory stops
    // the test here.
    ASSERT_TRUE(game.screenshot(out + "_opening.png"));
    ASSERT_TRUE(game.untilReady());
    game.screenshot(out + "_ready.png");
    const engine::Vec2 from = game.board->launcher().getReadyPos(1);
    game.touchBegan(engine::Vec2(from.x - 150.f, from.y + 400.f));
    // The finger stays down for the next picture; the shot waits for touchEnded.
    game.touchMoved(engine::Vec2(from.x - 150.f, from.y + 400.f));
    game.frames(10);
    game.screenshot(out + "_aim.png");
    game.touchEnded(engine::Vec2(from.x - 150.f, from.y + 400.f));
    game.frames(12);
    game.screenshot(out + "_flying.png");
    game.frames(25);
    game.screenshot(out + "_settled.png");
    game.frames(60);
    game.screenshot(out + "_after.png");
}

} // namespace

namespace {

TEST(BoardPictures, APopAndAFallIntoTheJars) {
    const char* dir = std::getenv("QUORBEL_BOARD_SHOTS");
    if (!dir) GTEST_SKIP() << "set QUORBEL_BOARD_SHOTS=<dir> to write pictures";
    board_test::LevelDesc desc;
    desc.rows = {"BBB..RR..BB", "BB....G..B", "......GG...", "......GG.."};
    desc.chances = {"hong"};
    BoardGame game(desc);
    ASSERT_TRUE(game.untilReady());
    game.frames(40);
    const std::string out = std::string(dir) + "/drop";
    game.fireAt(game.board->launcher().getReadyPos(1) + engine::Vec2(0.f, 400.f));
    for (int i = 0; i < 8; ++i) {
        // Pictures fall at frames 8, 16 and 24, then every 14 frames up to 94.
        game.frames(i < 3 ? 8 : 14);
        game.screenshot(out + std::to_string(i) + ".png");
    }
}

} // namespace
