// Whole flows through the real scenes, with the player's touches on the real widgets: the start
// screen, the level map, the loading screen, the play scene and its dialogs. Where a level's
// outcome is needed the play layer is told it the way its board would end the attempt (a win
// through its saving and result steps, a loss by running out of shots), so the flows do not
// depend on aiming.
#include "UiTestSupport.h"

#include "app/CirSetOutScene.h"
#include "app/SoleScene.h"
#include "data/KelvoJsonData.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/TableView.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/TableViewCell.h"
#include "engine/ui/Widget.h"
#include "play/CirsetOutLayer.h"
#include "progress/GlobalData.h"
#include "progress/UserData.h"
#include "ui/ChallengeSprite.h"
#include "ui/GoGameLayer.h"
#include "ui/QuorbelGuidence.h"
#include "ui/QuorbelRebirth.h"
#include "ui/QuorbelStart.h"
#include "ui/QuorbelStopGame.h"
#include "ui/QuorbelVictory.h"
#include "kit/UIUtil.h"

using namespace engine;

namespace ui_test {
namespace {

class Flows : public UiTest {
protected:
    static SoleScene* menuScene() {
        Scene* s = running();
        return s ? dynamic_cast<SoleScene*>(s->getChildByTag(SoleScene::TAG)) : nullptr;
    }
    /// Runs frames until `done` holds (at most `seconds`); true when it did.
    template <class F> static bool runUntil(F done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.f); ++i) {
            if (done()) return true;
            runFrames(1);
        }
        return done();
    }
    /// The play layer once a play scene other than `before` holds its level, after the loading
    /// screen (which on the desktop goes on at once). The caller holds `before` from before
    /// the tap, so the new scene cannot be made where the old one was freed and look like it.
    static CirsetOutLayer* waitForPlay(int level, const RefPtr<Scene>& before) {
        const bool ok =
            runUntil([&before] { return running() != before.get() && CirsetOutLayer::running() != nullptr; }, 6.f);
        EXPECT_TRUE(ok) << "no play scene";
        EXPECT_EQ(UserData::sharedUserData()->currentLevel, level);
        runSeconds(4.f); // the board's opening scroll
        return CirsetOutLayer::running();
    }
    /// The attempt is won with `stars` stars, as the play layer ends a won level.
    static void winLevel(CirsetOutLayer* play, int stars) {
        KelvoJsonData* level = KelvoJsonData::getInstance();
        const int score = stars >= 3 ? level->star3 : stars == 2 ? level->star2 : level->star1;
        GlobalData::sharedGlobalData()->setCurrentGainScoreandStar(score, stars);
        GlobalData::sharedGlobalData()->setGameWin(true);
        play->saveData(stars);
        play->toWinlayer();
        runSeconds(2.f);
    }
    static QuorbelVictory* resultDialog(CirsetOutLayer* play) {
        return dynamic_cast<QuorbelVictory*>(play->getChildByTag(QuorbelVictory::TAG));
    }
};

TEST_F(Flows, StartMapLevelOneWinNextLevel) {
    Director::getInstance()->runWithScene(SoleScene::scene(0));
    ASSERT_TRUE(runUntil([] { return menuScene() && menuScene()->getStartLayer(); }, 2.f));
    screenshot("flow1_start");
    tap(widget(menuScene()->getStartLayer()->getRoot(), "btn_play"));
    ASSERT_TRUE(runUntil([] { return menuScene()->getMapLayer() != nullptr; }, 1.f));

    GoGameLayer* map = menuScene()->getMapLayer();
    auto* level1 = dynamic_cast<ChallengeSprite*>(map->getTableView()->cellAtIndex(map->rowOfLevel(1))->getChildren()[0]);
    ASSERT_NE(level1, nullptr);
    RefPtr<Scene> before(running());
    tap(level1->getItem());
    CirsetOutLayer* play = waitForPlay(1, before);
    ASSERT_NE(play, nullptr);

    // Level 1 teaches aiming: the tutorial's text page, then its finger until the first shot.
    auto* tutorial = dynamic_cast<QuorbelGuidence*>(play->getChildByTag(QuorbelGuidence::TAG));
    ASSERT_NE(tutorial, nullptr);
    screenshot("flow1_tutorial");
    tap(widget(tutorial->getRoot(), "guid_skip_pic"));
    EXPECT_TRUE(tutorial->hasFinger());
    const int shots = play->referee().getLaveBubbleNum();
    tapAt({360.f, 900.f}); // a real shot upwards
    runSeconds(1.f);
    EXPECT_EQ(play->referee().getLaveBubbleNum(), shots - 1);
    EXPECT_EQ(play->getChildByTag(QuorbelGuidence::TAG), nullptr) << "the first shot ends the tutorial";
    screenshot("flow1_play");

    winLevel(play, 3);
    QuorbelVictory* result = resultDialog(play);
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->isWin());
    screenshot("flow1_win");
    PostCounter posts({"result_next_msg"});
    before = running();
    tap(widget(result->getRoot(), "btn_continue"));
    runSeconds(0.5f);
    EXPECT_EQ(posts.count("result_next_msg"), 1);
    play = waitForPlay(2, before);
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(UserData::sharedUserData()->GetUnlockLevel(), 2);
    EXPECT_EQ(UserData::sharedUserData()->GetLevelStarNum(1), 3);
}

TEST_F(Flows, ALossReviveWithCoinsThenAWin) {
    setCoins(25);
    UserDefault::getInstance()->setBoolForKey("HAVE_RATE", true); // no rating prompt in place of the revive
    Director::getInstance()->runWithScene(SoleScene::scene(1));
    ASSERT_TRUE(runUntil([] { return menuScene() && menuScene()->getMapLayer(); }, 2.f));
    UserData::sharedUserData()->SetUnlockLevel(4);
    UserData::sharedUserData()->currentLevel = 4;
    RefPtr<Scene> before(running());
    menuScene()->getMapLayer()->startCurrentLevel();
    CirsetOutLayer* play = waitForPlay(4, before);
    ASSERT_NE(play, nullptr);

    play->reduceBubble(play->referee().getLaveBubbleNum());
    play->gameOver();
    runSeconds(0.5f);
    auto* revive = dynamic_cast<QuorbelRebirth*>(play->getChildByTag(QuorbelRebirth::TAG));
    ASSERT_NE(revive, nullptr) << "out of shots: the revive offer";
    screenshot("flow2_revive");
    tap(widget(revive->getRoot(), "reborn_btn_buy"));
    runSeconds(0.5f);
    EXPECT_EQ(coins(), 15);
    EXPECT_EQ(play->referee().getLaveBubbleNum(), 3);
    EXPECT_EQ(play->getChildByTag(QuorbelRebirth::TAG), nullptr);

    winLevel(play, 1);
    QuorbelVictory* result = resultDialog(play);
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->isWin());
    EXPECT_EQ(UserData::sharedUserData()->GetUnlockLevel(), 5);
}

TEST_F(Flows, PauseThenRestartAndPauseThenMap) {
    CirsetOutLayer* play = startPlay(4);
    ASSERT_NE(play, nullptr);
    TouchDispatcher* input = Director::getInstance()->getTouchDispatcher();

    input->back();
    runSeconds(0.5f);
    auto* pause = dynamic_cast<QuorbelStopGame*>(play->getStopGameLayer());
    ASSERT_NE(pause, nullptr) << "the Back key pauses";
    screenshot("flow3_pause");
    RefPtr<Scene> before(running());
    tap(widget(pause->getRoot(), "btn_restart"));
    play = waitForPlay(4, before);
    ASSERT_NE(play, nullptr) << "a new attempt in a new scene";

    input->back();
    runSeconds(0.5f);
    pause = dynamic_cast<QuorbelStopGame*>(play->getStopGameLayer());
    ASSERT_NE(pause, nullptr);
    tap(widget(pause->getRoot(), "btn_menu"));
    ASSERT_TRUE(runUntil([] { return menuScene() && menuScene()->getMapLayer(); }, 4.f));
    screenshot("flow4_map");
}

} // namespace
} // namespace ui_test
