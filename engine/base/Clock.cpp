/*
 * Answers the current time from one of three sources, picked by a process-wide mode: the steady
 * clock, a hand-advanced counter or a caller's function.
 */
#include "engine/base/Clock.h"

#include <chrono>
#include <cmath>

namespace engine {

namespace {
enum class Mode { System, Manual, Custom };

struct ClockState {
    Mode mode = Mode::System;
    double manualMs = 0.0; // fractions of a millisecond are kept between frames
    std::function<int64_t()> source;
};

ClockState& state() {
    static ClockState s;
    return s;
}

int64_t systemMs() {
    // The origin is fixed by the first call that gets here, so system time counts from that
    // moment.
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
        .count();
}
} // namespace

int64_t Clock::nowMs() {
    ClockState& s = state();
    switch (s.mode) {
    case Mode::Manual:
        // The fraction is hidden, not lost: two advances of 16.6 from 0 read 16 and then 33.
        return static_cast<int64_t>(std::floor(s.manualMs));
    case Mode::Custom:
        return s.source ? s.source() : systemMs();
    case Mode::System:
        break;
    }
    return systemMs();
}

void Clock::useManual(int64_t startMs) {
    state().mode = Mode::Manual;
    state().manualMs = static_cast<double>(startMs);
}

void Clock::useSystem() {
    state().mode = Mode::System;
}

bool Clock::isManual() {
    return state().mode == Mode::Manual;
}

void Clock::advanceMs(double ms) {
    // Steps of zero or less are ignored, so advancing cannot turn time back.
    if (state().mode == Mode::Manual && ms > 0.0) state().manualMs += ms;
}

void Clock::setSource(std::function<int64_t()> source) {
    state().source = std::move(source);
    state().mode = state().source ? Mode::Custom : Mode::System;
}

} // namespace engine
