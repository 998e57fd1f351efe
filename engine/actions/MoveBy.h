#pragma once
#include "engine/actions/ActionInterval.h"
#include "engine/base/Vec2.h"

namespace engine {

/// Moves the target by `delta` over the duration. Moves stack: if something else moves the
/// target meanwhile (another action, the game), this one carries on from there.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    MoveBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveBy() = default;
    bool initWithDuration(float duration, const Vec2& delta);
    Vec2 m_delta;
    Vec2 m_start;
    Vec2 m_previous;
};

} // namespace engine
