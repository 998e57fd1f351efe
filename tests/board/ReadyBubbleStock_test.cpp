#include <gtest/gtest.h>

#include <set>

#include <box2d/box2d.h>

#include "BoardTestSupport.h"
#include "board/CircleMapLayer.h"
#include "board/Circles.h"
#include "board/ReadyKinds.h"
#include "board/ReadyBubbleStock.h"
#include "data/QuorbelCSVData.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"

using board_test::BoardGame;
using board_test::LevelDesc;

namespace {

LevelDesc smallLevel() {
    LevelDesc desc;
    desc.rows = {"RRBBGGRRBBG", "BBGGRRBBGG"};
    desc.chances = {"hong", "lan", "lv", "no_such_kind"};
    return desc;
}

engine::Vec2 launcherPoint(const BoardGame& game) {
    const b2Vec2 p = game.board->launcher().getReadyBubble()->GetBody()->GetPosition();
    return engine::Vec2(p.x * 32.f, p.y * 32.f);
}

TEST(ReadyBubbleStock, AStockedBubbleIsTheKindAskedForFreshAndHandedOutOnce) {
    BoardGame game(smallLevel());
    ReadyBubbleStock& stock = game.board->launcher().getReadyStock();
    // The board fills its stock as it is built, for the chance list's catalogue kinds only.
    EXPECT_EQ(stock.spare("no_such_kind"), 0);
    EXPECT_EQ(stock.take("no_such_kind"), nullptr);
    EXPECT_EQ(stock.take("shitou"), nullptr); // on no chance list

    std::set<Circles*> seen;
    std::vector<engine::RefPtr<Circles>> held;
    for (const char* key : {"hong", "lan", "lv"}) {
        ASSERT_EQ(stock.spare(key), ReadyBubbleStock::PER_KIND) << key;
        const BUBBLE_DATA record = QuorbelCSVData::SharedBubbleDate()->GetBubbleDateByKey(key);
        for (int i = 0; i < ReadyBubbleStock::PER_KIND; ++i) {
            Circles* b = stock.take(key);
            ASSERT_NE(b, nullptr) << key << " " << i;
            held.emplace_back(b);
            EXPECT_TRUE(seen.insert(b).second) << key << ": handed out twice";
            EXPECT_EQ(b->getKey(), key);
            EXPECT_EQ(b->getData().armatureName, record.armatureName);
            EXPECT_EQ(b->getData().kind, record.kind);
            // Fresh: not in the scene, no body, not in the grid, no flag set.
            EXPECT_EQ(b->getParent(), nullptr);
            EXPECT_FALSE(b->isRunning());
            EXPECT_EQ(b->GetBody(), nullptr);
            EXPECT_TRUE(b->isFlying());
            EXPECT_FALSE(b->flags().IsMoving || b->flags().IsShootBubble || b->getIsRemoving() || b->flags().IsSkill);
            // Its picture is made and at the start of Static, as a new bubble's.
            ASSERT_NE(b->getArmature(), nullptr);
            EXPECT_EQ(b->getArmature()->getAnimation()->getCurrentMovementID(), record.armatureName + "_Static");
            EXPECT_EQ(b->getArmature()->getUserData(), static_cast<void*>(b));
        }
        EXPECT_EQ(stock.spare(key), 0);
        EXPECT_EQ(stock.take(key), nullptr) << key << ": more than were stocked";
    }
    EXPECT_EQ(stock.taken(), 3 * ReadyBubbleStock::PER_KIND);
    // A top-up makes new ones; the bubbles handed out stay with their holders.
    stock.topUp();
    EXPECT_EQ(stock.spare("lan"), ReadyBubbleStock::PER_KIND);
    Circles* again = stock.take("lan");
    EXPECT_EQ(seen.count(again), 0u);
    EXPECT_EQ(held.front()->getKey(), "hong");
}

TEST(ReadyBubbleStock, TheReloadTakesAStockedBubbleAndGivesItItsBodyThen) {
    BoardGame game(smallLevel());
    ASSERT_TRUE(game.untilReady());
    ReadyBubbleStock& stock = game.board->launcher().getReadyStock();
    const int takenBefore = stock.taken();
    Circles* waitingBefore = game.board->launcher().getWaitingBubble();
    ASSERT_NE(waitingBefore, nullptr);

    game.fireAt(launcherPoint(game) + engine::Vec2(0.f, 300.f));
    ASSERT_TRUE(game.until([&] { return !game.board->launcher().isLauncherBusy(); }, 240));
    Circles* waiting = game.board->launcher().getWaitingBubble();
    ASSERT_NE(waiting, nullptr);
    EXPECT_NE(waiting, waitingBefore);
    EXPECT_GT(stock.taken(), takenBefore);
    // In the scene with its small body at the waiting place, showing its Add movement.
    EXPECT_EQ(waiting->getParent(), game.board);
    EXPECT_TRUE(waiting->isRunning());
    ASSERT_NE(waiting->GetBody(), nullptr);
    EXPECT_EQ(waiting->flags().ReadyIndex, 2);
    const engine::Vec2 p2 = game.board->launcher().getReadyPos(2);
    EXPECT_NEAR(waiting->GetBody()->GetPosition().x * 32.f, p2.x, 0.01f);
    EXPECT_NEAR(waiting->GetBody()->GetPosition().y * 32.f, p2.y, 0.01f);
    EXPECT_EQ(waiting->getArmature()->getAnimation()->getCurrentMovementID(),
              waiting->getData().armatureName + "_Add");
    // Its kind is one the reload could choose.
    const auto keys = ReadyKinds::candidates(game.board);
    EXPECT_NE(std::find(keys.begin(), keys.end(), waiting->getKey()), keys.end());
}

} // namespace
