#pragma once
#include "engine/actions/BezierBy.h"

namespace engine {

/// Moves the target along a cubic Bezier whose points are positions in the parent's space.
class BezierTo : public BezierBy {
public:
    static BezierTo* create(float duration, const BezierConfig& config);
    BezierTo* clone() const override;
    void startWithTarget(Node* target) override;

protected:
    BezierTo() = default;
    BezierConfig m_toConfig; // absolute
};

} // namespace engine
