#include "engine/render/Renderer.h"

#include <algorithm>

namespace engine {

PixelRect PixelRect::united(const PixelRect& o) const {
    if (o.empty()) return *this;
    if (empty()) return o;
    const int x0 = std::min(x, o.x), y0 = std::min(y, o.y);
    const int x1 = std::max(x + w, o.x + o.w), y1 = std::max(y + h, o.y + o.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

PixelRect PixelRect::intersected(const PixelRect& o) const {
    const int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    const int x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void Renderer::setView(const Vec2& visibleOrigin, float scale, const Size& pixelSize) {
    m_viewOrigin = visibleOrigin;
    m_viewScale = scale;
    m_pixelSize = pixelSize;
}

} // namespace engine
