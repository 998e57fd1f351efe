#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

/// The effects' bus and the limiter on the whole mix. The mixer's thread hands every effect
/// voice's samples of one block to addVoice (they are summed here in floating point, not in the
/// 16-bit stream, so nothing saturates while voices pile up), then finish() adds the bus to the
/// block that already holds the music and writes the sum through a peak limiter: a block whose
/// peak would pass CEILING is turned down at once for the whole block, and the gain recovers over
/// RELEASE_SECONDS. No sample written ever reaches full scale. Used only on the mixer's thread.
class MixLimiter {
public:
    /// The loudest sample written: -1 dB below full scale.
    static constexpr float CEILING = 29204.f;
    static constexpr float RELEASE_SECONDS = 0.25f;
    /// The most samples (all channels) of one block and the most voices.
    static constexpr size_t MAX_BLOCK = 32768;
    static constexpr int MAX_VOICES = 256;

    explicit MixLimiter(int sampleRate);

    /// Adds `count` samples of voice `voice` at `gain` to the bus, after what that voice gave in
    /// this block so far (a voice that ends and starts again within a block continues where it was).
    void addVoice(int voice, const int16_t* samples, size_t count, float gain);
    /// Adds the bus to `stream` (count samples), limits, writes back, and starts the next block.
    void finish(int16_t* stream, size_t count);

    float gain() const { return m_gain; }

private:
    std::vector<float> m_bus;
    std::vector<size_t> m_voiceOffset;
    size_t m_used = 0; // samples of the bus written in this block
    float m_gain = 1.f;
    float m_release = 0.f; // per sample: the share of the way back to 1
};

} // namespace engine
