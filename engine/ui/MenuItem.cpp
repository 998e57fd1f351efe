/*
 * Keeps an item's callback with its enabled and selected flags, and gives the rectangle that
 * touches are tested against.
 */
#include "engine/ui/MenuItem.h"

namespace engine {

MenuItem* MenuItem::create(Callback callback) {
    auto* item = new MenuItem();
    item->initWithCallback(std::move(callback));
    item->autorelease();
    return item;
}

bool MenuItem::initWithCallback(Callback callback) {
    Node::init();
    setAnchorPoint({0.5f, 0.5f});
    m_callback = std::move(callback);
    return true;
}

void MenuItem::activate() {
    if (!m_enabled || !m_callback) return;
    RefPtr<MenuItem> keep(this);
    // The copy lets the callback call setCallback() without destroying the function that is
    // running.
    Callback callback = m_callback;
    callback(this);
}

void MenuItem::selected() { m_selected = true; }
void MenuItem::unselected() { m_selected = false; }
void MenuItem::setEnabled(bool enabled) { m_enabled = enabled; }

// A 100 x 40 item with a centred anchor at (200, 100), scaled by 2, gives origin (100, 60) and
// size 200 x 80.
Rect MenuItem::rect() const {
    const Size& s = getContentSize();
    const Vec2 a = getAnchorPointInPoints();
    return Rect(getPosition().x - a.x * getScaleX(), getPosition().y - a.y * getScaleY(), s.width * getScaleX(),
                s.height * getScaleY());
}

void MenuItem::describe(std::string& jsonMembers) const {
    Node::describe(jsonMembers);
    appendJsonMember(jsonMembers, "enabled", m_enabled ? "true" : "false");
}

} // namespace engine
