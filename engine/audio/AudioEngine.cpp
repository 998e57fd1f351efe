/*
 * Forwards the game's audio requests to one backend, either the SDL mixer or the silent recorder.
 * It keeps what must outlast a change of backend: both volumes and the effect id counter. Resource
 * names are resolved to full paths here, and the backend receives both forms. Construction and
 * each switch leave a backend in place, so the forwarding methods call it without a null check.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>

#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/storage/FileUtils.h"

namespace engine {

namespace {
AudioEngine*& instanceSlot() {
    static AudioEngine* instance = nullptr;
    return instance;
}
// NaN is the only value that differs from itself, and it becomes 0 because clamp would let it
// through. Otherwise 1.7 becomes 1 and -0.2 becomes 0.
float clampVolume(float v) { return v == v ? std::clamp(v, 0.f, 1.f) : 0.f; }
} // namespace

AudioEngine* AudioEngine::getInstance() {
    AudioEngine*& slot = instanceSlot();
    if (!slot) slot = new AudioEngine();
    return slot;
}

void AudioEngine::destroyInstance() {
    AudioEngine*& slot = instanceSlot();
    delete slot;
    slot = nullptr;
}

AudioEngine::AudioEngine() : m_backend(std::make_unique<SilentAudioBackend>()) {}

AudioEngine::~AudioEngine() = default;

bool AudioEngine::open(const std::string& deviceName, int channels) {
    std::unique_ptr<MixerAudioBackend> mixer = MixerAudioBackend::open(deviceName, channels);
    if (!mixer) {
        if (!isSilent()) useSilentBackend();
        return false;
    }
    m_backend.reset(); // a previous device closes first
    m_backend = std::move(mixer);
    // A new backend does not know the volumes set earlier, so they are handed over before anything
    // plays.
    m_backend->setMusicVolume(m_musicVolume);
    m_backend->setEffectsVolume(m_effectsVolume);
    return true;
}

void AudioEngine::useSilentBackend() {
    // Returning early also preserves the calls recorded so far, which a fresh silent backend would
    // lose.
    if (isSilent()) return;
    m_backend.reset();
    m_backend = std::make_unique<SilentAudioBackend>();
}

void AudioEngine::handleDeviceLost() { useSilentBackend(); }

bool AudioEngine::isSilent() const { return dynamic_cast<SilentAudioBackend*>(m_backend.get()) != nullptr; }

const char* AudioEngine::backendName() const { return m_backend->name(); }

std::string AudioEngine::resolve(const std::string& path) const {
    // An empty or rejected name resolves to "", which the mixer backend handles as not found; it
    // still gets the resource name for its log line.
    if (path.empty() || !FileUtils::isSafeResourceName(path)) return std::string();
    return FileUtils::getInstance()->fullPathForFilename(path);
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    m_backend->playMusic(resolve(path), path, loop);
}

void AudioEngine::stopBackgroundMusic() { m_backend->stopMusic(); }
void AudioEngine::pauseBackgroundMusic() { m_backend->pauseMusic(); }
void AudioEngine::resumeBackgroundMusic() { m_backend->resumeMusic(); }
void AudioEngine::rewindBackgroundMusic() { m_backend->rewindMusic(); }
bool AudioEngine::isBackgroundMusicPlaying() const { return m_backend->isMusicPlaying(); }

void AudioEngine::setBackgroundMusicVolume(float volume) {
    // The clamped value is stored, so the getter reports what was applied.
    m_musicVolume = clampVolume(volume);
    m_backend->setMusicVolume(m_musicVolume);
}

void AudioEngine::preloadEffect(const std::string& path) { m_backend->preloadEffect(resolve(path), path); }
void AudioEngine::unloadEffect(const std::string& path) { m_backend->unloadEffect(resolve(path), path); }

unsigned AudioEngine::playEffect(const std::string& path, bool loop) {
    // The id is given out before the backend tries to play, so the caller gets one even if the
    // effect is dropped. Using such an id later finds no channel in the mixer backend.
    const unsigned id = m_nextEffectId++;
    if (m_nextEffectId == 0) m_nextEffectId = 1; // ids are never 0, even after wrapping
    m_backend->playEffect(id, resolve(path), path, loop);
    return id;
}

void AudioEngine::pauseEffect(unsigned id) { m_backend->pauseEffect(id); }
void AudioEngine::resumeEffect(unsigned id) { m_backend->resumeEffect(id); }
void AudioEngine::stopEffect(unsigned id) { m_backend->stopEffect(id); }
void AudioEngine::pauseAllEffects() { m_backend->pauseAllEffects(); }
void AudioEngine::resumeAllEffects() { m_backend->resumeAllEffects(); }
void AudioEngine::stopAllEffects() { m_backend->stopAllEffects(); }

void AudioEngine::setEffectsVolume(float volume) {
    m_effectsVolume = clampVolume(volume);
    m_backend->setEffectsVolume(m_effectsVolume);
}

const std::deque<AudioCall>& AudioEngine::recordedCalls() const {
    // Gives the returned reference something to point to while a real device is in use.
    static const std::deque<AudioCall> kNone;
    auto* silent = dynamic_cast<SilentAudioBackend*>(m_backend.get());
    return silent ? silent->calls() : kNone;
}

void AudioEngine::clearRecordedCalls() {
    if (auto* silent = dynamic_cast<SilentAudioBackend*>(m_backend.get())) silent->clearCalls();
}

} // namespace engine
