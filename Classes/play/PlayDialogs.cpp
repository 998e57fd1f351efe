#include "play/PlayDialogs.h"

#include "engine/scene/Layer.h"
#include "progress/CustomLevels.h"
#include "engine/scene/Scene.h"

// The menus' dialogs and the menu scene join the build on their own schedule; the play
// sources list turns these switches on once their sources are listed.
#if QUORBEL_PLAY_HAVE_DIALOGS
#include "app/SoleScene.h"
#include "ui/LevelEditorScene.h"
#include "ui/QuorbelActing.h"
#include "ui/QuorbelBuyLayer.h"
#include "ui/QuorbelGuidence.h"
#include "ui/QuorbelPraise.h"
#include "ui/QuorbelRebirth.h"
#include "ui/QuorbelStopGame.h"
#include "ui/QuorbelVictory.h"
#endif

namespace PlayDialogs {

namespace {
// The menu scene's mode for the level map's list of the player's own levels.
constexpr int MENU_MODE_MY_LEVELS = 3;
} // namespace

const char* name(Kind kind) {
    switch (kind) {
    case Kind::Victory: return "QuorbelVictory";
    case Kind::Rebirth: return "QuorbelRebirth";
    case Kind::Praise: return "QuorbelPraise";
    case Kind::StopGame: return "QuorbelStopGame";
    case Kind::BuyLayer: return "QuorbelBuyLayer";
    case Kind::Guidence: return "QuorbelGuidence";
    }
    return "";
}

bool haveRealDialogs() { return QUORBEL_PLAY_HAVE_DIALOGS != 0; }

engine::Node* create(Kind kind, CirsetOutLayer* layer) {
    engine::Node* node = nullptr;
#if QUORBEL_PLAY_HAVE_DIALOGS
    switch (kind) {
    case Kind::Victory: node = QuorbelVictory::create(); break;
    case Kind::Rebirth: node = QuorbelRebirth::create(); break;
    case Kind::Praise: node = QuorbelPraise::create(); break;
    case Kind::StopGame: {
        QuorbelStopGame* pause = QuorbelStopGame::create();
        if (pause) pause->setGameLayer(layer);
        node = pause;
        break;
    }
    case Kind::BuyLayer: node = QuorbelBuyLayer::create(); break;
    case Kind::Guidence: node = QuorbelGuidence::create(); break;
    }
#else
    (void)layer;
#endif
    if (!node) node = engine::Layer::create();
    node->setName(name(kind));
    return node;
}

void refreshRevive(engine::Node* dialog) {
#if QUORBEL_PLAY_HAVE_DIALOGS
    if (auto* revive = dynamic_cast<QuorbelRebirth*>(dialog)) revive->shuaxin();
#else
    (void)dialog;
#endif
}

engine::Scene* loadingScene() {
#if QUORBEL_PLAY_HAVE_DIALOGS
    if (engine::Scene* s = QuorbelActing::scene()) return s;
#endif
    engine::Scene* s = engine::Scene::create();
    s->setName("QuorbelActing");
    return s;
}

engine::Scene* menuScene(int mode) {
#if QUORBEL_PLAY_HAVE_DIALOGS
    if (engine::Scene* s = SoleScene::scene(mode)) return s;
#else
    (void)mode;
#endif
    engine::Scene* s = engine::Scene::create();
    s->setName("SoleScene");
    return s;
}

engine::Scene* customLevelExitScene() {
    CustomLevels* custom = CustomLevels::sharedCustomLevels();
    const CustomLevels::Return back = custom->returnTo();
#if QUORBEL_PLAY_HAVE_DIALOGS
    if (back == CustomLevels::Return::Editor)
        if (engine::Scene* s = LevelEditorScene::scene()) return s;
#else
    (void)back;
#endif
    custom->endPlay();
    return menuScene(MENU_MODE_MY_LEVELS);
}

} // namespace PlayDialogs
