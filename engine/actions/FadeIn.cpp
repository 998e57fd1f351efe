/*
 * Fixes FadeTo's end value at 255; starting and updating are left to FadeTo.
 */
#include "engine/actions/FadeIn.h"

namespace engine {

FadeIn* FadeIn::create(float duration) {
    FadeIn* a = new FadeIn();
    a->initWithDuration(duration, 255);
    a->autorelease();
    return a;
}

FadeIn* FadeIn::clone() const {
    return create(m_duration);
}

} // namespace engine
