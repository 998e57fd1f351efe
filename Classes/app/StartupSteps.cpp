#include "app/StartupSteps.h"

#include "app/SceneRoutes.h"
#include "engine/scene/Director.h"
#include "engine/storage/UserDefault.h"
#include "kit/BGMControl.h"
#include "progress/GlobalData.h"
#include "ui/PlayDialogMaker.h"

namespace {
constexpr float kDesignWidth = 720.f;
constexpr float kDesignHeight = 1280.f;
// Screens taller than this (height / width) show the full design width; others the full height.
constexpr double kTallScreenRatio = 1.6;
} // namespace

void StartupSteps::connectRooms() {
    BGMControl::installPlayGlobalsSounds();
    GlobalData::installHostHooks();
    installSceneRoutes();
    installPlayDialogMaker();
}

void StartupSteps::applyScreenPolicy() {
    auto* director = engine::Director::getInstance();
    auto* globals = GlobalData::sharedGlobalData();
    const engine::Size frame = director->getFrameSize();
    // In double precision: a 1280 x 800 screen must compare equal to 1.6, not just above it.
    const double ratio = frame.width > 0 ? static_cast<double>(frame.height) / static_cast<double>(frame.width) : 2.0;
    if (ratio > kTallScreenRatio) {
        director->setDesignResolutionSize(kDesignWidth, kDesignHeight, engine::ResolutionPolicy::FixedWidth);
        globals->setResolutionPolicy(static_cast<int>(engine::ResolutionPolicy::FixedWidth));
        globals->setFixedHeightLayout(false);
        // The visible width once the policy is set (720): the width of the play column.
        globals->setDesignWidth(director->getVisibleSize().width);
    } else {
        director->setDesignResolutionSize(kDesignWidth, kDesignHeight, engine::ResolutionPolicy::FixedHeight);
        globals->setDesignWidth(kDesignWidth);
        globals->setFixedHeightLayout(true);
        globals->setResolutionPolicy(static_cast<int>(engine::ResolutionPolicy::FixedHeight));
    }
}

void StartupSteps::writeFirstRunSettings() {
    auto* store = engine::UserDefault::getInstance();
    if (store->getBoolForKey("FIRST_TIME_VALUE", false)) return;
    store->setFloatForKey("SOUND_VOLUME_PERCENT", 50.f);
    store->setFloatForKey("MUSIC_VOLUME_PERCENT", 50.f);
    store->setBoolForKey("FIRST_TIME_VALUE", true);
    store->flush();
}
