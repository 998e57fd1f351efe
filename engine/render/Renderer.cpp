/*
 * Keeps the view mapping in protected members, where derived backends can read it.
 */
#include "engine/render/Renderer.h"

namespace engine {

void Renderer::setView(const Vec2& visibleOrigin, float scale, const Size& pixelSize) {
    m_viewOrigin = visibleOrigin;
    m_viewScale = scale;
    m_pixelSize = pixelSize;
}

} // namespace engine
