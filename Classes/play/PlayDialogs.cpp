#include "play/PlayDialogs.h"

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "progress/CustomLevels.h"
#include "kit/SceneRouter.h"
#include "ui/QuorbelActing.h"
#include "ui/QuorbelBuyLayer.h"
#include "ui/QuorbelGuidence.h"
#include "ui/QuorbelPraise.h"
#include "ui/QuorbelRebirth.h"
#include "ui/QuorbelStopGame.h"
#include "ui/QuorbelVictory.h"

namespace PlayDialogs {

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

engine::Node* create(Kind kind, CirsetOutLayer* layer) {
    engine::Node* node = nullptr;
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
    // A dialog whose layout could not be read: a plain layer under the same name, so that the
    // level is still refereed to its end.
    if (!node) node = engine::Layer::create();
    node->setName(name(kind));
    return node;
}

void refreshRevive(engine::Node* dialog) {
    if (auto* revive = dynamic_cast<QuorbelRebirth*>(dialog)) revive->shuaxin();
}

engine::Scene* loadingScene() {
    if (engine::Scene* s = QuorbelActing::scene()) return s;
    engine::Scene* s = engine::Scene::create();
    s->setName("QuorbelActing");
    return s;
}

engine::Scene* menuScene(int mode) {
    if (engine::Scene* s = SceneRouter::menuScene(mode)) return s;
    engine::Scene* s = engine::Scene::create();
    s->setName("SoleScene");
    return s;
}

engine::Scene* customLevelExitScene() {
    CustomLevels* custom = CustomLevels::sharedCustomLevels();
    const CustomLevels::Return back = custom->returnTo();
    if (back == CustomLevels::Return::Editor)
        if (engine::Scene* s = SceneRouter::editorScene()) return s;
    custom->endPlay();
    return menuScene(SceneRouter::MENU_MY_LEVELS);
}

} // namespace PlayDialogs
