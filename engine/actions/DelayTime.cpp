/*
 * Only lets time pass: update() does nothing, and ActionInterval's clock decides when it is done.
 */
#include "engine/actions/DelayTime.h"

namespace engine {

DelayTime* DelayTime::create(float duration) {
    DelayTime* a = new DelayTime();
    a->initWithDuration(duration);
    a->autorelease();
    return a;
}

DelayTime* DelayTime::clone() const {
    return create(m_duration);
}

void DelayTime::update(float t) {
    (void)t;
}

} // namespace engine
