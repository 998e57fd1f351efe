// Animation export files: every armature of the file made, each movement played for a few
// frames that are drawn by the offscreen renderer.
#include "FuzzTarget.h"
#include "FuzzStage.h"
#include "engine/scene/Scene.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataManager.h"

QUORBEL_FUZZ_TARGET(armature) {
    quorbel_fuzz::setUpOnce();
    quorbel_fuzz::FuzzStage stage;
    auto* manager = engine::ArmatureDataManager::getInstance();
    if (!manager->addArmatureFromJsonText(quorbel_fuzz::text(data, size), "qev_effect/fuzz.ExportJson")) return 0;
    int made = 0;
    for (const std::string& name : manager->getArmatureNames()) {
        if (++made > 8) break;
        engine::Armature* armature = engine::Armature::create(name);
        if (!armature) continue;
        stage.scene()->addChild(armature);
        const int movements = armature->getAnimation()->getMovementCount();
        for (int i = 0; i < movements && i < 8; ++i) {
            armature->getAnimation()->playWithIndex(i);
            stage.frames(3);
        }
    }
    return 0;
}
