#pragma once
#include <cstddef>
#include <functional>
#include <string>

namespace engine {

class Node;

/// Per-frame updates and timers per target. Updates run ordered by priority (lower first), then
/// by the order they were scheduled. Timers run before updates. Adding or removing timers and
/// updates from inside any callback is safe: a timer or update removed during the frame is not
/// called again; a timer added during the frame starts on the next frame, and so does an update
/// added while the updates run (one added by a timer runs in the same frame, as updates come
/// after timers). Paused targets get nothing.
class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// One step of `dt` seconds: timers, then updates.
    void update(float dt);
    /// The two halves of update(), so the Director can step the actions between them.
    void updateTimers(float dt);
    void updateUpdates(float dt);

    void scheduleUpdate(Node* target, int priority);
    void unscheduleUpdate(Node* target);
    /// A suspended update keeps its place in the order but is not called (and costs the loop
    /// next to nothing) until it is resumed. Nothing happens when the target has no update.
    void setUpdateSuspended(Node* target, bool suspended);
    /// interval 0 = every frame; repeat -1 = for ever, else the number of extra calls after the
    /// first; the first call comes `delay` seconds after scheduling (interval when delay is 0).
    void schedule(std::function<void(float)> callback, void* target, float interval, int repeat, float delay,
                  bool paused, const std::string& key);
    void unschedule(const std::string& key, void* target);
    void unscheduleAllForTarget(void* target);
    bool isScheduled(const std::string& key, void* target) const;
    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;
    void unscheduleAll();
    /// Live timers / per-frame updates (tests).
    size_t timerCount() const;
    size_t updateCount() const;

private:
    struct Impl;
    Impl* m_impl;
};

} // namespace engine
