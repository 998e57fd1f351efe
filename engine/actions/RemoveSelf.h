#pragma once
#include "engine/actions/ActionInstant.h"

namespace engine {

/// Removes the target from its parent with clean-up (its actions and timers stop). The node stays alive until
/// the end of the frame, so the rest of a running sequence is safe.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();
    RemoveSelf* clone() const override;
    void update(float t) override;

protected:
    RemoveSelf() = default;
};

} // namespace engine
