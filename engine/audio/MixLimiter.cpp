/*
 * Sums voices into a float bus through addVoice, then finish adds that bus to the stream, scales
 * it under the ceiling and clears the bus for the next block.
 */
#include "engine/audio/MixLimiter.h"

#include <algorithm>
#include <cmath>

namespace engine {

// The factor 2 counts interleaved stereo samples. At 44100 Hz, 0.25 s is 22050 samples, so each
// closes about 1/22050 of the gap to full gain.
MixLimiter::MixLimiter(int sampleRate)
    : m_bus(MAX_BLOCK, 0.f), m_voiceOffset(MAX_VOICES, 0),
      m_release(1.f - std::exp(-1.f / (RELEASE_SECONDS * static_cast<float>(std::max(sampleRate, 1000)) * 2.f))) {}

void MixLimiter::addVoice(int voice, const int16_t* samples, size_t count, float gain) {
    if (voice < 0 || voice >= MAX_VOICES || !samples) return;
    size_t& at = m_voiceOffset[static_cast<size_t>(voice)];
    const size_t n = std::min(count, MAX_BLOCK - std::min(at, MAX_BLOCK));
    for (size_t i = 0; i < n; ++i) m_bus[at + i] += gain * static_cast<float>(samples[i]);
    at += n;
    m_used = std::max(m_used, at);
}

void MixLimiter::finish(int16_t* stream, size_t count) {
    count = std::min(count, MAX_BLOCK);
    float peak = 0.f;
    for (size_t i = 0; i < count; ++i) peak = std::max(peak, std::fabs(static_cast<float>(stream[i]) + m_bus[i]));
    // A peak of 58408 gives a target of 0.5, while a peak below CEILING gives 1 and lets the gain
    // recover.
    const float target = peak > CEILING ? CEILING / peak : 1.f;
    m_gain = std::min(m_gain, target);
    for (size_t i = 0; i < count; ++i) {
        const float v = std::clamp((static_cast<float>(stream[i]) + m_bus[i]) * m_gain, -CEILING, CEILING);
        stream[i] = static_cast<int16_t>(std::lround(v));
        m_gain = std::min(target, m_gain + (1.f - m_gain) * m_release);
    }
    std::fill(m_bus.begin(), m_bus.begin() + static_cast<std::ptrdiff_t>(std::max(m_used, count)), 0.f);
    std::fill(m_voiceOffset.begin(), m_voiceOffset.end(), 0);
    m_used = 0;
}

} // namespace engine
