/*
 * Starts, pauses and ends the game for the platform loop. The constructor connects the program's
 * parts before launch; launching then sets the frame rate and screen policy, fills in first-run
 * settings, installs the reward and key handlers and runs the menu scene last. Going to the
 * background and coming back stop and restart the animation and music as a pair. The destructor
 * unhooks the key handler and then frees the shared singletons, so no scene may still be using
 * them.
 */
#include "app/AppDelegate.h"

#include "kit/BGMControl.h"
#include "app/SoleScene.h"
#include "app/StartupSteps.h"
#include "data/DownQuorbelCSV.h"
#include "data/HCSVFile.h"
#include "data/KelvoCSVData.h"
#include "data/KelvoJsonData.h"
#include "data/QuorbelCSVData.h"
#include "data/UiConfigDec.h"
#include "data/UpQuorbelCSV.h"
#include "engine/events/NotificationCenter.h"
#include "engine/input/KeyDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/ui/FocusRing.h"
#include "platform/Analytics.h"
#include "platform/OpJni.h"
#include "app/SceneRewardHandlers.h"
#include "progress/CustomLevels.h"
#include "progress/GlobalData.h"
#include "progress/UserData.h"
#include "rules/GB2ShapeCache.h"
#include "editor/LevelEditorModel.h"

#ifndef QUORBEL_ANALYTICS_KEY
// A build that defines this macro itself keeps its own value; the fallback lets the code compile
// without one.
#define QUORBEL_ANALYTICS_KEY ""
#endif

AppDelegate::AppDelegate() { StartupSteps::connectRooms(); }

AppDelegate::~AppDelegate() {
    engine::FocusRing::destroyInstance();
    // Takes out the handler installKeys added under this same pointer; left in place, it would
    // stay registered for an object that is gone.
    if (engine::KeyDispatcher* keys = engine::Director::getInstance()->getKeyDispatcher()) keys->removeHandler(this);
    destroyGameSingletons();
}

void AppDelegate::destroyGameSingletons() {
    CustomLevels::destroyInstance();
    LevelEditorModel::destroyInstance();
    KelvoJsonData::destroyInstance();
    GB2ShapeCache::destroyInstance(); // resets, then frees
    UpQuorbelCSV::destroyInstance();
    BGMControl::destroyInstance();
    UserData::destroyInstance();
    GlobalData::destroyInstance();
    DownQuorbelCSV::destroyInstance();
    QuorbelCSVData::destroyInstance();
    HCSVFile::destroyInstance();
    KelvoCSVData::destroyInstance();
    UiConfigDec::destroyInstance();
    Analytics::destroyInstance();
}

void AppDelegate::installKeys() {
    // Menus and dialogs: the focus ring. Under it, the controller's B (and Back) is the Back key
    // wherever nothing else took it.
    engine::FocusRing::getInstance()->install();
    // The lambda captures nothing; `this` is the owner key the destructor removes it by. Returning
    // false leaves the event to others, true claims it.
    engine::Director::getInstance()->getKeyDispatcher()->addHandler(
        this,
        [](const engine::KeyEvent& e) {
            if (!e.isPad("b") && !e.isPad("back")) return false;
            engine::Director::getInstance()->getTouchDispatcher()->back();
            return true;
        },
        engine::KeyDispatcher::PRECEDENCE_FOCUS_RING - 1);
}

bool AppDelegate::applicationDidFinishLaunching() {
    // Analytics stay on this machine (a local file); the key is a build setting.
    Analytics::getInstance()->start(QUORBEL_ANALYTICS_KEY, "google");

    auto* director = engine::Director::getInstance();
    director->setAnimationInterval(1.0 / 60.0);

    // Has to come before the scene is made, because SoleScene lays out its loading screen from the
    // window size as soon as it is created.
    StartupSteps::applyScreenPolicy();
    StartupSteps::writeFirstRunSettings();
    installSceneRewardHandlers();
    OpJni::toaWakenCoin();
    OpJni::startLevel("01");
    OpJni::finishLevel("01");

    installKeys();
    director->runWithScene(SoleScene::scene(0));
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    Analytics::getInstance()->applicationDidEnterBackground();
    engine::Director::getInstance()->stopAnimation();
    BGMControl::sharedSoundControl()->pullBackgroundMusic();
}

void AppDelegate::applicationWillEnterForeground() {
    Analytics::getInstance()->applicationWillEnterForeground();
    engine::Director::getInstance()->startAnimation();
    BGMControl::sharedSoundControl()->resumeBackgroundMusic();
}

void AppDelegate::applicationDidReinitRenderer() {
    engine::NotificationCenter::getInstance()->postNotification("event_come_to_foreground");
}
