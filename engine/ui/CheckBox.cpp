/*
 * Draws a two-state box from up to five pictures and flips its state when a press is released
 * inside it. loadTextures fills the picture slots and sets the size, and draw picks from those
 * slots by the enabled, bright, highlighted and selected flags. onReleasedInside flips m_selected,
 * which draw and describe read, before it calls the event listener.
 */
#include "engine/ui/CheckBox.h"

#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/text/TextureQuad.h"

namespace engine {

CheckBox* CheckBox::create() {
    auto* c = new CheckBox();
    c->init();
    c->autorelease();
    return c;
}

CheckBox* CheckBox::create(const std::string& background, const std::string& backgroundSelected,
                           const std::string& cross) {
    CheckBox* c = create();
    c->loadTextures(background, backgroundSelected, cross);
    return c;
}

bool CheckBox::init() {
    Widget::init();
    m_touchEnabled = true;
    return true;
}

void CheckBox::loadTextures(const std::string& background, const std::string& backgroundSelected,
                            const std::string& cross, const std::string& backgroundDisabled,
                            const std::string& crossDisabled) {
    // Must keep the order of the Picture enum, because the loop stores names[i] in slot i.
    const std::string* names[PICTURE_COUNT] = {&background, &backgroundSelected, &cross, &backgroundDisabled,
                                               &crossDisabled};
    for (int i = 0; i < PICTURE_COUNT; ++i)
        m_textures[i] = names[i]->empty() ? nullptr : TextureCache::getInstance()->addImage(*names[i]);
    // Without a background the cross gives the size; with neither, the size becomes zero.
    Texture* sizer = m_textures[BACKGROUND] ? m_textures[BACKGROUND].get() : m_textures[CROSS].get();
    setContentSize(sizer ? Size(static_cast<float>(sizer->getWidth()), static_cast<float>(sizer->getHeight()))
                         : Size());
}

void CheckBox::onReleasedInside(const Vec2& worldPoint) {
    (void)worldPoint;
    m_selected = !m_selected;
    if (!m_eventListener) return;
    // The listener may drop the last outside reference to this box, so one is held until the call
    // returns.
    RefPtr<CheckBox> keep(this);
    // Calling a copy lets the listener replace m_eventListener while it is still running.
    EventListener listener = m_eventListener;
    listener(this, m_selected ? CheckBoxEventType::SELECTED : CheckBoxEventType::UNSELECTED);
}

namespace {
/// Draws a picture at its own size, centred in `area`.
void drawCentred(Renderer& renderer, const AffineTransform& transform, Texture* t, const Size& area,
                 const Color4B& color) {
    if (!t) return;
    const float w = static_cast<float>(t->getWidth()), h = static_cast<float>(t->getHeight());
    // A 40-wide picture in a 60-wide area starts at x = 10; an 80-wide one starts at -10 and
    // overhangs both sides equally.
    TextureQuad::drawWhole(renderer, transform, t, Rect((area.width - w) * 0.5f, (area.height - h) * 0.5f, w, h),
                           color);
}
} // namespace

void CheckBox::draw(Renderer& renderer, const AffineTransform& transform, uint8_t opacity, const Color3B& color) {
    const bool disabled = !m_enabled || !m_bright;
    const Color4B tint = TextureQuad::tint(color, opacity);
    Texture* background = m_textures[BACKGROUND].get();
    // Disabled wins over highlighted. A state whose own picture is absent keeps the normal
    // background.
    if (disabled && m_textures[BACKGROUND_DISABLED]) background = m_textures[BACKGROUND_DISABLED].get();
    else if (!disabled && m_highlighted && m_textures[BACKGROUND_SELECTED])
        background = m_textures[BACKGROUND_SELECTED].get();
    drawCentred(renderer, transform, background, getContentSize(), tint);
    if (m_selected) {
        Texture* cross = m_textures[CROSS].get();
        if (disabled && m_textures[CROSS_DISABLED]) cross = m_textures[CROSS_DISABLED].get();
        drawCentred(renderer, transform, cross, getContentSize(), tint);
    }
}

void CheckBox::describe(std::string& jsonMembers) const {
    Widget::describe(jsonMembers);
    appendJsonMember(jsonMembers, "selected", m_selected ? "true" : "false");
}

} // namespace engine
