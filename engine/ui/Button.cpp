/*
 * Holds up to three pictures as parallel name and texture slots and picks one at each draw from
 * the enabled, bright and highlighted flags shared with Widget. The normal picture also sets the
 * content size while adaptation is on, and every size set on the button passes through
 * setContentSize, which keeps the title centred. The title label is made by the first title
 * setter, so a button without a title has no child for it.
 */
#include "engine/ui/Button.h"

#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/text/Label.h"
#include "engine/text/TextureQuad.h"

namespace engine {

namespace {
const float kDefaultTitleSize = 24.f;
// A button without a disabled picture is drawn at this brightness when disabled.
const int kGreyed = 150;
} // namespace

Button* Button::create() {
    auto* b = new Button();
    b->init();
    b->autorelease();
    return b;
}

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    Button* b = create();
    b->loadTextures(normal, pressed, disabled);
    return b;
}

bool Button::init() {
    Widget::init();
    m_touchEnabled = true;
    return true;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    loadTextureNormal(normal);
    loadTexturePressed(pressed);
    loadTextureDisabled(disabled);
}

// An empty name gives a null texture without asking the cache.
static RefPtr<Texture> loadPicture(const std::string& name) {
    return name.empty() ? RefPtr<Texture>() : RefPtr<Texture>(TextureCache::getInstance()->addImage(name));
}

// Only the normal slot resizes the button; the pressed and disabled pictures are stretched into
// whatever size this one left.
void Button::loadTextureNormal(const std::string& pictureName) {
    m_pictures[0] = pictureName;
    m_textures[0] = loadPicture(pictureName);
    adaptSize();
}

void Button::loadTexturePressed(const std::string& pictureName) {
    m_pictures[1] = pictureName;
    m_textures[1] = loadPicture(pictureName);
}

void Button::loadTextureDisabled(const std::string& pictureName) {
    m_pictures[2] = pictureName;
    m_textures[2] = loadPicture(pictureName);
}

void Button::ignoreContentAdaptWithSize(bool ignore) {
    m_adaptToPicture = ignore;
    adaptSize();
}

// With adaptation on, a missing normal texture resets the size to Size(); with it off, the current
// size is kept.
void Button::adaptSize() {
    if (!m_adaptToPicture) return;
    Texture* t = m_textures[0].get();
    setContentSize(t ? Size(static_cast<float>(t->getWidth()), static_cast<float>(t->getHeight())) : Size());
}

void Button::setContentSize(const Size& size) {
    Widget::setContentSize(size);
    if (m_title) m_title->setPosition(size.width * 0.5f, size.height * 0.5f);
}

// The new label is positioned here because setContentSize can only move a title that already
// exists. On a 200 by 80 button it goes to (100, 40).
Label* Button::ensureTitle() {
    if (!m_title) {
        m_title = Label::createWithTTF("", "", kDefaultTitleSize);
        m_title->setPosition(getContentSize().width * 0.5f, getContentSize().height * 0.5f);
        addChild(m_title, 1);
    }
    return m_title;
}

void Button::setTitleText(const std::string& text) { ensureTitle()->setString(text); }

const std::string& Button::getTitleText() const {
    // The static string lets the getter return a valid reference without creating a label.
    static const std::string kEmpty;
    return m_title ? m_title->getString() : kEmpty;
}

void Button::setTitleFontSize(float size) { ensureTitle()->setFontSize(size); }
void Button::setTitleFontName(const std::string& fontName) { ensureTitle()->setFontName(fontName); }
void Button::setTitleColor(const Color3B& color) { ensureTitle()->setTextColor(color); }

void Button::setEnabled(bool enabled) { Widget::setEnabled(enabled); }

void Button::draw(Renderer& renderer, const AffineTransform& transform, uint8_t opacity, const Color3B& color) {
    Texture* texture = m_textures[0].get();
    Color3B tint = color;
    // Disabled or not bright wins over highlighted, so such a button never shows its pressed
    // picture.
    if (!m_enabled || !m_bright) {
        if (m_textures[2]) {
            texture = m_textures[2].get();
        } else {
            // The product is computed as int before narrowing, so it cannot overflow a byte: a
            // channel of 200 becomes 200 * 150 / 255 = 117.
            tint = Color3B(static_cast<uint8_t>(color.r * kGreyed / 255), static_cast<uint8_t>(color.g * kGreyed / 255),
                           static_cast<uint8_t>(color.b * kGreyed / 255));
        }
    } else if (m_highlighted && m_textures[1]) {
        texture = m_textures[1].get();
    }
    TextureQuad::drawWhole(renderer, transform, texture, Rect(Vec2(), getContentSize()),
                           TextureQuad::tint(tint, opacity));
}

void Button::describe(std::string& jsonMembers) const {
    Widget::describe(jsonMembers);
    appendJsonMember(jsonMembers, "picture", jsonQuote(m_pictures[0]));
    appendTexturePixels(jsonMembers, m_textures[0].get());
    if (m_title) appendJsonMember(jsonMembers, "title", jsonQuote(m_title->getString()));
}

} // namespace engine
