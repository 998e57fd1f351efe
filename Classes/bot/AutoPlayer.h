#pragma once
#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "data/RowCol.h"
#include "engine/base/Vec2.h"
#include "engine/platform/FrameControl.h"

class BotGrid;
class CirsetOutLayer;
class CircleMapLayer;
class ShotPlanner;

namespace engine {
class CommandLine;
class Node;
class Widget;
} // namespace engine

/// The bot of the headless runner (`quorbel --headless --autoplay --levels A-B [--seed S]
/// [--bot expert|casual|random] [--stock empty|start|full] [--revive]`): it plays each level of the range to its end through the
/// touches a player makes — aim and release above the launcher, tap the launcher base to swap,
/// tap a skill icon, tap the dialogs' buttons — and prints one JSON line per level attempt:
///
///     {"level":3,"won":true,"shots":17,"score":2450,"stars":2,"frames":3120,"fps":2210.5,
///      "bonus":1200,"shotsLeft":13,"given":30,"bot":"expert","stock":"record","seed":1}
///
/// "bonus" is the score of the finishing sequence (what falls once the top row is removed, and
/// the leftover shots thrown as bonus balls; what the last shot cut loose lands meanwhile and is
/// play), "stock" the skill stock each attempt began with (Stock), "shotsLeft" the shots
/// left when it was met (0 on a loss), "given" the shots the level gave, revive grants included;
/// a loss whose goal was met (its score under the first star's) ends with "underStar":true.
///
/// It plans each shot with ShotPlanner on a copy of the grid (BotGrid): every direction a finger
/// can aim, bank shots included, with and without a swap and with a skill in stock, flown and
/// played forward with the board's rules and weighed by the level's goal. Two strengths:
/// - expert (the default): the best it finds, looking one bubble (the next ready one) ahead;
/// - casual, a person: a coarser look, at most one bounce, no look-ahead, one of its better
///   shots rather than the best, and an aim error: the direction it releases at is off by a
///   normal error of 1.5 degrees standard deviation.
/// Every random choice draws from engine::Random and no decision reads the clock, so a seeded
/// run repeats exactly.
///
/// It runs as the headless loop's frame hook (`onFrame`), before the frame's input; it reads the
/// running scene and never calls the game's rules directly, except when a dialog does not react
/// to its taps for a long time (then it logs and calls what the button would have called).
class AutoPlayer {
  public:
    enum class Strength { Expert, Casual, Random };
    /// The skill stock (bombs, fireballs, rainbows) an attempt begins with:
    /// - Record (the default): the record's own, spent from attempt to attempt as a player spends
    ///   it (a fresh store holds a new player's stock);
    /// - Empty: none; Start: a new player's ("initskill" of the game's configuration);
    /// - Full: FULL_STOCK of each.
    /// Every stock but Record is written into the record before each attempt.
    enum class Stock { Record, Empty, Start, Full };
    static constexpr int FULL_STOCK = 2;
    /// The casual bot's aim error: standard deviation of a normal error, degrees.
    static constexpr double CASUAL_AIM_ERROR_DEG = 1.5;

    struct Options {
        Strength strength = Strength::Expert;
        uint32_t seed = 1; ///< the run's seed, as printed
        int firstLevel = 1;
        int lastLevel = 1;   ///< 0: up to the last level file
        bool revive = false; ///< accept revive offers (three shots for coins) instead of declining
        Stock stock = Stock::Record;
        bool playFile = false; ///< --play-file: the one level is the file's, played as level 0
        /// --race-seed: the bot's side of a race; before each attempt line it writes the race's
        /// lines (RaceRival): one each time its shots or goal count change, one at its end.
        bool raceLines = false;
        /// Frames one attempt may take before it is given up (and reported as lost).
        int64_t maxFramesPerLevel = 60 * 60 * 15;
    };

    /// One attempt's outcome, as printed.
    struct Attempt {
        int level = 0;
        bool won = false;
        int shots = 0;
        int score = 0;
        int stars = 0;
        int64_t frames = 0;
        double fps = 0.0;
        int bonus = 0;     ///< score gained after the goal was met
        int shotsLeft = 0; ///< shots left when the goal was met; 0 on a loss
        int given = 0;     ///< shots the level gave, revive grants included
        Strength strength = Strength::Expert;
        Stock stock = Stock::Record;
        uint32_t seed = 1;
        bool timedOut = false;
        /// Why the bot could not play the level at all ("" when it played): a level without its
        /// file, a goal that asks for nothing, a launcher that never fired. Printed as "refused".
        std::string refused;
        /// Lost although its goal was met: the score stayed under the first star's. Printed as
        /// "underStar":true.
        bool belowFirstStar = false;
        std::string json() const;
    };

    /// "expert,casual,random": one or more strengths by name, each once, in the order given;
    /// false for an empty list, an unknown name or a name given twice.
    static bool parseStrengths(const std::string& text, std::vector<Strength>& strengths);
    /// The names of the flags' values, as printed in the lines.
    static const char* strengthName(Strength strength);
    static const char* stockName(Stock stock);
    /// Sets the record's stock of the skills the play screen offers (SkillTable::HUD) to `stock` (nothing
    /// for Record).
    static void applyStock(Stock stock);

    /// Registers --autoplay, --levels A-B, --bot expert|casual|random, --stock and --revive with
    /// the command line.
    static void registerFlags(engine::CommandLine& commandLine);
    /// True when --autoplay was given; fills the options from the flags (--level N is A = B = N;
    /// neither: every level file) and the seed of the run. Returns true with `error` set for a
    /// malformed range, an unknown strength or an unknown stock. With --seeds (the report) --bot
    /// may list several strengths; `strength` is then the first.
    static bool readFlags(const engine::CommandLine& commandLine, Options& options, std::string& error);
    /// Before the game launches: without --savedir the store goes to a fresh temporary
    /// directory, removed when the program ends, so a bot run never touches the player's
    /// progress. Returns the directory used; empty when no temporary directory can be made.
    static std::string prepareStore(const engine::CommandLine& commandLine);

    /// `out` receives the JSON lines (std::cout in the runner).
    AutoPlayer(const Options& options, std::ostream& out);
    ~AutoPlayer();

    /// The frame hook: looks at the running scene and injects this frame's touches.
    void onFrame(engine::FrameControl& control);

    const std::vector<Attempt>& attempts() const { return m_attempts; }
    bool finished() const { return m_phase == Phase::Done; }

    /// `target` pulled back along the line from `from` (both design points) so a finger can touch
    /// it: a little inside the visible area. Points already on screen are kept.
    static engine::Vec2 pointOnScreen(const engine::Vec2& from, const engine::Vec2& target);

    // --- the greedy look of the board (one shot, no forward play), public for the tests ---
    /// Size of the same-key group a bubble of `key` would join in `cell` (itself included),
    /// its cells in `group` (the free cell first); 0 when the cell is not free.
    static int groupAt(const CircleMapLayer* board, const RowCol& cell, const std::string& key,
                       std::vector<RowCol>& group);
    /// Bubbles that would fall once the cells of `popped` are empty (their cells in `fallen`).
    static int fallCountAfter(const CircleMapLayer* board, const std::vector<RowCol>& popped,
                              std::vector<RowCol>* fallen = nullptr);
    /// Occupied neighbours of a cell (where a bomb does most).
    static int neighboursAt(const CircleMapLayer* board, const RowCol& cell);
    /// The level goal as the bot weighs it: its type (a row of GoalTable) and key.
    struct Goal {
        int type = -1;
        std::string key;
    };
    /// Goal items a shot would bring on: popped bubbles of the goal, and for tiles and gems the
    /// fallen ones too.
    static int goalItemsIn(const CircleMapLayer* board, const Goal& goal, const std::vector<RowCol>& popped,
                           const std::vector<RowCol>& fallen);
    /// The board point the bot would release at for a bubble of `key` (skill: bomb or fireball
    /// or rainbow aims at the fullest spot); `bestValue` receives the predicted group size.
    static engine::Vec2 chooseTarget(const CircleMapLayer* board, const std::string& key, bool skill,
                                     int& bestValue, const Goal& goal);

  private:
    enum class Phase { WaitStart, Entering, Playing, Dialog, Done };

    void enterLevel(int level);
    void play(CirsetOutLayer* layer);
    void answerDialogs(CirsetOutLayer* layer, engine::Node* dialog);
    void finishAttempt(CirsetOutLayer* layer, bool timedOut, const std::string& refused = std::string());
    /// An attempt the bot cannot play, printed as refused (no board, or one nothing can be shot at).
    void refuseAttempt(int score, const std::string& why);
    bool tapWidget(engine::Node* dialog, const std::string& name);
    /// A finger put down at a design point; it is lifted at the same point a few frames later.
    void press(const engine::Vec2& designPoint);
    void release();
    /// Plans and starts the next action of a shot (swap, skill, or the aimed release).
    void planShot(CirsetOutLayer* layer, CircleMapLayer* board);
    /// The scroll controller is about to move the field (or moves it): the grid just read says
    /// the lowest bubble lies outside its band.
    bool boardWillScroll(const CircleMapLayer* board) const;
    CirsetOutLayer* findPlayLayer() const;
    /// The bot's side of a race: a line when its shots or goal count changed (`end`: always).
    void writeRaceLine(CirsetOutLayer* layer, bool end);

    Options m_options;
    std::ostream& m_out;
    Phase m_phase = Phase::WaitStart;
    int m_level = 0;
    int64_t m_frame = 0;
    int64_t m_attemptStartFrame = 0;
    std::chrono::steady_clock::time_point m_attemptStartWall;
    int m_shots = 0;
    int m_lastBallNumber = 0;
    bool m_shotPending = false;
    // A touch in progress: released on a later frame, as a finger would.
    bool m_touching = false;
    engine::Vec2 m_touchPoint;
    int64_t m_releaseFrame = 0;
    int64_t m_nextActionFrame = 0;
    int64_t m_readySince = 0; // the launcher has been ready to fire since this frame
    int64_t m_dialogSince = -1;
    bool m_attemptDone = false;
    // The goal met: score and shots left at that moment.
    bool m_goalMet = false;
    int m_scoreAtGoal = 0;
    int m_finishPoints = -1;  ///< the board's finishing-sequence points (-1: no board seen)
    int m_shotsAtGoal = 0;
    int m_given = 0;
    // A plan under way: after its swap or skill tap, the shot at `m_planAngle` follows.
    bool m_planPending = false;
    bool m_skillSpent = false; // this attempt has loaded a skill
    int m_planSkill = 0;
    float m_planAngle = 90.f;
    std::string m_planKey;
    std::unique_ptr<ShotPlanner> m_planner;
    std::unique_ptr<BotGrid> m_grid;
    std::vector<uint64_t> m_seenGrids; ///< signatures of the grids this attempt planned its shots on
    int m_seenShots = -1;              ///< the shot whose grid was added last
    // QUORBEL_BOT_TRACE: one line per planned shot on stderr, and one when a shot of the expert
    // left the grid otherwise than planned.
    std::unique_ptr<BotGrid> m_predicted;
    bool m_trace = false;
    int m_predictionShots = -1;
    std::vector<Attempt> m_attempts;
    int m_raceShown[2] = {-1, -1}; ///< shots and goal count of the last race line
};
