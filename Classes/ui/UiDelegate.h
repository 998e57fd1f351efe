#pragma once

namespace engine {
class Node;
}
class GoGameLayer;

/// Request codes the menu scene's screens send through UiDelegate::removeThisNode.
enum UiRequestCode {
    UI_REQUEST_START_PLAY = 19991,        ///< start screen "btn_play": show the level map
    UI_REQUEST_MAP_BACK = 1981,           ///< level map back button: show the start screen
    UI_REQUEST_OPEN_FREE_COINS = 199982,  ///< level map coin button: open the video-offer dialog
    UI_REQUEST_FREE_COINS_CLOSED = 3003,  ///< video-offer dialog closed
};

/// The menu scene's interface for its screens and dialogs (they hold a non-owning pointer set
/// with their setDelegate). Calls come on the game thread, usually from a button handler.
class UiDelegate {
public:
    virtual ~UiDelegate() = default;
    /// A screen reports a button or its own closing; `sender` is the screen itself (the node to
    /// remove for codes 19991, 1981 and 3003), never owned by the call.
    virtual void removeThisNode(int requestCode, engine::Node* sender) = 0;
    virtual void addVideoLoadFailLayer() = 0;
    /// The level map the menu scene shows, or nullptr.
    virtual GoGameLayer* getMapLayer() const { return nullptr; }
};
