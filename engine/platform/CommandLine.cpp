/*
 * Turns program arguments into a RunOptions and a map of game flag values, driven by one table of
 * known flags. The constructor fills the table with the engine's flags and addFlag() adds the
 * game's, which has to happen before parse(), since a name not yet in the table is an error.
 * parse() splits each argument into name and value, then hands engine flags to applyEngineFlag(),
 * which checks them, and stores game flags as raw text that intValue() converts only when asked.
 * The same table also produces the help text.
 */
#include "engine/platform/CommandLine.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

#include "engine/storage/FileUtils.h"

namespace engine {

namespace {

// Returned by reference so that setCurrent() can assign through it. The pointer is not owned: the
// object it names must live as long as it is set here.
const CommandLine*& currentSlot() {
    static const CommandLine* current = nullptr;
    return current;
}

/// A whole decimal integer in [lo, hi].
bool parseInteger(const std::string& text, long long lo, long long hi, long long& out) {
    // Without this, strtoll would give 0 for "" with `end` at the terminator, and an empty text
    // would pass as the number 0.
    if (text.empty()) return false;
    // strtoll sets errno on overflow but does not clear it on success, so an old error would make
    // a good number fail.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    // `end` must have reached the terminator: "12x" stops at the x and is refused. `out` is
    // written only on success, so callers keep their old value otherwise.
    if (errno != 0 || !end || *end != '\0' || v < lo || v > hi) return false;
    out = v;
    return true;
}

} // namespace

CommandLine::CommandLine() {
    // The order here is the order in the help. The last field marks an engine flag, and each such
    // name needs its branch in applyEngineFlag(), which accepts a name it does not know without
    // doing anything.
    m_flags = {
        {"help", "", "show this help and exit", true},
        {"version", "", "print the version and exit", true},
        {"headless", "", "run without a window: fixed 1/60 s frames as fast as possible", true},
        {"windowed", "", "open a window (the default; overrides --fullscreen)", true},
        {"fullscreen", "", "open full screen", true},
        {"mute", "", "no music and no sound effects", true},
        {"savedir", "DIR",
         "keep the player's progress in DIR (default: $QUORBEL_SAVEDIR or the user's data folder)", true},
        {"datadir", "DIR", "read the game's resources from DIR (default: " + FileUtils::defaultResourceRoot() + ")", true},
        {"frames", "N", "stop after N frames (headless default: 600)", true},
        {"seed", "S", "seed of the random source (default: 1)", true},
        {"script", "FILE", "play timed input from FILE (window and headless)", true},
        {"record", "FILE", "write this session's input to FILE, with what a replay needs to start the same", true},
        {"replay", "FILE", "play a recording back from the same start (window and headless)", true},
        {"screenshot", "FILE[@FRAME]", "save a PNG after FRAME (default: the last frame); repeatable", true},
        {"dump-scene", "FILE", "write the scene graph as JSON at the end (window and headless)", true},
        {"frame-stats", "",
         "print what the frames cost at the end: update, physics, drawing, presenting, pixels drawn "
         "(headless: every frame is drawn as the window draws it)",
         true},
        {"size", "WxH", "simulated screen size headless (default 720x1280), window size otherwise (450x800)",
         true},
    };
}

void CommandLine::addFlag(const std::string& name, const std::string& valueName, const std::string& help) {
    if (name.empty()) return;
    if (const Flag* f = findFlag(name)) {
        if (f->engine) return;
        // findFlag() gives only a const pointer, so the entry is looked up again to be replaced in
        // place, keeping its position in the help.
        for (auto& flag : m_flags)
            if (flag.name == name) flag = Flag{name, valueName, help, false};
        return;
    }
    m_flags.push_back(Flag{name, valueName, help, false});
}

// The pointer leads into m_flags and is good only until addFlag() grows the vector.
const CommandLine::Flag* CommandLine::findFlag(const std::string& name) const {
    for (const auto& f : m_flags)
        if (f.name == name) return &f;
    return nullptr;
}

bool CommandLine::parse(int argc, const char* const* argv) {
    std::vector<std::string> args;
    // Starts at 1 because argv[0] is the program's name. A null entry becomes "", which parse()
    // then refuses as an unexpected argument.
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i] ? argv[i] : "");
    return parse(args);
}

bool CommandLine::parse(const std::vector<std::string>& args) {
    // Only the error is reset. Options and game values from an earlier call, or from arguments
    // before a bad one, stay set.
    m_error.clear();
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // The length test also refuses a bare "--", which has no name.
        if (arg.size() < 3 || arg.compare(0, 2, "--") != 0) {
            m_error = "unexpected argument \"" + arg + "\" (flags start with --)";
            return false;
        }
        std::string name = arg.substr(2);
        std::string value;
        bool inlineValue = false;
        // The first '=' splits, so "--script=a=b.txt" gives the value "a=b.txt".
        if (size_t eq = name.find('='); eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
            inlineValue = true;
        }
        const Flag* flag = findFlag(name);
        if (!flag) {
            m_error = "unknown flag --" + name;
            return false;
        }
        if (flag->valueName.empty()) {
            // Tests for the '=' rather than for a value, so "--mute=" is refused too.
            if (inlineValue) {
                m_error = "--" + name + " takes no value";
                return false;
            }
        } else if (!inlineValue) {
            if (i + 1 >= args.size()) {
                m_error = "--" + name + " needs a value: --" + name + " " + flag->valueName;
                return false;
            }
            // The next argument is taken whatever it looks like, so a negative number such as
            // "--level -3" works for a game flag.
            value = args[++i];
        }
        if (flag->engine) {
            if (!applyEngineFlag(name, value)) return false;
        } else {
            // A switch is stored with "", and has() looks for the key alone.
            m_gameValues[name] = value;
        }
    }
    return true;
}

bool CommandLine::applyEngineFlag(const std::string& name, const std::string& value) {
    RunOptions& o = m_options;
    long long n = 0;
    if (name == "help") {
        o.help = true;
    } else if (name == "version") {
        o.version = true;
    } else if (name == "headless") {
        o.headless = true;
    } else if (name == "windowed") {
        // Each of the two clears the other, so the last one given wins.
        o.windowed = true;
        o.fullscreen = false;
    } else if (name == "fullscreen") {
        o.fullscreen = true;
        o.windowed = false;
    } else if (name == "mute") {
        o.mute = true;
    } else if (name == "frame-stats") {
        o.frameStats = true;
    } else if (name == "savedir" || name == "datadir" || name == "script" || name == "dump-scene" ||
               name == "record" || name == "replay") {
        // An empty path in the options means the flag was not given, so "--script=" would
        // otherwise be silently ignored.
        if (value.empty()) {
            m_error = "--" + name + " needs a non-empty value";
            return false;
        }
        if (name == "savedir") o.saveDir = value;
        if (name == "datadir") o.dataDir = value;
        if (name == "script") o.scriptPath = value;
        if (name == "record") o.recordPath = value;
        if (name == "replay") o.replayPath = value;
        if (name == "dump-scene") o.dumpScenePath = value;
    } else if (name == "frames") {
        if (!parseInteger(value, 0, std::numeric_limits<int64_t>::max(), n)) {
            m_error = "--frames wants a whole number of frames, not \"" + value + "\"";
            return false;
        }
        o.frames = n;
    } else if (name == "seed") {
        if (!parseInteger(value, 0, std::numeric_limits<uint32_t>::max(), n)) {
            m_error = "--seed wants a number from 0 to 4294967295, not \"" + value + "\"";
            return false;
        }
        // The range check above makes this cast lossless.
        o.seed = static_cast<uint32_t>(n);
        o.seedGiven = true;
    } else if (name == "screenshot") {
        ScreenshotRequest req;
        if (!parseScreenshot(value, req)) {
            m_error = "--screenshot wants FILE or FILE@FRAME, not \"" + value + "\"";
            return false;
        }
        o.screenshots.push_back(req);
    } else if (name == "size") {
        if (!parseSize(value, o.width, o.height)) {
            m_error = "--size wants WxH such as 720x1280, not \"" + value + "\"";
            return false;
        }
    }
    return true;
}

bool CommandLine::parseSize(const std::string& text, int& width, int& height) {
    // Splits at the first x; in "720x1280x2" the height text "1280x2" then fails as a number.
    size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    long long w = 0, h = 0;
    if (!parseInteger(text.substr(0, x), 1, 16384, w) || !parseInteger(text.substr(x + 1), 1, 16384, h))
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool CommandLine::parseScreenshot(const std::string& text, ScreenshotRequest& request) {
    size_t at = text.rfind('@');
    std::string path = text;
    int64_t frame = -1;
    if (at != std::string::npos) {
        long long n = 0;
        // Only a trailing "@digits" is a frame; any other '@' belongs to the file name.
        if (parseInteger(text.substr(at + 1), 0, std::numeric_limits<int64_t>::max(), n)) {
            path = text.substr(0, at);
            frame = n;
        }
    }
    // "@5" leaves no file name once the frame is cut off.
    if (path.empty()) return false;
    request.path = path;
    request.frame = frame;
    return true;
}

bool CommandLine::has(const std::string& name) const {
    return m_gameValues.count(name) != 0;
}

std::string CommandLine::value(const std::string& name, const std::string& fallback) const {
    auto it = m_gameValues.find(name);
    return it == m_gameValues.end() ? fallback : it->second;
}

long long CommandLine::intValue(const std::string& name, long long fallback) const {
    long long n = 0;
    auto it = m_gameValues.find(name);
    if (it == m_gameValues.end()) return fallback;
    // The full range is allowed, so only text that is no whole number or overflows gives the
    // fallback.
    return parseInteger(it->second, std::numeric_limits<long long>::min(),
                        std::numeric_limits<long long>::max(), n)
               ? n
               : fallback;
}

std::string CommandLine::helpText(const std::string& program) const {
    std::string text = "Usage: " + program + " [flags]\n\nQuorbel, a bubble shooter on a physics board.\n\n";
    auto section = [&](bool engine, const char* title) {
        std::string lines;
        for (const auto& f : m_flags) {
            if (f.engine != engine) continue;
            std::string left = "  --" + f.name + (f.valueName.empty() ? "" : " " + f.valueName);
            // Help starts at column 30: "  --seed S" has 10 characters and gets 20 spaces. A
            // longer left part gets two spaces instead, so the texts never touch.
            if (left.size() < 30)
                left.resize(30, ' ');
            else
                left += "  ";
            lines += left + f.help + "\n";
        }
        // A section without flags leaves out its title as well.
        if (!lines.empty()) text += std::string(title) + ":\n" + lines + "\n";
    };
    section(true, "Flags");
    section(false, "Game flags");
    return text;
}

std::string CommandLine::versionText() {
    return std::string("quorbel ") + QUORBEL_VERSION;
}

const CommandLine* CommandLine::current() {
    return currentSlot();
}
void CommandLine::setCurrent(const CommandLine* commandLine) {
    currentSlot() = commandLine;
}

} // namespace engine
