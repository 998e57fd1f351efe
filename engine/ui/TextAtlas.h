/*
 * Declares a widget that owns one atlas label as its child and forwards the text to it.
 */
#pragma once
#include <string>

#include "engine/ui/Widget.h"

namespace engine {

class LabelAtlas;

/// A digit-atlas label as a widget (see LabelAtlas); its size follows the text.
class TextAtlas : public Widget {
public:
    static TextAtlas* create();
    static TextAtlas* create(const std::string& text, const std::string& atlasPicture, int glyphWidth,
                             int glyphHeight, char startChar);
    bool init() override;
    const char* typeName() const override { return "TextAtlas"; }

    // Replaces the child label, so a pointer obtained earlier from getLabel() must be fetched
    // again afterwards.
    void setProperty(const std::string& text, const std::string& atlasPicture, int glyphWidth, int glyphHeight,
                     char startChar);
    void setString(const std::string& text);
    const std::string& getString() const;
    LabelAtlas* getLabel() const { return m_label; }

    void describe(std::string& jsonMembers) const override;

protected:
    TextAtlas() = default;
    ~TextAtlas() override = default;
    void adaptSize();
    // Null until init() has run; the text methods dereference it unchecked.
    LabelAtlas* m_label = nullptr; // child
};

} // namespace engine
