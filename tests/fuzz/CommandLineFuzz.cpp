// The command line: the input's lines as the program's arguments, through every flag's parser
// (the engine's, the game's checks, the bot's and the report's). Whatever a parser accepts must
// be in its range; nothing is played.
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "../../main/GameMain.h"
#include "FuzzTarget.h"
#include "engine/platform/CommandLine.h"
#include "bot/AutoPlayer.h"
#include "bot/BalanceRunner.h"

namespace {

// Aborting is what makes the fuzzer keep the input as a failure; a plain return would count as a
// pass.
[[noreturn]] void finding(const char* what) {
    std::fprintf(stderr, "command line: %s\n", what);
    std::abort();
}

} // namespace

QUORBEL_FUZZ_TARGET(command_line) {
    quorbel_fuzz::setUpOnce();
    std::vector<std::string> args;
    const std::string text = quorbel_fuzz::text(data, size);
    // Splits at newlines, up to 64 arguments. The <= keeps an empty last piece: "a\n" gives "a"
    // and "", and an empty input gives one empty argument.
    for (size_t start = 0; start <= text.size() && args.size() < 64;) {
        size_t stop = text.find('\n', start);
        if (stop == std::string::npos) stop = text.size();
        args.push_back(text.substr(start, stop - start));
        start = stop + 1;
    }
    engine::CommandLine cl;
    cl.addFlag("demo", "NAME", "a demo");
    registerGameFlags(cl);
    if (!cl.parse(args)) return 0;
    const engine::RunOptions& o = cl.options();
    if (o.frames < -1) finding("--frames below 0");
    // A width of 0 skips the check, height included; otherwise both sides must lie in 1..16384.
    if (o.width != 0 && (o.width < 1 || o.width > 16384 || o.height < 1 || o.height > 16384)) finding("--size out of range");
    for (const auto& shot : o.screenshots)
        if (shot.path.empty() || shot.frame < -1) finding("--screenshot without a file or before frame 0");

    std::string error;
    if (!checkGameFlags(cl, error)) {
        if (error.empty()) finding("a refusal without a message");
        return 0;
    }
    if (cl.has("level")) {
        // Held as long long so that 2147483648, one past the largest int, is seen as too large
        // instead of being cut down to fit.
        const long long n = cl.intValue("level", 0);
        if (n < 1 || n > std::numeric_limits<int>::max()) finding("--level out of range accepted");
    }

    AutoPlayer::Options bot;
    error.clear();
    // The options are judged only if readFlags returns true and leaves error empty, which is why
    // error is cleared before each reader.
    if (AutoPlayer::readFlags(cl, bot, error) && error.empty()) {
        if (!bot.playFile && (bot.firstLevel < 1 || (bot.lastLevel != 0 && bot.lastLevel < bot.firstLevel)))
            finding("the bot's levels out of range");
        if (bot.seed != o.seed) finding("the bot's seed is not the run's");
    }
    BalanceRunner::Options report;
    error.clear();
    if (BalanceRunner::readFlags(cl, report, error) && error.empty()) {
        if (report.jobs < 1 || report.jobs > 1024) finding("--jobs out of range accepted");
        if (report.firstSeed > report.lastSeed) finding("--seeds out of order accepted");
        // Both ranges include their ends, so levels 2 to 5 count as 4. Seeds out of order have
        // already aborted above, so their difference is not negative here. An empty text from
        // tooManyAttempts means the number is accepted.
        if (report.playFile.empty() && report.lastLevel >= report.firstLevel &&
            !BalanceRunner::tooManyAttempts(static_cast<uint64_t>(report.lastLevel - report.firstLevel) + 1,
                                            static_cast<uint64_t>(report.lastSeed - report.firstSeed) + 1)
                 .empty())
            finding("a report of more attempts than it plays accepted");
    }
    return 0;
}
