#pragma once
#include "engine/actions/ActionInterval.h"

namespace engine {

/// Runs an action again and again; never done (stop it, or remove its node). Time left over at
/// the end of a round carries into the next; a round of no duration runs once a frame.
class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* action);
    RepeatForever* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    ActionInterval* getInnerAction() const { return m_inner; }

protected:
    RepeatForever() = default;
    ~RepeatForever() override;
    ActionInterval* m_inner = nullptr; // retained
};

} // namespace engine
