#pragma once
#include "engine/actions/ActionInterval.h"

namespace engine {

/// Turns the target to `degrees` (clockwise) the short way round: the start angle is taken
/// modulo 360 and the turn is at most 180 degrees either way, so the end rotation may differ
/// from `degrees` by a multiple of 360.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    RotateTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RotateTo() = default;
    float m_dst = 0.f;
    float m_start = 0.f;
    float m_diff = 0.f;
};

} // namespace engine
