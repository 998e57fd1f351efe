#pragma once
#include <cstdint>

namespace engine {

/// One seeded sequence of random numbers (PCG32, XSH-RR output of a 64-bit LCG): plain integer
/// arithmetic, so a seed gives the same sequence on every platform and compiler. The process's
/// one source, engine::Random, is such a stream; a part of the game that must draw the same
/// numbers whatever the rest of the game draws (the launcher in a race against the bot) keeps a
/// stream of its own, seeded from a number both sides know.
class RandomStream {
public:
    explicit RandomStream(uint32_t seed = 0) { reseed(seed); }
    void reseed(uint32_t seed);
    /// The next 32 random bits.
    uint32_t next32();
    /// A 31-bit integer in [0, 2^31): the top 31 of the next 32 bits.
    int32_t nextInt31() { return static_cast<int32_t>(next32() >> 1); }
    /// nextInt31() * 2^-31, in [0, 1).
    double next01() { return static_cast<double>(nextInt31()) * (1.0 / 2147483648.0); }

private:
    uint64_t m_state = 0;
};

} // namespace engine
