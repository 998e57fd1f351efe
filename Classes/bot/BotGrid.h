#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "data/SkillTable.h"
#include "data/RowCol.h"
#include "rules/GridModel.h"
#include "engine/base/Vec2.h"

class CircleMapLayer;

/// A copy of a board's grid as a small value, for the bot to try shots on: which bubble hangs in
/// each cell (key, kind, gem part and colour, black-hole life, cloud cover, whether it has a
/// body), the floor tiles, and the board's geometry (window height, scroll). It flies a shot the
/// way the board does — frame by frame at shot speed from the launcher, reflected at the side
/// walls, touching a bubble body 50 pixels from its centre (a gem by its octagon), settling in
/// the free cell nearest to where it touched — and plays the outcome forward with the grid's
/// rules (`GridModel`, the same the board's shot resolver decides by): matches of three,
/// lightning rows, black holes, gems, air, rocks released beside popped bubbles, clouds
/// uncovered, everything that loses its hold on row 0, and the bomb, fireball and rainbow
/// skills. It counts what the level's goal counts.
///
/// Copying is cheap (`assign` and `readBoard` copy only the rows in use); the searches use
/// buffers of their own, so playing a shot allocates nothing.
class BotGrid : public GridModel {
  public:
    /// The number of a catalogue key (the same number for the same text during a run).
    static uint8_t keyId(const std::string& key);

    /// The skill a HUD slot's effect loads (None: one the bot does not play).
    static Skill skillOf(SkillEffect effect) {
        switch (effect) {
        case SkillEffect::Bomb: return Skill::Bomb;
        case SkillEffect::Fireball: return Skill::Fireball;
        case SkillEffect::Rainbow: return Skill::Rainbow;
        default: return Skill::None;
        }
    }

    /// Where a flight ends and what it met first.
    struct Flight {
        Event event = Event::None;
        RowCol cell; ///< the free cell the shot settles in (Settle, Ceiling, Gem, bombs)
        RowCol
            target; ///< the bubble touched (Lightning, BlackHole, Gem: the gem's body cell; rainbow: its key)
        int bounces = 0; ///< wall reflections on the way
        int steps = 0;   ///< frames of flight
        int airCount = 0;
        RowCol air[6];    ///< air bubbles popped on the way, in order: the first one met in a frame
        int passedCount = 0;
        RowCol passed[6]; ///< air bubbles passed through unpopped (met in a frame with another)
        /// The specials met in the frame of the touch, each handled in turn by the board (a
        /// plain shot only; invalid: none): the gem's main cell, lightning, a black hole.
        RowCol gem, lightning, blackHole;
        engine::Vec2 end; ///< the shot's centre where it touched
    };

    BotGrid();
    /// The board as a player sees it now: bubbles that are still live (not popping or falling)
    /// and the tiles. With `seeHidden` false a bubble under a cloud has the HIDDEN key.
    void readBoard(const CircleMapLayer& board, bool seeHidden);
    /// An empty grid for a window `height` units tall (fixtures build on it with `put`).
    void reset(float height, float scrollY);
    /// Copies another grid's cells and geometry (not its buffers).
    void assign(const BotGrid& other);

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
    /// Plays the shot's outcome on this grid (GridModel::resolve; a fireball burns along its
    /// line from `from` at `angleDeg`). `flight` comes from `fly` on this same grid.
    Outcome play(const Shot& shot, const Flight& flight, const Goal& goal, const engine::Vec2& from,
                 float angleDeg);

  private:
    /// The bubble bodies a shot centred at `p` touches: the one it meets (the highest of gem,
    /// lightning, black hole, any other; event None when none), the first of each of those three
    /// special kinds (`specials`), and the air bubbles it is in (not stopping unless `airStops`),
    /// appended to `air`.
    bool touches(const engine::Vec2& p, RowCol& hit, Event& event, RowCol specials[3], RowCol* air, int& airCount,
                 int airRoom, bool airStops) const;
    void playFireball(const engine::Vec2& from, float angleDeg);

    float m_height = 1280.f;
    float m_scrollY = 0.f;
    float m_rowY[GRID_ROW_COUNT] = {};
    float m_colX[2][GRID_COL_COUNT] = {};
    bool m_geometrySet = false; // m_rowY and m_colX hold m_height's and m_scrollY's cells
};
