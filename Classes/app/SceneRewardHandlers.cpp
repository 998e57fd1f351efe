/*
 * Connects the host's reward and quit callbacks to whichever scene is running when they fire. The
 * handlers capture nothing and find their target at call time, so one installation outlasts scene
 * changes.
 */
#include "app/SceneRewardHandlers.h"

#include "app/CirSetOutScene.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "platform/OpJni.h"
#include "play/CirsetOutLayer.h"
#include "ui/QuorbelGoldsLayer.h"
#include "ui/QuorbelQuit.h"

void installSceneRewardHandlers() {
    auto& handlers = OpJni::rewardHandlers();
    // Does nothing outside a level: a missing scene, layer or play layer ends the lookup quietly.
    handlers.revive = [] {
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        engine::Node* sceneLayer = running ? running->getChildByTag(CirSetOutScene::TAG) : nullptr;
        auto* playLayer = sceneLayer ? dynamic_cast<CirsetOutLayer*>(sceneLayer->getChildByTag(CirSetOutScene::TAG_PLAY_LAYER)) : nullptr;
        if (playLayer) playLayer->lateGameResurrection();
    };
    handlers.showCoinsReward = [] {
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        if (running) running->addChild(QuorbelGoldsLayer::create(), QuorbelGoldsLayer::Z_ORDER);
    };
    handlers.openQuitDialog = [] { return QuorbelQuit::openOnRunningScene() != nullptr; };
}
