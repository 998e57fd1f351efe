#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/MixLimiter.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

/// SDL2_mixer: one music stream and `channels` effect channels on an explicitly opened device.
/// Files are decoded by content (a WAV stream under an ".mp3" name plays). A file that cannot
/// be loaded logs once and plays nothing. With a 16-bit device the effects are summed on a
/// MixLimiter's bus and the whole mix passes its limiter, so a pile of effects never clips.
class MixerAudioBackend : public AudioBackend {
public:
    /// Opens the device (`deviceName` "" = the system default) at 44.1 kHz stereo; nullptr (one
    /// log line) when the audio subsystem or the device cannot be opened.
    static std::unique_ptr<MixerAudioBackend> open(const std::string& deviceName, int channels);
    ~MixerAudioBackend() override;

    const char* name() const override { return "sdl2_mixer"; }
    void playMusic(const std::string& path, const std::string& resourceName, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void rewindMusic() override;
    bool isMusicPlaying() const override;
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

private:
    MixerAudioBackend() = default;
    Mix_Chunk* chunkFor(const std::string& path, const std::string& resourceName);
    /// The channel still playing effect `id`, or -1.
    int channelOf(unsigned id) const;

    std::map<std::string, Mix_Chunk*> m_chunks; // by full path
    std::map<std::string, bool> m_failed;
    Mix_Music* m_music = nullptr;
    std::string m_musicPath;
    bool m_musicLoop = false;
    int m_channels = 0;
    std::map<unsigned, int> m_idToChannel;
    std::map<int, unsigned> m_channelToId;
    float m_effectsVolume = 1.f;
    /// Null when the device is not 16-bit: then SDL_mixer sums the effects itself.
    std::unique_ptr<MixLimiter> m_limiter;
};

} // namespace engine
