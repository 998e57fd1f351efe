#pragma once
#include <functional>

#include "engine/scene/Node.h"

namespace engine {

/// One item of a Menu: a node with a callback, an enabled flag and a selected look. The Menu
/// calls selected() while the finger is on the item, unselected() when it leaves or lifts, and
/// activate() when the finger lifts inside it. Anchor (0.5, 0.5).
class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    static MenuItem* create(Callback callback = nullptr);
    bool initWithCallback(Callback callback);
    const char* typeName() const override { return "MenuItem"; }

    /// Runs the callback with this item as sender, if the item is enabled. The item is kept
    /// alive for the whole call even if the callback removes it.
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return m_selected; }
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    void setCallback(Callback callback) { m_callback = std::move(callback); }

    /// The item's rectangle in its parent's space (what a touch must hit).
    Rect rect() const;

    void describe(std::string& jsonMembers) const override;

protected:
    MenuItem() = default;
    ~MenuItem() override = default;

    Callback m_callback;
    bool m_selected = false;
    bool m_enabled = true;
};

} // namespace engine
