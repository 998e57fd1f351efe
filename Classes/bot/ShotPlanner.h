#pragma once
#include <cstdint>
#include <vector>

#include "bot/BotGrid.h"
#include "data/SkillTable.h"

/// The bot's choice of a shot. It sweeps the aim directions a finger can give (every half
/// degree between the launcher's flattest angles, bank shots off the walls included), with the
/// ready bubble and — tapping the launcher base first — the waiting one, and with a skill when
/// one is in stock; flies each on a copy of the grid (BotGrid), plays the outcome forward and
/// weighs it by the level's goal: goal items gained, the goal finished (sooner is worth more),
/// bubbles popped and cut loose, and how open the remaining goal items lie. Directions that end
/// the same way are one candidate, aimed at the middle of their range. The expert then looks
/// one bubble ahead: for its best candidates it plays the next ready bubble's best reply on the
/// resulting grid. It also shuns a shot that gains no goal item and leaves a grid it has had
/// before in this attempt (the shot changes nothing, or it goes round in a circle of shots that
/// undo each other).
///
/// The casual strength models a person: a coarser sweep, at most one bounce, no look-ahead, and
/// it takes one of its better-looking shots rather than always the best. Its aim error is added
/// by the caller (AutoPlayer).
///
/// Buffers live in the planner and are reused from shot to shot; choosing allocates only while
/// they grow.
class ShotPlanner {
  public:
    enum class Strength { Expert, Casual };

    struct Situation {
        const BotGrid* grid = nullptr;
        engine::Vec2 from;   ///< where shots leave (ready position 1, board pixels)
        BotGrid::Shot ready; ///< the bubble in the launcher (a skill when one is loaded)
        bool hasWaiting = false;
        BotGrid::Shot waiting;
        bool canSwap = false;
        int skillStock[SkillTable::HUD_SLOTS] = {}; ///< the HUD's slots 1.. at 0..: uses the bot may load now
        bool skillsOpen = false;       ///< a skill may be loaded now
        BotGrid::Goal goal;
        int goalLeft = 0; ///< goal items still wanted
        int shotsLeft = 0;
        /// Signatures (BotGrid::signature) of the grids this attempt has shown before its shots,
        /// the present one included; null: none kept.
        const std::vector<uint64_t>* seen = nullptr;
    };

    struct Plan {
        bool swap = false;  ///< tap the launcher base first
        int skill = 0;      ///< the HUD slot (1..) to tap first (1 bomb, 2 fireball, 3 rainbow); 0 none
        float angle = 90.f; ///< degrees from the horizontal
        double value = 0.0;
        BotGrid::Event event = BotGrid::Event::None;
        RowCol cell;            ///< where the shot is expected to settle (or to act)
        int goal = 0;           ///< goal items the shot is expected to gain
        int popped = 0;         ///< bubbles it is expected to pop
        int fell = 0;           ///< and to cut loose
        BotGrid::Flight flight; ///< the flight it expects
        BotGrid::Shot shot;     ///< what it fires (after the swap or the skill)
    };

    /// Angles the launcher fires at (|cos| below 0.97).
    static constexpr float ANGLE_MIN = 14.5f;
    static constexpr float ANGLE_MAX = 165.5f;

    explicit ShotPlanner(Strength strength = Strength::Expert) : m_strength(strength) {}
    Strength strength() const { return m_strength; }

    /// The shot to play. `pick` in [0, 1) chooses among the casual strength's good shots (the
    /// expert ignores it).
    Plan choose(const Situation& s, double pick);

    /// One candidate of a sweep: the outcome of a range of directions.
    struct Candidate {
        BotGrid::Flight flight;
        float angleLow = 0.f, angleHigh = 0.f; ///< the widest run of directions ending this way
        float runLow = 0.f, runHigh = 0.f;     ///< the run being extended
        float lastAngle = -1000.f;
        double value = 0.0; ///< immediate value plus the position's worth
        double total = 0.0; ///< with the look-ahead
        BotGrid::Outcome outcome;
        int option = 0; ///< index into the options of the choice
    };

    /// Sweeps one shot over `grid`: fills `out` with one candidate per distinct ending.
    void sweep(const BotGrid& grid, const engine::Vec2& from, const BotGrid::Shot& shot, float step,
               int maxBounces, std::vector<Candidate>& out) const;
    /// The worth of a grid for the goal (how open the remaining goal items lie).
    double position(const BotGrid& grid, const BotGrid::Goal& goal, std::vector<uint32_t>& scratch) const;
    /// The immediate value of an outcome.
    static double immediate(const BotGrid::Outcome& o, int goalLeft, int shotsAfter);

  private:
    double bestReply(const BotGrid& grid, const Situation& s, const BotGrid::Shot& next, int goalLeft,
                     int shotsLeft);

    Strength m_strength;
    std::vector<Candidate> m_candidates;
    std::vector<Candidate> m_reply;
    std::vector<uint32_t> m_scratch;
    mutable std::vector<int> m_below; // position(): bubbles below each half-cell column
    BotGrid m_work;
    BotGrid m_work2;
};
