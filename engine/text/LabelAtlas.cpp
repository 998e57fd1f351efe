/*
 * Draws a string as a row of fixed-size cells cut from one picture. A character's distance from
 * the start character selects its cell, and characters outside the row are passed over. The layout
 * and the drawing apply the same range test on their own, so a change to one must be made in the
 * other or the content size no longer matches what is drawn.
 */
#include "engine/text/LabelAtlas.h"

#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/text/TextureQuad.h"

namespace engine {

LabelAtlas* LabelAtlas::create(const std::string& text, const std::string& atlasPicture, int glyphWidth,
                               int glyphHeight, char startChar) {
    auto* label = new LabelAtlas();
    // The result is ignored: a label without its picture is still handed out.
    label->initWithString(text, atlasPicture, glyphWidth, glyphHeight, startChar);
    label->autorelease();
    return label;
}

bool LabelAtlas::initWithString(const std::string& text, const std::string& atlasPicture, int glyphWidth,
                                int glyphHeight, char startChar) {
    Node::init();
    setAnchorPoint({0.5f, 0.5f});
    m_atlasPicture = atlasPicture;
    // Negative sizes become 0, which getGlyphCount and draw check for before they use them.
    m_glyphWidth = glyphWidth > 0 ? glyphWidth : 0;
    m_glyphHeight = glyphHeight > 0 ? glyphHeight : 0;
    m_startChar = startChar;
    m_texture = atlasPicture.empty() ? nullptr : TextureCache::getInstance()->addImage(atlasPicture);
    m_text = text;
    // Has to come last, since it reads the texture, the glyph size, the start character and the
    // text.
    relayout();
    return static_cast<bool>(m_texture);
}

int LabelAtlas::getGlyphCount() const {
    if (!m_texture || m_glyphWidth <= 0) return 0;
    // Whole cells only: a picture 105 pixels wide with glyphs of 10 holds 10.
    return m_texture->getWidth() / m_glyphWidth;
}

void LabelAtlas::setString(const std::string& text) {
    if (text == m_text) return;
    m_text = text;
    relayout();
}

void LabelAtlas::relayout() {
    // Without the picture the glyph count is unknown: keep the size every character would take,
    // so the layout around a missing atlas does not jump.
    const int count = getGlyphCount();
    int drawn = 0;
    for (char ch : m_text) {
        // The casts keep bytes above 127 from turning negative. With start character '0' (48), '7'
        // gives 7 and a space gives -16.
        const int index = static_cast<unsigned char>(ch) - static_cast<unsigned char>(m_startChar);
        if (!m_texture || (index >= 0 && index < count)) ++drawn;
    }
    m_drawn = drawn;
    // With ten digits of 20 by 30 pixels, "12:5" counts three glyphs, since ':' has index 10, and
    // the size is 60 by 30.
    setContentSize(Size(static_cast<float>(m_glyphWidth * drawn), static_cast<float>(m_glyphHeight)));
}

void LabelAtlas::draw(Renderer& renderer, const AffineTransform& transform, uint8_t opacity, const Color3B& color) {
    if (!m_texture || m_glyphWidth <= 0 || m_glyphHeight <= 0 || opacity == 0) return;
    const int count = getGlyphCount();
    const float gw = static_cast<float>(m_glyphWidth), gh = static_cast<float>(m_glyphHeight);
    const Color4B tint = TextureQuad::tint(color, opacity);
    float x = 0.f;
    for (char ch : m_text) {
        const int index = static_cast<unsigned char>(ch) - static_cast<unsigned char>(m_startChar);
        if (index < 0 || index >= count) continue;
        // The source moves with the index and the target with the glyphs drawn so far: at width
        // 20, '7' is cut from x = 140 wherever it stands in the text.
        TextureQuad::draw(renderer, transform, m_texture.get(), Rect(index * gw, 0, gw, gh), Rect(x, 0, gw, gh), tint);
        x += gw;
    }
}

void LabelAtlas::describe(std::string& jsonMembers) const {
    Node::describe(jsonMembers);
    appendJsonMember(jsonMembers, "text", jsonQuote(m_text));
    appendJsonMember(jsonMembers, "atlas", jsonQuote(m_atlasPicture));
}

} // namespace engine
