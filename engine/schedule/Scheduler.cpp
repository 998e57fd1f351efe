#include "engine/schedule/Scheduler.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/PoolAllocator.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {
// Frame times are sums of float steps; a timer due within a microsecond fires this frame, so an
// interval of 0.1 s fires on every sixth 1/60 s frame rather than drifting to the seventh.
constexpr double kDueTolerance = 1e-6;

// A timer is identified by target and key together, so two targets may use the same key without
// clashing.
struct Timer {
    void* target = nullptr;
    std::string key;
    std::function<void(float)> callback;
    double interval = 0.0;
    int repeat = -1; // extra calls after the first; -1 for ever
    double delay = 0.0;
    double elapsed = 0.0; // since the last call (or since scheduling)
    // Counts the first call too, so repeat = 2 ends the timer when this reaches 3.
    int executed = 0;
    // True until the delayed first call has been made; after that the timer runs on its interval
    // alone.
    bool useDelay = false;
    bool paused = false;
    bool removed = false;
};

struct UpdateEntry {
    Node* target = nullptr;
    int priority = 0;
    uint64_t order = 0;
    bool paused = false;
    bool suspended = false;
    bool removed = false;
};

// Orders by priority, then by the running number given at scheduling. That number is unique, so no
// two entries tie and the run order is fully determined.
bool updateBefore(const UpdateEntry& a, const UpdateEntry& b) {
    return a.priority != b.priority ? a.priority < b.priority : a.order < b.order;
}
} // namespace

struct Scheduler::Impl {
    // Timers are held by pointer: a callback may schedule more timers (growing the list) while
    // its own std::function is running.
    std::vector<std::unique_ptr<Timer>> timers;
    std::vector<UpdateEntry> updates;        // sorted by (priority, order)
    std::vector<UpdateEntry> pendingUpdates; // scheduled while updates run
    // One bit per entry of `updates`: set while it is neither removed, paused nor suspended. A
    // long level keeps thousands of resting armatures suspended; the update pass walks the set
    // bits instead of every entry.
    std::vector<uint64_t> active;
    // The targets with a live entry (at most one each), with that entry's place in the order:
    // taking a node off the stage asks for every node under it, and most of them never had an
    // update to find; the others find theirs by a binary search instead of a walk through the
    // thousands of entries of a long level.
    struct Place {
        int priority;
        uint64_t order;
    };
    // Its nodes come from the block pool: every armature coming on stage (a reload, a pop
    // effect) adds one and takes it away when it goes.
    std::unordered_map<const Node*, Place, std::hash<const Node*>, std::equal_to<const Node*>,
                       PoolAllocator<std::pair<const Node* const, Place>>>
        targets;
    std::vector<void*> pausedTargets;
    uint64_t nextOrder = 0;
    int timerDepth = 0;
    int updateDepth = 0;
    bool timersDirty = false;
    bool updatesDirty = false;
    // The first entry of `updates` marked removed since the last compaction (size() when none
    // is): in a long level the armatures that go are near the end of thousands of entries, and
    // the compaction starts there instead of walking the whole list.
    size_t firstRemoved = 0;

    bool isPaused(void* target) const {
        return std::find(pausedTargets.begin(), pausedTargets.end(), target) != pausedTargets.end();
    }

    // Timers taken off the list, kept for the next ones scheduled (a pop sequence schedules a
    // few per bubble): their storage and key buffers are reused instead of allocated anew.
    static constexpr size_t kSpareTimers = 64;
    std::vector<std::unique_ptr<Timer>> spareTimers;

    // A few are made with the scheduler, with room for a board's keys ("board_anim_" and a
    // movement name), so that the first pops of a level take theirs from here too.
    static constexpr size_t kTimersMadeAhead = 16;
    static constexpr size_t kKeyRoom = 48;

    Impl() {
        spareTimers.reserve(kSpareTimers);
        timers.reserve(kSpareTimers);
        for (size_t i = 0; i < kTimersMadeAhead; ++i) {
            spareTimers.push_back(std::make_unique<Timer>());
            spareTimers.back()->key.reserve(kKeyRoom);
        }
    }

    void compactTimers() {
        if (timerDepth > 0 || !timersDirty) return;
        timersDirty = false;
        size_t kept = 0;
        for (size_t i = 0; i < timers.size(); ++i) {
            if (!timers[i]->removed) {
                if (kept != i) timers[kept] = std::move(timers[i]);
                ++kept;
                continue;
            }
            std::unique_ptr<Timer> t = std::move(timers[i]);
            t->callback = nullptr;
            if (spareTimers.size() < kSpareTimers) spareTimers.push_back(std::move(t));
        }
        timers.resize(kept);
    }

    std::unique_ptr<Timer> newTimer() {
        if (spareTimers.empty()) return std::make_unique<Timer>();
        std::unique_ptr<Timer> t = std::move(spareTimers.back());
        spareTimers.pop_back();
        std::string key = std::move(t->key);
        *t = Timer{};
        t->key = std::move(key);
        return t;
    }

    static bool runs(const UpdateEntry& u) { return !u.removed && !u.paused && !u.suspended; }

    // After a flag of `u` changed: its bit follows, when it is an entry of `updates`.
    void sync(const UpdateEntry& u) {
        const std::less<const UpdateEntry*> before;
        if (updates.empty() || before(&u, updates.data()) || !before(&u, updates.data() + updates.size())) return;
        const size_t i = static_cast<size_t>(&u - updates.data());
        const uint64_t bit = uint64_t{1} << (i % 64);
        if (runs(u))
            active[i / 64] |= bit;
        else
            active[i / 64] &= ~bit;
    }

    // After the entries of `updates` from `first` on moved: their bits anew (a level that
    // schedules thousands of armatures one after the other adds each at the end).
    void rebuildActive(size_t first = 0) {
        first = std::min(first, updates.size());
        active.resize((updates.size() + 63) / 64);
        if (first % 64 != 0) active[first / 64] &= (uint64_t{1} << (first % 64)) - 1;
        for (size_t w = (first + 63) / 64; w < active.size(); ++w) active[w] = 0;
        for (size_t i = first; i < updates.size(); ++i)
            if (runs(updates[i])) active[i / 64] |= uint64_t{1} << (i % 64);
    }

    // The live entry of `target`, in `updates` or `pendingUpdates`; nullptr when it has none.
    UpdateEntry* liveEntry(const Node* target) {
        const auto found = targets.find(target);
        if (found == targets.end()) return nullptr;
        UpdateEntry probe;
        probe.priority = found->second.priority;
        probe.order = found->second.order;
        const auto at = std::lower_bound(updates.begin(), updates.end(), probe, updateBefore);
        if (at != updates.end() && at->order == probe.order)
            return !at->removed && at->target == target ? &*at : nullptr;
        for (UpdateEntry& u : pendingUpdates)
            if (!u.removed && u.target == target) return &u;
        return nullptr;
    }

    // Returns the index the entry took.
    size_t insertUpdate(const UpdateEntry& e) {
        auto at = std::upper_bound(updates.begin(), updates.end(), e, updateBefore);
        const auto placed = updates.insert(at, e); // may move the list: begin() only after it
        return static_cast<size_t>(placed - updates.begin());
    }

    // Marks an entry (of `updates` or `pendingUpdates`) removed; it leaves at the next compaction.
    void markRemoved(UpdateEntry& u) {
        u.removed = true;
        updatesDirty = true;
        const std::less<const UpdateEntry*> before;
        if (!updates.empty() && !before(&u, updates.data()) && before(&u, updates.data() + updates.size()))
            firstRemoved = std::min(firstRemoved, static_cast<size_t>(&u - updates.data()));
        sync(u);
    }

    void compactUpdates() {
        if (updateDepth > 0) return;
        bool moved = false;
        size_t first = updates.size(); // the first entry that moved
        if (updatesDirty) {
            updatesDirty = false;
            first = std::min(firstRemoved, updates.size());
            const auto gone = std::remove_if(updates.begin() + static_cast<std::ptrdiff_t>(first), updates.end(),
                                             [](const UpdateEntry& u) { return u.removed; });
            moved = gone != updates.end();
            updates.erase(gone, updates.end());
        }
        firstRemoved = updates.size();
        if (!pendingUpdates.empty()) {
            for (const UpdateEntry& e : pendingUpdates)
                if (!e.removed) first = std::min(first, insertUpdate(e));
            pendingUpdates.clear();
            moved = true;
        }
        if (moved) rebuildActive(first);
    }

    // Calls the timer as often as it is due; marks it removed once its calls are used up.
    static void runTimer(Timer& t, float dt) {
        t.elapsed += dt;
        // The first call of a delayed timer gets the whole time waited, and what exceeds the delay
        // counts towards the interval. With delay 0.5, interval 0.2 and a step of 0.8, the
        // callback gets 0.8, 0.3 is left over, and the loop below calls once more with 0.2,
        // leaving 0.1.
        if (t.useDelay) {
            if (t.elapsed + kDueTolerance < t.delay) return;
            float passed = static_cast<float>(t.elapsed);
            t.elapsed -= t.delay;
            if (t.elapsed < 0.0) t.elapsed = 0.0;
            t.useDelay = false;
            ++t.executed;
            t.callback(passed);
            // The callback may have unscheduled its own timer, so the flag is read again before
            // anything else is done with it.
            if (t.removed) return;
            if (t.repeat >= 0 && t.executed > t.repeat) {
                t.removed = true;
                return;
            }
            if (t.interval <= 0.0) return; // every frame from the next one on
        }
        // Without an interval there is one call per frame however long the frame was, and it gets
        // all the time gathered.
        if (t.interval <= 0.0) {
            ++t.executed;
            float passed = static_cast<float>(t.elapsed);
            t.elapsed = 0.0;
            t.callback(passed);
            if (!t.removed && t.repeat >= 0 && t.executed > t.repeat) t.removed = true;
            return;
        }
        // A long frame is caught up with several calls, each given the nominal interval rather
        // than the frame time: interval 0.1 and a step of 0.35 give three calls and leave 0.05.
        while (t.elapsed + kDueTolerance >= t.interval) {
            t.elapsed -= t.interval;
            // The tolerance lets a timer fire slightly early, which would otherwise leave a tiny
            // negative remainder.
            if (t.elapsed < 0.0) t.elapsed = 0.0;
            ++t.executed;
            t.callback(static_cast<float>(t.interval));
            if (t.removed) return;
            if (t.repeat >= 0 && t.executed > t.repeat) {
                t.removed = true;
                return;
            }
        }
    }
};

Scheduler::Scheduler() : m_impl(new Impl) {}

Scheduler::~Scheduler() {
    delete m_impl;
}

void Scheduler::update(float dt) {
    updateTimers(dt);
    updateUpdates(dt);
}

void Scheduler::updateTimers(float dt) {
    Impl& m = *m_impl;
    ++m.timerDepth;
    // Timers added by a callback wait for the next frame.
    const size_t count = m.timers.size();
    for (size_t i = 0; i < count; ++i) {
        // The reference stays valid when a callback grows the vector, because the vector holds
        // pointers and nothing is erased at this depth.
        Timer& t = *m.timers[i];
        if (t.removed || t.paused) continue;
        Impl::runTimer(t, dt);
        if (t.removed) m.timersDirty = true;
    }
    --m.timerDepth;
    m.compactTimers();
}

void Scheduler::updateUpdates(float dt) {
    Impl& m = *m_impl;
    ++m.updateDepth;
    // Entries are only marked during the loop (new ones wait in pendingUpdates), so indices and
    // the bit words hold. A word is read again after each call: an update may wake or stop an
    // entry further on, which then runs (or not) in this pass as its flags say.
    const size_t count = m.updates.size();
    for (size_t w = 0; w * 64 < count; ++w) {
        uint64_t passed = 0; // the bits of this word up to the last entry run
        for (;;) {
            const uint64_t bits = m.active[w] & ~passed;
            if (bits == 0) break;
            const int b = std::countr_zero(bits);
            passed = b == 63 ? ~uint64_t{0} : (uint64_t{2} << b) - 1;
            m.updates[w * 64 + static_cast<size_t>(b)].target->update(dt);
        }
    }
    --m.updateDepth;
    m.compactUpdates();
}

void Scheduler::scheduleUpdate(Node* target, int priority) {
    if (!target) return;
    Impl& m = *m_impl;
    if (UpdateEntry* u = m.liveEntry(target)) {
        if (u->priority == priority) return; // already scheduled as asked
        m.markRemoved(*u);
    }
    UpdateEntry e;
    e.target = target;
    e.priority = priority;
    e.order = m.nextOrder++;
    m.targets[target] = Impl::Place{priority, e.order};
    e.paused = m.isPaused(target);
    if (m.updateDepth > 0) {
        m.pendingUpdates.push_back(e);
    } else {
        m.compactUpdates();
        m.rebuildActive(m.insertUpdate(e));
    }
}

void Scheduler::unscheduleUpdate(Node* target) {
    Impl& m = *m_impl;
    UpdateEntry* u = m.liveEntry(target);
    if (m.targets.erase(target) == 0 || !u) return;
    m.markRemoved(*u);
    // The entry leaves the list at the next compaction (the end of the update pass at the
    // latest): a pop that takes many nodes away moves the list once, not once per node.
}

void Scheduler::setUpdateSuspended(Node* target, bool suspended) {
    Impl& m = *m_impl;
    if (UpdateEntry* u = m.liveEntry(target)) {
        u->suspended = suspended;
        m.sync(*u);
    }
}

void Scheduler::schedule(std::function<void(float)> callback, void* target, float interval, int repeat,
                         float delay, bool paused, const std::string& key) {
    if (!callback) return;
    Impl& m = *m_impl;
    // Re-scheduling a key replaces the old timer; the old one is only marked, as it may be the
    // one whose callback is running right now.
    for (auto& t : m.timers) {
        if (!t->removed && t->target == target && t->key == key) {
            t->removed = true;
            m.timersDirty = true;
        }
    }
    std::unique_ptr<Timer> t = m.newTimer();
    t->target = target;
    t->key = key;
    t->callback = std::move(callback);
    t->interval = interval > 0.f ? interval : 0.0;
    t->repeat = repeat < 0 ? -1 : repeat;
    t->delay = delay > 0.f ? delay : 0.0;
    t->useDelay = delay > 0.f;
    t->paused = paused || m.isPaused(target);
    m.compactTimers();
    m.timers.push_back(std::move(t));
}

void Scheduler::unschedule(const std::string& key, void* target) {
    Impl& m = *m_impl;
    for (auto& t : m.timers) {
        if (!t->removed && t->target == target && t->key == key) {
            t->removed = true;
            m.timersDirty = true;
        }
    }
    m.compactTimers();
}

// The cast is used only to compare addresses, so for a node the pointer must have been made from a
// Node*. The pause record goes as well, or a later object at the same address would start out
// paused.
void Scheduler::unscheduleAllForTarget(void* target) {
    Impl& m = *m_impl;
    for (auto& t : m.timers) {
        if (!t->removed && t->target == target) {
            t->removed = true;
            m.timersDirty = true;
        }
    }
    m.compactTimers();
    unscheduleUpdate(static_cast<Node*>(target));
    std::erase(m.pausedTargets, target);
}

bool Scheduler::isScheduled(const std::string& key, void* target) const {
    for (const auto& t : m_impl->timers)
        if (!t->removed && t->target == target && t->key == key) return true;
    return false;
}

void Scheduler::pauseTarget(void* target) {
    Impl& m = *m_impl;
    if (!m.isPaused(target)) m.pausedTargets.push_back(target);
    for (auto& t : m.timers)
        if (t->target == target) t->paused = true;
    for (auto* list : {&m.updates, &m.pendingUpdates})
        for (UpdateEntry& u : *list)
            if (u.target == target) {
                u.paused = true;
                m.sync(u);
            }
}

void Scheduler::resumeTarget(void* target) {
    Impl& m = *m_impl;
    std::erase(m.pausedTargets, target);
    for (auto& t : m.timers)
        if (t->target == target) t->paused = false;
    for (auto* list : {&m.updates, &m.pendingUpdates})
        for (UpdateEntry& u : *list)
            if (u.target == target) {
                u.paused = false;
                m.sync(u);
            }
}

// Reads only the target list, so a timer scheduled as paused does not make its target count as
// paused.
bool Scheduler::isTargetPaused(void* target) const {
    return m_impl->isPaused(target);
}

void Scheduler::unscheduleAll() {
    Impl& m = *m_impl;
    for (auto& t : m.timers)
        t->removed = true;
    for (auto* list : {&m.updates, &m.pendingUpdates})
        for (UpdateEntry& u : *list) m.markRemoved(u);
    m.timersDirty = m.updatesDirty = true;
    m.targets.clear();
    m.pausedTargets.clear();
    m.compactTimers();
    m.compactUpdates();
}

// Marked timers may still sit in the list until the sweep, so its size would count too many.
size_t Scheduler::timerCount() const {
    return static_cast<size_t>(std::count_if(m_impl->timers.begin(), m_impl->timers.end(),
                                             [](const auto& t) { return !t->removed; }));
}

size_t Scheduler::updateCount() const {
    size_t n = 0;
    for (auto* list : {&m_impl->updates, &m_impl->pendingUpdates})
        for (const UpdateEntry& u : *list)
            n += u.removed ? 0 : 1;
    return n;
}

} // namespace engine
