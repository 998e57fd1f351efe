/*
 * Pins down when timers and per-frame updates run, and what happens when callbacks add, remove,
 * replace, pause or suspend them in the middle of a pass. Some tests step a Scheduler of their own
 * with hand-made targets, where the address of a local int serves as the owner. Others use nodes,
 * whose timers and updates go to the Director's scheduler and advance with its frames. In a frame
 * the timers go first, in scheduling order, and then the updates by rising priority.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "CoreTest.h"
#include "engine/schedule/Scheduler.h"

using namespace engine;
using core_test::CoreTest;
using core_test::JournalNode;
using core_test::kFrame;

namespace {

class SchedulerTest : public CoreTest {};

// `repeat` counts the calls after the first, so 0 means one call and 2 means three; -1 never ends.
// Interval and delay are in seconds, and an interval of 0 means every frame.
struct TimerCase {
    const char* what;
    float interval;
    int repeat;
    float delay;
    int framesRun;
    std::vector<int> expectedFrames; // frames (from 1) on which the callback runs
};

TEST_F(SchedulerTest, IntervalRepeatAndDelayCountFrameByFrame) {
    // A call falls on the first frame that reaches its time. 0.07 s lies between four frames
    // (0.067) and five (0.083), so it runs on frame 5. After a delay the first call comes at once,
    // without waiting an interval: 0.1 s is frame 6, and 0.05 s more is frame 9.
    const TimerCase cases[] = {
        {"every frame", 0.f, -1, 0.f, 4, {1, 2, 3, 4}},
        {"every 0.1 s is every sixth frame", 0.1f, -1, 0.f, 19, {6, 12, 18}},
        {"once after 0.07 s", 0.f, 0, 0.07f, 20, {5}},
        {"once at once", 0.f, 0, 0.f, 5, {1}},
        {"three calls 0.05 s apart", 0.05f, 2, 0.f, 20, {3, 6, 9}},
        {"delay then interval", 0.05f, 1, 0.1f, 20, {6, 9}},
        {"delay then every frame, three calls", 0.f, 2, 0.1f, 20, {6, 7, 8}},
    };
    for (const TimerCase& c : cases) {
        Scheduler s;
        int frame = 0;
        std::vector<int> got;
        int key = 0;
        s.schedule([&](float) { got.push_back(frame); }, &key, c.interval, c.repeat, c.delay, false, "t");
        // The loop steps the same variable that the callback captured, so each call records the
        // frame it ran in.
        for (frame = 1; frame <= c.framesRun; ++frame)
            s.update(kFrame);
        EXPECT_EQ(got, c.expectedFrames) << c.what;
        const bool endless = c.repeat < 0;
        // A timer with a limited count removes itself after its last call; an endless one must
        // still be there.
        EXPECT_EQ(s.isScheduled("t", &key), endless) << c.what;
    }
}

TEST_F(SchedulerTest, TimersMadeWhereFinishedOnesWereStartAfreshAndFreeWhatTheyHeld) {
    // One scheduler for every case, each case's timers gone before the next: the new timers take
    // the old ones' storage, and count their calls and delays from nothing.
    const TimerCase cases[] = {
        {"three calls 0.05 s apart", 0.05f, 2, 0.f, 20, {3, 6, 9}},
        {"once after 0.07 s", 0.f, 0, 0.07f, 20, {5}},
        {"delay then every frame, three calls", 0.f, 2, 0.1f, 20, {6, 7, 8}},
        {"every 0.1 s is every sixth frame", 0.1f, -1, 0.f, 19, {6, 12, 18}},
        {"once at once", 0.f, 0, 0.f, 5, {1}},
    };
    Scheduler s;
    int key = 0;
    for (const TimerCase& c : cases) {
        int frame = 0;
        std::vector<int> got;
        // The callback keeps a copy of this pointer, so a use count back at 1 shows that the
        // callback was really destroyed and not just left idle in reused storage.
        auto held = std::make_shared<int>(0);
        s.schedule([&, held](float) { got.push_back(frame); }, &key, c.interval, c.repeat, c.delay, false,
                   c.repeat < 0 ? "a much longer key than the others, for its own storage" : "t");
        for (frame = 1; frame <= c.framesRun; ++frame)
            s.update(kFrame);
        EXPECT_EQ(got, c.expectedFrames) << c.what;
        // The timers with a count are gone by now; this removes the endless one. The extra update
        // gives the scheduler a pass in which to drop what was removed before the counts are
        // checked.
        s.unscheduleAllForTarget(&key);
        s.update(kFrame);
        EXPECT_EQ(held.use_count(), 1) << c.what;
        EXPECT_EQ(s.timerCount(), 0u) << c.what;
    }
}

TEST_F(SchedulerTest, ALongFrameCatchesUpOnMissedCalls) {
    Scheduler s;
    int key = 0;
    std::vector<float> dts;
    s.schedule([&](float dt) { dts.push_back(dt); }, &key, 0.2f, -1, 0.f, false, "t");
    s.update(0.5f);
    // 0.5 s holds two whole intervals, each call being told 0.2 and not the length of the frame.
    // The 0.1 s left over is kept, so another 0.1 s completes the third.
    EXPECT_EQ(dts, (std::vector<float>{0.2f, 0.2f}));
    s.update(0.1f); // the 0.1 s left over plus this one
    EXPECT_EQ(dts.size(), 3u);
}

TEST_F(SchedulerTest, TimersRunInSchedulingOrderAndUpdatesByPriority) {
    RefPtr<JournalNode> late = JournalNode::create("late", &journal);
    RefPtr<JournalNode> early = JournalNode::create("early", &journal);
    RefPtr<JournalNode> first = JournalNode::create("first", &journal);
    // Scheduled with the highest number first, so the expected order can only come from sorting:
    // lower numbers run earlier, and equal ones keep the order in which they were scheduled.
    late->scheduleUpdate(5);
    early->scheduleUpdate(0);
    first->scheduleUpdate(-1);
    RefPtr<JournalNode> second = JournalNode::create("second", &journal);
    second->scheduleUpdate(0); // same priority as `early`: after it
    // The keys are out of alphabetical order on purpose of the check: t2, t1, t3 must come back as
    // scheduled. They also run before the update with priority -1, since priorities rank updates
    // only.
    for (const char* name : {"t2", "t1", "t3"})
        early->schedule([this, name](float) { journal.push_back(name); }, 0.f, name);
    frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"t2", "t1", "t3", "first:update", "early:update",
                                                 "second:update", "late:update"}));
}

TEST_F(SchedulerTest, RemovalInsideACallbackTakesEffectAtOnce) {
    Scheduler s;
    int a = 0, b = 0;
    std::vector<std::string> calls;
    s.schedule(
        [&](float) {
            calls.push_back("a");
            s.unschedule("b", &b); // later in the same frame: not called
            s.unschedule("a", &a); // itself: its callback finishes, never again
            calls.push_back("a still running");
        },
        &a, 0.f, -1, 0.f, false, "a");
    s.schedule([&](float) { calls.push_back("b"); }, &b, 0.f, -1, 0.f, false, "b");
    // In the first pass `b` is removed before its turn and `a` after its turn has begun; the
    // second pass shows that neither comes back.
    s.update(kFrame);
    s.update(kFrame);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "a still running"}));
    EXPECT_EQ(s.timerCount(), 0u);
}

TEST_F(SchedulerTest, TimersAddedInsideACallbackStartNextFrame) {
    Scheduler s;
    int owner = 0;
    std::vector<std::string> calls;
    int frame = 0;
    s.schedule(
        [&](float) {
            // The callback goes on using its captures after the additions, so growing the list
            // must not move or destroy the callback that is running.
            calls.push_back("outer" + std::to_string(frame));
            // Many additions: the timer list grows while this callback runs.
            for (int i = 0; i < 50; ++i)
                s.schedule([&](float) { calls.push_back("inner" + std::to_string(frame)); }, &owner, 0.f, 0,
                           0.f, false, "inner" + std::to_string(i));
        },
        &owner, 0.f, 0, 0.f, false, "outer");
    frame = 1;
    s.update(kFrame);
    // None of the fifty may run in the pass that added them, even though their interval and delay
    // are 0.
    EXPECT_EQ(calls, std::vector<std::string>{"outer1"});
    frame = 2;
    s.update(kFrame);
    // One outer call plus fifty inner ones. Each inner timer has its own key, because a key used
    // again for the same owner would replace the earlier timer.
    EXPECT_EQ(calls.size(), 51u);
    EXPECT_EQ(calls.back(), "inner2");
}

TEST_F(SchedulerTest, ReschedulingAKeyInsideItsOwnCallbackReplacesIt) {
    Scheduler s;
    int owner = 0;
    int oldCalls = 0, newCalls = 0;
    s.schedule(
        [&](float) {
            ++oldCalls;
            s.schedule([&](float) { ++newCalls; }, &owner, 0.f, -1, 0.f, false, "k");
        },
        &owner, 0.f, -1, 0.f, false, "k");
    // Frame 1 runs the old callback, which puts the new one under the same key; frames 2 and 3 run
    // the new one. That makes one old call, two new ones and a single timer left.
    for (int i = 0; i < 3; ++i)
        s.update(kFrame);
    EXPECT_EQ(oldCalls, 1);
    EXPECT_EQ(newCalls, 2);
    EXPECT_EQ(s.timerCount(), 1u);
}

// A node whose update runs a hook.
class HookNode : public Node {
public:
    static HookNode* create(std::string name, std::vector<std::string>* journal) {
        auto* n = new HookNode();
        n->setName(std::move(name));
        n->m_journal = journal;
        n->autorelease();
        return n;
    }
    void update(float) override {
        // The name is written before the hook runs, so a node counts as run even when its hook
        // suspends it.
        m_journal->push_back(getName());
        if (hook) hook();
    }
    std::function<void()> hook;

private:
    std::vector<std::string>* m_journal = nullptr;
};

TEST_F(SchedulerTest, UpdatesAddedOrRemovedDuringUpdatesAreSafe) {
    // The pointers keep the nodes alive across frames, since each frame's end takes away the
    // pool's reference.
    RefPtr<HookNode> a = HookNode::create("a", &journal);
    RefPtr<HookNode> b = HookNode::create("b", &journal);
    RefPtr<HookNode> c = HookNode::create("c", &journal);
    RefPtr<HookNode> d = HookNode::create("d", &journal);
    a->scheduleUpdate();
    b->scheduleUpdate();
    // `a` runs first because it was scheduled first at the same priority, so `b` still lies ahead
    // when it is removed. `c` sorts before `a`, a place this pass has already gone by.
    a->hook = [&] {
        b->unscheduleUpdate(); // later this frame: skipped
        c->scheduleUpdate(-5); // first called next frame, then before a
        a->hook = nullptr;
    };
    frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a"}));
    journal.clear();
    frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"c", "a"}));

    // A timer runs before the updates, so an update it schedules runs in the same frame.
    journal.clear();
    // The priority of 10 puts `d` behind both others, even though it joined only moments before
    // the updates began.
    d->scheduleOnce([&](float) { d->scheduleUpdate(10); }, 0.f, "late");
    frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"c", "a", "d"}));
}

TEST_F(SchedulerTest, SuspendingAndWakingDuringThePassActLikeFlagsReadOnTheSpot) {
    // 150 updates, so the ones touched lie in other words of the pass's bit set than the waker.
    std::vector<RefPtr<HookNode>> nodes;
    for (int i = 0; i < 150; ++i) {
        nodes.emplace_back(HookNode::create(std::to_string(i), &journal));
        nodes.back()->scheduleUpdate();
    }
    // The nodes scheduled their updates with the Director's scheduler, so the flags have to be set
    // on that one.
    Scheduler* s = Director::getInstance()->getScheduler();
    for (int i : {3, 70, 140}) s->setUpdateSuspended(nodes[i].get(), true);
    nodes[100]->hook = [&] {
        s->setUpdateSuspended(nodes[140].get(), false); // further on: runs in this pass
        s->setUpdateSuspended(nodes[3].get(), false);   // already passed: runs next frame
        s->setUpdateSuspended(nodes[120].get(), true);  // further on: skipped from now
        s->setUpdateSuspended(nodes[100].get(), true);  // itself, after this call
        nodes[100]->hook = nullptr;
    };
    // Whole names are compared, so "3" does not also count "30" or "103".
    auto ran = [&](const char* name) { return std::count(journal.begin(), journal.end(), name); };
    frames(1);
    // Three were suspended at the start, 140 was woken in time to run, and 120 was suspended
    // before its turn: 147 in all. Node 3 was woken too late to count.
    EXPECT_EQ(journal.size(), 150u - 3u + 1u - 1u);
    EXPECT_EQ(ran("140"), 1);
    EXPECT_EQ(ran("3"), 0);
    EXPECT_EQ(ran("70"), 0);
    EXPECT_EQ(ran("120"), 0);
    // Suspending itself does not undo the call under way; it takes effect from the next frame.
    EXPECT_EQ(ran("100"), 1);
    journal.clear();
    frames(1);
    EXPECT_EQ(ran("3"), 1);
    EXPECT_EQ(ran("100"), 0);
    EXPECT_EQ(ran("120"), 0);
    EXPECT_EQ(ran("70"), 0);
    // Now 70, 100 and 120 are out, while 3 and 140 are back, which makes 147 again.
    EXPECT_EQ(journal.size(), 150u - 3u);
    // The pass keeps priority order through the bit set.
    EXPECT_EQ(journal.front(), "0");
    EXPECT_EQ(journal.back(), "149");
}

TEST_F(SchedulerTest, PausedTargetsGetNothingUntilResumed) {
    Scheduler s;
    int owner = 0, other = 0;
    int mine = 0, theirs = 0;
    s.schedule([&](float) { ++mine; }, &owner, 0.f, -1, 0.f, false, "m");
    s.schedule([&](float) { ++theirs; }, &other, 0.f, -1, 0.f, false, "t");
    s.pauseTarget(&owner);
    // Pausing belongs to the target, not to the timers it had at that moment, so a later timer
    // must not slip past it.
    s.schedule([&](float) { ++mine; }, &owner, 0.f, -1, 0.f, false, "m2"); // joins paused
    s.update(kFrame);
    EXPECT_TRUE(s.isTargetPaused(&owner));
    EXPECT_EQ(mine, 0);
    EXPECT_EQ(theirs, 1);
    s.resumeTarget(&owner);
    s.update(kFrame);
    // Both timers run once each; the frame missed while paused is not made up for.
    EXPECT_EQ(mine, 2);
}

TEST_F(SchedulerTest, ADeletedNodeLeavesNoTimers) {
    int calls = 0;
    {
        RefPtr<Node> n = Node::create();
        n->schedule([&](float) { ++calls; }, 0.f, "t");
        n->scheduleUpdate();
        // This frame also drops the pool's reference. Without it the node would outlive the block,
        // and its timer would run again in the frames below.
        frames(1);
    }
    frames(2);
    // The single call is the one made inside the block. Deleting the node has to remove its timer
    // and its update, or the later frames would call into a dead object.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(director()->getScheduler()->timerCount(), 0u);
    EXPECT_EQ(director()->getScheduler()->updateCount(), 0u);
}

} // namespace
