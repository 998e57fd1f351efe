/*
 * Bends progress along 1 - cos, so it starts slowly and speeds up.
 */
#include "engine/actions/EaseSineIn.h"

#include <cmath>

namespace engine {

namespace {
[[maybe_unused]] constexpr float kPi = 3.14159265358979f;
[[maybe_unused]] constexpr float kHalfPi = kPi * 0.5f;
} // namespace

EaseSineIn* EaseSineIn::create(ActionInterval* inner) {
    EaseSineIn* a = new EaseSineIn();
    a->initWithAction(inner);
    a->autorelease();
    return a;
}

EaseSineIn* EaseSineIn::clone() const {
    return create(m_inner ? m_inner->clone() : nullptr);
}

// Halfway, t = 0.5 gives 1 - cos(pi/4), about 0.29.
float EaseSineIn::ease(float t) const {
    return 1.f - std::cos(t * kHalfPi);
}

} // namespace engine
