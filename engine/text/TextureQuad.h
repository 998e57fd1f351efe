#pragma once
#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/base/Rect.h"

namespace engine {

class Renderer;
class Texture;

/// Draws a part of a texture into a rectangle of a node's space: the shared drawing step of
/// labels, widgets and menu items. A null texture or an empty rectangle draws nothing.
class TextureQuad {
public:
    /// `srcPixels` is in texture pixels from the top-left; `dst` is in node space (bottom-left
    /// origin, y up); `transform` maps node space to the world.
    static void draw(Renderer& renderer, const AffineTransform& transform, Texture* texture, const Rect& srcPixels,
                     const Rect& dst, const Color4B& color, bool additive = false);
    /// The whole texture stretched into `dst`.
    static void drawWhole(Renderer& renderer, const AffineTransform& transform, Texture* texture, const Rect& dst,
                          const Color4B& color);
    /// A solid rectangle of node space.
    static void fillRect(Renderer& renderer, const AffineTransform& transform, const Rect& dst, const Color4B& color);
    /// The axis-aligned world bounds of a node-space rectangle (clipping).
    static Rect worldBounds(const AffineTransform& transform, const Rect& local);
    /// Node colour × opacity as the quad colour.
    static Color4B tint(const Color3B& color, uint8_t opacity);
};

} // namespace engine
