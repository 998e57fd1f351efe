#pragma once
#include <cstdint>
#include <string>

namespace engine {

/// What the frames of a run cost, phase by phase (`--frame-stats`): the window and the headless
/// runner time each frame's update (Director::mainLoop, less the physics step), the drawing of a
/// presented frame (signing the scene, drawing what changed, SDL's rasteriser), and presenting it
/// (the pixels sent to the screen); the game adds its physics step. Pixels drawn are those of
/// each presented frame's damage (the whole target for a whole frame). One game thread: no locks.
class FrameStats {
public:
    static FrameStats& get();

    bool enabled() const { return m_enabled; }
    void setEnabled(bool on) { m_enabled = on; }
    void reset();

    /// A frame's physics step (the game calls this after stepping its world), in microseconds.
    void addPhysics(double us) { m_physicsUs += us; }
    /// One frame run: its whole Director::mainLoop, physics included.
    void addFrame(double mainLoopUs) { m_mainLoopUs += mainLoopUs, ++m_frames; }
    /// One presented frame: drawing and presenting, and the pixels drawn.
    void addPresented(double drawUs, double presentUs, int64_t pixels) {
        m_drawUs += drawUs, m_presentUs += presentUs, m_pixels += pixels, ++m_presented;
    }
    /// A draw that found nothing changed (signing the scene only).
    void addUnchanged(double signUs) { m_unchangedUs += signUs, ++m_unchanged; }

    /// "frame stats: ..." — the means per presented frame (update and physics of the frames run
    /// since the one before), the shares, the pixels drawn per presented frame and as a share of
    /// `targetPixels`.
    std::string reportLine(int64_t targetPixels) const;

    int64_t framesRun() const { return m_frames; }
    int64_t framesPresented() const { return m_presented; }
    int64_t framesUnchanged() const { return m_unchanged; }
    int64_t pixelsDrawn() const { return m_pixels; }

private:
    bool m_enabled = false;
    int64_t m_frames = 0, m_presented = 0, m_unchanged = 0, m_pixels = 0;
    double m_mainLoopUs = 0, m_physicsUs = 0, m_drawUs = 0, m_presentUs = 0, m_unchangedUs = 0;
};

} // namespace engine
