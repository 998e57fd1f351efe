/*
 * Keeps one texture of the text and draws it again only when something it depends on changes.
 * Setters that find a new value store it and call rerender(), which takes both the texture and the
 * content size from FontRenderer. draw() then places and tints that texture, so the text colour
 * needs no new rendering.
 */
#include "engine/text/Label.h"

#include <cmath>

#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/text/FontRenderer.h"
#include "engine/text/TextureQuad.h"

namespace engine {

Label* Label::createWithTTF(const std::string& text, const std::string& fontName, float fontSize,
                            float maxLineWidth, TextHAlignment alignment) {
    auto* label = new Label();
    label->initWithTTF(text, fontName, fontSize, maxLineWidth, alignment);
    label->autorelease();
    return label;
}

// Fills the fields directly instead of through the setters, so the text is rendered once. The
// result is true even when no texture could be made.
bool Label::initWithTTF(const std::string& text, const std::string& fontName, float fontSize, float maxLineWidth,
                        TextHAlignment alignment) {
    Node::init();
    setAnchorPoint({0.5f, 0.5f});
    m_text = text;
    m_fontName = fontName;
    m_fontSize = fontSize;
    m_maxLineWidth = maxLineWidth;
    m_alignment = alignment;
    rerender();
    return true;
}

void Label::setString(const std::string& text) {
    // Setting the same text every frame costs no rendering.
    if (text == m_text) return;
    m_text = text;
    rerender();
}

void Label::setFontName(const std::string& fontName) {
    if (fontName == m_fontName) return;
    m_fontName = fontName;
    rerender();
}

void Label::setFontSize(float size) {
    if (size == m_fontSize) return;
    m_fontSize = size;
    rerender();
}

void Label::setMaxLineWidth(float width) {
    if (width == m_maxLineWidth) return;
    m_maxLineWidth = width;
    rerender();
}

void Label::setAlignment(TextHAlignment alignment) {
    if (alignment == m_alignment) return;
    m_alignment = alignment;
    rerender();
}

void Label::rerender() {
    Size size;
    // Drawn for the screen's picture set, laid out in design units as at 1x.
    m_density = TextureCache::getInstance()->getDensity();
    // render() resets size first, so empty text or a missing font also clears the old content
    // size.
    m_texture = FontRenderer::getInstance()->render(m_text, m_fontName, m_fontSize, m_maxLineWidth, m_alignment, &size,
                                                    m_density);
    setContentSize(size);
}

void Label::draw(Renderer& renderer, const AffineTransform& transform, uint8_t opacity, const Color3B& color) {
    // A label without a texture leaves here, so a failed render is not retried every frame.
    if (!m_texture || opacity == 0) return;
    // The screen moved into another density band since the text was drawn: draw it again for
    // that band (its size in design units stays).
    if (m_density != TextureCache::getInstance()->getDensity()) rerender();
    if (!m_texture) return;
    // Channels multiply as fractions of 255: 200 with 128 gives 25600 / 255 = 100, and 255 leaves
    // the other colour unchanged.
    const Color3B tinted(static_cast<uint8_t>(color.r * m_textColor.r / 255),
                         static_cast<uint8_t>(color.g * m_textColor.g / 255),
                         static_cast<uint8_t>(color.b * m_textColor.b / 255));
    // The quad spans design units: at density 2, a 100 x 30 text has 200 x 60 pixels but still
    // covers 100 x 30.
    TextureQuad::drawWhole(renderer, transform, m_texture.get(), Rect(Vec2(), getContentSize()),
                           TextureQuad::tint(tinted, opacity));
}

void Label::describe(std::string& jsonMembers) const {
    Node::describe(jsonMembers);
    appendJsonMember(jsonMembers, "text", jsonQuote(m_text));
}

} // namespace engine
