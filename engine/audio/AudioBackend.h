#pragma once
#include <string>

namespace engine {

/// What the AudioEngine drives: SDL2_mixer or the silent recorder. Paths are full file paths
/// (or the resource name when it was not found: the backend then plays nothing). Effect ids are
/// given by the engine (unique, never 0). Volumes are 0..1.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;

    virtual void playMusic(const std::string& path, const std::string& resourceName, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void rewindMusic() = 0;
    virtual bool isMusicPlaying() const = 0;
    virtual void setMusicVolume(float volume) = 0;

    virtual void preloadEffect(const std::string& path, const std::string& resourceName) = 0;
    virtual void unloadEffect(const std::string& path, const std::string& resourceName) = 0;
    virtual void playEffect(unsigned id, const std::string& path, const std::string& resourceName, bool loop) = 0;
    virtual void pauseEffect(unsigned id) = 0;
    virtual void resumeEffect(unsigned id) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void stopAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;
};

} // namespace engine
