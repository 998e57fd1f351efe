/*
 * Holds the bubble grid and plays out one shot on it, counting pops, falls and goal progress in an
 * Outcome. A shot runs as beginShot, then removals and falls, then endShot; resolve does all of it
 * for one Hit. Removing a cell empties it at once but also queues it in m_pending, and endShot
 * works that queue off for the later effects on neighbours and rows. The searches share one stamp
 * table, and nested falls share m_fallBuf as a stack. Rows from m_rowEnd on are empty, which lets
 * the scans and copies stop early.
 */
#include "rules/GridModel.h"

#include <algorithm>
#include <cstring>

GridModel::GridModel() {
    m_pending.reserve(256);
    m_pendingKind.reserve(256);
    m_fallBuf.reserve(1024);
    m_queue.reserve(GRID_CELL_COUNT);
    // One stamp for each row and column pair, including the columns a shorter row does not use, so
    // row * GRID_COL_COUNT + col is a valid index for any cell in the grid.
    m_stamp.assign(static_cast<size_t>(GRID_ROW_COUNT) * GRID_COL_COUNT, 0);
}

void GridModel::clear() {
    // The rows from m_rowEnd on hold nothing (every change to the cells keeps it so).
    for (int r = 0; r < m_rowEnd; ++r)
        for (Cell& c : m_cells[r])
            c = Cell();
    m_rowEnd = 0;
    m_hasGem = false;
}

// The tile belongs to the place, not to the bubble: the TILE bit already there is kept and the one
// in `cell` is ignored, so tiles are changed through setTile. m_hasGem is only raised here;
// removing the last gem does not lower it. Writing an EMPTY cell can still raise m_rowEnd, as it
// is an upper bound.
void GridModel::put(const RowCol& c, const Cell& cell) {
    if (!c.inGrid()) return;
    const uint8_t flags = m_cells[c.row][c.col].flags & TILE;
    m_cells[c.row][c.col] = cell;
    m_cells[c.row][c.col].flags = static_cast<uint8_t>((cell.flags & ~TILE) | flags);
    if (cell.key != EMPTY && cell.kind == BubbleKind::GEM) m_hasGem = true;
    m_rowEnd = std::max(m_rowEnd, c.row + 1);
}

void GridModel::setTile(const RowCol& c, bool tile) {
    if (!c.inGrid()) return;
    uint8_t& f = m_cells[c.row][c.col].flags;
    f = static_cast<uint8_t>(tile ? (f | TILE) : (f & ~TILE));
    // Taking a tile away leaves m_rowEnd as it is; a bound that is too high costs a longer scan,
    // one that is too low would hide cells.
    if (tile) m_rowEnd = std::max(m_rowEnd, c.row + 1);
}

void GridModel::assignCells(const GridModel& o) {
    // The larger bound of the two also wipes rows only this grid used. With 12 rows here and 5 in
    // `o`, 12 are copied, and the empty rows 5 to 11 of `o` overwrite the old content. Copying 5
    // would leave bubbles beyond the new m_rowEnd.
    const int rows = std::max(m_rowEnd, o.m_rowEnd);
    if (rows > 0) std::memcpy(m_cells, o.m_cells, sizeof(Cell) * GRID_COL_COUNT * static_cast<size_t>(rows));
    m_rowEnd = o.m_rowEnd;
    m_hasGem = o.m_hasGem;
}

// Only ever lowers the bound, so whatever adds a cell must raise m_rowEnd itself. A row that holds
// nothing but a tile still counts as used.
void GridModel::recomputeRowEnd() {
    while (m_rowEnd > 0) {
        bool any = false;
        for (int c = 0; c < GRID_COL_COUNT && !any; ++c)
            any = m_cells[m_rowEnd - 1][c].key != EMPTY || (m_cells[m_rowEnd - 1][c].flags & TILE);
        if (any) break;
        --m_rowEnd;
    }
}

// The last used row may hold only tiles, so m_rowEnd - 1 is not the answer by itself. Returns -1
// when there is no bubble.
int GridModel::lowestRow() const {
    for (int r = m_rowEnd - 1; r >= 0; --r)
        for (int c = 0; c < gridRowLength(r); ++c)
            if (m_cells[r][c].key != EMPTY) return r;
    return -1;
}

// Like lowestRow, but a gem cell with a part other than 0 counts only when a main gem cell (part
// 0) is among its neighbours; a part without one is passed over. An empty grid gives 0 here, not
// -1.
int GridModel::lowestSeenRow() const {
    auto isGemMain = [this](const RowCol& x) {
        const Cell& g = m_cells[x.row][x.col];
        return g.key != EMPTY && g.kind == BubbleKind::GEM && g.part == 0;
    };
    for (int r = m_rowEnd - 1; r >= 0; --r)
        for (int c = 0; c < gridRowLength(r); ++c) {
            const Cell& x = m_cells[r][c];
            if (x.key == EMPTY) continue;
            if (x.kind != BubbleKind::GEM || x.part == 0) return r;
            RowCol n[6];
            const int count = neighbours(r, c, n);
            for (int j = 0; j < count; ++j)
                if (isGemMain(n[j])) return r;
        }
    return 0;
}

int GridModel::bubbleCount() const {
    int n = 0;
    for (int r = 0; r < m_rowEnd; ++r)
        for (int c = 0; c < gridRowLength(r); ++c)
            n += m_cells[r][c].key != EMPTY;
    return n;
}

uint64_t GridModel::signature() const {
    // FNV-1a over the cells that hold something.
    uint64_t h = 1469598103934665603ULL;
    auto mix = [&h](uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            h ^= (v >> (8 * i)) & 0xffu;
            h *= 1099511628211ULL;
        }
    };
    for (int r = 0; r < m_rowEnd; ++r)
        for (int c = 0; c < gridRowLength(r); ++c) {
            const Cell& x = m_cells[r][c];
            // BODY is left out, so two grids that differ only in that bit get the same signature.
            const uint8_t flags = x.flags & (TILE | CLOUD);
            if (x.key == EMPTY && flags == 0) continue;
            mix(static_cast<uint32_t>(r * GRID_COL_COUNT + c));
            mix(x.key | static_cast<uint32_t>(static_cast<uint8_t>(x.kind)) << 8 |
                static_cast<uint32_t>(static_cast<uint8_t>(x.part)) << 16 | static_cast<uint32_t>(flags) << 24);
            // The cast to uint8_t comes first because colour is signed: -1 must go in as 0xFF, as
            // a sign-extended 0xFFFFFFFF would overwrite the bits of life.
            mix(static_cast<uint32_t>(static_cast<uint8_t>(x.colour)) |
                static_cast<uint32_t>(static_cast<uint8_t>(x.life)) << 8);
        }
    return h;
}

int GridModel::freeTiles() const {
    int n = 0;
    for (int r = 0; r < m_rowEnd; ++r)
        for (int c = 0; c < gridRowLength(r); ++c)
            n += (m_cells[r][c].flags & TILE) && m_cells[r][c].key == EMPTY;
    return n;
}

int GridModel::coveredTiles() const {
    int n = 0;
    for (int r = 0; r < m_rowEnd; ++r)
        for (int c = 0; c < gridRowLength(r); ++c)
            n += (m_cells[r][c].flags & TILE) && m_cells[r][c].key != EMPTY;
    return n;
}

// ---------------------------------------------------------------------------- searches

bool GridModel::markOnce(const RowCol& c) const {
    // A cell is marked when its stamp equals the current generation. Raising m_stampGen at the
    // start of a search therefore unmarks the whole grid without touching the table, and two
    // searches cannot be interleaved.
    uint32_t& s = m_stamp[static_cast<size_t>(c.row * GRID_COL_COUNT + c.col)];
    if (s == m_stampGen) return false;
    s = m_stampGen;
    return true;
}

// The start cell is counted whatever it holds, so a key that matches nothing gives 1. A start
// outside the grid gives 0 and leaves `out` untouched. The result is built in the shared m_queue
// and copied out, since the next search overwrites it.
int GridModel::group(const RowCol& from, uint8_t key, std::vector<RowCol>* out) const {
    ++m_stampGen;
    m_queue.clear();
    if (!from.inGrid()) return 0;
    auto mark = [this](const RowCol& x) { return markOnce(x); };
    m_queue.push_back(from);
    mark(from);
    spread(m_queue, 0, [&](const RowCol& x) { return key != EMPTY && m_cells[x.row][x.col].key == key; }, mark);
    if (out) *out = m_queue;
    return static_cast<int>(m_queue.size());
}

// Floods from the bubbles in row 0 through occupied cells; a bubble the flood did not stamp hangs
// on nothing. Results are appended to `out` without clearing it, which fall relies on.
void GridModel::unsupported(std::vector<RowCol>& out) const {
    ++m_stampGen;
    m_queue.clear();
    auto mark = [this](const RowCol& x) { return markOnce(x); };
    for (int c = 0; c < GRID_COL_COUNT; ++c)
        if (m_cells[0][c].key != EMPTY) {
            m_queue.emplace_back(0, c);
            mark(RowCol(0, c));
        }
    const bool none = m_queue.empty();
    spread(m_queue, 0, [&](const RowCol& x) { return m_cells[x.row][x.col].key != EMPTY; }, mark);
    for (int r = 0; r < m_rowEnd; ++r)
        for (int c = 0; c < gridRowLength(r); ++c)
            if (m_cells[r][c].key != EMPTY &&
                (none || m_stamp[static_cast<size_t>(r * GRID_COL_COUNT + c)] != m_stampGen))
                out.emplace_back(r, c);
}

// ---------------------------------------------------------------------------- a shot

void GridModel::emptyCell(const RowCol& c) {
    // Leaves the tile in place but drops the BODY and CLOUD bits. Under a tile goal this is where
    // progress is counted, for popped and fallen bubbles alike, once for each time a tile is
    // bared.
    Cell& cell = m_cells[c.row][c.col];
    if (cell.key == EMPTY) return;
    if ((cell.flags & TILE) && m_goalRow && m_goalRow->tiles && m_out) ++m_out->goal;
    const uint8_t tile = cell.flags & TILE;
    cell = Cell();
    cell.flags = tile;
}

void GridModel::removeCell(const RowCol& c) {
    if (!c.inGrid()) return;
    // A copy, because emptyCell wipes the cell and its kind is still needed for the queue. A cell
    // that is already empty returns early, so overlapping effects count and queue a bubble once.
    const Cell cell = m_cells[c.row][c.col];
    if (cell.key == EMPTY) return;
    if (m_out) {
        ++m_out->popped;
        // (tiles count as their cells empty, in emptyCell)
        if (m_goalRow && !m_goalRow->tiles && m_goalRow->counts(goalCell(cell, m_goal))) ++m_out->goal;
    }
    emptyCell(c);
    // Its removal step comes a moment later: rocks beside an ordinary bubble, a lightning row.
    m_pending.push_back(c);
    m_pendingKind.push_back(static_cast<uint8_t>(cell.kind));
}

void GridModel::fireLightning(const RowCol& c) {
    for (int col = 0; col < gridRowLength(c.row); ++col) {
        const Cell& x = m_cells[c.row][col];
        if (col != c.col && x.key != EMPTY && lightningTakes(x.flags & BODY)) removeCell(RowCol(c.row, col));
    }
    // The lightning bubble goes last and without asking lightningTakes. If it is already gone this
    // does nothing, yet the rest of the row has been cleared all the same.
    removeCell(c);
}

void GridModel::uncover(const RowCol& c) {
    RowCol n[6];
    const int count = neighbours(c, n);
    for (int j = 0; j < count; ++j) {
        Cell& x = m_cells[n[j].row][n[j].col];
        if (x.flags & CLOUD) x.flags = static_cast<uint8_t>(x.flags & ~CLOUD); // the key stays as seen
    }
}

void GridModel::fall() {
    // fallList can call fall again, so each call works on its own stretch at the end of m_fallBuf
    // and cuts the buffer back to `first` when done. The caller's entries below `first` stay
    // intact.
    const size_t first = m_fallBuf.size();
    unsupported(m_fallBuf);
    fallList(first, m_fallBuf.size() - first);
    m_fallBuf.resize(first);
}

void GridModel::fallList(size_t first, size_t count) {
    for (size_t i = first; i < first + count; ++i) {
        // Taken by value: a nested fall may grow m_fallBuf and move its elements.
        const RowCol c = m_fallBuf[i];
        const Cell& cell = m_cells[c.row][c.col];
        // An earlier entry's lightning may already have emptied this one. With five entries and
        // lightning second, the nested fall drops the other three, and the outer loop then skips
        // them here.
        if (cell.key == EMPTY) continue;
        if (cell.kind == BubbleKind::LIGHTNING) {
            fireLightning(c);
            fall();
            continue;
        }
        if (BubbleKind::vanishesWhenCutLoose(cell.kind)) {
            removeCell(c); // the special kinds vanish in place
        } else {
            // Read before emptyCell, as `cell` refers to the live cell. A bubble that falls this
            // way is not queued in m_pending, so it frees no rocks and uncovers nothing.
            if (m_out && m_goalRow && m_goalRow->lost(goalCell(cell, m_goal))) ++m_out->goalLost;
            if (m_out && (cell.flags & BODY)) ++m_out->fell; // (one hidden far above simply goes)
            emptyCell(c);
        }
    }
}

// Pops the group but does not drop what it held up; the callers run fall afterwards.
void GridModel::execClear(const RowCol& c, uint8_t key) {
    const size_t first = m_fallBuf.size();
    ++m_stampGen;
    auto mark = [this](const RowCol& x) { return markOnce(x); };
    // The group from the settled cell, breadth-first (the cell counts even when it is empty now).
    m_fallBuf.push_back(c);
    mark(c);
    spread(m_fallBuf, first, [&](const RowCol& x) { return m_cells[x.row][x.col].key == key; }, mark);
    if (m_fallBuf.size() - first >= static_cast<size_t>(MIN_GROUP)) {
        if (m_out) m_out->matched = true;
        for (size_t i = first; i < m_fallBuf.size(); ++i)
            removeCell(m_fallBuf[i]);
    }
    m_fallBuf.resize(first);
}

void GridModel::settle(const RowCol& c, const Shot& shot) {
    if (!c.inGrid()) return;
    Cell& cell = m_cells[c.row][c.col];
    // A shot settling on a tile covers it again.
    if ((cell.flags & TILE) && m_goalRow && m_goalRow->tiles && m_out && cell.key == EMPTY) --m_out->goal;
    Cell placed;
    placed.key = shot.key;
    placed.kind = BubbleKind::ORDINARY;
    placed.colour = static_cast<int8_t>(shot.colour);
    placed.flags = static_cast<uint8_t>(BODY | (cell.flags & TILE));
    cell = placed;
    m_rowEnd = std::max(m_rowEnd, c.row + 1);
    if (m_out) {
        m_out->settled = true;
        m_out->cell = c;
    }
    // A lightning bubble beside the new one fires.
    RowCol n[6];
    const int count = neighbours(c, n);
    // The row that fires may include the bubble just placed, so a caller must not assume the cell
    // is still occupied after settle.
    for (int j = 0; j < count; ++j)
        if (m_cells[n[j].row][n[j].col].key != EMPTY && m_cells[n[j].row][n[j].col].kind == BubbleKind::LIGHTNING)
            fireLightning(n[j]);
}

void GridModel::gemHit(const RowCol& gem, const RowCol& bubble, int colour, bool bubbleOnBoard) {
    Cell& g = m_cells[gem.row][gem.col];
    if (breaksGem(colour, g.colour)) {
        // The gem breaks with its ring of neighbours.
        RowCol n[6];
        const int count = neighbours(gem, n);
        // The ring may contain `bubble` as well; the second removeCell on it then finds an empty
        // cell and does nothing.
        for (int j = 0; j < count; ++j)
            removeCell(n[j]);
        if (bubbleOnBoard) removeCell(bubble);
        removeCell(gem);
        fall();
        return;
    }
    g.colour = static_cast<int8_t>(colour);
    if (bubbleOnBoard)
        execClear(bubble,
                  m_cells[bubble.row][bubble.col].key != EMPTY ? m_cells[bubble.row][bubble.col].key : EMPTY);
    fall();
}

void GridModel::checkGroundGem(const RowCol& c, const Shot& shot) {
    auto isGem = [this](const RowCol& x) {
        return m_cells[x.row][x.col].key != EMPTY && m_cells[x.row][x.col].kind == BubbleKind::GEM;
    };
    // An off-grid result means there is no gem to handle. The shot's own group may have popped by
    // now, so `c` can be empty here.
    const RowCol gem = gemBeside(c, isGem, [&](const RowCol& x) { return isGem(x) && m_cells[x.row][x.col].part == 0; });
    if (!gem.inGrid()) return;
    Cell& g = m_cells[gem.row][gem.col];
    if (breaksGem(shot.colour, g.colour)) {
        gemHit(gem, c, shot.colour, true);
    } else {
        g.colour = static_cast<int8_t>(shot.colour);
        // The shot's group is searched again; it was handled already, so this finds fewer than
        // three unless the gem's change opened nothing: the same search.
        execClear(c, shot.key);
        fall();
    }
}

void GridModel::runDelayed() {
    // Removal steps in the order the pops were started; each may start more.
    for (size_t i = 0; i < m_pending.size(); ++i) {
        const RowCol c = m_pending[i];
        const uint8_t kind = m_pendingKind[i];
        if (popReleasesNeighbours(kind)) {
            RowCol n[6];
            const int count = neighbours(c, n);
            for (int j = 0; j < count; ++j) {
                const Cell& x = m_cells[n[j].row][n[j].col];
                if (x.key != EMPTY && x.kind == BubbleKind::ROCK) {
                    removeCell(n[j]);
                    // Falling after each rock can empty further neighbours, so the next pass reads
                    // its cell afresh.
                    fall();
                }
            }
            uncover(c);
        } else if (kind == BubbleKind::LIGHTNING) {
            // The lightning bubble's own pop clears its row once more.
            for (int col = 0; col < gridRowLength(c.row); ++col) {
                const Cell& x = m_cells[c.row][col];
                if (x.key != EMPTY && lightningTakes(x.flags & BODY)) removeCell(RowCol(c.row, col));
            }
            fall();
        }
    }
    m_pending.clear();
    m_pendingKind.clear();
}

void GridModel::beginShot(const Goal& goal, Outcome& out) {
    // The grid keeps a pointer to `out` until endShot, so the caller's object must live that long.
    // m_goalRow may be null, hence the tests before its use.
    m_goal = goal;
    m_goalRow = GoalTable::find(goal.type);
    m_out = &out;
    m_pending.clear();
    m_pendingKind.clear();
}

// Returns whether the fireball flies on: true for an empty or burnt cell, false for a kind that
// stops it, which stays. Belongs between beginShot and endShot, as the removals it queues are
// worked off there.
bool GridModel::burn(const RowCol& c) {
    if (!occupied(c)) return true;
    if (stopsFireball(m_cells[c.row][c.col].kind)) return false;
    removeCell(c);
    fall();
    return true;
}

void GridModel::endShot() {
    // The order matters: the delayed removals still count into m_out and still empty rows, so the
    // bound is trimmed after them and the pointer dropped last.
    runDelayed();
    recomputeRowEnd();
    m_out = nullptr;
}

GridModel::Outcome GridModel::resolve(const Shot& shot, const Hit& hit, const Goal& goal) {
    Outcome out;
    beginShot(goal, out);
    // Air bubbles passed on the way pop (the shot flies through them).
    for (int i = 0; i < hit.airCount; ++i)
        removeCell(hit.air[i]);

    switch (shot.skill) {
    case Skill::Fireball:
        fall();
        break;
    case Skill::Bomb:
        if (hit.event != Event::None && hit.event != Event::Ceiling && hit.cell.inGrid()) {
            // The bomb is never placed: it takes up to six neighbours of the cell it reached, and
            // fall then drops what they carried.
            RowCol n[6];
            const int count = neighbours(hit.cell, n);
            for (int j = 0; j < count; ++j) {
                const Cell& x = m_cells[n[j].row][n[j].col];
                if (x.key != EMPTY && bombTakes(x.kind)) removeCell(n[j]);
            }
        }
        fall();
        break;
    case Skill::Rainbow:
        if (hit.event != Event::None && hit.event != Event::Ceiling && hit.target.inGrid()) {
            // Read once before the loop, because the target may itself be removed on the way. If
            // it is already empty the key is EMPTY and no cell matches.
            const uint8_t key = m_cells[hit.target.row][hit.target.col].key;
            for (int r = rainbowFirstRow(lowestSeenRow()); r < m_rowEnd; ++r)
                for (int c = 0; c < gridRowLength(r); ++c) {
                    const Cell& x = m_cells[r][c];
                    if (x.key != EMPTY && x.key == key && rainbowTakes(x.kind)) removeCell(RowCol(r, c));
                }
        }
        fall();
        break;
    case Skill::None: {
        if (hit.event == Event::None) break;
        // The frame's handlers in the board's order; a shot taken off the board (a gem of
        // another colour settles it, a black hole swallows it) ends the frame's work.
        bool shotWaits = false; // removed after a gem of its colour or lightning: no settling
        // An air pop above may have cut the frame short for this gem, so it must still be there.
        if (hit.gem.inGrid() && occupied(hit.gem)) {
            Cell& g = m_cells[hit.gem.row][hit.gem.col];
            if (!breaksGem(shot.colour, g.colour)) {
                g.colour = static_cast<int8_t>(shot.colour);
                settle(hit.cell, shot);
                execClear(hit.cell, shot.key);
                fall();
                break;
            }
            // The shot was not placed on the grid, so there is no bubble cell to pass. Lightning
            // and a black hole touched in the same frame are still handled below.
            gemHit(hit.gem, RowCol(), shot.colour, false);
            shotWaits = true;
        }
        if (hit.lightning.inGrid()) {
            // (It fires its row even when something of this frame already took it.)
            fireLightning(hit.lightning);
            fall();
            shotWaits = true;
        }
        if (hit.blackHole.inGrid()) {
            // A hole already taken by the gem or the lightning loses no life, but the shot is gone
            // either way.
            if (occupied(hit.blackHole)) {
                Cell& hole = m_cells[hit.blackHole.row][hit.blackHole.col];
                if (!blackHoleBreaks(hole.life)) {
                    --hole.life; // swallowed
                } else {
                    removeCell(hit.blackHole);
                    fall();
                }
            }
            break; // the general contact waits for the next frame, and the shot is gone by then
        }
        if (!shotWaits && (hit.event == Event::Settle || hit.event == Event::Ceiling)) {
            // The order matters: the bubble must be on the grid before its group is searched, the
            // gem check follows the group's pop, and the closing fall drops what both left
            // hanging.
            settle(hit.cell, shot);
            uncover(hit.cell);
            execClear(hit.cell, shot.key);
            checkGroundGem(hit.cell, shot);
            fall();
        }
        break;
    }
    }
    endShot();
    return out;
}
