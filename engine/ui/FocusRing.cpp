/*
 * Moves a visible ring between the buttons a tap could reach, and turns key, pad and stick events
 * into moves and taps. handle decodes an event and calls move or press; move collects the
 * reachable buttons from the running scene afresh each time, so no list can go stale. focus
 * records the target and passes it to the ring node, which then measures that target again on each
 * update. install registers handle with the key dispatcher, and uninstall removes it and lets go
 * of both held nodes.
 */
#include "engine/ui/FocusRing.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "engine/actions/Actions.h"
#include "engine/input/KeyDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/Widget.h"

namespace engine {

namespace {

FocusRing* g_ring = nullptr;
/// The touch id of a key press: apart from a finger or the mouse, which are touch 0.
constexpr int kPressTouchId = 7;
constexpr int kRingZ = INT_MAX - 1;
// The bars start 8 units outside the button and are 6 thick, which leaves a gap of 2 units around
// it.
constexpr float kRingPad = 8.f, kRingWidth = 6.f;
/// The stick counts as a d-pad press past this and is ready again below the second value.
constexpr float kStickPress = 0.6f, kStickRelease = 0.3f;

/// The four bars of the ring; it follows its button every frame while on the stage.
class RingNode : public Node {
public:
    static RingNode* create() {
        auto* n = new RingNode();
        n->init();
        n->autorelease();
        return n;
    }
    bool init() override {
        if (!Node::init()) return false;
        for (auto*& bar : m_bars) {
            bar = ColorLayer::create(Color4B(255, 214, 64, 255), 1, 1);
            addChild(bar);
        }
        // Pulses for ever: down to 150 in 0.45 s and back to 255 in another 0.45 s.
        runAction(RepeatForever::create(
            Sequence::create({FadeTo::create(0.45f, 150), FadeTo::create(0.45f, 255)})));
        return true;
    }
    const char* typeName() const override { return "FocusRing"; }
    // Follows at once, so the ring is on its new button without waiting for the next update.
    void setTarget(Node* target) {
        m_target = target;
        follow();
    }
    void onEnter() override {
        Node::onEnter();
        scheduleUpdate();
    }
    void onExit() override {
        unscheduleUpdate();
        Node::onExit();
    }
    void update(float) override { follow(); }
    // The fade action runs on this node, while the bars are what is seen, so each new opacity is
    // handed on to them.
    void setOpacity(uint8_t opacity) override {
        Node::setOpacity(opacity);
        for (auto* bar : m_bars) bar->setOpacity(opacity);
    }

private:
    // Shows the ring only while the target is on the stage and visible up to the root. Otherwise
    // it just hides and keeps the target, so a later call can show it again.
    void follow() {
        Node* t = m_target.get();
        const bool shown = t && t->isRunning() && isShownChain(t);
        setVisible(shown);
        if (!shown) return;
        Rect r = FocusRing::worldRect(t);
        if (getParent()) {
            const Vec2 a = getParent()->convertToNodeSpace(r.origin);
            const Vec2 b = getParent()->convertToNodeSpace(Vec2(r.getMaxX(), r.getMaxY()));
            // Conversion into the parent's space may swap the corners, for instance under a
            // negative scale, so the minimum and the absolute difference keep the rectangle's size
            // positive.
            r = Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
        }
        // For a button at (100, 50) of 200 by 80 this gives x0 = 92, y0 = 42, w = 216 and h = 96;
        // the top bar then starts at y = 132 and the right one at x = 302.
        const float x0 = r.getMinX() - kRingPad, y0 = r.getMinY() - kRingPad;
        const float w = r.size.width + 2 * kRingPad, h = r.size.height + 2 * kRingPad;
        place(m_bars[0], x0, y0, w, kRingWidth);                   // bottom
        place(m_bars[1], x0, y0 + h - kRingWidth, w, kRingWidth);  // top
        place(m_bars[2], x0, y0, kRingWidth, h);                   // left
        place(m_bars[3], x0 + w - kRingWidth, y0, kRingWidth, h);  // right
    }
    static void place(ColorLayer* bar, float x, float y, float w, float h) {
        bar->setPosition(x, y);
        bar->setContentSize(Size(w, h));
    }
    static bool isShownChain(const Node* n) {
        for (; n; n = n->getParent())
            if (!n->isVisible()) return false;
        return true;
    }
    ColorLayer* m_bars[4] = {};
    // Holding a reference keeps the pointer valid after the button leaves the scene; isRunning
    // then tells follow to hide.
    RefPtr<Node> m_target;
};

// A node counts as shown only if it and all its ancestors are visible.
bool shownChain(const Node* n) {
    for (; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

struct Container {
    Layer* layer;
    int priority;
    int order;
};

// Walks parents before children and skips the whole subtree of a hidden node. The output is in
// tree order, which the later stable sort keeps among layers of equal priority.
void findContainers(Node* node, std::vector<Container>& out, int& order) {
    if (!node->isVisible()) return;
    if (auto* layer = dynamic_cast<Layer*>(node); layer && layer->isTouchEnabled() && layer->isRunning())
        out.push_back({layer, layer->getTouchPriority(), order++});
    for (Node* child : node->getChildren()) findContainers(child, out, order);
}

// Tests the middle and not the whole rectangle, because that is the point press taps. A button
// half off the screen still counts if its middle is inside.
bool inView(const Node* node) {
    Director* d = Director::getInstance();
    const Rect view(d->getVisibleOrigin(), d->getVisibleSize());
    const Rect r = FocusRing::worldRect(node);
    return view.containsPoint(Vec2(r.getMidX(), r.getMidY()));
}

void collectWidgets(Node* node, std::vector<Node*>& out) {
    if (!node->isVisible()) return;
    if (auto* w = dynamic_cast<Widget*>(node)) {
        if (!w->isEnabled()) return; // nor do its descendants take touches
        // A check box qualifies without a touch listener because it toggles by itself on release.
        const bool pressable = w->hasTouchEventListener() || std::strcmp(w->typeName(), "CheckBox") == 0;
        if (w->isTouchEnabled() && pressable && std::strcmp(w->typeName(), "Slider") != 0 &&
            w->getContentSize().width > 0 && w->getContentSize().height > 0 && inView(w))
            out.push_back(w);
    }
    // The walk goes on below a collected widget, so a pressable widget inside another is offered
    // too.
    for (Node* child : node->getChildren()) collectWidgets(child, out);
}

// Does not look inside a menu item, whether it was taken or not: the item is the unit that is
// pressed.
void collectMenuItems(Node* node, std::vector<Node*>& out) {
    if (!node->isVisible()) return;
    if (auto* item = dynamic_cast<MenuItem*>(node)) {
        if (item->isEnabled() && inView(item)) out.push_back(item);
        return;
    }
    for (Node* child : node->getChildren()) collectMenuItems(child, out);
}

Vec2 middle(const Node* n) {
    const Rect r = FocusRing::worldRect(n);
    return Vec2(r.getMidX(), r.getMidY());
}

} // namespace

FocusRing* FocusRing::getInstance() {
    if (!g_ring) g_ring = new FocusRing();
    return g_ring;
}

void FocusRing::destroyInstance() {
    if (!g_ring) return;
    // Must come before the delete, since the registered handler captures this object.
    g_ring->uninstall();
    delete g_ring;
    g_ring = nullptr;
}

void FocusRing::install() {
    Director::getInstance()->getKeyDispatcher()->addHandler(
        this, [this](const KeyEvent& e) { return handle(e); }, KeyDispatcher::PRECEDENCE_FOCUS_RING);
    m_installed = true;
}

void FocusRing::uninstall() {
    if (KeyDispatcher* keys = Director::getInstance()->getKeyDispatcher()) keys->removeHandler(this);
    m_installed = false;
    // Needs m_ring still set to reach the node: the scene may keep the ring as its child after the
    // reset below, and the null target is what hides it.
    focus(nullptr);
    m_ring.reset();
}

// Takes the bounding box of all four transformed corners, so rotated nodes are covered: a 100 by
// 100 square turned by 45 degrees gives about 141 by 141.
Rect FocusRing::worldRect(const Node* node) {
    const Size s = node->getContentSize();
    const Vec2 corners[4] = {node->convertToWorldSpace(Vec2(0, 0)), node->convertToWorldSpace(Vec2(s.width, 0)),
                             node->convertToWorldSpace(Vec2(0, s.height)),
                             node->convertToWorldSpace(Vec2(s.width, s.height))};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vec2& c : corners) {
        x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

// Counts only modal layers that are visible, running and touch-enabled, since findContainers
// collects no others.
bool FocusRing::isModalShown() {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return false;
    std::vector<Container> containers;
    int order = 0;
    findContainers(scene, containers, order);
    for (const Container& c : containers)
        if (c.layer->isModal()) return true;
    return false;
}

std::vector<Node*> FocusRing::reachableItems() {
    std::vector<Node*> items;
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return items;
    std::vector<Container> containers;
    int order = 0;
    findContainers(scene, containers, order);
    std::stable_sort(containers.begin(), containers.end(),
                     [](const Container& a, const Container& b) { return a.priority < b.priority; });
    int stopAfter = INT_MAX; // the priority of the first modal layer: nothing later is reachable
    for (const Container& c : containers) {
        // With a modal layer at -10 and another layer at 0, the first adds its items and sets
        // stopAfter to -10, and the second ends the loop.
        if (c.priority > stopAfter) break;
        if (dynamic_cast<TouchGroup*>(c.layer))
            collectWidgets(c.layer, items);
        else if (dynamic_cast<Menu*>(c.layer))
            collectMenuItems(c.layer, items);
        if (c.layer->isModal()) stopAfter = c.priority;
    }
    // Reading order: rows of 40 units from the top, then left to right.
    std::stable_sort(items.begin(), items.end(), [](const Node* a, const Node* b) {
        // World y grows upwards, so it is negated to put higher rows first. Middles at y 620 and
        // 610 both fall in row -16 and are ordered by x, while 590 falls in row -15 and comes
        // later. Fixed bands keep the ordering consistent, which a test for "nearly the same
        // height" would not.
        const Vec2 ma = middle(a), mb = middle(b);
        const int ra = static_cast<int>(std::floor(-ma.y / 40.f)), rb = static_cast<int>(std::floor(-mb.y / 40.f));
        return ra != rb ? ra < rb : ma.x < mb.x;
    });
    // A touch group nested in another is walked twice and yields its widgets twice. unique drops
    // only neighbouring copies, so it has to follow the sort.
    items.erase(std::unique(items.begin(), items.end()), items.end());
    return items;
}

// The stored target may have been hidden or taken off the stage since it was focused; it is then
// reported as no focus, though the reference stays.
Node* FocusRing::focused() const {
    Node* t = m_target.get();
    return t && t->isRunning() && shownChain(t) ? t : nullptr;
}

Node* FocusRing::ringNode() {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    // True for the first use, after a scene change and when the ring was taken off its scene; each
    // time a new ring is made for the running scene.
    if (!m_ring || m_ring->getParent() != scene) {
        if (m_ring) m_ring->removeFromParent();
        m_ring = RingNode::create();
        scene->addChild(m_ring.get(), kRingZ);
    }
    return m_ring.get();
}

void FocusRing::focus(Node* node) {
    m_target = node;
    if (!node) {
        if (m_ring) static_cast<RingNode*>(m_ring.get())->setTarget(nullptr);
        return;
    }
    // Without a running scene there is no ring node, but the target is still recorded.
    if (Node* ring = ringNode()) static_cast<RingNode*>(ring)->setTarget(node);
}

bool FocusRing::press() {
    Node* target = focused();
    if (!target) return false;
    // The tap may run listeners that remove the button or move the focus, so this reference keeps
    // it alive until both calls are done.
    RefPtr<Node> keep(target);
    const Vec2 at = middle(target);
    TouchDispatcher* touches = Director::getInstance()->getTouchDispatcher();
    touches->touchBegan(kPressTouchId, at);
    touches->touchEnded(kPressTouchId, at);
    // Means that a tap was sent, not that the button reacted to it.
    return true;
}

void FocusRing::move(Move how) {
    const std::vector<Node*> items = reachableItems();
    if (items.empty()) {
        focus(nullptr);
        return;
    }
    Node* current = focused();
    auto at = std::find(items.begin(), items.end(), current);
    // Also taken when the focused button is no longer reachable, for example once a dialog has
    // opened over it.
    if (!current || at == items.end()) {
        focus(items.front()); // the first key only shows the ring
        return;
    }
    if (how == Move::Next || how == Move::Previous) {
        const long n = static_cast<long>(items.size());
        long i = at - items.begin();
        // Wraps at both ends; adding n - 1 instead of subtracting 1 keeps the value from going
        // negative. With 5 items, Previous from 0 gives (0 + 4) % 5 = 4.
        i = (i + (how == Move::Next ? 1 : n - 1)) % n;
        focus(items[static_cast<size_t>(i)]);
        return;
    }
    // Picks the item with the lowest score in the wanted direction. along is the distance that way
    // and across the sideways offset.
    const Vec2 from = middle(current);
    Node* best = nullptr;
    float bestScore = 0.f;
    for (Node* item : items) {
        if (item == current) continue;
        const Vec2 d = middle(item) - from;
        float along = 0.f, across = 0.f;
        switch (how) {
        case Move::Left: along = -d.x, across = d.y; break;
        case Move::Right: along = d.x, across = d.y; break;
        case Move::Up: along = d.y, across = d.x; break;
        case Move::Down: along = -d.y, across = d.x; break;
        default: break;
        }
        // Leaves out items behind the current one or level with it.
        if (along <= 1.f) continue;
        // An item 100 straight ahead scores 100 and beats one 60 ahead and 30 to the side, which
        // scores 60 + 2 * 30 = 120.
        const float score = along + 2.f * std::fabs(across); // straight on beats diagonal
        // The strict comparison lets the earlier item in reading order win a tie.
        if (!best || score < bestScore) best = item, bestScore = score;
    }
    // With nothing that way the ring stays where it is, and handle still reports the key as used.
    if (best) focus(best);
}

bool FocusRing::handle(const KeyEvent& e) {
    if (e.kind == KeyEvent::Kind::PadAxis) {
        if (e.name != "leftx" && e.name != "lefty") return false;
        // The latch turns one push into one move: a value of 0.7 moves, a following 0.5 or 0.8
        // does nothing, and 0.2 makes the stick ready again.
        if (std::fabs(e.value) < kStickRelease) m_stickLatched = false;
        if (m_stickLatched || std::fabs(e.value) < kStickPress) return false;
        m_stickLatched = true;
        if (e.name == "leftx") move(e.value < 0 ? Move::Left : Move::Right);
        else move(e.value < 0 ? Move::Up : Move::Down); // the stick's y grows downwards
        return true;
    }
    if (!e.isDown()) return false;
    const bool key = e.kind == KeyEvent::Kind::KeyDown;
    const std::string& n = e.name;
    // Names are matched together with the event kind, so a pad button's name coming from the
    // keyboard is not taken for that button.
    if ((key && n == "Left") || (!key && n == "dpleft")) move(Move::Left);
    else if ((key && n == "Right") || (!key && n == "dpright")) move(Move::Right);
    else if ((key && n == "Up") || (!key && n == "dpup")) move(Move::Up);
    else if ((key && n == "Down") || (!key && n == "dpdown")) move(Move::Down);
    else if (key && n == "Tab") move(e.shift ? Move::Previous : Move::Next);
    else if ((key && (n == "Return" || n == "Keypad Enter" || n == "Space")) || (!key && n == "a")) {
        if (!press()) move(Move::Next); // nothing focused yet: show the ring first
    } else {
        return false;
    }
    return true;
}

} // namespace engine
