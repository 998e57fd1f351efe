#pragma once
#include <cstddef>

#include "engine/base/BlockPool.h"
#include "engine/base/Ref.h"

namespace engine {

class Node;

/// Base of all actions. An action runs on one target node through the ActionManager; finite
/// ones end after their duration. Every concrete action has a static create(...) and clone().
class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    virtual Action* clone() const = 0;
    /// Starts on `target` (the manager calls it).
    virtual void startWithTarget(Node* target);
    virtual void stop();
    virtual bool isDone() const;
    /// Advances by dt seconds (the manager calls it once a frame).
    virtual void step(float dt) = 0;
    /// Sets the state at normalised time t in [0, 1].
    virtual void update(float t);

    Node* getTarget() const { return m_target; }
    Node* getOriginalTarget() const { return m_originalTarget; }
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    /// Actions are made and dropped by the dozen in play (every reload and swap runs a few):
    /// their memory comes from the block pool. A Ref is only ever deleted through its virtual
    /// destructor, so the size handed back is the one asked for.
    static void* operator new(std::size_t bytes) { return BlockPool::allocate(bytes); }
    static void operator delete(void* block, std::size_t bytes) noexcept { BlockPool::release(block, bytes); }

protected:
    Action() = default;
    Node* m_target = nullptr;         // weak: the manager retains the target while running
    Node* m_originalTarget = nullptr; // weak
    int m_tag = INVALID_TAG;
};

/// An action with a duration in seconds (0 for instant ones).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return m_duration; }
    void setDuration(float d) { m_duration = d; }
    FiniteTimeAction* clone() const override = 0;

protected:
    float m_duration = 0.f;
};

} // namespace engine
