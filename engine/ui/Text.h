#pragma once
#include <string>

#include "engine/text/TextAlignment.h"
#include "engine/ui/Widget.h"

namespace engine {

class Label;

/// A font label as a widget (see Label); its size follows the text. The node colour tints it.
class Text : public Widget {
public:
    static Text* create();
    static Text* create(const std::string& text, const std::string& fontName, float fontSize);
    bool init() override;
    const char* typeName() const override { return "Text"; }

    void setString(const std::string& text);
    const std::string& getString() const;
    void setFontSize(float size);
    float getFontSize() const;
    void setFontName(const std::string& fontName);
    /// 0 = one line per '\n'; else words wrap at this width.
    void setMaxLineWidth(float width);
    void setAlignment(TextHAlignment alignment);
    Label* getLabel() const { return m_label; }

    void describe(std::string& jsonMembers) const override;

protected:
    Text() = default;
    ~Text() override = default;
    void adaptSize();
    Label* m_label = nullptr; // child
};

} // namespace engine
