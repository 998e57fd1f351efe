#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "data/GoalTable.h"
#include "data/SkillTable.h"
#include "data/RowCol.h"
#include "engine/base/Vec2.h"

class CircleMapLayer;

/// A copy of a board's grid as a small value, for the bot to try shots on: which bubble hangs in
/// each cell (key, kind, gem part and colour, black-hole life, cloud cover, whether it has a
/// body), the floor tiles, and the board's geometry (window height, scroll). It flies a shot the
/// way the board does — frame by frame at shot speed from the launcher, reflected at the side
/// walls, touching a bubble body 50 pixels from its centre (a gem by its octagon), settling in
/// the free cell nearest to where it touched — and plays the outcome forward with the shot
/// resolver's rules: matches of three, lightning rows, black holes, gems, air, rocks released
/// beside popped bubbles, clouds uncovered, everything that loses its hold on row 0, and the
/// bomb, fireball and rainbow skills. It counts what the level's goal counts.
///
/// Copying is cheap (`assign` and `readBoard` copy only the rows in use); the searches use
/// buffers of their own, so playing a shot allocates nothing.
class BotGrid {
  public:
    /// Keys are held as small numbers; 0 is an empty cell, HIDDEN a key under a cloud the
    /// player cannot see.
    static constexpr uint8_t EMPTY = 0;
    static constexpr uint8_t HIDDEN = 255;
    /// The number of a catalogue key (the same number for the same text during a run).
    static uint8_t keyId(const std::string& key);

    enum Flag : uint8_t { TILE = 1, CLOUD = 2, BODY = 4 };
    struct Cell {
        uint8_t key = EMPTY;
        int8_t kind = 0;   ///< catalogue kind: 0 ordinary, 1 air, 2 lightning, 3 rock, 4 black hole, 5, 6 gem
        int8_t part = 0;   ///< a gem's part index (0: the cell with the gem's body)
        int8_t colour = 0; ///< colour number (colorId; a gem's cell colour)
        int8_t life = 3;   ///< black-hole life
        uint8_t flags = 0;
        /// Where its body is off its cell centre (quarter pixels): the springs it hangs on let
        /// bubbles sway, and a gem's body pushes its neighbours aside.
        int8_t dx = 0, dy = 0;
    };

    /// What a shot is: a bubble of a key and colour, or a skill.
    enum class Skill : uint8_t { None, Bomb, Fireball, Rainbow };
    /// The skill a HUD slot's effect loads (None: one the bot does not play).
    static Skill skillOf(SkillEffect effect) {
        switch (effect) {
        case SkillEffect::Bomb: return Skill::Bomb;
        case SkillEffect::Fireball: return Skill::Fireball;
        case SkillEffect::Rainbow: return Skill::Rainbow;
        default: return Skill::None;
        }
    }
    struct Shot {
        uint8_t key = EMPTY;
        int colour = 0;
        Skill skill = Skill::None;
    };

    /// Where a flight ends and what it met first.
    enum class Event : uint8_t { None, Settle, Ceiling, Lightning, BlackHole, Gem };
    struct Flight {
        Event event = Event::None;
        RowCol cell; ///< the free cell the shot settles in (Settle, Ceiling, Gem, bombs)
        RowCol
            target; ///< the bubble touched (Lightning, BlackHole, Gem: the gem's body cell; rainbow: its key)
        int bounces = 0; ///< wall reflections on the way
        int steps = 0;   ///< frames of flight
        int airCount = 0;
        RowCol air[6];    ///< air bubbles passed (and popped) on the way, in order
        engine::Vec2 end; ///< the shot's centre where it touched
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
        int fell = 0;         ///< ordinary bubbles cut loose: they fall into the jars
        int goal = 0;         ///< goal items gained (tiles: freed minus covered)
        int goalLost = 0;     ///< bubbles of the goal\'s key cut loose: they fall uncounted
        bool matched = false; ///< a group of three or more popped
        bool settled = false; ///< the shot stays on the board
        RowCol cell;          ///< where it settled
    };

    BotGrid();
    /// The board as a player sees it now: bubbles that are still live (not popping or falling)
    /// and the tiles. With `seeHidden` false a bubble under a cloud has the HIDDEN key.
    void readBoard(const CircleMapLayer& board, bool seeHidden);
    /// An empty grid for a window `height` units tall (fixtures build on it with `put`).
    void reset(float height, float scrollY);
    void put(const RowCol& c, const Cell& cell);
    void setTile(const RowCol& c, bool tile);
    /// Copies another grid's cells and geometry (not its buffers).
    void assign(const BotGrid& other);

    const Cell& at(int row, int col) const { return m_cells[row][col]; }
    const Cell& at(const RowCol& c) const { return m_cells[c.row][c.col]; }
    bool occupied(const RowCol& c) const { return c.inGrid() && m_cells[c.row][c.col].key != EMPTY; }
    /// One past the lowest row that holds a bubble or a tile.
    int rowEnd() const { return m_rowEnd; }
    /// The lowest row holding a bubble (-1 when none).
    int lowestRow() const;
    int bubbleCount() const;
    /// A fingerprint of what hangs where (keys, kinds, gem parts and colours, black-hole lives,
    /// clouds, tiles; not the bodies' sway): two grids a player tells apart differ in it but
    /// for a one in 2^64 chance.
    uint64_t signature() const;
    /// Tile cells no bubble covers.
    int freeTiles() const;
    int coveredTiles() const;
    float height() const { return m_height; }
    float scrollY() const { return m_scrollY; }
    /// Centre of a cell (the board's formula) and the free cell nearest to a point (the board's
    /// rule: ties to the later cell in row-major order); `alsoFree` cells count as free.
    engine::Vec2 centre(int row, int col) const;
    RowCol nearestFree(int x, int y, const RowCol* alsoFree = nullptr, int alsoFreeCount = 0) const;

    /// Flies a shot from `from` (board pixels) at `angleDeg` (from the horizontal, counter-clockwise)
    /// over this grid, without changing it. `maxBounces` ends flights that would need more wall
    /// reflections (event None). A bomb or a rainbow (`skill`) stops at the first bubble it
    /// touches, air included. A fireball is not flown (it passes through everything: see play).
    Flight fly(const engine::Vec2& from, float angleDeg, int maxBounces = MAX_BOUNCES, Skill skill = Skill::None) const;
    /// Wall reflections a flight may take by default.
    static constexpr int MAX_BOUNCES = 8;
    /// How far a flight went along its unfolded straight line, from where it left to its touch
    /// (pixels).
    static float flightLength(const Flight& f);
    /// Plays the shot's outcome on this grid. `flight` comes from `fly` on this same grid (a
    /// fireball uses only `from` and `angleDeg`).
    Outcome play(const Shot& shot, const Flight& flight, const Goal& goal, const engine::Vec2& from,
                 float angleDeg);

    /// The connected same-key group from a cell (itself first), breadth-first in GetAround
    /// order; `key` is the key the search matches. Returns its size; `out` may be null.
    int group(const RowCol& from, uint8_t key, std::vector<RowCol>* out) const;
    /// Cells no longer held from row 0, in row-major order (everything when row 0 is empty).
    void unsupported(std::vector<RowCol>& out) const;

  private:
    void recomputeRowEnd();
    bool touches(const engine::Vec2& p, RowCol& hit, Event& event, RowCol* air, int& airCount,
                 bool airStops) const;
    // The resolver's steps, on this grid.
    void settle(const RowCol& c, const Shot& shot);
    void execClear(const RowCol& c, uint8_t key);
    void fireLightning(const RowCol& c);
    void removeCell(const RowCol& c); ///< a pop (counted as the referee counts removals)
    void emptyCell(const RowCol& c);  ///< the cell becomes free (tiles counted)
    void fall();
    void fallList(size_t first, size_t count);
    void checkGroundGem(const RowCol& c, const Shot& shot);
    void gemHit(const RowCol& gem, const RowCol& bubble, int colour, bool bubbleOnBoard);
    void uncover(const RowCol& c);
    void runDelayed();
    void playFireball(const engine::Vec2& from, float angleDeg);

    Cell m_cells[GRID_ROW_COUNT][GRID_COL_COUNT];
    int m_rowEnd = 0;
    bool m_hasGem = false; // some cell holds (or held) a gem
    float m_height = 1280.f;
    float m_scrollY = 0.f;
    float m_rowY[GRID_ROW_COUNT] = {};
    float m_colX[2][GRID_COL_COUNT] = {};
    bool m_geometrySet = false; // m_rowY and m_colX hold m_height's and m_scrollY's cells

    // Per-play state and buffers (not copied by assign).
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
