/*
 * Checks the sound control through the calls that the audio engine records, with time moved only
 * by a manual clock. The fixture writes a sound table into temporary resources, and the first
 * sound() of a test builds the control from it, so a test that needs another table or other saved
 * switches sets them before that call. The checks then compare the recorded calls, filtered by
 * operation and file, with the control's own getters.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "kit/BGMControl.h"
#include "data/ShellTestSupport.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/storage/UserDefault.h"

namespace {

// btn has to stay second: that entry stands in for names that cannot be played. The timepieces are
// seconds here and milliseconds once loaded.
const char* const kSounds = R"({"soundUrl": [
    {"open": true, "name": "bgm", "path": "voice/bgm.mp3", "timepiece": 95.5},
    {"open": true, "name": "btn", "path": "voice/btn.mp3", "timepiece": 0.25},
    {"open": true, "name": "eliminate", "path": "voice/bubblebomb.mp3", "timepiece": 0.3},
    {"open": true, "name": "bomb", "path": "voice/bomb.mp3", "timepiece": 1},
    {"open": false, "name": "closed", "path": "voice/closed.mp3", "timepiece": 1},
    {"open": true, "name": "win", "path": "voice/win.mp3", "timepiece": 2}]})";

// The sound control over the silent audio backend, with the manual clock.
class Sound : public ::testing::Test {
protected:
    void SetUp() override {
        shell_test::resetShellSingletons();
        engine::UserDefault::destroyInstance();
        engine::UserDefault::setDirectory(quorbel_test::makeTempDir("quorbel-sound"));
        engine::AudioEngine::destroyInstance();
        // At 10000 the first play of an effect comes far more than 69 ms after the initial
        // lastPlayTime of 1, so the throttle does not hold it back.
        engine::Clock::useManual(10000);
        res.write("voice/voice.json", kSounds);
    }
    void TearDown() override {
        shell_test::resetShellSingletons();
        engine::AudioEngine::destroyInstance();
        engine::Clock::useManual(0);
    }
    BGMControl* sound() { return BGMControl::sharedSoundControl(); }
    static std::vector<engine::AudioCall> calls(const std::string& op, const std::string& path = "") {
        std::vector<engine::AudioCall> out;
        for (const auto& c : engine::AudioEngine::getInstance()->recordedCalls())
            if (c.op == op && (path.empty() || c.path == path)) out.push_back(c);
        return out;
    }
    shell_test::TempResources res;
};

TEST_F(Sound, LoadsTheTableAndPreloadsAllButTheMusic) {
    const auto& table = sound()->getSoundTable();
    ASSERT_EQ(table.size(), 6u);
    EXPECT_EQ(table[0].timepiece, 95500);
    EXPECT_EQ(table[1].timepiece, 250);
    EXPECT_EQ(table[1].lastPlayTime, 1);
    EXPECT_FALSE(table[4].open);
    EXPECT_EQ(sound()->getCurrentMusic(), "bgm");
    // Six entries less bgm make five: the closed entry is preloaded too, although it cannot be
    // played.
    EXPECT_EQ(calls("preloadEffect").size(), 5u);
    EXPECT_TRUE(calls("preloadEffect", "voice/bgm.mp3").empty());
}

TEST_F(Sound, AnEffectStartsAtMostOnceIn69Milliseconds) {
    for (int i = 0; i < 10; ++i) {
        sound()->playEffect("bomb");
        engine::Clock::advanceMs(1);
    }
    EXPECT_EQ(calls("playEffect", "voice/bomb.mp3").size(), 1u);
    engine::Clock::advanceMs(58); // 68 ms after the first: still too soon
    sound()->playEffect("bomb");
    EXPECT_EQ(calls("playEffect", "voice/bomb.mp3").size(), 1u);
    engine::Clock::advanceMs(1); // 69 ms
    // The loop left the clock at 10010, so this is 10069, exactly 69 ms after the play at 10000,
    // and it passes. The refused tries in between did not restart the wait, or this one would be
    // refused too.
    sound()->playEffect("bomb");
    EXPECT_EQ(calls("playEffect", "voice/bomb.mp3").size(), 2u);
}

TEST_F(Sound, PopBurstsAreQueuedAndReleasedOnePer69Milliseconds) {
    sound();
    // Unlike bomb, eliminate is not dropped when it comes too soon: all ten wait until
    // upPlayEffect releases them.
    for (int i = 0; i < 10; ++i) sound()->playEffect("eliminate");
    EXPECT_TRUE(calls("playEffect", "voice/bubblebomb.mp3").empty());
    EXPECT_EQ(sound()->getQueuedEffectCount(), 10u);
    // Four frames make at most 66.7 ms, so a release needs five, and ten releases fit within 50
    // frames. The limit of 60 ends the loop if the queue never drains.
    for (int frame = 0; frame < 60 && sound()->getQueuedEffectCount() > 0; ++frame) {
        engine::Clock::advanceMs(1000.0 / 60.0);
        sound()->upPlayEffect();
    }
    const auto played = calls("playEffect", "voice/bubblebomb.mp3");
    ASSERT_EQ(played.size(), 10u);
    for (size_t i = 1; i < played.size(); ++i) EXPECT_GE(played[i].timeMs - played[i - 1].timeMs, 69) << i;
}

TEST_F(Sound, TheThrottleHoldsBeyondThe32BitMillisecondRange) {
    // Cut to 32 bits this time would be 0, and the last check would read 69.
    engine::Clock::useManual(int64_t{1} << 32); // about 50 days of uptime
    sound()->playEffect("btn");
    sound()->playEffect("btn");
    engine::Clock::advanceMs(69);
    sound()->playEffect("btn");
    EXPECT_EQ(calls("playEffect", "voice/btn.mp3").size(), 2u);
    EXPECT_EQ(BGMControl::getCurrentTime(), (int64_t{1} << 32) + 69);
}

TEST_F(Sound, UnknownOrClosedNamesPlayTheSecondEntry) {
    for (const char* name : {"nope", "closed"}) {
        sound()->playEffect(name);
        // Both names end at btn and share its throttle, so without this pause the second play
        // would be refused.
        engine::Clock::advanceMs(100);
    }
    EXPECT_EQ(calls("playEffect", "voice/btn.mp3").size(), 2u);
    EXPECT_TRUE(calls("playEffect", "voice/closed.mp3").empty());
}

TEST_F(Sound, WithFewerThanTwoEntriesNothingPlays) {
    // Written before the first sound(), which is when the table is read. With a single entry there
    // is no second one to fall back on, so the lookup gives null.
    res.write("voice/voice.json", R"({"soundUrl": [{"open": true, "name": "bgm", "path": "voice/bgm.mp3"}]})");
    sound()->playEffect("nope");
    EXPECT_EQ(sound()->useNameFindPath("nope", 0), nullptr);
    EXPECT_TRUE(calls("playEffect").empty());
}

TEST_F(Sound, TheEffectsSwitchSilencesAndStops) {
    // SetIsMusicOn governs the effects, while the background music follows SetIsSoundOn. The new
    // value also goes into the player record.
    sound()->SetIsMusicOn(false);
    EXPECT_EQ(calls("stopAllEffects").size(), 1u);
    sound()->playEffect("bomb");
    EXPECT_TRUE(calls("playEffect").empty());
    EXPECT_FALSE(UserData::sharedUserData()->GetIsMusicOn());
    sound()->SetIsMusicOn(true);
    // The clock has not moved since the silenced play, so this start shows that a silenced play
    // does not count for the 69 ms gap.
    sound()->playEffect("bomb");
    EXPECT_EQ(calls("playEffect").size(), 1u);
}

TEST_F(Sound, SwitchingTheMusicOffAndOnRestartsItLooping) {
    sound()->playBackgroundMusic("bgm", true);
    sound()->playBackgroundMusic("win", true); // already playing: only the name changes
    EXPECT_EQ(calls("playBackgroundMusic").size(), 1u);
    EXPECT_EQ(sound()->getCurrentMusic(), "win");
    sound()->playBackgroundMusic("bgm", true);

    sound()->SetIsSoundOn(false);
    EXPECT_EQ(calls("stopBackgroundMusic").size(), 1u);
    EXPECT_FALSE(sound()->isMusicPlaying());
    EXPECT_FALSE(sound()->isBackgroundMusicPlaying());
    EXPECT_FALSE(UserData::sharedUserData()->GetIsSoundOn());
    sound()->playBackgroundMusic("bgm", true); // switched off: nothing
    EXPECT_EQ(calls("playBackgroundMusic").size(), 1u);

    sound()->SetIsSoundOn(true);
    const auto plays = calls("playBackgroundMusic");
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[1].path, "voice/bgm.mp3");
    EXPECT_TRUE(plays[1].loop);
    EXPECT_TRUE(sound()->isBackgroundMusicPlaying());
}

TEST_F(Sound, BackgroundAndForegroundFollowTheMusicSwitch) {
    sound()->playBackgroundMusic("bgm", true);
    sound()->pullBackgroundMusic();
    sound()->resumeBackgroundMusic();
    EXPECT_EQ(calls("pauseBackgroundMusic").size(), 1u);
    EXPECT_EQ(calls("resumeBackgroundMusic").size(), 1u);
    sound()->SetIsSoundOn(false);
    sound()->pullBackgroundMusic();
    sound()->resumeBackgroundMusic();
    sound()->rewindBackgroundMusic();
    // The counts cover the whole test: one pause from before the switch and one from after it,
    // while resume stays at one.
    EXPECT_EQ(calls("pauseBackgroundMusic").size(), 2u); // pausing always happens
    EXPECT_EQ(calls("resumeBackgroundMusic").size(), 1u);
    EXPECT_TRUE(calls("rewindBackgroundMusic").empty());
}

TEST_F(Sound, TheSwitchesStartFromThePlayerRecord) {
    UserData::sharedUserData()->SetIsSoundOn(false);
    UserData::sharedUserData()->SetIsMusicOn(false);
    EXPECT_FALSE(sound()->GetIsSoundOn());
    EXPECT_FALSE(sound()->GetIsMusicOn());
}

TEST_F(Sound, WrongTypedEntriesReadAsDefaults) {
    // Three of the four items remain, as the bare 5 is skipped. A string reads as false for open
    // and as 0 for timepiece, a number or list where text belongs reads as empty text, and 1e12
    // seconds, too many milliseconds for an int, is held at 2147483647.
    res.write("voice/voice.json", R"({"soundUrl": [
        {"open": "yes", "name": "a", "path": "voice/a.mp3", "timepiece": "2"},
        {"open": true, "name": 7, "path": ["x"], "timepiece": 1e12},
        5, {"open": true, "name": "c", "path": "voice/c.mp3"}]})");
    shell_test::LogCapture log;
    const auto& table = sound()->getSoundTable();
    ASSERT_EQ(table.size(), 3u);
    EXPECT_FALSE(table[0].open);
    EXPECT_EQ(table[0].timepiece, 0);
    EXPECT_EQ(table[1].name, "");
    EXPECT_EQ(table[1].path, "");
    EXPECT_EQ(table[1].timepiece, 2147483647);
    EXPECT_EQ(log.count("voice/voice.json"), 1);
}

TEST_F(Sound, AMissingOrBrokenTableLeavesItEmpty) {
    for (const char* text : {"", "[1]", "{\"soundUrl\": {}}"}) {
        // The control keeps the table it has loaded, so it must be destroyed for the next sound()
        // to read the new text.
        BGMControl::destroyInstance();
        res.write("voice/voice.json", text);
        EXPECT_TRUE(sound()->getSoundTable().empty()) << text;
        sound()->playEffect("btn");
        sound()->playBackgroundMusic("bgm", true);
    }
    EXPECT_TRUE(calls("playEffect").empty());
    EXPECT_TRUE(calls("playBackgroundMusic").empty());
}

} // namespace
