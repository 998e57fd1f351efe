/*
 * Maps rectangles from node space through a transform and hands the resulting corners to the
 * renderer. Nothing is stored between calls. Transforming corners one by one, instead of a
 * position and a size, lets rotated and skewed nodes come out right.
 */
#include "engine/text/TextureQuad.h"

#include <algorithm>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

void TextureQuad::draw(Renderer& renderer, const AffineTransform& transform, Texture* texture, const Rect& srcPixels,
                       const Rect& dst, const Color4B& color, bool additive) {
    // These checks cover drawWhole too, which passes its rectangle and colour on untested.
    if (!texture || color.a == 0) return;
    if (dst.size.width <= 0.f || dst.size.height <= 0.f) return;
    if (srcPixels.size.width <= 0.f || srcPixels.size.height <= 0.f) return;
    const float x0 = dst.getMinX(), y0 = dst.getMinY(), x1 = dst.getMaxX(), y1 = dst.getMaxY();
    // The corners run round the rectangle: bottom left, bottom right, top right, top left.
    const Vec2 corners[4] = {transform.apply({x0, y0}), transform.apply({x1, y0}), transform.apply({x1, y1}),
                             transform.apply({x0, y1})};
    renderer.drawTexturedQuad(texture, srcPixels, corners, color, additive);
}

void TextureQuad::drawWhole(Renderer& renderer, const AffineTransform& transform, Texture* texture, const Rect& dst,
                            const Color4B& color) {
    // Checked here as well because the texture's size is read before draw is reached.
    if (!texture) return;
    draw(renderer, transform, texture,
         Rect(0, 0, static_cast<float>(texture->getWidth()), static_cast<float>(texture->getHeight())), dst, color);
}

void TextureQuad::fillRect(Renderer& renderer, const AffineTransform& transform, const Rect& dst,
                           const Color4B& color) {
    if (color.a == 0 || dst.size.width <= 0.f || dst.size.height <= 0.f) return;
    const float x0 = dst.getMinX(), y0 = dst.getMinY(), x1 = dst.getMaxX(), y1 = dst.getMaxY();
    // Perimeter order matters for a polygon; swapping two neighbours would make its edges cross.
    const Vec2 pts[4] = {transform.apply({x0, y0}), transform.apply({x1, y0}), transform.apply({x1, y1}),
                         transform.apply({x0, y1})};
    renderer.drawSolidPolygon(pts, 4, color);
}

// After a rotation any corner may be the outermost, so all four are compared. A 10 by 20 rectangle
// at the origin, turned 90 degrees counter-clockwise, gives x from -20 to 0 and y from 0 to 10.
Rect TextureQuad::worldBounds(const AffineTransform& transform, const Rect& local) {
    const Vec2 pts[4] = {transform.apply({local.getMinX(), local.getMinY()}),
                         transform.apply({local.getMaxX(), local.getMinY()}),
                         transform.apply({local.getMaxX(), local.getMaxY()}),
                         transform.apply({local.getMinX(), local.getMaxY()})};
    // Starting from a real corner instead of zero keeps the origin out of the bounds.
    float minX = pts[0].x, maxX = pts[0].x, minY = pts[0].y, maxY = pts[0].y;
    for (const Vec2& p : pts) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

// Opacity is passed as the alpha value; the colour channels are not scaled here.
Color4B TextureQuad::tint(const Color3B& color, uint8_t opacity) { return Color4B(color, opacity); }

} // namespace engine
