/*
 * Interpolates both scale axes from the values found at start to the stored end values.
 */
#include "engine/actions/ScaleTo.h"

#include "engine/scene/Node.h"

namespace engine {

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float sx, float sy) {
    ScaleTo* a = new ScaleTo();
    a->initWithDuration(duration, sx, sy);
    a->autorelease();
    return a;
}

bool ScaleTo::initWithDuration(float duration, float sx, float sy) {
    ActionInterval::initWithDuration(duration);
    m_endX = sx;
    m_endY = sy;
    return true;
}

ScaleTo* ScaleTo::clone() const {
    return create(m_duration, m_endX, m_endY);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at start rather than at creation, so scale changes made in between are respected.
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
    m_deltaX = m_endX - m_startX;
    m_deltaY = m_endY - m_startY;
}

void ScaleTo::update(float t) {
    if (!m_target) return;
    // The end values are written directly, because start + delta * t could miss them by a rounding
    // error.
    if (t >= 1.f)
        m_target->setScale(m_endX, m_endY);
    else
        m_target->setScale(m_startX + m_deltaX * t, m_startY + m_deltaY * t);
}

} // namespace engine
