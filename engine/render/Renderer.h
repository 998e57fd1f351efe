#pragma once
#include <cstdint>
#include <string>

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/base/Rect.h"

namespace engine {

class Texture;

/// A rectangle of whole pixels, top-left origin, y down.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    bool intersects(const PixelRect& o) const {
        return !empty() && !o.empty() && x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
    }
    /// The smallest rectangle holding both (an empty one adds nothing).
    PixelRect united(const PixelRect& o) const;
    PixelRect intersected(const PixelRect& o) const;
};

/// The pixels a partial frame draws again: up to kMaxRects rectangles that never overlap (a
/// pixel in two of them would be blended twice). Rectangles close enough to be cheaper drawn
/// as one are merged as they are added.
struct DamageRegion {
    static constexpr int kMaxRects = 8;
    PixelRect rects[kMaxRects];
    int count = 0;

    bool empty() const { return count == 0; }
    void clear() { count = 0; }
    /// Adds `r` (already within the target): it joins every rectangle it overlaps or lies close
    /// to; with kMaxRects held already it joins the one it grows least.
    void add(const PixelRect& r);
    int64_t area() const;
    PixelRect bounds() const;
    /// Limits every rectangle to `r`.
    void intersect(const PixelRect& r);
};

/// Where nodes draw. Everything is given in world design units (bottom-left origin, y up); the
/// renderer maps design units to its pixels with the view set by the Director. Backends: SDL2
/// window, offscreen software surface (screenshots) and null (tests).
class Renderer {
public:
    virtual ~Renderer() = default;

    /// Design-to-pixel mapping: pixel = (design - origin) * scale, then flipped to y down.
    virtual void setView(const Vec2& visibleOrigin, float scale, const Size& pixelSize);
    virtual void beginFrame(const Color4B& clearColor) = 0;
    virtual void endFrame() = 0;

    /// A textured quad: `corners` are the world positions of the source rectangle's bottom-left,
    /// bottom-right, top-right and top-left corners; `srcPixels` is in the texture's design units
    /// (Texture::getWidth: its pixels at one pixel per unit) from the top-left. `color` multiplies
    /// the texture (alpha = opacity).
    virtual void drawTexturedQuad(Texture* texture, const Rect& srcPixels, const Vec2 corners[4], const Color4B& color,
                                  bool additive) = 0;
    /// A filled convex polygon.
    virtual void drawSolidPolygon(const Vec2* points, int count, const Color4B& color) = 0;
    /// Clips later drawing to a world rectangle (intersected with the current clip).
    virtual void pushClip(const Rect& worldRect) = 0;
    virtual void popClip() = 0;
    /// Saves what was drawn as PNG; false when the backend has no pixels (null) or writing fails.
    virtual bool saveScreenshot(const std::string& path) { (void)path; return false; }
    /// Count of draw calls in the last frame (benchmarks).
    virtual int drawCallCount() const { return 0; }
    /// Whether nodes with draw bounds wholly off the view are left out of the walk (Node::
    /// setDrawBounds): the renderers that put pixels on a screen, and the one that signs them.
    virtual bool cullsOutsideView() const { return false; }
    /// True when `localBounds` under `world` lies wholly outside the view.
    bool outsideView(const AffineTransform& world, const Rect& localBounds) const;

protected:
    Vec2 m_viewOrigin;
    float m_viewScale = 1.f;
    Size m_pixelSize{720, 1280};
};

} // namespace engine
