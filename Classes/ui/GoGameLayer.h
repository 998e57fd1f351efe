#pragma once
#include <map>
#include <memory>

#include "engine/scene/Layer.h"

class SoleScene;
class UiDelegate;
class QuorbelChoose;
class QuorbelBuyLayer;

namespace engine {
enum class TouchEventType;
class TextAtlas;
class Widget;
class TableView;
}

/// The level map: one button per level in a vertically scrolling list, the coins, the free-coins
/// button and the back button. The menu scene builds it for mode 1 (and 2) and when the start screen's
/// play button is pressed; it lives while it is on the menu scene. Tag 40.
///
/// Notifications observed while on stage: "selected_play_msg", "selected_addskill_msg",
/// "buy_xn_nnn_msg" and the five coin-pack notifications; all are removed when it leaves the stage.
class GoGameLayer : public engine::Layer {
public:
    static constexpr int TAG = 40;
    /// Button tags of the top bar (the menu scene's request codes).
    static constexpr int TAG_BACK = 1981;
    static constexpr int TAG_FREE_COINS = 199982;
    /// Level button tags are level + LEVEL_TAG_BASE.
    static constexpr int LEVEL_TAG_BASE = 6000;
    /// The list window and row heights before the layout scale f.
    static constexpr float LIST_HEIGHT = 930.f;
    static constexpr float ROW_HEIGHT = 155.f;

    static GoGameLayer* create();
    bool init() override;
    const char* typeName() const override { return "GoGameLayer"; }

    void setMainScene(SoleScene* scene) { m_mainScene = scene; }
    SoleScene* getMainScene() const { return m_mainScene; }
    /// Receives the top-bar buttons' request codes (1981 back, 199982 free coins).
    void setDelegate(UiDelegate* delegate) { m_delegate = delegate; }

    /// Adds a new level start dialog at z-order 18 (it gets the menu scene).
    void addSelectedLayer();
    /// Removes the open level start dialog and returns true; false when none is open (the menu
    /// scene's Back key asks this first).
    bool closelayer(engine::Ref* sender);
    /// The open level start dialog, or nullptr.
    QuorbelChoose* getSelectedLayer() const;
    /// The shop opened from the level start dialog, while it shows, or null.
    QuorbelBuyLayer* getShownShop() const;

    /// Refreshes the coin label and the free-coins buttons.
    void flushShow();
    /// With no sender (nullptr: the coin-pack notifications and the coin reward layer) first plays
    /// the coin animation, then refreshes.
    void flushShow(engine::Ref* sender);

    /// The level buttons' selector: sender is the level's menu item (tag 6000 + level).
    void onPlay(engine::Ref* sender);
    /// Starts `currentLevel`: the gift box above level 5, else the loading screen into play.
    void startCurrentLevel();

    /// Layout scale f: 1280 / visible height with the fixed-height layout, else
    /// 0.5625 / (visible width / visible height).
    static float layoutScale();
    /// The list's initial vertical offset for `levelCount` rows of height `rowHeight` with level k
    /// (currentLevel, or the unlock level when that is 0) to be shown.
    static float initialOffsetY(int levelCount, int k, float rowHeight);

    engine::TableView* getTableView() const { return m_tableView; }
    engine::Widget* getTopBar() const { return m_topBar; }

    void onEnter() override;
    void onExit() override;

protected:
    GoGameLayer();
    ~GoGameLayer() override;

private:
    class Source;
    void initTop();
    void playCoinAnimation();
    void onTopButton(engine::Widget* widget, engine::TouchEventType type);

    std::unique_ptr<Source> m_source; // the table view's data source and delegate
    SoleScene* m_mainScene = nullptr;      // weak: the menu scene owns this layer
    UiDelegate* m_delegate = nullptr;      // weak
    engine::TableView* m_tableView = nullptr; // child
    engine::Widget* m_topBar = nullptr;       // child
    engine::TextAtlas* m_coinLabel = nullptr;  // in the top bar
    engine::Widget* m_btnCoins = nullptr;
    engine::Widget* m_btnFreeCoins = nullptr;
    engine::Widget* m_btnAdd = nullptr;
    engine::RefPtr<QuorbelChoose> m_selectedLayer; // open while it is our child
    /// The top-bar buttons' scales as laid out: the press feedback is relative to them.
    std::map<const engine::Widget*, float> m_restScale;
};
