#pragma once
#include <cstdint>

#include "engine/render/Renderer.h"

namespace engine {

/// A renderer that draws nothing and sums up what it was asked to draw in one 64-bit signature:
/// the view, the clear colour, and every quad (texture, its pixel generation, source rectangle,
/// corners, colour, blending), polygon and clip, in order. Two frames with the same signature
/// put the same pixels on the screen, so a window can skip presenting a frame that matches the
/// one it shows. Needs no SDL video.
class SignatureRenderer : public Renderer {
public:
    void setView(const Vec2& visibleOrigin, float scale, const Size& pixelSize) override;
    void beginFrame(const Color4B& clearColor) override;
    void endFrame() override;
    void drawTexturedQuad(Texture* texture, const Rect& srcPixels, const Vec2 corners[4], const Color4B& color,
                          bool additive) override;
    void drawSolidPolygon(const Vec2* points, int count, const Color4B& color) override;
    void pushClip(const Rect& worldRect) override;
    void popClip() override;
    int drawCallCount() const override { return m_drawCalls; }

    /// The signature of the frame since beginFrame (and the view set before it).
    uint64_t signature() const { return m_hash; }
    /// Passes every call on to `renderer` as well (nullptr: to none), so one walk of the scene
    /// both draws a frame and signs it.
    void forwardTo(Renderer* renderer) { m_forward = renderer; }

private:
    void mix(uint64_t value);
    void mixFloat(float value);

    uint64_t m_hash = 0;
    uint64_t m_viewHash = 0;
    int m_drawCalls = 0;
    Renderer* m_forward = nullptr;
};

} // namespace engine
