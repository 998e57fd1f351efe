/*
 * Gives widgets their state flags, touch phases, hit testing and subtree search. The touch phases
 * come in through the handleTouch methods, each of which stores the point, updates the highlight
 * through setHighlighted and then reports to the listener through fireTouchEvent. Moves and
 * releases ask hitTest where the finger is, so highlight and outcome follow the same rectangle.
 * Changes of the enabled, bright and highlighted flags end in onPressStateChanged, where a
 * subclass can refresh its look.
 */
#include "engine/ui/Widget.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Layout.h"

namespace engine {

Widget* Widget::create() {
    auto* w = new Widget();
    w->init();
    w->autorelease();
    return w;
}

bool Widget::init() {
    Node::init();
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

void Widget::setEnabled(bool enabled) {
    if (enabled == m_enabled) return;
    m_enabled = enabled;
    // Cleared directly rather than through setHighlighted, so one onPressStateChanged call covers
    // both changes.
    if (!enabled) m_highlighted = false;
    onPressStateChanged();
}

void Widget::setBright(bool bright) {
    if (bright == m_bright) return;
    m_bright = bright;
    onPressStateChanged();
}

void Widget::setHighlighted(bool on) {
    if (on == m_highlighted) return;
    m_highlighted = on;
    onPressStateChanged();
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    const Vec2 local = convertToNodeSpace(worldPoint);
    const Size& size = getContentSize();
    if (!Rect(0, 0, size.width, size.height).containsPoint(local)) {
        if (m_minTouchUnits <= 0.f) return false;
        // The drawn rectangle in world units, grown about its centre to the minimum.
        const Vec2 a = convertToWorldSpace(Vec2(0, 0)), b = convertToWorldSpace(Vec2(size.width, size.height));
        // An unscaled 40 x 30 widget with a minimum of 96 takes touches in a 96 x 96 square: a
        // point 45 units left of its centre hits, one 50 units left misses.
        const float w = std::max(std::fabs(b.x - a.x), m_minTouchUnits);
        const float h = std::max(std::fabs(b.y - a.y), m_minTouchUnits);
        const Vec2 c((a.x + b.x) / 2.f, (a.y + b.y) / 2.f);
        if (std::fabs(worldPoint.x - c.x) > w / 2.f || std::fabs(worldPoint.y - c.y) > h / 2.f) return false;
    }
    // A clipping panel hides (and so shields from touches) what lies outside it.
    for (const Node* p = getParent(); p; p = p->getParent()) {
        // The grown rectangle is held to this as well: a point outside a clipping ancestor misses
        // even when it is near the widget.
        const auto* layout = dynamic_cast<const Layout*>(p);
        if (!layout || !layout->isClippingEnabled()) continue;
        const Vec2 inParent = layout->convertToNodeSpace(worldPoint);
        const Size& ps = layout->getContentSize();
        if (!Rect(0, 0, ps.width, ps.height).containsPoint(inParent)) return false;
    }
    return true;
}

bool Widget::isShownOnStage() const {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

namespace {

// Tests a node before its children, so a parent wins over a descendant that also matches. Plain
// nodes cannot match but are still searched through, so widgets below them are found.
template <class Pred> Widget* seekIn(Node* node, const Pred& pred) {
    if (auto* w = dynamic_cast<Widget*>(node); w && pred(w)) return w;
    for (Node* child : node->getChildren())
        if (Widget* found = seekIn(child, pred)) return found;
    return nullptr;
}

} // namespace

Widget* Widget::seekByName(const std::string& name) {
    return seekIn(this, [&name](Widget* w) { return w->getName() == name; });
}

Widget* Widget::seekByTag(int tag) {
    return seekIn(this, [tag](Widget* w) { return w->getTag() == tag; });
}

void Widget::fireTouchEvent(TouchEventType type) {
    if (!m_touchListener) return;
    // The listener may replace itself or remove this widget: call a copy on a live widget.
    RefPtr<Widget> keep(this);
    TouchListener listener = m_touchListener;
    listener(this, type);
}

void Widget::handleTouchBegan(const Vec2& worldPoint) {
    RefPtr<Widget> keep(this);
    m_touchStart = m_touchMove = worldPoint;
    setHighlighted(true);
    onTouchBeganInside(worldPoint);
    fireTouchEvent(TouchEventType::BEGAN);
}

void Widget::handleTouchMoved(const Vec2& worldPoint) {
    RefPtr<Widget> keep(this);
    m_touchMove = worldPoint;
    setHighlighted(hitTest(worldPoint));
    onTouchMovedTo(worldPoint);
    fireTouchEvent(TouchEventType::MOVED);
}

void Widget::handleTouchEnded(const Vec2& worldPoint) {
    // Needed besides the reference in fireTouchEvent, because onReleasedInside still runs on this
    // widget after a listener that may have removed it.
    RefPtr<Widget> keep(this);
    m_touchEnd = worldPoint;
    // A widget disabled while the finger was down does not fire on release.
    const bool inside = m_enabled && hitTest(worldPoint);
    // The highlight goes before the listener runs, so the listener finds isHighlighted() false on
    // release.
    setHighlighted(false);
    if (inside) {
        fireTouchEvent(TouchEventType::ENDED);
        // On release the subclass reaction follows the listener, while for BEGAN and MOVED it
        // comes first.
        onReleasedInside(worldPoint);
    } else {
        fireTouchEvent(TouchEventType::CANCELED);
    }
}

void Widget::handleTouchCancelled(const Vec2& worldPoint) {
    RefPtr<Widget> keep(this);
    m_touchEnd = worldPoint;
    setHighlighted(false);
    fireTouchEvent(TouchEventType::CANCELED);
}

void Widget::describe(std::string& jsonMembers) const {
    Node::describe(jsonMembers);
    appendJsonMember(jsonMembers, "touchEnabled", m_touchEnabled ? "true" : "false");
    if (!m_enabled) appendJsonMember(jsonMembers, "enabled", "false");
    if (!m_bright) appendJsonMember(jsonMembers, "bright", "false");
}

} // namespace engine
