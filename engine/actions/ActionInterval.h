#pragma once
#include "engine/actions/Action.h"

namespace engine {

/// An action spread over its duration. The first step after the start only marks time zero
/// (update(0)); later steps add their dt, so t = elapsed / duration reaches 1 at the end. A
/// duration of 0 gives update(1) on the first step and is done at once.
class ActionInterval : public FiniteTimeAction {
public:
    ActionInterval* clone() const override = 0;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    /// Seconds since the first step.
    float getElapsed() const { return static_cast<float>(m_elapsed); }

protected:
    bool initWithDuration(float duration);

    double m_elapsed = 0.0;
    bool m_firstTick = true;
};

} // namespace engine
