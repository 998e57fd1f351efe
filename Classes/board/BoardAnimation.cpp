/*
 * Starts movements on an armature by name and sees that a follow-up action runs at most once.
 * playMovementThen puts that action in a shared holder which both the completion callback and the
 * fallback timer can reach; the first of them to fire empties it. Names are looked up in the
 * armature's data before playing, so an unknown movement is never started.
 */
#include "board/BoardAnimation.h"

#include <memory>
#include <string_view>

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureData.h"
#include "engine/base/BlockPool.h"
#include "engine/base/PoolAllocator.h"

bool hasMovement(const engine::Armature* armature, const std::string& movement) {
    if (!armature || !armature->getArmatureData()) return false;
    return armature->getArmatureData()->findMovement(movement) != nullptr;
}

bool playMovement(engine::Armature* armature, const std::string& movement) {
    if (!hasMovement(armature, movement)) return false;
    armature->getAnimation()->play(movement);
    return true;
}

namespace {
// `done` shared between the completion event and the fallback timer: whichever comes first runs it.
using PendingDone = std::function<void()>;

void finishOnce(const std::shared_ptr<PendingDone>& pending) {
    if (!*pending) return;
    // The holder is emptied before the call, so if `f` leads back here it finds nothing left to
    // run.
    auto f = std::move(*pending);
    *pending = nullptr;
    f();
}

// The two callbacks are classes with their memory from the block pool (a pop makes both for
// every bubble of the group).
struct FinishOnComplete {
    std::shared_ptr<PendingDone> pending;
    const std::string* movement; // held by the armature's data, which outlives its callbacks
    void operator()(engine::Armature*, engine::MovementEventType type, const std::string& id) const {
        // Events of other movements on the same armature are let pass and leave the action
        // pending.
        if (type == engine::MovementEventType::COMPLETE && id == *movement) finishOnce(pending);
    }
    static void* operator new(std::size_t bytes) { return engine::BlockPool::allocate(bytes); }
    static void operator delete(void* p, std::size_t bytes) { engine::BlockPool::release(p, bytes); }
};

struct FinishOnTimer {
    std::shared_ptr<PendingDone> pending;
    void operator()(float) const { finishOnce(pending); }
    static void* operator new(std::size_t bytes) { return engine::BlockPool::allocate(bytes); }
    static void operator delete(void* p, std::size_t bytes) { engine::BlockPool::release(p, bytes); }
};
} // namespace

void playMovementThen(engine::Armature* armature, const std::string& movement, engine::Node* owner,
                      std::function<void()> done, float timeout) {
    auto pending = std::allocate_shared<PendingDone>(engine::PoolAllocator<PendingDone>(), std::move(done));
    if (armature && playMovement(armature, movement)) {
        // The callback keeps a pointer to the name, so it must point at the string in the
        // armature's data; the argument may be gone by the time the event comes.
        const std::string& name = armature->getArmatureData()->findMovement(movement)->name;
        armature->getAnimation()->setMovementEventCallFunc(FinishOnComplete{pending, &name});
    }
    if (owner) {
        // For a missing movement the action goes to the timer with delay 0 instead of running
        // inside this call.
        const float delay = (armature && hasMovement(armature, movement)) ? timeout : 0.f;
        // The timer's key is built in storage kept from call to call.
        static std::string key;
        key.assign("board_anim_").append(movement);
        owner->scheduleOnce(FinishOnTimer{pending}, delay, key);
    } else if (!hasMovement(armature, movement)) {
        // With no owner there is no timer: a missing movement finishes inside this call, and an
        // existing one relies on its completion event alone.
        finishOnce(pending);
    }
}

std::string movementName(const std::string& name, const std::string& suffix) { return name + "_" + suffix; }

const std::string* findMovementName(const engine::Armature* armature, const std::string& name, const char* suffix) {
    if (!armature || !armature->getArmatureData() || !suffix) return nullptr;
    const std::string_view tail(suffix);
    for (const engine::ArmatureMovementData& m : armature->getArmatureData()->movements) {
        const std::string& n = m.name;
        // The sizes are compared first, which also keeps n[name.size()] inside the string: "ab"
        // with the suffix "cd" needs exactly 5 characters.
        if (n.size() == name.size() + 1 + tail.size() && n.compare(0, name.size(), name) == 0 &&
            n[name.size()] == '_' && n.compare(name.size() + 1, tail.size(), tail) == 0)
            return &m.name;
    }
    return nullptr;
}

const std::string* playMovement(engine::Armature* armature, const std::string& name, const char* suffix) {
    const std::string* movement = findMovementName(armature, name, suffix);
    if (movement) armature->getAnimation()->play(*movement);
    return movement;
}
