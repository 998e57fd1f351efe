#pragma once
#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "engine/text/TextAlignment.h"

namespace engine {

class Texture;

/// A font label: text drawn with a TrueType font (see FontRenderer for how the name is found).
/// The text is rendered once per change into a texture the label owns; the content size is the
/// rendered text's size (lines, wrapped at the optional maximum width); anchor (0.5, 0.5).
/// The text colour and the node colour both tint the glyphs. Without a usable font the label
/// keeps size 0 and draws nothing. On a denser screen the glyphs are drawn with as many more
/// pixels as the screen's picture set has (TextureCache::getDensity), at the same size in
/// design units; a label drawn after the screen changed band draws its text again.
class Label : public Node {
public:
    /// `fontSize` in design units (pixel height of the font at scale 1).
    static Label* createWithTTF(const std::string& text, const std::string& fontName, float fontSize,
                                float maxLineWidth = 0.f, TextHAlignment alignment = TextHAlignment::Center);
    bool initWithTTF(const std::string& text, const std::string& fontName, float fontSize, float maxLineWidth,
                     TextHAlignment alignment);
    const char* typeName() const override { return "Label"; }

    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    void setFontName(const std::string& fontName);
    const std::string& getFontName() const { return m_fontName; }
    void setFontSize(float size);
    float getFontSize() const { return m_fontSize; }
    /// 0 = no wrapping; else lines wrap at word boundaries to this width (design units).
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return m_maxLineWidth; }
    void setAlignment(TextHAlignment alignment);
    TextHAlignment getAlignment() const { return m_alignment; }
    /// Colour of the glyphs (multiplied with the node colour).
    void setTextColor(const Color3B& color) { m_textColor = color; }
    const Color3B& getTextColor() const { return m_textColor; }
    Texture* getTexture() const { return m_texture.get(); }

    void draw(Renderer& renderer, const AffineTransform& transform, uint8_t opacity, const Color3B& color) override;
    void describe(std::string& jsonMembers) const override;

protected:
    Label() = default;
    ~Label() override = default;
    void rerender();

    std::string m_text;
    std::string m_fontName;
    float m_fontSize = 24.f;
    float m_maxLineWidth = 0.f;
    TextHAlignment m_alignment = TextHAlignment::Center;
    Color3B m_textColor;
    RefPtr<Texture> m_texture;
    float m_density = 1.f; ///< of the picture set the texture was drawn for
};

} // namespace engine
