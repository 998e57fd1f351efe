#pragma once
#include "engine/actions/ActionInterval.h"

namespace engine {

/// Turns the target by `degrees` (clockwise when positive) over the duration.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    RotateBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RotateBy() = default;
    float m_delta = 0.f;
    float m_start = 0.f;
};

} // namespace engine
