/*
 * Turns each game event into one JSON line appended to a local file. The public calls build only
 * the inner members, quoting text and leaving numbers bare, and hand them to writeLine, which adds
 * the time and the braces. The file is opened afresh for every line, so nothing is buffered
 * between calls and no call has to come first.
 */
#include "platform/Analytics.h"

#include <cctype>
#include <fstream>

#include "engine/base/Clock.h"
#include "engine/base/JsonText.h"
#include "engine/base/Log.h"
#include "engine/base/SharedInstance.h"
#include "engine/storage/FileUtils.h"

namespace {

// Accepts exactly 24 hex digits in either case. The cast matters because isxdigit is undefined for
// negative char values.
bool isHexKey(const std::string& key) {
    if (key.size() != 24) return false;
    for (char c : key)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}
} // namespace

Analytics* Analytics::getInstance() { return engine::SharedInstance<Analytics>::get(); }

void Analytics::destroyInstance() { engine::SharedInstance<Analytics>::destroy(); }

// Resolved on every write, so a path set later takes effect from the next line.
std::string Analytics::getFilePath() const {
    if (!m_filePath.empty()) return m_filePath;
    return engine::FileUtils::getInstance()->getWritablePath() + "analytics.jsonl";
}

// The engine:: qualifier is needed: without it the member would call itself.
std::string Analytics::jsonQuote(const std::string& text) { return engine::jsonQuote(text); }

// `members` must already be valid JSON members without braces: startLevel("7") ends up as
// {"t":1234,"type":"level_start","level":"7"} when the clock reads 1234.
void Analytics::writeLine(const std::string& members) {
    const std::string path = getFilePath();
    std::ofstream file(path, std::ios::app | std::ios::binary);
    if (!file) {
        // Static, so the warning appears once per process, however many events are dropped.
        static bool logged = false;
        if (!logged) ELOG_WARN("analytics file \"%s\" cannot be written; events are dropped", path.c_str());
        logged = true;
        return;
    }
    file << "{\"t\":" << engine::Clock::nowMs() << ',' << members << "}\n";
}

void Analytics::start(const std::string& appKey, const std::string& channel) {
    m_started = true;
    if (!appKey.empty() && !isHexKey(appKey))
        ELOG_WARN("the analytics application key is not 24 hexadecimal characters; it is kept as given");
    // The key itself is never written out; the line only tells whether one was configured.
    writeLine("\"type\":\"start\",\"channel\":" + jsonQuote(channel) +
              ",\"key_set\":" + (appKey.empty() ? "false" : "true"));
}

void Analytics::startLevel(const std::string& level) {
    writeLine("\"type\":\"level_start\",\"level\":" + jsonQuote(level));
}

void Analytics::finishLevel(const std::string& level) {
    writeLine("\"type\":\"level_finish\",\"level\":" + jsonQuote(level));
}

void Analytics::failLevel(const std::string& level) {
    writeLine("\"type\":\"level_fail\",\"level\":" + jsonQuote(level));
}

void Analytics::event(const std::string& eventId, const std::string& label, int value) {
    writeLine("\"type\":\"event\",\"event\":" + jsonQuote(eventId) + ",\"label\":" + jsonQuote(label) +
              ",\"value\":" + std::to_string(value));
}

void Analytics::setUserLevel(int level) {
    writeLine("\"type\":\"user_level\",\"level\":" + std::to_string(level));
}

void Analytics::applicationDidEnterBackground() { writeLine("\"type\":\"background\""); }

void Analytics::applicationWillEnterForeground() { writeLine("\"type\":\"foreground\""); }
