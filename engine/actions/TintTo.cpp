/*
 * Blends a node's colour, channel by channel, from the one read at start to a stored end colour.
 */
#include "engine/actions/TintTo.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

namespace {
uint8_t lerpChannel(uint8_t from, uint8_t to, float t) {
    // From 200 to 100 at t = 0.25 gives 175. Clamping matters when t leaves 0 to 1: 0 to 255 at
    // 1.1 reaches about 281 and must not wrap round in a byte.
    long v = std::lround(static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * t);
    return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
}
} // namespace

TintTo* TintTo::create(float duration, uint8_t r, uint8_t g, uint8_t b) {
    return create(duration, Color3B(r, g, b));
}

TintTo* TintTo::create(float duration, const Color3B& color) {
    TintTo* a = new TintTo();
    a->initWithDuration(duration);
    a->m_to = color;
    a->autorelease();
    return a;
}

TintTo* TintTo::clone() const {
    return create(m_duration, m_to);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_from = target->getColor();
}

void TintTo::update(float t) {
    if (!m_target) return;
    m_target->setColor(Color3B(lerpChannel(m_from.r, m_to.r, t), lerpChannel(m_from.g, m_to.g, t),
                               lerpChannel(m_from.b, m_to.b, t)));
}

} // namespace engine
