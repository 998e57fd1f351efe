#pragma once
#include <map>
#include <memory>
#include <string>

namespace engine {

class Widget;

/// Loads layout files (README.md beside this header) into widget trees. A file is read and
/// parsed once and kept until purge(); every call builds a fresh tree from it. A missing or
/// malformed file gives an empty panel and one log line naming the file (once until purged).
/// Loading a file also registers its animations with the LayoutAnimationManager.
class WidgetReader {
public:
    static WidgetReader* getInstance();
    static void destroyInstance();

    /// A new widget tree (autoreleased, never nullptr) from the layout file `name`.
    Widget* widgetFromFile(const std::string& name);
    /// A tree from JSON text; `nameForLog` names it in log lines and animation registration.
    Widget* widgetFromJsonText(const std::string& text, const std::string& nameForLog);
    /// Forgets the parsed files (the game calls it when a screen leaves the stage).
    void purge();
    bool isCached(const std::string& name) const { return m_cache.count(name) != 0; }

    struct Parsed;

private:
    WidgetReader() = default;
    ~WidgetReader();
    std::shared_ptr<Parsed> parse(const std::string& text, const std::string& nameForLog);
    std::map<std::string, std::shared_ptr<Parsed>> m_cache;
};

} // namespace engine
