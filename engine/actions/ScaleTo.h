/*
 * Declares the scaling action and the start, end and delta state that its subclasses can reach.
 */
#pragma once
#include "engine/actions/ActionInterval.h"

namespace engine {

/// Scales the target to (sx, sy) over the duration.
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float sx, float sy);
    ScaleTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ScaleTo() = default;
    bool initWithDuration(float duration, float sx, float sy);
    // The end pair must be final before ScaleTo::startWithTarget runs, since the deltas are
    // computed from it there.
    float m_startX = 1.f, m_startY = 1.f;
    float m_endX = 1.f, m_endY = 1.f;
    float m_deltaX = 0.f, m_deltaY = 0.f;
};

} // namespace engine
