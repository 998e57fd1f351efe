/*
 * Each update computes the curve's offset from the start, adds it to m_start and records the
 * position it set. That record lets the next update tell its own move from anyone else's.
 */
#include "engine/actions/BezierBy.h"

#include "engine/scene/Node.h"

namespace engine {

namespace {
// The cubic through a (start), b, c (control points) and d (end).
float bezierAt(float a, float b, float c, float d, float t) {
    float u = 1.f - t;
    return u * u * u * a + 3.f * t * u * u * b + 3.f * t * t * u * c + t * t * t * d;
}
} // namespace

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    BezierBy* a = new BezierBy();
    a->initWithDuration(duration, config);
    a->autorelease();
    return a;
}

bool BezierBy::initWithDuration(float duration, const BezierConfig& config) {
    ActionInterval::initWithDuration(duration);
    m_config = config;
    return true;
}

BezierBy* BezierBy::clone() const {
    return create(m_duration, m_config);
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = m_previous = target->getPosition();
}

void BezierBy::update(float t) {
    if (!m_target) return;
    const BezierConfig& c = m_config;
    // The curve starts at offset 0; at t = 0.5 the offset is 0.375 of each control point plus
    // 0.125 of the end.
    Vec2 offset(bezierAt(0.f, c.controlPoint1.x, c.controlPoint2.x, c.endPosition.x, t),
                bezierAt(0.f, c.controlPoint1.y, c.controlPoint2.y, c.endPosition.y, t));
    // Shifts the whole curve by whatever moved the target since the last update.
    m_start += m_target->getPosition() - m_previous;
    Vec2 p = m_start + offset;
    m_target->setPosition(p);
    m_previous = p;
}

} // namespace engine
