/*
 * Checks how the Director maps window pixels to design points, what order a frame's steps run in,
 * and how scenes are swapped, drawn and torn down. The mapping tests set a frame size, then a
 * design size with a policy, and read back the visible size, scale and offset. The frame tests
 * hang nodes and callbacks on a scene, step the main loop by hand and compare a shared journal
 * with the expected order. All of them act on the one Director, which the fixture resets around
 * each test.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "CoreTest.h"
#include "engine/actions/ActionManager.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"
#include "engine/schedule/Scheduler.h"

using namespace engine;
using core_test::CoreTest;
using core_test::JournalNode;
using core_test::RecordingRenderer;

namespace {

class DirectorTest : public CoreTest {};

// One window with what it should give: the visible size is in design points, and the scale is
// window pixels per design point.
struct PolicyCase {
    const char* what;
    float frameW, frameH;
    ResolutionPolicy policy;
    Size visible;
    float scale;
};

TEST_F(DirectorTest, ResolutionPoliciesGiveTheVisibleSize) {
    // The fixed side sets the scale and the other side follows from it. Fixed width at 1080x2340:
    // 1080 / 720 = 1.5, and 2340 / 1.5 = 1560 points high. Fixed height at 768x1024: 1024 / 1280 =
    // 0.8, and 768 / 0.8 = 960 points wide.
    const PolicyCase cases[] = {
        {"450x800 window, fixed width", 450, 800, ResolutionPolicy::FixedWidth, {720, 1280}, 0.625f},
        {"1080x1920 phone, fixed width", 1080, 1920, ResolutionPolicy::FixedWidth, {720, 1280}, 1.5f},
        {"tall phone, fixed width", 1080, 2340, ResolutionPolicy::FixedWidth, {720, 1560}, 1.5f},
        {"4:3 tablet, fixed height", 768, 1024, ResolutionPolicy::FixedHeight, {960, 1280}, 0.8f},
        {"square, fixed height", 1000, 1000, ResolutionPolicy::FixedHeight, {1280, 1280}, 0.78125f},
    };
    for (const PolicyCase& c : cases) {
        director()->setFrameSize(c.frameW, c.frameH);
        director()->setDesignResolutionSize(720, 1280, c.policy);
        EXPECT_FLOAT_EQ(director()->getVisibleSize().width, c.visible.width) << c.what;
        EXPECT_FLOAT_EQ(director()->getVisibleSize().height, c.visible.height) << c.what;
        EXPECT_FLOAT_EQ(director()->getContentScale(), c.scale) << c.what;
        EXPECT_EQ(director()->getVisibleOrigin(), Vec2()) << c.what;
        // The window size in points is the visible size, not the design size passed in: the tall
        // phone reports 1560 high, not 1280.
        EXPECT_EQ(director()->getWinSize(), director()->getVisibleSize()) << c.what;
        EXPECT_EQ(director()->getResolutionPolicy(), c.policy) << c.what;
    }
}

TEST_F(DirectorTest, WindowPixelsBecomeDesignPoints) {
    director()->setFrameSize(450, 800);
    director()->setDesignResolutionSize(720, 1280, ResolutionPolicy::FixedWidth);
    // Window y grows downwards and design y upwards, so y is flipped after scaling: pixel row 400
    // is 400 / 0.625 = 640 points from the top, which is 1280 - 640 = 640 from the bottom.
    EXPECT_EQ(director()->convertToGL(Vec2(0, 0)), Vec2(0, 1280));      // top-left pixel
    EXPECT_EQ(director()->convertToGL(Vec2(450, 800)), Vec2(720, 0));   // bottom-right
    EXPECT_EQ(director()->convertToGL(Vec2(225, 400)), Vec2(360, 640)); // centre
}

TEST_F(DirectorTest, AFittedFrameKeepsTheViewAndLetterboxesIt) {
    director()->setFrameSize(450, 800);
    director()->setDesignResolutionSize(720, 1280, ResolutionPolicy::FixedWidth);
    // The smaller of the two ratios wins, so the whole view fits. For 900x800 they are 1.25 and
    // 0.625; at 0.625 the picture is 450 pixels wide, and the 450 left over split into 225 on each
    // side. For 450x1000 the picture is 800 high, leaving 100 below and above.
    struct Case {
        float w, h;
        float scale;
        Vec2 offset; // bars left and below, pixels
    } cases[] = {
        {900, 800, 0.625f, {225, 0}},  // wider: bars left and right
        {450, 1000, 0.625f, {0, 100}}, // taller: bars above and below
        {900, 1600, 1.25f, {0, 0}},    // same shape, bigger
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        director()->fitFrameSize(c.w, c.h);
        EXPECT_EQ(director()->getVisibleSize(), Size(720, 1280));
        EXPECT_EQ(director()->getFrameSize(), Size(c.w, c.h));
        EXPECT_FLOAT_EQ(director()->getContentScale(), c.scale);
        EXPECT_EQ(director()->getViewportOffset(), c.offset);
        // The view's corners and centre are where the picture is drawn.
        EXPECT_EQ(director()->convertToGL(Vec2(c.offset.x, c.h - c.offset.y)), Vec2(0, 0));
        // Equal bars keep the two centres together. At 450x1000 the view's bottom edge is pixel
        // row 900, so row 500 is (900 - 500) / 0.625 = 640 points up.
        EXPECT_EQ(director()->convertToGL(Vec2(c.w / 2, c.h / 2)), Vec2(360, 640));
        NullRenderer r;
        director()->drawScene(r);
        EXPECT_FLOAT_EQ(r.viewScale(), c.scale);
        // The renderer takes its origin in design points, so the bar is divided by the scale: 225
        // pixels at 0.625 put the left edge of the window at -360.
        EXPECT_EQ(r.viewOrigin(), Vec2(-c.offset.x / c.scale, -c.offset.y / c.scale));
    }
    // Choosing a policy again maps the frame without bars.
    director()->setDesignResolutionSize(720, 1280, ResolutionPolicy::FixedWidth);
    EXPECT_EQ(director()->getViewportOffset(), Vec2());
}

TEST_F(DirectorTest, AnEmptyFrameSizeFallsBackToTheDesignSize) {
    std::vector<std::string> lines;
    Log::setSink([&](LogLevel, const std::string& l) { lines.push_back(l); }, false);
    // One empty side is enough to trigger the fallback, although the height is usable. No design
    // size is set in this test, so 720x1280 is what the Director holds after its reset.
    director()->setFrameSize(0, 800);
    // The sink writes into the local `lines`, so it is taken off before anything can leave the
    // test.
    Log::setSink({});
    EXPECT_EQ(director()->getVisibleSize(), Size(720, 1280));
    EXPECT_FLOAT_EQ(director()->getContentScale(), 1.f);
    // One line of the Director's (the texture cache may add its own when the density changed
    // since an earlier test).
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("Director:", 0) == 0; }), 1);
}

// Notes every step of a frame, to check their order.
class FrameNode : public Node {
public:
    // The new node belongs to the release pool, so a caller must add it to a parent or retain it
    // before the frame ends. The journal is required: the methods below write to it without
    // checking.
    static FrameNode* create(const std::string& name, std::vector<std::string>* journal) {
        auto* n = new FrameNode();
        n->setName(name);
        n->m_journal = journal;
        n->autorelease();
        return n;
    }
    void update(float) override { m_journal->push_back(getName() + ":update"); }
    void onEnter() override {
        // The note is written before the base class acts, so it precedes whatever entering sets
        // off in there.
        m_journal->push_back(getName() + ":enter");
        Node::onEnter();
    }
    void onExit() override {
        m_journal->push_back(getName() + ":exit");
        Node::onExit();
    }

private:
    std::vector<std::string>* m_journal = nullptr;
};

TEST_F(DirectorTest, AFrameRunsTimersActionsUpdatesThenSceneChangeThenPool) {
    Scene* first = Scene::create();
    FrameNode* n = FrameNode::create("old", &journal);
    first->addChild(n);
    director()->runWithScene(first);
    // The update, the action and the timer are registered in the reverse of the order they are
    // expected to run in, so the journal shows the frame's order and not that of registration.
    n->scheduleUpdate();
    n->runAction(CallFunc::create([this] { journal.push_back("action"); }));
    n->scheduleOnce(
        [this](float) {
            journal.push_back("timer");
            Scene* next = Scene::create();
            next->addChild(FrameNode::create("new", &journal));
            // This only books the change. The old node still gets its action and update in this
            // frame, and the new scene, held by the pool when created, is taken over before the
            // pool is emptied.
            director()->replaceScene(next);
            EXPECT_NE(director()->getRunningScene(), next); // not yet
        },
        0.f, "go");
    frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"old:enter", "timer", "action", "old:update", "old:exit",
                                                 "new:enter"}));
    EXPECT_EQ(director()->getTotalFrames(), 1u);
    // The old scene was cleaned up: its node's update no longer runs.
    journal.clear();
    // The new node never scheduled an update, so any entry now would come from the old scene.
    frames(1);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(director()->getScheduler()->updateCount(), 0u);
}

TEST_F(DirectorTest, ASceneReplacedBeforeItCameInIsCleanedUp) {
    director()->runWithScene(Scene::create());
    // A scene built with an action under way on one of its nodes, then replaced in the same
    // frame before it ever ran (a level that leaves at once).
    Scene* skipped = Scene::create();
    JournalNode* n = JournalNode::create("skipped", &journal);
    skipped->addChild(n);
    // The delay of 0.05 s is three frames, so the ten frames run below would be ample for "late"
    // to show up if the action survived.
    n->runAction(Sequence::create({DelayTime::create(0.05f), CallFunc::create([this] { journal.push_back("late"); })}));
    n->schedule([this](float) { journal.push_back("tick"); }, 0.f, "t");
    director()->replaceScene(skipped);
    Scene* next = Scene::create();
    // No frame runs between the two replacements, so `skipped` never enters and gets no exit; its
    // actions and timers have to be removed by the replacement itself.
    director()->replaceScene(next);
    frames(10);
    EXPECT_EQ(director()->getRunningScene(), next);
    EXPECT_EQ(journal, (std::vector<std::string>{"skipped:deleted"})); // no tick, no late call, no enter
    EXPECT_EQ(director()->getActionManager()->getNumberOfRunningActions(), 0u);

    // Asking twice for the same scene, or for the running one, keeps it whole.
    RefPtr<Node> kept = Node::create();
    next->addChild(kept.get());
    kept->runAction(RepeatForever::create(RotateBy::create(1, 1)));
    director()->replaceScene(next);
    director()->replaceScene(next);
    Scene* last = Scene::create();
    // `next` is both the scene asked for and the one running. Treating it as skipped would stop
    // its actions while it is still on stage, so its one action must remain until the change takes
    // place.
    director()->replaceScene(last);
    EXPECT_EQ(director()->getActionManager()->getNumberOfRunningActionsInTarget(kept.get()), 1u);
    frames(1);
    EXPECT_EQ(director()->getRunningScene(), last);
}

TEST_F(DirectorTest, AStoppedLoopRunsNoFramesAndTheClockFollowsTheFrames) {
    int calls = 0;
    RefPtr<Node> n = Node::create();
    // The node is in no scene; its timer runs all the same, driven by the scheduler alone.
    n->schedule([&](float) { ++calls; }, 0.f, "t");
    director()->stopAnimation();
    frames(5);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Clock::nowMs(), 0);
    director()->startAnimation();
    frames(6);
    EXPECT_EQ(calls, 6);
    // Six frames of 1/60 s are 100 ms. The five frames run while stopped add nothing, neither then
    // nor as catching up later.
    EXPECT_EQ(Clock::nowMs(), 100);
    // The step counts as 0 but the frame still runs, so each of these two calls fires the timer
    // once, 6 to 8, while the clock stays put.
    director()->mainLoop(NAN); // a broken step is an empty frame
    director()->mainLoop(-1.f);
    EXPECT_EQ(Clock::nowMs(), 100);
    EXPECT_EQ(calls, 8);
}

TEST_F(DirectorTest, ResetTearsEverythingDown) {
    Scene* scene = Scene::create();
    scene->addChild(JournalNode::create("n", &journal));
    director()->runWithScene(scene);
    // Neither this action nor the timer below ever ends by itself, so only the reset can stop them
    // and let go of the scene.
    scene->runAction(RepeatForever::create(RotateBy::create(1, 1)));
    scene->schedule([](float) {}, 0.f, "t");
    Director::reset();
    // The node must leave the stage before it is deleted, and the journal belongs to the fixture,
    // so it is still there to take the last entry.
    EXPECT_EQ(journal, (std::vector<std::string>{"n:enter", "n:exit", "n:deleted"}));
    EXPECT_EQ(liveSinceStart(), 0);
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_EQ(director()->getScheduler()->timerCount(), 0u);
}

TEST_F(DirectorTest, DrawSceneSetsTheViewAndDrawsTheRunningScene) {
    director()->setFrameSize(450, 800);
    director()->setDesignResolutionSize(720, 1280, ResolutionPolicy::FixedWidth);
    Scene* scene = Scene::create();
    scene->addChild(ColorLayer::create(Color4B(1, 2, 3, 255)));
    director()->runWithScene(scene);
    NullRenderer r;
    // No main loop step is needed first: drawing works on the scene given to runWithScene. The
    // scale is 450 / 720 = 0.625, while the pixel size stays that of the window, not the visible
    // size in points.
    director()->drawScene(r);
    EXPECT_FLOAT_EQ(r.viewScale(), 0.625f);
    EXPECT_EQ(r.pixelSize(), Size(450, 800));
    EXPECT_EQ(r.framesBegun(), 1);
    EXPECT_EQ(r.framesEnded(), 1);
    EXPECT_EQ(r.frameCounts().polygons, 1);
}

} // namespace
