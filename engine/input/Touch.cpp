#include "engine/input/Touch.h"

namespace engine {

// The pool holds the only reference to the result, so whoever keeps it past the frame must retain
// it.
Touch* Touch::create(int id, const Vec2& location) {
    Touch* t = new Touch();
    t->m_id = id;
    t->m_location = t->m_previous = t->m_start = location;
    t->autorelease();
    return t;
}

void Touch::setLocation(const Vec2& location) {
    m_previous = m_location;
    m_location = location;
}

} // namespace engine
