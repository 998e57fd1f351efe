#pragma once
#include "engine/actions/ActionInterval.h"
#include "engine/base/Vec2.h"

namespace engine {

/// A cubic Bezier path: from the start through the pull of two control points to the end.
struct BezierConfig {
    Vec2 controlPoint1;
    Vec2 controlPoint2;
    Vec2 endPosition;
};

/// Moves the target along a cubic Bezier whose points are relative to the start position.
/// Stacks with other moves like MoveBy.
class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float duration, const BezierConfig& config);
    BezierBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    BezierBy() = default;
    bool initWithDuration(float duration, const BezierConfig& config);
    BezierConfig m_config; // relative to m_start
    Vec2 m_start;
    Vec2 m_previous;
};

} // namespace engine
