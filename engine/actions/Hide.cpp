/*
 * Hides the target on update(), whatever t is, and does nothing when there is no target.
 */
#include "engine/actions/Hide.h"

#include "engine/scene/Node.h"

namespace engine {

Hide* Hide::create() {
    Hide* a = new Hide();
    a->autorelease();
    return a;
}

Hide* Hide::clone() const {
    return create();
}

void Hide::update(float t) {
    (void)t;
    if (m_target) m_target->setVisible(false);
}

} // namespace engine
