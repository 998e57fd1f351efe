#pragma once
#include <deque>
#include <memory>
#include <string>

#include "engine/audio/AudioCall.h"

namespace engine {

class AudioBackend;

/// The game's sound: one background-music channel and sound effects. Paths are resource names
/// (resolved through FileUtils). Until open() succeeds — and after useSilentBackend() (tests,
/// --mute, headless runs) — the silent backend answers every call and records it with its time,
/// so the game runs the same with no sound device. Volumes are 0..1 (clamped).
class AudioEngine {
public:
    static AudioEngine* getInstance();
    /// Closes the device and drops the instance (tests start clean with it).
    static void destroyInstance();

    /// Opens SDL2_mixer on `deviceName` ("" = the default device) with `channels` effect
    /// channels. False (one log line) when it cannot: the silent backend stays in use.
    bool open(const std::string& deviceName = "", int channels = 16);
    /// Switches to the silent recorder (closing any device).
    void useSilentBackend();
    /// The device went away (unplugged): continue silently.
    void handleDeviceLost();
    bool isSilent() const;
    const char* backendName() const;

    void playBackgroundMusic(const std::string& path, bool loop = false);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return m_musicVolume; }

    void preloadEffect(const std::string& path);
    void unloadEffect(const std::string& path);
    /// Returns the effect's id (unique for the run, never 0).
    unsigned playEffect(const std::string& path, bool loop = false);
    void pauseEffect(unsigned id);
    void resumeEffect(unsigned id);
    void stopEffect(unsigned id);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return m_effectsVolume; }

    /// What the silent backend recorded (empty while a real device is in use), oldest first.
    const std::deque<AudioCall>& recordedCalls() const;
    void clearRecordedCalls();

private:
    AudioEngine();
    ~AudioEngine();
    std::string resolve(const std::string& path) const;

    std::unique_ptr<AudioBackend> m_backend;
    float m_musicVolume = 1.f;
    float m_effectsVolume = 1.f;
    unsigned m_nextEffectId = 1;
};

} // namespace engine
