// The balance report as a player of the command line meets it: its flags, the children it
// starts, and the real program over a tiny level set in a data directory of its own.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "TestEnvironment.h"
#include "engine/platform/CommandLine.h"
#include "bot/AutoPlayer.h"
#include "bot/BalanceRunner.h"

// posix_spawn takes the child's environment as an argument, and POSIX leaves it to the program to
// declare environ. It stands outside the unnamed namespace so that it names the C library's
// variable and not a new one.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Builds a new parser on each call, so no value from one case is left over for the next. Both
// classes register on it because the cases mix flags of the bot with flags of the report.
engine::CommandLine commandLine() {
    engine::CommandLine cl;
    AutoPlayer::registerFlags(cl);
    BalanceRunner::registerFlags(cl);
    return cl;
}

// readFlags answers two questions apart: its return value says whether a report was asked for, and
// the error string says whether the flags make sense. A bad request therefore returns true with a
// message, as with --jobs 4 without --seeds, so a caller has to look at both.
TEST(BalanceRunnerFlags, AReportNeedsAutoplayAndSeedsAndOneStorePerChild) {
    struct Case {
        std::vector<std::string> args;
        // The return value expected of readFlags, which is true for a refused report as well.
        bool report;
        std::string error; ///< part of the message; "" = accepted
    };
    // The refusals sit next to their limits. 4294967296 is 2^32, one more than a 32-bit unsigned
    // number holds; 5-2 and 4-1 run backwards; 2x has a digit followed by rubbish. The same
    // --savedir is refused with two jobs and accepted with one, and a lone seed such as 7 counts
    // as a range.
    const Case cases[] = {
        {{"--headless", "--autoplay", "--levels", "1-3"}, false, ""}, // the bot alone, as before
        {{"--headless"}, false, ""},
        {{"--headless", "--seeds", "1-3"}, true, "--seeds goes with --autoplay"},
        {{"--headless", "--autoplay", "--jobs", "4"}, true, "--jobs goes with --autoplay --seeds"},
        {{"--headless", "--autoplay", "--seeds", "1-3", "--seed", "2"}, true, "not both"},
        {{"--headless", "--autoplay", "--seeds", "5-2"}, true, "--seeds wants S1-S2"},
        {{"--headless", "--autoplay", "--seeds", "x"}, true, "--seeds wants S1-S2"},
        {{"--headless", "--autoplay", "--seeds", "1-4294967296"}, true, "--seeds wants S1-S2"},
        {{"--headless", "--autoplay", "--seeds", "-3"}, true, "--seeds wants S1-S2"},
        {{"--headless", "--autoplay", "--seeds", "1-2", "--levels", "4-1"}, true, "--levels wants A-B"},
        {{"--headless", "--autoplay", "--seeds", "1-2", "--jobs", "0"}, true, "--jobs wants a number"},
        {{"--headless", "--autoplay", "--seeds", "1-2", "--jobs", "2x"}, true, "--jobs wants a number"},
        {{"--headless", "--autoplay", "--seeds", "1-2", "--jobs", "2", "--savedir", "/tmp/s"}, true, "needs --jobs 1"},
        {{"--headless", "--autoplay", "--seeds", "1-2", "--savedir", "/tmp/s", "--jobs", "1"}, true, ""},
        {{"--headless", "--autoplay", "--seeds", "7"}, true, ""},
        {{"--headless", "--autoplay", "--seeds", "1-2", "--bot", "expert,casual,random"}, true, ""},
        {{"--headless", "--autoplay", "--seeds", "1-2", "--bot", "casual,casual"}, true, "a list of them"},
        {{"--headless", "--autoplay", "--seeds", "1-2", "--bot", "casual,"}, true, "a list of them"},
        {{"--headless", "--autoplay", "--seeds", "1-2", "--bot", "expert,clever"}, true, "a list of them"},
        {{"--headless", "--autoplay", "--seeds", "1-2", "--stock", "half"}, true, "--stock wants"},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const auto& a : c.args) joined += a + " ";
        engine::CommandLine cl = commandLine();
        // Parsing has to succeed even for the bad values, because it is readFlags that judges them
        // and words the message.
        ASSERT_TRUE(cl.parse(c.args)) << joined << cl.error();
        BalanceRunner::Options options;
        std::string error;
        EXPECT_EQ(BalanceRunner::readFlags(cl, options, error), c.report) << joined;
        // An accepted case needs an exact comparison: find("") succeeds in every string, so the
        // search below would pass whatever the message said.
        if (c.error.empty())
            EXPECT_EQ(error, "") << joined;
        else
            EXPECT_NE(error.find(c.error), std::string::npos) << joined << " -> " << error;
    }

    engine::CommandLine cl = commandLine();
    // The numbers all differ, so a value that ended up in the wrong field would show in the checks
    // below.
    ASSERT_TRUE(cl.parse({"--headless", "--autoplay", "--levels", "3-9", "--seeds", "2-11", "--jobs", "6", "--revive",
                          "--datadir", "/data", "--bot", "random", "--stock", "empty"}));
    BalanceRunner::Options o;
    std::string error;
    ASSERT_TRUE(BalanceRunner::readFlags(cl, o, error));
    ASSERT_EQ(error, "");
    EXPECT_EQ(o.firstLevel, 3);
    EXPECT_EQ(o.lastLevel, 9);
    EXPECT_EQ(o.firstSeed, 2u);
    EXPECT_EQ(o.lastSeed, 11u);
    EXPECT_EQ(o.jobs, 6);
    EXPECT_TRUE(o.revive);
    EXPECT_EQ(o.dataDir, "/data");
    // Set by hand here, since no flag in the list above gives it. It becomes element 0 of the
    // child's arguments.
    o.executable = "/bin/quorbel";
    // One unit is one level on one seed, so level 4 turns into the range 4-4 and seed 7 into
    // --seed, while --seeds and --jobs stay with the parent. The value of --bot is element 8, the
    // one the next check reads when it names another strength.
    EXPECT_EQ(BalanceRunner::childArguments(o, 4, 7, "/tmp/store"),
              (std::vector<std::string>{"/bin/quorbel", "--headless", "--autoplay", "--levels", "4-4", "--seed", "7",
                                        "--bot", "random", "--stock", "empty", "--revive", "--datadir", "/data", "--savedir", "/tmp/store"}));

    // A unit of a list of strengths plays one of them.
    EXPECT_EQ(BalanceRunner::childArguments(o, 4, 7, "/tmp/store", "casual").at(8), "casual");

    // Without --jobs: one child per core.
    engine::CommandLine plain = commandLine();
    ASSERT_TRUE(plain.parse({"--autoplay", "--seeds", "1-2"}));
    ASSERT_TRUE(BalanceRunner::readFlags(plain, o, error));
    EXPECT_GE(o.jobs, 1);
    // The same options held 9 here from the first parse, so 0 also shows that readFlags writes the
    // field when --levels is absent.
    EXPECT_EQ(o.lastLevel, 0); // every level file
}

// A child that cannot play gives a lost attempt named on stderr; the others still count.
TEST(BalanceRunnerChildren, AFailingChildIsALostAttempt) {
    struct Case {
        const char* executable;
        const char* message;
    };
    // The first two programs start and print nothing, one failing and one succeeding, so a clean
    // exit code alone does not make an attempt. The third never starts and has no exit code to
    // report.
    const Case cases[] = {
        {"/bin/false", "level 1 seed 3: lost attempt: the child exited with code 1 and printed no attempt line"},
        {"/bin/true", "level 1 seed 3: lost attempt: the child exited with code 0 and printed no attempt line"},
        {"/no/such/program", "level 1 seed 3: lost attempt: could not start /no/such/program"},
    };
    for (const Case& c : cases) {
        BalanceRunner::Options o;
        o.firstLevel = o.lastLevel = 1; // from the build's resources: the file is there
        // One level on one seed makes a single unit, which is why exactly one lost attempt is
        // expected although two jobs are allowed.
        o.firstSeed = o.lastSeed = 3;
        o.jobs = 2;
        o.executable = c.executable;
        std::ostringstream out, err;
        BalanceRunner runner(o, out, err);
        // A lost attempt turns the result of the whole run into 1.
        EXPECT_EQ(runner.run(), 1) << c.executable;
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
        EXPECT_EQ(runner.report().lostCount(), 1);
        EXPECT_EQ(out.str().find('{'), std::string::npos) << out.str(); // no attempt line
        EXPECT_NE(out.str().find("1 attempts (1 lost)"), std::string::npos) << out.str();
    }
}

struct ProgramRun {
    // Stays -1 when the program could not be started, a value that no exit status or signal gives
    // below.
    int exitCode = -1;
    std::string out;
    std::string err;
};

/// Runs the program with `args` (no shell), its output captured in files.
ProgramRun runProgram(const std::vector<std::string>& args, const std::string& dir) {
    // Both files are truncated by the next run in the same directory. The result holds copies of
    // their text, so an earlier run can still be compared after a later one.
    const std::string outFile = dir + "/out.txt", errFile = dir + "/err.txt";
    std::vector<std::string> all = {QUORBEL_PROGRAM};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The loop takes references because argv points into the strings of `all`; with copies the
    // pointers would dangle. For the same reason `all` must not change until the spawn is done.
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptors 1 and 2 go to files and not to pipes, so the child cannot block on a full pipe
    // while the parent sits in waitpid.
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    ProgramRun run;
    // posix_spawn returns the error number itself, with 0 for success, and takes the path as given
    // without searching PATH.
    const int spawned = posix_spawn(&pid, all[0].c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return run;
    int status = 0;
    // The output is read after this wait, because until the child has ended its files may be
    // incomplete.
    waitpid(pid, &status, 0);
    // A child ended by a signal gets 128 plus the signal's number, as shells report it: signal 9
    // gives 137.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    auto slurp = [](const std::string& path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    run.out = slurp(outFile);
    run.err = slurp(errFile);
    return run;
}

std::vector<std::string> linesStartingWith(const std::string& text, char first) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] == first) lines.push_back(line);
    return lines;
}

/// The build's resources with the level files swapped for the fixture's two tiny levels.
std::string tinyLevelTree() {
    const fs::path root = quorbel_test::makeTempDir("quorbel-report-data");
    // Everything but the level directory is linked, not copied. Linking LeveMesag too would make
    // the copies below land in the build's own resources.
    for (const auto& entry : fs::directory_iterator(QUORBEL_DEFAULT_RESOURCE_ROOT))
        if (entry.path().filename() != "LeveMesag") fs::create_directory_symlink(entry.path(), root / entry.path().filename());
    fs::create_directory(root / "LeveMesag");
    // With just these two files in place, asking for level 3 is a sure way to get a lost attempt.
    for (const char* name : {"Level_1.json", "Level_2.json"})
        fs::copy_file(quorbel_test::fixturePath(std::string("report/LeveMesag/") + name), root / "LeveMesag" / name);
    return root.string();
}

TEST(BalanceRunnerProgram, PlaysEveryLevelOnEverySeedInAStableOrder) {
    const std::string data = tinyLevelTree();
    const std::string work = quorbel_test::makeTempDir("quorbel-report-run");
    // Level 3 has no file: its two units are lost, and the run says so.
    const ProgramRun two = runProgram({"--headless", "--autoplay", "--levels", "1-3", "--seeds", "1-2", "--jobs", "2",
                                "--datadir", data},
                               work);
    // Four of the six units are played, yet the two lost ones are enough for exit code 1.
    EXPECT_EQ(two.exitCode, 1) << two.err;
    const std::vector<std::string> lines = linesStartingWith(two.out, '{');
    // Has to stop the test on failure, since the loop below uses the line's index in an array of
    // four patterns.
    ASSERT_EQ(lines.size(), 4u) << two.out;
    // Level first, then seed, although two children run side by side and may finish in another
    // order.
    const char* order[] = {R"("level":1,.*"seed":1)", R"("level":1,.*"seed":2)", R"("level":2,.*"seed":1)",
                           R"("level":2,.*"seed":2)"};
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_TRUE(std::regex_search(lines[i], std::regex(order[i]))) << lines[i];
    for (const char* lost : {"level 3 seed 1: lost attempt: there is no LeveMesag/Level_3.json",
                             "level 3 seed 2: lost attempt: there is no LeveMesag/Level_3.json"})
        EXPECT_NE(two.err.find(lost), std::string::npos) << two.err;

    // The table: a row per level (level 3 with only its lost attempts), one chapter.
    const std::regex levelRow(R"(^\s+([0-9]+)\s+([0-9]+)\s+([0-9]+)\s+([0-9]+)\s)");
    std::vector<std::string> rows;
    std::istringstream table(two.out);
    for (std::string line; std::getline(table, line);) {
        std::smatch m;
        // Keeps the level, the second column and the fourth, so "3 0 2" reads as level 3 with no
        // attempt played and two lost. The pattern wants leading blanks, which leaves out the
        // chapter row, as that begins at the margin.
        if (std::regex_search(line, m, levelRow)) rows.push_back(m[1].str() + " " + m[2].str() + " " + m[4].str());
    }
    EXPECT_EQ(rows, (std::vector<std::string>{"1 2 0", "2 2 0", "3 0 2"})) << two.out;
    EXPECT_TRUE(std::regex_search(two.out, std::regex(R"(\n1 \(1-10\)\s+3\s+4\s)"))) << two.out;
    EXPECT_NE(two.out.find("6 attempts (2 lost): levels 1-3 x seeds 1-2, 2 jobs"), std::string::npos) << two.out;

    // One job at a time plays the same attempts, printed in the same order.
    const ProgramRun one = runProgram({"--headless", "--autoplay", "--levels", "1-2", "--seeds", "1-2", "--jobs", "1",
                                "--datadir", data},
                               work);
    // Level 3 is not asked for this time, so nothing is lost and the exit code is 0. The attempt
    // lines can still be compared with the first run, which printed none for level 3.
    EXPECT_EQ(one.exitCode, 0) << one.err;
    // The frame rate depends on how busy the machine is, so it is cut out; the rest of each line
    // has to match to the letter.
    auto withoutFps = [](std::vector<std::string> v) {
        for (auto& l : v) l = std::regex_replace(l, std::regex(R"("fps":[0-9.]+)"), "");
        return v;
    };
    EXPECT_EQ(withoutFps(linesStartingWith(one.out, '{')), withoutFps(lines));
}

// Several strengths in one report: each level and seed once with each, in the order listed, every
// unit playing as it would alone; the tables keep the strengths apart and set them side by side.
TEST(BalanceRunnerProgram, ListedStrengthsPlayEachUnitAsItWouldAlone) {
    const std::string data = tinyLevelTree();
    const std::string work = quorbel_test::makeTempDir("quorbel-report-bots");
    auto withoutFps = [](std::vector<std::string> v) {
        for (auto& l : v) l = std::regex_replace(l, std::regex(R"("fps":[0-9.]+)"), "");
        return v;
    };
    // One level, two seeds and two strengths make four units for three jobs, so at least one unit
    // has to wait for a free child.
    const ProgramRun both = runProgram({"--headless", "--autoplay", "--levels", "1-1", "--seeds", "1-2", "--jobs", "3",
                                        "--bot", "random,expert", "--stock", "empty", "--datadir", data},
                                       work);
    EXPECT_EQ(both.exitCode, 0) << both.err;
    const std::vector<std::string> lines = withoutFps(linesStartingWith(both.out, '{'));
    ASSERT_EQ(lines.size(), 4u) << both.out;
    // The seed changes slowest and the strength fastest, in the order given to --bot.
    const char* order[] = {R"("bot":"random","stock":"empty","seed":1)", R"("bot":"expert","stock":"empty","seed":1)",
                           R"("bot":"random","stock":"empty","seed":2)", R"("bot":"expert","stock":"empty","seed":2)"};
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_NE(lines[i].find(order[i]), std::string::npos) << lines[i];
    for (const char* bot : {"random", "expert"}) {
        const ProgramRun alone = runProgram({"--headless", "--autoplay", "--levels", "1-1", "--seeds", "1-2", "--bot",
                                             bot, "--stock", "empty", "--datadir", data},
                                            work);
        const std::vector<std::string> own = withoutFps(linesStartingWith(alone.out, '{'));
        ASSERT_EQ(own.size(), 2u) << alone.out;
        // Picks a strength's lines out of the mixed run: random has 0 and 2, expert has 1 and 3,
        // hence the step of two for the second seed.
        const size_t first = std::string(bot) == "random" ? 0 : 1;
        EXPECT_EQ(own[0], lines[first]) << bot;
        EXPECT_EQ(own[1], lines[first + 2]) << bot;
    }
    EXPECT_TRUE(std::regex_search(both.out, std::regex(R"(\n    1 expert\s+2\s)"))) << both.out;
    EXPECT_TRUE(std::regex_search(both.out, std::regex(R"(\n    1 random\s+2\s)"))) << both.out;
    // The side-by-side table puts expert before random although --bot lists random first; the
    // closing line checked below keeps the order of the flag.
    EXPECT_NE(both.out.find("expert win  expert 3* expert bonus random win  random 3* random bonus"), std::string::npos)
        << both.out;
    EXPECT_NE(both.out.find("levels 1-1 x seeds 1-2, bot random,expert, stock empty"), std::string::npos) << both.out;
}

} // namespace
