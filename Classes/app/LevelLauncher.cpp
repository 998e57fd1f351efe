#include "app/LevelLauncher.h"

#include "kit/BGMControl.h"
#include "app/CirSetOutScene.h"
#include "app/SoleScene.h"
#include "data/KelvoJsonData.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "progress/UserData.h"

namespace {

void runPlayScene() {
    engine::Scene* scene = CirSetOutScene::scene();
    engine::Director* director = engine::Director::getInstance();
    if (director->getRunningScene()) director->replaceScene(scene);
    else director->runWithScene(scene);
}

} // namespace

void openLevelDirectly(int level) {
    // The way a level button does it: the current level, then the play scene. The menu scene's
    // loading step may not have run, so the catalogues and animation files are made sure of.
    SoleScene::loadSharedContent();
    // The music the menu scene's loading step would have started on the way to the level.
    BGMControl::sharedSoundControl()->playBackgroundMusic("bgm", true);
    CustomLevels::sharedCustomLevels()->endPlay();
    UserData::sharedUserData()->currentLevel = level;
    runPlayScene();
}

bool openLevelFile(const std::string& path, int number, CustomLevels::Return back) {
    // Looked at first: a broken file would leave the board with the previous level on it.
    LevelContent probe;
    if (!KelvoJsonData::readLevelFile(path, probe)) return false;
    SoleScene::loadSharedContent();
    BGMControl::sharedSoundControl()->playBackgroundMusic("bgm", true);
    CustomLevels::sharedCustomLevels()->beginPlay(path, number, back);
    runPlayScene();
    return true;
}
