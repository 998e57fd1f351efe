/*
 * Passes each touch first to the delegate layer, when that layer takes touches, and then handles
 * it as a menu. A release does not reach the base class: the start point kept from touch down
 * decides whether the selected item is activated or only unselected.
 */
#include "ui/MenuEx.h"

#include <cmath>

#include "engine/input/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/ui/MenuItem.h"

using namespace engine;

MenuEx* MenuEx::create(int touchPriority) {
    auto* menu = new MenuEx();
    if (menu->initWithItems({}, touchPriority)) {
        menu->autorelease();
        return menu;
    }
    menu->release();
    return nullptr;
}

bool MenuEx::isTap(const Vec2& start, const Vec2& end) {
    // From (100, 100) to (119, 81) is a tap, but a move of exactly 20 on one axis is not.
    return std::fabs(end.x - start.x) < DRAG_TOLERANCE && std::fabs(end.y - start.y) < DRAG_TOLERANCE;
}

bool MenuEx::delegateTakesTouches() const { return m_delegateLayer && m_delegateLayer->isTouchEnabled(); }

bool MenuEx::onTouchBegan(Touch* touch) {
    m_touchStart = touch->getLocation();
    if (delegateTakesTouches()) m_delegateLayer->onTouchBegan(touch);
    return Menu::onTouchBegan(touch);
}

void MenuEx::onTouchMoved(Touch* touch) {
    if (delegateTakesTouches()) m_delegateLayer->onTouchMoved(touch);
    Menu::onTouchMoved(touch);
}

void MenuEx::onTouchEnded(Touch* touch) {
    if (delegateTakesTouches()) m_delegateLayer->onTouchEnded(touch);
    if (!m_tracking) return;
    // The reference keeps the item alive after the selection is cleared, and tracking has ended
    // before the item's callback runs.
    RefPtr<MenuItem> item = m_selectedItem;
    setSelectedItem(nullptr);
    m_tracking = false;
    if (!item) return;
    item->unselected();
    if (isTap(m_touchStart, touch->getLocation())) item->activate();
}

void MenuEx::onTouchCancelled(Touch* touch) {
    if (delegateTakesTouches()) m_delegateLayer->onTouchCancelled(touch);
    Menu::onTouchCancelled(touch);
}
