#pragma once
#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warn = 2, Error = 3 };

/// Logging to stderr, with a level threshold and an optional sink (tests capture lines with it).
/// The format string is always a literal of the code; text from files goes in as a "%s" argument.
class Log {
public:
    static void write(LogLevel level, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    static void setLevel(LogLevel level);
    static LogLevel level();
    /// Receives every line at or above the level (without the trailing newline), in addition to
    /// stderr unless `alsoStderr` is false. Pass an empty function to remove.
    static void setSink(std::function<void(LogLevel, const std::string&)> sink, bool alsoStderr = true);
};

} // namespace engine

#define ELOG_DEBUG(...) ::engine::Log::write(::engine::LogLevel::Debug, __VA_ARGS__)
#define ELOG_INFO(...) ::engine::Log::write(::engine::LogLevel::Info, __VA_ARGS__)
#define ELOG_WARN(...) ::engine::Log::write(::engine::LogLevel::Warn, __VA_ARGS__)
#define ELOG_ERROR(...) ::engine::Log::write(::engine::LogLevel::Error, __VA_ARGS__)
