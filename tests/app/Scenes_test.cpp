/*
 * Runs the menu scene, the play scene and the start-up handler headless, on real content, and
 * checks which screens stand after a given number of frames. A test puts a scene into the
 * Director, finds the scene's main layer by its tag, drives it with frames, request codes or the
 * Back key, and then looks at its child layers. Effects outside the scene tree are read from the
 * recorded audio calls, the analytics file and a counting host. The Director, the host and the
 * singletons are shared by the whole program, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include "app/AppDelegate.h"
#include "app/CirSetOutScene.h"
#include "app/SoleScene.h"
#include "app/StartupSteps.h"
#include "data/NamePattern.h"
#include "data/ShellTestSupport.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "kit/SceneRouter.h"
#include "platform/HostBridge.h"
#include "platform/OpJni.h"
#include "play/CirsetOutLayer.h"
#include "play/PlayDialogs.h"
#include "ui/GoGameLayer.h"
#include "ui/InteractiveReward.h"
#include "ui/QuorbelGiftBox.h"
#include "ui/QuorbelStart.h"
#include "ui/QuorbelStopGame.h"
#include "ui/QuorbelVictory.h"

namespace {

// Stands in for the platform side: it counts the Back presses and awaken calls that the tests
// check, reports a video as ready, and does nothing for the other requests.
class CountingHost : public HostBridge {
public:
    bool isVideoReady() override { return true; }
    void playVideo() override {}
    void viewInMarket() override {}
    void share() override {}
    bool onBackPressed() override { ++backPresses; return false; }
    void rewardAwaken() override { ++awakens; }
    void startRewardAwaken() override {}
    int backPresses = 0;
    int awakens = 0;
};

// The two scenes and the start-up handler on the build's real content, a fresh store and the
// silent audio backend; frames are run through the Director as the game loop runs them.
class Scenes : public ::testing::Test {
protected:
    void SetUp() override {
        shell_test::resetShellSingletons();
        engine::Director::reset();
        engine::AudioEngine::destroyInstance();
        engine::UserDefault::destroyInstance();
        engine::UserDefault::setDirectory(quorbel_test::makeTempDir("quorbel-scenes"));
        auto host = std::make_unique<CountingHost>();
        // The plain pointer is taken before ownership moves to OpJni. It may be used only while
        // OpJni holds this host, which ends in TearDown.
        m_host = host.get();
        OpJni::setHost(std::move(host));
    }
    void TearDown() override {
        // The scenes go first, while the host and the singletons that their layers use still
        // exist.
        engine::Director::reset();
        OpJni::setHost(nullptr);
        shell_test::resetShellSingletons();
        engine::AudioEngine::destroyInstance();
    }
    // Each frame is a fixed 1/60 s whatever the real time, so 6 frames are 0.1 s and 30 are 0.5 s.
    static void runFrames(int n) {
        for (int i = 0; i < n; ++i) engine::Director::getInstance()->mainLoop(1.f / 60.f);
    }
    /// Runs a menu scene of `mode` until its screen is built (the loading step comes 0.2 s in).
    static SoleScene* startMenu(int mode) {
        // The reset lets one test start several menus in turn. It also ends the scene before, so a
        // SoleScene from an earlier call must not be used after the next one.
        engine::Director::reset();
        engine::Director::getInstance()->runWithScene(SoleScene::scene(mode));
        auto* menu = static_cast<SoleScene*>(engine::Director::getInstance()->getRunningScene()->getChildByTag(SoleScene::TAG));
        // 0.5 s covers the loading step at 0.2 s and the later check that builds the screen.
        runFrames(30);
        return menu;
    }
    // Counts from the creation of the audio engine, which the fixture renews for each test, or
    // from the last clearRecordedCalls.
    static int countCalls(const std::string& op) {
        int n = 0;
        for (const auto& c : engine::AudioEngine::getInstance()->recordedCalls()) n += c.op == op ? 1 : 0;
        return n;
    }
    CountingHost* m_host = nullptr;
};

TEST_F(Scenes, TheMenuSceneLoadsThenBuildsTheScreenOfItsMode) {
    engine::Director::getInstance()->runWithScene(SoleScene::scene(0));
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    auto* menu = dynamic_cast<SoleScene*>(scene->getChildByTag(SoleScene::TAG));
    ASSERT_NE(menu, nullptr);
    engine::Node* loading = menu->getChildByTag(SoleScene::TAG_LOADING_BG);
    ASSERT_NE(loading, nullptr);
    ASSERT_EQ(loading->getChildrenCount(), 2u); // caption and spinner
    engine::Node* spinner = loading->getChildren()[1];
    EXPECT_FALSE(menu->isLoaded());

    runFrames(6); // 0.1 s: not yet loaded
    EXPECT_FALSE(menu->isLoaded());
    EXPECT_GT(spinner->getRotation(), 0.f);
    // 15 frames in all, or 0.25 s. Loading and building are separate steps: isLoaded turns true
    // first, and the loading screen is taken away by a later check, seen here at 21 frames, or
    // 0.35 s.
    runFrames(9); // the loading step has run at 0.2 s
    EXPECT_TRUE(menu->isLoaded());
    runFrames(6); // the next check removes the loading screen and builds the start screen
    EXPECT_EQ(menu->getChildByTag(SoleScene::TAG_LOADING_BG), nullptr);
    ASSERT_NE(menu->getStartLayer(), nullptr);
    EXPECT_EQ(menu->getStartLayer()->getParent(), menu);
    EXPECT_EQ(menu->getMapLayer(), nullptr);
    EXPECT_EQ(countCalls("playBackgroundMusic"), 1);
}

TEST_F(Scenes, ModesOneAndTwoShowTheLevelMapAndOthersNothing) {
    SoleScene* map = startMenu(1);
    ASSERT_NE(map->getMapLayer(), nullptr);
    // The selected layer is the level start dialog. Mode 1 opens the map without it and mode 2
    // opens the map with it already up.
    EXPECT_EQ(map->getMapLayer()->getSelectedLayer(), nullptr);
    EXPECT_EQ(map->getMapLayer()->getMainScene(), map);

    SoleScene* withDialog = startMenu(2);
    ASSERT_NE(withDialog->getMapLayer(), nullptr);
    EXPECT_NE(withDialog->getMapLayer()->getSelectedLayer(), nullptr);

    SoleScene* other = startMenu(7);
    // An unknown mode still loads and still loses its loading screen, but nothing takes its place,
    // so the scene layer ends with no children.
    EXPECT_TRUE(other->isLoaded());
    EXPECT_EQ(other->getStartLayer(), nullptr);
    EXPECT_EQ(other->getMapLayer(), nullptr);
    EXPECT_EQ(other->getChildrenCount(), 0u);
}

TEST_F(Scenes, TheLoadingStepRegistersEveryCatalogueAnimationFile) {
    startMenu(0);
    auto* armatures = engine::ArmatureDataManager::getInstance();
    auto* files = engine::FileUtils::getInstance();
    int checked = 0;
    // One catalogue row can stand for several files: its pattern and count are expanded to file
    // names, and each file that exists must be registered.
    auto check = [&](const std::string& pattern, int count) {
        for (const std::string& f : expandArmatureFiles(pattern, count)) {
            if (!files->isFileExist(f)) continue; // a missing file registers nothing (and is logged)
            EXPECT_TRUE(armatures->isFileRegistered(f)) << f;
            ++checked;
        }
    };
    for (const auto& row : QuorbelCSVData::SharedBubbleDate()->GetBubbleDate()) check(row.armatureFile, row.armatureFileCount);
    for (const auto& row : DownQuorbelCSV::SharedDownDate()->GetDownDate()) check(row.armatureFile, row.armatureFileCount);
    for (const auto& row : UpQuorbelCSV::SharedUpDate()->GetUpDate()) check(row.armatureFile, row.armatureFileCount);
    check("qev_effect/qev_coin/qev_coin.ExportJson", 0);
    // Missing files are skipped above, so without this the test would also pass when no file was
    // found at all.
    EXPECT_GT(checked, 0);
}

TEST_F(Scenes, RequestCodesSwitchTheScreens) {
    SoleScene* menu = startMenu(0);
    QuorbelStart* start = menu->getStartLayer();
    ASSERT_NE(start, nullptr);
    // A screen asks for a change by handing the menu scene a request code and itself. The old
    // screen is gone and the next one stands when a frame has run.
    menu->removeThisNode(UI_REQUEST_START_PLAY, start);
    runFrames(1);
    EXPECT_EQ(menu->getStartLayer(), nullptr);
    ASSERT_NE(menu->getMapLayer(), nullptr);
    EXPECT_EQ(menu->getMapLayer()->getParent(), menu);

    // The video offer is laid over the map instead of replacing it, and it can be reached at once,
    // without a frame in between. Closing it leaves the map in place for the requests below.
    menu->removeThisNode(UI_REQUEST_OPEN_FREE_COINS, menu->getMapLayer());
    InteractiveReward* offer = menu->getVideoOfferLayer();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->getLocalZOrder(), SoleScene::Z_VIDEO_OFFER);
    menu->removeThisNode(UI_REQUEST_FREE_COINS_CLOSED, offer);
    runFrames(1);
    EXPECT_EQ(menu->getVideoOfferLayer(), nullptr);

    const size_t children = menu->getChildrenCount();
    menu->removeThisNode(12345, menu->getMapLayer()); // unknown: nothing
    EXPECT_EQ(menu->getChildrenCount(), children);

    menu->removeThisNode(UI_REQUEST_MAP_BACK, menu->getMapLayer());
    runFrames(1);
    EXPECT_EQ(menu->getMapLayer(), nullptr);
    ASSERT_NE(menu->getStartLayer(), nullptr);
}

TEST_F(Scenes, BackOnTheStartScreenAsksTheHostUnlessTheVideoOfferIsOpen) {
    SoleScene* menu = startMenu(0);
    menu->onBackKey();
    EXPECT_EQ(m_host->backPresses, 1);
    // Opening the offer needs no sending screen, so null is passed. With the offer up, Back no
    // longer reaches the host: the count stays at 1 and the start screen stays.
    menu->removeThisNode(UI_REQUEST_OPEN_FREE_COINS, nullptr);
    menu->onBackKey();
    EXPECT_EQ(m_host->backPresses, 1);
    EXPECT_NE(menu->getStartLayer(), nullptr);
}

TEST_F(Scenes, BackOnTheLevelMapClosesTheTopmostThingFirst) {
    SoleScene* menu = startMenu(2);
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    QuorbelGiftBox* gift = QuorbelGiftBox::create();
    // The gift box hangs on the running scene, not on the menu layer, so onBackKey has to look
    // there before it turns to the menu's own screens.
    scene->addChild(gift, 500, QuorbelGiftBox::TAG);
    menu->onBackKey(); // only the gift box goes
    // One second of frames, so that the box has time to close before the check. The press must not
    // also reach the dialog below it.
    runFrames(60);
    EXPECT_EQ(scene->getChildByTag(QuorbelGiftBox::TAG), nullptr);
    ASSERT_NE(menu->getMapLayer(), nullptr);
    EXPECT_NE(menu->getMapLayer()->getSelectedLayer(), nullptr);

    menu->onBackKey(); // then the level start dialog
    runFrames(60);
    ASSERT_NE(menu->getMapLayer(), nullptr);
    EXPECT_EQ(menu->getMapLayer()->getSelectedLayer(), nullptr);

    menu->onBackKey(); // then the map itself, for the start screen
    runFrames(1);
    EXPECT_EQ(menu->getMapLayer(), nullptr);
    ASSERT_NE(menu->getStartLayer(), nullptr);
    // Just the start screen is left, and no press was passed on to the host: three presses closed
    // three things, one each.
    EXPECT_EQ(menu->getChildrenCount(), 1u);
    EXPECT_EQ(m_host->backPresses, 0);
}

TEST_F(Scenes, LeavingTheMenuSceneEmptiesTheTextureCache) {
    startMenu(0);
    // Makes sure that there is something to empty, as the last check would otherwise pass on a
    // cache that was never filled.
    EXPECT_GT(engine::TextureCache::getInstance()->size(), 0u);
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    runFrames(1);
    EXPECT_EQ(engine::TextureCache::getInstance()->size(), 0u);
}

// The rooms below app/ reach its scenes and ui's dialogs only through the seams the start-up
// fills. Empty, each way gives nothing (a null scene, false, a plain stand-in dialog under the
// dialog's name); once StartupSteps::connectRooms has run, each gives the real one.
TEST_F(Scenes, TheSeamsGiveNothingUntilTheStartUpConnectsTheRooms) {
    UserData::sharedUserData()->currentLevel = 1;
    // The connected round comes last on purpose: it leaves the seams filled for the play scene
    // after the loop and for the tests that follow.
    for (const bool connected : {false, true}) {
        SCOPED_TRACE(connected ? "connected" : "empty");
        // Environment::SetUp has already connected the rooms, so both seams are cleared by hand to
        // get the empty state.
        SceneRouter::routes() = {};
        PlayDialogs::maker() = {};
        if (connected) StartupSteps::connectRooms();

        engine::Scene* menu = SceneRouter::menuScene(SceneRouter::MENU_MAP);
        // Without a route the scene is null, and the && stops before the lookup. The comparison
        // then expects false in the empty round and true in the connected one.
        EXPECT_EQ(menu && dynamic_cast<SoleScene*>(menu->getChildByTag(SceneRouter::MENU_SCENE_TAG)), connected);
        engine::Scene* editor = SceneRouter::editorScene();
        EXPECT_EQ(editor != nullptr, connected);
        EXPECT_FALSE(SceneRouter::menuLoaded()); // no menu scene runs

        engine::Node* victory = PlayDialogs::create(PlayDialogs::Kind::Victory, nullptr);
        EXPECT_EQ(victory->getName(), "QuorbelVictory");
        EXPECT_EQ(dynamic_cast<QuorbelVictory*>(victory) != nullptr, connected);
        EXPECT_FALSE(PlayDialogs::resumePause(victory)); // not the pause dialog, either way
        engine::Node* pause = PlayDialogs::create(PlayDialogs::Kind::StopGame, nullptr);
        EXPECT_EQ(dynamic_cast<QuorbelStopGame*>(pause) != nullptr, connected);
        // The stand-in loading scene carries the screen's name; the real one holds the screen.
        EXPECT_EQ(PlayDialogs::loadingScene()->getName() == "QuorbelActing", !connected);
    }
    engine::Director::getInstance()->runWithScene(SceneRouter::playScene());
    EXPECT_NE(CirsetOutLayer::running(), nullptr);
}

TEST_F(Scenes, ThePlaySceneOwnsTheWorldAndRoutesIntoThePlayLayer) {
    UserData::sharedUserData()->currentLevel = 1;
    // Set to true first, so that the false found below shows that building the play scene cleared
    // it.
    UserData::sharedUserData()->setIsYingdaoEnd(true);
    engine::Director::getInstance()->runWithScene(CirSetOutScene::scene());
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    auto* play = dynamic_cast<CirSetOutScene*>(scene->getChildByTag(CirSetOutScene::TAG));
    ASSERT_NE(play, nullptr);
    EXPECT_FALSE(UserData::sharedUserData()->getIsYingdaoEnd());

    b2World* world = play->getWorld();
    ASSERT_NE(world, nullptr);
    EXPECT_FLOAT_EQ(world->GetGravity().y, -15.f);
    EXPECT_FLOAT_EQ(world->GetGravity().x, 0.f);
    EXPECT_TRUE(world->GetAllowSleeping());
    EXPECT_TRUE(world->GetContinuousPhysics());

    ASSERT_NE(play->getPlayLayer(), nullptr);
    EXPECT_EQ(play->getChildByTag(CirSetOutScene::TAG_PLAY_LAYER), static_cast<engine::Node*>(play->getPlayLayer()));
    ASSERT_NE(play->getUnderlay(), nullptr);
    EXPECT_EQ(play->getChildByName(CirSetOutScene::UNDERLAY_NAME), static_cast<engine::Node*>(play->getUnderlay()));
    EXPECT_TRUE(play->isTouchEnabled());
    EXPECT_EQ(play->getTouchPriority(), 0);
    EXPECT_TRUE(play->isKeypadEnabled());

    runFrames(120); // the board steps the world; nothing else needed from here
    const std::string analytics = shell_test::readWholeFile(Analytics::getInstance()->getFilePath());
    EXPECT_NE(analytics.find(R"("type":"level_start","level":"1")"), std::string::npos);
    EXPECT_NE(analytics.find(R"("event":"into_level","label":"level_id","value":1)"), std::string::npos);

    // Drops the sounds of the first two seconds, so that the count below holds just the effect
    // played by the Back key.
    engine::AudioEngine::getInstance()->clearRecordedCalls();
    play->onBackKey();
    EXPECT_EQ(countCalls("playEffect"), 1);

    // play and world must not be used from here on, as replacing the scene ends them both.
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    runFrames(2); // the board takes the world down with it
}

TEST_F(Scenes, WideScreensGetTwoDimmingSideBars) {
    for (bool wide : {false, true}) {
        // The layout flag and the Director's resolution policy are set apart from each other and
        // have to agree; each round changes both before the scene is built.
        GlobalData::sharedGlobalData()->setFixedHeightLayout(wide);
        GlobalData::sharedGlobalData()->setDesignWidth(720.f);
        auto* director = engine::Director::getInstance();
        director->setFrameSize(wide ? 1200.f : 720.f, 1280.f);
        director->setDesignResolutionSize(720, 1280, wide ? engine::ResolutionPolicy::FixedHeight
                                                          : engine::ResolutionPolicy::FixedWidth);
        director->runWithScene(CirSetOutScene::scene());
        auto* play = director->getRunningScene()->getChildByTag(CirSetOutScene::TAG);
        std::vector<engine::ColorLayer*> bars;
        for (engine::Node* child : play->getChildren())
            if (auto* bar = dynamic_cast<engine::ColorLayer*>(child)) bars.push_back(bar);
        if (!wide) {
            EXPECT_TRUE(bars.empty());
        } else {
            // An assertion rather than an expectation, because the lines below index both bars.
            ASSERT_EQ(bars.size(), 2u);
            const float visible = director->getVisibleSize().width;
            // The 360 is half of the 720 design width. At a visible width of 1200 each bar is 600
            // - 360 = 240 wide and the second starts at 960, which leaves the middle 720 clear.
            const float barWidth = visible / 2 - 360.f;
            for (auto* bar : bars) {
                EXPECT_EQ(bar->getLocalZOrder(), 1);
                EXPECT_EQ(bar->getOpacity(), 60);
                EXPECT_FLOAT_EQ(bar->getContentSize().width, barWidth);
            }
            EXPECT_FLOAT_EQ(bars[0]->getPositionX(), 0.f);
            EXPECT_FLOAT_EQ(bars[1]->getPositionX(), visible - barWidth);
        }
        // Ends this round's scene before the next round changes the frame and the layout.
        engine::Director::reset();
    }
}

TEST_F(Scenes, TheStartUpHandlerLaunchesTheMenuAndTearsDownInOrder) {
    engine::Director::getInstance()->setFrameSize(720, 1280);
    auto app = std::make_unique<AppDelegate>();
    ASSERT_TRUE(app->applicationDidFinishLaunching());
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_NE(dynamic_cast<SoleScene*>(scene->getChildByTag(SoleScene::TAG)), nullptr);
    EXPECT_EQ(GlobalData::sharedGlobalData()->getResolutionPolicy(), 4);
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey("FIRST_TIME_VALUE"));
    EXPECT_TRUE(UserData::sharedUserData()->GetLevelDataInited());
    EXPECT_EQ(m_host->awakens, 1);
    const std::string analytics = shell_test::readWholeFile(Analytics::getInstance()->getFilePath());
    // The texts are searched in the whole analytics file, so the positions found give the order in
    // which the events were written.
    const size_t start = analytics.find(R"("type":"start","channel":"google")");
    const size_t levelStart = analytics.find(R"("type":"level_start","level":"01")");
    const size_t levelEnd = analytics.find(R"("type":"level_finish","level":"01")");
    // These have to stop the test before the comparisons: npos is the largest size_t, so a missing
    // levelStart would satisfy the first EXPECT_LT.
    ASSERT_NE(start, std::string::npos);
    ASSERT_NE(levelStart, std::string::npos);
    ASSERT_NE(levelEnd, std::string::npos);
    EXPECT_LT(start, levelStart);
    EXPECT_LT(levelStart, levelEnd);

    runFrames(30);
    // Background and foreground mirror each other: the first stops the animation and pauses the
    // music, the second undoes both, and each touches the music once.
    app->applicationDidEnterBackground();
    EXPECT_TRUE(engine::Director::getInstance()->isAnimationStopped());
    EXPECT_EQ(countCalls("pauseBackgroundMusic"), 1);
    app->applicationWillEnterForeground();
    EXPECT_FALSE(engine::Director::getInstance()->isAnimationStopped());
    EXPECT_EQ(countCalls("resumeBackgroundMusic"), 1);

    int foregroundPosts = 0;
    // The callback holds a reference to a local counter, so the observer has to be removed before
    // the test returns.
    engine::NotificationCenter::getInstance()->addObserver(this, "event_come_to_foreground",
                                                            [&foregroundPosts] { ++foregroundPosts; });
    app->applicationDidReinitRenderer();
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    EXPECT_EQ(foregroundPosts, 1);
    // A renewed renderer posts the foreground event once and keeps the running scene, so the
    // player stays on the same screen.
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), scene); // not restarted

    // The 9 is a marker: reading 1 after the teardown shows that a new record was made and the old
    // one was not reused.
    UserData::sharedUserData()->currentLevel = 9;
    // The scenes have to go before the handler, whose destruction takes away the singletons that
    // they use.
    engine::Director::reset();
    app.reset(); // the singletons go; the next use makes fresh ones
    EXPECT_EQ(UserData::sharedUserData()->currentLevel, 1);
    EXPECT_EQ(GB2ShapeCache::sharedGB2ShapeCache()->shapeCount(), 0u);
}

} // namespace
