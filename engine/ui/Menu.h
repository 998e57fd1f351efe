#pragma once
#include <vector>

#include "engine/scene/Layer.h"

namespace engine {

class MenuItem;
class Touch;

/// A layer of menu items that takes single touches at its own priority (lower first, the default
/// -128 goes before ordinary layers) and swallows those it claims. A touch is claimed when it
/// begins on an enabled, visible item of a visible, enabled menu; the item under the finger is
/// selected while the finger moves (and unselected when it leaves); lifting the finger on an
/// item activates it, lifting it elsewhere activates nothing; a disabled item never activates.
/// Subclasses may override the touch hooks (e.g. to add a drag tolerance) and getItemForTouch.
/// Like any Layer it ignores its anchor and fills the visible size; items keep their positions.
class Menu : public Layer {
public:
    static constexpr int DEFAULT_PRIORITY = -128;

    static Menu* create(int touchPriority = DEFAULT_PRIORITY);
    static Menu* createWithItems(const std::vector<MenuItem*>& items, int touchPriority = DEFAULT_PRIORITY);
    bool initWithItems(const std::vector<MenuItem*>& items, int touchPriority);
    bool init() override;
    const char* typeName() const override { return "Menu"; }

    /// Changes the touch priority (takes effect at once when running).
    void setTouchPriority(int priority);
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    void onExit() override;

    /// The topmost enabled, visible item whose rectangle holds the touch, or nullptr.
    virtual MenuItem* getItemForTouch(Touch* touch);
    /// The item under the finger of the touch in progress (nullptr when none).
    MenuItem* getSelectedItem() const { return m_selectedItem; }

protected:
    Menu() = default;
    ~Menu() override;
    /// True when this menu and all its ancestors are visible.
    bool isShownOnStage() const;
    void setSelectedItem(MenuItem* item);

    MenuItem* m_selectedItem = nullptr; // retained while selected
    bool m_enabled = true;
    bool m_tracking = false;
};

} // namespace engine
