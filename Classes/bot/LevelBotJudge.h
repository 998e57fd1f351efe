#pragma once
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "bot/BalanceRunner.h"

/// "Ask the bot" in the level editor: one level file played by the bot in the background, on
/// SEEDS seeds with each of its two strengths (expert and casual), each attempt in a child
/// process of the game's own program — the balance report's runner, in steps. Nothing here
/// waits: poll() looks at the children's pipes and returns at once, so the editor calls it
/// once a frame and stays responsive while they play.
///
/// The verdict: each strength's wins, and star scores suggested from the winning scores — one
/// star at the lowest winning score (every win earns a star), two at the casual bot's median
/// winning score, three at the expert's, each rounded down to a hundred and kept rising.
class LevelBotJudge {
public:
    static constexpr uint32_t SEEDS = 10;

    struct Tally {
        int attempts = 0; ///< attempts that gave a line
        int wins = 0;
        int lost = 0;     ///< children that gave no line
        double medianWinScore = 0.0; ///< NaN without a win
    };

    /// `program` is the game's executable (BalanceRunner::programPath() in the game), `jobs`
    /// the children playing at a time for each strength.
    LevelBotJudge(const std::string& levelFile, const std::string& program, int jobs);
    ~LevelBotJudge();
    LevelBotJudge(const LevelBotJudge&) = delete;
    LevelBotJudge& operator=(const LevelBotJudge&) = delete;

    /// Starts the children; false when nothing can be played (`error()` says why), also where
    /// the platform starts no processes (engine::ChildProcesses, the browser build).
    bool start();
    /// One look at the children without waiting; true while they play.
    bool poll();
    /// Ends the children still playing; the verdict then counts only what came back.
    void cancel();

    bool finished() const { return m_finished; }
    /// Attempts done of all attempts, 0 to 1.
    double progress() const;
    const Tally& expert() const { return m_expert; }
    const Tally& casual() const { return m_casual; }
    /// The suggested score for `stars` (1 to 3); 0 when no attempt was won.
    int suggestedStar(int stars) const;
    /// The three star scores suggested from the lowest winning score and the two strengths' typical
    /// wins, rounded down to hundreds and rising by at least a hundred from star to star (a
    /// level's star scores must differ: two stars never ask as much as three).
    static void suggestStars(double lowest, double casual, double expert, int out[3]);
    bool hasSuggestion() const { return m_suggested[0] > 0; }
    const std::string& error() const { return m_error; }
    /// One line for the player: the wins of each strength out of the attempts that gave a
    /// result, the runs that gave none, and the suggested star scores; or that the bot could
    /// not play the level at all when no run gave a result.
    std::string summary() const;

private:
    struct Side {
        std::ostringstream out, err;
        std::unique_ptr<BalanceRunner> runner;
        bool done = false;
    };
    void conclude();
    static Tally tallyOf(const BalanceReport& report);

    std::string m_file;
    std::string m_program;
    int m_jobs;
    Side m_sides[2]; // expert, casual
    Tally m_expert, m_casual;
    int m_suggested[3] = {0, 0, 0};
    bool m_started = false;
    bool m_finished = false;
    std::string m_error;
};
