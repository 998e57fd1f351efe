/*
 * Routes one touch at a time from the layer to a widget. onTouchBegan() searches the tree under
 * m_root from front to back and stores the hit in m_touched; the move, end and cancel handlers
 * then talk to that widget alone, wherever the finger goes. End, cancel and onExit() clear
 * m_touched, which lets the next touch be claimed.
 */
#include "engine/ui/TouchGroup.h"

#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "engine/ui/Layout.h"

namespace engine {

TouchGroup* TouchGroup::create() { return create(0); }

TouchGroup* TouchGroup::create(int touchPriority) {
    auto* g = new TouchGroup();
    g->init();
    g->setTouchPriority(touchPriority);
    g->autorelease();
    return g;
}

bool TouchGroup::init() {
    Layer::init();
    Layout* root = Layout::create();
    root->setContentSize(Director::getInstance()->getVisibleSize());
    root->setName("__touch_group_root");
    m_root = root;
    addChild(m_root);
    setTouchEnabled(true, m_touchPriority, true);
    return true;
}

void TouchGroup::addWidget(Widget* widget) {
    if (widget) m_root->addChild(widget);
}

void TouchGroup::removeWidget(Widget* widget) {
    // Acts on direct children of the root only; a widget nested deeper stays where it is.
    if (widget && widget->getParent() == m_root) m_root->removeChild(widget, true);
}

void TouchGroup::clear() { m_root->removeAllChildren(); }

Widget* TouchGroup::getWidgetByName(const std::string& name) const {
    for (Node* child : m_root->getChildren())
        if (auto* w = dynamic_cast<Widget*>(child))
            if (Widget* found = w->seekByName(name)) return found;
    return nullptr;
}

Widget* TouchGroup::getWidgetByTag(int tag) const {
    for (Node* child : m_root->getChildren())
        if (auto* w = dynamic_cast<Widget*>(child))
            if (Widget* found = w->seekByTag(tag)) return found;
    return nullptr;
}

void TouchGroup::setTouchPriority(int priority) { setTouchEnabled(true, priority, true); }

bool TouchGroup::isShownOnStage() const {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

namespace {

/// Depth first in reverse drawing order: children above the node, the node, children below it.
Widget* findIn(Node* node, const Vec2& p) {
    if (!node->isVisible()) return nullptr;
    auto* widget = dynamic_cast<Widget*>(node);
    // Returning here rules out the whole subtree, whereas a widget that merely has touch off is
    // passed over and its children are still searched.
    if (widget && !widget->isEnabled()) return nullptr;
    const std::vector<Node*>& children = node->getChildren();
    size_t i = children.size();
    // Counts on the children being sorted by z. With z values -1, 0 and 2 this loop tries 2 and 0
    // and stops at i = 1; the node itself comes next, then the child at -1.
    for (; i > 0 && children[i - 1]->getLocalZOrder() >= 0; --i)
        if (Widget* hit = findIn(children[i - 1], p)) return hit;
    if (widget && widget->isTouchEnabled() && widget->hitTest(p)) return widget;
    for (; i > 0; --i)
        if (Widget* hit = findIn(children[i - 1], p)) return hit;
    return nullptr;
}

} // namespace

Widget* TouchGroup::findTouchTarget(Widget* root, const Vec2& worldPoint) {
    return root ? findIn(root, worldPoint) : nullptr;
}

bool TouchGroup::onTouchBegan(Touch* touch) {
    // A second finger is refused while the first still holds a widget.
    if (m_touched || !isShownOnStage()) return false;
    Widget* target = findTouchTarget(m_root, touch->getLocation());
    if (!target) return false;
    // Stored before the handler runs, so if a listener takes the layer off the stage, onExit()
    // finds the widget and cancels it.
    m_touched = target;
    target->handleTouchBegan(touch->getLocation());
    return true;
}

void TouchGroup::onTouchMoved(Touch* touch) {
    if (RefPtr<Widget> w = m_touched) w->handleTouchMoved(touch->getLocation());
}

void TouchGroup::onTouchEnded(Touch* touch) {
    RefPtr<Widget> w = m_touched;
    // Cleared before the handler, so a listener that removes the layer does not cause a second,
    // cancelling event from onExit().
    m_touched.reset();
    if (w) w->handleTouchEnded(touch->getLocation());
}

void TouchGroup::onTouchCancelled(Touch* touch) {
    RefPtr<Widget> w = m_touched;
    m_touched.reset();
    if (w) w->handleTouchCancelled(touch->getLocation());
}

void TouchGroup::onExit() {
    // Leaving the stage mid-touch: the widget hears a cancel so it never stays pressed.
    if (RefPtr<Widget> w = m_touched) {
        m_touched.reset();
        w->handleTouchCancelled(w->getTouchMovePos());
    }
    Layer::onExit();
}

} // namespace engine
