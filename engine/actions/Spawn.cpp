/*
 * Runs several actions side by side on the same target. Starting it starts all parts together;
 * each update converts the shared progress into seconds and rescales it to every unfinished part's
 * own duration. The finished flags, one per part, keep a short part from being updated or stopped
 * again while longer ones continue.
 */
#include "engine/actions/Spawn.h"

#include "engine/base/Log.h"

namespace engine {

namespace {
constexpr double kTimeTolerance = 1e-6;
} // namespace

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    Spawn* s = new Spawn();
    s->initWithActions(actions.begin(), actions.size());
    s->autorelease();
    return s;
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    Spawn* s = new Spawn();
    s->initWithActions(actions.data(), actions.size());
    s->autorelease();
    return s;
}

bool Spawn::initWithActions(FiniteTimeAction* const* actions, size_t count) {
    float longest = 0.f;
    for (size_t i = 0; i < count; ++i) {
        FiniteTimeAction* a = actions[i];
        if (!a) {
            ELOG_WARN("Spawn: null action at position %zu skipped", i);
            continue;
        }
        a->retain();
        m_actions.push_back(a);
        if (a->getDuration() > longest) longest = a->getDuration();
    }
    // Sized after null entries are dropped, so its indices match m_actions.
    m_finished.assign(m_actions.size(), 0);
    initWithDuration(longest);
    return true;
}

Spawn::~Spawn() {
    for (FiniteTimeAction* a : m_actions)
        a->release();
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(m_actions.size());
    for (const FiniteTimeAction* a : m_actions)
        copies.push_back(a->clone());
    return create(copies);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (size_t i = 0; i < m_actions.size(); ++i) {
        m_finished[i] = 0;
        m_actions[i]->startWithTarget(target);
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < m_actions.size(); ++i)
        if (!m_finished[i]) m_actions[i]->stop();
    ActionInterval::stop();
}

void Spawn::update(float t) {
    const double now = static_cast<double>(t) * m_duration;
    for (size_t i = 0; i < m_actions.size(); ++i) {
        if (m_finished[i]) continue;
        FiniteTimeAction* a = m_actions[i];
        const double d = a->getDuration();
        // With parts of 1 s and 2 s, t = 0.5 gives now = 1: the first finishes and the second
        // receives 0.5.
        if (t < 1.f && d > 0.0 && now + kTimeTolerance < d) {
            a->update(static_cast<float>(now / d));
            continue;
        }
        // Marked before the calls, so a stop() reached from inside them skips this part.
        m_finished[i] = 1;
        a->update(1.f);
        a->stop();
    }
}

} // namespace engine
