/*
 * Reuses ScaleTo's interpolation by turning the stored factors into an absolute end scale at each
 * start.
 */
#include "engine/actions/ScaleBy.h"

#include "engine/scene/Node.h"

namespace engine {

ScaleBy* ScaleBy::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleBy* ScaleBy::create(float duration, float sx, float sy) {
    ScaleBy* a = new ScaleBy();
    a->initWithDuration(duration, sx, sy);
    a->m_byX = sx;
    a->m_byY = sy;
    a->autorelease();
    return a;
}

ScaleBy* ScaleBy::clone() const {
    return create(m_duration, m_byX, m_byY);
}

void ScaleBy::startWithTarget(Node* target) {
    // The end must be set before the base call, which derives its deltas from it: scale 2 with
    // factor 1.5 ends at 3.
    m_endX = target->getScaleX() * m_byX;
    m_endY = target->getScaleY() * m_byY;
    ScaleTo::startWithTarget(target);
}

} // namespace engine
