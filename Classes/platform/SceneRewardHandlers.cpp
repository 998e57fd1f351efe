/*
 * Fills OpJni's two handler slots with lambdas that look up the running scene when called, not
 * when installed. They capture nothing, so scene changes cannot leave them with a stale pointer.
 */
#include "platform/SceneRewardHandlers.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "platform/OpJni.h"
#include "play/CirsetOutLayer.h"
#include "ui/QuorbelGoldsLayer.h"

void installSceneRewardHandlers() {
    auto& handlers = OpJni::rewardHandlers();
    handlers.revive = [] {
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        engine::Node* sceneLayer = running ? running->getChildByTag(41) : nullptr;
        // A node of another class under tag 39 becomes null here, and the revive is dropped.
        auto* playLayer = sceneLayer ? dynamic_cast<CirsetOutLayer*>(sceneLayer->getChildByTag(39)) : nullptr;
        if (playLayer) playLayer->lateGameResurrection();
    };
    handlers.showCoinsReward = [] {
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        if (running) running->addChild(QuorbelGoldsLayer::create(), QuorbelGoldsLayer::Z_ORDER);
    };
}
