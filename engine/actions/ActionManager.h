#pragma once
#include <cstddef>

namespace engine {

class Action;
class Node;

/// Runs actions on their targets, once a frame (the Director steps it before the per-frame
/// updates). Adding and removing actions from inside an action's callback is safe. The manager
/// retains running actions and their targets.
///
/// Actions added during update() (by a callback) take their first step on the next update. A
/// removed action is never stepped again, though the step it is in runs to its end (a sequence
/// stopped by one of its parts still finishes the parts due at that same moment). Removed
/// actions and their targets are released after the update, so an action may remove itself, or
/// its node, from inside its own step. Removal does not call stop().
class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;
    void update(float dt);
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    /// Removes the first action of `target` with this tag.
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    /// Actions running on all targets (tests, benchmarks).
    size_t getNumberOfRunningActions() const;

private:
    struct Impl;
    Impl* m_impl;
};

} // namespace engine
