#pragma once
#include <cstddef>

namespace engine {

class Action;
class Node;

/// Runs actions on their targets, once a frame (the Director steps it before the per-frame
/// updates). Adding and removing actions from inside an action's callback is safe. The manager
/// retains running actions and their targets.
class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    void update(float dt);
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

private:
    struct Impl;
    Impl* m_impl;
};

} // namespace engine
