/*
 * Draws a panel with an optional flat background and can clip its whole subtree to its rectangle.
 * visit sets the clip around the base class's traversal, and draw fills the background.
 */
#include "engine/ui/Layout.h"

#include "engine/render/Renderer.h"
#include "engine/text/TextureQuad.h"

namespace engine {

Layout* Layout::create() {
    auto* l = new Layout();
    l->init();
    l->autorelease();
    return l;
}

bool Layout::init() {
    Widget::init();
    setAnchorPoint({0.f, 0.f});
    return true;
}

// Also switches the background on, which setBackGroundColorOpacity does not do.
void Layout::setBackGroundColor(const Color4B& color) {
    m_bgColor = color;
    m_hasBackground = true;
}

void Layout::visit(Renderer& renderer, const AffineTransform& parentTransform, uint8_t parentOpacity,
                   const Color3B& parentColor) {
    if (!isVisible()) return;
    if (!m_clipping) {
        Widget::visit(renderer, parentTransform, parentOpacity, parentColor);
        return;
    }
    const AffineTransform world = parentTransform.concat(getNodeToParentTransform());
    // Each push needs its pop below; the hidden and unclipped cases return before this point. The
    // world transform serves only the clip, as Widget::visit takes the parent's.
    renderer.pushClip(TextureQuad::worldBounds(world, Rect(Vec2(), getContentSize())));
    Widget::visit(renderer, parentTransform, parentOpacity, parentColor);
    renderer.popClip();
}

void Layout::draw(Renderer& renderer, const AffineTransform& transform, uint8_t opacity, const Color3B& color) {
    if (!m_hasBackground) return;
    // Channels scale as fractions of 255: 200 tinted by 128 gives 200 * 128 / 255 = 100, rounded
    // down.
    const Color4B c(static_cast<uint8_t>(m_bgColor.r * color.r / 255), static_cast<uint8_t>(m_bgColor.g * color.g / 255),
                    static_cast<uint8_t>(m_bgColor.b * color.b / 255),
                    static_cast<uint8_t>(m_bgColor.a * opacity / 255));
    TextureQuad::fillRect(renderer, transform, Rect(Vec2(), getContentSize()), c);
}

} // namespace engine
