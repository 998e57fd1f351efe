/*
 * Hands the play layer its dialogs and scenes through hooks that other code fills in, with a plain
 * named node wherever a hook is unset or returns null. Callers can therefore use the result of
 * create and the scene functions without a null check.
 */
#include "play/PlayDialogs.h"

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "progress/CustomLevels.h"
#include "kit/SceneRouter.h"

namespace PlayDialogs {

Maker& maker() {
    // Built on the first call, so a hook can be set from any start-up code whatever the order of
    // static initialisation; callers share this one object.
    static Maker made;
    return made;
}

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
    engine::Node* node = maker().create ? maker().create(kind, layer) : nullptr;
    // A dialog whose layout could not be read: a plain layer under the same name, so that the
    // level is still refereed to its end.
    if (!node) node = engine::Layer::create();
    // Named after the fallback, so a real dialog and a plain layer carry the same name; it
    // replaces any name the maker gave.
    node->setName(name(kind));
    return node;
}

void refreshRevive(engine::Node* dialog) {
    if (maker().refreshRevive) maker().refreshRevive(dialog);
}

bool resumePause(engine::Node* dialog) { return maker().resumePause && maker().resumePause(dialog); }

engine::Scene* loadingScene() {
    if (engine::Scene* s = maker().loadingScene ? maker().loadingScene() : nullptr) return s;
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
    // Reached for the map, and also when the editor scene could not be made. Returning to the
    // editor skips endPlay, so the custom play stays open there.
    custom->endPlay();
    return menuScene(SceneRouter::MENU_MY_LEVELS);
}

} // namespace PlayDialogs
