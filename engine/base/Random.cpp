#include "engine/base/Random.h"

#include "engine/base/RandomStream.h"

namespace engine {

namespace {
RandomStream s_stream;
bool s_seeded = false;
} // namespace

void Random::seed(uint32_t seed) {
    s_stream.reseed(seed);
    s_seeded = true;
}

int32_t Random::nextInt31() {
    if (!s_seeded) seed(0); // an unseeded process still gets a fixed, repeatable sequence
    return s_stream.nextInt31();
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
