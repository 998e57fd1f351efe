/*
 * Converts absolute points into offsets from the start position, then lets BezierBy do the moving.
 */
#include "engine/actions/BezierTo.h"

#include "engine/scene/Node.h"

namespace engine {

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    BezierTo* a = new BezierTo();
    a->initWithDuration(duration, config);
    a->m_toConfig = config;
    a->autorelease();
    return a;
}

BezierTo* BezierTo::clone() const {
    // Copies the absolute points, since each start overwrites m_config.
    return create(m_duration, m_toConfig);
}

void BezierTo::startWithTarget(Node* target) {
    // Must come first: it sets m_start, which the subtractions need.
    BezierBy::startWithTarget(target);
    m_config.controlPoint1 = m_toConfig.controlPoint1 - m_start;
    m_config.controlPoint2 = m_toConfig.controlPoint2 - m_start;
    m_config.endPosition = m_toConfig.endPosition - m_start;
}

} // namespace engine
