#pragma once
#include "engine/ui/MenuItem.h"

namespace engine {

/// A menu item drawn by up to three nodes (normally sprites): the normal look, the selected look
/// (while the finger is on it; the normal one when absent) and the disabled look (the normal one
/// when absent). The item takes the normal node's content size; each look gets anchor (0, 0) and
/// keeps its position (normally (0, 0)).
class MenuItemSprite : public MenuItem {
public:
    /// Any of the nodes may be nullptr except `normal` (an empty item otherwise).
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled = nullptr, Callback callback = nullptr);
    static MenuItemSprite* create(Node* normal, Node* selected, Callback callback);
    bool initWithNodes(Node* normal, Node* selected, Node* disabled, Callback callback);
    const char* typeName() const override { return "MenuItemSprite"; }

    void setNormalImage(Node* node);
    void setSelectedImage(Node* node);
    void setDisabledImage(Node* node);
    Node* getNormalImage() const { return m_normal; }
    Node* getSelectedImage() const { return m_selectedNode; }
    Node* getDisabledImage() const { return m_disabled; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemSprite() = default;
    ~MenuItemSprite() override = default;
    void replaceLook(Node*& slot, Node* node);
    void updateLooks();

    Node* m_normal = nullptr;       // child
    Node* m_selectedNode = nullptr; // child
    Node* m_disabled = nullptr;     // child
};

} // namespace engine
