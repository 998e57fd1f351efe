/*
 * Maps its own progress onto rounds of one inner action. Each update first finishes the rounds
 * that are due, starting the next after each, then moves the open round to its local time. With a
 * duration of 0, the first step runs all rounds at once.
 */
#include "engine/actions/Repeat.h"

#include <cmath>

namespace engine {

namespace {
constexpr double kTimeTolerance = 1e-6;
} // namespace

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    Repeat* r = new Repeat();
    if (action) action->retain();
    r->m_inner = action;
    r->m_times = action ? times : 0;
    r->initWithDuration(action ? action->getDuration() * static_cast<float>(r->m_times) : 0.f);
    r->autorelease();
    return r;
}

Repeat::~Repeat() {
    if (m_inner) m_inner->release();
}

Repeat* Repeat::clone() const {
    return create(m_inner ? m_inner->clone() : nullptr, m_times);
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_completed = 0;
    if (m_inner && m_times > 0) m_inner->startWithTarget(target);
}

void Repeat::stop() {
    // Only an open round needs stopping; update() has already stopped the finished ones.
    if (m_inner && m_completed < m_times) m_inner->stop();
    ActionInterval::stop();
}

void Repeat::update(float t) {
    if (!m_inner || m_completed >= m_times) return;
    Node* target = m_originalTarget;
    const double d = m_inner->getDuration();
    unsigned due = m_times; // rounds that should be finished by now
    if (t < 1.f && d > 0.0) {
        // With three rounds of 0.5 s, t = 0.7 is 1.05 s: two rounds are due, and the third gets
        // local time 0.1.
        double rounds = std::floor((static_cast<double>(t) * m_duration + kTimeTolerance) / d);
        due = rounds < static_cast<double>(m_times) ? static_cast<unsigned>(rounds) : m_times;
    }
    while (m_completed < due) {
        m_inner->update(1.f);
        m_inner->stop();
        ++m_completed;
        if (m_completed < m_times) m_inner->startWithTarget(target);
    }
    if (m_completed < m_times && d > 0.0) {
        double local = (static_cast<double>(t) * m_duration - m_completed * d) / d;
        // The tolerance can end a round slightly early, which would make local time just below
        // zero.
        m_inner->update(static_cast<float>(local < 0.0 ? 0.0 : (local > 1.0 ? 1.0 : local)));
    }
}

} // namespace engine
