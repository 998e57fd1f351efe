#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

/// A renderer that draws nothing and sums up what it was asked to draw in one 64-bit signature:
/// the view, the clear colour, and every quad (texture, its pixel generation, source rectangle,
/// corners to a quarter of a pixel, colour, blending), polygon and clip, in order. Two frames
/// with the same signature put the same pixels on the screen (to within a quarter pixel).
///
/// It also keeps each draw call of this frame and the one before, so a window that keeps its
/// last frame can redraw only where they differ (damage()). A quad that is the same as the one
/// at its place in the frame before but for corners that all moved less than the still
/// threshold (a bubble trembling on its spring) counts as unchanged and keeps the corners it
/// was last drawn with: a partial frame draws it there (replay()), so what the window shows
/// stays whole and consistent, and it is drawn where it really is once it has moved by the
/// threshold or more, or when a frame is drawn whole. It records the calls of the frame signed
/// last as they were given, so that frame can be drawn again (replay()) without walking the
/// scene a second time: the pictures it names stay alive until the scene changes, which is
/// after the frame is drawn. Needs no SDL video; allocates only when a frame has more draw
/// calls than any before.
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
    bool cullsOutsideView() const override { return true; }

    /// The signature of the frame since beginFrame (and the view set before it).
    uint64_t signature() const { return m_hash; }
    /// Passes every call on to `renderer` as well (nullptr: to none), so one walk of the scene
    /// both draws a frame and signs it (a whole frame: every quad where it is).
    void forwardTo(Renderer* renderer) { m_forward = renderer; }
    /// How far, in pixels, every corner of a quad may be from where it was drawn and the quad
    /// still count as unchanged (0: any move of a quarter pixel is a change).
    void setStillThreshold(float pixels) { m_stillThreshold = pixels; }

    /// The pixels in which this frame differs from what the frame before showed: false when
    /// none do. With as many draw calls as before, each is compared with the one at its place;
    /// else the calls that both frames share at their start and at their end. The places of
    /// the calls that differ, old and new, are what changed. A new view or clear colour damages
    /// everything. Decides which quads keep their drawn corners.
    bool damage(DamageRegion* out);
    /// Draws the frame signed last on `renderer` from what was recorded, as the scene gave it
    /// (its view, clear colour and clips, beginFrame to endFrame): every call as given, except
    /// the quads that kept their drawn corners (damage()), which go with those. Only the draw
    /// calls from `from` to before `to` are drawn (clips all).
    void replay(Renderer& renderer, size_t from = 0, size_t to = SIZE_MAX) const;

    /// Draw calls of the frame signed last, their signatures (quads to a quarter pixel), and
    /// the frame's own (view and clear colour).
    size_t itemCount() const { return items().size(); }
    uint64_t itemSignature(size_t i) const { return items()[i].hash; }
    uint64_t frameHead() const { return m_frameHeads[m_current]; }
    /// How many draw calls at the start of this frame are those of the frame before.
    size_t leadingUnchanged() const;

private:
    struct Item {
        uint64_t hash = 0; // all of it, corners to a quarter pixel
        uint64_t key = 0;  // all but a quad's corners
        bool quad = false;
        Vec2 drawn[4];     // a quad's corners as drawn (world units)
        PixelRect box;     // pixels it may touch, within its clip and the screen
    };
    void mix(uint64_t value);
    void mixFloat(float value);
    void mixPixelPoint(const Vec2& point);
    /// Starts an item's signature (kind, clip state).
    void beginItem(uint64_t kind);
    void endItem(const Vec2* points, int count, bool quad);
    PixelRect pixelBounds(const Vec2* points, int count) const;
    /// A quad of this frame is the one before it but for corners all within the threshold.
    bool stillSince(const Item& now, const Item& before) const;
    /// One call of the frame as given, in order (replay()).
    struct Call {
        enum class Kind : uint8_t { Quad, Polygon, PushClip, PopClip };
        Kind kind = Kind::Quad;
        bool additive = false;
        Color4B color;
        Texture* texture = nullptr; // a quad's; not owned
        Rect rect;                  // a quad's source, a clip's world rectangle
        uint32_t first = 0, count = 0; // a polygon's points in m_points
    };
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
    float m_stillThreshold = 0.f;
    std::vector<Call> m_calls; // the frame signed last
    std::vector<Vec2> m_points;
    Color4B m_clearColor;
    Vec2 m_frameOrigin; // the view the frame was signed with
    float m_frameScale = 1.f;
    Size m_frameSize;
};

} // namespace engine
