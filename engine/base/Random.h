#pragma once
#include <cstdint>

namespace engine {

/// The one seedable random source of the process. Everything random in the game draws from it,
/// so a run with a fixed seed repeats exactly.
class Random {
public:
    static void seed(uint32_t seed);
    /// A 31-bit integer in [0, 2^31).
    static int32_t nextInt31();
    /// nextInt31() * 2^-31, in [0, 1).
    static double next01();
    /// floor(next01() * n), in [0, n); 0 when n <= 0.
    static int index(int n);
};

} // namespace engine
