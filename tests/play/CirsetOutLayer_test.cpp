// The play layer refereeing on its own (no physics world: no board), with the real
// configuration, real level files written per test and a real store on disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <vector>

#include "PlayTestSupport.h"
#include "board/Circles.h"
#include "app/SoleScene.h"
#include "engine/actions/ActionManager.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/Bone.h"
#include "engine/base/Clock.h"
#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/text/LabelAtlas.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/Widget.h"
#include "platform/DesktopHost.h"
#include "platform/OpJni.h"
#include "platform/Analytics.h"
#include "data/GameNumbers.h"
#include "play/CirsetOutLayer.h"
#include "play/ScorePopups.h"

namespace {

using play_test::PlayTest;

engine::Node* findNamed(engine::Node* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->getName() == name) return root;
    for (engine::Node* child : root->getChildren())
        if (engine::Node* found = findNamed(child, name)) return found;
    return nullptr;
}

void runFrames(int n) {
    for (int i = 0; i < n; ++i) engine::Director::getInstance()->mainLoop(1.f / 60.f);
}

engine::Node* findType(engine::Node* root, const std::string& type) {
    if (!root) return nullptr;
    if (type == root->typeName()) return root;
    for (engine::Node* child : root->getChildren())
        if (engine::Node* found = findType(child, type)) return found;
    return nullptr;
}

// Fixture for the play layer. start() puts the layer on stage; the tests then call its methods
// directly, doing by hand what the board and the dialogs would trigger in a game.
class CirsetOutLayerTest : public PlayTest {
protected:
    /// A running scene holding a play layer for `level` (no board).
    CirsetOutLayer* start(int level) {
        // The stored level has to match the one passed to create, because goToNextLevel moves this
        // stored number on and tests read it back.
        UserData::sharedUserData()->currentLevel = level;
        engine::Scene* scene = engine::Scene::create();
        CirsetOutLayer* layer = CirsetOutLayer::create(level, scene, nullptr);
        scene->addChild(layer);
        // The layer is already in the scene when the scene starts to run, so by the time start()
        // returns it is on stage and its subscriptions are active.
        engine::Director::getInstance()->runWithScene(scene);
        return layer;
    }
    // Gives the name of the child with this tag, or an empty string when there is none. A missing
    // dialog then fails as a plain name mismatch instead of a null access.
    static std::string dialogAt(CirsetOutLayer* layer, int tag) {
        engine::Node* n = layer->getChildByTag(tag);
        return n ? n->getName() : std::string();
    }
};

TEST_F(CirsetOutLayerTest, SetUpReadsTheLevelAndTheBoosters) {
    writeLevel(2, 1, 12, "hong", 100, 200, 300, 20);
    GlobalData::sharedGlobalData()->setGiftBubbleNum(2);
    GlobalData::sharedGlobalData()->setSlectedUiSkill({false, true, true});
    GlobalData::sharedGlobalData()->setfreeFuhuo(true);
    CirsetOutLayer* layer = start(2);
    EXPECT_EQ(layer->getTag(), 39);
    EXPECT_EQ(layer->referee().getGoalType(), 1);
    EXPECT_EQ(layer->referee().getGoalNumber(), 12);
    EXPECT_EQ(layer->goalLook().armature, "qev_hong"); // the catalogue row of the goal key
    EXPECT_EQ(layer->referee().getLaveBubbleNum(), 20 + 2 + 5);
    EXPECT_FALSE(layer->skills().hasBoosterMaoQiu());
    EXPECT_TRUE(layer->skills().hasBoosterDoubleScore());
    EXPECT_FALSE(GlobalData::sharedGlobalData()->getfreeFuhuo());
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("GAME_RESURRECTION", -1), 0);
    EXPECT_EQ(layer->scoreKeeper().getStarScore(2), 200);
}

TEST_F(CirsetOutLayerTest, AGoalWithoutGoalMapOrCatalogueRowShowsNoIconAndLaunchesNothing) {
    writeLevel(4, 1, 3, "no_such_kind", 100, 200, 300, 5);
    CirsetOutLayer* layer = start(4);
    EXPECT_TRUE(layer->goalLook().armature.empty());
    engine::Widget* icon = layer->hud()->getWidget("main_goal_pic");
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->isVisible());
    layer->popStarNumber(); // only tile goals withdraw tiles
    EXPECT_EQ(layer->referee().getGainGoalNum(), 0);
}

TEST_F(CirsetOutLayerTest, FirstShortageOffersReviveSecondGoesToTheResult) {
    writeLevel(3, 1, 10, "hong", 100, 200, 300, 5);
    CirsetOutLayer* layer = start(3);
    layer->referee().setLaveBubbleNum(0);

    // Level 3, video ready, not rated: always the revive dialog.
    layer->gameOver();
    EXPECT_EQ(dialogAt(layer, CirsetOutLayer::TAG_REVIVE_DIALOG), "QuorbelRebirth");
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("GAME_RESURRECTION", 0), 1);
    EXPECT_FALSE(GlobalData::sharedGlobalData()->getGameWin());
    EXPECT_FALSE(layer->referee().isUsedGameOver()); // cleared so the attempt can end again later

    // While the offer is open a new end-of-shot check changes nothing.
    layer->gameOver();
    EXPECT_EQ(layer->getChildByTag(CirsetOutLayer::TAG_RESULT_DIALOG), nullptr);

    // The player takes the three shots (the dialog goes) and runs out again: the second shortage
    // of the attempt goes straight to the result dialog.
    layer->removeChildByTag(CirsetOutLayer::TAG_REVIVE_DIALOG);
    layer->add3Bubble(true);
    EXPECT_EQ(layer->referee().getLaveBubbleNum(), 3);
    EXPECT_FALSE(layer->referee().isUsedGameOver());
    layer->referee().setLaveBubbleNum(0);
    layer->gameOver();
    EXPECT_EQ(dialogAt(layer, CirsetOutLayer::TAG_RESULT_DIALOG), "QuorbelVictory");
    EXPECT_EQ(layer->getChildByTag(CirsetOutLayer::TAG_REVIVE_DIALOG), nullptr);
}

TEST_F(CirsetOutLayerTest, GoalMetDialogAndStorageAroundTheFirstStarAndTheRatingLevel) {
    /// A phone's host: the game has a store page to be rated on.
    class StorePageHost : public DesktopHost {
    public:
        bool hasStorePage() const override { return true; }
    };
    struct Case {
        int level;
        int score;
        bool storePage;
        bool won;
        const char* dialog;
        int tag;
    } cases[] = {
        {5, 99, true, false, "QuorbelVictory", CirsetOutLayer::TAG_RESULT_DIALOG},  // below star 1: a loss
        {5, 100, true, true, "QuorbelVictory", CirsetOutLayer::TAG_RESULT_DIALOG},
        {6, 99, true, false, "QuorbelPraise", CirsetOutLayer::TAG_REVIVE_DIALOG},   // chosen as for a goal met
        {6, 250, true, true, "QuorbelPraise", CirsetOutLayer::TAG_REVIVE_DIALOG},
        {6, 250, false, true, "QuorbelVictory", CirsetOutLayer::TAG_RESULT_DIALOG}, // the desktop: no rating
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " score " + std::to_string(c.score) +
                     (c.storePage ? " with a store page" : " without"));
        SetUp();
        if (c.storePage)
            OpJni::setHost(std::make_unique<StorePageHost>());
        else
            OpJni::setHost(nullptr);
        // A goal of 0 items is met from the start; the board's finishing sequence is what calls
        // gameOver a second time, so the test does it by hand.
        writeLevel(c.level, 1, 0, "hong", 100, 200, 300, 5);
        UserData::sharedUserData()->SetUnlockLevel(c.level);
        CirsetOutLayer* layer = start(c.level);
        layer->scoreKeeper().setScore(c.score);
        layer->gameOver();
        EXPECT_TRUE(layer->referee().isUseComplate());
        EXPECT_TRUE(layer->referee().isPauseLocked());
        layer->gameOver();
        EXPECT_EQ(dialogAt(layer, c.tag), c.dialog);
        EXPECT_EQ(GlobalData::sharedGlobalData()->getGameWin(), c.won);
        int score = -1, stars = -1;
        GlobalData::sharedGlobalData()->getCurrentGainScoreandStar(score, stars);
        EXPECT_EQ(score, c.score);
        UserData* user = UserData::sharedUserData();
        EXPECT_EQ(user->GetLevelScore(c.level), c.won ? c.score : 0);
        EXPECT_EQ(user->GetLevelStarNum(c.level), c.won ? stars : 0);
        EXPECT_EQ(user->GetUnlockLevel(), c.won ? c.level + 1 : c.level);
        // A second decision never happens.
        const size_t children = layer->getChildrenCount();
        layer->gameOver();
        EXPECT_EQ(layer->getChildrenCount(), children);
        TearDown();
    }
    OpJni::setHost(nullptr);
}

TEST_F(CirsetOutLayerTest, TilesFreedByFallingBubblesStillWinTheLevel) {
    // Tile goals are recounted from the empty cells: bubbles that fall off their tiles free them
    // without being counted at removal. Reaching the goal that way starts the finishing
    // sequence, and the level ends as a win once the leftover shots are thrown.
    writeLevel(4, 0, 2, "star", 100, 200, 300, 5);
    UserData::sharedUserData()->SetUnlockLevel(4);
    CirsetOutLayer* layer = start(4);
    layer->scoreKeeper().setScore(150);
    layer->addGainGoalNumber(2);
    EXPECT_TRUE(layer->referee().isGameWinStarted());
    EXPECT_TRUE(layer->referee().isPauseLocked());
    EXPECT_EQ(layer->referee().getSignGainGoal(), 0);
    layer->referee().setLaveBubbleNum(0); // every leftover shot was thrown
    layer->gameOver();
    EXPECT_TRUE(GlobalData::sharedGlobalData()->getGameWin());
    EXPECT_EQ(dialogAt(layer, CirsetOutLayer::TAG_RESULT_DIALOG), "QuorbelVictory");
    EXPECT_EQ(UserData::sharedUserData()->GetLevelStarNum(4), 1);
    EXPECT_EQ(UserData::sharedUserData()->GetUnlockLevel(), 5);
}

TEST_F(CirsetOutLayerTest, SavingKeepsTheBestAndStopsAtTheLastLevelFile) {
    const int last = UiConfigDec::getInstance()->getMaxConfigLevel();
    ASSERT_GT(last, 1);
    writeLevel(last, 1, 0, "hong", 100, 200, 300, 5);
    UserData* user = UserData::sharedUserData();
    user->SetUnlockLevel(last);
    user->SetLevelScore(last, 500);
    user->SetLevelStarNum(last, 3);
    CirsetOutLayer* layer = start(last);
    layer->scoreKeeper().setScore(250);
    layer->saveData(2);
    EXPECT_EQ(user->GetLevelScore(last), 500);  // a lower score does not replace the best
    EXPECT_EQ(user->GetLevelStarNum(last), 3);
    EXPECT_EQ(user->GetUnlockLevel(), last);    // nothing to unlock after the last level file
    layer->scoreKeeper().setScore(900);
    layer->saveData(3);
    EXPECT_EQ(user->GetLevelScore(last), 900);
}

// Every way points come in stops at the most a score holds, whatever comes after: the score
// never wraps around into a negative one, and the record keeps what the counter showed.
TEST_F(CirsetOutLayerTest, TheScoreStopsAtItsMostInsteadOfWrappingAround) {
    writeLevel(4, 1, 5, "hong", 100, 200, 300, 5);
    UserData::sharedUserData()->SetUnlockLevel(4);
    CirsetOutLayer* layer = start(4);
    struct Case {
        int before;
        bool big;
        int points, combo;
        int after;
    } cases[] = {
        {MAX_SCORE - 10, true, 5, 0, MAX_SCORE - 5},
        {MAX_SCORE - 10, true, 100, 0, MAX_SCORE},
        {MAX_SCORE, true, std::numeric_limits<int>::max(), 0, MAX_SCORE},
        {MAX_SCORE - 1, false, 300, 2000000, MAX_SCORE}, // a pop at a huge combo
        {2000000000, false, 5, 0, MAX_SCORE},             // already past it (a broken record)
        {10, true, -50, 0, 0},
    };
    for (const Case& c : cases) {
        layer->scoreKeeper().setScore(c.before);
        layer->scoreKeeper().setComboCount(c.combo);
        if (c.big)
            layer->boardHost()->addBigScore(c.points, engine::Vec2(100, 300));
        else
            layer->boardHost()->addScore(c.points, engine::Vec2(100, 300), nullptr);
        EXPECT_EQ(layer->scoreKeeper().getScore(), c.after) << c.before << " + " << c.points;
    }
    layer->scoreKeeper().setScore(MAX_SCORE);
    layer->saveData(3);
    EXPECT_EQ(UserData::sharedUserData()->GetLevelScore(4), MAX_SCORE);
}

TEST_F(CirsetOutLayerTest, NextLevelFromTheLastLevelFileGoesBackToTheMap) {
    const int last = UiConfigDec::getInstance()->getMaxConfigLevel();
    writeLevel(last, 1, 5, "hong", 100, 200, 300, 5);
    CirsetOutLayer* layer = start(last);
    engine::Scene* playScene = engine::Director::getInstance()->getRunningScene();
    UiConfigDec::getInstance()->levelCount = last - 1;
    layer->goToNextLevel();
    EXPECT_EQ(UserData::sharedUserData()->currentLevel, last);
    engine::Director::getInstance()->mainLoop(1.f / 60.f);
    engine::Scene* now = engine::Director::getInstance()->getRunningScene();
    ASSERT_NE(now, nullptr);
    EXPECT_NE(now, playScene);
    EXPECT_NE(now->getChildByTag(SoleScene::TAG), nullptr) << "the menu scene";
}

TEST_F(CirsetOutLayerTest, APlayersOwnLevelKeepsItsRecordApartAndGoesBackToItsList) {
    // Saved as the player's level 2; the campaign's level 2 file says something else.
    writeLevel(2, 1, 5, "hong", 100, 200, 300, 5);
    CustomLevels* custom = CustomLevels::sharedCustomLevels();
    std::filesystem::create_directories(custom->folder());
    std::ofstream(custom->pathOf(2)) << "{\"bubble\":[],\"ObjChance\":[{\"Key\":\"hong\",\"P\":1}],"
                                        "\"Star\":{\"star1\":10,\"star2\":20,\"star3\":30},"
                                        "\"LevelType\":{\"Type\":1,\"Number\":3,\"Key\":\"hong\"},\"BallNumber\":17}";
    custom->beginPlay(custom->pathOf(2), 2, CustomLevels::Return::Map);
    CirsetOutLayer* layer = start(0);
    EXPECT_EQ(layer->referee().getLaveBubbleNum(), 17);
    auto* label = dynamic_cast<engine::Text*>(layer->hud()->getWidget("main_level_l"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "MY.2");
    layer->scoreKeeper().setScore(700);
    layer->saveData(3);
    EXPECT_EQ(custom->bestScore(2), 700);
    EXPECT_EQ(custom->stars(2), 3);
    UserData* user = UserData::sharedUserData();
    EXPECT_EQ(user->GetLevelScore(0), 0);
    EXPECT_EQ(user->GetLevelScore(2), 0);
    EXPECT_EQ(user->GetUnlockLevel(), 1);

    // Neither "next" nor the menu leads into the campaign: back to the map's list, play ended.
    engine::Scene* playScene = engine::Director::getInstance()->getRunningScene();
    layer->goToNextLevel();
    EXPECT_EQ(user->currentLevel, 0);
    engine::Director::getInstance()->mainLoop(1.f / 60.f);
    engine::Scene* now = engine::Director::getInstance()->getRunningScene();
    ASSERT_NE(now, playScene);
    EXPECT_TRUE(now->getChildByTag(42) != nullptr || now->getName() == "SoleScene");
    EXPECT_FALSE(custom->isPlaying());
    EXPECT_TRUE(KelvoJsonData::playFile().empty());
}

TEST_F(CirsetOutLayerTest, NextLevelGoesThroughTheLoadingScreenWithTheGiftFlags) {
    struct Case {
        int level;
        bool gift;
    } cases[] = {{5, true}, {4, false}}; // leaving towards level 6 opens the gift box first
    for (const Case& c : cases) {
        SetUp();
        writeLevel(c.level, 1, 5, "hong", 100, 200, 300, 5);
        CirsetOutLayer* layer = start(c.level);
        // currentLevel and the gift flags are set during the call itself, so no frame is needed
        // before they are checked.
        layer->goToNextLevel();
        EXPECT_EQ(UserData::sharedUserData()->currentLevel, c.level + 1);
        // Both flags follow the same rule: from level 5 to 6 they are true, from level 4 to 5
        // false.
        EXPECT_EQ(GlobalData::sharedGlobalData()->getGiftShow(), c.gift);
        EXPECT_EQ(GlobalData::sharedGlobalData()->getGiftOrGame(), c.gift);
        TearDown();
    }
}

TEST_F(CirsetOutLayerTest, RetryStartsTheSameLevelAgainWithoutTheMapOrTheGiftBox) {
    for (int level : {9, 3}) {
        SetUp();
        writeLevel(level, 1, 5, "hong", 100, 200, 300, 5);
        engine::RefPtr<CirsetOutLayer> layer(start(level)); // held: the new one cannot take its place
        engine::NotificationCenter::getInstance()->postNotification("result_replay_msg");
        EXPECT_EQ(UserData::sharedUserData()->currentLevel, level);
        EXPECT_FALSE(GlobalData::sharedGlobalData()->getGiftShow()) << level;
        EXPECT_FALSE(GlobalData::sharedGlobalData()->getGiftOrGame()) << level; // the loading screen goes to play
        runFrames(3); // the desktop's loading screen goes on at once
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        ASSERT_NE(running, nullptr);
        engine::Node* sceneLayer = running->getChildByTag(41);
        ASSERT_NE(sceneLayer, nullptr) << level << ": a new play scene";
        auto* again = dynamic_cast<CirsetOutLayer*>(sceneLayer->getChildByTag(CirsetOutLayer::TAG_PLAY_LAYER));
        ASSERT_NE(again, nullptr);
        EXPECT_NE(again, layer.get());
        EXPECT_EQ(again->getLevel(), level);
        TearDown();
    }
}

TEST_F(CirsetOutLayerTest, ExtraShotsPostTheShotNoticeAndPlayShoot) {
    writeLevel(4, 1, 10, "hong", 100, 200, 300, 5);
    CirsetOutLayer* layer = start(4);
    int notices = 0;
    engine::NotificationCenter::getInstance()->addObserver(this, "shoot_the_first_bubble", [&]() { ++notices; });
    layer->referee().setLaveBubbleNum(0);
    layer->addChild(engine::Layer::create(), 34, CirsetOutLayer::TAG_REVIVE_DIALOG);
    layer->GameResurrection(nullptr);
    EXPECT_EQ(layer->referee().getLaveBubbleNum(), 3);
    EXPECT_EQ(layer->getChildByTag(CirsetOutLayer::TAG_REVIVE_DIALOG), nullptr);
    EXPECT_EQ(notices, 1);
    EXPECT_GE(effectCount("shoot"), 1);
    EXPECT_GE(effectCount("buy"), 1);
    EXPECT_EQ(layer->hud()->getLaveBubbleLabel()->getString(), "3");

    // Bought with coins: ten coins go.
    GlobalData::sharedGlobalData()->SetUserGold(25);
    layer->add3Bubble(false);
    EXPECT_EQ(GlobalData::sharedGlobalData()->GetUserGold(), 15);
    EXPECT_EQ(layer->referee().getLaveBubbleNum(), 6);
    layer->add3Bubble(true);
    EXPECT_EQ(GlobalData::sharedGlobalData()->GetUserGold(), 15);
    EXPECT_EQ(notices, 3);
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
}

TEST_F(CirsetOutLayerTest, ARewardedVideoRevivesOneSecondLater) {
    writeLevel(4, 1, 10, "hong", 100, 200, 300, 5);
    CirsetOutLayer* layer = start(4);
    layer->referee().setLaveBubbleNum(0);
    layer->lateGameResurrection();
    for (int f = 0; f < 59; ++f) engine::Director::getInstance()->mainLoop(1.f / 60.f);
    EXPECT_EQ(layer->referee().getLaveBubbleNum(), 0);
    for (int f = 0; f < 3; ++f) engine::Director::getInstance()->mainLoop(1.f / 60.f);
    EXPECT_EQ(layer->referee().getLaveBubbleNum(), 3);
}

TEST_F(CirsetOutLayerTest, SkillSelectionGivesTheReplacedUseBackAndAShotSpendsIt) {
    writeLevel(4, 1, 10, "hong", 100, 200, 300, 5);
    GlobalData* globals = GlobalData::sharedGlobalData();
    CirsetOutLayer* layer = start(4);
    const int bomb = layer->skills().skillOf(1), fire = layer->skills().skillOf(2);
    globals->SetXXSkillNum(bomb, 2);
    globals->SetXXSkillNum(fire, 1);
    globals->SetXXSkillNum(layer->skills().skillOf(3), 0);
    layer->refreshShow();

    layer->skills().select(1);
    EXPECT_EQ(globals->GetXXSkillNum(bomb), 1);
    layer->skills().select(2); // the fireball replaces the bomb
    EXPECT_EQ(globals->GetXXSkillNum(bomb), 2);
    EXPECT_EQ(globals->GetXXSkillNum(fire), 0);
    EXPECT_TRUE(layer->skills().isSelected(2));
    EXPECT_FALSE(layer->skills().isSelected(1));

    layer->reduceBubble(1); // the shot spends the selected use
    EXPECT_FALSE(layer->skills().isSelected(2));
    layer->refreshShow();
    EXPECT_EQ(globals->GetXXSkillNum(fire), 0);
    EXPECT_EQ(layer->skills().stockOf(2), 0);
    EXPECT_EQ(layer->referee().getLaveBubbleNum(), 4);
}

TEST_F(CirsetOutLayerTest, StockBadgesAndBuyButtons) {
    writeLevel(4, 1, 10, "hong", 100, 200, 300, 5);
    CirsetOutLayer* layer = start(4);
    GlobalData* globals = GlobalData::sharedGlobalData();
    globals->SetXXSkillNum(layer->skills().skillOf(1), 0);
    globals->SetXXSkillNum(layer->skills().skillOf(2), 3);
    globals->SetXXSkillNum(layer->skills().skillOf(3), -4); // a stock below 0 reads as 0
    layer->refreshShow();
    struct Case {
        int slot;
        bool owned;
    } cases[] = {{1, false}, {2, true}, {3, false}};
    for (const Case& c : cases) {
        const std::string n = std::to_string(c.slot);
        engine::Widget* badge = layer->hud()->getWidget("main_skill" + n + "num_pic");
        engine::Widget* number = layer->hud()->getWidget("main_skill" + n + "_num");
        engine::Widget* buy = layer->hud()->getWidget("main_skill" + n + "_bt");
        ASSERT_TRUE(badge && number && buy) << "slot " << c.slot;
        EXPECT_EQ(badge->isVisible(), c.owned) << c.slot;
        EXPECT_EQ(number->isVisible(), c.owned) << c.slot;
        EXPECT_EQ(buy->isVisible(), !c.owned) << c.slot;
        EXPECT_EQ(buy->isEnabled(), !c.owned) << c.slot;
    }
    EXPECT_EQ(layer->skills().stockOf(3), 0);
}

TEST_F(CirsetOutLayerTest, ButtonsIgnoreTouchesWithoutShotsOrOnceTheGoalIsReached) {
    struct Case {
        const char* what;
        int shots;
        int goalReached; // goal items counted before the tap
        bool opens;
    } cases[] = {{"no shots", 0, 0, false}, {"goal reached", 3, 10, false}, {"playing", 3, 9, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        writeLevel(4, 1, 10, "hong", 100, 200, 300, 5);
        CirsetOutLayer* layer = start(4);
        UserData::sharedUserData()->setIsYingdaoEnd(true);
        GlobalData::sharedGlobalData()->SetXXSkillNum(layer->skills().skillOf(1), 0);
        layer->refreshShow();
        layer->addGainGoalNumber(c.goalReached);
        layer->referee().setLaveBubbleNum(c.shots);
        engine::Widget* pause = layer->hud()->getWidget("main_pause_bt");
        engine::Widget* buy = layer->hud()->getWidget("main_skill1_bt");
        ASSERT_TRUE(pause && buy);
        layer->mainBtCallback(pause, engine::TouchEventType::BEGAN);
        EXPECT_EQ(layer->getStopGameLayer(), nullptr); // acts only on release
        layer->mainBtCallback(pause, engine::TouchEventType::ENDED);
        EXPECT_EQ(layer->getStopGameLayer() != nullptr, c.opens);
        if (c.opens) {
            EXPECT_EQ(layer->getStopGameLayer()->getName(), "QuorbelStopGame");
            EXPECT_EQ(layer->getStopGameLayer()->getLocalZOrder(), 21);
        }
        layer->mainBtCallback(buy, engine::TouchEventType::ENDED);
        EXPECT_EQ(layer->getBuyLayer() != nullptr, c.opens);
        if (c.opens) {
            EXPECT_EQ(layer->getBuyLayer()->getName(), "QuorbelBuyLayer");
            EXPECT_EQ(GlobalData::sharedGlobalData()->getBuySkillType(), layer->skills().skillOf(1));
            // The shop's closing notice makes the layer forget it and refresh.
            engine::NotificationCenter::getInstance()->postNotification("buy_xn_nnn_msg");
            EXPECT_EQ(layer->getBuyLayer(), nullptr);
        }
        TearDown();
    }
}

TEST_F(CirsetOutLayerTest, TheLevelCardMakesWayForTheBoardWhenLeftAlone) {
    writeLevel(4, 1, 10, "hong", 100, 200, 300, 5);
    UserData::sharedUserData()->setIsYingdaoEnd(true);
    CirsetOutLayer* layer = start(4);
    layer->update(1.f / 60.f); // the play scene's frame: without a board, ready at once
    ASSERT_TRUE(layer->isAllInited());
    runFrames(120); // two seconds on the ready board: still there to be read
    ASSERT_NE(layer->getLevelCard(), nullptr);
    runFrames(120); // past three seconds: faded and gone, without a touch or a shot
    EXPECT_EQ(layer->getLevelCard(), nullptr);
    EXPECT_EQ(findNamed(layer, LevelCard::LEVEL_CARD), nullptr);
}

TEST_F(CirsetOutLayerTest, ADialogOpenedBeforeTheFirstShotTakesTheLevelCardAway) {
    // Back (or P) before the first touch: the card must not stand over the pause dialog.
    writeLevel(4, 1, 10, "hong", 100, 200, 300, 5);
    UserData::sharedUserData()->setIsYingdaoEnd(true);
    CirsetOutLayer* layer = start(4);
    ASSERT_NE(layer->getLevelCard(), nullptr);
    layer->onBackKey();
    ASSERT_NE(layer->getStopGameLayer(), nullptr);
    EXPECT_EQ(layer->getLevelCard(), nullptr);
    runFrames(30);
    EXPECT_EQ(findNamed(layer, LevelCard::LEVEL_CARD), nullptr);
}

TEST_F(CirsetOutLayerTest, BackKeyOpensThePauseDialogOnlyOnce) {
    writeLevel(4, 1, 10, "hong", 100, 200, 300, 5);
    UserData::sharedUserData()->setIsYingdaoEnd(true);
    CirsetOutLayer* layer = start(4);
    // Counts the pause dialogs by name among the direct children. The layer's own pointer could
    // not reveal a second dialog added over the first.
    auto pauses = [&]() {
        int n = 0;
        for (engine::Node* c : layer->getChildren())
            if (c->getName() == "QuorbelStopGame") ++n;
        return n;
    };
    layer->onBackKey();
    layer->onBackKey();
    EXPECT_EQ(pauses(), 1);
    // Closed by its resume button: the dialog forgets itself; Back opens it again.
    engine::Node* open = layer->getStopGameLayer();
    // Clearing the pointer is what allows a new dialog: while it is set, the Back key treats the
    // pause as open.
    layer->setStopGameLayer(nullptr);
    open->removeFromParent();
    layer->onBackKey();
    EXPECT_EQ(pauses(), 1);

    // No pause over the result dialog.
    layer->getStopGameLayer()->removeFromParent();
    // An empty layer with the result tag is enough, since the Back key looks for the tag and not
    // for the kind of dialog.
    layer->addChild(engine::Layer::create(), 34, CirsetOutLayer::TAG_RESULT_DIALOG);
    layer->onBackKey();
    EXPECT_EQ(pauses(), 0);
}

TEST_F(CirsetOutLayerTest, BackKeyIsLockedWhileATutorialRunsOrTheLevelFinishes) {
    ASSERT_TRUE(UiConfigDec::getInstance()->getHaveGuid(1)); // the content pack teaches level 1
    writeLevel(1, 1, 0, "hong", 100, 200, 300, 5);
    CirsetOutLayer* layer = start(1);
    // Set after start(), so the value tested here is the one the Back key sees, whatever set-up
    // did to it.
    UserData::sharedUserData()->setIsYingdaoEnd(false);
    layer->onBackKey();
    EXPECT_EQ(layer->getStopGameLayer(), nullptr);
    // Lifts the tutorial lock first, so the second refusal can come only from the finishing
    // sequence.
    UserData::sharedUserData()->setIsYingdaoEnd(true);
    layer->gameOver(); // goal of 0 met: the finishing sequence locks the pause
    layer->onBackKey();
    EXPECT_EQ(layer->getStopGameLayer(), nullptr);
}

TEST_F(CirsetOutLayerTest, PointsWithComboAndDoubleScore) {
    writeLevel(4, 1, 10, "hong", 100, 200, 300, 5);
    GlobalData::sharedGlobalData()->setSlectedUiSkill({false, false, true});
    CirsetOutLayer* layer = start(4);
    layer->boardHost()->gameComb(3);
    layer->boardHost()->addScore(5, engine::Vec2(100, 100), nullptr);
    EXPECT_EQ(layer->scoreKeeper().getScore(), 30);
    layer->boardHost()->gameComb(0);
    layer->boardHost()->addScore(5, engine::Vec2(100, 100), nullptr);
    EXPECT_EQ(layer->scoreKeeper().getScore(), 40);
    layer->boardHost()->gameComb(4);
    layer->boardHost()->addBigScore(1000, engine::Vec2(100, 100)); // jars ignore combo and booster
    EXPECT_EQ(layer->scoreKeeper().getScore(), 1040);
}

TEST_F(CirsetOutLayerTest, ComboAnimationsFollowTheCount) {
    // The content pack's combo armatures, with counts chosen here.
    UiConfigDec* cfg = UiConfigDec::getInstance();
    ASSERT_FALSE(cfg->ComboFontParam.empty());
    ASSERT_GE(cfg->ComboArmParam.size(), 2u);
    COMBOFONTPARAM number = cfg->ComboFontParam.front();
    number.addstr = "x";
    cfg->ComboFontParam = {number, number};
    cfg->ComboFontParam[0].num = 2;
    cfg->ComboFontParam[1].num = 4;
    COMBOARMPARAM flame = cfg->ComboArmParam.back();
    flame.current = false;
    cfg->ComboArmParam = {flame, flame};
    cfg->ComboArmParam[0].num = 3;
    cfg->ComboArmParam[1].num = 9999;
    writeLevel(4, 1, 10, "hong", 100, 200, 300, 5);
    CirsetOutLayer* layer = start(4);
    const auto& numbers = layer->combos().getComboNumbers();
    const auto& arms = layer->combos().getComboArms();
    ASSERT_EQ(numbers.size(), 2u);
    ASSERT_EQ(arms.size(), 2u);
    ASSERT_NE(numbers[0].label, nullptr) << "the number label sits in bone " << number.exchangebone;
    auto movement = [](engine::Armature* a) { return a->getAnimation()->getCurrentMovementID(); };
    EXPECT_EQ(movement(arms[0].armature), flame.armname + "_add");

    layer->boardHost()->gameComb(1); // below the first number: nothing shows
    EXPECT_EQ(numbers[0].label->getString(), "2x");
    layer->boardHost()->gameComb(3);
    EXPECT_EQ(numbers[1].label->getString(), "3x"); // the first entry whose count reaches 3
    EXPECT_EQ(movement(numbers[1].armature), number.displayname);
    EXPECT_TRUE(arms[0].hitShown);
    layer->boardHost()->gameComb(7);
    EXPECT_EQ(numbers[1].label->getString(), "7x"); // above all: the last entry, real count
    EXPECT_FALSE(arms[0].hitShown);
    EXPECT_EQ(movement(arms[0].armature), flame.armname + "_add");
    EXPECT_TRUE(arms[1].hitShown);
    layer->boardHost()->gameComb(0); // a shot that cleared nothing
    EXPECT_FALSE(arms[1].hitShown);
    EXPECT_EQ(movement(arms[1].armature), flame.armname + "_add");
    EXPECT_EQ(layer->scoreKeeper().getComboCount(), 0);
}

TEST_F(CirsetOutLayerTest, ComboCountSitsBesideTheWordNotOnIt) {
    // The content pack's combo number: its count label replaces a bone turned by -90 degrees, so
    // any offset given to the label is turned too. The count must show clear of the "COMBO" word.
    writeLevel(4, 1, 10, "hong", 100, 200, 300, 5);
    CirsetOutLayer* layer = start(4);
    const auto& numbers = layer->combos().getComboNumbers();
    ASSERT_FALSE(numbers.empty());
    layer->boardHost()->gameComb(3);
    for (int f = 0; f < 20; ++f) engine::Director::getInstance()->mainLoop(1.f / 60.f); // past the pop-in
    for (const auto& e : numbers) {
        ASSERT_NE(e.label, nullptr);
        engine::Bone* word = e.armature->getBone("word");
        ASSERT_NE(word, nullptr);
        engine::Node* wordPicture = word->getDisplayRenderNode();
        ASSERT_NE(wordPicture, nullptr);
        const engine::Vec2 count = e.label->convertToWorldSpaceAR(engine::Vec2());
        const engine::Vec2 wordCentre = wordPicture->convertToWorldSpaceAR(engine::Vec2());
        const float wordHalfHeight = wordPicture->getContentSize().height / 2.f;
        const float countHalfHeight = e.label->getContentSize().height / 2.f;
        EXPECT_NEAR(count.x, wordCentre.x, 1.f) << "the count is centred under the word";
        EXPECT_LE(count.y + countHalfHeight, wordCentre.y - wordHalfHeight + 0.3f * countHalfHeight * 2.f)
            << "count at y " << count.y << ", word at y " << wordCentre.y;
    }
}

TEST_F(CirsetOutLayerTest, OnAWideScreenTheHudPanelsSpanItAndTheirWidgetsKeepToThePlayColumn) {
    // A 3:4 tablet keeps the design height: 960 points are visible, the play column is the middle 720.
    GlobalData::sharedGlobalData()->setFixedHeightLayout(true);
    GlobalData::sharedGlobalData()->setDesignWidth(720.f);
    engine::Director* director = engine::Director::getInstance();
    director->setFrameSize(1080, 1440);
    director->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::FixedHeight);
    const float visible = director->getVisibleSize().width;
    ASSERT_GT(visible, 720.f);
    writeLevel(4, 1, 10, "hong", 100, 200, 300, 5);
    CirsetOutLayer* layer = start(4);
    for (const char* name : {"hud_top_bg", "hud_bottom_bg"}) {
        engine::Widget* panel = layer->hud()->getWidget(name);
        ASSERT_NE(panel, nullptr) << name;
        const float width = panel->getContentSize().width;
        EXPECT_NEAR(panel->convertToWorldSpace(engine::Vec2(0, 0)).x, 0.f, 0.5f) << name;
        EXPECT_NEAR(panel->convertToWorldSpace(engine::Vec2(width, 0)).x, visible, 0.5f) << name;
    }
    engine::Widget* pause = layer->hud()->getWidget("main_pause_bt");
    ASSERT_NE(pause, nullptr);
    EXPECT_NEAR(pause->convertToWorldSpaceAR(engine::Vec2()).x, (visible - 720.f) / 2.f + 662.f, 0.5f);
}

TEST_F(CirsetOutLayerTest, StarBarAndStarsStartAtTheThresholds) {
    writeLevel(4, 1, 10, "hong", 1000, 2000, 4000, 5);
    CirsetOutLayer* layer = start(4);
    auto* bar = dynamic_cast<engine::LoadingBar*>(layer->hud()->getWidget("main_progress_bar"));
    ASSERT_NE(bar, nullptr);
    struct Case {
        int score;
        int percent;
        int stars;
    } cases[] = {{0, 0, 0}, {999, 32, 0}, {1000, 33, 1}, {1999, 65, 1}, {2000, 66, 2}, {4000, 100, 3}};
    for (const Case& c : cases) {
        layer->scoreKeeper().setScore(c.score);
        layer->refreshShow();
        EXPECT_EQ(static_cast<int>(bar->getPercent()), c.percent) << c.score;
        EXPECT_EQ(layer->scoreKeeper().getStarNum(), c.stars) << c.score;
        for (int s = 1; s <= 3; ++s) EXPECT_EQ(layer->scoreKeeper().isStarShown(s), s <= c.stars) << c.score << " star " << s;
    }
    EXPECT_GE(effectCount("starbegin"), 1);
}

TEST_F(CirsetOutLayerTest, ScorePopUpTakesTheFirstStyleThatServesTheValue) {
    writeLevel(4, 1, 10, "hong", 100, 200, 300, 5);
    CirsetOutLayer* layer = start(4);
    const auto& styles = UiConfigDec::getInstance()->scoreparam;
    ASSERT_GE(styles.size(), 2u);
    engine::LabelAtlas* above = layer->popups()->makeScoreLabel(styles.back().socre + 1, engine::Vec2(50, 50), false);
    ASSERT_NE(above, nullptr);
    EXPECT_FLOAT_EQ(above->getScaleX(), styles.back().scalx); // above every "socre": the last style
    // Held across the frames below: the pop-up frees itself once it has left the layer.
    engine::RefPtr<engine::LabelAtlas> first(layer->popups()->makeScoreLabel(styles.front().socre, engine::Vec2(50, 50), false));
    ASSERT_TRUE(first);
    EXPECT_FLOAT_EQ(first->getScaleX(), styles.front().scalx);
    EXPECT_EQ(first->getString(), std::to_string(styles.front().socre));
    // The pop-up removes itself after its display time.
    for (int f = 0; f < 180; ++f) engine::Director::getInstance()->mainLoop(1.f / 60.f);
    EXPECT_EQ(first->getParent(), nullptr);

    UiConfigDec::getInstance()->scoreparam.clear();
    EXPECT_EQ(layer->popups()->makeScoreLabel(5, engine::Vec2(), false), nullptr);
}

TEST_F(CirsetOutLayerTest, PointsThatArriveTogetherShowAsOnePopUpPerComboOrJar) {
    writeLevel(4, 1, 10, "hong", 100, 200, 300, 5);
    CirsetOutLayer* layer = start(4);
    const int before = layer->scoreKeeper().getScore();
    const std::vector<engine::Node*> already(layer->getChildren().begin(), layer->getChildren().end());
    // (x, y, points, big, ms after the one before)
    struct Arrival {
        float x, y;
        int points;
        bool big;
        int afterMs;
    } arrivals[] = {
        {300, 900, 5, false, 0},  {365, 900, 5, false, 70}, {430, 840, 5, false, 70}, // one combo
        {507, 120, 500, true, 10}, {507, 125, 500, true, 90},                         // one jar, twice
        {360, 120, 1000, true, 20},                                                    // the next jar
        {213, 120, 500, true, 20},
        {310, 900, 5, false, 400}, // the next shot's pop where the combo's "15" still shows
    };
    for (const Arrival& a : arrivals) {
        engine::Clock::advanceMs(a.afterMs);
        if (a.big)
            layer->boardHost()->addBigScore(a.points, engine::Vec2(a.x, a.y));
        else
            layer->boardHost()->addScore(a.points, engine::Vec2(a.x, a.y), nullptr);
    }
    EXPECT_EQ(layer->scoreKeeper().getScore() - before, 15 + 1000 + 1000 + 500 + 5);
    std::vector<std::string> texts;
    std::vector<engine::Rect> boxes;
    for (engine::Node* child : layer->getChildren())
        if (auto* label = dynamic_cast<engine::LabelAtlas*>(child);
            label && std::find(already.begin(), already.end(), child) == already.end()) {
            texts.push_back(label->getString());
            // At the top of its pop, the widest it gets: 1.5 times in the field, 1.2 at the jars.
            const float pop = label->getPositionY() > 300.f ? 1.5f : 1.2f;
            const engine::Size s = label->getContentSize();
            const float w = s.width * std::fabs(label->getScaleX()) * pop, h = s.height * std::fabs(label->getScaleY()) * pop;
            boxes.emplace_back(label->getPositionX() - w / 2.f, label->getPositionY() - h / 2.f, w, h);
        }
    std::sort(texts.begin(), texts.end());
    // The combo's "15" made room for the next shot's "5".
    EXPECT_EQ(texts, (std::vector<std::string>{"1000", "1000", "5", "500"}));
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j) EXPECT_FALSE(boxes[i].intersectsRect(boxes[j])) << i << " " << j;
}

TEST_F(CirsetOutLayerTest, ScorePopUpsStayWhollyOnScreenNearTheWalls) {
    writeLevel(4, 1, 10, "hong", 100, 200, 300, 5);
    CirsetOutLayer* layer = start(4);
    const float width = engine::Director::getInstance()->getVisibleSize().width;
    struct Case {
        float x;
        int value;
        bool big;
    };
    const Case cases[] = {
        {2.f, 1350, false}, {30.f, 99999, false}, {0.f, 1000, true}, {40.f, 200, true},
        {width - 3.f, 99999, false}, {width, 1000, true}, {360.f, 25, false},
    };
    std::vector<engine::RefPtr<engine::LabelAtlas>> labels;
    for (const Case& c : cases) labels.emplace_back(layer->popups()->makeScoreLabel(c.value, engine::Vec2(c.x, 400.f), c.big));
    // Six frames: the pop-ups at their widest (one and a half times their size).
    for (int f = 0; f < 6; ++f) engine::Director::getInstance()->mainLoop(1.f / 60.f);
    for (size_t i = 0; i < labels.size(); ++i) {
        ASSERT_TRUE(labels[i]);
        const engine::Size size = labels[i]->getContentSize();
        const float left = labels[i]->convertToWorldSpace(engine::Vec2(0.f, 0.f)).x;
        const float right = labels[i]->convertToWorldSpace(engine::Vec2(size.width, 0.f)).x;
        EXPECT_GE(left, -0.5f) << "at x " << cases[i].x << ": " << cases[i].value;
        EXPECT_LE(right, width + 0.5f) << "at x " << cases[i].x << ": " << cases[i].value;
    }
    // Away from the walls a pop-up stays where its points were scored.
    EXPECT_FLOAT_EQ(labels.back()->getPositionX(), 360.f);
}

TEST_F(CirsetOutLayerTest, TheGoalCountStopsAtTheGoal) {
    writeLevel(4, 1, 9, "hong", 100, 200, 300, 5);
    CirsetOutLayer* layer = start(4);
    auto* atlas = layer->hud()->getWidget("AtlasLabel_num");
    ASSERT_NE(atlas, nullptr);
    auto* count = dynamic_cast<engine::Label*>(findNamed(layer, PlayHud::GOAL_COUNT));
    ASSERT_NE(count, nullptr);
    // "0:14" read like a clock: a font label says "0 / 14" in the atlas counter's place.
    EXPECT_FALSE(atlas->isVisible());
    EXPECT_EQ(count->getParent(), atlas->getParent());
    EXPECT_EQ(count->getPosition(), atlas->getPosition());
    EXPECT_EQ(count->getString(), "0 / 9");
    struct Step {
        int arrived; // goal items arriving in this step
        const char* shown;
    };
    // Items still fly in once the goal is met: the finishing sequence drops the rest of the board.
    const Step steps[] = {{4, "4 / 9"}, {5, "9 / 9"}, {9, "9 / 9"}};
    for (const Step& s : steps) {
        layer->addGainGoalNumber(s.arrived);
        layer->refreshShow();
        EXPECT_EQ(count->getString(), s.shown);
    }
    EXPECT_EQ(layer->referee().getGainGoalNum(), 18); // the count itself goes on, for the end-of-level decision
    EXPECT_TRUE(layer->referee().isGameWinStarted());
}

TEST_F(CirsetOutLayerTest, TheLevelCardSaysTheGoalTheShotsAndTheScoreForOneStar) {
    struct Case {
        int type, number;
        const char* key;
        int star1, shots;
        const char* goal;
        const char* shotsText;
        const char* starText;
    } cases[] = {
        {1, 14, "hong", 5000, 30, "Pop 14 red hearts", "30 shots", "One star at 5,000 points"},
        {1, 1, "lan", 800, 1, "Pop 1 blue ring", "1 shot", "One star at 800 points"},
        {0, 9, "star", 12500, 15, "Free 9 gold stars", "15 shots", "One star at 12,500 points"},
        {2, 2, "baoshi", 1000000, 20, "Drop 2 gems", "20 shots", "One star at 1,000,000 points"},
    };
    for (const Case& c : cases) {
        writeLevel(4, c.type, c.number, c.key, c.star1, c.star1 * 2, c.star1 * 3, c.shots);
        CirsetOutLayer* layer = start(4);
        engine::Node* card = findNamed(layer, LevelCard::LEVEL_CARD);
        ASSERT_NE(card, nullptr) << c.goal;
        EXPECT_EQ(layer->getLevelCard(), card);
        EXPECT_TRUE(card->isVisible());
        auto text = [&](const char* name) {
            auto* l = dynamic_cast<engine::Label*>(findNamed(card, name));
            return l ? l->getString() : std::string("(none)");
        };
        EXPECT_EQ(text("level_card_goal"), c.goal);
        EXPECT_EQ(text("level_card_shots"), c.shotsText);
        EXPECT_EQ(text("level_card_star"), c.starText);
        // The goal's picture, the one the HUD's goal icon shows.
        auto* pic = dynamic_cast<engine::Sprite*>(findNamed(card, "level_card_goal_pic"));
        ASSERT_NE(pic, nullptr) << c.goal;
        EXPECT_FALSE(pic->getPictureName().empty());
        EXPECT_GT(pic->getContentSize().width, 0.f) << pic->getPictureName();
        // Up until the first shot; then it fades and goes.
        runFrames(60);
        EXPECT_EQ(findNamed(layer, LevelCard::LEVEL_CARD), card) << c.goal;
        layer->reduceBubble(1);
        EXPECT_EQ(layer->getLevelCard(), nullptr);
        runFrames(30);
        EXPECT_EQ(findNamed(layer, LevelCard::LEVEL_CARD), nullptr) << c.goal;
        engine::Director::reset();
    }
}

TEST_F(CirsetOutLayerTest, TheStarBarMarksTheThreeStarScores) {
    writeLevel(4, 1, 9, "hong", 1500, 4000, 12000, 5);
    CirsetOutLayer* layer = start(4);
    engine::Widget* bar = layer->hud()->getWidget("main_progress_bar");
    ASSERT_NE(bar, nullptr);
    const float width = bar->getContentSize().width;
    ASSERT_GT(width, 0.f);
    struct Case {
        const char* tick;
        int percent; // where the bar's fill stands at that star's score
        const char* points;
    } cases[] = {{"star_tick_1", 33, "1,500"}, {"star_tick_2", 66, "4,000"}, {"star_tick_3", 100, "12k"}};
    for (const Case& c : cases) {
        engine::Node* tick = findNamed(bar, c.tick);
        ASSERT_NE(tick, nullptr) << c.tick;
        EXPECT_EQ(tick->getParent(), bar);
        EXPECT_TRUE(tick->isVisible());
        EXPECT_NEAR(tick->getPosition().x, std::min(width * c.percent / 100.f, width - 2.f), 0.6f) << c.tick;
        auto* label = dynamic_cast<engine::Label*>(findType(tick, "Label"));
        ASSERT_NE(label, nullptr) << c.tick;
        EXPECT_EQ(label->getString(), c.points) << c.tick;
        // The star's picture sits over the same point of the bar.
        const int star = c.tick[10] - '0';
        engine::Widget* slot = layer->hud()->getWidget("main_star" + std::to_string(star) + "_1");
        ASSERT_NE(slot, nullptr);
        EXPECT_NEAR(tick->convertToWorldSpace(engine::Vec2()).x, slot->convertToWorldSpaceAR(engine::Vec2()).x, 3.f)
            << c.tick;
    }
}

TEST_F(CirsetOutLayerTest, ALevelWithoutShotsOrWithoutAReadableFileEnds) {
    // No shot given: out of shots as soon as the board is ready, so the revive offer opens.
    writeLevel(4, 1, 10, "hong", 100, 200, 300, 0);
    CirsetOutLayer* layer = start(4);
    EXPECT_FALSE(layer->isLevelFileMissing());
    layer->update(1.f / 60.f);
    EXPECT_EQ(dialogAt(layer, CirsetOutLayer::TAG_REVIVE_DIALOG), "QuorbelRebirth");

    // No file, or one that is not a level: the attempt leaves for the map at its first frame.
    for (const char* text : {"", "not a level", "[1, 2]"}) {
        SCOPED_TRACE(text);
        TearDown();
        SetUp();
        if (*text) writeResource("LeveMesag/Level_177.json", text);
        CirsetOutLayer* broken = start(177);
        engine::RefPtr<CirsetOutLayer> held(broken); // looked at after its scene has gone
        EXPECT_TRUE(broken->isLevelFileMissing());
        engine::Scene* playScene = engine::Director::getInstance()->getRunningScene();
        broken->update(1.f / 60.f);
        engine::Director::getInstance()->mainLoop(1.f / 60.f);
        EXPECT_NE(engine::Director::getInstance()->getRunningScene(), playScene);
        EXPECT_TRUE(GlobalData::sharedGlobalData()->getGiftOrGame()); // the loading screen opens the map
        EXPECT_EQ(broken->getChildByTag(CirsetOutLayer::TAG_RESULT_DIALOG), nullptr);
    }
}

TEST_F(CirsetOutLayerTest, StarsStillFlyingWhenTheLevelIsLeftBeforeItShowedStopWithIt) {
    // The way --level opens an unreadable level from the start screen: the play scene waits to
    // come in, its first frame leaves for the map, and it is replaced before it ever ran. Without
    // star scores the stars are earned at the first HUD refresh and their flights are under way.
    engine::Director* director = engine::Director::getInstance();
    director->runWithScene(engine::Scene::create());
    UserData::sharedUserData()->currentLevel = 177;
    engine::Scene* scene = engine::Scene::create();
    CirsetOutLayer* layer = CirsetOutLayer::create(177, scene, nullptr);
    scene->addChild(layer);
    director->replaceScene(scene);
    ASSERT_TRUE(layer->isLevelFileMissing());
    ASSERT_GT(layer->scoreKeeper().getStarsFlying(), 0);
    // The flying stars, held here past their layer.
    engine::ActionManager* actions = director->getActionManager();
    std::vector<engine::RefPtr<engine::Node>> flying;
    for (const char* name : {"main_star1_1", "main_star2_1", "main_star3_1"})
        if (engine::Widget* slot = layer->hud()->getWidget(name))
            for (engine::Node* child : slot->getChildren())
                if (dynamic_cast<engine::Armature*>(child) && actions->getNumberOfRunningActionsInTarget(child) > 0)
                    flying.emplace_back(child);
    ASSERT_EQ(flying.size(), static_cast<size_t>(layer->scoreKeeper().getStarsFlying()));

    layer->update(1.f / 60.f);
    director->mainLoop(1.f / 60.f);
    EXPECT_NE(director->getRunningScene(), scene);
    // The flights ended with the scene, long before they would have landed...
    for (const auto& star : flying) EXPECT_EQ(actions->getNumberOfRunningActionsInTarget(star.get()), 0u);
    // ...so past the time they take, none lands on the layer that went with its scene.
    for (int frame = 0; frame < 300; ++frame) director->mainLoop(1.f / 60.f);
}

TEST_F(CirsetOutLayerTest, EverySoundCuePlaysItsEffect) {
    writeLevel(4, 1, 10, "hong", 100, 200, 300, 5);
    CirsetOutLayer* layer = start(4);
    const std::string events = quorbel_test::makeTempDir("quorbel-play-analytics") + "/events.jsonl";
    Analytics::getInstance()->setFilePath(events);
    struct Cue {
        void (BoardHost::*play)();
        const char* effect;
    } cues[] = {
        {&BoardHost::musicComplete, "complete"},          {&BoardHost::musicBubbleRemove, "eliminate"},
        {&BoardHost::musicShotNotRemove, "noeliminate"},  {&BoardHost::musicBubbleDownToBucket, "b_drop_green"},
        {&BoardHost::musicCollodeBucket, "canhit"},       {&BoardHost::musicRockRemove, "rock"},
        {&BoardHost::musicLightBubbleSpark, "lightning"}, {&BoardHost::musicFireEndBubbleSpark, "fire_end"},
        {&BoardHost::musicBlackHoleBlast, "blackhole"},   {&BoardHost::musicBombExplode, "bomb"},
        {&BoardHost::musicFlameBubble, "fire"},           {&BoardHost::musicShotLaveBubble, "bonus"},
        {&BoardHost::musicGemBreak, "gembreak"},          {&BoardHost::musicBubbleHitWall, "wallhit"},
        {&BoardHost::musicSwitchBubble, "switch"},
    };
    for (const Cue& c : cues) {
        // The sound list must name every effect the cues ask for.
        const SOUNDPARAM* sound = BGMControl::sharedSoundControl()->useNameFindPath(c.effect, 0);
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(sound->name, c.effect);
        engine::Clock::advanceMs(100); // past the repeat guard of the sound control
        const int before = effectCount(c.effect);
        (layer->boardHost()->*c.play)();
        // The pop burst is queued and let out one per frame by the play scene's tick.
        engine::Clock::advanceMs(100);
        BGMControl::sharedSoundControl()->upPlayEffect();
        EXPECT_EQ(effectCount(c.effect), before + 1) << c.effect;
    }
    const size_t calls = engine::AudioEngine::getInstance()->recordedCalls().size();
    engine::Clock::advanceMs(100);
    layer->boardHost()->musicCollideMao(nullptr);
    EXPECT_EQ(effectCount("b_hit_maoqiu1"), 1);
    // The silent cues ask for nothing.
    layer->boardHost()->musicMaoRemove();
    layer->boardHost()->musicBubbleDropInBlackHole();
    EXPECT_EQ(engine::AudioEngine::getInstance()->recordedCalls().size(), calls + 1);

    // Bomb and fire also report the skill to analytics.
    std::ifstream in(events);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("prop_bomb"), std::string::npos) << text;
    EXPECT_NE(text.find("prop_fire"), std::string::npos) << text;
}

TEST_F(CirsetOutLayerTest, LeavingTheStageDropsTheSubscriptions) {
    writeLevel(4, 1, 10, "hong", 100, 200, 300, 5);
    CirsetOutLayer* layer = start(4);
    engine::NotificationCenter* nc = engine::NotificationCenter::getInstance();
    // Confirms one subscription first; without this the zero below would also pass for a layer
    // that had not subscribed at all.
    EXPECT_EQ(nc->observerCount("result_next_msg"), 1u);
    // The layer may be destroyed by this call, so from here on only the notification centre is
    // asked. A subscription left behind would call into a dead object.
    layer->removeFromParent();
    EXPECT_EQ(nc->observerCount("result_next_msg"), 0u);
    EXPECT_EQ(nc->observerCount("buy_xn_nnn_msg"), 0u);
}

} // namespace

TEST_F(CirsetOutLayerTest, AMetGoalBelowOneStarSaysHowManyPointsAreMissing) {
    writeLevel(4, 1, 3, "hong", 1000, 2000, 3000, 10);
    CirsetOutLayer* layer = start(4);
    struct Step {
        int score, arrived;
        const char* says;
    } steps[] = {
        {400, 0, ""},                                       // the goal still open: nothing
        {400, 3, "Need 600 more points for a star"},        // met below the first star, shots left
        {950, 0, "Need 50 more points for a star"},         // the thrown shots bring points
        {1000, 0, ""},                                      // one star: nothing is missing
    };
    for (const Step& s : steps) {
        layer->scoreKeeper().setScore(s.score);
        if (s.arrived) layer->addGainGoalNumber(s.arrived);
        layer->refreshShow();
        EXPECT_EQ(layer->hud()->getHintText(), s.says) << s.score;
    }
}

TEST_F(CirsetOutLayerTest, ALevelsTutorialShowsOnItsFirstAttemptOnly) {
    // Level 2 teaches; a retry of it does not teach again, in this run or the next.
    ASSERT_TRUE(UiConfigDec::getInstance()->getHaveGuid(2)); // the content pack teaches level 2
    writeLevel(2, 1, 3, "hong", 1000, 2000, 3000, 10);
    for (int attempt = 1; attempt <= 3; ++attempt) {
        if (attempt == 3) {
            engine::UserDefault::destroyInstance(); // a restart: the record is read again from disk
            UserData::destroyInstance();
        }
        CirsetOutLayer* layer = start(2);
        layer->update(1.f / 60.f); // the play scene's frame: without a board, the start step at once
        ASSERT_TRUE(layer->isAllInited());
        EXPECT_EQ(layer->getChildByTag(CirsetOutLayer::TAG_TUTORIAL_DIALOG) != nullptr, attempt == 1) << attempt;
        engine::Director::reset();
    }
}

TEST_F(CirsetOutLayerTest, AFallenGoalBubbleIsExplainedOnceEver) {
    writeLevel(4, 1, 5, "hong", 1000, 2000, 3000, 10);
    const std::string goalKey = "hong", otherKey = "lan";
    struct Step {
        bool newAttempt;
        const std::string* falls;
        bool explained;
    } steps[] = {
        {true, &otherKey, false}, // not of the goal's kind
        {false, &goalKey, true},  // the first goal bubble that falls
        {true, &goalKey, false},  // told once: not again, in a new attempt either
    };
    CirsetOutLayer* layer = nullptr;
    for (const Step& s : steps) {
        if (s.newAttempt) {
            engine::Director::reset();
            layer = start(4);
        }
        engine::RefPtr<Circles> bubble(Circles::createReadyBubble(s.falls, nullptr));
        ASSERT_TRUE(bubble);
        layer->bubbleCutLoose(bubble.get());
        EXPECT_EQ(layer->hud()->getHintText().empty(), !s.explained) << *s.falls << ": " << layer->hud()->getHintText();
    }
    EXPECT_NE(engine::UserDefault::getInstance()->getStringForKey("HINT_FALLEN_GOAL", ""), "");
}
