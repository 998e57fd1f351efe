#pragma once
#include "engine/actions/MoveBy.h"

namespace engine {

/// Moves the target to `position` (parent space) over the duration.
class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    MoveTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveTo() = default;
    Vec2 m_end;
    Vec2 m_firstStart;
};

} // namespace engine
