/*
 * Turns any step, whatever its dt, into a single update(1).
 */
#include "engine/actions/ActionInstant.h"

namespace engine {

void ActionInstant::step(float dt) {
    (void)dt;
    update(1.f);
}

} // namespace engine
