/*
 * Sets the rotation to the start angle plus a share of m_delta on each update.
 */
#include "engine/actions/RotateBy.h"

#include "engine/scene/Node.h"

namespace engine {

RotateBy* RotateBy::create(float duration, float degrees) {
    RotateBy* a = new RotateBy();
    a->initWithDuration(duration);
    a->m_delta = degrees;
    a->autorelease();
    return a;
}

RotateBy* RotateBy::clone() const {
    return create(m_duration, m_delta);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getRotation();
}

void RotateBy::update(float t) {
    // Always counts from m_start, so a rotation set by others during the action is overwritten,
    // unlike in MoveBy.
    if (m_target) m_target->setRotation(m_start + m_delta * t);
}

} // namespace engine
