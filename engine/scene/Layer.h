#pragma once
#include "engine/scene/Node.h"

namespace engine {

class Touch;

/// A full-screen node that can take touches and the Back key. Touches are single touches
/// delivered by priority (lower first); a layer that returns true from onTouchBegan claims the
/// touch and alone receives its moved/ended/cancelled calls; with swallowing, later handlers do
/// not see it. Registration is live only while the layer is running.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
    const char* typeName() const override { return "Layer"; }

    /// Registers this layer for single touches at `priority` (lower first), swallowing claimed ones.
    void setTouchEnabled(bool enabled, int priority = 0, bool swallow = true);
    bool isTouchEnabled() const { return m_touchEnabled; }
    int getTouchPriority() const { return m_touchPriority; }
    /// A modal layer (a dialog) claims every touch that reaches its priority while it is shown:
    /// nothing below it can be pressed, and the focus ring offers nothing below it either.
    void setModal(bool modal) { m_modal = modal; }
    bool isModal() const { return m_modal; }
    void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return m_keypadEnabled; }

    virtual bool onTouchBegan(Touch* touch);
    virtual void onTouchMoved(Touch* touch);
    virtual void onTouchEnded(Touch* touch);
    virtual void onTouchCancelled(Touch* touch);
    /// The Back key (Escape on the desktop).
    virtual void onBackKey();

    void onEnter() override;
    void onExit() override;

protected:
    Layer();
    ~Layer() override;
    void registerInput();
    void unregisterInput();
    bool m_touchEnabled = false;
    int m_touchPriority = 0;
    bool m_swallow = true;
    bool m_keypadEnabled = false;
    bool m_modal = false;
};

} // namespace engine
