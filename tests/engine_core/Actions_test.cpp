/*
 * Steps nodes through whole frames and checks what their actions have done to them, and in which
 * frame callbacks fire. An action's first step only marks its time zero, so what is due after t
 * seconds shows on frame 60t + 1: 0.1 s means frame 7. Time advances with frames, or with
 * runFrames where the frame number itself is checked. Objects from create outlast the first frame
 * only if something holds them, hence the RefPtr around nodes that no scene or running action
 * keeps.
 */
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "CoreTest.h"
#include "engine/actions/Actions.h"
#include "engine/base/BlockPool.h"
#include "engine/scene/Scene.h"

using namespace engine;
using core_test::CoreTest;
using core_test::JournalNode;
using core_test::kFrame;

namespace {

// The counter belongs to this fixture, so frames does not move it; a test that records frame
// numbers has to step with runFrames.
class ActionsTest : public CoreTest {
protected:
    /// Frame number (from 1) of the frame being run by runFrames.
    int frame = 0;
    void runFrames(int n) {
        for (int i = 0; i < n; ++i) {
            ++frame;
            director()->mainLoop(kFrame);
        }
    }
    // The vector is held by reference and must outlive the action that carries the callback.
    std::function<void()> recordFrame(std::vector<int>& into) {
        return [this, &into] { into.push_back(frame); };
    }
};

// One row of the table test. An empty setUp leaves the node as created; probe must give as many
// numbers as middle and end hold, because they are compared index by index.
struct EndStateCase {
    const char* what;
    std::function<void(Node*)> setUp;
    std::function<FiniteTimeAction*()> make; // a 1 s action
    std::function<std::vector<float>(Node*)> probe;
    std::vector<float> middle, end;
};

std::vector<float> position(Node* n) {
    return {n->getPositionX(), n->getPositionY()};
}
std::vector<float> scale(Node* n) {
    return {n->getScaleX(), n->getScaleY()};
}
// The angle is read as stored, not wrapped into one turn, so a turn from 350 to 10 shows up as
// 370.
std::vector<float> rotation(Node* n) {
    return {n->getRotation()};
}
std::vector<float> opacity(Node* n) {
    return {float(n->getOpacity())};
}
std::vector<float> color(Node* n) {
    return {float(n->getColor().r), float(n->getColor().g), float(n->getColor().b)};
}
std::vector<float> visible(Node* n) {
    return {n->isVisible() ? 1.f : 0.f};
}

TEST_F(ActionsTest, EveryActionReachesItsEndStateThroughItsMiddle) {
    auto at = [](float x, float y) { return [x, y](Node* n) { n->setPosition(x, y); }; };
    // ScaleBy multiplies the scale it finds: 1.5 by 2 gives 3, with 2.25 halfway. Rows without a
    // setUp start from scale 1, angle 0, opacity 255 and white, so a fade to 55 stands at 155 in
    // the middle.
    const EndStateCase cases[] = {
        {"MoveTo",
         at(10, 20),
         [] { return MoveTo::create(1, Vec2(110, 220)); },
         position,
         {60, 120},
         {110, 220}},
        {"MoveBy",
         at(10, 20),
         [] { return MoveBy::create(1, Vec2(100, -20)); },
         position,
         {60, 10},
         {110, 0}},
        {"ScaleTo uniform", nullptr, [] { return ScaleTo::create(1, 3); }, scale, {2, 2}, {3, 3}},
        {"ScaleTo x/y", nullptr, [] { return ScaleTo::create(1, 2, 0.5f); }, scale, {1.5f, 0.75f}, {2, 0.5f}},
        {"ScaleBy",
         [](Node* n) { n->setScale(1.5f); },
         [] { return ScaleBy::create(1, 2); },
         scale,
         {2.25f, 2.25f},
         {3, 3}},
        {"ScaleBy x/y", nullptr, [] { return ScaleBy::create(1, 3, -1); }, scale, {2, 0}, {3, -1}},
        {"RotateTo the short way over 0",
         [](Node* n) { n->setRotation(350); },
         [] { return RotateTo::create(1, 10); },
         rotation,
         {360},
         {370}},
        {"RotateTo backwards", nullptr, [] { return RotateTo::create(1, -90); }, rotation, {-45}, {-90}},
        {"RotateBy",
         [](Node* n) { n->setRotation(10); },
         [] { return RotateBy::create(1, 720); },
         rotation,
         {370},
         {730}},
        {"FadeTo", nullptr, [] { return FadeTo::create(1, 55); }, opacity, {155}, {55}},
        {"FadeIn",
         [](Node* n) { n->setOpacity(0); },
         [] { return FadeIn::create(1); },
         opacity,
         {128},
         {255}},
        {"FadeOut", nullptr, [] { return FadeOut::create(1); }, opacity, {128}, {0}},
        {"TintTo",
         nullptr,
         [] { return TintTo::create(1, 0, 128, 255); },
         color,
         {128, 192, 255},
         {0, 128, 255}},
        {"BezierTo",
         at(10, 20),
         [] {
             // Two control points, then the end, as absolute places. Halfway, a cubic curve weighs
             // its four points 1/8, 3/8, 3/8 and 1/8, so y = 2.5 + 45 + 45 + 2.5 = 95.
             return BezierTo::create(1, BezierConfig{Vec2(10, 120), Vec2(110, 120), Vec2(110, 20)});
         },
         position,
         {60, 95},
         {110, 20}},
        {"BezierBy",
         at(10, 20),
         [] {
             // The same curve given as offsets from the start at (10, 20), hence the same middle
             // and end.
             return BezierBy::create(1, BezierConfig{Vec2(0, 100), Vec2(100, 100), Vec2(100, 0)});
         },
         position,
         {60, 95},
         {110, 20}},
        {"DelayTime changes nothing",
         at(1, 2),
         [] { return DelayTime::create(1); },
         position,
         {1, 2},
         {1, 2}},
        {"Show",
         [](Node* n) { n->setVisible(false); },
         [] {
             // Show takes no time of its own; the delay in front gives it the one-second length
             // the loop expects and lets the middle check see the node still hidden.
             return Sequence::create({DelayTime::create(1), Show::create()});
         },
         visible,
         {0},
         {1}},
        {"Hide",
         nullptr,
         [] {
             return Sequence::create({DelayTime::create(1), Hide::create()});
         },
         visible,
         {1},
         {0}},
        {"eased MoveBy",
         at(0, 0),
         [] { return EaseSineInOut::create(MoveBy::create(1, Vec2(100, 0))); },
         position,
         {50, 0},
         {100, 0}},
    };
    for (const EndStateCase& c : cases) {
        RefPtr<Node> n = Node::create();
        if (c.setUp) c.setUp(n.get());
        FiniteTimeAction* action = c.make();
        EXPECT_FLOAT_EQ(action->getDuration(), 1.f) << c.what;
        n->runAction(action);
        // The first step marks time zero, so t = 0.5 falls on frame 31 and the end on frame 61.
        frames(31);
        std::vector<float> mid = c.probe(n.get());
        // Stops one frame short: on frame 60 the action must still be running, and the single
        // frame after it must end it.
        frames(29);
        EXPECT_EQ(n->getNumberOfRunningActions(), 1u) << c.what;
        frames(1);
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u) << c.what;
        std::vector<float> end = c.probe(n.get());
        ASSERT_EQ(mid.size(), c.middle.size()) << c.what;
        for (size_t i = 0; i < mid.size(); ++i) {
            // The margin lets a middle of 127.5 match the 128 in the table, while 127 would fail.
            // The end has to match to float precision.
            EXPECT_NEAR(mid[i], c.middle[i], 0.6f) << c.what << " middle " << i;
            EXPECT_FLOAT_EQ(end[i], c.end[i]) << c.what << " end " << i;
        }
        n->cleanup();
    }
}

// Each move has to add its own share to wherever the node stands. If one wrote its start plus
// progress instead, it would wipe out what the other had added.
TEST_F(ActionsTest, MovesStackWithOtherMoves) {
    RefPtr<Node> n = Node::create();
    n->setPosition(10, 20);
    n->runAction(MoveBy::create(1, Vec2(100, 0)));
    n->runAction(MoveBy::create(0.5f, Vec2(0, 50)));
    frames(61);
    EXPECT_FLOAT_EQ(n->getPositionX(), 110);
    EXPECT_FLOAT_EQ(n->getPositionY(), 70);
}

// Time zero is frame 1, 0.1 s is 6 frames later and 0.05 s another 3. Callbacks side by side share
// a frame. Running on to frame 15 would show up a second firing.
TEST_F(ActionsTest, InstantsInASequenceFireOnceAtTheirTime) {
    std::vector<int> a, b, c, d;
    RefPtr<Node> n = Node::create();
    n->runAction(Sequence::create({CallFunc::create(recordFrame(a)), DelayTime::create(0.1f),
                                   CallFunc::create(recordFrame(b)), CallFunc::create(recordFrame(c)),
                                   DelayTime::create(0.05f), CallFunc::create(recordFrame(d))}));
    runFrames(15);
    EXPECT_EQ(a, std::vector<int>{1});
    EXPECT_EQ(b, std::vector<int>{7}); // 0.1 s after the time-zero frame
    EXPECT_EQ(c, std::vector<int>{7});
    EXPECT_EQ(d, std::vector<int>{10});
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, ALongFrameStillFiresEveryPartExactlyOnce) {
    int calls = 0;
    RefPtr<Node> n = Node::create();
    n->setPosition(0, 0);
    n->runAction(Sequence::create({MoveBy::create(0.2f, Vec2(10, 0)), CallFunc::create([&] { ++calls; }),
                                   MoveBy::create(0.2f, Vec2(0, 10)), CallFunc::create([&] { ++calls; })}));
    frames(1);
    // One step of 5 s jumps over the whole 0.4 s sequence. Each move passed over still needs its
    // final step and each callback its call, or the node would stop short of (10, 10).
    director()->mainLoop(5.f);
    EXPECT_EQ(calls, 2);
    EXPECT_FLOAT_EQ(n->getPositionX(), 10);
    EXPECT_FLOAT_EQ(n->getPositionY(), 10);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, AZeroDurationSequenceCompletesInItsFirstFrame) {
    std::vector<std::string> order;
    RefPtr<Node> n = Node::create();
    n->setVisible(false);
    // Every part takes no time, so all of them, the nested sequence and the repeat too, run in
    // list order within one frame. Show stands before the nested callback, which must therefore
    // find the node visible.
    auto* seq = Sequence::create({CallFunc::create([&] { order.push_back("first"); }), Show::create(),
                                  Sequence::create({CallFuncN::create([&](Node* t) {
                                      order.push_back(t == n.get() && t->isVisible() ? "nested sees target"
                                                                                     : "wrong");
                                  })}),
                                  Repeat::create(CallFunc::create([&] { order.push_back("again"); }), 3)});
    EXPECT_FLOAT_EQ(seq->getDuration(), 0.f);
    n->runAction(seq);
    frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "nested sees target", "again", "again", "again"}));
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    frames(1);
    EXPECT_EQ(order.size(), 5u);
}

// A round of 0.05 s is 3 frames: 4, 7, 10. One of 0.1 s is 6 frames: 7, 13 and on to 61. The even
// gaps show that no frame is lost to a new time zero between rounds.
TEST_F(ActionsTest, RepeatRunsItsRoundsAndRepeatForeverKeepsGoing) {
    std::vector<int> rounds, forever;
    RefPtr<Node> n = Node::create();
    n->runAction(Repeat::create(
        Sequence::create({DelayTime::create(0.05f), CallFunc::create(recordFrame(rounds))}), 3));
    n->runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(0.1f), CallFunc::create(recordFrame(forever))})));
    runFrames(61);
    EXPECT_EQ(rounds, (std::vector<int>{4, 7, 10}));
    EXPECT_EQ(forever, (std::vector<int>{7, 13, 19, 25, 31, 37, 43, 49, 55, 61}));
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);

    // Positions carry over between rounds: 6 rounds of +10 in 0.5 s each over 3 s.
    RefPtr<Node> m = Node::create();
    m->runAction(RepeatForever::create(MoveBy::create(0.5f, Vec2(10, 0))));
    frames(181);
    EXPECT_NEAR(m->getPositionX(), 60, 0.01f);
}

TEST_F(ActionsTest, RepeatOfMovesEndsExactlyAtTheSum) {
    RefPtr<Node> n = Node::create();
    n->runAction(Repeat::create(MoveBy::create(0.1f, Vec2(3, 0)), 5));
    frames(60);
    EXPECT_FLOAT_EQ(n->getPositionX(), 15);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, SpawnRunsPartsTogetherAndEachEndsOnce) {
    int calls = 0;
    RefPtr<Node> n = Node::create();
    // A spawn lasts as long as its longest part: 1 s here, though the fade ends at 0.5 s.
    auto* spawn = Spawn::create(
        {MoveBy::create(1, Vec2(100, 0)), FadeTo::create(0.5f, 0), CallFunc::create([&] { ++calls; })});
    EXPECT_FLOAT_EQ(spawn->getDuration(), 1.f);
    n->runAction(spawn);
    frames(31);
    EXPECT_EQ(n->getOpacity(), 0);
    EXPECT_NEAR(n->getPositionX(), 50, 0.01f);
    n->setOpacity(200); // the fade is over and no longer touches the opacity
    frames(30);
    EXPECT_EQ(n->getOpacity(), 200);
    EXPECT_FLOAT_EQ(n->getPositionX(), 100);
    EXPECT_EQ(calls, 1);
}

TEST_F(ActionsTest, EasingKeepsItsEndpoints) {
    // The curve is called directly, without running the action; the delay is only there to be
    // wrapped. The raw pointers last because no frame runs while the table is in use. At 0.5 the
    // sine stands at 45 degrees, so sine in gives 1 - 0.7071 = 0.2929.
    struct EaseCase {
        const char* what;
        ActionEase* ease;
        float half;
    };
    const EaseCase cases[] = {
        {"sine in", EaseSineIn::create(DelayTime::create(1)), 1.f - std::sqrt(0.5f)},
        {"sine out", EaseSineOut::create(DelayTime::create(1)), std::sqrt(0.5f)},
        {"sine in-out", EaseSineInOut::create(DelayTime::create(1)), 0.5f},
    };
    for (const EaseCase& c : cases) {
        EXPECT_NEAR(c.ease->ease(0.f), 0.f, 1e-6f) << c.what;
        EXPECT_NEAR(c.ease->ease(1.f), 1.f, 1e-6f) << c.what;
        EXPECT_NEAR(c.ease->ease(0.5f), c.half, 1e-5f) << c.what;
        float previous = 0.f;
        for (int i = 1; i <= 20; ++i) { // rising all the way
            float v = c.ease->ease(i / 20.f);
            EXPECT_GE(v, previous) << c.what;
            previous = v;
        }
    }
    // The plus sign turns each lambda into a plain function pointer. Without it the three would
    // have different types and the braced list could not be looped over.
    for (auto make : {+[](ActionInterval* a) -> ActionInterval* { return EaseSineIn::create(a); },
                      +[](ActionInterval* a) -> ActionInterval* { return EaseSineOut::create(a); },
                      +[](ActionInterval* a) -> ActionInterval* { return EaseSineInOut::create(a); }}) {
        RefPtr<Node> n = Node::create();
        n->setPosition(0.1f, 0.3f);
        // These decimals have no exact float form, so start plus difference could miss the goal in
        // the last digit; the final step has to land on the goal itself.
        n->runAction(make(MoveTo::create(0.5f, Vec2(0.7f, 123.4f))));
        frames(1);
        EXPECT_EQ(n->getPosition(), Vec2(0.1f, 0.3f));
        frames(30);
        EXPECT_EQ(n->getPosition(), Vec2(0.7f, 123.4f)); // exactly, not nearly
    }
}

TEST_F(ActionsTest, StopByTagStopsOnlyThatAction) {
    RefPtr<Node> n = Node::create();
    Action* move = MoveBy::create(1, Vec2(60, 0));
    move->setTag(999999);
    Action* turn = RotateBy::create(1, 60);
    turn->setTag(2);
    n->runAction(move);
    n->runAction(turn);
    EXPECT_EQ(n->getActionByTag(999999), move);
    // Frame 1 is time zero, so 11 frames are 10 frames of motion. The turn goes on for 10 more,
    // which makes 20 frames at 1 degree each.
    frames(11);
    n->stopActionByTag(999999);
    EXPECT_EQ(n->getActionByTag(999999), nullptr);
    EXPECT_EQ(n->getActionByTag(2), turn);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    float x = n->getPositionX();
    frames(10);
    EXPECT_FLOAT_EQ(n->getPositionX(), x);
    EXPECT_NEAR(n->getRotation(), 20, 1e-3f);
    n->stopAction(turn);
    n->stopActionByTag(12345); // nothing with that tag: no effect
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, ActionsAddedDuringTheUpdateStartNextFrame) {
    std::vector<int> started;
    RefPtr<Node> early = Node::create();
    RefPtr<Node> busy = Node::create();
    busy->runAction(RepeatForever::create(RotateBy::create(1, 1)));
    early->runAction(CallFunc::create([&] {
        busy->runAction(CallFunc::create(recordFrame(started)));  // a target later in the list
        early->runAction(CallFunc::create(recordFrame(started))); // its own target
        // Nothing here holds the new node; its action has to keep it alive until frame 2.
        Node* fresh = Node::create();
        fresh->runAction(CallFunc::create(recordFrame(started))); // a new target
    }));
    runFrames(3);
    EXPECT_EQ(started, (std::vector<int>{2, 2, 2}));
}

TEST_F(ActionsTest, RemoveSelfInsideASequenceIsSafe) {
    Scene* scene = Scene::create();
    director()->runWithScene(scene);
    JournalNode* n = JournalNode::create("n", &journal);
    scene->addChild(n);
    // RemoveSelf cleans up the node in the middle of its own sequence. The callback after it still
    // has to run in that frame, on a node without a parent but not yet deleted.
    n->runAction(
        Sequence::create({DelayTime::create(0.05f), RemoveSelf::create(), CallFuncN::create([this](Node* t) {
                              journal.push_back(t->getParent() ? "still attached" : "detached");
                          })}));
    n->runAction(RepeatForever::create(RotateBy::create(1, 90))); // stopped by the clean-up
    frames(4);
    EXPECT_EQ(journal, (std::vector<std::string>{"n:enter", "n:exit", "detached", "n:deleted"}));
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(director()->getActionManager()->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, StoppingEverythingFromInsideACallbackIsSafe) {
    int after = 0;
    RefPtr<Node> n = Node::create();
    // The sequence is stopped from inside its own step. The last callback stands behind a second
    // delay, due on frame 7, so 20 frames would reveal a sequence that went on after the stop.
    n->runAction(
        Sequence::create({DelayTime::create(0.05f), CallFuncN::create([](Node* t) { t->stopAllActions(); }),
                          DelayTime::create(0.05f), CallFunc::create([&] { ++after; })}));
    n->runAction(MoveBy::create(1, Vec2(10, 0)));
    frames(20);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, ClonesRunIndependently) {
    int calls = 0;
    auto* original =
        Sequence::create({MoveBy::create(0.5f, Vec2(10, 0)), CallFunc::create([&] { ++calls; })});
    original->setTag(7);
    RefPtr<Node> a = Node::create();
    RefPtr<Node> b = Node::create();
    a->runAction(original);
    // The clone keeps its own progress but shares the counter. After 15 frames of motion the
    // original is stopped at 5, before its callback, while the clone goes on to 10 and makes the
    // one call.
    b->runAction(original->clone());
    frames(16);
    a->stopAllActions();
    frames(30);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(a->getPositionX(), 5, 0.01f);
    EXPECT_FLOAT_EQ(b->getPositionX(), 10);
}

TEST_F(ActionsTest, RunningTheSameActionTwiceIsRefused) {
    RefPtr<Node> n = Node::create();
    Action* move = MoveBy::create(1, Vec2(60, 0));
    n->runAction(move);
    n->runAction(move);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(n->runAction(nullptr), nullptr);
}

TEST_F(ActionsTest, ActionsKeepTheirTargetAlive) {
    // A plain pointer, not a RefPtr: after the first frame the running action alone keeps the
    // node. The callback must come before the deletion, as the journal order shows.
    JournalNode* n = JournalNode::create("n", &journal);
    n->runAction(
        Sequence::create({DelayTime::create(0.1f), CallFunc::create([this] { journal.push_back("done"); })}));
    frames(10); // the pool let go at frame 1; the action manager still holds it
    EXPECT_EQ(journal, (std::vector<std::string>{"done", "n:deleted"}));
    EXPECT_EQ(liveSinceStart(), 0);
}

} // namespace

namespace {

TEST_F(ActionsTest, AnActionMadeInTheMemoryOfAFinishedOneStartsAsNew) {
    RefPtr<Node> n = Node::create();
    n->setPosition(0, 0);
    Action* first = MoveBy::create(0.2f, Vec2(10, 0));
    first->setTag(5);
    n->runAction(first);
    // Kept as a bare address to compare later; the action itself must not be touched after its
    // release.
    const void* firstMemory = first;
    frames(14);
    ASSERT_EQ(n->getNumberOfRunningActions(), 0u);
    ASSERT_FLOAT_EQ(n->getPositionX(), 10);
    frames(1); // the finished move is released after the frame it ended in

    // Actions take their memory from the block pool: the next move of that size gets the
    // block the finished one gave back, and must not inherit anything from it.
    Action* second = MoveBy::create(0.1f, Vec2(0, 5));
    if (BlockPool::keepsBlocks()) {
        EXPECT_EQ(static_cast<const void*>(second), firstMemory);
    }
    EXPECT_EQ(second->getTag(), Action::INVALID_TAG);
    EXPECT_EQ(second->getTarget(), nullptr);
    EXPECT_FALSE(second->isDone());
    n->runAction(second);
    EXPECT_EQ(n->getActionByTag(5), nullptr);
    // Three frames are 2/60 s of motion, a third of 0.1 s, so y is about 1.67. State left in the
    // block could show here as a move already done.
    frames(3);
    EXPECT_FLOAT_EQ(n->getPositionX(), 10);
    EXPECT_GT(n->getPositionY(), 0);
    EXPECT_LT(n->getPositionY(), 5);
    frames(5);
    EXPECT_FLOAT_EQ(n->getPositionY(), 5);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);

    // A sequence made again after one ran to its end runs its own parts, each once.
    int calls = 0;
    // The count must go up by exactly one a round, with nothing left over from the sequence
    // before.
    for (int round = 0; round < 2; ++round) {
        n->runAction(Sequence::create({DelayTime::create(0.05f), CallFunc::create([&] { ++calls; })}));
        frames(10);
        EXPECT_EQ(calls, round + 1);
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    }
}

} // namespace
