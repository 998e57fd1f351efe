#pragma once
#include "engine/actions/Action.h"

namespace engine {

/// An action of no duration: its one step calls update(1), and it is done.
class ActionInstant : public FiniteTimeAction {
public:
    ActionInstant* clone() const override = 0;
    void step(float dt) override;
    bool isDone() const override { return true; }
};

} // namespace engine
