/*
 * Makes the target visible on each update, ignoring progress, and does nothing without a target.
 */
#include "engine/actions/Show.h"

#include "engine/scene/Node.h"

namespace engine {

Show* Show::create() {
    Show* a = new Show();
    a->autorelease();
    return a;
}

Show* Show::clone() const {
    return create();
}

void Show::update(float t) {
    (void)t;
    if (m_target) m_target->setVisible(true);
}

} // namespace engine
