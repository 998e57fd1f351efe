/*
 * Fixes FadeTo's end value at 0; starting and updating are left to FadeTo as well.
 */
#include "engine/actions/FadeOut.h"

namespace engine {

FadeOut* FadeOut::create(float duration) {
    FadeOut* a = new FadeOut();
    a->initWithDuration(duration, 0);
    a->autorelease();
    return a;
}

FadeOut* FadeOut::clone() const {
    return create(m_duration);
}

} // namespace engine
