/*
 * Plays a grid of levels, seeds and bot strengths, each combination in a child process of its own,
 * and turns the lines the children print into one report. runIfAsked() reads the flags and calls
 * run(), which goes through begin(), step() until it returns false, and end(); step() and end()
 * rely on the lists begin() builds. Each round of step() starts children up to the job limit,
 * gathers their output from pipes and hands an ended child to finish(), which fills the
 * BalanceReport. Lines are printed in unit order although play follows another order. The signal
 * handler shares one flag with this loop, and step() acts on it.
 */
#include "bot/BalanceRunner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <system_error>
#include <thread>

#include "data/KelvoJsonData.h"
#include "engine/platform/CommandLine.h"
#include "engine/storage/FileUtils.h"
#include "bot/AutoPlayer.h"

extern char** environ;

namespace {

constexpr int MAX_JOBS = 1024;

// Set by SIGINT, SIGTERM or SIGHUP while a report runs: its children are ended by their ids.
volatile sig_atomic_t g_stopSignal = 0;

// Storing a sig_atomic_t is among the few things a signal handler may do, so the killing and
// printing are left to step(), which looks at the flag once a round.
void onStopSignal(int signal) { g_stopSignal = signal; }

/// Catches the stop signals while it lives (without SA_RESTART, so poll() returns at once).
class StopSignals {
public:
    StopSignals() {
        // Cleared before the handlers are in place: a signal from an earlier run no longer counts,
        // and one that arrives right after the installation is not wiped out.
        g_stopSignal = 0;
        struct sigaction action {};
        action.sa_handler = onStopSignal;
        sigemptyset(&action.sa_mask);
        for (size_t i = 0; i < 3; ++i) sigaction(SIGNALS[i], &action, &m_previous[i]);
    }
    // Puts back the handlers found at construction. run() holds this object as its first local, so
    // they return only after end() has worked out the exit code.
    ~StopSignals() {
        for (size_t i = 0; i < 3; ++i) sigaction(SIGNALS[i], &m_previous[i], nullptr);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    static constexpr int SIGNALS[3] = {SIGINT, SIGTERM, SIGHUP};
    struct sigaction m_previous[3] {};
};

/// "S" or "S1-S2", whole decimal numbers in [0, 2^32 - 1], S1 <= S2.
bool parseSeeds(const std::string& text, uint32_t& first, uint32_t& last) {
    // Ten digits at most keep std::stoull within 64 bits, and the digit test refuses the signs and
    // spaces it would accept. 4294967296 passes the length test and is then refused by the
    // comparison with UINT32_MAX.
    auto number = [](const std::string& s, uint32_t& out) {
        if (s.empty() || s.size() > 10 || s.find_first_not_of("0123456789") != std::string::npos) return false;
        const unsigned long long v = std::stoull(s);
        if (v > UINT32_MAX) return false;
        out = static_cast<uint32_t>(v);
        return true;
    };
    // The first dash splits the text: "5" gives 5 and 5, "3-7" gives 3 and 7. "1-2-3" fails
    // because the second half, "2-3", is not all digits, and "-5" because its first half is empty.
    // The outputs may already be written when the result is false, as with "9-3".
    const size_t dash = text.find('-');
    if (dash == std::string::npos) {
        if (!number(text, first)) return false;
        last = first;
        return true;
    }
    return number(text.substr(0, dash), first) && number(text.substr(dash + 1), last) && first <= last;
}

std::string levelFile(int level) { return "LeveMesag/Level_" + std::to_string(level) + ".json"; }

// Empty lines are dropped and a '\r' before the line end is removed; a last piece without a
// newline still counts as a line, so output cut off in the middle is passed on. "a\r\n\nb" gives
// "a" and "b".
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// Words a waitpid() status so that it completes "the child ..." in the messages of finish().
std::string describeStatus(int status) {
    if (WIFEXITED(status)) return "exited with code " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) {
        const char* name = strsignal(WTERMSIG(status));
        return "was ended by signal " + std::to_string(WTERMSIG(status)) + (name ? std::string(" (") + name + ")" : "");
    }
    return "ended with status " + std::to_string(status);
}

// Setting -1 makes a second call harmless, and it is also the mark by which step() knows that a
// pipe has come to its end.
void closeFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

} // namespace

// One running child: its pipes (-1 once at their end) and what came through them so far.
struct BalanceRunner::Child {
    // Index into m_units, not a position in m_order.
    size_t unit = 0;
    pid_t pid = -1;
    int outFd = -1;
    int errFd = -1;
    std::string out;
    std::string err;
    // The directory given to the child as --savedir; finish() deletes it unless the user named it.
    std::string store;
    std::chrono::steady_clock::time_point startTime;
    // While false, finish() reports `failure` and does not use the status it is given.
    bool started = false;
    std::string failure; ///< why it was not started
    bool killed = false;
    std::string killedWhy; ///< completes "the child ..."

    /// Ends it (our own child, by its id), once.
    void stop(const std::string& why) {
        // The first reason is kept, since step() calls this again each round once a child is over
        // its time. The pid test matters because kill() with 0 or -1 would reach a process group
        // or every process it may signal. The child is not reaped here; step() or the destructor
        // does that.
        if (killed || pid <= 0) return;
        ::kill(pid, SIGKILL);
        killed = true;
        killedWhy = why;
    }
};

// ---------------------------------------------------------------------------- flags

void BalanceRunner::registerFlags(engine::CommandLine& commandLine) {
    commandLine.addFlag("seeds", "S1-S2",
                        "with --autoplay: the balance report, every level on every seed, then a table per level");
    commandLine.addFlag("jobs", "N", "with --seeds: child processes playing at a time (default: the number of cores)");
}

// The result tells whether a report was asked for, not whether the flags are right: false means
// neither --seeds nor --jobs was given, true with an `error` means they cannot be used. `options`
// is written only when everything has passed.
bool BalanceRunner::readFlags(const engine::CommandLine& commandLine, Options& options, std::string& error) {
    error.clear();
    const bool seeds = commandLine.has("seeds");
    if (!seeds && !commandLine.has("jobs")) return false;
    if (!seeds) {
        error = "--jobs goes with --autoplay --seeds S1-S2 (one seed: --seeds S-S)";
        return true;
    }
    if (!commandLine.has("autoplay")) {
        error = "--seeds goes with --autoplay: quorbel --headless --autoplay --levels A-B --seeds S1-S2";
        return true;
    }
    if (commandLine.options().seedGiven) {
        error = "give --seed S or --seeds S1-S2, not both";
        return true;
    }
    Options o;
    // The level range and the revive flag are read by AutoPlayer's own reader, so they mean the
    // same here as for the bot alone, and its error text is passed on.
    AutoPlayer::Options levels;
    AutoPlayer::readFlags(commandLine, levels, error);
    if (!error.empty()) return true;
    o.firstLevel = levels.firstLevel;
    o.lastLevel = levels.lastLevel;
    o.revive = levels.revive;
    if (!parseSeeds(commandLine.value("seeds"), o.firstSeed, o.lastSeed)) {
        error = "--seeds wants S1-S2 with 0 <= S1 <= S2 <= 4294967295, e.g. --seeds 1-10";
        return true;
    }
    // The work list is built whole before the first child starts: its size is checked first
    // (a range up to the last level file is counted once the files are seen, in begin()).
    const uint64_t levelCount = commandLine.has("play-file") ? 1
                                : o.lastLevel >= o.firstLevel ? static_cast<uint64_t>(o.lastLevel - o.firstLevel) + 1
                                                              : 0;
    // The seed difference is widened before 1 is added: 0-4294967295 counts 4294967296 seeds,
    // where 32 bits would wrap to 0. An open level range counts as 0 levels and so passes here.
    error = tooManyAttempts(levelCount, static_cast<uint64_t>(o.lastSeed - o.firstSeed) + 1);
    if (!error.empty()) return true;
    // hardware_concurrency() may return 0 when the number is unknown; one child at a time is used
    // then.
    const unsigned cores = std::thread::hardware_concurrency();
    o.jobs = cores > 0 ? static_cast<int>(std::min<unsigned>(cores, MAX_JOBS)) : 1;
    if (commandLine.has("jobs")) {
        const std::string text = commandLine.value("jobs");
        const long long n = commandLine.intValue("jobs", 0);
        if (text.find_first_not_of("0123456789") != std::string::npos || n < 1 || n > MAX_JOBS) {
            error = "--jobs wants a number from 1 to " + std::to_string(MAX_JOBS) + ", not \"" + text + "\"";
            return true;
        }
        o.jobs = static_cast<int>(n);
    }
    o.saveDir = commandLine.options().saveDir;
    // The default job count is the number of cores, so on a machine with several cores --savedir
    // is refused unless --jobs 1 is written out.
    if (!o.saveDir.empty() && o.jobs > 1) {
        error = "--savedir with --seeds needs --jobs 1: children playing at once would share one store";
        return true;
    }
    o.dataDir = commandLine.options().dataDir;
    if (commandLine.has("bot")) o.bot = commandLine.value("bot");
    if (commandLine.has("stock")) o.stock = commandLine.value("stock");
    if (commandLine.has("play-file")) {
        std::error_code ec;
        const std::filesystem::path file = std::filesystem::absolute(commandLine.value("play-file"), ec);
        o.playFile = ec ? commandLine.value("play-file") : file.string();
    }
    options = o;
    return true;
}

// Returns an empty string when the attempts fit, else the message to show. For example 30 levels
// on 10 seeds are 300 pairs, and 2 strengths make 600 attempts to compare with the limit.
std::string BalanceRunner::tooManyAttempts(uint64_t levels, uint64_t seeds, uint64_t strengths) {
    // Each count is below 2^32, so the first product cannot overflow; the second comes only
    // when the first is small.
    const uint64_t pairs = levels * seeds;
    if (pairs <= MAX_ATTEMPTS && pairs * strengths <= MAX_ATTEMPTS) return std::string();
    return "the report would play " + std::to_string(levels) + " levels on " + std::to_string(seeds) + " seeds" +
           (strengths > 1 ? " with " + std::to_string(strengths) + " bots" : std::string()) + ", more than the " +
           std::to_string(MAX_ATTEMPTS) + " attempts it plays at most (fewer levels or seeds)";
}

// False leaves `exitCode` untouched and means no report was asked for. Otherwise the request is
// dealt with here: code 2 for unusable flags, else whatever run() returns.
bool BalanceRunner::runIfAsked(const engine::CommandLine& commandLine, int& exitCode) {
    Options options;
    std::string error;
    if (!readFlags(commandLine, options, error)) return false;
    if (!error.empty()) {
        std::fprintf(stderr, "quorbel: %s\n", error.c_str());
        exitCode = 2;
        return true;
    }
    options.executable = programPath();
    BalanceRunner runner(options, std::cout, std::cerr);
    exitCode = runner.run();
    return true;
}

// The link names the running binary itself, however it was started. That matters because
// posix_spawn() takes a path and does not search PATH; if the link cannot be read, its own path is
// used instead.
std::string BalanceRunner::programPath() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("/proc/self/exe") : self.string();
}

// Splits the --bot value at its commas: "expert,casual" gives two names. Without a value the
// result is the expert's name alone, so begin() has at least one strength to build units from.
std::vector<std::string> BalanceRunner::botNames(const Options& options) {
    std::vector<std::string> names;
    size_t start = 0;
    while (!options.bot.empty()) {
        const size_t comma = options.bot.find(',', start);
        names.push_back(options.bot.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (names.empty()) names.emplace_back(AutoPlayer::strengthName(AutoPlayer::Strength::Expert));
    return names;
}

// Builds the command line of one attempt, the program's path first as argv[0]. Level 3 with seed 4
// becomes "--levels 3-3 --seed 4"; a play file takes the place of the level range. An empty `bot`
// passes on the --bot value as the user gave it, if there was one.
std::vector<std::string> BalanceRunner::childArguments(const Options& options, int level, uint32_t seed,
                                                       const std::string& saveDir, const std::string& bot) {
    const std::string range = std::to_string(level) + "-" + std::to_string(level);
    std::vector<std::string> args = {options.executable, "--headless", "--autoplay"};
    if (!options.playFile.empty())
        args.insert(args.end(), {"--play-file", options.playFile});
    else
        args.insert(args.end(), {"--levels", range});
    args.insert(args.end(), {"--seed", std::to_string(seed)});
    const std::string& strength = bot.empty() ? options.bot : bot;
    if (!strength.empty()) args.insert(args.end(), {"--bot", strength});
    if (!options.stock.empty()) args.insert(args.end(), {"--stock", options.stock});
    if (options.revive) args.push_back("--revive");
    if (!options.dataDir.empty()) args.insert(args.end(), {"--datadir", options.dataDir});
    if (!saveDir.empty()) args.insert(args.end(), {"--savedir", saveDir});
    return args;
}

// ---------------------------------------------------------------------------- running

BalanceRunner::BalanceRunner(const Options& options, std::ostream& out, std::ostream& err)
    : m_options(options), m_out(out), m_err(err), m_report([this](int level) { return shotsGiven(level); }) {}

// Answers from m_given after the first look, and an unknown count is kept as 0 so that a missing
// file is not looked up again. The cache matters for begin(), whose sort asks at every comparison.
// The report also calls this through a callback that holds `this`, so the runner has to stay where
// it was built.
int BalanceRunner::shotsGiven(int level) {
    const auto known = m_given.find(level);
    if (known != m_given.end()) return known->second;
    int given = 0;
    LevelContent file;
    if (!m_options.playFile.empty()) {
        if (KelvoJsonData::readLevelFile(m_options.playFile, file)) given = std::max(0, file.ballNumber);
    } else if (engine::FileUtils::getInstance()->isFileExist(levelFile(level))) {
        // The reader keeps the last level it read when a file is missing or broken: look first.
        KelvoJsonData* data = KelvoJsonData::getInstance();
        // Cleared first, so that a reading which leaves the field alone yields 0 (unknown) and not
        // the count of the level read before.
        data->ballNumber = 0;
        data->InitLveleData(level);
        given = std::max(0, data->ballNumber);
    }
    m_given[level] = given;
    return given;
}

// Starts the child of one unit and fills `child`; the caller puts it into m_running. On false,
// `child.failure` says why and no pipe stays open, and the caller still passes the child to
// finish() so that the unit is counted.
bool BalanceRunner::start(size_t unit, Child& child) {
    const Unit& u = m_units[unit];
    child = Child{};
    child.unit = unit;
    // A unit of a level without its file would only show a board that can never end.
    std::error_code exists;
    if (!m_options.playFile.empty() ? !std::filesystem::is_regular_file(m_options.playFile, exists)
                                    : !engine::FileUtils::getInstance()->isFileExist(levelFile(u.level))) {
        child.failure = "there is no " + (m_options.playFile.empty() ? levelFile(u.level) : m_options.playFile);
        return false;
    }
    // A directory given by the user is used as it is, which readFlags() allows with one job only.
    // Otherwise the child gets a directory named after its unit, such as "3-4-expert" for level 3,
    // seed 4.
    if (!m_options.saveDir.empty()) {
        child.store = m_options.saveDir;
    } else {
        child.store = m_storeRoot + "/" + std::to_string(u.level) + "-" + std::to_string(u.seed) + "-" + u.bot;
        std::error_code ec;
        std::filesystem::create_directories(child.store, ec);
    }
    const std::vector<std::string> args =
        childArguments(m_options, u.level, u.seed, child.store, m_multiBot ? u.bot : std::string());
    // These pointers lead into the strings of `args`, which must therefore stay alive and
    // unchanged until posix_spawn() has returned. The list has to end with a null pointer.
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    // Starting from -1 lets the failure path close whatever was opened: if the second pipe fails,
    // the first one's two ends are closed, and if the first fails, nothing is.
    int outPipe[2] = {-1, -1}, errPipe[2] = {-1, -1};
    // Close-on-exec: no child inherits another child's pipe, so each one's end shows as its own.
    if (::pipe2(outPipe, O_CLOEXEC) != 0 || ::pipe2(errPipe, O_CLOEXEC) != 0) {
        // The error text is made before the descriptors are closed, as close() may change errno.
        child.failure = std::string("no pipe for the child: ") + std::strerror(errno);
        closeFd(outPipe[0]);
        closeFd(outPipe[1]);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // The copies made on 1 and 2 do not carry the close-on-exec flag, so they survive into the new
    // program while the original pipe descriptors vanish there.
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    const int spawned = posix_spawn(&child.pid, m_options.executable.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its write ends. While it held them, reading would not come to an end
    // of file even after the child's exit, and step() would go on waiting for that child.
    closeFd(outPipe[1]);
    closeFd(errPipe[1]);
    // posix_spawn() returns the error number itself, so the message is made from `spawned` and not
    // from errno.
    if (spawned != 0) {
        child.failure = "could not start " + m_options.executable + ": " + std::strerror(spawned);
        closeFd(outPipe[0]);
        closeFd(errPipe[0]);
        // The pid is not to be relied on after a failed spawn; -1 makes stop() and the destructor
        // pass over this child.
        child.pid = -1;
        return false;
    }
    child.outFd = outPipe[0];
    child.errFd = errPipe[0];
    child.startTime = std::chrono::steady_clock::now();
    child.started = true;
    return true;
}

// Turns a child's output into the attempts of its unit and adds them to the report. It runs once
// per unit, also for a child that did not start, and leaves the unit with at least one attempt, a
// lost one if nothing usable was printed.
void BalanceRunner::finish(Child& child, int status) {
    Unit& u = m_units[child.unit];
    std::string who = "level " + std::to_string(u.level) + " seed " + std::to_string(u.seed);
    if (m_multiBot) who += " bot " + u.bot;
    // Lines starting with "[info] " or "[debug] " are dropped; the others go on with the unit's
    // name in front, as several children may be reporting in turn.
    for (const std::string& line : splitLines(child.err))
        if (line.rfind("[info] ", 0) != 0 && line.rfind("[debug] ", 0) != 0) m_err << who << ": " << line << "\n";
    for (const std::string& line : splitLines(child.out)) {
        BalanceReport::Attempt a;
        // Whatever is not an attempt line of this unit's level is shown on the error stream and
        // stays out of the figures. For a play file the unit's level is 0, which parseLine()
        // accepts.
        if (!BalanceReport::parseLine(line, a) || a.level != u.level) {
            m_err << who << ": " << line << "\n";
            continue;
        }
        // Every printed line names its seed, for a reader who takes lines out of the report.
        if (a.seed < 0 && a.line.size() > 1 && a.line.back() == '}')
            a.line.insert(a.line.size() - 1, ",\"seed\":" + std::to_string(u.seed));
        // The record takes the unit's seed even if the line named another. In the text, a line
        // without a seed gets it before the closing brace: with seed 4, one ending in "stars":2}
        // now ends in "stars":2,"seed":4}.
        a.seed = u.seed;
        u.attempts.push_back(a);
    }
    const bool clean = child.started && !child.killed && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    // For a child ended by stop() the recorded reason is told, since the status itself would
    // merely name the kill signal.
    const std::string how = child.killed ? child.killedWhy : describeStatus(status);
    if (u.attempts.empty()) {
        m_err << "quorbel: " << who << ": lost attempt: "
              << (child.started ? "the child " + how + " and printed no attempt line" : child.failure) << "\n";
        // The lost attempt carries the unit's level, seed and strength, so it is counted as lost
        // in the right row of the table.
        BalanceReport::Attempt lost;
        lost.level = u.level;
        lost.seed = u.seed;
        lost.bot = u.bot;
        lost.lost = true;
        u.attempts.push_back(lost);
        m_failed = true;
    } else if (!clean) {
        // The attempts already printed are kept and counted, but the bad ending still makes end()
        // return 1.
        m_err << "quorbel: " << who << ": the child " << how << " after its attempt line\n";
        m_failed = true;
    }
    // Attempts reach the report in the order the children end, unlike the printed lines, which
    // printReady() puts in unit order.
    for (const BalanceReport::Attempt& a : u.attempts) m_report.add(a);
    u.done = true;
    // Deleting each store as its unit ends keeps a long report from piling them up. A directory
    // named by the user is left alone.
    if (m_options.saveDir.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(child.store, ec);
    }
    m_err.flush();
}

// Prints the finished units up to the first gap. With units 0 and 2 done it prints 0 and waits;
// once 1 is done it prints 1 and 2. Lost attempts have no line to print but still move m_printed
// on.
void BalanceRunner::printReady() {
    while (m_printed < m_units.size() && m_units[m_printed].done) {
        for (const BalanceReport::Attempt& a : m_units[m_printed].attempts)
            if (!a.lost) m_out << a.line << "\n";
        ++m_printed;
    }
    m_out.flush();
}

// Covers a runner given up before its last step(): killing comes first, so the waits below are
// short. After a complete run, m_running and m_storeRoot are already empty.
BalanceRunner::~BalanceRunner() {
    cancel();
    // Their pipes are closed and they are reaped: no child outlives its runner.
    for (Child& c : m_running) {
        closeFd(c.outFd);
        closeFd(c.errFd);
        int status = 0;
        // waitpid() can be interrupted by a caught signal; without the retry the child would be
        // left unreaped.
        while (c.pid > 0 && ::waitpid(c.pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    m_running.clear();
    if (!m_storeRoot.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(m_storeRoot, ec);
    }
}

// Counts the flags and does not use m_printed, which stands still at the first unfinished unit
// although later ones may be done.
size_t BalanceRunner::unitsDone() const {
    size_t n = 0;
    for (const Unit& u : m_units) n += u.done ? 1 : 0;
    return n;
}

// Moving m_next to the end keeps step() from starting more children. The running ones are killed
// but stay in m_running, so step() has to be called on until it returns false, or the destructor
// reaps them.
void BalanceRunner::cancel() {
    m_stopping = true;
    m_next = m_order.size();
    for (Child& c : m_running) c.stop("was stopped with the report");
}

// Returns 2 when begin() finds nothing it can play, else the code from end(). The handlers are
// installed before begin(), so a signal during the preparation is noticed by the first step().
int BalanceRunner::run() {
    const StopSignals stopSignals;
    if (!begin()) return 2;
    // With no output arriving, a round waits half a second at most, which also bounds how late an
    // overdue child is noticed.
    while (step(500)) {
    }
    return end();
}

bool BalanceRunner::begin() {
    m_began = std::chrono::steady_clock::now();
    int lastLevel = m_options.lastLevel;
    if (!m_options.playFile.empty()) {
        // One level file: its attempts are level 0.
        m_options.firstLevel = lastLevel = 0;
    } else if (lastLevel < 1) {
        // Every level file, as the bot alone would play them.
        lastLevel = m_options.firstLevel - 1;
        while (engine::FileUtils::getInstance()->isFileExist(levelFile(lastLevel + 1))) ++lastLevel;
        // The search stops at the first missing number: with files 1, 2, 3 and 5 and first level
        // 1, the last level is 3. If the very first file is missing, lastLevel is still one below
        // firstLevel.
        if (lastLevel < m_options.firstLevel) {
            m_err << "quorbel: no level file from " << levelFile(m_options.firstLevel) << " on: nothing to report\n";
            return false;
        }
    }
    m_lastLevel = lastLevel;
    m_units.clear();
    const std::vector<std::string> bots = botNames(m_options);
    // With several strengths each child is told its own, and the messages name it.
    m_multiBot = bots.size() > 1;
    // The count is checked again now that an open level range has its real end and the number of
    // strengths is known.
    const std::string tooMany = tooManyAttempts(static_cast<uint64_t>(lastLevel - m_options.firstLevel) + 1,
                                                static_cast<uint64_t>(m_options.lastSeed - m_options.firstSeed) + 1,
                                                bots.size());
    if (!tooMany.empty()) {
        m_err << "quorbel: " << tooMany << "\n";
        return false;
    }
    // Units are ordered by level, then seed, then strength, and the lines are printed in this
    // order. The seed counter has 64 bits because a 32-bit one would wrap from 4294967295 to 0 and
    // the loop would not end.
    for (int level = m_options.firstLevel; level <= lastLevel; ++level)
        for (uint64_t seed = m_options.firstSeed; seed <= m_options.lastSeed; ++seed)
            for (const std::string& bot : bots) m_units.push_back(Unit{level, static_cast<uint32_t>(seed), bot, false, {}});

    if (m_options.saveDir.empty()) {
        const std::string pattern = engine::FileUtils::makeTemporaryDirectory("quorbel-report");
        if (pattern.empty()) {
            m_err << "quorbel: no temporary directory for the children's stores: " << std::strerror(errno) << "\n";
            return false;
        }
        m_storeRoot = pattern;
    }

    // Longest first, so the last children to end are short ones: a level's shots stand for its
    // length. The lines are printed in unit order whatever the order of play.
    m_order.resize(m_units.size());
    for (size_t i = 0; i < m_order.size(); ++i) m_order[i] = i;
    // Units with equal shots keep their unit order, so within a level the lines can be printed
    // soon after they come in. The vector holds indices, and m_units itself is not moved.
    std::stable_sort(m_order.begin(), m_order.end(), [this](size_t a, size_t b) {
        return shotsGiven(m_units[a].level) > shotsGiven(m_units[b].level);
    });

    // Between 1 and the number of units: 8 jobs for 3 units become 3. The summary line shows this
    // number, not the one asked for.
    m_jobs = std::max<size_t>(1, std::min<size_t>(static_cast<size_t>(m_options.jobs), m_units.size()));
    m_running.clear();
    m_running.reserve(m_jobs);
    m_next = 0;
    m_stopping = false;
    return true;
}

// One round: start children, wait up to `waitMs` for output, read it, and reap the children that
// are through. True means call again; 0 does not wait, and a negative value is taken as 0, since
// poll() would wait without limit on it.
bool BalanceRunner::step(int waitMs) {
    if (m_next >= m_order.size() && m_running.empty()) return false;
    if (g_stopSignal != 0 && !m_stopping) {
        // Stopped from outside: no new child, and the running ones end now.
        m_err << "quorbel: stopped by signal " << g_stopSignal << "; the report is cut short\n";
        cancel();
    }
    // A unit that cannot start takes no slot, so the loop goes straight on to the next one.
    while (m_running.size() < m_jobs && m_next < m_order.size()) {
        Child child;
        if (start(m_order[m_next], child)) {
            m_running.push_back(std::move(child));
        } else {
            finish(child, 0); // not started: its attempt is lost
        }
        ++m_next;
    }
    printReady();
    // Nothing to wait for: the units left could not be started, or the stop came before a child
    // was running.
    if (m_running.empty()) return m_next < m_order.size();

    // Built anew each round, as pipes close and children change. Both pipes of a child are
    // watched, because a child writing into a full pipe that nobody empties would block.
    std::vector<pollfd> fds;
    char buffer[65536];
    for (const Child& c : m_running) {
        if (c.outFd >= 0) fds.push_back({c.outFd, POLLIN, 0});
        if (c.errFd >= 0) fds.push_back({c.errFd, POLLIN, 0});
    }
    // An interrupted poll() is no failure: `revents` is still 0 everywhere, nothing is read, and
    // the next round sees the stop flag.
    if (!fds.empty() && ::poll(fds.data(), fds.size(), std::max(0, waitMs)) < 0 && errno != EINTR) {
        // Nothing more can be read: the children still playing end now, their attempts lost.
        m_err << "quorbel: poll failed: " << std::strerror(errno) << "\n";
        // Each child is killed before its pipes are marked closed: the loop below then takes it as
        // ended in this same round and waits for it, which would block on a child still playing.
        for (Child& c : m_running) {
            c.stop("was killed: its output could no longer be read");
            closeFd(c.outFd);
            closeFd(c.errFd);
        }
    }
    for (const pollfd& p : fds) {
        // POLLHUP has to count too: a pipe whose child has ended and left nothing in it may report
        // just that, and the read below is what finds the end and closes it.
        if (!(p.revents & (POLLIN | POLLHUP | POLLERR))) continue;
        for (Child& c : m_running) {
            int* fd = c.outFd == p.fd ? &c.outFd : c.errFd == p.fd ? &c.errFd : nullptr;
            if (!fd) continue;
            // One read per ready pipe, so it does not block; what exceeds the buffer comes in the
            // next round. 0 is the end of the pipe, while EINTR and EAGAIN leave it open for
            // another try.
            const ssize_t n = ::read(*fd, buffer, sizeof buffer);
            if (n > 0)
                (fd == &c.outFd ? c.out : c.err).append(buffer, static_cast<size_t>(n));
            else if (n == 0 || (errno != EINTR && errno != EAGAIN))
                closeFd(*fd);
            break;
        }
    }
    const auto now = std::chrono::steady_clock::now();
    for (size_t i = 0; i < m_running.size();) {
        Child& c = m_running[i];
        // An overdue child stays in the list until its pipes are at their end, so what it wrote
        // before the kill is still read and may still give an attempt.
        if (now - c.startTime > std::chrono::seconds(m_options.unitSeconds))
            c.stop("was killed after " + std::to_string(m_options.unitSeconds) + " s");
        // Both pipes must be at their end before the child is reaped; otherwise output still in
        // them would be missing from finish(). The index moves on only past a child that stays, as
        // erasing brings the next one to position i.
        if (c.outFd >= 0 || c.errFd >= 0) {
            ++i;
            continue;
        }
        int status = 0;
        while (::waitpid(c.pid, &status, 0) < 0 && errno == EINTR) {
        }
        // Comes before the erase, because `c` refers to the element about to be removed.
        finish(c, status);
        m_running.erase(m_running.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Shows the units that ended in this round at once and not after the next wait.
    printReady();
    return m_next < m_order.size() || !m_running.empty();
}

// To be called after step() has returned false. Prints the tables and the summary and gives the
// exit code: 0, 1 if an attempt was lost or a child ended badly, or 128 plus the signal number.
int BalanceRunner::end() {
    printReady();
    if (!m_storeRoot.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(m_storeRoot, ec);
        // Emptied so that the destructor does not remove the directory a second time.
        m_storeRoot.clear();
    }
    // SIGINT, number 2, gives 130, as shells report it. No tables are printed then; a cancel()
    // without a signal goes on to print them for the attempts gathered so far.
    if (g_stopSignal != 0) return 128 + g_stopSignal;

    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_began).count();
    const size_t attempts = m_report.attempts().size();
    m_out << "\n" << m_report.tablesText();
    std::string bot = m_options.bot.empty() ? "" : ", bot " + m_options.bot;
    if (!m_options.stock.empty()) bot += ", stock " + m_options.stock;
    const std::string what = m_options.playFile.empty()
                                 ? "levels " + std::to_string(m_options.firstLevel) + "-" + std::to_string(m_lastLevel)
                                 : "file " + m_options.playFile;
    // snprintf() keeps to this size: with a very long play file path the line is cut after 511
    // characters.
    char summary[512];
    std::snprintf(summary, sizeof summary, "\n%zu attempts (%d lost): %s x seeds %u-%u%s, %zu jobs, %.1f s, %.1f attempts/s\n",
                  attempts, m_report.lostCount(), what.c_str(), m_options.firstSeed, m_options.lastSeed, bot.c_str(),
                  m_jobs, wall, wall > 0.0 ? static_cast<double>(attempts) / wall : 0.0);
    m_out << summary;
    m_out.flush();
    return m_failed ? 1 : 0;
}
