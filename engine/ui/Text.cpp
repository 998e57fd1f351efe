/*
 * Wraps a Label child in a widget whose content size mirrors the label's. The setters change the
 * label and then call adaptSize(), which keeps the two sizes equal. init() must run first, because
 * it creates the label that the other methods use without a null check.
 */
#include "engine/ui/Text.h"

#include "engine/text/Label.h"

namespace engine {

namespace {
const float kDefaultFontSize = 24.f;
}

Text* Text::create() {
    auto* t = new Text();
    t->init();
    t->autorelease();
    return t;
}

Text* Text::create(const std::string& text, const std::string& fontName, float fontSize) {
    Text* t = create();
    // Font changes go straight to the label here, so the size is copied once, by the setString()
    // call at the end.
    t->m_label->setFontName(fontName);
    t->m_label->setFontSize(fontSize);
    t->setString(text);
    return t;
}

bool Text::init() {
    Widget::init();
    setCascadeColorEnabled(true);
    m_label = Label::createWithTTF("", "", kDefaultFontSize);
    m_label->setAnchorPoint({0.f, 0.f});
    addChild(m_label);
    return true;
}

void Text::setString(const std::string& text) {
    m_label->setString(text);
    adaptSize();
}

const std::string& Text::getString() const { return m_label->getString(); }

void Text::setFontSize(float size) {
    m_label->setFontSize(size);
    adaptSize();
}

float Text::getFontSize() const { return m_label->getFontSize(); }

void Text::setFontName(const std::string& fontName) {
    m_label->setFontName(fontName);
    adaptSize();
}

void Text::setMaxLineWidth(float width) {
    m_label->setMaxLineWidth(width);
    adaptSize();
}

void Text::setAlignment(TextHAlignment alignment) {
    m_label->setAlignment(alignment);
    adaptSize();
}

// Changes made through getLabel() bypass this, so the widget keeps its old size until a setter
// runs.
void Text::adaptSize() { setContentSize(m_label->getContentSize()); }

void Text::describe(std::string& jsonMembers) const {
    Widget::describe(jsonMembers);
    appendJsonMember(jsonMembers, "text", jsonQuote(getString()));
}

} // namespace engine
