/*
 * Passes start, stop and progress on to a retained inner action, bending the time with `ease(t)`
 * on the way.
 */
#include "engine/actions/ActionEase.h"

namespace engine {

ActionEase::~ActionEase() {
    if (m_inner) m_inner->release();
}

bool ActionEase::initWithAction(ActionInterval* inner) {
    // Takes over the inner duration; a null inner gives 0.
    initWithDuration(inner ? inner->getDuration() : 0.f);
    if (inner) inner->retain();
    m_inner = inner;
    return true;
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (m_inner) m_inner->startWithTarget(target);
}

void ActionEase::stop() {
    if (m_inner) m_inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    if (!m_inner) return;
    // Clamps overshoot: 1.02 arrives as exactly 1.
    if (t <= 0.f)
        m_inner->update(0.f);
    else if (t >= 1.f)
        m_inner->update(1.f);
    else
        m_inner->update(ease(t));
}

} // namespace engine
