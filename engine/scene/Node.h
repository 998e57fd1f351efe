#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/base/Ref.h"

namespace engine {

class Action;
class Renderer;
class Scene;
class Texture;

/// A node of the scene graph. Coordinates are design units with the origin at the parent's
/// bottom-left corner and y up; `position` is where the node's anchor point sits in its parent.
/// Rotation is in degrees, clockwise. A parent retains its children; children are drawn and
/// visited in z-order, then in insertion order (children below z 0 under the node itself).
///
/// Actions and timers belong to the node from the moment they are started, on stage or not;
/// clean-up (cleanup(), or removal with clean-up, the default) stops them for the whole
/// subtree. A removed node is kept alive until the end of the frame, so a node may remove itself
/// from inside its own callback, timer or action.
class Node : public Ref {
public:
    static Node* create();

    /// Set-up after construction; `create()` calls it. Returns false when the set-up failed.
    virtual bool init();

    // --- hierarchy ---
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    const std::vector<Node*>& getChildren() const;
    size_t getChildrenCount() const { return m_children.size(); }
    /// Room for `count` children, for a node about to get them (an armature its bones).
    void reserveChildren(size_t count) { m_children.reserve(count); }
    Node* getParent() const { return m_parent; }
    /// Removes from the parent; with clean-up the node's actions and timers stop, recursively.
    /// A node removed inside its own callback lives on until the end of the frame.
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildren();
    void removeAllChildrenWithCleanup(bool cleanup);
    void reorderChild(Node* child, int localZOrder);
    /// Stops all actions and timers of this node and its subtree.
    virtual void cleanup();

    // --- identity ---
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    const std::string& getName() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }
    int getLocalZOrder() const { return m_localZOrder; }
    void setLocalZOrder(int z);
    /// Class name for scene dumps ("Node", "Sprite", …).
    virtual const char* typeName() const { return "Node"; }
    /// Free per-node user value.
    void* getUserData() const { return m_userData; }
    void setUserData(void* p) { m_userData = p; }

    // --- geometry ---
    virtual void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return m_position; }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }
    void setPositionX(float x) { setPosition(Vec2(x, m_position.y)); }
    void setPositionY(float y) { setPosition(Vec2(m_position.x, y)); }
    virtual void setAnchorPoint(const Vec2& a);
    const Vec2& getAnchorPoint() const { return m_anchor; }
    /// The anchor point in node space (anchor × content size).
    Vec2 getAnchorPointInPoints() const;
    virtual void setContentSize(const Size& s);
    const Size& getContentSize() const { return m_contentSize; }
    void setScale(float s);
    void setScale(float sx, float sy);
    void setScaleX(float sx);
    void setScaleY(float sy);
    /// The x scale (getScale() asserts nothing: it returns the x scale).
    float getScale() const { return m_scaleX; }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    void setRotation(float degrees);
    float getRotation() const { return m_rotation; }
    /// Layers and scenes ignore the anchor when placing themselves (their corner sits at position).
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchor; }

    /// Node space to parent space.
    AffineTransform getNodeToParentTransform() const;
    /// Node space to world (design) space.
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    /// convertToNodeSpace relative to the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    /// The node's rectangle (0,0,content size) in its parent's space (axis-aligned bounds).
    Rect getBoundingBox() const;

    // --- appearance ---
    virtual void setVisible(bool v) { m_visible = v; }
    bool isVisible() const { return m_visible; }
    /// A box in the node's own space that holds everything it and its children draw: a renderer
    /// that culls (Renderer::cullsOutsideView) skips the whole subtree when the box is off the
    /// view. None by default (always visited).
    void setDrawBounds(const Rect& localBounds) { m_drawBounds = localBounds, m_hasDrawBounds = true; }
    void clearDrawBounds() { m_hasDrawBounds = false; }
    virtual void setOpacity(uint8_t o) { m_opacity = o; }
    uint8_t getOpacity() const { return m_opacity; }
    virtual void setColor(const Color3B& c) { m_color = c; }
    const Color3B& getColor() const { return m_color; }
    /// When true (the default) the node's opacity multiplies into its children's.
    void setCascadeOpacityEnabled(bool on) { m_cascadeOpacity = on; }
    bool isCascadeOpacityEnabled() const { return m_cascadeOpacity; }
    void setCascadeColorEnabled(bool on) { m_cascadeColor = on; }
    bool isCascadeColorEnabled() const { return m_cascadeColor; }
    /// Opacity / colour as drawn: own value times what cascading ancestors pass down.
    uint8_t getDisplayedOpacity() const;
    Color3B getDisplayedColor() const;

    // --- lifecycle ---
    /// Called when the node (or an ancestor) joins the running scene.
    virtual void onEnter();
    /// Called when the node (or an ancestor) leaves the running scene.
    virtual void onExit();
    bool isRunning() const { return m_running; }

    // --- actions ---
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    /// Freezes this node's own timers, per-frame update and actions (not its children's) until
    /// resume(); ones started meanwhile wait too. Clean-up ends a pause.
    void pause();
    void resume();
    bool isPaused() const { return m_paused; }

    // --- scheduling (all callbacks get the elapsed time in seconds; never read the clock) ---
    /// Calls update(dt) every frame, ordered by priority then by scheduling order.
    void scheduleUpdate(int priority = 0);
    void unscheduleUpdate();
    virtual void update(float dt);
    /// A timer by key: every `interval` s (0 = every frame), `repeat` extra times after the
    /// first (-1 = for ever), first call after `delay` s. Re-scheduling a key replaces it.
    void schedule(std::function<void(float)> callback, float interval, int repeat, float delay,
                  const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();

    // --- drawing ---
    /// Draws this node and its subtree; `parentTransform` maps the parent's space to the world.
    virtual void visit(Renderer& renderer, const AffineTransform& parentTransform, uint8_t parentOpacity,
                       const Color3B& parentColor);
    /// Draws the node itself; `transform` maps node space to world space.
    virtual void draw(Renderer& renderer, const AffineTransform& transform, uint8_t opacity,
                      const Color3B& color);

    // --- scene dump ---
    /// Adds type-specific members to a JSON dump object (written by the headless runner):
    /// `"key":value` pairs separated by commas, no leading or trailing comma (use
    /// appendJsonMember). Subclasses call their base first.
    virtual void describe(std::string& jsonMembers) const;
    /// Appends `"key":rawJsonValue` to a describe() text, with a comma when needed.
    static void appendJsonMember(std::string& jsonMembers, const char* key, const std::string& rawJsonValue);
    /// Appends `"texturePixels":[w,h]`, the pixel size of the picture a node draws (which tells
    /// the set in use: a 66-unit bubble holds 132 x 132 pixels on a 2x screen); nothing for none.
    static void appendTexturePixels(std::string& jsonMembers, const Texture* texture);
    /// A JSON string literal (quoted, escaped) of any text.
    static std::string jsonQuote(const std::string& text);

protected:
    Node();
    ~Node() override;
    void sortChildrenIfNeeded() const;
    /// Detaches one child: onExit when running, optional cleanup, parent cleared. The caller
    /// takes it out of m_children; the child is then kept alive until the end of the frame.
    void childRemoved(Node* child, bool cleanup);

    mutable std::vector<Node*> m_children; // retained; sorted lazily by (z, arrival)
    mutable bool m_childrenDirty = false;
    Node* m_parent = nullptr; // weak
    int m_tag = -1;
    std::string m_name;
    int m_localZOrder = 0;
    uint64_t m_orderOfArrival = 0;
    void* m_userData = nullptr;
    // Action managers holding actions for this node: a look-up for a node with none (most of
    // a board's nodes, every frame) skips the managers' tables.
    friend class ActionManager;
    int m_actionHolders = 0;
    Vec2 m_position;
    Vec2 m_anchor;
    Size m_contentSize;
    float m_scaleX = 1.f, m_scaleY = 1.f;
    float m_rotation = 0.f;
    bool m_ignoreAnchor = false;
    bool m_visible = true;
    bool m_hasDrawBounds = false;
    Rect m_drawBounds;
    uint8_t m_opacity = 255;
    Color3B m_color;
    bool m_cascadeOpacity = true;
    bool m_cascadeColor = false;
    bool m_running = false;
    bool m_paused = false;

private:
    // sin/cos of the rotation, recomputed only when the rotation changes.
    mutable float m_trigRotation = 0.f;
    mutable float m_sin = 0.f, m_cos = 1.f;
};

} // namespace engine
