/*
 * Holds the level being edited and turns edits into undoable steps. An edit first checks whether
 * it would change anything, then calls beforeChange(), which copies the whole level onto the undo
 * list, and only then alters m_level. Strokes take the same route, with a depth counter and a flag
 * so that one copy serves the changes between begin and end. Bubbles and tiles sit in two flat
 * lists searched by cell, and a gem is seven bubble entries that the helpers find and remove
 * together. The bubble catalogue decides which keys are gems and which kinds a new level gets.
 */
#include "editor/LevelEditorModel.h"

#include <algorithm>
#include <limits>

#include "board/BubbleGrid.h"
#include "data/DownQuorbelCSV.h"
#include "data/GameNumbers.h"
#include "data/QuorbelCSVData.h"
#include "engine/base/SharedInstance.h"

namespace {

// A gem is drawn over its main cell and the six around it.
constexpr size_t GEM_PARTS = 6;
// Colour numbers a gem can take (the ordinary bubbles' colours).
constexpr int GEM_COLOR_FIRST = 1, GEM_COLOR_LAST = 7;
// A new level: what it starts with before the player sets it up.
constexpr int NEW_LEVEL_SHOTS = 30;
constexpr int NEW_LEVEL_STARS[3] = {2000, 5000, 9000};
constexpr int NEW_LEVEL_CHANCE = 25;
constexpr int NEW_LEVEL_KINDS = 4;

/// A number the reader reads back: 0 up to `hi`.
int readable(long long value, int hi = std::numeric_limits<int>::max()) {
    // Clamps in 64 bits before narrowing, so 3000000000 becomes 2147483647 and -5 becomes 0
    // instead of wrapping.
    return static_cast<int>(std::clamp<long long>(value, 0, hi));
}

QuorbelCSVData* bubbleCatalogue() {
    QuorbelCSVData* c = QuorbelCSVData::SharedBubbleDate();
    c->initData();
    return c;
}

} // namespace

LevelEditorModel::LevelEditorModel() { reset(emptyLevel()); }

LevelEditorModel* LevelEditorModel::sharedEditorModel() { return engine::SharedInstance<LevelEditorModel>::get(); }

void LevelEditorModel::destroyInstance() { engine::SharedInstance<LevelEditorModel>::destroy(); }

LevelContent LevelEditorModel::emptyLevel() {
    LevelContent level;
    int kinds = 0;
    for (const BUBBLE_DATA& b : bubbleCatalogue()->GetBubbleDate())
        if (b.kind == BubbleKind::ORDINARY && kinds < NEW_LEVEL_KINDS) {
            // Takes the first four ordinary kinds in catalogue order at 25 each, 100 in sum; a
            // catalogue with fewer gives a shorter list.
            level.chanceList.push_back(ObjChance{b.key, NEW_LEVEL_CHANCE, false});
            ++kinds;
        }
    // The goal a new level starts with: one bubble of the first colour in the launcher, which a
    // board with a few bubbles of that colour meets as it stands (a goal of floor tiles would fail
    // the first save of every board painted without them).
    level.levelType = GoalType::BUBBLES;
    level.levelNumber = 1;
    level.levelKey = level.chanceList.empty() ? std::string() : level.chanceList.front().Key;
    level.ballNumber = NEW_LEVEL_SHOTS;
    level.star1 = NEW_LEVEL_STARS[0];
    level.star2 = NEW_LEVEL_STARS[1];
    level.star3 = NEW_LEVEL_STARS[2];
    return level;
}

// Also clears the session fields, so the saved number, title and way back have to be set after
// this call, not before.
void LevelEditorModel::reset(const LevelContent& level) {
    m_level = level;
    m_undo.clear();
    m_redo.clear();
    m_strokeDepth = 0;
    m_strokeSaved = false;
    m_dirty = false;
    m_savedNumber = 0;
    topRow = 0;
    cursor = RowCol(0, 0);
    brush = Brush();
    title.clear();
    backToMyLevels = false;
}

bool LevelEditorModel::isGemKey(const std::string& key) const {
    for (const BUBBLE_DATA& b : bubbleCatalogue()->GetBubbleDate())
        if (b.key == key) return b.kind == BubbleKind::GEM;
    return false;
}

int LevelEditorModel::bubbleIndex(const RowCol& cell) const {
    // The last entry for a cell is the one the board shows (a later entry overwrites the grid).
    for (size_t i = m_level.bubbleList.size(); i-- > 0;)
        if (m_level.bubbleList[i].x == cell.row && m_level.bubbleList[i].y == cell.col) return static_cast<int>(i);
    return -1;
}

int LevelEditorModel::tileIndex(const RowCol& cell) const {
    for (size_t i = m_level.tileList.size(); i-- > 0;)
        if (m_level.tileList[i].x == cell.row && m_level.tileList[i].y == cell.col) return static_cast<int>(i);
    return -1;
}

// The pointer leads into bubbleList, so it lasts only until an entry is added or removed, or the
// level is replaced.
const LEVELDATA* LevelEditorModel::bubbleAt(const RowCol& cell) const {
    const int i = bubbleIndex(cell);
    return i < 0 ? nullptr : &m_level.bubbleList[static_cast<size_t>(i)];
}

const DOWNDATA* LevelEditorModel::tileAt(const RowCol& cell) const {
    const int i = tileIndex(cell);
    return i < 0 ? nullptr : &m_level.tileList[static_cast<size_t>(i)];
}

// ---------------------------------------------------------------------------- history

void LevelEditorModel::beforeChange() {
    // Has to run before m_level is touched, since the copy is the state undo() returns to. It only
    // reads m_level, so pointers and references into its lists stay valid across the call.
    m_dirty = true;
    if (m_strokeDepth > 0) {
        if (m_strokeSaved) return; // the stroke's step was taken at its first change
        m_strokeSaved = true;
    }
    m_undo.push_back(m_level);
    if (m_undo.size() > HISTORY_LIMIT) m_undo.erase(m_undo.begin());
    m_redo.clear();
}

void LevelEditorModel::beginStroke() {
    // Only the outermost begin rearms the flag, so a fillRow() inside a drag (depth 1 to 2 and
    // back) joins the drag's step.
    if (m_strokeDepth++ == 0) m_strokeSaved = false;
}

void LevelEditorModel::endStroke() {
    // An unmatched end is ignored; a negative depth would make the next beginStroke() miss the
    // zero test.
    if (m_strokeDepth > 0) --m_strokeDepth;
}

bool LevelEditorModel::undo() {
    if (m_undo.empty()) return false;
    // Each state moves between the two lists by way of m_level, so both lists together stay within
    // HISTORY_LIMIT and neither undo() nor redo() has to trim.
    m_redo.push_back(std::move(m_level));
    m_level = std::move(m_undo.back());
    m_undo.pop_back();
    m_dirty = true;
    return true;
}

bool LevelEditorModel::redo() {
    if (m_redo.empty()) return false;
    m_undo.push_back(std::move(m_level));
    m_level = std::move(m_redo.back());
    m_redo.pop_back();
    m_dirty = true;
    return true;
}

// ---------------------------------------------------------------------------- cells

std::vector<RowCol> LevelEditorModel::gemCells(const RowCol& cell) const {
    const LEVELDATA* b = bubbleAt(cell);
    if (!b || !isGemKey(b->key)) return {};
    // The main cell is the cell itself ("I" 0), or the neighbour whose part list puts this cell
    // at its "I".
    RowCol main = cell;
    // A part only knows its number, so the main cell is found by asking each neighbour: a cell
    // with I 3 belongs to the neighbour whose third surrounding cell it is.
    if (b->I != 0) {
        main = RowCol();
        std::vector<RowCol> around;
        GetAround(cell.row, cell.col, around);
        for (const RowCol& n : around) {
            const LEVELDATA* m = bubbleAt(n);
            if (!m || m->key != b->key || m->I != 0) continue;
            std::vector<RowCol> parts;
            GetAround(n.row, n.col, parts);
            const size_t part = static_cast<size_t>(b->I);
            if (part >= 1 && part <= parts.size() && parts[part - 1] == cell) {
                main = n;
                break;
            }
        }
        if (!main.inGrid()) return {cell}; // a stray part: it goes on its own
    }
    std::vector<RowCol> cells = {main};
    std::vector<RowCol> parts;
    GetAround(main.row, main.col, parts);
    for (size_t i = 0; i < parts.size(); ++i) {
        const LEVELDATA* p = bubbleAt(parts[i]);
        // Key and number must both fit the position, so a part of a touching gem that carries
        // another number is left out, and a damaged gem yields fewer than seven cells.
        if (p && p->key == b->key && p->I == static_cast<int>(i + 1)) cells.push_back(parts[i]);
    }
    return cells;
}

// Takes no undo step, so callers run beforeChange() first. Removal shifts the list, so pointers
// from bubbleAt() must not be used afterwards.
bool LevelEditorModel::eraseBubble(const RowCol& cell) {
    std::vector<RowCol> cells = gemCells(cell);
    if (cells.empty()) cells = {cell};
    bool any = false;
    for (const RowCol& c : cells) {
        // Every entry of the cell goes (a file may hold two for one cell).
        auto& list = m_level.bubbleList;
        const auto before = list.size();
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&](const LEVELDATA& d) { return d.x == c.row && d.y == c.col; }),
                   list.end());
        any = any || list.size() != before;
    }
    return any;
}

bool LevelEditorModel::paint(const RowCol& cell, const Brush& brush) {
    // The checks in each branch come before beforeChange(), so a refused or pointless paint leaves
    // no empty undo step and keeps the redo list.
    if (!cell.inGrid() || brush.key.empty()) return false;
    switch (brush.layer) {
    case Brush::Layer::Tile: {
        const DOWNDATA* t = tileAt(cell);
        if (t && t->key == brush.key) return false;
        if (!t && m_level.tileList.size() >= static_cast<size_t>(GRID_CELL_COUNT)) return false; // what a file holds
        beforeChange();
        if (t) {
            m_level.tileList[static_cast<size_t>(tileIndex(cell))].key = brush.key;
        } else {
            DOWNDATA d;
            d.key = brush.key;
            d.x = cell.row;
            d.y = cell.col;
            m_level.tileList.push_back(d);
        }
        return true;
    }
    case Brush::Layer::Overlay: {
        const LEVELDATA* b = bubbleAt(cell);
        if (!b || b->F == brush.key || isGemKey(b->key)) return false;
        beforeChange();
        m_level.bubbleList[static_cast<size_t>(bubbleIndex(cell))].F = brush.key;
        return true;
    }
    case Brush::Layer::Bubble: break;
    }

    if (isGemKey(brush.key)) {
        std::vector<RowCol> parts;
        GetAround(cell.row, cell.col, parts);
        if (parts.size() != GEM_PARTS) return false; // a gem needs all six cells around it
        const LEVELDATA* here = bubbleAt(cell);
        // A gem counts as already there only when all seven cells are found, so painting over a
        // damaged one is not skipped as a repeat.
        if (here && here->key == brush.key && here->I == 0 && here->C == m_gemColor && gemCells(cell).size() == 7)
            return false;
        if (m_level.bubbleList.size() + parts.size() + 1 > static_cast<size_t>(GRID_CELL_COUNT)) return false;
        beforeChange();
        eraseBubble(cell);
        // Each cell is cleared through eraseBubble(), so an older gem that overlaps at one cell
        // disappears whole and leaves no loose parts.
        for (const RowCol& p : parts) eraseBubble(p);
        LEVELDATA main;
        main.key = brush.key;
        main.x = cell.row;
        main.y = cell.col;
        main.C = m_gemColor;
        m_level.bubbleList.push_back(main);
        for (size_t i = 0; i < parts.size(); ++i) {
            LEVELDATA part = main;
            part.x = parts[i].row;
            part.y = parts[i].col;
            // Numbers follow the order of GetAround(), parts[0] getting I 1 and parts[5] I 6;
            // gemCells() relies on the same order to find the gem again.
            part.I = static_cast<int>(i + 1);
            m_level.bubbleList.push_back(part);
        }
        return true;
    }

    const LEVELDATA* b = bubbleAt(cell);
    if (b && b->key == brush.key) return false;
    if (!b && m_level.bubbleList.size() >= static_cast<size_t>(GRID_CELL_COUNT)) return false; // what a file holds
    beforeChange();
    if (b && !isGemKey(b->key)) {
        // The same entry keeps its place and its cover: only the kind changes.
        LEVELDATA& d = m_level.bubbleList[static_cast<size_t>(bubbleIndex(cell))];
        d.key = brush.key;
        // The new kind is no gem, so a leftover part number or gem colour is cleared.
        d.I = 0;
        d.C = 0;
        return true;
    }
    if (b) eraseBubble(cell);
    LEVELDATA d;
    d.key = brush.key;
    d.x = cell.row;
    d.y = cell.col;
    m_level.bubbleList.push_back(d);
    return true;
}

bool LevelEditorModel::erase(const RowCol& cell) {
    if (!cell.inGrid()) return false;
    if (bubbleAt(cell)) {
        beforeChange();
        return eraseBubble(cell);
    }
    if (tileIndex(cell) >= 0) {
        beforeChange();
        auto& list = m_level.tileList;
        // Duplicates go too, otherwise tileIndex() would turn up an earlier entry for the cell.
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&](const DOWNDATA& d) { return d.x == cell.row && d.y == cell.col; }),
                   list.end());
        return true;
    }
    return false;
}

bool LevelEditorModel::fillRow(int row, const Brush& brush) {
    if (row < 0 || row >= GRID_ROW_COUNT) return false;
    beginStroke();
    bool any = false;
    // paint() stands left of ||, so it still runs once any is true; the other way round the row
    // would stop at the first painted cell.
    for (int col = 0; col < gridRowLength(row); ++col) any = paint(RowCol(row, col), brush) || any;
    endStroke();
    return any;
}

// Affects only gems painted later and is not part of the level, so it takes no undo step.
void LevelEditorModel::setGemColor(int color) { m_gemColor = std::clamp(color, GEM_COLOR_FIRST, GEM_COLOR_LAST); }

int LevelEditorModel::lowestRow() const {
    int lowest = -1;
    for (const LEVELDATA& c : m_level.bubbleList)
        if (c.inGrid()) lowest = std::max(lowest, c.x);
    for (const DOWNDATA& t : m_level.tileList)
        if (t.inGrid()) lowest = std::max(lowest, t.x);
    return lowest;
}

// ---------------------------------------------------------------------------- settings

void LevelEditorModel::setGoalType(int type) {
    if (type == m_level.levelType) return;
    beforeChange();
    m_level.levelType = type;
}

void LevelEditorModel::setGoalNumber(long long value) {
    const int number = readable(value);
    if (number == m_level.levelNumber) return;
    beforeChange();
    m_level.levelNumber = number;
}

void LevelEditorModel::setGoalKey(const std::string& key) {
    if (key == m_level.levelKey) return;
    beforeChange();
    m_level.levelKey = key;
}

void LevelEditorModel::setShots(long long value) {
    // Clamped before the comparison: stepping 999 up by 5 gives 1004, then 999 again, which is no
    // change and takes no undo step.
    const int shots = readable(value, MAX_SHOTS);
    if (shots == m_level.ballNumber) return;
    beforeChange();
    m_level.ballNumber = shots;
}

void LevelEditorModel::setStar(int which, long long value) {
    // A number outside 1 to 3 gives a null pointer, which the check below turns into no action.
    int* star = which == 1 ? &m_level.star1 : which == 2 ? &m_level.star2 : which == 3 ? &m_level.star3 : nullptr;
    const int score = readable(value);
    if (!star || *star == score) return;
    beforeChange();
    *star = score;
}

bool LevelEditorModel::hasLauncherKind(const std::string& key) const {
    return std::any_of(m_level.chanceList.begin(), m_level.chanceList.end(),
                       [&](const ObjChance& c) { return c.Key == key; });
}

int LevelEditorModel::chanceOf(const std::string& key) const {
    for (const ObjChance& c : m_level.chanceList)
        if (c.Key == key) return c.P;
    return 0;
}

void LevelEditorModel::setLauncherKind(const std::string& key, bool on, long long chance) {
    // Switching on a kind already listed returns here, so its key is not doubled and its chance
    // stays; setChance() changes that.
    if (on == hasLauncherKind(key) || key.empty()) return;
    beforeChange();
    auto& list = m_level.chanceList;
    if (on)
        list.push_back(ObjChance{key, readable(chance), false});
    else
        list.erase(std::remove_if(list.begin(), list.end(), [&](const ObjChance& c) { return c.Key == key; }), list.end());
}

void LevelEditorModel::setChance(const std::string& key, long long value) {
    const int chance = readable(value);
    // Edits the first entry with the key, the one chanceOf() reads; an unknown key changes
    // nothing.
    for (ObjChance& c : m_level.chanceList)
        if (c.Key == key) {
            if (c.P == chance) return;
            beforeChange();
            c.P = chance;
            return;
        }
}
