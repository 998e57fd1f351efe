/*
 * Reads the opacity at the start and blends from it to m_to on each update.
 */
#include "engine/actions/FadeTo.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    FadeTo* a = new FadeTo();
    a->initWithDuration(duration, opacity);
    a->autorelease();
    return a;
}

bool FadeTo::initWithDuration(float duration, uint8_t opacity) {
    ActionInterval::initWithDuration(duration);
    m_to = opacity;
    return true;
}

FadeTo* FadeTo::clone() const {
    return create(m_duration, m_to);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_from = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!m_target) return;
    float v = static_cast<float>(m_from) + (static_cast<float>(m_to) - static_cast<float>(m_from)) * t;
    // Rounds to nearest: from 255 to 0 at t = 0.5, 127.5 becomes 128.
    long o = std::lround(v);
    // A t outside 0..1 could leave the byte range, and the cast would then wrap.
    m_target->setOpacity(static_cast<uint8_t>(o < 0 ? 0 : (o > 255 ? 255 : o)));
}

} // namespace engine
