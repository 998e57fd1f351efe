/*
 * Works out the delta to m_end at each start, then moves as MoveBy does.
 */
#include "engine/actions/MoveTo.h"

#include "engine/scene/Node.h"

namespace engine {

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    MoveTo* a = new MoveTo();
    // The delta stays zero until startWithTarget() knows the start position.
    a->initWithDuration(duration, Vec2());
    a->m_end = position;
    a->autorelease();
    return a;
}

MoveTo* MoveTo::clone() const {
    return create(m_duration, m_end);
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    m_delta = m_end - m_start;
    m_firstStart = m_start;
}

void MoveTo::update(float t) {
    if (!m_target) return;
    MoveBy::update(t);
    // Undisturbed, the end is exactly the asked position (no rounding left over).
    if (t >= 1.f && m_start == m_firstStart) {
        m_target->setPosition(m_end);
        // Keeps the record in step, or a further update would take this correction for an outside
        // move.
        m_previous = m_end;
    }
}

} // namespace engine
