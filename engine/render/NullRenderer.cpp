/*
 * Adds each accepted call to both the frame's counts, which beginFrame() clears, and the lifetime
 * totals. Clip depth is not cleared, so an unmatched push carries into the next frame.
 */
#include "engine/render/NullRenderer.h"

namespace engine {

void NullRenderer::beginFrame(const Color4B& clearColor) {
    m_frame = Counts{};
    m_clearColor = clearColor;
    ++m_framesBegun;
}

void NullRenderer::endFrame() {
    ++m_framesEnded;
}

void NullRenderer::drawTexturedQuad(Texture*, const Rect&, const Vec2[4], const Color4B&, bool additive) {
    ++m_frame.quads;
    ++m_total.quads;
    if (additive) {
        ++m_frame.additiveQuads;
        ++m_total.additiveQuads;
    }
}

void NullRenderer::drawSolidPolygon(const Vec2*, int count, const Color4B&) {
    // Fewer than three points enclose no area and are not counted.
    if (count < 3) return;
    ++m_frame.polygons;
    ++m_total.polygons;
}

void NullRenderer::pushClip(const Rect&) {
    ++m_frame.clips;
    ++m_total.clips;
    ++m_clipDepth;
}

void NullRenderer::popClip() {
    // An extra pop leaves the depth at 0.
    if (m_clipDepth > 0) --m_clipDepth;
}

} // namespace engine
