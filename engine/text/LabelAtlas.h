#pragma once
#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture;

/// A label drawn from a digit atlas: one picture holding glyphs of equal size in one row, glyph i
/// being the character `startChar + i`. Characters the atlas does not hold are skipped (they take
/// no room). The content size is (glyph width × drawn glyphs, glyph height); anchor (0.5, 0.5).
/// A missing atlas picture draws nothing and keeps the size of the text.
class LabelAtlas : public Node {
public:
    /// `glyphWidth`, `glyphHeight` in atlas pixels (= design units at scale 1).
    static LabelAtlas* create(const std::string& text, const std::string& atlasPicture, int glyphWidth,
                              int glyphHeight, char startChar);
    bool initWithString(const std::string& text, const std::string& atlasPicture, int glyphWidth, int glyphHeight,
                        char startChar);
    const char* typeName() const override { return "LabelAtlas"; }

    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    const std::string& getAtlasPicture() const { return m_atlasPicture; }
    int getGlyphWidth() const { return m_glyphWidth; }
    int getGlyphHeight() const { return m_glyphHeight; }
    char getStartChar() const { return m_startChar; }
    /// Number of glyphs the atlas row holds (0 without a picture).
    int getGlyphCount() const;
    /// Number of characters of the text that are drawn.
    int getDrawnGlyphCount() const { return m_drawn; }

    void draw(Renderer& renderer, const AffineTransform& transform, uint8_t opacity, const Color3B& color) override;
    void describe(std::string& jsonMembers) const override;

protected:
    LabelAtlas() = default;
    ~LabelAtlas() override = default;
    void relayout();

    std::string m_text;
    std::string m_atlasPicture;
    RefPtr<Texture> m_texture;
    int m_glyphWidth = 0, m_glyphHeight = 0;
    char m_startChar = '0';
    int m_drawn = 0;
};

} // namespace engine
