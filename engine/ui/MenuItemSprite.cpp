/*
 * Draws a menu item by keeping its looks as children and showing one at a time. Each change of a
 * look or of the selected or enabled flag ends in updateLooks(), which works out afresh which
 * child is visible.
 */
#include "engine/ui/MenuItemSprite.h"

namespace engine {

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Callback callback) {
    auto* item = new MenuItemSprite();
    item->initWithNodes(normal, selected, disabled, std::move(callback));
    item->autorelease();
    return item;
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Callback callback) {
    return create(normal, selected, nullptr, std::move(callback));
}

bool MenuItemSprite::initWithNodes(Node* normal, Node* selected, Node* disabled, Callback callback) {
    MenuItem::initWithCallback(std::move(callback));
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return normal != nullptr;
}

void MenuItemSprite::replaceLook(Node*& slot, Node* node) {
    // Without this return, setting the same node again would add it a second time and then remove
    // it, leaving the slot pointing at a removed child.
    if (node == slot) return;
    if (node) {
        // A look hangs from its bottom-left corner (its position is kept: a pressed look may be
        // shifted and scaled by its maker).
        node->setAnchorPoint({0.f, 0.f});
        addChild(node);
    }
    if (slot) removeChild(slot, true);
    slot = node;
}

// The item's size, and so its touch rectangle, follows the normal look. Passing nullptr removes
// the look but keeps the last size.
void MenuItemSprite::setNormalImage(Node* node) {
    replaceLook(m_normal, node);
    if (m_normal) setContentSize(m_normal->getContentSize());
    updateLooks();
}

void MenuItemSprite::setSelectedImage(Node* node) {
    replaceLook(m_selectedNode, node);
    updateLooks();
}

void MenuItemSprite::setDisabledImage(Node* node) {
    replaceLook(m_disabled, node);
    updateLooks();
}

// Disabled wins over selected: a disabled item that is also selected shows its disabled look, or
// the normal one if it has none.
void MenuItemSprite::updateLooks() {
    Node* shown = m_normal;
    if (!m_enabled) {
        if (m_disabled) shown = m_disabled;
    } else if (m_selected && m_selectedNode) {
        shown = m_selectedNode;
    }
    for (Node* look : {m_normal, m_selectedNode, m_disabled})
        if (look) look->setVisible(look == shown);
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateLooks();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateLooks();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateLooks();
}

} // namespace engine
