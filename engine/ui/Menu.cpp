/*
 * Tracks one touch at a time over its child items and activates the item under it on release.
 * onTouchBegan starts tracking only on a hit, onTouchMoved shifts the highlight, and ended,
 * cancelled or onExit finish it. m_selectedItem is the highlighted item and holds a reference, so
 * it is changed through setSelectedItem.
 */
#include "engine/ui/Menu.h"

#include "engine/input/Touch.h"
#include "engine/ui/MenuItem.h"

namespace engine {

Menu* Menu::create(int touchPriority) { return createWithItems({}, touchPriority); }

Menu* Menu::createWithItems(const std::vector<MenuItem*>& items, int touchPriority) {
    auto* menu = new Menu();
    menu->initWithItems(items, touchPriority);
    menu->autorelease();
    return menu;
}

bool Menu::init() { return initWithItems({}, DEFAULT_PRIORITY); }

bool Menu::initWithItems(const std::vector<MenuItem*>& items, int touchPriority) {
    Layer::init();
    setTouchEnabled(true, touchPriority, true);
    for (MenuItem* item : items)
        if (item) addChild(item);
    return true;
}

Menu::~Menu() {
    if (m_selectedItem) m_selectedItem->release();
}

void Menu::setTouchPriority(int priority) { setTouchEnabled(true, priority, m_swallow); }

// One hidden ancestor is enough to hide the menu.
bool Menu::isShownOnStage() const {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

void Menu::setSelectedItem(MenuItem* item) {
    if (item == m_selectedItem) return;
    // The new item is retained before the old one is released, and the member is updated before
    // that release can destroy anything.
    if (item) item->retain();
    MenuItem* old = m_selectedItem;
    m_selectedItem = item;
    if (old) old->release();
}

MenuItem* Menu::getItemForTouch(Touch* touch) {
    const Vec2 local = convertToNodeSpace(touch->getLocation());
    const std::vector<Node*>& children = getChildren();
    // Runs from the last child to the first, so where items overlap the later one wins.
    for (size_t i = children.size(); i > 0; --i) {
        auto* item = dynamic_cast<MenuItem*>(children[i - 1]);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        if (item->rect().containsPoint(local)) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch) {
    // A second finger is refused while the first is tracked.
    if (m_tracking || !m_enabled || !isShownOnStage()) return false;
    MenuItem* item = getItemForTouch(touch);
    if (!item) return false;
    setSelectedItem(item);
    m_tracking = true;
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    if (!m_tracking) return;
    MenuItem* item = getItemForTouch(touch);
    // The item may be null when the finger is off all items; tracking goes on, so sliding back
    // onto an item highlights it again.
    if (item == m_selectedItem) return;
    if (m_selectedItem) m_selectedItem->unselected();
    setSelectedItem(item);
    if (item) item->selected();
}

void Menu::onTouchEnded(Touch* touch) {
    (void)touch;
    if (!m_tracking) return;
    m_tracking = false;
    // Activation may remove the item or the menu itself. The local reference keeps the item alive,
    // the tracking state is cleared beforehand, and no member is used afterwards.
    RefPtr<MenuItem> item(m_selectedItem);
    setSelectedItem(nullptr);
    if (item) {
        item->unselected();
        item->activate();
    }
}

void Menu::onTouchCancelled(Touch* touch) {
    (void)touch;
    if (!m_tracking) return;
    m_tracking = false;
    RefPtr<MenuItem> item(m_selectedItem);
    setSelectedItem(nullptr);
    // Unlike a release, a cancelled touch only removes the highlight and does not activate the
    // item.
    if (item) item->unselected();
}

void Menu::onExit() {
    // A menu taken off the stage mid-touch forgets it (the dispatcher drops the handler too).
    if (m_tracking) {
        m_tracking = false;
        if (m_selectedItem) m_selectedItem->unselected();
        setSelectedItem(nullptr);
    }
    Layer::onExit();
}

} // namespace engine
