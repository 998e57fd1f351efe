/*
 * Checks both directions of the host bridge: static OpJni calls going out to the installed host,
 * and the host's callbacks coming back through the Java_ functions to the reward handlers or the
 * player's gold. It also reads back the analytics file and runs the desktop host's video overlay
 * through the Director. The handlers, the pending coin count and the ready flag are static, so the
 * fixture resets them before each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <rapidjson/document.h>

#include "data/ShellTestSupport.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/UserDefault.h"
#include "platform/Analytics.h"
#include "platform/DesktopHost.h"
#include "platform/HostBridge.h"
#include "platform/OpJni.h"

namespace {

// A host that records what the game asked of it.
class RecordingHost : public HostBridge {
public:
    // The log is borrowed from the test and must outlive every call made on this host.
    explicit RecordingHost(std::vector<std::string>* log, bool ready) : m_log(log), m_ready(ready) {}
    bool isVideoReady() override { m_log->push_back("ready?"); return m_ready; }
    void playVideo() override { m_log->push_back("play"); }
    void viewInMarket() override { m_log->push_back("market"); }
    void share() override { m_log->push_back("share"); }
    bool onBackPressed() override { m_log->push_back("back"); return true; }
    void rewardAwaken() override { m_log->push_back("awaken"); }
    void startRewardAwaken() override { m_log->push_back("start awaken"); }

private:
    std::vector<std::string>* m_log;
    bool m_ready;
};

class HostBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        shell_test::resetShellSingletons();
        engine::UserDefault::destroyInstance();
        engine::UserDefault::setDirectory(quorbel_test::makeTempDir("quorbel-host"));
        OpJni::rewardHandlers() = {};
        OpJni::_coinsReward = 0;
        OpJni::_isVideoReady = false;
    }
    void TearDown() override {
        OpJni::setHost(nullptr);
        // The handlers capture locals of the finished test by reference, so none may stay
        // installed.
        OpJni::rewardHandlers() = {};
        engine::Director::reset();
        shell_test::resetShellSingletons();
    }
    // Parses the analytics file one line at a time. A last line without a newline still counts,
    // and an empty file gives no documents. Parse copies the strings it reads into the document,
    // so the temporary substring may go at once.
    static std::vector<rapidjson::Document> analyticsLines() {
        std::vector<rapidjson::Document> docs;
        const std::string text = shell_test::readWholeFile(Analytics::getInstance()->getFilePath());
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            docs.emplace_back();
            docs.back().Parse(text.substr(start, end - start).c_str());
            start = end + 1;
        }
        return docs;
    }
    shell_test::TempResources res;
};

TEST_F(HostBridgeTest, StaticCallsReachTheInstalledHost) {
    std::vector<std::string> log;
    OpJni::setHost(std::make_unique<RecordingHost>(&log, true));
    EXPECT_TRUE(OpJni::callIsVideoReady());
    // callIsVideoReady also stores the host's answer in _isVideoReady; the second host below shows
    // that a later false overwrites it.
    EXPECT_TRUE(OpJni::_isVideoReady);
    OpJni::callVideoPlay();
    OpJni::callToMarket();
    OpJni::callShare();
    OpJni::callOnBackPressed();
    OpJni::toaWakenCoin();
    OpJni::callStartRewardAwaken();
    EXPECT_EQ(log, (std::vector<std::string>{"ready?", "play", "market", "share", "back", "awaken", "start awaken"}));
    OpJni::setHost(std::make_unique<RecordingHost>(&log, false));
    EXPECT_FALSE(OpJni::callIsVideoReady());
    EXPECT_FALSE(OpJni::_isVideoReady);
}

TEST_F(HostBridgeTest, AnalyticsAreJsonLinesInTheUsersDataDirectory) {
    OpJni::startLevel("01");
    OpJni::finishLevel("01");
    OpJni::onEvent("into_level", "level_id", 7);
    // The quotes, newline and backslash must be escaped when written. A raw newline would split
    // this record in two and break the count of five lines below.
    OpJni::onEvent("odd \"name\"\n", "back\\slash", -1);
    OpJni::failLevel("7");
    EXPECT_EQ(Analytics::getInstance()->getFilePath(), engine::FileUtils::getInstance()->getWritablePath() + "analytics.jsonl");
    const auto lines = analyticsLines();
    ASSERT_EQ(lines.size(), 5u);
    for (const auto& d : lines) {
        ASSERT_TRUE(d.IsObject());
        EXPECT_TRUE(d.HasMember("t"));
    }
    EXPECT_STREQ(lines[0]["type"].GetString(), "level_start");
    EXPECT_STREQ(lines[1]["level"].GetString(), "01");
    EXPECT_STREQ(lines[2]["event"].GetString(), "into_level");
    EXPECT_EQ(lines[2]["value"].GetInt(), 7);
    EXPECT_STREQ(lines[3]["event"].GetString(), "odd \"name\"\n");
    EXPECT_STREQ(lines[3]["label"].GetString(), "back\\slash");
    EXPECT_STREQ(lines[4]["type"].GetString(), "level_fail");
}

TEST_F(HostBridgeTest, TheStartLineNeverHoldsTheKey) {
    // The line records that a key was given, as key_set, but not the key itself.
    Analytics::getInstance()->start("0123456789abcdef01234567", "google");
    const std::string text = shell_test::readWholeFile(Analytics::getInstance()->getFilePath());
    EXPECT_EQ(text.find("0123456789abcdef01234567"), std::string::npos);
    EXPECT_NE(text.find(R"("channel":"google","key_set":true)"), std::string::npos);
}

TEST_F(HostBridgeTest, AVideoRewardRevivesWhenTheFreeReviveFlagIsSet) {
    int revives = 0, coinLayers = 0;
    OpJni::rewardHandlers().revive = [&revives] { ++revives; };
    OpJni::rewardHandlers().showCoinsReward = [&coinLayers] { ++coinLayers; };
    // The flag sends the next reward to the revive handler and is used up by it. The 40 coins of
    // that first callback are not stored, so _coinsReward stays 0 and no coin layer opens.
    GlobalData::sharedGlobalData()->setfreeFuhuo(true);
    Java_com_varnelkit_OpMain_coinsReward(40);
    EXPECT_EQ(revives, 1);
    EXPECT_EQ(coinLayers, 0);
    EXPECT_FALSE(GlobalData::sharedGlobalData()->getfreeFuhuo());
    EXPECT_EQ(OpJni::_coinsReward, 0);

    Java_com_varnelkit_OpMain_coinsReward(0); // nothing to give
    EXPECT_EQ(coinLayers, 0);
    // With the flag now cleared, the same callback takes the other path: the amount is stored and
    // the coin layer opens.
    Java_com_varnelkit_OpMain_coinsReward(40);
    EXPECT_EQ(coinLayers, 1);
    EXPECT_EQ(OpJni::_coinsReward, 40);
    EXPECT_EQ(revives, 1);
}

TEST_F(HostBridgeTest, APurchaseCallbackCreditsThroughTheGlobals) {
    res.write("UI/ui_cfg.json", R"({"shop": [{"goldnumber": 100}, {"goldnumber": 550}]})");
    GlobalData::sharedGlobalData()->SetUserGold(100);
    // Here coins2 credits the second shop entry, so 100 + 550 gives 650. The id has to match
    // exactly: with a trailing space it credits nothing.
    Java_com_varnelkit_OpMain_paySucc("tovrelline.coins2");
    EXPECT_EQ(GlobalData::sharedGlobalData()->GetUserGold(), 650);
    Java_com_varnelkit_OpMain_paySucc("tovrelline.coins2 ");
    EXPECT_EQ(GlobalData::sharedGlobalData()->GetUserGold(), 650);
}

TEST_F(HostBridgeTest, TheDesktopVideoShowsAnOverlayThenRewards) {
    // The desktop host reads these variables when it is constructed. They must be set before that
    // and can be unset straight after, which keeps them from leaking into other tests.
    setenv("QUORBEL_VIDEO_COINS", "35", 1);
    setenv("QUORBEL_VIDEO_READY", "1", 1);
    OpJni::setHost(std::make_unique<DesktopHost>());
    unsetenv("QUORBEL_VIDEO_COINS");
    unsetenv("QUORBEL_VIDEO_READY");
    std::vector<int> rewards;
    // The handler reads _coinsReward while it runs, so the amount has to be stored before the
    // handler is called.
    OpJni::rewardHandlers().showCoinsReward = [&rewards] { rewards.push_back(OpJni::_coinsReward); };

    auto* director = engine::Director::getInstance();
    engine::Scene* scene = engine::Scene::create();
    director->runWithScene(scene);
    EXPECT_TRUE(OpJni::callIsVideoReady());
    OpJni::callVideoPlay();
    OpJni::callVideoPlay(); // ignored while the first one shows
    // The cast is valid because this test installed a DesktopHost itself.
    auto* host = static_cast<DesktopHost*>(OpJni::host());
    ASSERT_TRUE(host->isPlaying());
    EXPECT_NE(scene->getChildByTag(DesktopHost::TAG_VIDEO_OVERLAY), nullptr);
    for (int frame = 0; frame < 60; ++frame) director->mainLoop(1.f / 60.f); // 1 s: still showing
    EXPECT_TRUE(rewards.empty());
    // These 40 frames bring the total to about 1.67 s, by which time the video has ended. A single
    // reward of 35 also shows that the second play request was dropped and not queued.
    for (int frame = 0; frame < 40; ++frame) director->mainLoop(1.f / 60.f);
    EXPECT_EQ(rewards, std::vector<int>{35});
    EXPECT_FALSE(host->isPlaying());
    EXPECT_EQ(scene->getChildByTag(DesktopHost::TAG_VIDEO_OVERLAY), nullptr);
}

TEST_F(HostBridgeTest, TheDesktopVideoReadinessIsASetting) {
    setenv("QUORBEL_VIDEO_READY", "0", 1);
    OpJni::setHost(std::make_unique<DesktopHost>());
    unsetenv("QUORBEL_VIDEO_READY");
    EXPECT_FALSE(OpJni::callIsVideoReady());
    // Clearing the host does not leave the bridge without one: the next call gets a new desktop
    // host, which reads the environment again and finds the variable unset.
    OpJni::setHost(nullptr); // a fresh desktop host: ready by default
    EXPECT_TRUE(OpJni::callIsVideoReady());
}

} // namespace
