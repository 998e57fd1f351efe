// The program itself, started as a player's machine would start it, headless.
//
// BM_HeadlessStartup runs `quorbel --headless --frames 18` (frame 18 is the first one that shows
// the start screen: the loading phase reads the catalogues, registers the animation files and
// builds the start screen) and times the process from start to exit. BM_BotLevels runs the bot
// over levels 1 to 15 with seed 1 once (on a new save folder) and reports attempts per second
// of wall time and of CPU time (the CPU figure is steadier on a busy machine).
//
//     build/bench/startup_bench --benchmark_counters_tabular=true
//
// QUORBEL_GAME=path/to/quorbel measures another build of the game (an older one, say) instead.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct RunResult {
    double wallSeconds = 0.0;
    double cpuSeconds = 0.0;
    int exitCode = -1;
};

/// Runs the game with `args`, its output to `outputPath`, and waits for it.
RunResult runGame(const std::vector<std::string>& args, const std::string& outputPath) {
    const char* other = std::getenv("QUORBEL_GAME");
    std::vector<std::string> all = {other && *other ? other : QUORBEL_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);

    RunResult r;
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage usage{};
        if (wait4(pid, &status, 0, &usage) == pid) {
            r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            r.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
        }
    }
    r.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    posix_spawn_file_actions_destroy(&files);
    return r;
}

std::string scratch(const char* name) {
    const auto dir = std::filesystem::temp_directory_path() / "quorbel-startup-bench";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

void BM_HeadlessStartup(benchmark::State& state) {
    const std::string save = scratch("save");
    double cpu = 0.0;
    for (auto _ : state) {
        std::filesystem::remove_all(save);
        const RunResult r = runGame({"--headless", "--frames", "18", "--savedir", save}, scratch("startup.txt"));
        if (r.exitCode != 0) {
            state.SkipWithError("the game did not start");
            return;
        }
        state.SetIterationTime(r.wallSeconds);
        cpu += r.cpuSeconds;
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1e3, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HeadlessStartup)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_BotLevels(benchmark::State& state) {
    const std::string output = scratch("bot.txt");
    // A new save folder each run: the bot's own temporary folder takes a random name, and one
    // left over from an earlier run would change what it plays.
    const std::string save = scratch("bot-save");
    RunResult r;
    for (auto _ : state) {
        std::filesystem::remove_all(save);
        r = runGame({"--headless", "--autoplay", "--levels", "1-15", "--seed", "1", "--savedir", save}, output);
        if (r.exitCode != 0) {
            state.SkipWithError("the bot run failed");
            return;
        }
        state.SetIterationTime(r.wallSeconds);
    }
    int attempts = 0;
    if (FILE* f = std::fopen(output.c_str(), "r")) {
        for (int c; (c = std::fgetc(f)) != EOF;) attempts += c == '\n';
        std::fclose(f);
    }
    state.counters["attempts"] = attempts;
    state.counters["attempts_per_s"] = r.wallSeconds > 0 ? attempts / r.wallSeconds : 0.0;
    state.counters["attempts_per_cpu_s"] = r.cpuSeconds > 0 ? attempts / r.cpuSeconds : 0.0;
}
BENCHMARK(BM_BotLevels)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
