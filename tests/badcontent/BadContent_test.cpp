// A copy of the build's resource tree with one content file spoilt at a time, and the real game
// run headless on it: from the start screen, and into level 1. Neither run may crash or hang, and
// a file that the run reads is named in its log. make test plays a sample of the cases (every
// text file, in one of the four ways each, and a few pictures); QUORBEL_BAD_CONTENT=all (make
// sanitize) plays them all.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TestEnvironment.h"

namespace {

namespace fs = std::filesystem;

enum class Spoil { Missing, Empty, CutOff, Garbled };
const char* spoilName(Spoil s) {
    switch (s) {
    case Spoil::Missing: return "missing";
    case Spoil::Empty: return "empty";
    case Spoil::CutOff: return "cut off";
    case Spoil::Garbled: return "garbled";
    }
    return "";
}

// Files the run into level 1 reads: a spoilt one must be named in its log.
bool readOnTheWay(const std::string& name) {
    static const char* const kRead[] = {"DataCSV/Circle.csv", "DataCSV/CircleDown.csv", "DataCSV/CircleUp.csv",
                                        "UI/ui_cfg.json", "voice/voice.json", "LeveMesag/Level_1.json",
                                        "UI/Game_UI.ExportJson", "crash/gem.plist", "crash/jar_gold.plist"};
    for (const char* n : kRead)
        if (name == n) return true;
    return false;
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void writeFile(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes; }

struct Case {
    std::string file; // resource name
    Spoil spoil;
};

std::vector<Case> allCases(const fs::path& root, bool everything) {
    std::vector<std::string> text, pictures;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (!e.is_regular_file()) continue;
        const std::string name = fs::relative(e.path(), root).generic_string();
        const std::string ext = e.path().extension().string();
        if (ext == ".csv" || ext == ".json" || ext == ".ExportJson" || ext == ".plist")
            text.push_back(name);
        else if (ext == ".png")
            pictures.push_back(name);
    }
    std::sort(text.begin(), text.end());
    std::sort(pictures.begin(), pictures.end());
    // A handful of pictures, spread over the tree.
    std::vector<std::string> files = text;
    const size_t step = std::max<size_t>(1, pictures.size() / 4);
    for (size_t i = 0; i < pictures.size(); i += step) files.push_back(pictures[i]);
    std::vector<Case> cases;
    const Spoil spoils[] = {Spoil::Missing, Spoil::Empty, Spoil::CutOff, Spoil::Garbled};
    for (size_t i = 0; i < files.size(); ++i) {
        for (int s = 0; s < 4; ++s) {
            // The sample: each file one way, the ways taking turns; the files read on the way all four.
            if (everything || readOnTheWay(files[i]) || static_cast<size_t>(s) == i % 4)
                cases.push_back({files[i], spoils[s]});
        }
    }
    return cases;
}

void spoil(const fs::path& path, Spoil how, const std::string& original) {
    switch (how) {
    case Spoil::Missing: fs::remove(path); break;
    case Spoil::Empty: writeFile(path, ""); break;
    case Spoil::CutOff: {
        size_t cut = original.size() / 2;
        while (cut > 0 && cut < original.size() && (original[cut] == '\n' || original[cut - 1] == '\n')) ++cut; // inside a line
        writeFile(path, original.substr(0, cut));
        break;
    }
    case Spoil::Garbled: {
        // The middle third overwritten with fixed pseudo-random bytes, NULs included.
        std::string bytes = original;
        uint32_t x = 2463534242u;
        for (size_t i = bytes.size() / 3; i < 2 * bytes.size() / 3; ++i) {
            x ^= x << 13, x ^= x >> 17, x ^= x << 5;
            bytes[i] = static_cast<char>(x & 0xFF);
        }
        writeFile(path, bytes);
        break;
    }
    }
}

struct RunResult {
    bool exited = false; // by itself, not by a signal or the time limit
    int code = -1;
    std::string log;
};

// The game, headless, on `data`; killed after `seconds`.
RunResult runGame(const fs::path& data, const fs::path& save, const std::vector<std::string>& extra, int seconds) {
    const fs::path logFile = save / "log.txt";
    std::vector<std::string> args = {QUORBEL_GAME_PROGRAM, "--headless", "--mute", "--datadir", data.string(),
                                     "--savedir", save.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    RunResult result;
    const pid_t child = fork();
    if (child == 0) {
        FILE* out = std::freopen(logFile.c_str(), "w", stderr);
        if (out) dup2(fileno(stderr), STDOUT_FILENO);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (child < 0) return result;
    int status = 0;
    for (int waited = 0; waited < seconds * 20; ++waited) {
        if (waitpid(child, &status, WNOHANG) == child) {
            result.exited = WIFEXITED(status);
            result.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            result.log = readFile(logFile);
            return result;
        }
        usleep(50000);
    }
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    result.log = readFile(logFile) + "\n(killed: no end after " + std::to_string(seconds) + " s)";
    return result;
}

TEST(BadContent, NoSpoiltFileCrashesOrHangsTheGameAndEveryReadOneIsNamed) {
    const fs::path source = QUORBEL_DEFAULT_RESOURCE_ROOT;
    const char* mode = std::getenv("QUORBEL_BAD_CONTENT");
    const bool everything = mode && std::string(mode) == "all";
    const std::vector<Case> cases = allCases(source, everything);
    ASSERT_GT(cases.size(), 20u);

    // One copy of the tree per worker; each case spoils one file of its worker's copy and puts it back.
    const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 2u, 4u);
    const fs::path base = quorbel_test::makeTempDir("quorbel-bad-content");
    std::vector<std::string> failures(cases.size());
    std::atomic<size_t> next{0};
    std::vector<std::thread> threads;
    for (unsigned w = 0; w < workers; ++w) {
        threads.emplace_back([&, w] {
            const fs::path data = base / ("data" + std::to_string(w));
            const fs::path save = base / ("save" + std::to_string(w));
            fs::copy(source, data, fs::copy_options::recursive);
            for (size_t i = next++; i < cases.size(); i = next++) {
                const Case& c = cases[i];
                const fs::path path = data / c.file;
                const std::string original = readFile(path);
                spoil(path, c.spoil, original);
                // The sample plays one of the two runs per case (the files read on the way into
                // level 1 always that one); the full sweep plays both.
                std::vector<std::array<const char*, 1>> runs;
                if (everything || i % 2 == 0 || readOnTheWay(c.file)) runs.push_back({"level"});
                if (everything || (i % 2 == 1 && !readOnTheWay(c.file))) runs.push_back({"start"});
                for (const auto& run : runs) {
                    fs::remove_all(save);
                    fs::create_directories(save);
                    const bool level = std::string(run[0]) == "level";
                    // Into level 1: its loading screen takes 120 frames, then the board stands.
                    const std::vector<std::string> extra =
                        level ? std::vector<std::string>{"--level", "1", "--frames", "160"}
                              : std::vector<std::string>{"--frames", "30"};
                    const RunResult r = runGame(data, save, extra, 60);
                    std::string what = c.file + " " + spoilName(c.spoil) + ", " + run[0] + ": ";
                    if (!r.exited || r.code != 0)
                        failures[i] += what + "exit " + std::to_string(r.code) + "\n" + r.log.substr(0, 3000) + "\n";
                    else if (level && readOnTheWay(c.file) && r.log.find(c.file) == std::string::npos)
                        failures[i] += what + "nothing in the log names the file\n" + r.log.substr(0, 2000) + "\n";
                }
                writeFile(path, original);
            }
        });
    }
    for (auto& t : threads) t.join();
    for (const std::string& f : failures) EXPECT_TRUE(f.empty()) << f;
}

} // namespace
