/*
 * Bends progress along a sine, so it starts fast and slows down.
 */
#include "engine/actions/EaseSineOut.h"

#include <cmath>

namespace engine {

namespace {
[[maybe_unused]] constexpr float kPi = 3.14159265358979f;
[[maybe_unused]] constexpr float kHalfPi = kPi * 0.5f;
} // namespace

EaseSineOut* EaseSineOut::create(ActionInterval* inner) {
    EaseSineOut* a = new EaseSineOut();
    a->initWithAction(inner);
    a->autorelease();
    return a;
}

EaseSineOut* EaseSineOut::clone() const {
    return create(m_inner ? m_inner->clone() : nullptr);
}

// Halfway, t = 0.5 gives sin(pi/4), about 0.71, so most of the change comes early.
float EaseSineOut::ease(float t) const {
    return std::sin(t * kHalfPi);
}

} // namespace engine
