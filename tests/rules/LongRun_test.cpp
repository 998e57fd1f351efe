#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include <box2d/box2d.h>

#include "board/BoardTestSupport.h"
#include "board/CircleMapLayer.h"
#include "board/Circles.h"
#include "board/MovePlanLayer.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "board/CollisionListener.h"

using board_test::BoardGame;
using board_test::LevelDesc;

namespace {

/// A dense field with every kind in it, 30 rows deep.
LevelDesc mixedLevel() {
    LevelDesc desc;
    const char* even[] = {"RRBBGGYYRRB", "BGRYAGBRKYG", "YYRLBBGGRRB", "GBRYHGBRYYG"};
    const char* odd[] = {"BBGGYYRRBB", "GRYBAGRYBK", "RRBBGGYLRR", "YGBRGBYRHB"};
    for (int r = 0; r < 30; ++r) desc.rows.push_back(r % 2 ? odd[(r / 2) % 4] : even[(r / 2) % 4]);
    desc.chances = {"hong", "lan", "lv", "huang"};
    return desc;
}

/// Random shots (and now and then a skill) for `frames` frames; checks the board's books after
/// every shot.
void randomShots(int frames) {
    {
        // Process-wide singletons (catalogues, map points, sound control) come with the first
        // board and stay; the count is taken after them.
        BoardGame warmUp(LevelDesc{});
        warmUp.frames(2);
    }
    const long refsBefore = engine::Ref::liveCount();
    {
        BoardGame game(mixedLevel());
        game.layer->shotsLeft = 1 << 20;
        ASSERT_TRUE(game.untilReady());
        int run = 0, shots = 0;
        while (run < frames) {
            CircleMapLayer* b = game.board;
            if (b->isBoardReady() && b->launcher().getReadyBubble() && !b->launcher().isLauncherBusy() && !game.board->getMovePlan()->scrolling) {
                const double r = engine::Random::next01();
                if (r < 0.05) b->launcher().getReadyBubble()->changeToSkill(SkillEffect::Bomb);
                else if (r < 0.08) b->launcher().getReadyBubble()->changeToSkill(SkillEffect::Fireball);
                else if (r < 0.10) b->launcher().getReadyBubble()->changeToSkill(SkillEffect::Rainbow);
                const float angle = static_cast<float>(0.3 + engine::Random::next01() * (3.14159 - 0.6));
                const engine::Vec2 from = b->launcher().getReadyPos(1);
                game.fireAt(from + engine::Vec2(std::cos(angle), std::sin(angle)) * 400.f);
                ++shots;
            }
            game.frames(5);
            run += 5;

            // The books: every grid entry knows its cell and is listed; no body has gone NaN.
            for (int row = 0; row < GRID_ROW_COUNT; ++row)
                for (int col = 0; col < gridRowLength(row); ++col)
                    if (Circles* c = b->cells().getBubble(row, col)) {
                        ASSERT_EQ(c->getRowCol(), RowCol(row, col));
                        ASSERT_TRUE(b->cells().isInBoardBubbles(c));
                    }
            for (b2Body* body = b->getWorld()->GetBodyList(); body; body = body->GetNext())
                ASSERT_TRUE(body->GetPosition().IsValid());
            ASSERT_LT(game.bubbleBodyCount(), 400);
        }
        EXPECT_GT(shots, frames / 120);
    }
    // Everything of the attempt is gone with its scene.
    EXPECT_EQ(engine::Ref::liveCount(), refsBefore);
}

TEST(LongRun, RandomShotsKeepTheBoardConsistent) { randomShots(1500); }

// The long version (10,000 frames) runs when QUORBEL_LONG_RUN is set, e.g. in the sanitizer build.
TEST(LongRun, TenThousandFramesOfRandomShots) {
    if (!std::getenv("QUORBEL_LONG_RUN")) GTEST_SKIP() << "set QUORBEL_LONG_RUN=1 for the 10,000-frame run";
    randomShots(10000);
}

} // namespace
