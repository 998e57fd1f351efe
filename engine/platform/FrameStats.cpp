/*
 * Accumulates frame counts and timings in one process-wide object and turns them into a one-line
 * text report of averages per presented frame.
 */
#include "engine/platform/FrameStats.h"

#include <cstdio>

namespace engine {

FrameStats& FrameStats::get() {
    static FrameStats stats;
    return stats;
}

void FrameStats::reset() {
    // Saved first because the assignment below returns every member to its initial value, which
    // would otherwise lose the on/off choice.
    const bool on = m_enabled;
    *this = FrameStats();
    m_enabled = on;
}

std::string FrameStats::reportLine(int64_t targetPixels) const {
    // With nothing presented the divisor is 1, so the averages become plain totals instead of a
    // division by zero.
    const double presented = m_presented > 0 ? static_cast<double>(m_presented) : 1.0;
    // Physics is subtracted so the total counts it once: 5000 us of main loop with 2000 us of
    // physics over 10 presented frames gives 300 + 200.
    const double update = (m_mainLoopUs - m_physicsUs) / presented;
    const double physics = m_physicsUs / presented;
    // Frames that changed nothing still sign the scene: that is drawing work too.
    const double draw = (m_drawUs + m_unchangedUs) / presented;
    const double present = m_presentUs / presented;
    const double pixels = static_cast<double>(m_pixels) / presented;
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "frame stats: %lld frames, %lld presented, %lld unchanged; per presented frame: update %.1f us, "
                  "physics %.1f us, drawing %.1f us, presenting %.1f us, total %.1f us; pixels drawn %.0f (%.1f %% "
                  "of %lld)",
                  static_cast<long long>(m_frames), static_cast<long long>(m_presented),
                  static_cast<long long>(m_unchanged), update, physics, draw, present,
                  update + physics + draw + present, pixels,
                  targetPixels > 0 ? 100.0 * pixels / static_cast<double>(targetPixels) : 0.0,
                  static_cast<long long>(targetPixels));
    return buf;
}

} // namespace engine
