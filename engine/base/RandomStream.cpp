/*
 * Steps a 64-bit state and scrambles its previous value into 32 output bits.
 */
#include "engine/base/RandomStream.h"

namespace engine {

namespace {
constexpr uint64_t kMultiplier = 6364136223846793005ULL;
constexpr uint64_t kIncrement = 1442695040888963407ULL; // odd: the stream constant
} // namespace

void RandomStream::reseed(uint32_t seed) {
    // Stepping both before and after adding the seed mixes it through the state before the first
    // draw.
    m_state = 0;
    next32();
    m_state += seed;
    next32();
}

uint32_t RandomStream::next32() {
    const uint64_t old = m_state;
    m_state = old * kMultiplier + kIncrement;
    const uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const uint32_t rot = static_cast<uint32_t>(old >> 59u);
    // The mask turns a left shift of 32, undefined for 32 bits, into 0 when rot is 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

} // namespace engine
