/*
 * Divides the levels 1..levelCount into consecutive ranges without gaps or overlaps. load gets the
 * file's text, fromText accepts listed entries for as long as each starts right after the one
 * before, and appendDefaults fills what is left. The running value next carries that rule from
 * entry to entry and tells appendDefaults where to begin. indexOf searches the finished list.
 */
#include "data/MapChapters.h"

#include <algorithm>

#include <rapidjson/document.h>

#include "data/JsonFields.h"
#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

namespace {

// fromText clips the level count to this, which bounds the default chapters and keeps sums such as
// c.last + 1 far from int overflow.
constexpr int MAX_LEVEL = 100000;

// text[n] is the first byte dropped. With most = 40 and a two-byte character at bytes 39 and 40,
// text[40] is a continuation byte, so n steps back to 39 and the whole character goes.
std::string cut(std::string text, size_t most) {
    if (text.size() <= most) return text;
    // Never end inside a UTF-8 sequence.
    size_t n = most;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    text.resize(n);
    return text;
}

} // namespace

void MapChapters::appendDefaults(std::vector<MapChapter>& chapters, int firstLevel, int levelCount) {
    for (int first = firstLevel; first <= levelCount; first += DEFAULT_SIZE) {
        MapChapter c;
        // Numbering counts the chapters already in the list: after three listed ones the first
        // default is "Chapter 4".
        c.name = "Chapter " + std::to_string(chapters.size() + 1);
        c.first = first;
        c.last = std::min(levelCount, first + DEFAULT_SIZE - 1);
        chapters.push_back(c);
    }
}

std::vector<MapChapter> MapChapters::fromText(const std::string& text, int levelCount, const std::string& fileName) {
    std::vector<MapChapter> chapters;
    if (levelCount <= 0) return chapters;
    levelCount = std::min(levelCount, MAX_LEVEL);
    rapidjson::Document doc;
    doc.Parse<rapidjson::kParseIterativeFlag>(text.c_str());
    const rapidjson::Value* list = nullptr;
    JsonFields f(fileName);
    if (doc.HasParseError() || !doc.IsObject()) {
        ELOG_WARN("map chapters file \"%s\" is %s; the map shows chapters of %d levels", fileName.c_str(),
                  text.empty() ? "missing or empty" : "not a JSON object", DEFAULT_SIZE);
    } else {
        list = f.getArray(doc, "chapters");
        if (!list) f.fault("chapters", "is missing (chapters of ten levels are shown)");
    }
    int next = 1; // the first level the next chapter must start at
    if (list) {
        for (const auto& e : list->GetArray()) {
            if (next > levelCount) break; // the rest lie past the configured levels
            if (static_cast<int>(chapters.size()) >= MAX_CHAPTERS) {
                f.fault("chapters", "holds more chapters than the map shows (the rest are dropped)");
                break;
            }
            if (!e.IsObject()) {
                f.fault("chapters", "holds an entry that is not an object (the rest are dropped)");
                break;
            }
            MapChapter c;
            c.first = f.getIntIn(e, "first", 1, MAX_LEVEL, 0);
            c.last = f.getIntIn(e, "last", 1, MAX_LEVEL, 0);
            // A 0 in either field also ends the list: next is at least 1, so first = 0 cannot
            // match it, and last = 0 lies below first.
            if (c.first != next || c.last < c.first) {
                f.fault("chapters", "holds a level range that does not follow the one before (the rest are dropped)");
                break;
            }
            // With 25 levels an entry 21..40 becomes 21..25; next is then 26 and appendDefaults
            // adds nothing.
            c.last = std::min(c.last, levelCount);
            c.name = cut(f.getString(e, "name"), MAX_NAME);
            if (c.name.empty()) c.name = "Chapter " + std::to_string(chapters.size() + 1);
            c.idea = cut(f.getString(e, "idea"), MAX_IDEA);
            chapters.push_back(c);
            next = c.last + 1;
        }
    }
    appendDefaults(chapters, next, levelCount);
    return chapters;
}

std::vector<MapChapter> MapChapters::load(int levelCount) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string text = files->isFileExist(FILE) ? files->getStringFromFile(FILE) : std::string();
    return fromText(text, levelCount, FILE);
}

int MapChapters::indexOf(const std::vector<MapChapter>& chapters, int level) {
    for (size_t i = 0; i < chapters.size(); ++i)
        if (level >= chapters[i].first && level <= chapters[i].last) return static_cast<int>(i);
    return -1;
}
