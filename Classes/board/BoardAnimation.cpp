#include "board/BoardAnimation.h"

#include <memory>

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureData.h"

bool hasMovement(const engine::Armature* armature, const std::string& movement) {
    if (!armature || !armature->getArmatureData()) return false;
    return armature->getArmatureData()->findMovement(movement) != nullptr;
}

bool playMovement(engine::Armature* armature, const std::string& movement) {
    if (!hasMovement(armature, movement)) return false;
    armature->getAnimation()->play(movement);
    return true;
}

void playMovementThen(engine::Armature* armature, const std::string& movement, engine::Node* owner,
                      std::function<void()> done, float timeout) {
    // Shared between the completion event and the fallback timer: whichever comes first runs it.
    auto pending = std::make_shared<std::function<void()>>(std::move(done));
    auto finish = [pending]() {
        if (!*pending) return;
        auto f = std::move(*pending);
        *pending = nullptr;
        f();
    };
    if (armature && playMovement(armature, movement)) {
        armature->getAnimation()->setMovementEventCallFunc(
            [finish, movement](engine::Armature*, engine::MovementEventType type, const std::string& id) {
                if (type == engine::MovementEventType::COMPLETE && id == movement) finish();
            });
    }
    if (owner) {
        const float delay = (armature && hasMovement(armature, movement)) ? timeout : 0.f;
        // The timer's key is built in storage kept from call to call.
        static std::string key;
        key.assign("board_anim_").append(movement);
        owner->scheduleOnce([finish](float) { finish(); }, delay, key);
    } else if (!hasMovement(armature, movement)) {
        finish();
    }
}

std::string movementName(const std::string& name, const std::string& suffix) { return name + "_" + suffix; }
