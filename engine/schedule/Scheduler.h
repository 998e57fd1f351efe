#pragma once
#include <functional>
#include <string>

namespace engine {

class Node;

/// Per-frame updates and timers per target. Updates run ordered by priority (lower first), then
/// by the order they were scheduled. Timers run before updates. Adding or removing timers and
/// updates from inside any callback is safe: a timer removed during the frame is not called
/// again, one added during the frame starts on the next frame. Paused targets get nothing.
class Scheduler {
public:
    Scheduler();
    ~Scheduler();

    /// One step of `dt` seconds: timers, then updates.
    void update(float dt);

    void scheduleUpdate(Node* target, int priority);
    void unscheduleUpdate(Node* target);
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

private:
    struct Impl;
    Impl* m_impl;
};

} // namespace engine
