// The map's chapter list: the shipped file, and what a damaged one gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/MapChapters.h"
#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

namespace {

// Puts the chapters in one line, such as "1-10 11-20", so one comparison covers their number,
// order and limits. No chapters give an empty text.
std::string ranges(const std::vector<MapChapter>& chapters) {
    std::string s;
    for (const MapChapter& c : chapters) s += (s.empty() ? "" : " ") + std::to_string(c.first) + "-" + std::to_string(c.last);
    return s;
}

TEST(MapChapters, TheShippedChaptersHoldEveryLevelOnce) {
    // The root has to be set before load, which finds the shipped file through it.
    engine::FileUtils::getInstance()->setResourceRoots({QUORBEL_DEFAULT_RESOURCE_ROOT});
    const std::vector<MapChapter> chapters = MapChapters::load(100);
    ASSERT_EQ(chapters.size(), 10u);
    EXPECT_EQ(ranges(chapters), "1-10 11-20 21-30 31-40 41-50 51-60 61-70 71-80 81-90 91-100");
    for (const MapChapter& c : chapters) {
        EXPECT_FALSE(c.name.empty());
        EXPECT_FALSE(c.idea.empty()) << c.name;
        EXPECT_EQ(c.name.find("Chapter "), std::string::npos) << "a shipped chapter has its own name";
    }
    // Levels count from 1 and chapters from 0, so level 100 is in chapter 9. A level that no
    // chapter holds gives -1.
    EXPECT_EQ(MapChapters::indexOf(chapters, 1), 0);
    EXPECT_EQ(MapChapters::indexOf(chapters, 100), 9);
    EXPECT_EQ(MapChapters::indexOf(chapters, 101), -1);
}

TEST(MapChapters, DamagedFilesGiveChaptersOfTenWithOneLogLine) {
    const std::string longName(300, 'n');
    // Chapters are kept up to the first bad one, and the levels after them are filled in tens from
    // where they stop. In "a gap", A ends at 4 and B starts at 6, so B is dropped and 5-12 is
    // filled in, with one log line. Running short of the levels or past them is no damage and logs
    // nothing: with 50 levels, 1-80 is cut to 1-50 and 81-90 goes.
    struct Case {
        const char* what;
        std::string text;
        int levels;
        std::string ranges;
        std::string firstName;
        int logLines;
    } cases[] = {
        {"missing", "", 25, "1-10 11-20 21-25", "Chapter 1", 1},
        {"not JSON", "{chapters", 10, "1-10", "Chapter 1", 1},
        {"no list", R"({"chapter": []})", 10, "1-10", "Chapter 1", 1},
        {"good, then short of the levels",
         R"({"chapters": [{"name": "A", "idea": "a", "first": 1, "last": 4}, {"name": "B", "first": 5, "last": 12}]})", 30,
         "1-4 5-12 13-22 23-30", "A", 0},
        {"a gap", R"({"chapters": [{"name": "A", "first": 1, "last": 4}, {"name": "B", "first": 6, "last": 9}]})", 12,
         "1-4 5-12", "A", 1},
        {"backwards", R"({"chapters": [{"name": "A", "first": 1, "last": 0}]})", 5, "1-5", "Chapter 1", 1},
        {"a fraction and a text", R"({"chapters": [{"name": "A", "first": 1.5, "last": "9"}]})", 5, "1-5", "Chapter 1", 1},
        {"past the levels", R"({"chapters": [{"name": "A", "first": 1, "last": 80}, {"name": "B", "first": 81, "last": 90}]})",
         50, "1-50", "A", 0},
        {"a huge number", R"({"chapters": [{"name": "A", "first": 1, "last": 1e300}]})", 5, "1-5", "Chapter 1", 1},
        {"no name, a long one",
         R"({"chapters": [{"first": 1, "last": 2}, {"name": ")" + longName + R"(", "first": 3, "last": 4}]})", 4, "1-2 3-4",
         "Chapter 1", 0},
        {"no levels", R"({"chapters": []})", 0, "", "", 0},
    };
    for (const Case& c : cases) {
        int lines = 0;
        engine::Log::setSink([&lines](engine::LogLevel, const std::string&) { ++lines; }, false);
        const std::vector<MapChapter> chapters = MapChapters::fromText(c.text, c.levels, "map.json");
        // The sink holds a reference to lines, which ends with this pass of the loop, so it is
        // taken out before anything else can log.
        engine::Log::setSink({});
        EXPECT_EQ(ranges(chapters), c.ranges) << c.what;
        EXPECT_EQ(chapters.empty() ? "" : chapters[0].name, c.firstName) << c.what;
        EXPECT_EQ(lines, c.logLines) << c.what;
        // Holds for every case, but matters for the 300-letter name, which must come back no
        // longer than MAX_NAME.
        for (const MapChapter& ch : chapters) EXPECT_LE(ch.name.size(), MapChapters::MAX_NAME) << c.what;
    }
}

} // namespace
