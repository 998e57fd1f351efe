/*
 * Plays music and effects through SDL_mixer. open starts the device and, for 16-bit output,
 * installs a limiter: toBus moves each effect channel's samples onto the limiter's bus, and
 * limitMix merges them with the music after mixing. Both callbacks run on the mixer's thread, so
 * the limiter has to outlive them. Loaded effects are cached by path, and two maps tie the
 * engine's effect ids to channels, which SDL_mixer reuses.
 */
#include "engine/audio/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/base/Log.h"

namespace engine {

namespace {

/// Sends the process's stderr to /dev/null while it lives. Opening a sound device that is not
/// there makes the system's audio libraries print their own stack of errors straight to stderr;
/// the game says it in one line instead.
class QuietStderr {
public:
    QuietStderr() {
        // Flushed first so that text already buffered still reaches the real stderr.
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY);
        if (m_saved >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() {
        // Flushed before the restore, so whatever was buffered in the meantime goes to /dev/null
        // as well.
        std::fflush(stderr);
        if (m_saved >= 0) {
            ::dup2(m_saved, STDERR_FILENO);
            ::close(m_saved);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int m_saved = -1;
};

// Maps 0..1 onto SDL_mixer's 0..128, so 0.5 gives 64. The clamp also matters because SDL_mixer
// takes a negative volume as a query and changes nothing.
int toMixVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME)); }

// On the mixer's thread: a voice's samples go to the limiter's bus at the channel's volume and
// leave silence for SDL_mixer to add to the stream.
void toBus(int channel, void* samples, int bytes, void* limiter) {
    const Mix_Chunk* chunk = Mix_GetChunk(channel);
    // SDL_mixer applies volume after the channel's effects, when only silence is left, so both
    // volumes are applied here. A channel at 64 and a chunk at 128 give 0.5 * 1 = 0.5.
    const float gain = static_cast<float>(Mix_Volume(channel, -1)) / MIX_MAX_VOLUME *
                       static_cast<float>(chunk ? chunk->volume : MIX_MAX_VOLUME) / MIX_MAX_VOLUME;
    const size_t count = static_cast<size_t>(std::max(bytes, 0)) / sizeof(int16_t);
    static_cast<MixLimiter*>(limiter)->addVoice(channel, static_cast<const int16_t*>(samples), count, gain);
    // Without this the voice would be heard twice, once from the bus and once from the channel.
    std::memset(samples, 0, static_cast<size_t>(std::max(bytes, 0)));
}

void limitMix(void* limiter, Uint8* stream, int bytes) {
    static_cast<MixLimiter*>(limiter)->finish(reinterpret_cast<int16_t*>(stream),
                                              static_cast<size_t>(std::max(bytes, 0)) / sizeof(int16_t));
}
} // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::open(const std::string& deviceName, int channels) {
    bool opened = false;
    std::string why;
    {
        // The scope ends before the log line below, so that line is not swallowed with the
        // libraries' output.
        QuietStderr quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            why = SDL_GetError();
        } else {
            const char* device = deviceName.empty() ? nullptr : deviceName.c_str();
            // Only the frequency may differ from what is asked. SDL converts format and channel
            // count itself, which is why the real rate is queried below for the limiter.
            opened = Mix_OpenAudioDevice(44100, MIX_DEFAULT_FORMAT, 2, 1024, device,
                                         SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) == 0;
            if (!opened) {
                // Copied before the subsystem is shut down, as the error text belongs to SDL and
                // may change.
                why = Mix_GetError();
                SDL_QuitSubSystem(SDL_INIT_AUDIO);
            }
        }
    }
    if (!opened) {
        ELOG_INFO("Audio: no sound device%s%s (%s); playing silently", deviceName.empty() ? "" : " ",
                  deviceName.c_str(), why.c_str());
        return nullptr;
    }
    std::unique_ptr<MixerAudioBackend> backend(new MixerAudioBackend());
    // Capped at MAX_VOICES because addVoice ignores higher voice numbers, and toBus would then
    // silence those channels altogether.
    backend->m_channels = Mix_AllocateChannels(std::clamp(channels, 1, MixLimiter::MAX_VOICES));
    int frequency = 0, outChannels = 0;
    Uint16 format = 0;
    // The callbacks treat samples as native 16-bit integers. With another format there is no
    // limiter and SDL_mixer mixes the effects itself.
    if (Mix_QuerySpec(&frequency, &format, &outChannels) != 0 && format == AUDIO_S16SYS) {
        backend->m_limiter = std::make_unique<MixLimiter>(frequency);
        Mix_SetPostMix(limitMix, backend->m_limiter.get());
    }
    return backend;
}

// Playback stops and the post-mix callback is removed before anything it uses goes away. m_limiter
// is a member, so it is destroyed after this body, when no callback can reach it. Music and chunks
// are freed while the mixer is still open.
MixerAudioBackend::~MixerAudioBackend() {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    Mix_SetPostMix(nullptr, nullptr);
    if (m_music) Mix_FreeMusic(m_music);
    for (auto& entry : m_chunks) Mix_FreeChunk(entry.second);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudioBackend::playMusic(const std::string& path, const std::string& resourceName, bool loop) {
    Mix_HaltMusic();
    if (path.empty()) {
        // The prefix keeps resource names apart from file paths, since m_failed holds both kinds
        // of key.
        if (!m_failed["missing:" + resourceName]) ELOG_WARN("Audio: music %s not found", resourceName.c_str());
        m_failed["missing:" + resourceName] = true;
        return;
    }
    // Playing the same path again reuses the loaded music and just restarts it.
    if (m_music && path != m_musicPath) {
        Mix_FreeMusic(m_music);
        m_music = nullptr;
    }
    if (!m_music) {
        // Loaded from a stream, SDL_mixer picks the decoder by the file's content rather than by its
        // extension, so a WAV stream named ".mp3" plays as a WAV.
        SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
        // The 1 hands rw over to SDL_mixer, which closes it, so it must not be closed here.
        m_music = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
        m_musicPath = m_music ? path : std::string();
        if (!m_music) {
            if (!m_failed[path]) ELOG_WARN("Audio: cannot play music %s (%s)", resourceName.c_str(), Mix_GetError());
            m_failed[path] = true;
            return;
        }
    }
    m_musicLoop = loop;
    // Music takes the number of plays, so 1 is once. Mix_PlayChannel takes the number of repeats,
    // so there 0 is once. For both, -1 loops without end.
    Mix_PlayMusic(m_music, loop ? -1 : 1);
}

void MixerAudioBackend::stopMusic() { Mix_HaltMusic(); }
void MixerAudioBackend::pauseMusic() { Mix_PauseMusic(); }
void MixerAudioBackend::resumeMusic() { Mix_ResumeMusic(); }

void MixerAudioBackend::rewindMusic() {
    // Restarting is the one rewind every decoder supports.
    if (m_music) Mix_PlayMusic(m_music, m_musicLoop ? -1 : 1);
}

// Mix_PlayingMusic stays nonzero while music is paused, hence the second test.
bool MixerAudioBackend::isMusicPlaying() const { return Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0; }

void MixerAudioBackend::setMusicVolume(float volume) { Mix_VolumeMusic(toMixVolume(volume)); }

// Returns the cached chunk or loads it on first use. A path that failed to load is remembered and
// not tried again. The chunk stays owned by m_chunks, so callers must not free it.
Mix_Chunk* MixerAudioBackend::chunkFor(const std::string& path, const std::string& resourceName) {
    if (path.empty()) {
        if (!m_failed["missing:" + resourceName]) ELOG_WARN("Audio: effect %s not found", resourceName.c_str());
        m_failed["missing:" + resourceName] = true;
        return nullptr;
    }
    auto found = m_chunks.find(path);
    if (found != m_chunks.end()) return found->second;
    if (m_failed[path]) return nullptr;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        m_failed[path] = true;
        ELOG_WARN("Audio: cannot load effect %s (%s)", resourceName.c_str(), Mix_GetError());
        return nullptr;
    }
    m_chunks[path] = chunk;
    return chunk;
}

void MixerAudioBackend::preloadEffect(const std::string& path, const std::string& resourceName) {
    chunkFor(path, resourceName);
}

void MixerAudioBackend::unloadEffect(const std::string& path, const std::string& resourceName) {
    (void)resourceName;
    auto found = m_chunks.find(path);
    if (found == m_chunks.end()) return;
    // Channels still playing the chunk must stop before it is freed.
    for (int ch = 0; ch < m_channels; ++ch)
        if (Mix_GetChunk(ch) == found->second) Mix_HaltChannel(ch);
    Mix_FreeChunk(found->second);
    m_chunks.erase(found);
}

// Both maps must agree, because channels are reused. If id 5 played on channel 2 and id 9 then
// took it, channel 2 maps back to 9, so id 5 yields -1 and cannot stop the newer sound.
// Mix_Playing also counts paused channels, so resumeEffect still finds them.
int MixerAudioBackend::channelOf(unsigned id) const {
    auto found = m_idToChannel.find(id);
    if (found == m_idToChannel.end()) return -1;
    auto back = m_channelToId.find(found->second);
    if (back == m_channelToId.end() || back->second != id) return -1;
    return Mix_Playing(found->second) ? found->second : -1;
}

void MixerAudioBackend::playEffect(unsigned id, const std::string& path, const std::string& resourceName, bool loop) {
    Mix_Chunk* chunk = chunkFor(path, resourceName);
    if (!chunk) return;
    int channel = -1;
    if (m_limiter) {
        // A free channel gets the bus first, then the chunk: not one block of it bypasses the
        // limiter. SDL_mixer drops a channel's effects when it stops.
        for (int ch = 0; ch < m_channels && channel < 0; ++ch)
            if (!Mix_Playing(ch)) channel = ch;
        if (channel < 0) return; // every channel busy: the effect is dropped
        Mix_RegisterEffect(channel, toBus, nullptr, m_limiter.get());
        // Set before the chunk starts, so that its first block already has the right volume.
        Mix_Volume(channel, toMixVolume(m_effectsVolume));
        channel = Mix_PlayChannel(channel, chunk, loop ? -1 : 0);
    } else {
        channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    if (channel < 0) return; // every channel busy: the effect is dropped
    Mix_Volume(channel, toMixVolume(m_effectsVolume));
    if (m_idToChannel.size() > 4096) m_idToChannel.clear(); // ids of long-finished effects
    m_idToChannel[id] = channel;
    m_channelToId[channel] = id;
}

void MixerAudioBackend::pauseEffect(unsigned id) {
    if (int ch = channelOf(id); ch >= 0) Mix_Pause(ch);
}

void MixerAudioBackend::resumeEffect(unsigned id) {
    if (int ch = channelOf(id); ch >= 0) Mix_Resume(ch);
}

void MixerAudioBackend::stopEffect(unsigned id) {
    if (int ch = channelOf(id); ch >= 0) Mix_HaltChannel(ch);
}

// The -1 means every effect channel. Music has its own channel and plays on.
void MixerAudioBackend::pauseAllEffects() { Mix_Pause(-1); }
void MixerAudioBackend::resumeAllEffects() { Mix_Resume(-1); }
void MixerAudioBackend::stopAllEffects() { Mix_HaltChannel(-1); }

// Stored for effects started later and applied at once to those playing; toBus reads the channel
// volume per block, so they follow from the next block on.
void MixerAudioBackend::setEffectsVolume(float volume) {
    m_effectsVolume = std::clamp(volume, 0.f, 1.f);
    Mix_Volume(-1, toMixVolume(m_effectsVolume));
}

} // namespace engine
