/*
 * Shows a string drawn from a glyph atlas as a widget sized to its label. setProperty() builds a
 * new label each time, while setString() only changes the text of the current one; both copy the
 * label's size afterwards.
 */
#include "engine/ui/TextAtlas.h"

#include "engine/text/LabelAtlas.h"

namespace engine {

TextAtlas* TextAtlas::create() {
    auto* t = new TextAtlas();
    t->init();
    t->autorelease();
    return t;
}

TextAtlas* TextAtlas::create(const std::string& text, const std::string& atlasPicture, int glyphWidth,
                             int glyphHeight, char startChar) {
    TextAtlas* t = create();
    t->setProperty(text, atlasPicture, glyphWidth, glyphHeight, startChar);
    return t;
}

bool TextAtlas::init() {
    Widget::init();
    setCascadeColorEnabled(true);
    // Gives the widget an empty label at once, so setString() and getString() have one to work on
    // before a real atlas is set.
    setProperty("", "", 0, 0, '0');
    return true;
}

void TextAtlas::setProperty(const std::string& text, const std::string& atlasPicture, int glyphWidth,
                            int glyphHeight, char startChar) {
    // Null only on the first call, from init(); later calls must detach the old child before its
    // pointer is overwritten.
    if (m_label) removeChild(m_label, true);
    m_label = LabelAtlas::create(text, atlasPicture, glyphWidth, glyphHeight, startChar);
    m_label->setAnchorPoint({0.f, 0.f});
    addChild(m_label);
    adaptSize();
}

void TextAtlas::setString(const std::string& text) {
    m_label->setString(text);
    adaptSize();
}

const std::string& TextAtlas::getString() const { return m_label->getString(); }

void TextAtlas::adaptSize() { setContentSize(m_label->getContentSize()); }

void TextAtlas::describe(std::string& jsonMembers) const {
    Widget::describe(jsonMembers);
    appendJsonMember(jsonMembers, "text", jsonQuote(getString()));
}

} // namespace engine
