/*
 * Bends progress along half a cosine wave, slow at both ends.
 */
#include "engine/actions/EaseSineInOut.h"

#include <cmath>

namespace engine {

namespace {
[[maybe_unused]] constexpr float kPi = 3.14159265358979f;
[[maybe_unused]] constexpr float kHalfPi = kPi * 0.5f;
} // namespace

EaseSineInOut* EaseSineInOut::create(ActionInterval* inner) {
    EaseSineInOut* a = new EaseSineInOut();
    a->initWithAction(inner);
    a->autorelease();
    return a;
}

EaseSineInOut* EaseSineInOut::clone() const {
    return create(m_inner ? m_inner->clone() : nullptr);
}

// Symmetric about the middle: t = 0.25 gives about 0.15, 0.5 gives 0.5 and 0.75 about 0.85.
float EaseSineInOut::ease(float t) const {
    return -0.5f * (std::cos(t * kPi) - 1.f);
}

} // namespace engine
