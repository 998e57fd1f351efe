// The sound of a won level through the real mixer: level 1 played headless by the bot (the
// silent backend keeps every sound request with its time), then the requests of its last seconds,
// where the finishing sequence drops the board into the jars, played again at their own pace into
// SDL_mixer on SDL's disk audio driver, and the written samples read back.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "PlayTestSupport.h"
#include "app/AppDelegate.h"
#include "engine/audio/AudioEngine.h"
#include "engine/platform/HeadlessLoop.h"
#include "engine/platform/RunOptions.h"
#include "bot/AutoPlayer.h"

namespace {

using play_test::PlayTest;

/// The stretch of the level heard again: its last seconds, then a tail for the sounds to end.
constexpr int64_t REPLAY_MS = 3000, TAIL_MS = 700;

struct MixFigures {
    size_t samples = 0;   // 16-bit samples written (both channels)
    size_t atFullScale = 0; // samples at +32767 or -32768
    int peak = 0;
};

MixFigures readRaw(const std::string& path) {
    MixFigures m;
    std::ifstream in(path, std::ios::binary);
    int16_t s = 0;
    while (in.read(reinterpret_cast<char*>(&s), sizeof s)) {
        ++m.samples;
        if (s == INT16_MAX || s == INT16_MIN) ++m.atFullScale;
        m.peak = std::max(m.peak, s == INT16_MIN ? 32768 : std::abs(static_cast<int>(s)));
    }
    return m;
}

class MixLevelTest : public PlayTest {
protected:
    /// Plays level 1 with the bot and returns what it asked of the audio engine.
    std::vector<engine::AudioCall> playLevelOne() {
        engine::RunOptions options;
        options.headless = true;
        options.mute = true;
        options.seed = 1;
        options.seedGiven = true;
        AutoPlayer::Options bot;
        bot.firstLevel = bot.lastLevel = 1;
        bot.seed = 1;
        std::ostringstream out;
        AutoPlayer player(bot, out);
        engine::HeadlessLoop loop(options);
        loop.setPrintSummary(false);
        loop.setFrameHook([&](engine::FrameControl& c) { player.onFrame(c); });
        loop.runUntilStopped(60 * 60 * 5);
        {
            AppDelegate app;
            EXPECT_EQ(loop.run(app), 0);
        }
        EXPECT_TRUE(player.attempts().size() == 1 && player.attempts()[0].won) << out.str();
        const auto& calls = engine::AudioEngine::getInstance()->recordedCalls();
        return {calls.begin(), calls.end()};
    }
};

TEST_F(MixLevelTest, TheFinishingSequenceOfAWonLevelNeverReachesFullScale) {
    const std::vector<engine::AudioCall> calls = playLevelOne();
    ASSERT_FALSE(calls.empty());
    const int64_t end = calls.back().timeMs;
    const int64_t from = end - REPLAY_MS;
    std::string music;
    for (const auto& c : calls)
        if (c.op == "playBackgroundMusic" && c.timeMs <= from) music = c.path;

    const std::string raw = quorbel_test::makeTempDir("quorbel-mix") + "/mix.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    engine::AudioEngine::destroyInstance();
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    if (!audio->open()) GTEST_SKIP() << "SDL's disk audio driver is not available";
    // The mix as the player hears it at that moment: the music already running, every effect at
    // its own time.
    if (!music.empty()) audio->playBackgroundMusic(music, true);
    const auto start = std::chrono::steady_clock::now();
    int played = 0;
    for (const auto& c : calls) {
        if (c.timeMs < from) continue;
        std::this_thread::sleep_until(start + std::chrono::milliseconds(c.timeMs - from));
        if (c.op == "playEffect") {
            audio->playEffect(c.path, c.loop);
            ++played;
        } else if (c.op == "stopAllEffects") {
            audio->stopAllEffects();
        } else if (c.op == "setEffectsVolume") {
            audio->setEffectsVolume(c.value);
        } else if (c.op == "setBackgroundMusicVolume") {
            audio->setBackgroundMusicVolume(c.value);
        }
    }
    std::this_thread::sleep_until(start + std::chrono::milliseconds(REPLAY_MS + TAIL_MS));
    engine::AudioEngine::destroyInstance(); // closes the device: the file is complete
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_AUDIODRIVER");

    const MixFigures mix = readRaw(raw);
    std::printf("mix: %d effects, %zu samples, %zu at full scale, peak %d\n", played, mix.samples, mix.atFullScale,
                mix.peak);
    EXPECT_GT(played, 20) << "the finishing sequence is loud: many pops and jar hits";
    EXPECT_GT(mix.samples, 44100u) << "the disk driver wrote the mix";
    EXPECT_GT(mix.peak, 3000) << "the mix is heard";
    EXPECT_EQ(mix.atFullScale, 0u);
}

} // namespace
