#pragma once
#include <deque>
#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioCall.h"

namespace engine {

/// Plays nothing and records every call with engine::Clock::nowMs(), keeping the last
/// MAX_RECORDS calls (older ones are dropped, so long headless runs stay small). Music state is
/// simulated: playing from play to stop (paused counts as not playing); a track never ends.
class SilentAudioBackend : public AudioBackend {
public:
    static constexpr size_t MAX_RECORDS = 20000;

    const char* name() const override { return "silent"; }
    void playMusic(const std::string& path, const std::string& resourceName, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void rewindMusic() override;
    bool isMusicPlaying() const override { return m_musicLoaded && !m_musicPaused; }
    void setMusicVolume(float volume) override;
    void preloadEffect(const std::string& path, const std::string& resourceName) override;
    void unloadEffect(const std::string& path, const std::string& resourceName) override;
    void playEffect(unsigned id, const std::string& path, const std::string& resourceName, bool loop) override;
    void pauseEffect(unsigned id) override;
    void resumeEffect(unsigned id) override;
    void stopEffect(unsigned id) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;

    const std::deque<AudioCall>& calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }

private:
    void record(const char* op, const std::string& path = "", unsigned id = 0, float value = 0.f, bool loop = false);
    std::deque<AudioCall> m_calls;
    bool m_musicLoaded = false;
    bool m_musicPaused = false;
};

} // namespace engine
