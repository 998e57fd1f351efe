#pragma once
// Helpers shared by the data, progress and app test programs.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TestEnvironment.h"
#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

namespace shell_test {

/// A temporary resource root: files written into it are found by resource name while the object
/// lives; the previous roots come back afterwards.
class TempResources {
public:
    TempResources() : m_dir(quorbel_test::makeTempDir("quorbel-res")) {
        auto* files = engine::FileUtils::getInstance();
        m_previous = files->getResourceRoots();
        files->setResourceRoots({m_dir});
    }
    ~TempResources() { engine::FileUtils::getInstance()->setResourceRoots(m_previous); }
    TempResources(const TempResources&) = delete;
    TempResources& operator=(const TempResources&) = delete;

    /// Writes `content` (bytes as given) under the resource name `name`.
    void write(const std::string& name, const std::string& content) const {
        std::filesystem::path p = std::filesystem::path(m_dir) / name;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out << content;
    }
    void remove(const std::string& name) const {
        std::error_code ec;
        std::filesystem::remove(std::filesystem::path(m_dir) / name, ec);
    }
    const std::string& dir() const { return m_dir; }

private:
    std::string m_dir;
    std::vector<std::string> m_previous;
};

/// Collects log lines while it lives.
class LogCapture {
public:
    LogCapture() {
        engine::Log::setSink([this](engine::LogLevel, const std::string& line) { m_lines.push_back(line); }, false);
    }
    ~LogCapture() { engine::Log::setSink({}); }
    const std::vector<std::string>& lines() const { return m_lines; }
    /// Lines that contain `text`.
    int count(const std::string& text) const {
        int n = 0;
        for (const auto& l : m_lines)
            if (l.find(text) != std::string::npos) ++n;
        return n;
    }
    void clear() { m_lines.clear(); }

private:
    std::vector<std::string> m_lines;
};

inline std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace shell_test

#include "app/AppDelegate.h"
#include "kit/BGMControl.h"
#include "data/DownQuorbelCSV.h"
#include "data/HCSVFile.h"
#include "data/KelvoCSVData.h"
#include "data/KelvoJsonData.h"
#include "data/QuorbelCSVData.h"
#include "data/UiConfigDec.h"
#include "data/UpQuorbelCSV.h"
#include "engine/events/NotificationCenter.h"
#include "platform/Analytics.h"
#include "progress/GlobalData.h"
#include "progress/UserData.h"
#include "rules/GB2ShapeCache.h"

namespace shell_test {

/// Drops every singleton of the game's shell, data and progress code, so a test starts as a
/// fresh process would (the key-value store itself is left alone).
inline void resetShellSingletons() { AppDelegate::destroyGameSingletons(); }

} // namespace shell_test
