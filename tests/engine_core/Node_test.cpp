/*
 * Checks the scene node: child order and lookup, transforms, opacity and colour, entering and
 * leaving the stage, and what happens to a node's timers and actions. Tree tests build small
 * hierarchies and read them back or visit them with a recording renderer. Lifetime tests put nodes
 * in a running scene, step frames and compare the journal, since removed nodes stay alive until
 * the end of the frame. Nodes that must outlive a frame without a parent are held in a RefPtr.
 */
#include <cmath>
#include <string>
#include <vector>

#include "CoreTest.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/schedule/Scheduler.h"

using namespace engine;
using core_test::CoreTest;
using core_test::JournalNode;
using core_test::RecordingRenderer;

namespace {

class NodeTest : public CoreTest {};

// Turns a child list into names in the same order, so that a failed comparison prints something
// readable.
std::vector<std::string> names(const std::vector<Node*>& nodes) {
    std::vector<std::string> out;
    for (Node* n : nodes)
        out.push_back(n->getName());
    return out;
}

// Hands back a bare pointer without keeping a reference, so the tests give the node to a parent at
// once.
Node* named(const std::string& name) {
    Node* n = Node::create();
    n->setName(name);
    return n;
}

// Compares with a tolerance, because turning by 90 degrees through float sine and cosine does not
// give exact zeros.
void expectNear(const Vec2& got, const Vec2& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
}

// Children added as a0, b-1, c0, d2, e-1, f2 come out as b, e, a, c, d, f: sorted by z, with ties
// left in the order they were added.
TEST_F(NodeTest, ChildrenAreOrderedByZThenInsertion) {
    RefPtr<Node> parent = Node::create();
    struct Add {
        const char* name;
        int z;
    };
    for (Add a : {Add{"a", 0}, Add{"b", -1}, Add{"c", 0}, Add{"d", 2}, Add{"e", -1}, Add{"f", 2}})
        parent->addChild(named(a.name), a.z);
    EXPECT_EQ(names(parent->getChildren()), (std::vector<std::string>{"b", "e", "a", "c", "d", "f"}));

    // A reorder puts the child last among its new z.
    parent->reorderChild(parent->getChildByName("a"), 2);
    // Setting the z a child already has still counts as a reorder, so b moves behind e.
    parent->getChildByName("b")->setLocalZOrder(-1);
    EXPECT_EQ(names(parent->getChildren()), (std::vector<std::string>{"e", "b", "c", "d", "f", "a"}));
}

// Children below zero are drawn before their parent and the rest after it. An invisible node takes
// its whole subtree out of the drawing, so "hiddenChild" leaves no entry either.
TEST_F(NodeTest, DrawOrderPutsNegativeZUnderTheParent) {
    RefPtr<JournalNode> parent = JournalNode::create("p", &journal);
    parent->addChild(JournalNode::create("above", &journal), 1);
    parent->addChild(JournalNode::create("zero", &journal), 0);
    parent->addChild(JournalNode::create("under", &journal), -1);
    JournalNode* hidden = JournalNode::create("hidden", &journal);
    hidden->setVisible(false);
    hidden->addChild(JournalNode::create("hiddenChild", &journal));
    parent->addChild(hidden, 5);
    RecordingRenderer r;
    parent->visit(r, AffineTransform::identity(), 255, Color3B::white());
    EXPECT_EQ(journal, (std::vector<std::string>{"under:draw", "p:draw", "zero:draw", "above:draw"}));
}

// The third argument of addChild is the tag. A lookup that finds nothing gives null, so the result
// needs a check where the child may be missing.
TEST_F(NodeTest, TagsAndNamesFindChildren) {
    RefPtr<Node> parent = Node::create();
    Node* a = named("a");
    parent->addChild(a, 0, 7);
    parent->addChild(named("b"), 0, 8);
    EXPECT_EQ(parent->getChildByTag(7), a);
    EXPECT_EQ(parent->getChildByName("b")->getTag(), 8);
    EXPECT_EQ(parent->getChildByTag(9), nullptr);
    EXPECT_EQ(parent->getChildByName("zzz"), nullptr);
    parent->removeChildByTag(7);
    EXPECT_EQ(parent->getChildByTag(7), nullptr);
    // The removed child can still be read here because no frame has run since, so the pool has not
    // been cleared.
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
}

// Each of the four refused calls logs one line and leaves both trees as they were. Accepting the
// ancestor or the node itself would make a loop that a walk over the tree could never finish.
TEST_F(NodeTest, BadAdditionsAreRefused) {
    std::vector<std::string> lines;
    Log::setSink([&](LogLevel, const std::string& l) { lines.push_back(l); }, false);
    RefPtr<Node> a = Node::create();
    RefPtr<Node> b = Node::create();
    Node* child = Node::create();
    a->addChild(child);
    b->addChild(child);       // already has a parent
    child->addChild(a.get()); // ancestor: a cycle
    a->addChild(a.get());     // itself
    a->addChild(nullptr);
    // Replaced before the checks, as the sink holds a reference to the local vector.
    Log::setSink({});
    EXPECT_EQ(child->getParent(), a.get());
    EXPECT_EQ(b->getChildrenCount(), 0u);
    EXPECT_EQ(child->getChildrenCount(), 0u);
    EXPECT_EQ(a->getChildrenCount(), 1u);
    EXPECT_EQ(lines.size(), 4u);
}

// A node's settings and one point given in both spaces, so a row checks the conversion in each
// direction.
struct TransformCase {
    const char* what;
    Vec2 position, anchor;
    Size size;
    float sx, sy, rotation;
    bool ignoreAnchor;
    Vec2 nodePoint, worldPoint;
};

// A point is taken relative to the anchor, scaled, turned, then moved to the position. For "scaled
// about the anchor", (0, 0) becomes (-10, -5), then (-20, -15), then (80, 35). When the anchor is
// ignored for position, it is added back at the end: (-10, -5) doubles to (-20, -10), and adding
// (10, 5) gives (-10, -5).
TEST_F(NodeTest, TransformsPlaceTheAnchorAtThePosition) {
    const TransformCase cases[] = {
        {"identity", {0, 0}, {0, 0}, {10, 10}, 1, 1, 0, false, {3, 4}, {3, 4}},
        {"translated", {100, 50}, {0, 0}, {10, 10}, 1, 1, 0, false, {3, 4}, {103, 54}},
        {"centred anchor", {100, 50}, {0.5f, 0.5f}, {20, 10}, 1, 1, 0, false, {0, 0}, {90, 45}},
        {"anchor point sits at position",
         {100, 50},
         {0.5f, 0.5f},
         {20, 10},
         1,
         1,
         0,
         false,
         {10, 5},
         {100, 50}},
        {"scaled about the anchor", {100, 50}, {0.5f, 0.5f}, {20, 10}, 2, 3, 0, false, {0, 0}, {80, 35}},
        {"90 degrees is clockwise", {0, 0}, {0, 0}, {10, 10}, 1, 1, 90, false, {1, 0}, {0, -1}},
        {"rotated about the anchor",
         {100, 100},
         {0.5f, 0.5f},
         {20, 20},
         1,
         1,
         90,
         false,
         {20, 10},
         {100, 90}},
        {"rotated and scaled", {0, 0}, {0, 0}, {10, 10}, 2, 1, -90, false, {1, 0}, {0, 2}},
        {"ignore anchor: the corner is at position",
         {100, 50},
         {0.5f, 0.5f},
         {20, 10},
         1,
         1,
         0,
         true,
         {0, 0},
         {100, 50}},
        {"ignore anchor: scale still about the anchor",
         {0, 0},
         {0.5f, 0.5f},
         {20, 10},
         2,
         2,
         0,
         true,
         {0, 0},
         {-10, -5}},
    };
    for (const TransformCase& c : cases) {
        RefPtr<Node> n = Node::create();
        n->setContentSize(c.size);
        n->setAnchorPoint(c.anchor);
        n->setPosition(c.position);
        n->setScale(c.sx, c.sy);
        n->setRotation(c.rotation);
        n->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
        expectNear(n->convertToWorldSpace(c.nodePoint), c.worldPoint, c.what);
        // The way back needs an invertible transform, so no row uses a scale of 0.
        expectNear(n->convertToNodeSpace(c.worldPoint), c.nodePoint, c.what);
    }
}

// The child's anchor at (10, 0) is doubled to (20, 0), turned clockwise to (0, -20) and moved by
// (200, 300), which gives (200, 280). The AR calls measure from the anchor, the plain ones from
// the corner, so (5, 5) in a 10x10 node is the same point.
TEST_F(NodeTest, NestedTransformsAndConversionsRoundTrip) {
    RefPtr<Node> root = Node::create();
    Node* parent = Node::create();
    parent->setPosition(200, 300);
    parent->setScale(2.f);
    parent->setRotation(90);
    root->addChild(parent);
    Node* child = Node::create();
    child->setContentSize(Size(10, 10));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    child->setPosition(10, 0);
    parent->addChild(child);

    // The child's anchor is 10 units along the parent's x, which the parent turns to -y and doubles.
    expectNear(child->convertToWorldSpaceAR(Vec2()), Vec2(200, 280), "anchor in world");
    expectNear(child->convertToWorldSpace(Vec2(5, 5)), Vec2(200, 280), "same point without AR");
    expectNear(child->convertToNodeSpaceAR(Vec2(200, 280)), Vec2(), "back to the anchor");
    for (Vec2 p : {Vec2(0, 0), Vec2(-37.5f, 12), Vec2(640, 1100)})
        expectNear(child->convertToWorldSpace(child->convertToNodeSpace(p)), p, "round trip");

    AffineTransform w = child->getNodeToWorldTransform();
    // A transform joined with its inverse should give the identity. The translation gets a looser
    // limit because its terms are in the hundreds, where float rounding errors are larger.
    AffineTransform id = w.concat(child->getWorldToNodeTransform());
    EXPECT_NEAR(id.a, 1, 1e-5f);
    EXPECT_NEAR(id.b, 0, 1e-5f);
    EXPECT_NEAR(id.tx, 0, 1e-3f);
}

// Before turning, the box starts at 100 - 20 = 80 and 100 - 10 = 90. Halved and turned by 90
// degrees, 40x20 becomes 10x20 around (100, 100), so it spans 95 to 105 in x and 90 to 110 in y.
TEST_F(NodeTest, BoundingBoxIsInTheParentsSpace) {
    RefPtr<Node> n = Node::create();
    n->setContentSize(Size(40, 20));
    n->setAnchorPoint(Vec2(0.5f, 0.5f));
    n->setPosition(100, 100);
    Rect r = n->getBoundingBox();
    EXPECT_FLOAT_EQ(r.origin.x, 80);
    EXPECT_FLOAT_EQ(r.origin.y, 90);
    EXPECT_FLOAT_EQ(r.size.width, 40);
    n->setRotation(90);
    n->setScale(0.5f);
    r = n->getBoundingBox();
    EXPECT_NEAR(r.size.width, 10, 1e-4f);
    EXPECT_NEAR(r.size.height, 20, 1e-4f);
    EXPECT_NEAR(r.getMidX(), 100, 1e-4f);
    // These two points tell the turned box from the unturned one: y = 109 is inside just because
    // the long side now stands upright, and x = 110 is outside for the same reason.
    EXPECT_TRUE(r.containsPoint(Vec2(100, 109)));
    EXPECT_FALSE(r.containsPoint(Vec2(110, 100)));
}

// Opacities multiply down the tree: 128 * 128 / 255 is about 64, and the grandchild, with full
// opacity of its own, keeps that 64.
TEST_F(NodeTest, OpacityCascadesAndColourOnlyWhenAsked) {
    RefPtr<JournalNode> parent = JournalNode::create("p", &journal);
    JournalNode* child = JournalNode::create("c", &journal);
    JournalNode* grandchild = JournalNode::create("g", &journal);
    parent->addChild(child);
    child->addChild(grandchild);
    parent->setOpacity(128);
    child->setOpacity(128);
    parent->setColor(Color3B(255, 0, 0));
    child->setColor(Color3B(0, 255, 255));
    RecordingRenderer r;

    parent->visit(r, AffineTransform::identity(), 255, Color3B::white());
    EXPECT_EQ(child->lastOpacity, 64);
    EXPECT_EQ(grandchild->lastOpacity, 64);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->lastColor, Color3B(0, 255, 255)); // colour does not cascade by default

    parent->setCascadeOpacityEnabled(false);
    parent->setCascadeColorEnabled(true);
    parent->visit(r, AffineTransform::identity(), 255, Color3B::white());
    // With the opacity cascade off, the child is back to its own 128. With the colour cascade on,
    // red times cyan leaves 0 in each channel.
    EXPECT_EQ(child->lastOpacity, 128);
    EXPECT_EQ(child->lastColor, Color3B(0, 0, 0));
    EXPECT_EQ(child->getDisplayedColor(), Color3B(0, 0, 0));
}

// A parent enters and exits before its children, and the children follow in order.
TEST_F(NodeTest, EnterAndExitReachTheWholeSubtree) {
    Scene* scene = Scene::create();
    JournalNode* a = JournalNode::create("a", &journal);
    a->addChild(JournalNode::create("a1", &journal));
    scene->addChild(a);
    director()->runWithScene(scene);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:enter", "a1:enter"}));
    EXPECT_TRUE(a->isRunning());

    journal.clear();
    a->addChild(JournalNode::create("late", &journal)); // joining a running tree enters at once
    a->removeFromParent();
    EXPECT_EQ(journal, (std::vector<std::string>{"late:enter", "a:exit", "a1:exit", "late:exit"}));
    // The node is detached but not yet deleted, so it may still be asked. After the next frame the
    // pointer is dead.
    EXPECT_FALSE(a->isRunning());
    frames(1);
    // Four entries from entering and leaving, plus three deletions.
    EXPECT_EQ(journal.size(), 7u); // and all three deleted at the end of the frame
}

// The callback goes on using n after the removal, so both the node and the running lambda that
// captured it must survive until the call returns. The deletion is noted last, when the frame
// ends.
TEST_F(NodeTest, ANodeRemovingItselfInItsOwnCallbackLivesToTheEndOfTheFrame) {
    Scene* scene = Scene::create();
    director()->runWithScene(scene);
    JournalNode* n = JournalNode::create("n", &journal);
    scene->addChild(n);
    n->scheduleOnce(
        [n](float) {
            n->removeFromParent();
            n->note("after removal"); // still a valid object here
        },
        0.f, "bye");
    frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"n:enter", "n:exit", "n:after removal", "n:deleted"}));
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

// Cleaning up the parent also reaches the child: after one frame with a tick from each node, two
// more frames leave the count at 2.
TEST_F(NodeTest, CleanupStopsActionsAndTimersOfTheSubtree) {
    RefPtr<Node> parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    int calls = 0;
    // Each node gets one of the three kinds of work: an action, a repeating timer and a per-frame
    // update.
    for (Node* n : {parent.get(), child}) {
        n->runAction(RepeatForever::create(RotateBy::create(1.f, 90)));
        n->schedule([&](float) { ++calls; }, 0.f, "tick");
        n->scheduleUpdate();
    }
    frames(1);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(child->getNumberOfRunningActions(), 1u);

    parent->cleanup();
    frames(2);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(parent->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(child->isScheduled("tick"));
    EXPECT_EQ(director()->getScheduler()->updateCount(), 0u);
}

// Work given to a paused node is kept and starts on resume, whether it was added before or during
// the pause.
TEST_F(NodeTest, APausedNodeKeepsItsWorkWaiting) {
    RefPtr<Node> n = Node::create();
    RefPtr<Node> child = Node::create();
    n->addChild(child.get());
    int calls = 0, childCalls = 0;
    n->schedule([&](float) { ++calls; }, 0.f, "tick");
    child->schedule([&](float) { ++childCalls; }, 0.f, "tick");
    n->runAction(MoveBy::create(1.f, Vec2(60, 0)));
    frames(2);
    n->pause();
    n->runAction(RotateBy::create(0.1f, 90)); // waits as well
    n->scheduleOnce([&](float) { calls += 100; }, 0.f, "late");
    float x = n->getPositionX();
    frames(10);
    EXPECT_EQ(calls, 2);
    // 2 ticks before the pause plus 10 during it.
    EXPECT_EQ(childCalls, 12); // a pause is the node's own
    EXPECT_FLOAT_EQ(n->getPositionX(), x);
    EXPECT_FLOAT_EQ(n->getRotation(), 0.f);
    n->resume();
    frames(10);
    // 2 ticks before the pause, 10 after it, and 100 from the late one-shot timer.
    EXPECT_EQ(calls, 112);
    EXPECT_GT(n->getPositionX(), x);
    // The 0.1 second turn fits in the ten frames after the resume, while the one second move is
    // still under way.
    EXPECT_FLOAT_EQ(n->getRotation(), 90.f);

    n->pause();
    // Without this the pause would outlast the old work, and the timer added next would never
    // tick.
    n->cleanup(); // ends the pause with everything else
    EXPECT_FALSE(n->isPaused());
    n->schedule([&](float) { ++calls; }, 0.f, "again");
    frames(1);
    EXPECT_EQ(calls, 113);
}

// Passing false leaves the timers and actions in place, so they run on for a node with no parent.
// The RefPtr holds the child from the start, so the test does not depend on the parent for its
// life.
TEST_F(NodeTest, RemovalWithoutCleanupKeepsTheNodesWork) {
    RefPtr<Node> parent = Node::create();
    RefPtr<Node> child = Node::create();
    parent->addChild(child.get());
    child->runAction(MoveBy::create(1.f, Vec2(60, 0)));
    int calls = 0;
    child->schedule([&](float) { ++calls; }, 0.f, "tick");
    child->removeFromParentAndCleanup(false);
    frames(3);
    EXPECT_EQ(calls, 3);
    EXPECT_GT(child->getPositionX(), 0.f);
}

TEST_F(NodeTest, RemoveAllChildrenDetachesEveryChild) {
    Scene* scene = Scene::create();
    director()->runWithScene(scene);
    for (const char* name : {"a", "b", "c"})
        scene->addChild(JournalNode::create(name, &journal));
    // Drops the three enter entries, so what follows shows just the exits, in child order.
    journal.clear();
    scene->removeAllChildren();
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:exit", "b:exit", "c:exit"}));
    frames(1);
    // Three exits plus three deletions at the end of the frame.
    EXPECT_EQ(journal.size(), 6u);
}

// The position is the layer's bottom left corner, so the top right one is (5 + 100, 7 + 50) =
// (105, 57). Without a size, the layer takes the director's visible size.
TEST_F(NodeTest, ColorLayerDrawsOneQuadPolygonOfItsColour) {
    ColorLayer* layer = ColorLayer::create(Color4B(10, 20, 30, 200), 100, 50);
    layer->setPosition(5, 7);
    RefPtr<Scene> scene = Scene::create();
    scene->addChild(layer);
    RecordingRenderer r;
    scene->visit(r, AffineTransform::identity(), 255, Color3B::white());
    // An assert rather than an expect, because the lines below index the first polygon and would
    // read past an empty list.
    ASSERT_EQ(r.polygons.size(), 1u);
    EXPECT_EQ(r.polygons[0].color, Color4B(10, 20, 30, 200));
    ASSERT_EQ(r.polygons[0].points.size(), 4u);
    expectNear(r.polygons[0].points[0], Vec2(5, 7), "bottom left");
    expectNear(r.polygons[0].points[2], Vec2(105, 57), "top right");
    EXPECT_EQ(ColorLayer::create(Color4B(0, 0, 0, 255))->getContentSize(), director()->getVisibleSize());

    std::string members;
    // The text is appended as bare members without braces, so the caller can place it inside an
    // object of its own.
    layer->describe(members);
    EXPECT_EQ(members, "\"color\":[10,20,30,200]");
}

TEST_F(NodeTest, JsonHelpersEscapeText) {
    std::string members;
    Node::appendJsonMember(members, "a", "1");
    Node::appendJsonMember(members, "b", Node::jsonQuote("say \"hi\"\\\n\x01"));
    EXPECT_EQ(members, "\"a\":1,\"b\":\"say \\\"hi\\\"\\\\\\n\\u0001\"");
}

} // namespace
