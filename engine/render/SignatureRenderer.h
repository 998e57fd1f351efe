#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

/// A renderer that draws nothing and sums up what it was asked to draw in one 64-bit signature:
/// the view, the clear colour, and every quad (texture, its pixel generation, source rectangle,
/// corners to a quarter of a pixel, colour, blending), polygon and clip, in order. Two frames
/// with the same signature put the same pixels on the screen (to within a quarter pixel), so a window can skip presenting a frame that matches the
/// one it shows. It also keeps each draw call's signature and pixel bounds for this frame and
/// the one before, so a window that keeps its last frame can redraw only where they differ
/// (damage()). Needs no SDL video; allocates only when a frame has more draw calls than any
/// before.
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

    /// The pixels in which this frame differs from the one signed before it: false when none
    /// do. Draw calls that both frames share at their start and at their end are left out; the
    /// rest, old and new, are what changed. A new view or clear colour damages everything.
    bool damage(PixelRect* out) const;

private:
    struct Item {
        uint64_t hash = 0;
        PixelRect box; // pixels it may touch, within its clip and the screen
    };
    void mix(uint64_t value);
    void mixFloat(float value);
    void mixPixelPoint(const Vec2& point);
    /// Starts an item's signature (kind, clip state).
    void beginItem(uint64_t kind);
    void endItem(const Vec2* points, int count);
    PixelRect pixelBounds(const Vec2* points, int count) const;
    std::vector<Item>& items() { return m_items[m_current]; }
    const std::vector<Item>& items() const { return m_items[m_current]; }

    uint64_t m_hash = 0;
    uint64_t m_itemHash = 0;
    uint64_t m_viewHash = 0;
    uint64_t m_frameHeads[2] = {0, 0}; // view and clear colour of each frame
    std::vector<Item> m_items[2];      // this frame's and the previous one's
    int m_current = 0;
    int m_framesSigned = 0;
    struct Clip {
        uint64_t hash = 0;
        PixelRect box;
    };
    std::vector<Clip> m_clips;
    int m_drawCalls = 0;
    Renderer* m_forward = nullptr;
};

} // namespace engine
