/*
 * Steps the inner action directly instead of using its own clock, and restarts it when a round is
 * done. At most one new round starts per step.
 */
#include "engine/actions/RepeatForever.h"

namespace engine {

RepeatForever* RepeatForever::create(ActionInterval* action) {
    RepeatForever* r = new RepeatForever();
    if (action) action->retain();
    r->m_inner = action;
    r->initWithDuration(0.f);
    r->autorelease();
    return r;
}

RepeatForever::~RepeatForever() {
    if (m_inner) m_inner->release();
}

RepeatForever* RepeatForever::clone() const {
    return create(m_inner ? m_inner->clone() : nullptr);
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (m_inner) m_inner->startWithTarget(target);
}

void RepeatForever::stop() {
    if (m_inner) m_inner->stop();
    ActionInterval::stop();
}

void RepeatForever::step(float dt) {
    if (!m_inner || !m_originalTarget) return;
    m_inner->step(dt);
    if (!m_inner->isDone()) return;
    // Must be read before the restart, which sets elapsed back to zero.
    double over = static_cast<double>(m_inner->getElapsed()) - m_inner->getDuration();
    m_inner->stop();
    m_inner->startWithTarget(m_originalTarget);
    if (m_inner->getDuration() <= 0.f) return; // next round on the next frame
    // The first step after a start ignores its dt. Without this call the leftover would be lost: a
    // 1 s round ending at 1.25 s resumes at 0.25 s.
    m_inner->step(0.f);                        // time zero of the new round
    if (over > 0.0) m_inner->step(static_cast<float>(over));
}

} // namespace engine
