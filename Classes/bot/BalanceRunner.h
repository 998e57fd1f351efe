#pragma once
#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "bot/BalanceReport.h"

namespace engine {
class CommandLine;
} // namespace engine

/// The balance report (`quorbel --headless --autoplay --levels A-B --seeds S1-S2 [--bot X]
/// [--stock K] [--jobs N]`): every level of the range on every seed, each pair (a unit) played by a child
/// process of this same program running the bot alone on it:
///
///     quorbel --headless --autoplay --levels L-L --seed S [--bot X] [--stock K] [--revive] [--datadir D] --savedir T
///
/// where T is a fresh store of that unit's own, removed when the child is done (with --savedir
/// and --jobs 1, that store instead, shared by the units one after the other). At most N
/// children run at a time; their output comes back through pipes. The parent plays nothing: it
/// prints the attempt lines sorted by level, seed and strength (each as soon as every unit before it is
/// done, so two runs print the same whatever the jobs), then BalanceReport's tables, then the
/// wall time and attempts per second. A unit is played alone on its seed, so its line does not
/// depend on the other units or on N.
///
/// A child that crashes, is killed, or prints no attempt line is a lost attempt, named with its
/// level and seed on stderr; a child's own stderr lines are passed on there, prefixed with its
/// level and seed. Without --seeds the bot runs as before: one process, one seed.
class BalanceRunner {
public:
    /// The most attempts (levels x seeds) one report plays: its work list is checked before it
    /// is built.
    static constexpr uint64_t MAX_ATTEMPTS = 1000000;
    /// Why a report of `levels` x `seeds` x `strengths` attempts is not played (more than
    /// MAX_ATTEMPTS), else "".
    static std::string tooManyAttempts(uint64_t levels, uint64_t seeds, uint64_t strengths = 1);

    struct Options {
        int firstLevel = 1;
        int lastLevel = 0; ///< 0: up to the last level file
        uint32_t firstSeed = 1;
        uint32_t lastSeed = 1;
        int jobs = 1;
        /// Passed on as --bot when not empty; a list ("expert,casual,random") plays every level
        /// and seed once with each, a unit per strength.
        std::string bot;
        std::string stock; ///< passed on as --stock when not empty
        bool revive = false;
        std::string dataDir;
        std::string saveDir; ///< only with jobs == 1
        std::string executable; ///< the program the children run
        /// Wall-clock seconds a child may take before it is killed (its attempt is then lost).
        int unitSeconds = 600;
        /// When set: one level file (any path) on every seed instead of the numbered levels,
        /// played with --play-file; its attempts are level 0.
        std::string playFile;
    };

    /// Registers --seeds S1-S2 and --jobs N.
    static void registerFlags(engine::CommandLine& commandLine);
    /// True when a report is asked for, or when its flags are given without what they need;
    /// then `error` says what is wrong, or is empty and `options` is filled (executable aside).
    /// False for every other run, which goes on as before.
    static bool readFlags(const engine::CommandLine& commandLine, Options& options, std::string& error);
    /// When a report is asked for: runs it (or prints what is wrong with its flags) and sets
    /// `exitCode`; returns true. Returns false for every other run.
    static bool runIfAsked(const engine::CommandLine& commandLine, int& exitCode);
    /// The running program's own file (from /proc/self/exe).
    static std::string programPath();

    /// A child's argument vector (the executable first) for one level and seed; `saveDir` is its
    /// store, `bot` its strength (empty: the options' own).
    static std::vector<std::string> childArguments(const Options& options, int level, uint32_t seed,
                                                   const std::string& saveDir, const std::string& bot = std::string());
    /// The strengths the units play: the names of Options::bot, or one empty name (the bot's
    /// default).
    static std::vector<std::string> botNames(const Options& options);

    /// `out` receives the lines and tables, `err` what went wrong (std::cout and std::cerr).
    BalanceRunner(const Options& options, std::ostream& out, std::ostream& err);
    /// Ends the children still playing (cancel()).
    ~BalanceRunner();
    BalanceRunner(const BalanceRunner&) = delete;
    BalanceRunner& operator=(const BalanceRunner&) = delete;

    /// Plays every unit and prints everything. Returns 0 when every unit gave its line and its
    /// child ended cleanly, 1 otherwise, 2 when nothing could be started. A stop signal (SIGINT,
    /// SIGTERM) cuts it short.
    int run();

    // run() in steps, for a caller that must not wait (the level editor's judge polls it once a
    // frame): begin(), then step() until it answers false, then end().
    /// Lays out the units and the children's store folder; false (a line on `err`) when there
    /// is nothing to play.
    bool begin();
    /// Starts children up to the jobs, waits at most `waitMs` milliseconds for their output
    /// (0: not at all), gathers those that ended and prints the lines now due. True while
    /// units remain.
    bool step(int waitMs);
    /// The tables and the summary; removes the stores. Returns what run() returns.
    int end();
    /// Ends the running children now (our own, by their ids) and starts no more; their
    /// attempts are lost. Safe to call at any time, also twice.
    void cancel();
    size_t unitCount() const { return m_units.size(); }
    size_t unitsDone() const;

    const BalanceReport& report() const { return m_report; }

private:
    struct Unit {
        int level = 0;
        uint32_t seed = 0;
        std::string bot; ///< its strength's name
        bool done = false;
        std::vector<BalanceReport::Attempt> attempts;
    };
    struct Child;

    bool start(size_t unit, Child& child);
    /// A child's output is complete and it has ended: its attempts into its unit.
    void finish(Child& child, int status);
    /// Prints the lines of every done unit not yet printed, in unit order.
    void printReady();
    /// Shots level `level` gives, from its level file (0 when unknown); read once per level.
    int shotsGiven(int level);

    Options m_options;
    std::ostream& m_out;
    std::ostream& m_err;
    std::vector<Unit> m_units;
    size_t m_printed = 0;
    bool m_failed = false;
    std::string m_storeRoot; ///< the units' stores live below it while they play
    std::map<int, int> m_given;
    BalanceReport m_report;
    // The run in progress (begin() to end()).
    std::chrono::steady_clock::time_point m_began;
    int m_lastLevel = 0;
    std::vector<size_t> m_order; ///< units in the order they are started
    size_t m_next = 0;           ///< the next of m_order to start
    size_t m_jobs = 1;
    bool m_multiBot = false; ///< the units play several strengths
    std::vector<Child> m_running;
    bool m_stopping = false;
};
