/*
 * Hands the router closures that make or replace scenes, so code can change scene through
 * SceneRouter without including the scene classes. Routes that return a scene leave running it to
 * the caller, while the two editing routes prepare the shared editor model and replace the running
 * scene themselves.
 */
#include "app/SceneRoutes.h"

#include "app/CirSetOutScene.h"
#include "app/LevelLauncher.h"
#include "app/SoleScene.h"
#include "editor/LevelEditorModel.h"
#include "editor/LevelEditorScene.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "kit/SceneRouter.h"

void installSceneRoutes() {
    SceneRouter::Routes& routes = SceneRouter::routes();
    routes.menuScene = [](int mode) { return SoleScene::scene(mode); };
    routes.playScene = [] { return CirSetOutScene::scene(); };
    routes.editorScene = [] { return LevelEditorScene::scene(); };
    routes.editNewLevel = [](bool backToMyLevels) {
        LevelEditorScene::startNew();
        LevelEditorModel::sharedEditorModel()->backToMyLevels = backToMyLevels;
        engine::Director::getInstance()->replaceScene(LevelEditorScene::scene());
    };
    routes.editLevelFile = [](const std::string& path) {
        // A file the editor cannot start from ends here, before the flag or the running scene is
        // touched.
        if (!LevelEditorScene::startFromFile(path)) return false;
        LevelEditorModel::sharedEditorModel()->backToMyLevels = true;
        engine::Director::getInstance()->replaceScene(LevelEditorScene::scene());
        return true;
    };
    routes.playLevelFile = [](const std::string& path, int number, CustomLevels::Return back) {
        return openLevelFile(path, number, back);
    };
    routes.loadSharedContent = [] { SoleScene::loadSharedContent(); };
    // False while another scene runs, and in the menu until loadingStep has finished.
    routes.menuLoaded = [] {
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        auto* menu = running ? dynamic_cast<SoleScene*>(running->getChildByTag(SoleScene::TAG)) : nullptr;
        return menu && menu->isLoaded();
    };
}
