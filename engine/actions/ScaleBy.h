#pragma once
#include "engine/actions/ScaleTo.h"

namespace engine {

/// Multiplies the target's scale by (sx, sy) over the duration.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float sx, float sy);
    ScaleBy* clone() const override;
    void startWithTarget(Node* target) override;

protected:
    ScaleBy() = default;
    float m_byX = 1.f, m_byY = 1.f;
};

} // namespace engine
