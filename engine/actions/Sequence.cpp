/*
 * Plays a list of actions back to back on one timeline. Building the list turns durations into
 * cumulative start times. The inherited step() then passes update() the elapsed share of the
 * total, and update() walks on from the first unfinished part until one is not yet due or not yet
 * over. m_next and m_currentStarted carry that progress between frames, so startWithTarget() must
 * rewind them before each run.
 */
#include "engine/actions/Sequence.h"

#include <limits>

#include "engine/base/Log.h"

namespace engine {

namespace {
constexpr double kTimeTolerance = 1e-6; // seconds; float frame sums land within this of a boundary
} // namespace

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    Sequence* s = new Sequence();
    s->initWithActions(actions.begin(), actions.size());
    s->autorelease();
    return s;
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    Sequence* s = new Sequence();
    s->initWithActions(actions.data(), actions.size());
    s->autorelease();
    return s;
}

bool Sequence::initWithActions(FiniteTimeAction* const* actions, size_t count) {
    double total = 0.0;
    m_actions.reserve(count);
    m_starts.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        FiniteTimeAction* a = actions[i];
        if (!a) {
            ELOG_WARN("Sequence: null action at position %zu skipped", i);
            continue;
        }
        a->retain();
        m_actions.push_back(a);
        // Durations 1, 0 and 2 give starts 0, 1 and 1, and a total of 3.
        m_starts.push_back(total);
        total += a->getDuration();
    }
    initWithDuration(static_cast<float>(total));
    return true;
}

Sequence::~Sequence() {
    for (FiniteTimeAction* a : m_actions)
        a->release();
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(m_actions.size());
    for (const FiniteTimeAction* a : m_actions)
        copies.push_back(a->clone());
    return create(copies);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_next = 0;
    m_currentStarted = false;
}

void Sequence::stop() {
    // Finished parts had their stop() in update(), so only one caught midway still needs it.
    if (m_currentStarted && m_next < m_actions.size()) m_actions[m_next]->stop();
    m_currentStarted = false;
    ActionInterval::stop();
}

void Sequence::update(float t) {
    Node* target = m_originalTarget;
    // At the end, infinity makes every remaining part due, however the float total was rounded.
    const double now =
        t >= 1.f ? std::numeric_limits<double>::infinity() : static_cast<double>(t) * m_duration;
    while (m_next < m_actions.size()) {
        FiniteTimeAction* a = m_actions[m_next];
        const double start = m_starts[m_next];
        if (now + kTimeTolerance < start) break;
        if (!m_currentStarted) {
            m_currentStarted = true;
            a->startWithTarget(target);
        }
        const double d = a->getDuration();
        // With parts of 1, 0 and 2 seconds and now = 2, the first two finish in this call and the
        // third gets (2 - 1) / 2 = 0.5. A part of no duration skips this branch and finishes at
        // once.
        if (d > 0.0 && now + kTimeTolerance < start + d) {
            double local = (now - start) / d;
            // The tolerance can start a part slightly early, which makes local negative.
            a->update(static_cast<float>(local < 0.0 ? 0.0 : local));
            break;
        }
        // Finished: exactly one update(1) and stop per part. The index moves first, as the
        // part's own call may restart this sequence (a Repeat) or stop it.
        ++m_next;
        // Cleared before the calls, or a stop() made from inside them would reach the next part,
        // not started yet.
        m_currentStarted = false;
        a->update(1.f);
        a->stop();
    }
}

} // namespace engine
