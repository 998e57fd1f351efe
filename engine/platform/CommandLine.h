#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/platform/RunOptions.h"

namespace engine {

/// The program's command line: the engine's flags (see RunOptions) plus flags the game's main
/// registers with their help text before parsing. Every flag is `--name` or `--name VALUE`
/// (`--name=VALUE` works too). An unknown flag, a missing value or a malformed number is an
/// error: parse() returns false with a message, and the caller prints it with helpText().
///
///     engine::CommandLine cl;
///     cl.addFlag("level", "N", "start in level N");
///     if (!cl.parse(argc, argv)) { fprintf(stderr, "%s\n%s", cl.error().c_str(), cl.helpText().c_str());
///     return 2; } int level = cl.intValue("level", 1);
class CommandLine {
public:
    CommandLine();

    /// Registers a game flag. `valueName` "" makes it a switch; otherwise it takes one value
    /// (repeating it keeps the last). Registering an engine flag's name again is ignored.
    void addFlag(const std::string& name, const std::string& valueName, const std::string& help);

    /// Parses argv[1..argc-1]. Returns false and sets error() on the first bad argument.
    bool parse(int argc, const char* const* argv);
    bool parse(const std::vector<std::string>& args);
    const std::string& error() const { return m_error; }

    const RunOptions& options() const { return m_options; }
    RunOptions& options() { return m_options; }

    /// Game flags: whether given, and their values ("" / the fallback when absent).
    bool has(const std::string& name) const;
    std::string value(const std::string& name, const std::string& fallback = "") const;
    /// The value as an integer; `fallback` when absent (values are checked when parsed only for
    /// engine flags, so a malformed one also gives the fallback).
    long long intValue(const std::string& name, long long fallback = 0) const;

    /// Sets a game flag's value as if it had been given (a replay brings its recording's level).
    void setValue(const std::string& name, const std::string& value) { m_gameValues[name] = value; }
    /// Every game flag given, by name (switches have the value "").
    const std::map<std::string, std::string>& gameValues() const { return m_gameValues; }

    /// Usage text listing every flag, engine and game, one per line.
    std::string helpText(const std::string& program = "quorbel") const;
    static std::string versionText();

    /// The command line of this run, once main has parsed it (nullptr before). The game's
    /// start-up reads its flags from here.
    static const CommandLine* current();
    static void setCurrent(const CommandLine* commandLine);

    /// Parses "WxH" (both 1..16384). Returns false when malformed.
    static bool parseSize(const std::string& text, int& width, int& height);
    /// Parses "FILE" or "FILE@FRAME" (FRAME >= 0).
    static bool parseScreenshot(const std::string& text, ScreenshotRequest& request);

private:
    struct Flag {
        std::string name;
        std::string valueName; ///< "" for a switch
        std::string help;
        bool engine = false;
    };
    const Flag* findFlag(const std::string& name) const;
    bool applyEngineFlag(const std::string& name, const std::string& value);

    std::vector<Flag> m_flags;
    std::map<std::string, std::string> m_gameValues;
    RunOptions m_options;
    std::string m_error;
};

} // namespace engine
