#include "engine/actions/ActionInterval.h"

#include <cmath>

namespace engine {

namespace {
// Frame steps are float sums: an action within a microsecond of its end counts as ended.
constexpr double kEndTolerance = 1e-6;
} // namespace

bool ActionInterval::initWithDuration(float duration) {
    m_duration = (duration > 0.f && std::isfinite(duration)) ? duration : 0.f;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_elapsed = 0.0;
    m_firstTick = true;
}

void ActionInterval::step(float dt) {
    if (m_firstTick) {
        m_firstTick = false;
        m_elapsed = 0.0;
    } else if (dt > 0.f) {
        m_elapsed += dt;
    }
    float t = 1.f;
    if (m_duration > 0.f && m_elapsed + kEndTolerance < m_duration) {
        t = static_cast<float>(m_elapsed / m_duration);
        if (t < 0.f) t = 0.f;
        if (t > 1.f) t = 1.f;
    }
    update(t);
}

bool ActionInterval::isDone() const {
    return !m_firstTick && m_elapsed + kEndTolerance >= m_duration;
}

} // namespace engine
