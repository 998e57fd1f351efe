/*
 * Passes m_target to the stored function on update(); the pointer is handed on without a null
 * check.
 */
#include "engine/actions/CallFuncN.h"

namespace engine {

CallFuncN* CallFuncN::create(std::function<void(Node*)> func) {
    CallFuncN* a = new CallFuncN();
    a->m_func = std::move(func);
    a->autorelease();
    return a;
}

CallFuncN* CallFuncN::clone() const {
    return create(m_func);
}

void CallFuncN::update(float t) {
    (void)t;
    if (m_func) m_func(m_target);
}

} // namespace engine
