#pragma once
#include <string>
#include <vector>

#include "data/GameNumbers.h"
#include "data/KelvoJsonData.h"
#include "data/RowCol.h"

namespace engine {
template <class T> class SharedInstance;
}

/// What the level editor edits: one level's contents (the level file's own records, so saving
/// writes back exactly what was read) with an undo history.
///
/// Every change goes through an edit: a single call (paint a cell, change the shots), or a
/// stroke — everything painted between beginStroke() and endStroke(), such as one drag across
/// the grid, which undoes as one step. The history keeps the last HISTORY_LIMIT steps.
///
/// Cells: a bubble of any kind, optionally with a cover (an overlay kind) on it; and, under it,
/// a floor tile. A gem fills seven cells (its main cell "I" 0 and the six around it, "I" 1 to 6
/// in the board's neighbour order) and is painted, replaced and erased as a whole.
class LevelEditorModel {
public:
    static constexpr size_t HISTORY_LIMIT = 200;

    /// What a paint stroke puts down.
    struct Brush {
        enum class Layer { Bubble, Overlay, Tile };
        Layer layer = Layer::Bubble;
        std::string key; ///< a bubble, overlay or floor-tile catalogue key
    };

    friend class engine::SharedInstance<LevelEditorModel>;

    LevelEditorModel();
    /// The editing session: one model for the whole run, so a level tried in the editor (the
    /// play scene replaces the editor's scene) comes back with its edits and history.
    static LevelEditorModel* sharedEditorModel();
    static void destroyInstance();

    /// The number the level is saved under among the player's levels (0: not saved yet).
    int savedNumber() const { return m_savedNumber; }
    void setSavedNumber(int number) { m_savedNumber = number; }
    /// What the editor was looking at (kept with the session): the top row shown, the cursor,
    /// the brush in hand (an empty key: none chosen yet).
    int topRow = 0;
    RowCol cursor = RowCol(0, 0);
    Brush brush;
    /// Where the level came from, for the editor's status line ("" for a new level).
    std::string title;
    /// Back leads to the list of the player's levels (the editor was opened from it), else to
    /// the start screen.
    bool backToMyLevels = false;

    /// A new, empty level: no cells, the ordinary bubble kinds in the launcher, a tile goal.
    static LevelContent emptyLevel();
    /// Starts over on `level` (its cells keep their order); the history is cleared.
    void reset(const LevelContent& level);

    const LevelContent& level() const { return m_level; }
    /// The bubble in a cell, or nullptr.
    const LEVELDATA* bubbleAt(const RowCol& cell) const;
    /// The floor tile under a cell, or nullptr.
    const DOWNDATA* tileAt(const RowCol& cell) const;

    // --- painting (each a step of its own outside a stroke) ---
    void beginStroke();
    void endStroke();
    /// Puts the brush on a cell: a bubble replaces the cell's bubble (keeping its cover), a
    /// cover goes on the cell's bubble (nothing without one), a tile goes under the cell. A gem
    /// needs its six neighbours inside the grid. False when nothing changed.
    bool paint(const RowCol& cell, const Brush& brush);
    /// Takes the cell's bubble away (with its cover; a gem as a whole), or, on a cell without a
    /// bubble, its floor tile. False when the cell was empty.
    bool erase(const RowCol& cell);
    /// Paints every cell of `row` with the brush, as one step.
    bool fillRow(int row, const Brush& brush);
    /// The colour number ("C") a gem is painted with, 1 to 7.
    int gemColor() const { return m_gemColor; }
    void setGemColor(int color);

    // --- the level's settings (each a step) ---
    // Numbers stop at what the level reader reads back: shots at MAX_SHOTS, the rest at the
    // largest 32-bit number; none goes below 0. A stepper may hand in any sum of a value and a step.
    static constexpr int MAX_SHOTS = 999; ///< the reader takes "BallNumber" up to 999
    void setGoalType(int type);
    void setGoalNumber(long long number);
    void setGoalKey(const std::string& key);
    void setShots(long long shots);
    void setStar(int which, long long score); ///< which: 1 to 3
    /// Adds the kind to the launcher (with `chance`) or takes it out.
    void setLauncherKind(const std::string& key, bool on, long long chance = 20);
    void setChance(const std::string& key, long long chance);
    bool hasLauncherKind(const std::string& key) const;
    int chanceOf(const std::string& key) const;

    // --- history ---
    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }
    bool undo();
    bool redo();
    /// Edits since the last markSaved() (or reset()).
    bool isDirty() const { return m_dirty; }
    void markSaved() { m_dirty = false; }

    /// The lowest row that holds a bubble or a tile (-1 for none).
    int lowestRow() const;

private:
    void beforeChange();
    int bubbleIndex(const RowCol& cell) const;
    int tileIndex(const RowCol& cell) const;
    /// Cells of the gem that `cell` belongs to (its main cell first), or empty.
    std::vector<RowCol> gemCells(const RowCol& cell) const;
    bool eraseBubble(const RowCol& cell);
    bool isGemKey(const std::string& key) const;

    LevelContent m_level;
    std::vector<LevelContent> m_undo;
    std::vector<LevelContent> m_redo;
    int m_strokeDepth = 0;
    bool m_strokeSaved = false;
    bool m_dirty = false;
    int m_gemColor = 1;
    int m_savedNumber = 0;
};
