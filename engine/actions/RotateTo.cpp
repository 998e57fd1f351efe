/*
 * Swings a node's rotation linearly from its angle at start to a fixed target angle.
 */
#include "engine/actions/RotateTo.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

RotateTo* RotateTo::create(float duration, float degrees) {
    RotateTo* a = new RotateTo();
    a->initWithDuration(duration);
    a->m_dst = degrees;
    a->autorelease();
    return a;
}

RotateTo* RotateTo::clone() const {
    return create(m_duration, m_dst);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = std::fmod(target->getRotation(), 360.f);
    m_diff = m_dst - m_start;
    // From 350 to 10 the raw difference is -340, which becomes +20, so the node ends at 370.
    if (m_diff > 180.f) m_diff -= 360.f;
    if (m_diff < -180.f) m_diff += 360.f;
}

void RotateTo::update(float t) {
    if (m_target) m_target->setRotation(m_start + m_diff * t);
}

} // namespace engine
