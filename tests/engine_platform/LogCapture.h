/*
 * Lets a test count and search log lines by installing itself as the log sink for its lifetime.
 * The destructor installs an empty sink and not the previous one, so captures must not overlap.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace quorbel_test {

/// Collects the log lines written while it lives (warnings and errors by default).
class LogCapture {
public:
    explicit LogCapture(engine::LogLevel atLeast = engine::LogLevel::Warn) {
        engine::Log::setSink(
            [this, atLeast](engine::LogLevel level, const std::string& line) {
                if (static_cast<int>(level) >= static_cast<int>(atLeast)) m_lines.push_back(line);
            },
            false);
    }
    ~LogCapture() { engine::Log::setSink({}); }
    // The sink's lambda holds this object's address, so a copy would not receive lines, and its
    // destructor would remove the sink of the original.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return m_lines; }
    size_t count() const { return m_lines.size(); }
    /// Lines containing `text`.
    size_t countContaining(const std::string& text) const {
        // Counts lines, not occurrences: a line with the text twice adds one.
        size_t n = 0;
        for (const auto& l : m_lines)
            if (l.find(text) != std::string::npos) ++n;
        return n;
    }
    std::string all() const {
        std::string s;
        for (const auto& l : m_lines)
            s += l + "\n";
        return s;
    }

private:
    std::vector<std::string> m_lines;
};

} // namespace quorbel_test
