#include "engine/base/Random.h"

namespace engine {

// PCG32 (XSH-RR output of a 64-bit LCG): plain integer arithmetic, so a seed gives the same
// sequence on every platform and compiler. The 31-bit value is the top 31 of the 32 output bits.
namespace {
constexpr uint64_t kMultiplier = 6364136223846793005ULL;
constexpr uint64_t kIncrement = 1442695040888963407ULL; // odd: the stream constant

uint64_t s_state = 0;
bool s_seeded = false;

uint32_t next32() {
    uint64_t old = s_state;
    s_state = old * kMultiplier + kIncrement;
    uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    uint32_t rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}
} // namespace

void Random::seed(uint32_t seed) {
    s_state = 0;
    next32();
    s_state += seed;
    next32();
    s_seeded = true;
}

int32_t Random::nextInt31() {
    if (!s_seeded) seed(0); // an unseeded process still gets a fixed, repeatable sequence
    return static_cast<int32_t>(next32() >> 1);
}

double Random::next01() {
    return static_cast<double>(nextInt31()) * (1.0 / 2147483648.0);
}

int Random::index(int n) {
    if (n <= 0) return 0;
    int i = static_cast<int>(next01() * n);
    return i < n ? i : n - 1;
}

} // namespace engine
