/*
 * Asks the target to leave its parent, with clean-up, on update(); a null target is skipped.
 */
#include "engine/actions/RemoveSelf.h"

#include "engine/scene/Node.h"

namespace engine {

RemoveSelf* RemoveSelf::create() {
    RemoveSelf* a = new RemoveSelf();
    a->autorelease();
    return a;
}

RemoveSelf* RemoveSelf::clone() const {
    return create();
}

void RemoveSelf::update(float t) {
    (void)t;
    if (m_target) m_target->removeFromParentAndCleanup(true);
}

} // namespace engine
