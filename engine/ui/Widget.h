#pragma once
#include <functional>
#include <string>

#include "engine/scene/Node.h"

namespace engine {

/// Touch phases reported to a widget's touch listener.
enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };

/// A node of a widget tree (layout files, see README.md). Beyond any node it has a touch flag,
/// an enabled flag, a bright flag (the normal look vs the disabled look) and one touch
/// listener. Widgets take touches only through the TouchGroup (widget layer) that holds their
/// tree: a touch that begins inside the topmost touch-enabled, enabled, visible widget under the
/// finger belongs to it; the listener hears BEGAN, MOVED for every move, and ENDED when the finger
/// lifts inside the widget's rectangle or CANCELED when it lifts outside (or the touch is
/// cancelled). Subclasses add their own reactions (a check box toggles, a slider follows).
class Widget : public Node {
public:
    using TouchListener = std::function<void(Widget* sender, TouchEventType type)>;

    static Widget* create();
    bool init() override;
    const char* typeName() const override { return "Widget"; }

    /// Whether the widget takes touches (children decide for themselves).
    virtual void setTouchEnabled(bool enabled) { m_touchEnabled = enabled; }
    bool isTouchEnabled() const { return m_touchEnabled; }
    /// A disabled widget takes no touches, nor do its descendants; buttons show their disabled look.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    /// false shows the disabled look without changing touch handling.
    virtual void setBright(bool bright);
    bool isBright() const { return m_bright; }
    /// True while a touch that began on the widget is inside it.
    bool isHighlighted() const { return m_highlighted; }

    /// Replaces the touch listener (nullptr removes it).
    void addTouchEventListener(TouchListener listener) { m_touchListener = std::move(listener); }
    bool hasTouchEventListener() const { return static_cast<bool>(m_touchListener); }

    /// The size of the widget (its content size).
    void setSize(const Size& size) { setContentSize(size); }
    const Size& getSize() const { return getContentSize(); }
    /// World point inside the widget's rectangle (0, 0, size), grown to the minimum touch size
    /// when one is set, and inside every clipping ancestor.
    virtual bool hitTest(const Vec2& worldPoint) const;
    /// A fingertip in design units: 48 CSS pixels on a phone 360 CSS pixels wide (the design's
    /// 720 units across), more on any wider one.
    static constexpr float kFingerUnits = 96.f;
    /// Touches land within a rectangle at least `units` wide and high in design units, centred on
    /// the widget's, whatever its drawn size (0: the drawn rectangle only). For small controls
    /// with room around them: the grown rectangle may take touches meant for a neighbour below.
    void setMinTouchSize(float units) { m_minTouchUnits = units > 0.f ? units : 0.f; }
    /// True when this widget and all its ancestors are visible.
    bool isShownOnStage() const;

    /// The first widget named `name` in this subtree, this widget included (depth first, in
    /// child order), or nullptr.
    Widget* seekByName(const std::string& name);
    Widget* seekByTag(int tag);

    /// Touch points of the touch in progress (world/design points).
    const Vec2& getTouchStartPos() const { return m_touchStart; }
    const Vec2& getTouchMovePos() const { return m_touchMove; }
    const Vec2& getTouchEndPos() const { return m_touchEnd; }

    // The widget layer calls these; they update the state, run the subclass reaction and the
    // listener. The widget is kept alive during each call even if the listener removes it.
    virtual void handleTouchBegan(const Vec2& worldPoint);
    virtual void handleTouchMoved(const Vec2& worldPoint);
    virtual void handleTouchEnded(const Vec2& worldPoint);
    virtual void handleTouchCancelled(const Vec2& worldPoint);

    void describe(std::string& jsonMembers) const override;

protected:
    Widget() = default;
    ~Widget() override = default;
    /// Reactions of the subclasses (nothing by default); `inside` = the point is on the widget.
    virtual void onPressStateChanged() {}
    virtual void onTouchBeganInside(const Vec2& worldPoint) { (void)worldPoint; }
    virtual void onTouchMovedTo(const Vec2& worldPoint) { (void)worldPoint; }
    virtual void onReleasedInside(const Vec2& worldPoint) { (void)worldPoint; }
    void fireTouchEvent(TouchEventType type);
    void setHighlighted(bool on);

    TouchListener m_touchListener;
    bool m_touchEnabled = false;
    float m_minTouchUnits = 0.f;
    bool m_enabled = true;
    bool m_bright = true;
    bool m_highlighted = false;
    Vec2 m_touchStart, m_touchMove, m_touchEnd;
};

} // namespace engine
