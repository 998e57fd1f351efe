/*
 * Runs the stored function from update(), whatever t is; an empty function is skipped, since
 * calling it would throw.
 */
#include "engine/actions/CallFunc.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> func) {
    CallFunc* a = new CallFunc();
    a->m_func = std::move(func);
    a->autorelease();
    return a;
}

CallFunc* CallFunc::clone() const {
    return create(m_func);
}

void CallFunc::update(float t) {
    (void)t;
    if (m_func) m_func();
}

} // namespace engine
