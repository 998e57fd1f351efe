// Whole levels from the content pack, played headless by the bot through the real scenes
// (start-up handler, menu scene, loading screen, play scene, board, dialogs).
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "PlayTestSupport.h"
#include "app/AppDelegate.h"
#include "engine/platform/HeadlessLoop.h"
#include "engine/scene/Scene.h"
#include "engine/platform/RunOptions.h"
#include "play/AutoPlayer.h"
#include "play/CirsetOutLayer.h"

namespace {

using play_test::PlayTest;

class AutoPlayerTest : public PlayTest {
protected:
    std::vector<AutoPlayer::Attempt> play(int first, int last, uint32_t seed, bool revive, std::string* lines = nullptr,
                                          int shotsLimit = -1) {
        engine::RunOptions options;
        options.headless = true;
        options.mute = true;
        options.seed = seed;
        options.seedGiven = true;
        AutoPlayer::Options bot;
        bot.firstLevel = first;
        bot.lastLevel = last;
        bot.revive = revive;
        std::ostringstream out;
        AutoPlayer player(bot, out);
        engine::HeadlessLoop loop(options);
        loop.setPrintSummary(false);
        loop.setFrameHook([&](engine::FrameControl& c) {
            // A loss on demand: the attempt gets only `shotsLimit` shots.
            if (shotsLimit >= 0)
                if (CirsetOutLayer* layer = currentPlayLayer())
                    if (layer->getLaveBubbleNum() > shotsLimit && !layer->isAllInited())
                        layer->setLaveBubbleNumForTest(shotsLimit);
            player.onFrame(c);
        });
        loop.runUntilStopped(60 * 60 * 20);
        {
            AppDelegate app;
            EXPECT_EQ(loop.run(app), 0);
        }
        if (lines) *lines = out.str();
        return player.attempts();
    }

    static CirsetOutLayer* currentPlayLayer() {
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        engine::Node* scene = running ? running->getChildByTag(41) : nullptr;
        engine::Node* layer = scene ? scene->getChildByTag(39) : nullptr;
        return dynamic_cast<CirsetOutLayer*>(layer);
    }
};

TEST_F(AutoPlayerTest, PlaysAShortLevelToAWin) {
    std::string lines;
    auto attempts = play(2, 2, 7, false, &lines);
    ASSERT_EQ(attempts.size(), 1u) << lines;
    EXPECT_TRUE(attempts[0].won) << lines;
    EXPECT_GE(attempts[0].stars, 1);
    EXPECT_GT(attempts[0].shots, 0);
    EXPECT_FALSE(attempts[0].timedOut);
    // The win was stored like a player's.
    EXPECT_GE(UserData::sharedUserData()->GetLevelStarNum(2), 1);
    EXPECT_NE(lines.find("{\"level\":2,\"won\":true,"), std::string::npos) << lines;
}

TEST_F(AutoPlayerTest, RunsOutOfShotsToALoss) {
    std::string lines;
    auto attempts = play(2, 2, 7, false, &lines, 2);
    ASSERT_EQ(attempts.size(), 1u) << lines;
    EXPECT_FALSE(attempts[0].won) << lines;
    EXPECT_LE(attempts[0].shots, 2);
    EXPECT_EQ(UserData::sharedUserData()->GetLevelStarNum(2), 0);
}

} // namespace
