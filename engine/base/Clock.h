#pragma once
#include <cstdint>
#include <functional>

namespace engine {

/// The one injectable millisecond clock. By default it is monotonic wall time; the headless
/// runner and tests switch it to a manual clock that the Director advances by the frame time,
/// so a seeded headless run repeats exactly. Nothing else in the game reads the wall clock.
class Clock {
public:
    /// Milliseconds, monotonic, 64-bit.
    static int64_t nowMs();
    /// Manual mode: time stands at `startMs` and moves only by advanceMs().
    static void useManual(int64_t startMs = 0);
    /// Back to monotonic wall time.
    static void useSystem();
    static bool isManual();
    /// Moves a manual clock forward (ignored in system mode). Fractions are kept.
    static void advanceMs(double ms);
    /// Any other source (tests).
    static void setSource(std::function<int64_t()> source);
};

} // namespace engine
