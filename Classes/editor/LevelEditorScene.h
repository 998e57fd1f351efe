#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/RowCol.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Layer.h"
#include "editor/LevelEditorModel.h"

namespace engine {
class Button;
class Label;
class LoadingBar;
class Node;
class Scene;
class Sprite;
class Widget;
} // namespace engine
class LevelBotJudge;

/// The level editor, a screen of its own (reached from "Create" on the start screen, from the
/// player's list of levels, and by `quorbel --edit N|FILE`). It edits the session's
/// LevelEditorModel, which outlives the screen: Try plays the level and Back from it returns
/// here with every edit and the history kept.
///
/// Top bar: Back, Undo ("editor_undo"), Redo ("editor_redo"), Save ("editor_save"), Try
/// ("editor_try"), Ask the bot ("editor_bot") and a status line. While the bot plays the level
/// in the background (LevelBotJudge, polled once a frame) a bar shows how far it is; then the
/// status gives its wins and suggested star scores, which "editor_bot_use" puts into the level.
/// The bot plays in processes of its own: where there are none (the browser build,
/// engine::ChildProcesses) its button shows greyed and a tap says so on the status line. The grid in the middle is the board's own: the same cell
/// geometry and pictures, 13 rows at a time, scrolled over all 200 rows ("editor_up",
/// "editor_down"). Below it two pages: Paint — a palette button "palette_<key>" for every bubble
/// kind, cover and floor tile of the catalogues, the eraser, a fill for the cursor's row and
/// the gem colour; Level — the goal (type, key, number), the shots, the three star scores and
/// the launcher's kinds with their chances, and "editor_share": the level's code and link in a
/// ShareCodeDialog (a level the checks refuse shows why there).
///
/// Painting: a touch or a drag over the grid paints (or erases) every cell it passes, one undo
/// step per drag. Keys: arrows move the cell cursor, Enter paints, Delete erases, Ctrl+Z /
/// Ctrl+Y undo and redo, Page Up / Page Down scroll.
class LevelEditorScene : public engine::Layer {
public:
    ~LevelEditorScene() override;
    static constexpr int TAG = 4343;
    /// Rows of the grid shown at a time, and how far one scroll step moves.
    static constexpr int VISIBLE_ROWS = 13;
    static constexpr int SCROLL_ROWS = 6;

    /// A new scene with the editor on the session's level.
    static engine::Scene* scene();
    static LevelEditorScene* create();

    /// Starts a session on a new, empty level.
    static void startNew();
    /// Starts a session on a copy of shipped level `level` (never written back); false, with
    /// one log line, when there is no such level.
    static bool startFromShippedLevel(int level);
    /// Starts a session on a level file anywhere on disk; one of the player's own saved files
    /// keeps its number, so saving rewrites it. False, with one log line, when it is not a level.
    static bool startFromFile(const std::string& path);

    bool init() override;
    void onEnter() override;
    void onExit() override;

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;
    void onBackKey() override;
    /// A key by its name ("Left", "Return", "Delete", "Z", ...), Ctrl held or not. True when the
    /// editor used it.
    bool onKey(const std::string& key, bool ctrl);

    // --- what the buttons do (also called by the tests) ---
    void undo();
    void redo();
    /// Runs the checks and saves; false with the first fault on the status line.
    bool save();
    /// Opens the share dialog on the level as it stands; true when it has a code.
    bool share();
    /// Runs the checks and plays the level at once; false when a check fails.
    bool tryLevel();
    /// Runs the checks and lets the bot play the level in the background; false when a check
    /// fails, the bot is already playing or cannot play on this platform.
    bool askBot();
    /// The bot's suggested star scores into the level (one undo step); false without any.
    bool useBotStars();
    /// True while the bot plays.
    bool isBotPlaying() const;
    void chooseBrush(const LevelEditorModel::Brush& brush);
    void setErasing(bool erasing);
    void fillCursorRow();
    void scrollBy(int rows);
    void moveCursor(int dRow, int dCol);

    /// The centre of a cell in world (design) coordinates, as drawn now.
    engine::Vec2 cellWorldPosition(const RowCol& cell) const;
    /// The cell under a world point inside the grid's area, or (-1, -1).
    RowCol cellAtWorld(const engine::Vec2& point) const;
    const std::string& statusText() const { return m_status; }
    LevelEditorModel* model() const;

private:
    using Tap = std::function<void()>;
    engine::Button* addButton(engine::Widget* parent, const std::string& name, const std::string& title,
                              const engine::Vec2& at, const engine::Size& size, Tap tap,
                              const std::string& picture = "MasterMap/ui/btn_blue_small");
    engine::Label* addLabel(engine::Node* parent, const std::string& text, const engine::Vec2& at, float size,
                            float width = 0.f);
    void buildTopBar();
    void buildPaintPage();
    void buildLevelPage();
    void showPage(bool paint);
    /// Rebuilds the cell pictures of the rows shown (after an edit or a scroll; never per frame).
    void refreshGrid();
    void refreshCursor();
    void refreshSettings();
    void refreshPalette();
    void setStatus(const std::string& text);
    void applyAt(const RowCol& cell);
    /// Every edit ends here: the pictures and the settings follow the model.
    void afterEdit();
    void pollBot();
    std::vector<std::string> goalKeys() const;
    void stepGoalKey(int step);
    void chooseLauncherKind(const std::string& key);

    engine::Widget* m_root = nullptr;      // widget tree of the bars and pages (child of a touch group)
    engine::Widget* m_paintPage = nullptr;
    engine::Widget* m_levelPage = nullptr;
    engine::Node* m_gridLayer = nullptr;   // cell pictures of the rows shown
    engine::Sprite* m_cursor = nullptr;
    engine::Label* m_statusLabel = nullptr;
    engine::Label* m_rowsLabel = nullptr;
    engine::Button* m_eraseButton = nullptr;
    engine::Button* m_gemColorButton = nullptr;
    engine::Button* m_goalTypeButton = nullptr;
    engine::Label* m_goalKeyLabel = nullptr;
    engine::Label* m_goalNumberLabel = nullptr;
    engine::Label* m_shotsLabel = nullptr;
    engine::Label* m_starLabels[3] = {nullptr, nullptr, nullptr};
    engine::Label* m_chanceLabel = nullptr;
    engine::LoadingBar* m_botBar = nullptr;
    engine::Button* m_botUseButton = nullptr;
    std::unique_ptr<LevelBotJudge> m_judge; // while the bot plays, and its verdict afterwards
    std::vector<std::pair<std::string, engine::Button*>> m_paletteButtons;
    std::vector<std::pair<std::string, engine::Button*>> m_launcherButtons;
    std::vector<std::pair<std::string, engine::Label*>> m_launcherChances;

    LevelEditorModel::Brush m_brush;
    bool m_erasing = false;
    std::string m_chanceKey;   // the launcher kind whose chance the -/+ buttons change
    bool m_stroking = false;
    RowCol m_lastStrokeCell;
    bool m_leaveArmed = false; // Back once more leaves without saving
    std::string m_status;
    float m_left = 0.f;        // left edge of the 720-unit play column in the visible area
    float m_height = 0.f;      // visible height
};
