// Every shipped level through the editor's writer: read, written, read again, it is the same
// level; every shipped level passes the checks the editor makes before it saves, and comes back
// from its level code.
#include <gtest/gtest.h>

#include "ContentFiles.h"
#include "data/KelvoJsonData.h"
#include "data/LevelChecks.h"
#include "data/LevelCode.h"
#include "data/LevelWriter.h"

using namespace content_check;

namespace {

// Sends each level file through two round trips, text to level to text and level to code to level,
// and compares the levels field by field with expectSameLevel. That helper asserts that list sizes
// agree before it indexes both lists with one counter; a size mismatch leaves the helper early,
// but the calling test goes on. A level that fails to parse, write or read back ends its test,
// since nothing after it would have valid input.
void expectSameLevel(const LevelContent& a, const LevelContent& b, const std::string& name) {
    SCOPED_TRACE(name);
    ASSERT_EQ(a.bubbleList.size(), b.bubbleList.size());
    for (size_t i = 0; i < a.bubbleList.size(); ++i) {
        const LEVELDATA &x = a.bubbleList[i], &y = b.bubbleList[i];
        EXPECT_TRUE(x.key == y.key && x.x == y.x && x.y == y.y && x.T == y.T && x.I == y.I && x.C == y.C && x.F == y.F)
            << "cell " << i;
    }
    ASSERT_EQ(a.tileList.size(), b.tileList.size());
    for (size_t i = 0; i < a.tileList.size(); ++i)
        EXPECT_TRUE(a.tileList[i].key == b.tileList[i].key && a.tileList[i].x == b.tileList[i].x &&
                    a.tileList[i].y == b.tileList[i].y && a.tileList[i].T == b.tileList[i].T)
            << "tile " << i;
    // For subList only the number of entries is compared here.
    ASSERT_EQ(a.subList.size(), b.subList.size());
    ASSERT_EQ(a.chanceList.size(), b.chanceList.size());
    for (size_t i = 0; i < a.chanceList.size(); ++i)
        EXPECT_TRUE(a.chanceList[i].Key == b.chanceList[i].Key && a.chanceList[i].P == b.chanceList[i].P) << "chance " << i;
    EXPECT_EQ(a.star1, b.star1);
    EXPECT_EQ(a.star2, b.star2);
    EXPECT_EQ(a.star3, b.star3);
    EXPECT_EQ(a.levelType, b.levelType);
    EXPECT_EQ(a.levelNumber, b.levelNumber);
    EXPECT_EQ(a.levelKey, b.levelKey);
    EXPECT_EQ(a.ballNumber, b.ballNumber);
}

} // namespace

TEST(ContentLevelWriter, EveryShippedLevelSurvivesTheWriterUnchanged) {
    const std::vector<std::string> files = listResources("LeveMesag", ".json");
    // The two tests below loop over the same list without this guard, so this is where an empty
    // folder shows up.
    ASSERT_FALSE(files.empty());
    for (const std::string& name : files) {
        const std::string original = readText(name);
        LevelContent read;
        ASSERT_TRUE(KelvoJsonData::parseLevel(original, name, read)) << name;
        const std::string written = LevelWriter::toText(read);
        LevelContent again;
        // Parsed under the same name as the original, so a difference between the two levels can
        // only come from the text.
        ASSERT_TRUE(KelvoJsonData::parseLevel(written, name, again)) << name;
        expectSameLevel(read, again, name);
        // Saved again without a change, the file stays byte for byte what it was.
        EXPECT_EQ(LevelWriter::toText(again), written) << name;
    }
}

TEST(ContentLevelWriter, EveryShippedLevelPassesTheEditorsChecks) {
    for (const std::string& name : listResources("LeveMesag", ".json")) {
        LevelContent level;
        ASSERT_TRUE(KelvoJsonData::parseLevel(readText(name), name, level)) << name;
        const std::vector<std::string> faults = LevelChecks::check(level);
        // Only the first fault is printed, so a level may have more than the message shows.
        EXPECT_TRUE(faults.empty()) << name << ": " << (faults.empty() ? "" : faults.front());
    }
}

TEST(ContentLevelWriter, EveryShippedLevelComesBackFromItsCode) {
    for (const std::string& name : listResources("LeveMesag", ".json")) {
        LevelContent level;
        ASSERT_TRUE(KelvoJsonData::parseLevel(readText(name), name, level)) << name;
        std::string code, error;
        ASSERT_TRUE(LevelCode::make(level, code, error)) << name << ": " << error;
        LevelCode::Contents back;
        ASSERT_TRUE(LevelCode::read(code, back, error)) << name << ": " << error;
        expectSameLevel(level, back.level, name);
        // Applies the level's own equality after the field checks, which name the differing part
        // first.
        EXPECT_TRUE(back.level == level) << name;
    }
}
