/*
 * Checks the audio engine over two backends, and the limiter that mixes effect voices over music.
 * With the silent backend, calls become records stamped with the engine clock, which the tests
 * read back. With SDL's dummy driver the mixer runs instead and keeps no records, so return
 * values, playing state and warnings are checked. The driver name must be in the environment
 * before open() is called. The limiter is tested alone, on sample blocks computed here.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "PresentTestSupport.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/MixLimiter.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"

using namespace engine;
using present_test::LogCapture;
using present_test::PresentTest;

namespace {

class AudioEngineTest : public PresentTest {
protected:
    AudioEngine* audio() { return AudioEngine::getInstance(); }
    /// A short 16-bit mono WAV (a tone), written under `name`.
    void writeWav(const std::string& name, int samples) {
        std::string data;
        auto put16 = [&data](uint16_t v) { data += char(v & 0xFF), data += char(v >> 8); };
        auto put32 = [&data](uint32_t v) { for (int i = 0; i < 4; ++i) data += char((v >> (8 * i)) & 0xFF); };
        data += "RIFF";
        // The RIFF size counts what follows its own field: 36 header bytes plus two per sample, so
        // 22050 samples give 44136 in a file of 44144 bytes.
        put32(36 + samples * 2);
        data += "WAVEfmt ";
        // PCM, one channel. The byte rate 44100 is 22050 samples x 2 bytes and must change
        // together with the sample rate or width.
        put32(16), put16(1), put16(1), put32(22050), put32(44100), put16(2), put16(16);
        data += "data";
        put32(samples * 2);
        // A square wave with a period of 50 samples, 22050 / 50 = 441 Hz. The cast keeps the two's
        // complement bits: -3000 is stored as 62536, low byte first.
        for (int i = 0; i < samples; ++i) put16(static_cast<uint16_t>((i % 50 < 25) ? 3000 : -3000));
        writeText(name, data);
    }
};

TEST_F(AudioEngineTest, SilentBackendRecordsEveryCallWithItsTime) {
    audio()->useSilentBackend();
    EXPECT_TRUE(audio()->isSilent());
    EXPECT_STREQ(audio()->backendName(), "silent");
    const int64_t t0 = Clock::nowMs();
    audio()->preloadEffect("voice/btn.wav");
    audio()->playBackgroundMusic("voice/bgm.mp3", true);
    // Moves the engine clock by hand, so the effects are recorded at 69 ms and the calls after the
    // next step at 69 + 500 = 569 ms.
    Clock::advanceMs(69);
    const unsigned a = audio()->playEffect("voice/btn.wav");
    const unsigned b = audio()->playEffect("voice/btn.wav", true);
    Clock::advanceMs(500);
    audio()->pauseBackgroundMusic();
    audio()->resumeEffect(a);
    audio()->resumeAllEffects();
    audio()->stopAllEffects();
    // Volumes are held to 0..1 before they are recorded: 1.5 is logged as 1 and -2 as 0.
    audio()->setEffectsVolume(1.5f);
    audio()->setBackgroundMusicVolume(-2.f);
    audio()->rewindBackgroundMusic();
    audio()->stopBackgroundMusic();
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);

    // One row per call, in call order. A field the operation does not use is expected at its
    // default: empty path, id 0, value 0, no loop.
    struct Expected {
        const char* op;
        const char* path;
        int64_t at;
        unsigned id;
        float value;
        bool loop;
    } expected[] = {
        {"preloadEffect", "voice/btn.wav", 0, 0, 0, false},
        {"playBackgroundMusic", "voice/bgm.mp3", 0, 0, 0, true},
        {"playEffect", "voice/btn.wav", 69, a, 0, false},
        {"playEffect", "voice/btn.wav", 69, b, 0, true},
        {"pauseBackgroundMusic", "", 569, 0, 0, false},
        {"resumeEffect", "", 569, a, 0, false},
        {"resumeAllEffects", "", 569, 0, 0, false},
        {"stopAllEffects", "", 569, 0, 0, false},
        {"setEffectsVolume", "", 569, 0, 1.f, false},
        {"setBackgroundMusicVolume", "", 569, 0, 0.f, false},
        {"rewindBackgroundMusic", "", 569, 0, 0, false},
        {"stopBackgroundMusic", "", 569, 0, 0, false},
    };
    const auto& calls = audio()->recordedCalls();
    // Must end the test on a mismatch, since the loop below indexes expected by the number of
    // calls.
    ASSERT_EQ(calls.size(), std::size(expected));
    for (size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(expected[i].op);
        EXPECT_EQ(calls[i].op, expected[i].op);
        EXPECT_EQ(calls[i].path, expected[i].path);
        EXPECT_EQ(calls[i].timeMs - t0, expected[i].at);
        EXPECT_EQ(calls[i].id, expected[i].id);
        EXPECT_FLOAT_EQ(calls[i].value, expected[i].value);
        EXPECT_EQ(calls[i].loop, expected[i].loop);
    }
    EXPECT_EQ(audio()->getEffectsVolume(), 1.f);
    EXPECT_EQ(audio()->getBackgroundMusicVolume(), 0.f);
    audio()->clearRecordedCalls();
    EXPECT_TRUE(audio()->recordedCalls().empty());
}

TEST_F(AudioEngineTest, MusicStateFollowsTheCalls) {
    // Each step starts from the state the one before left. The last resume follows a stop and must
    // not start the music again, unlike the resume after a pause.
    struct Step {
        void (AudioEngine::*call)();
        bool playing;
    } steps[] = {{&AudioEngine::pauseBackgroundMusic, false}, {&AudioEngine::resumeBackgroundMusic, true},
                 {&AudioEngine::rewindBackgroundMusic, true}, {&AudioEngine::stopBackgroundMusic, false},
                 {&AudioEngine::resumeBackgroundMusic, false}};
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    audio()->playBackgroundMusic("voice/bgm.mp3", true);
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    for (const Step& s : steps) {
        (audio()->*s.call)();
        EXPECT_EQ(audio()->isBackgroundMusicPlaying(), s.playing);
    }
}

TEST_F(AudioEngineTest, EffectIdsAreUniqueAndRecordsStayBounded) {
    std::set<unsigned> ids;
    const int n = static_cast<int>(SilentAudioBackend::MAX_RECORDS + 100);
    for (int i = 0; i < n; ++i) ids.insert(audio()->playEffect("voice/pop.wav"));
    // The set drops duplicates, so its size reaches n only if no id was given out twice.
    EXPECT_EQ(ids.size(), static_cast<size_t>(n));
    EXPECT_EQ(ids.count(0u), 0u);
    EXPECT_EQ(audio()->recordedCalls().size(), SilentAudioBackend::MAX_RECORDS);
    // The highest id sits in the last record: a full list gives up older calls and goes on taking
    // new ones.
    EXPECT_EQ(audio()->recordedCalls().back().id, *ids.rbegin());
}

TEST_F(AudioEngineTest, DeviceThatCannotOpenFallsBackToSilence) {
    // SDL's dummy driver knows only its default device, so any named one fails to open.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // One information line naming the device: no sound device is no fault of the game.
    std::vector<std::pair<engine::LogLevel, std::string>> all;
    // LogCapture holds warnings only and the line expected here is of level Info, so the test sets
    // its own sink. The sink refers to a local vector and is taken off before the ASSERT below,
    // which may leave the test early.
    engine::Log::setSink([&all](engine::LogLevel level, const std::string& line) { all.emplace_back(level, line); },
                         false);
    EXPECT_FALSE(audio()->open("Quorbel Test Speaker 9", 8));
    engine::Log::setSink({});
    EXPECT_TRUE(audio()->isSilent());
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].first, engine::LogLevel::Info);
    EXPECT_NE(all[0].second.find("Quorbel Test Speaker 9"), std::string::npos);
    audio()->playEffect("voice/x.wav");
    EXPECT_EQ(audio()->recordedCalls().back().op, "playEffect");
}

TEST_F(AudioEngineTest, MixerPlaysRealFilesOnTheDummyDevice) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // A false result means the engine has fallen back to silence, where the checks below could not
    // hold.
    if (!audio()->open("", 8)) GTEST_SKIP() << "no SDL audio here";
    EXPECT_FALSE(audio()->isSilent());
    EXPECT_TRUE(audio()->recordedCalls().empty());
    writeWav("voice/tone.mp3", 22050); // a WAV stream under an .mp3 name, as the game ships one
    LogCapture log;
    audio()->preloadEffect("voice/tone.mp3");
    const unsigned id = audio()->playEffect("voice/tone.mp3");
    audio()->playBackgroundMusic("voice/tone.mp3", true);
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    audio()->pauseBackgroundMusic();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    audio()->resumeEffect(id);
    audio()->stopAllEffects();
    audio()->playEffect("voice/absent.wav");
    audio()->playEffect("voice/absent.wav");
    // One line for the whole sequence: the missing file is reported once for two plays, and the
    // calls on the existing file added no warning.
    EXPECT_TRUE(log.lines.size() == 1u && log.count("voice/absent.wav") == 1) << log.lines.size();
    audio()->handleDeviceLost();
    EXPECT_TRUE(audio()->isSilent());
}

TEST(MixLimiter, QuietMixesPassUntouchedLoudOnesStayBelowFullScale) {
    // Voices of one block: how many, the level of each (a square wave), the music under them.
    struct Case {
        int voices;
        int16_t level;
        int16_t music;
        bool untouched;
    } cases[] = {
        {1, 3000, 2000, true},     // one effect over the music: nothing to do
        {4, 6000, 4000, true},     // 28000: loud, still below the ceiling
        {6, 30000, 0, false},      // six voices near full scale: 180000 summed
        {12, 32767, 32767, false}, // everything at full scale at once
    };
    for (const Case& c : cases) {
        // Kept over the 20 blocks of a case, so state carried from block to block is tested too,
        // but new for each case.
        MixLimiter limiter(44100);
        constexpr size_t N = 2048;
        std::vector<int16_t> voice(N);
        // Changes sign every 40 samples, starting negative. All voices share this buffer, so their
        // peaks fall together and add up fully.
        for (size_t i = 0; i < N; ++i) voice[i] = (i / 40) % 2 ? c.level : static_cast<int16_t>(-c.level);
        int peak = 0;
        bool same = true;
        for (int block = 0; block < 20; ++block) {
            std::vector<int16_t> stream(N, c.music);
            for (int v = 0; v < c.voices; ++v) limiter.addVoice(v, voice.data(), N, 1.f);
            limiter.finish(stream.data(), N);
            for (size_t i = 0; i < N; ++i) {
                peak = std::max(peak, std::abs(static_cast<int>(stream[i])));
                // Summed in int, so nothing wraps: 4 x 6000 + 4000 = 28000 must come out exactly,
                // while 12 x 32767 + 32767 = 425971 cannot fit a sample.
                same = same && stream[i] == c.music + c.voices * voice[i];
            }
        }
        EXPECT_LE(peak, static_cast<int>(MixLimiter::CEILING)) << c.voices;
        // Holds even if the ceiling constant is raised: the output may not touch full scale.
        EXPECT_LT(peak, 32767) << c.voices;
        EXPECT_EQ(same, c.untouched) << c.voices;
        // The bus starts empty again: a silent block after the loud ones is silence.
        std::vector<int16_t> silent(N, 0);
        limiter.finish(silent.data(), N);
        EXPECT_EQ(*std::max_element(silent.begin(), silent.end()), 0) << c.voices;
    }
}

} // namespace
