#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/GameNumbers.h"
#include "data/GoalTable.h"
#include "data/RowCol.h"

/// The grid's rules, once, as a plain model: no Box2D, no nodes. It knows the hexagonal
/// neighbours of a cell, what joins a group, what still hangs from the ceiling, what each
/// special bubble and skill takes; a level's goal counts what its row of `GoalTable` says.
///
/// Two kinds of callers use it:
/// - the board's shot resolver (`RemoveProb`) decides by its rules over the board's own grid of
///   bubbles, through the searches below (`spread`) and the rule functions (`bombTakes`,
///   `breaksGem`, …), then plays what they decide with pictures, bodies and timers;
/// - the bot holds a grid of plain cells (this class's own `Cell`s) and plays a whole shot on it
///   (`resolve`): the same rules, in the order the resolver applies them, the delayed steps of
///   the pops (rocks released, a lightning bubble's own pop) after the immediate ones.
///
/// The cells hold small numbers: a key (0 empty, HIDDEN a key under a cloud the player cannot
/// see), the catalogue kind, a gem's part and colour, a black hole's life, flags (a floor tile
/// under the cell, a cloud over the bubble, whether the bubble has a body).
class GridModel {
  public:
    static constexpr uint8_t EMPTY = 0;
    static constexpr uint8_t HIDDEN = 255;

    enum Flag : uint8_t { TILE = 1, CLOUD = 2, BODY = 4 };
    struct Cell {
        uint8_t key = EMPTY;
        int8_t kind = 0;   ///< catalogue kind: 0 ordinary, 1 air, 2 lightning, 3 rock, 4 black hole, 5, 6 gem
        int8_t part = 0;   ///< a gem's part index (0: the cell with the gem's body)
        int8_t colour = 0; ///< colour number (colorId; a gem's cell colour)
        int8_t life = BLACK_HOLE_LIFE; ///< black-hole life
        uint8_t flags = 0;
        /// Where its body hangs off the cell centre (quarter pixels), as read from a board: the
        /// rules ignore it; a flight over the grid uses it.
        int8_t dx = 0, dy = 0;
    };

    // ------------------------------------------------------------------ the rules, as numbers
    /// Bubbles of one key touching that pop together.
    static constexpr int MIN_GROUP = 3;
    /// Shots a black hole takes: the last one breaks it.
    static constexpr int BLACK_HOLE_LIFE = 3;
    /// A rainbow takes its key from the lowest bubble's row and this many rows above it.
    static constexpr int RAINBOW_ROWS_ABOVE = 10;

    /// The hexagonal neighbours of a cell, in the fixed order every search goes in: left,
    /// right, above, below, then the two diagonal cells (column + 1 in odd rows, column - 1 in
    /// even rows) above and below. Only cells of the grid; none for a cell outside it. Returns
    /// how many (at most six).
    static int neighbours(int row, int col, RowCol out[6]) {
        if (!isGridCell(row, col)) return 0;
        const int d = (row % 2 != 0) ? col + 1 : col - 1;
        const RowCol candidates[6] = {{row, col - 1}, {row, col + 1}, {row - 1, col},
                                      {row + 1, col}, {row - 1, d},   {row + 1, d}};
        int n = 0;
        for (const RowCol& c : candidates)
            if (c.inGrid()) out[n++] = c;
        return n;
    }
    static int neighbours(const RowCol& c, RowCol out[6]) { return neighbours(c.row, c.col, out); }

    /// A breadth-first search: from the cells already in `list` (from index `first` on, each
    /// marked by the caller), every neighbour `joins` accepts and `mark` marks for the first time
    /// (mark returns false for a cell marked before) is appended, in neighbour order. Matching
    /// and hanging are both this search; the board and the bot each bring their own grid and
    /// marks.
    template <class List, class Joins, class Mark>
    static void spread(List& list, std::size_t first, const Joins& joins, const Mark& mark) {
        RowCol n[6];
        for (std::size_t i = first; i < list.size(); ++i) {
            const int count = neighbours(list[i].row, list[i].col, n);
            for (int j = 0; j < count; ++j)
                if (joins(n[j]) && mark(n[j])) list.push_back(n[j]);
        }
    }

    /// A lightning bubble fired clears the bubbles of its row that have a body (the parts of a
    /// gem, which have none, stay).
    static constexpr bool lightningTakes(bool hasBody) { return hasBody; }
    /// A bomb clears the bubbles around the cell it lands in, gems aside.
    static constexpr bool bombTakes(int kind) { return kind != BubbleKind::GEM; }
    /// A rainbow clears the bubbles of the key it touched, gems aside, from this row down.
    static constexpr bool rainbowTakes(int kind) { return kind != BubbleKind::GEM; }
    static constexpr int rainbowFirstRow(int lowestRow) {
        return lowestRow - RAINBOW_ROWS_ABOVE < 0 ? 0 : lowestRow - RAINBOW_ROWS_ABOVE;
    }
    /// A fireball burns through everything it passes until a gem stops it.
    static constexpr bool stopsFireball(int kind) { return kind == BubbleKind::GEM; }
    /// When a bubble of this kind pops, the rocks beside it are released and the clouds beside
    /// it taken off.
    static constexpr bool popReleasesNeighbours(int kind) { return kind == BubbleKind::ORDINARY; }
    /// A shot of the gem's own colour breaks it with its ring of neighbours; another colour
    /// recolours it.
    static constexpr bool breaksGem(int shotColour, int gemColour) { return shotColour == gemColour; }
    /// A black hole with this life breaks at the shot it takes now (else it swallows the shot).
    static constexpr bool blackHoleBreaks(int life) { return life <= 1; }
    /// The gem a bubble settling in `cell` meets: the first neighbour holding a part of a gem
    /// (`isGem`), then, among that part's neighbours, the first gem's main cell (`isGemMain`);
    /// an invalid cell when there is none.
    template <class IsGem, class IsGemMain>
    static RowCol gemBeside(const RowCol& cell, const IsGem& isGem, const IsGemMain& isGemMain) {
        RowCol n[6];
        int count = neighbours(cell, n);
        RowCol part;
        for (int j = 0; j < count && !part.inGrid(); ++j)
            if (isGem(n[j])) part = n[j];
        if (!part.inGrid()) return RowCol();
        count = neighbours(part, n);
        for (int j = 0; j < count; ++j)
            if (isGemMain(n[j])) return n[j];
        return RowCol();
    }

    // ------------------------------------------------------------------ a grid of plain cells
    /// What a shot is: a bubble of a key and colour, or a skill.
    enum class Skill : uint8_t { None, Bomb, Fireball, Rainbow };
    struct Shot {
        uint8_t key = EMPTY;
        int colour = 0;
        Skill skill = Skill::None;
    };
    /// What a shot met.
    enum class Event : uint8_t { None, Settle, Ceiling, Lightning, BlackHole, Gem };
    struct Hit {
        Event event = Event::None;
        RowCol cell;   ///< the free cell the shot settles in (a bomb: the cell it goes off in)
        RowCol target; ///< the bubble met (lightning, black hole, gem's main cell, a rainbow's key)
        int airCount = 0;
        const RowCol* air = nullptr; ///< air bubbles popped on the way, in order
        /// The special bubbles a plain shot met in the frame it touched (invalid: none). The board
        /// handles each kind in turn in that frame — a gem, then lightning, then a black hole —
        /// while the shot is still there: a gem of its colour and lightning leave it to the next.
        RowCol gem, lightning, blackHole;
    };
    /// The level's goal as the referee counts it, by its row of GoalTable (a type without one
    /// counts nothing).
    struct Goal {
        int type = -1;
        uint8_t key = EMPTY;
    };
    /// What the goal sees of a cell.
    static GoalCell goalCell(const Cell& cell, const Goal& goal) {
        GoalCell g;
        g.kind = cell.key == EMPTY ? -1 : cell.kind;
        g.part = cell.part;
        g.goalKey = cell.key != EMPTY && cell.key == goal.key;
        g.onTile = (cell.flags & TILE) != 0;
        return g;
    }
    /// What one shot did.
    struct Outcome {
        int popped = 0;       ///< bubbles popped (matches, rows, skills, special kinds cut loose)
        int fell = 0;         ///< ordinary bubbles with a body cut loose: they fall into the jars
        int goal = 0;         ///< goal items gained (tiles: freed minus covered)
        int goalLost = 0;     ///< bubbles of the goal's key cut loose: they fall uncounted
        bool matched = false; ///< a group of three or more popped
        bool settled = false; ///< the shot stays on the board
        RowCol cell;          ///< where it settled
    };

    GridModel();
    /// An empty grid.
    void clear();
    void put(const RowCol& c, const Cell& cell);
    void setTile(const RowCol& c, bool tile);
    /// Copies another grid's cells (not its buffers).
    void assignCells(const GridModel& other);

    const Cell& at(int row, int col) const { return m_cells[row][col]; }
    const Cell& at(const RowCol& c) const { return m_cells[c.row][c.col]; }
    bool occupied(const RowCol& c) const { return c.inGrid() && m_cells[c.row][c.col].key != EMPTY; }
    /// One past the lowest row that holds a bubble or a tile.
    int rowEnd() const { return m_rowEnd; }
    /// The lowest row holding a bubble (-1 when none).
    int lowestRow() const;
    /// The lowest row the board sees a bubble in, the row a rainbow counts its eleven rows from:
    /// a part of a gem is seen only beside the gem's main cell, which draws it (a part left
    /// alone, its main gone, has no picture of its own). 0 when none.
    int lowestSeenRow() const;
    int bubbleCount() const;
    bool hasGem() const { return m_hasGem; }
    /// A fingerprint of what hangs where (keys, kinds, gem parts and colours, black-hole lives,
    /// clouds, tiles): two grids a player tells apart differ in it but for a one in 2^64 chance.
    uint64_t signature() const;
    /// Tile cells no bubble covers, and those a bubble covers.
    int freeTiles() const;
    int coveredTiles() const;

    /// The connected same-key group from a cell (itself first), breadth-first in neighbour
    /// order; `key` is the key the search matches. Returns its size; `out` may be null.
    int group(const RowCol& from, uint8_t key, std::vector<RowCol>* out) const;
    /// Cells no longer held from row 0, in row-major order (everything when row 0 is empty).
    void unsupported(std::vector<RowCol>& out) const;

    /// Plays a shot that met `hit` on this grid, with the board's rules in the board's order,
    /// and counts what the goal counts. A fireball's burning is its flight's: it comes through
    /// `beginShot`, `burn` and `endShot` instead.
    Outcome resolve(const Shot& shot, const Hit& hit, const Goal& goal);

    /// A shot played step by step (a fireball's path is known only to its flight).
    void beginShot(const Goal& goal, Outcome& out);
    /// The fireball passes a bubble: it burns, and what hung from it falls (true); or a gem stops
    /// the fireball (false).
    bool burn(const RowCol& c);
    /// Everything no longer held from row 0 falls (or vanishes).
    void dropUnsupported() { fall(); }
    /// The pops' delayed steps run (rocks released, lightning rows).
    void endShot();

  private:
    /// Marks a cell for the search under way (m_stampGen); false when it was marked already.
    bool markOnce(const RowCol& c) const;
    void recomputeRowEnd();
    // The resolver's steps, on this grid.
    void settle(const RowCol& c, const Shot& shot);
    void execClear(const RowCol& c, uint8_t key);
    void fireLightning(const RowCol& c);
    void removeCell(const RowCol& c); ///< a pop (counted as the referee counts removals)
    void emptyCell(const RowCol& c);  ///< the cell becomes free (tiles counted)
    void fall();
    void fallList(std::size_t first, std::size_t count);
    void checkGroundGem(const RowCol& c, const Shot& shot);
    void gemHit(const RowCol& gem, const RowCol& bubble, int colour, bool bubbleOnBoard);
    void uncover(const RowCol& c);
    void runDelayed();

    Cell m_cells[GRID_ROW_COUNT][GRID_COL_COUNT];
    int m_rowEnd = 0;
    bool m_hasGem = false; // some cell holds (or held) a gem

    // Per-shot state and buffers (not copied by assignCells).
    Goal m_goal;
    const GoalTypeRow* m_goalRow = nullptr; // m_goal's row of GoalTable
    Outcome* m_out = nullptr;
    std::vector<RowCol> m_pending; // popped cells whose removal step is still to come
    std::vector<uint8_t> m_pendingKind;
    std::vector<RowCol> m_fallBuf; // stacked lists of FallBall
    mutable std::vector<RowCol> m_queue;
    mutable std::vector<uint32_t> m_stamp;
    mutable uint32_t m_stampGen = 0;
};
