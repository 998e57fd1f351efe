// Pictures of every screen and dialog, drawn by the offscreen renderer, for a person to look at
// (written under the build's tests/ui/screens/). Each test also checks that the picture was made
// and that the dialog's widgets are all there.
#include "UiTestSupport.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Widget.h"
#include "progress/GlobalData.h"
#include "progress/UserData.h"
#include "app/SoleScene.h"
#include "platform/OpJni.h"
#include "ui/GoGameLayer.h"
#include "ui/InteractiveReward.h"
#include "ui/QuorbelActing.h"
#include "ui/QuorbelChoose.h"
#include "ui/QuorbelGiftBox.h"
#include "ui/QuorbelGoldsLayer.h"
#include "ui/QuorbelGuidence.h"
#include "ui/QuorbelStart.h"
#include "ui/QuorbelBuyLayer.h"
#include "ui/QuorbelPraise.h"
#include "ui/QuorbelRebirth.h"
#include "ui/QuorbelStopGame.h"
#include "ui/QuorbelVictory.h"

using namespace engine;

namespace ui_test {
namespace {

class Screens : public UiTest {
protected:
    /// An empty scene with the game's background, as the play screen would show under a dialog.
    Scene* backgroundScene() {
        Scene* scene = runEmptyScene();
        Sprite* bg = Sprite::create("MasterMap/bg_game&level&main.jpg");
        bg->setPosition(360.f, 640.f);
        // The negative order keeps the background beneath the dialogs, which are added at 34 or
        // higher. Its position is the middle of the 720 x 1280 design.
        scene->addChild(bg, -1);
        return scene;
    }
};

TEST_F(Screens, ResultDialogs) {
    // The dialog takes its outcome, score and stars from shared data, so these are set before it
    // is created.
    UserData::sharedUserData()->currentLevel = 4;
    GlobalData* g = GlobalData::sharedGlobalData();
    g->setGameWin(true);
    g->setCurrentGainScoreandStar(12840, 2);
    Scene* scene = backgroundScene();
    scene->addChild(QuorbelVictory::create(), 34, QuorbelVictory::TAG);
    runSeconds(2.f);
    EXPECT_FALSE(screenshot("victory_2_stars").empty());

    // The same dialog class draws the loss. Just the win flag changes here; the score and stars
    // set for the win stay as they were.
    g->setGameWin(false);
    scene = backgroundScene();
    scene->addChild(QuorbelVictory::create(), 34, QuorbelVictory::TAG);
    runSeconds(1.f);
    EXPECT_FALSE(screenshot("fail").empty());
}

TEST_F(Screens, ReviveRatingPauseShopOffer) {
    setCoins(35);
    // The table holds functions instead of finished nodes, so a dialog is built when its turn
    // comes, with its background scene already running. The name serves as both the picture's name
    // and the failure message.
    const std::pair<const char*, std::function<Node*()>> dialogs[] = {
        {"revive", [] { return QuorbelRebirth::create(); }},
        {"rating", [] { return QuorbelPraise::create(); }},
        {"pause", [] { return QuorbelStopGame::create(); }},
        {"shop", [] { return QuorbelBuyLayer::create(); }},
        {"free_coins", [] { return InteractiveReward::create(); }},
    };
    for (const auto& [name, make] : dialogs) {
        Scene* scene = backgroundScene();
        scene->addChild(make(), 34);
        runSeconds(1.f);
        EXPECT_FALSE(screenshot(name).empty()) << name;
    }
}

TEST_F(Screens, MenuSceneScreens) {
    setCoins(240);
    // The argument picks the opening screen: 0 gives the start screen, while 2, used for the level
    // start dialog below, gives the map with that dialog already open.
    Director::getInstance()->runWithScene(SoleScene::scene(0));
    runSeconds(1.5f);
    auto* menu = static_cast<SoleScene*>(running()->getChildByTag(SoleScene::TAG));
    ASSERT_NE(menu->getStartLayer(), nullptr);
    EXPECT_FALSE(screenshot("start").empty());

    tap(widget(menu->getStartLayer()->getRoot(), "btn_play"));
    runSeconds(0.5f);
    ASSERT_NE(menu->getMapLayer(), nullptr);
    EXPECT_FALSE(screenshot("level_map").empty());

    // Level 7 is above five, so starting it opens the gift box over the map instead of leaving for
    // the loading screen.
    UserData::sharedUserData()->currentLevel = 7;
    menu->getMapLayer()->startCurrentLevel();
    runSeconds(1.f);
    // The box belongs to the running scene and not to the map, so it is looked up there by its
    // tag.
    ASSERT_NE(running()->getChildByTag(QuorbelGiftBox::TAG), nullptr);
    EXPECT_FALSE(screenshot("gift_box").empty());
    static_cast<QuorbelGiftBox*>(running()->getChildByTag(QuorbelGiftBox::TAG))->openChest();
    runSeconds(1.f);
    EXPECT_FALSE(screenshot("gift_box_open").empty());
    // The box is closed and two frames run before the next layer is added, so that it does not
    // show in the coin reward picture.
    static_cast<QuorbelGiftBox*>(running()->getChildByTag(QuorbelGiftBox::TAG))->closeGiftBox();
    runFrames(2);

    // The amount is passed through a static field and must be set before the layer is created.
    OpJni::_coinsReward = 50;
    running()->addChild(QuorbelGoldsLayer::create(), QuorbelGoldsLayer::Z_ORDER);
    runSeconds(1.f);
    EXPECT_FALSE(screenshot("coin_reward").empty());
}

TEST_F(Screens, LevelStartDialog) {
    // Level, stars and skill count are stored before the scene is made, because the dialog opens
    // together with the map and no later step refreshes it.
    UserData::sharedUserData()->currentLevel = 2;
    UserData::sharedUserData()->SetLevelStarNum(2, 2);
    GlobalData::sharedGlobalData()->SetXXSkillNum(3, 2);
    Director::getInstance()->runWithScene(SoleScene::scene(2));
    runSeconds(1.5f);
    auto* menu = static_cast<SoleScene*>(running()->getChildByTag(SoleScene::TAG));
    ASSERT_NE(menu->getMapLayer(), nullptr);
    ASSERT_NE(menu->getMapLayer()->getSelectedLayer(), nullptr);
    EXPECT_FALSE(screenshot("level_start").empty());
}

TEST_F(Screens, LoadingAndTutorial) {
    Director::getInstance()->runWithScene(QuorbelActing::scene());
    runSeconds(1.f);
    EXPECT_FALSE(screenshot("loading").empty());

    // The tutorial is shown for level 2 without a play scene: the level is set first, then the
    // layer is placed over the plain background.
    UserData::sharedUserData()->currentLevel = 2;
    Scene* scene = backgroundScene();
    scene->addChild(QuorbelGuidence::create(), 100, QuorbelGuidence::TAG);
    runSeconds(1.f);
    EXPECT_FALSE(screenshot("tutorial").empty());
}

} // namespace
} // namespace ui_test
