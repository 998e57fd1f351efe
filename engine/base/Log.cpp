/*
 * Formats printf-style messages that reach the level threshold and hands each finished line to
 * stderr, to a sink or to both. Level, sink and the stderr flag are one process-wide state, which
 * setLevel() and setSink() change for later writes.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace engine {

namespace {
struct LogState {
    LogLevel level = LogLevel::Info;
    std::function<void(LogLevel, const std::string&)> sink;
    bool alsoStderr = true;
};

LogState& state() {
    static LogState s;
    return s;
}

const char* levelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return "debug";
    case LogLevel::Info:
        return "info";
    case LogLevel::Warn:
        return "warn";
    case LogLevel::Error:
        return "error";
    }
    return "?";
}
} // namespace

void Log::write(LogLevel level, const char* fmt, ...) {
    LogState& s = state();
    // Tested before formatting, so a suppressed message costs almost nothing.
    if (static_cast<int>(level) < static_cast<int>(s.level) || fmt == nullptr) return;

    // Formatted into a buffer sized by a first pass, so long lines are never cut.
    char small[256];
    std::string line;
    va_list args;
    va_start(args, fmt);
    va_list copy;
    // The first vsnprintf uses up args, so a second pass needs its own copy.
    va_copy(copy, args);
    int n = std::vsnprintf(small, sizeof small, fmt, args);
    va_end(args);
    // A negative result is a formatting error; the raw format is logged instead of losing the
    // message.
    if (n < 0) {
        line = fmt;
    } else if (static_cast<size_t>(n) < sizeof small) {
        // n excludes the terminating zero: 255 characters still fit here, 256 take the branch
        // below.
        line.assign(small, static_cast<size_t>(n));
    } else {
        std::vector<char> big(static_cast<size_t>(n) + 1);
        std::vsnprintf(big.data(), big.size(), fmt, copy);
        line.assign(big.data(), static_cast<size_t>(n));
    }
    va_end(copy);
    while (!line.empty() && line.back() == '\n')
        line.pop_back();

    // Without a sink the line goes to stderr even if alsoStderr is false, so it is not lost.
    if (s.alsoStderr || !s.sink) std::fprintf(stderr, "[%s] %s\n", levelName(level), line.c_str());
    if (s.sink) s.sink(level, line);
}

void Log::setLevel(LogLevel level) {
    state().level = level;
}

LogLevel Log::level() {
    return state().level;
}

void Log::setSink(std::function<void(LogLevel, const std::string&)> sink, bool alsoStderr) {
    state().sink = std::move(sink);
    state().alsoStderr = alsoStderr;
}

} // namespace engine
