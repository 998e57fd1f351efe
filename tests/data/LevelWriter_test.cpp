// The level writer writes only what the level reader reads back as it was: every field of every
// record at the ends of what the reader takes, through a real file on disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>

#include "TestEnvironment.h"
#include "data/KelvoJsonData.h"
#include "data/LevelWriter.h"
#include "data/ShellTestSupport.h"

namespace {

// The two ends of int, for fields that must come back unchanged whatever their value. The shots
// are tried at 999 and -999 instead, as the reader takes no more than that.
constexpr int LO = std::numeric_limits<int>::min();
constexpr int HI = std::numeric_limits<int>::max();

// The level that the cases change. It has no tiles, "sub" cells or finish, so what a case adds of
// these is the only one in the file. It need not be playable: its goal names "star" without a
// tile, and the writer still takes it.
LevelContent plainLevel() {
    LevelContent l;
    LEVELDATA c;
    c.key = "hong";
    l.bubbleList = {c};
    l.chanceList = {ObjChance{"hong", 25, false}};
    l.levelKey = "star";
    l.levelNumber = 1;
    l.ballNumber = 30;
    return l;
}

} // namespace

TEST(LevelWriterTest, EveryFieldAtTheReadersLimitsReadsBackAsWritten) {
    // Bytes that are awkward in JSON text: a quote, a backslash, a line break, a tab, a control
    // character, a two-byte UTF-8 letter and a lone 0xFF, which is not valid UTF-8.
    static const char bytes[] = "q\"uo\\te\n\t\x01 \xc3\xa9 \xff";
    // The size less one leaves out the literal's own end mark. The zero byte is added as a string
    // of length 1, with text behind it, so code that stops at a zero byte would lose "after" and
    // fail the comparison.
    const std::string odd = std::string(bytes, sizeof bytes - 1) + std::string(1, '\0') + "after";
    struct Case {
        const char* field;
        std::function<void(LevelContent&)> set;
    };
    const std::vector<Case> cases = {
        {"bubble key", [&](LevelContent& l) { l.bubbleList[0].key = odd; }},
        {"bubble x, y", [](LevelContent& l) { l.bubbleList[0].x = LO, l.bubbleList[0].y = HI; }},
        {"bubble T, I, C", [](LevelContent& l) { l.bubbleList[0].T = HI, l.bubbleList[0].I = LO, l.bubbleList[0].C = HI; }},
        {"bubble F", [&](LevelContent& l) { l.bubbleList[0].F = odd; }},
        {"a full grid", [](LevelContent& l) {
             l.bubbleList.clear();
             // Rows differ in length, so the inner loop asks gridRowLength for each. This is the
             // fullest list the writer takes; one entry above GRID_CELL_COUNT is refused in the
             // next test.
             for (int r = 0; r < GRID_ROW_COUNT; ++r)
                 for (int c = 0; c < gridRowLength(r); ++c) {
                     LEVELDATA d;
                     d.x = r, d.y = c;
                     l.bubbleList.push_back(d);
                 }
         }},
        {"tile", [&](LevelContent& l) { l.tileList = {DOWNDATA{odd, LO, HI, LO}, DOWNDATA{"", HI, LO, HI}}; }},
        {"sub", [&](LevelContent& l) { l.subList = {UPATA{odd, HI, HI, HI}, UPATA{"", LO, LO, LO}}; }},
        {"chance", [&](LevelContent& l) { l.chanceList = {ObjChance{odd, LO, false}, ObjChance{"", HI, false}}; }},
        {"no lists", [](LevelContent& l) { l.bubbleList.clear(), l.chanceList.clear(); }},
        {"stars", [](LevelContent& l) { l.star1 = LO, l.star2 = 0, l.star3 = HI; }},
        {"goal", [&](LevelContent& l) { l.levelType = LO, l.levelNumber = HI, l.levelKey = odd; }},
        {"most shots", [](LevelContent& l) { l.ballNumber = 999; }},
        {"fewest shots", [](LevelContent& l) { l.ballNumber = -999; }},
        {"finish: shot points only", [](LevelContent& l) { l.finish.shotPoints = FinishRule::MOST_SHOT_POINTS; }},
        {"finish: fall share only", [](LevelContent& l) { l.finish.fallPercent = 0; }},
        {"finish: both", [](LevelContent& l) { l.finish = FinishRule{0, 99}; }},
    };
    const std::string dir = quorbel_test::makeTempDir("quorbel-writer");
    for (const Case& c : cases) {
        LevelContent level = plainLevel();
        c.set(level);
        // The cases share one path, so from the second on the writer also has to replace a file
        // that is already there.
        const std::string path = dir + "/level.json";
        ASSERT_TRUE(LevelWriter::writeFile(level, path)) << c.field;
        LevelContent back;
        ASSERT_TRUE(KelvoJsonData::readLevelFile(path, back)) << c.field;
        EXPECT_TRUE(back == level) << c.field;
        // The texts are compared as well as the levels: a written field that operator== did not
        // look at would still show up here.
        EXPECT_EQ(LevelWriter::toText(back), LevelWriter::toText(level)) << c.field;
    }
}

TEST(LevelWriterTest, ALevelThatWouldReadBackOtherwiseIsNotWritten) {
    // Shots the reader does not take (it reads them as 0: the level would be lost at its first
    // frame), a cell listed twice, more cells than the grid holds: nothing is written, the file
    // already there stays, and one line names the part.
    struct Case {
        const char* what;
        std::function<void(LevelContent&)> set;
        // The words the log line must have straight after "not written: ", so a refusal for
        // another reason does not pass.
        const char* part;
    };
    // Each value lies just outside what the test above writes and reads back, or repeats a
    // position. The two tiles at 1, 1 have different keys, "star" and "ice": the position alone
    // makes them the same cell.
    const std::vector<Case> cases = {
        {"1004 shots", [](LevelContent& l) { l.ballNumber = 1004; }, "its shots"},
        {"-1000 shots", [](LevelContent& l) { l.ballNumber = -1000; }, "its shots"},
        {"a cell twice", [](LevelContent& l) { l.bubbleList.push_back(l.bubbleList[0]); }, "its bubbles"},
        {"a tile twice", [](LevelContent& l) { l.tileList = {DOWNDATA{"star", 1, 1, 0}, DOWNDATA{"ice", 1, 1, 0}}; }, "its floor tiles"},
        {"2101 chances", [](LevelContent& l) { l.subList.assign(GRID_CELL_COUNT + 1, UPATA{}); }, "its \"sub\" cells"},
        {"shot points beyond the most", [](LevelContent& l) { l.finish.shotPoints = FinishRule::MOST_SHOT_POINTS + 1; }, "its finish"},
        {"a fall share over 100", [](LevelContent& l) { l.finish.fallPercent = 101; }, "its finish"},
    };
    const std::string dir = quorbel_test::makeTempDir("quorbel-writer");
    const std::string path = dir + "/level.json";
    // A good file has to be there first, or the loop could not tell a refused write that leaves
    // the file alone from one that empties or removes it.
    ASSERT_TRUE(LevelWriter::writeFile(plainLevel(), path));
    const std::string before = LevelWriter::toText(plainLevel());
    for (const Case& c : cases) {
        LevelContent level = plainLevel();
        c.set(level);
        // A new capture for each case, made before the write, so the count of 1 covers this
        // refusal alone.
        shell_test::LogCapture log;
        EXPECT_FALSE(LevelWriter::writeFile(level, path)) << c.what;
        EXPECT_EQ(log.count(std::string("not written: ") + c.part), 1) << c.what;
        // Reading the file back and comparing its text with the first level shows that the refused
        // level did not reach the disk even in part.
        LevelContent back;
        ASSERT_TRUE(KelvoJsonData::readLevelFile(path, back));
        EXPECT_EQ(LevelWriter::toText(back), before) << c.what;
    }
    // After all the refusals the directory must hold one entry, level.json. A temporary file left
    // by any of them would raise the count.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1); // no temporary file left
}

TEST(LevelWriterTest, ALevelWithTodaysFinishWritesNoFinish) {
    // Files and level codes of levels without a finish of their own stay as they were.
    EXPECT_EQ(LevelWriter::toText(plainLevel()).find("Finish"), std::string::npos);
    // Only the fall share is set, so the object must hold that member and no shot points. The
    // match includes the spacing, which fixes the exact text the writer gives.
    LevelContent level = plainLevel();
    level.finish.fallPercent = 40;
    EXPECT_NE(LevelWriter::toText(level).find("\"Finish\": { \"FallPercent\": 40 }"), std::string::npos);
}
