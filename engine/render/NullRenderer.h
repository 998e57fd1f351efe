#pragma once
#include "engine/render/Renderer.h"

namespace engine {

/// A renderer that draws nothing and counts what it was asked to draw. Needs no SDL video, so
/// tests and benchmarks use it anywhere. Counts of the current (or last finished) frame are
/// reset by beginFrame(); the totals run for the renderer's life.
class NullRenderer : public Renderer {
public:
    struct Counts {
        int quads = 0;         ///< drawTexturedQuad calls
        int additiveQuads = 0; ///< of which additive
        int polygons = 0;      ///< drawSolidPolygon calls
        int clips = 0;         ///< pushClip calls
    };

    void beginFrame(const Color4B& clearColor) override;
    void endFrame() override;
    void drawTexturedQuad(Texture* texture, const Rect& srcPixels, const Vec2 corners[4],
                          const Color4B& color, bool additive) override;
    void drawSolidPolygon(const Vec2* points, int count, const Color4B& color) override;
    void pushClip(const Rect& worldRect) override;
    void popClip() override;
    int drawCallCount() const override { return m_frame.quads + m_frame.polygons; }

    const Counts& frameCounts() const { return m_frame; }
    const Counts& totalCounts() const { return m_total; }
    int framesBegun() const { return m_framesBegun; }
    int framesEnded() const { return m_framesEnded; }
    /// Clip depth now (pushes minus pops); 0 after a balanced frame.
    int clipDepth() const { return m_clipDepth; }
    /// Clear colour of the last beginFrame.
    const Color4B& clearColor() const { return m_clearColor; }
    /// The view last set (the Director sets it before each draw).
    const Vec2& viewOrigin() const { return m_viewOrigin; }
    float viewScale() const { return m_viewScale; }
    const Size& pixelSize() const { return m_pixelSize; }

private:
    Counts m_frame, m_total;
    int m_framesBegun = 0, m_framesEnded = 0;
    int m_clipDepth = 0;
    Color4B m_clearColor;
};

} // namespace engine
