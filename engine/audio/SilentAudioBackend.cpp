/*
 * Turns audio commands into AudioCall records instead of producing sound. The methods funnel into
 * record(), which stamps the time and appends to a bounded history. Music commands also update two
 * flags, from which isMusicPlaying() answers. Effects keep no state here, so stopping an id that
 * was never played is recorded like any other call.
 */
#include "engine/audio/SilentAudioBackend.h"

#include "engine/base/Clock.h"

namespace engine {

void SilentAudioBackend::record(const char* op, const std::string& path, unsigned id, float value, bool loop) {
    AudioCall call;
    call.timeMs = Clock::nowMs();
    call.op = op;
    call.path = path;
    call.id = id;
    call.value = value;
    call.loop = loop;
    m_calls.push_back(std::move(call));
    // Each call adds one entry, so dropping one is enough to hold the limit: the 20001st call
    // makes the size 20001 and the first record leaves.
    if (m_calls.size() > MAX_RECORDS) m_calls.pop_front();
}

void SilentAudioBackend::playMusic(const std::string& path, const std::string& resourceName, bool loop) {
    (void)path;
    m_musicLoaded = true;
    // A new track starts unpaused even when the previous one was paused.
    m_musicPaused = false;
    record("playBackgroundMusic", resourceName, 0, 0.f, loop);
}

void SilentAudioBackend::stopMusic() {
    m_musicLoaded = false;
    m_musicPaused = false;
    record("stopBackgroundMusic");
}

void SilentAudioBackend::pauseMusic() {
    // With no music loaded the flag stays clear, but the call is still recorded.
    if (m_musicLoaded) m_musicPaused = true;
    record("pauseBackgroundMusic");
}

void SilentAudioBackend::resumeMusic() {
    // Needs no check for loaded music, since isMusicPlaying() also requires m_musicLoaded.
    m_musicPaused = false;
    record("resumeBackgroundMusic");
}

void SilentAudioBackend::rewindMusic() { record("rewindBackgroundMusic"); }

void SilentAudioBackend::setMusicVolume(float volume) { record("setBackgroundMusicVolume", "", 0, volume); }

void SilentAudioBackend::preloadEffect(const std::string& path, const std::string& resourceName) {
    (void)path;
    record("preloadEffect", resourceName);
}

void SilentAudioBackend::unloadEffect(const std::string& path, const std::string& resourceName) {
    (void)path;
    record("unloadEffect", resourceName);
}

void SilentAudioBackend::playEffect(unsigned id, const std::string& path, const std::string& resourceName,
                                    bool loop) {
    (void)path;
    record("playEffect", resourceName, id, 0.f, loop);
}

void SilentAudioBackend::pauseEffect(unsigned id) { record("pauseEffect", "", id); }
void SilentAudioBackend::resumeEffect(unsigned id) { record("resumeEffect", "", id); }
void SilentAudioBackend::stopEffect(unsigned id) { record("stopEffect", "", id); }
void SilentAudioBackend::pauseAllEffects() { record("pauseAllEffects"); }
void SilentAudioBackend::resumeAllEffects() { record("resumeAllEffects"); }
void SilentAudioBackend::stopAllEffects() { record("stopAllEffects"); }
void SilentAudioBackend::setEffectsVolume(float volume) { record("setEffectsVolume", "", 0, volume); }

} // namespace engine
