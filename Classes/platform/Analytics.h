#pragma once
#include <cstdint>
#include <string>

namespace engine {
template <class T> class SharedInstance;
}

/// Level and event analytics, kept locally: every call appends one JSON line to
/// "<writable path>/analytics.jsonl" (FileUtils::getWritablePath). Nothing is ever sent
/// anywhere. Lines look like {"t":1234,"type":"event","event":"into_level","label":"level_id","value":3}
/// with t in engine::Clock milliseconds.
class Analytics {
public:
    static Analytics* getInstance();
    static void destroyInstance();

    /// Starts the session with the application key (the build setting QUORBEL_ANALYTICS_KEY,
    /// 24 hex characters or empty) and the channel. Before start, calls are still recorded.
    void start(const std::string& appKey, const std::string& channel);
    void startLevel(const std::string& level);
    void finishLevel(const std::string& level);
    void failLevel(const std::string& level);
    void event(const std::string& eventId, const std::string& label, int value);
    void setUserLevel(int level);
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();

    /// Where lines go; "" (the default) means "<writable path>/analytics.jsonl" at each write.
    void setFilePath(const std::string& path) { m_filePath = path; }
    std::string getFilePath() const;

    /// A JSON string literal (with quotes) of `text`, escaping what JSON requires.
    static std::string jsonQuote(const std::string& text);

private:
    friend class engine::SharedInstance<Analytics>;
    Analytics() = default;
    void writeLine(const std::string& members);

    std::string m_filePath;
    bool m_started = false;
};
