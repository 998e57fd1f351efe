/*
 * Builds a floor tile from its catalogue record, plays its resting animation, and returns to rest
 * after a hit.
 */
#include "board/QuorbelDown.h"

#include "board/BoardAnimation.h"
#include "data/NamePattern.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"

QuorbelDown* QuorbelDown::create(const DOWNDATA& entry, CircleMapLayer* layer) {
    auto* t = new QuorbelDown();
    if (!t->init(entry, layer)) {
        t->release();
        return nullptr;
    }
    t->autorelease();
    return t;
}

bool QuorbelDown::init(const DOWNDATA& entry, CircleMapLayer* layer) {
    if (!Node::init()) return false;
    board = layer;
    record = DownQuorbelCSV::SharedDownDate()->GetDownDateByKey(entry.key);
    animation = engine::Armature::create(record.armatureName);
    addChild(animation, 2, TAG_ANIMATION);
    playMovement(animation, formatPattern("%s_Static", {record.armatureName}));
    return true;
}

// When the hit movement cannot be played, the current animation goes on and no handler is set.
// Otherwise the handler waits for the completion of that one movement by its id, so the end of the
// resting movement does not start it again.
void QuorbelDown::playHit() {
    if (!playMovement(animation, "qev_star_Hit")) return;
    engine::Armature* arm = animation;
    arm->getAnimation()->setMovementEventCallFunc(
        [arm](engine::Armature*, engine::MovementEventType type, const std::string& id) {
            if (type == engine::MovementEventType::COMPLETE && id == "qev_star_Hit") playMovement(arm, "qev_star_Static");
        });
}
