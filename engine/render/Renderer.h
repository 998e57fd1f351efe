#pragma once
#include <string>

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

protected:
    Vec2 m_viewOrigin;
    float m_viewScale = 1.f;
    Size m_pixelSize{720, 1280};
};

} // namespace engine
