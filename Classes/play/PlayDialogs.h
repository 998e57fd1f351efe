#pragma once
#include <functional>

namespace engine {
class Node;
class Scene;
} // namespace engine

class CirsetOutLayer;

/// The dialogs and scenes the play layer opens, asked for in one place. Each node is named after
/// its class ("QuorbelVictory", …) so that the layer, the bot and the tests can tell which
/// dialog was chosen. The dialogs live in ui/, a room above: ui/ fills the maker at start-up
/// (installPlayDialogMaker, ui/PlayDialogMaker.h, through StartupSteps::connectRooms). A dialog
/// that cannot be made (its layout file unreadable, or no maker) is a plain layer under the same
/// name, so a level can still be refereed to its end (the same calls, nothing drawn).
namespace PlayDialogs {

enum class Kind { Victory, Rebirth, Praise, StopGame, BuyLayer, Guidence };

/// What ui/ makes for the play layer. Each part may be unset.
struct Maker {
    /// A new (autoreleased) dialog of that kind, or null; the pause dialog is given `layer`.
    std::function<engine::Node*(Kind kind, CirsetOutLayer* layer)> create;
    /// Refreshes the coins of `dialog` when it is a revive dialog.
    std::function<void(engine::Node* dialog)> refreshRevive;
    /// Resumes the level when `dialog` is the pause dialog; true then.
    std::function<bool(engine::Node* dialog)> resumePause;
    /// A new scene with the loading screen, or null.
    std::function<engine::Scene*()> loadingScene;
};
Maker& maker();

const char* name(Kind kind);
/// A new (autoreleased) dialog of that kind; never null. The pause dialog is given `layer`.
engine::Node* create(Kind kind, CirsetOutLayer* layer);
/// Refreshes the coins of a revive dialog (QuorbelRebirth::shuaxin); other nodes are left alone.
void refreshRevive(engine::Node* dialog);
/// Resumes the level when `dialog` is the pause dialog (QuorbelStopGame::resume): true then;
/// anything else (null too) is left alone: false.
bool resumePause(engine::Node* dialog);
/// A new scene with the loading screen that leads on to the next scene.
engine::Scene* loadingScene();
/// A new menu scene in `mode` (1: the level map).
engine::Scene* menuScene(int mode);
/// Where a player's own level leads when it is left (Back, the result dialog): the level editor
/// it was tried from, or the level map's list of the player's levels. Ends the custom play when
/// it goes to the map.
engine::Scene* customLevelExitScene();

} // namespace PlayDialogs
