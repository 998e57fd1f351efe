#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/MapChapters.h"

#include "engine/scene/Layer.h"

class UiDelegate;
class QuorbelChoose;
class QuorbelBuyLayer;

namespace engine {
enum class TouchEventType;
class Label;
class Node;
class TextAtlas;
class Widget;
class TableView;
}

/// The level map: the levels as numbered nodes on a winding path in a vertically scrolling list,
/// each chapter ("UI/map_chapters.json") opened by a header row with its name, its idea and its
/// stars; a marker on the level the player is up to (the unlock level), a button that scrolls back
/// to it, the total of stars, the coins, the free-coins button and the back button. The mouse wheel,
/// Page Up / Page Down and Home / End scroll the list. The menu scene builds it for mode 1 (and 2)
/// and when the start screen's play button is pressed; it lives while it is on the menu scene.
/// Tag 40. Only the rows near the window are built (the table view's cells).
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
    /// How far the path winds to either side of the middle, and its step per level.
    static constexpr float PATH_SWING = 150.f;
    /// Rows one notch of the mouse wheel scrolls.
    static constexpr float WHEEL_ROWS = 1.5f;
    /// Seconds of the wheel's, the keys' and the marker button's scrolling.
    static constexpr float SCROLL_SECONDS = 0.15f, SCROLL_TO_MARKER_SECONDS = 0.4f;
    /// Scene-dump names: chapter headers "map_chapter_<n>" (n from 1), the marker, the button
    /// that scrolls to it, the stars' total.
    static constexpr const char* NAME_MARKER = "map_current";
    static constexpr const char* NAME_TO_MARKER = "map_to_current";
    static constexpr const char* NAME_STAR_TOTAL = "map_star_total";
    static std::string chapterNodeName(int chapterIndex) { return "map_chapter_" + std::to_string(chapterIndex + 1); }

    /// One row of the list: a chapter's header (level 0) or a level.
    struct Row {
        int level = 0;
        int chapter = 0; ///< index into getChapters()
    };

    static GoGameLayer* create();
    bool init() override;
    const char* typeName() const override { return "GoGameLayer"; }

    void setMainScene(UiDelegate* scene) { m_mainScene = scene; }
    UiDelegate* getMainScene() const { return m_mainScene; }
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
    /// The x of level `level`'s node on the winding path (the middle of the window, swinging).
    static float nodeX(int level);

    const std::vector<MapChapter>& getChapters() const { return m_chapters; }
    const std::vector<Row>& getRows() const { return m_rows; }
    /// The 0-based row of a level (its chapter's header and the chapters above come first), or -1.
    int rowOfLevel(int level) const;
    /// The list's offset that shows `level` where the opening rule puts it (the rule of
    /// initialOffsetY, counted in rows: headers are rows too).
    float offsetForLevel(int level) const;
    /// The level the marker stands on: the unlock level, within 1..levelCount.
    int getMarkerLevel() const { return m_markerLevel; }
    /// Scrolls so that the marker's level shows where the map opens (the marker button does this).
    void scrollToMarker();
    /// Scrolls the list by `rows` rows (positive: down the list, towards the last level), within
    /// the ends the opening rule shows (the top row or the last level whole), smoothly; moves that
    /// follow each other add up.
    void scrollByRows(float rows);
    /// Stars earned over the levels first..last.
    static int starsOf(int first, int last);
    engine::TableView* getTableView() const { return m_tableView; }
    engine::Widget* getTopBar() const { return m_topBar; }
    engine::Label* getStarTotalLabel() const { return m_starTotal; }

    void onEnter() override;
    void onExit() override;

protected:
    GoGameLayer();
    ~GoGameLayer() override;

private:
    class Source;
    void initTop();
    void initBottom();
    /// Fills one row's cell: a chapter header, or a level node with its path dots and the marker.
    void fillRow(engine::Node* cell, int idx);
    void addChapterHeader(engine::Node* cell, int chapter);
    bool onKey(const std::string& key);
    void playCoinAnimation();
    void onTopButton(engine::Widget* widget, engine::TouchEventType type);

    std::unique_ptr<Source> m_source; // the table view's data source and delegate
    std::vector<MapChapter> m_chapters;
    std::vector<Row> m_rows;
    std::vector<int> m_levelRow; // by level - 1
    int m_markerLevel = 1;
    float m_scrollTarget = 0.f;  // where the last wheel or key move goes
    engine::Label* m_starTotal = nullptr; // child
    UiDelegate* m_mainScene = nullptr;     // weak: the menu scene owns this layer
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
