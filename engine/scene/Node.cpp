/*
 * Implements the tree a scene is made of, with the placement, appearance, lifecycle and drawing of
 * its nodes. A parent holds one reference to each child and the child a plain pointer back; adding
 * and removing keep the two in step and pass on onEnter, onExit and cleanup. Children are sorted
 * only when a lookup or a draw needs their order. Geometry is stored as plain values and turned
 * into a matrix on request, so a setter has nothing to invalidate. Actions and timers live in the
 * Director's managers, filed under the node as target. Drawing goes down from the root, handing
 * world transform, opacity and colour to each level.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/JsonText.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/schedule/Scheduler.h"

namespace engine {

namespace {

/// A copy of a child list for a walk that may change the list (onEnter, onExit, cleanup). The
/// walks nest as deep as the tree, and each depth keeps its buffer, so a walk allocates only
/// when a list is longer than any seen before at its depth. One game thread.
class ChildSnapshot {
public:
    // Takes the buffer at the current depth, then goes one deeper: a root's onEnter uses buffer 0
    // and the onEnter of a child called from that walk uses buffer 1. Snapshots must end in the
    // reverse order of their making, which holds for local variables.
    explicit ChildSnapshot(const std::vector<Node*>& children) {
        std::deque<std::vector<Node*>>& pool = buffers();
        if (depth() == pool.size()) pool.emplace_back();
        m_list = &pool[depth()];
        m_list->assign(children.begin(), children.end());
        ++depth();
    }
    ~ChildSnapshot() {
        // Clearing keeps the capacity, which the next walk at this depth reuses.
        m_list->clear();
        --depth();
    }
    // A copy would lower the depth a second time when it ends, and two walks would then share one
    // buffer.
    ChildSnapshot(const ChildSnapshot&) = delete;
    ChildSnapshot& operator=(const ChildSnapshot&) = delete;
    const std::vector<Node*>& list() const { return *m_list; }

private:
    // A deque: buffers stay where they are when deeper ones are added.
    static std::deque<std::vector<Node*>>& buffers() {
        static std::deque<std::vector<Node*>> pool;
        return pool;
    }
    static size_t& depth() {
        static size_t d = 0;
        return d;
    }
    std::vector<Node*>* m_list;
};

} // namespace

namespace {
uint64_t s_nextArrival = 1; // insertion order across the whole tree

// Product of two 0..255 fractions, rounded to the nearest: 128 and 128 give (16384 + 127) / 255 =
// 64. 255 leaves the other value exactly as it is, so opaque white changes nothing. The arithmetic
// is done in int, so it can't overflow.
uint8_t mul255(uint8_t a, uint8_t b) {
    return static_cast<uint8_t>((a * b + 127) / 255);
}

Color3B mulColor(const Color3B& a, const Color3B& b) {
    return {mul255(a.r, b.r), mul255(a.g, b.g), mul255(a.b, b.b)};
}

// Null once the Director's destructor has cleared its pointer; the calls that a late cleanup or
// node destructor makes check for that.
Scheduler* scheduler() {
    return Director::getInstance()->getScheduler();
}
ActionManager* actionManager() {
    return Director::getInstance()->getActionManager();
}
} // namespace

Node::Node() = default;

Node::~Node() {
    for (Node* child : m_children) {
        // A child that somebody else still retains lives on, so its pointer to this node has to go
        // first.
        child->m_parent = nullptr;
        child->release();
    }
    m_children.clear();
    // The action manager retains its targets, so normally nothing is left; timers are weak.
    Director* director = Director::getInstance();
    if (director->getScheduler()) director->getScheduler()->unscheduleAllForTarget(this);
}

// The new node's first reference goes to the release pool, which the Director clears at the end of
// a frame. A caller that wants the node longer must retain it or add it to a parent before then.
Node* Node::create() {
    Node* n = new Node();
    if (!n->init()) {
        n->release();
        return nullptr;
    }
    n->autorelease();
    return n;
}

bool Node::init() {
    return true;
}

// --- hierarchy ---

void Node::addChild(Node* child) {
    addChild(child, child ? child->m_localZOrder : 0, child ? child->m_tag : -1);
}

void Node::addChild(Node* child, int localZOrder) {
    addChild(child, localZOrder, child ? child->m_tag : -1);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) {
        ELOG_WARN("Node::addChild: null child ignored");
        return;
    }
    if (child == this || child->m_parent) {
        ELOG_WARN("Node::addChild: the node already has a parent (or is the parent itself); ignored");
        return;
    }
    // The child has no parent here, but it may be the root of the very tree this node is in, so
    // the whole chain upwards is checked.
    for (Node* p = m_parent; p; p = p->m_parent) {
        if (p == child) {
            ELOG_WARN("Node::addChild: adding an ancestor as a child would make a cycle; ignored");
            return;
        }
    }
    child->retain();
    child->m_parent = this;
    child->m_localZOrder = localZOrder;
    child->m_tag = tag;
    child->m_orderOfArrival = s_nextArrival++;
    m_children.push_back(child);
    m_childrenDirty = true;
    // Comes last, when the child is fully linked: its onEnter may look up its parent, or even
    // remove itself.
    if (m_running) child->onEnter();
}

// Looks at direct children only. When several share the tag, the one with the lowest z wins, and
// among equal z the one that arrived first.
Node* Node::getChildByTag(int tag) const {
    sortChildrenIfNeeded();
    for (Node* c : m_children)
        if (c->m_tag == tag) return c;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    sortChildrenIfNeeded();
    for (Node* c : m_children)
        if (c->m_name == name) return c;
    return nullptr;
}

// This is the live list, not a copy: adding or removing a child while looping over it invalidates
// the loop's iterators.
const std::vector<Node*>& Node::getChildren() const {
    sortChildrenIfNeeded();
    return m_children;
}

// Lower z first, earlier arrival first among equals. Children with (z, arrival) of (0, 5), (-1, 9)
// and (0, 3) end up as (-1, 9), (0, 3), (0, 5).
void Node::sortChildrenIfNeeded() const {
    if (!m_childrenDirty) return;
    m_childrenDirty = false;
    // (z, arrival) is unique per child, so the plain sort is deterministic.
    std::sort(m_children.begin(), m_children.end(), [](const Node* a, const Node* b) {
        return a->m_localZOrder != b->m_localZOrder ? a->m_localZOrder < b->m_localZOrder
                                                    : a->m_orderOfArrival < b->m_orderOfArrival;
    });
}

void Node::removeFromParent() {
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (m_parent) m_parent->removeChild(this, cleanup);
}

// The parent pointer is cleared last, so the child's onExit and cleanup can still reach the
// parent. The caller deals with the list and the reference.
void Node::childRemoved(Node* child, bool cleanup) {
    if (child->m_running) child->onExit();
    if (cleanup) child->cleanup();
    child->m_parent = nullptr;
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    // Searched from the end, where the children that came last are: a node holding thousands
    // of children mostly loses recent ones.
    auto found = std::find(m_children.rbegin(), m_children.rend(), child);
    if (found == m_children.rend()) return;
    // Keep it alive to the end of the frame: it may be removing itself from its own callback.
    child->retain();
    child->autorelease();
    childRemoved(child, cleanup);
    // onExit may have changed the list: find the child again.
    found = std::find(m_children.rbegin(), m_children.rend(), child);
    // When onExit or cleanup has already removed the child through a nested call, that call also
    // gave back the parent's reference; releasing again here would take one that belongs to
    // someone else.
    if (found != m_children.rend()) {
        // A reverse iterator's base() is one element further on: in {A, B, C} with B found,
        // found.base() is C and std::next(found).base() is B. Erasing keeps the order, so no new
        // sort is needed.
        m_children.erase(std::next(found).base());
        child->release();
    }
}

void Node::removeChildByTag(int tag, bool cleanup) {
    Node* child = getChildByTag(tag);
    if (child)
        removeChild(child, cleanup);
    else
        ELOG_DEBUG("Node::removeChildByTag: no child with tag %d", tag);
}

void Node::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<Node*> old;
    // The list is emptied before any callback runs. A child that removes itself in onExit is then
    // not found and not released twice, and children added by a callback go into the new list and
    // stay.
    old.swap(m_children);
    m_childrenDirty = false;
    for (Node* child : old) {
        child->autorelease(); // the parent's reference now ends with the frame
        childRemoved(child, cleanup);
    }
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->m_parent != this) return;
    child->m_localZOrder = localZOrder;
    // A fresh arrival number puts the child after its equals, so it is drawn above them even when
    // z is the same as before.
    child->m_orderOfArrival = s_nextArrival++;
    m_childrenDirty = true;
}

// With a parent the change must go through it, so that its list is marked for sorting. Without one
// the value is kept for addChild(child), which reads it.
void Node::setLocalZOrder(int z) {
    if (m_parent)
        m_parent->reorderChild(this, z);
    else
        m_localZOrder = z;
}

void Node::cleanup() {
    // Otherwise the paused flag would outlast the cleanup, and runAction would hand it on with any
    // action started when the node is used again.
    if (m_paused) resume();
    stopAllActions();
    unscheduleAllCallbacks();
    // A snapshot: a child's cleanup may remove siblings (they stay alive until the frame ends).
    ChildSnapshot children(m_children);
    for (Node* child : children.list())
        if (child->m_parent == this) child->cleanup();
}

// --- geometry ---

void Node::setPosition(const Vec2& p) {
    m_position = p;
}

void Node::setAnchorPoint(const Vec2& a) {
    m_anchor = a;
}

Vec2 Node::getAnchorPointInPoints() const {
    return {m_anchor.x * m_contentSize.width, m_anchor.y * m_contentSize.height};
}

void Node::setContentSize(const Size& s) {
    m_contentSize = s;
}

void Node::setScale(float s) {
    m_scaleX = m_scaleY = s;
}

void Node::setScale(float sx, float sy) {
    m_scaleX = sx;
    m_scaleY = sy;
}

void Node::setScaleX(float sx) {
    m_scaleX = sx;
}

void Node::setScaleY(float sy) {
    m_scaleY = sy;
}

void Node::setRotation(float degrees) {
    m_rotation = degrees;
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    m_ignoreAnchor = ignore;
}

// Rotation and scale make up a to d; the translation is then chosen so that the anchor point lands
// on the position.
AffineTransform Node::getNodeToParentTransform() const {
    // Sine and cosine are kept for the last angle used, so a node that only moves or scales
    // doesn't compute them again.
    if (m_rotation != m_trigRotation) {
        float rad = m_rotation * 3.14159265358979f / 180.f;
        m_sin = std::sin(rad);
        m_cos = std::cos(rad);
        m_trigRotation = m_rotation;
    }
    // Clockwise rotation in a y-up space, scale, both about the anchor point.
    AffineTransform t;
    t.a = m_cos * m_scaleX;
    t.b = -m_sin * m_scaleX;
    t.c = m_sin * m_scaleY;
    t.d = m_cos * m_scaleY;
    Vec2 ap = getAnchorPointInPoints();
    Vec2 pos = m_position;
    // The position then means the lower left corner, as long as the node is neither scaled nor
    // rotated; scale and rotation still work about the anchor point.
    if (m_ignoreAnchor) pos += ap;
    // With scale 2, no rotation, anchor point (50, 20) and position (100, 100): tx = 100 - 2 * 50
    // = 0 and ty = 100 - 2 * 20 = 60, so local (50, 20) maps to (100, 100).
    t.tx = pos.x - (t.a * ap.x + t.c * ap.y);
    t.ty = pos.y - (t.b * ap.x + t.d * ap.y);
    return t;
}

// Multiplies the parents' matrices on from the left up to the root, the same order visit uses.
// Nothing is cached, so each call costs one matrix per level.
AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = m_parent; p; p = p->m_parent)
        t = p->getNodeToParentTransform().concat(t);
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

// Measures from the anchor point instead of the lower left corner: in a 100 x 40 node anchored at
// its centre, that corner is (-50, -20).
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

// In the parent's space and from this node's own content size; children that stick out are not
// counted. All four corners are needed because rotation or a negative scale can make any of them
// the extreme: 100 x 40 turned by 90 degrees gives a box 40 wide and 100 high.
Rect Node::getBoundingBox() const {
    AffineTransform t = getNodeToParentTransform();
    const float w = m_contentSize.width, h = m_contentSize.height;
    const Vec2 corners[4] = {t.apply({0, 0}), t.apply({w, 0}), t.apply({w, h}), t.apply({0, h})};
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// --- appearance ---

uint8_t Node::getDisplayedOpacity() const {
    // The parent's flag decides, not this node's, and the recursion ends at the first parent that
    // doesn't cascade. The result matches what visit computes on its way down.
    if (m_parent && m_parent->m_cascadeOpacity) return mul255(m_opacity, m_parent->getDisplayedOpacity());
    return m_opacity;
}

Color3B Node::getDisplayedColor() const {
    if (m_parent && m_parent->m_cascadeColor) return mulColor(m_color, m_parent->getDisplayedColor());
    return m_color;
}

// --- lifecycle ---

void Node::onEnter() {
    // Set before the walk, so a child added by an onEnter further down is entered by addChild at
    // once; the check below then skips those already running.
    m_running = true;
    // A snapshot: an onEnter may add or remove children (added ones get onEnter from addChild).
    ChildSnapshot children(m_children);
    for (Node* child : children.list())
        if (child->m_parent == this && !child->m_running) child->onEnter();
}

void Node::onExit() {
    // Cleared first, so a child added during the exit is not entered.
    m_running = false;
    ChildSnapshot children(m_children);
    for (Node* child : children.list())
        if (child->m_parent == this && child->m_running) child->onExit();
}

// --- actions ---

Action* Node::runAction(Action* action) {
    if (!action) {
        ELOG_WARN("Node::runAction: null action ignored");
        return nullptr;
    }
    // Whether the node is running plays no part: an action can be started while a scene is still
    // being built. A paused node passes its state on with the action.
    actionManager()->addAction(action, this, m_paused);
    return action;
}

// Affects this node's own timers and actions; children carry on.
void Node::pause() {
    m_paused = true;
    scheduler()->pauseTarget(this);
    actionManager()->pauseTarget(this);
}

void Node::resume() {
    m_paused = false;
    scheduler()->resumeTarget(this);
    actionManager()->resumeTarget(this);
}

void Node::stopAllActions() {
    if (ActionManager* m = actionManager()) m->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    if (action) actionManager()->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    actionManager()->removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return actionManager()->getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return actionManager()->getNumberOfRunningActionsInTarget(this);
}

// --- scheduling ---

void Node::scheduleUpdate(int priority) {
    scheduler()->scheduleUpdate(this, priority);
}

void Node::unscheduleUpdate() {
    scheduler()->unscheduleUpdate(this);
}

void Node::update(float dt) {
    (void)dt;
}

void Node::schedule(std::function<void(float)> callback, float interval, int repeat, float delay,
                    const std::string& key) {
    // Filing the timer under this node lets cleanup and the destructor drop it with the others, so
    // a callback that captures the node doesn't outlast it there.
    scheduler()->schedule(std::move(callback), this, interval, repeat, delay, false, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, -1, 0.f, key);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    schedule(std::move(callback), 0.f, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    scheduler()->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return scheduler()->isScheduled(key, const_cast<Node*>(this));
}

void Node::unscheduleAllCallbacks() {
    if (Scheduler* s = scheduler()) s->unscheduleAllForTarget(this);
}

// --- drawing ---

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform, uint8_t parentOpacity,
                 const Color3B& parentColor) {
    if (!m_visible) return;
    const AffineTransform world = parentTransform.concat(getNodeToParentTransform());
    // Returns before the children are visited, so the draw bounds have to cover everything the
    // subtree draws, not just this node.
    if (m_hasDrawBounds && renderer.cullsOutsideView() && renderer.outsideView(world, m_drawBounds)) return;
    const uint8_t opacity = mul255(m_opacity, parentOpacity);
    const Color3B color = mulColor(m_color, parentColor);
    // Without cascading the children start again from 255, which cuts off the opacity of the
    // ancestors too, not only this node's.
    const uint8_t childOpacity = m_cascadeOpacity ? opacity : uint8_t(255);
    const Color3B childColor = m_cascadeColor ? color : Color3B::white();

    // The split at z 0 below relies on the negative ones coming first.
    sortChildrenIfNeeded();
    // Children below zero z are drawn under the node itself, the rest above it.
    size_t i = 0;
    // The count is taken once, so nothing called from here may add or remove children of this
    // node.
    const size_t n = m_children.size();
    for (; i < n && m_children[i]->m_localZOrder < 0; ++i)
        m_children[i]->visit(renderer, world, childOpacity, childColor);
    draw(renderer, world, opacity, color);
    for (; i < n; ++i)
        m_children[i]->visit(renderer, world, childOpacity, childColor);
}

void Node::draw(Renderer& renderer, const AffineTransform& transform, uint8_t opacity, const Color3B& color) {
    (void)renderer;
    (void)transform;
    (void)opacity;
    (void)color;
}

// --- scene dump ---

void Node::describe(std::string& jsonMembers) const {
    (void)jsonMembers;
}

// Builds the inside of a JSON object without its braces; a comma goes in only when a member is
// already there. The value is inserted as it is, so text must have been through jsonQuote first.
void Node::appendJsonMember(std::string& jsonMembers, const char* key, const std::string& rawJsonValue) {
    if (!jsonMembers.empty()) jsonMembers += ',';
    jsonMembers += jsonQuote(key ? key : "");
    jsonMembers += ':';
    jsonMembers += rawJsonValue;
}

// Reports the pixel size, not the design size, so the dump shows which density was used: 66 units
// drawn from a 2x file give [132,132].
void Node::appendTexturePixels(std::string& jsonMembers, const Texture* texture) {
    if (!texture) return;
    appendJsonMember(jsonMembers, "texturePixels",
                     "[" + std::to_string(texture->getPixelWidth()) + "," + std::to_string(texture->getPixelHeight()) + "]");
}

// The engine:: prefix is needed: the bare name would find this member and call itself without end.
std::string Node::jsonQuote(const std::string& text) { return engine::jsonQuote(text); }

} // namespace engine
