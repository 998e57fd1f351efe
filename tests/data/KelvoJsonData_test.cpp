/*
 * Checks how level files become the shared level that the game plays, and what is left after a
 * faulty one. A load replaces the lists and numbers as a whole when the file gives a JSON object;
 * otherwise the previous level stays. Faults inside an object cost only the member or entry
 * concerned and are written to the log under the file's name. Most tests go through the shared
 * instance, which is destroyed around each test, while the size and finish tests also call the
 * static readers that fill a separate LevelContent.
 */
#include <gtest/gtest.h>

#include "data/KelvoJsonData.h"
#include "data/ShellTestSupport.h"

namespace {

class LevelFile : public ::testing::Test {
protected:
    void SetUp() override { KelvoJsonData::destroyInstance(); }
    void TearDown() override { KelvoJsonData::destroyInstance(); }
    KelvoJsonData* level() { return KelvoJsonData::getInstance(); }
    shell_test::TempResources res;
};

// Used both for reading each member and as the earlier level in tests of what a second load keeps
// or clears. Its values differ from the defaults, so a leftover shows.
const char* const kLevel4 = R"({
  "ObjChance": [{"Key": "red", "P": 40}, {"Key": "blue", "P": 60}],
  "bubble": [
    {"key": "red", "x": 0, "y": 0, "T": 1, "I": 0, "C": 2, "F": "N"},
    {"key": "blue", "x": 3, "y": 4, "T": 0, "I": 1, "C": 0, "F": "cloud"},
    {"key": "green", "x": 3, "y": 5, "T": 0, "I": 0, "C": 0, "F": "N"}
  ],
  "sub": [{"key": "s", "x": 1, "y": 1, "T": 2}],
  "tile": [{"key": "ice", "x": 5, "y": 6, "T": 0}],
  "Star": {"star1": 100, "star2": 200, "star3": 300},
  "LevelType": {"Type": 1, "Number": 12, "Key": "red"},
  "BallNumber": 25
})";

TEST_F(LevelFile, ReadsEveryMemberInFileOrder) {
    res.write("LeveMesag/Level_4.json", kLevel4);
    level()->InitLveleData(4);
    auto* l = level();
    ASSERT_EQ(l->chanceList.size(), 2u);
    EXPECT_EQ(l->chanceList[1].Key, "blue");
    EXPECT_EQ(l->chanceList[1].P, 60);
    // Not a member of the file: it has to start as false.
    EXPECT_FALSE(l->chanceList[1].found);
    ASSERT_EQ(l->bubbleList.size(), 3u);
    EXPECT_EQ(l->bubbleList[0].C, 2);
    EXPECT_EQ(l->bubbleList[1].F, "cloud");
    EXPECT_EQ(l->bubbleList[1].I, 1);
    // The cell is (row, column) taken from (x, y), so x 3 and y 5 give row 3, column 5.
    EXPECT_EQ(l->bubbleList[2].cell(), RowCol(3, 5));
    ASSERT_EQ(l->subList.size(), 1u);
    EXPECT_EQ(l->subList[0].T, 2);
    ASSERT_EQ(l->tileList.size(), 1u);
    EXPECT_EQ(l->tileList[0].key, "ice");
    EXPECT_EQ(l->tileList[0].cell(), RowCol(5, 6));
    EXPECT_EQ(l->star1, 100);
    EXPECT_EQ(l->star3, 300);
    EXPECT_EQ(l->levelType, 1);
    EXPECT_EQ(l->levelNumber, 12);
    EXPECT_EQ(l->levelKey, "red");
    EXPECT_EQ(l->ballNumber, 25);
}

TEST_F(LevelFile, AFileThatGivesNoObjectKeepsThePreviousLevel) {
    res.write("LeveMesag/Level_4.json", kLevel4);
    res.write("LeveMesag/Level_6.json", "[1, 2, 3]");
    res.write("LeveMesag/Level_7.json", "{\"bubble\": [");
    res.write("LeveMesag/Level_8.json", "");
    // Gives the state that has to survive: three bubbles, 25 shots and the key "red".
    level()->InitLveleData(4);
    shell_test::LogCapture log;
    // Level 5 has no file, 6 holds an array instead of an object, 7 breaks off in the middle and 8
    // is empty.
    for (int missingOrBroken : {5, 6, 7, 8}) {
        level()->InitLveleData(missingOrBroken);
        EXPECT_EQ(level()->bubbleList.size(), 3u) << missingOrBroken;
        EXPECT_EQ(level()->ballNumber, 25) << missingOrBroken;
        EXPECT_EQ(level()->levelKey, "red") << missingOrBroken;
    }
    EXPECT_EQ(log.count("LeveMesag/Level_5.json"), 1);
    EXPECT_EQ(log.count("LeveMesag/Level_6.json"), 1);
}

TEST_F(LevelFile, AbsentMembersGiveEmptyListsAndZeros) {
    res.write("LeveMesag/Level_4.json", kLevel4);
    res.write("LeveMesag/Level_9.json", R"({"LevelType": {"Key": "gem"}})");
    // Level 4 goes first so that the empty lists and zeros below come from clearing and not from a
    // new instance. The key "gem" shows that level 9 was really read.
    level()->InitLveleData(4);
    level()->InitLveleData(9);
    EXPECT_TRUE(level()->chanceList.empty());
    EXPECT_TRUE(level()->bubbleList.empty());
    EXPECT_TRUE(level()->tileList.empty());
    EXPECT_EQ(level()->star1, 0);
    EXPECT_EQ(level()->star2, 0);
    EXPECT_EQ(level()->levelType, 0);
    EXPECT_EQ(level()->levelKey, "gem");
    EXPECT_EQ(level()->ballNumber, 0);
}

TEST_F(LevelFile, WrongTypedMembersReadAsDefaultsWithOneLogLinePerFile) {
    struct Case {
        const char* cell;
        LEVELDATA expected;
    };
    LEVELDATA plain;
    plain.key = "red";
    plain.x = 2;
    plain.y = 3;
    // A faulty member falls back to its default while the others in the cell keep their values.
    // Numbers are not converted or cut: "2" is not 2, 3.5 does not become 3, and 4294967296, which
    // is 2^32, is too large for a 32-bit int.
    const std::vector<Case> cases = {
        {R"({"key": 5, "x": 2, "y": 3})", [] { LEVELDATA d; d.x = 2; d.y = 3; return d; }()},
        {R"({"key": "red", "x": "2", "y": 3})", [] { LEVELDATA d; d.key = "red"; d.y = 3; return d; }()},
        {R"({"key": "red", "x": 2, "y": 3.5})", [] { LEVELDATA d; d.key = "red"; d.x = 2; return d; }()},
        {R"({"key": "red", "x": 2, "y": 3, "C": 4294967296})", plain},
        {R"({"key": "red", "x": 2, "y": 3, "F": {"a": 1}})", plain},
        {R"({"x": 2, "y": 3, "F": null})", [] { LEVELDATA d; d.x = 2; d.y = 3; return d; }()},
    };
    int n = 20;
    for (const auto& c : cases) {
        const std::string name = "LeveMesag/Level_" + std::to_string(n) + ".json";
        // The second cell is faulty as well, which makes two faults in one file for the log check.
        // It has no position, so it does not share a cell with the first and is not dropped as a
        // repeat.
        res.write(name, std::string(R"({"bubble": [)") + c.cell + R"(, {"key": 1}], "LevelType": {"Key": "k"}})");
        shell_test::LogCapture log;
        level()->InitLveleData(n++);
        ASSERT_EQ(level()->bubbleList.size(), 2u) << c.cell;
        const LEVELDATA& d = level()->bubbleList[0];
        EXPECT_EQ(d.key, c.expected.key) << c.cell;
        EXPECT_EQ(d.x, c.expected.x) << c.cell;
        EXPECT_EQ(d.y, c.expected.y) << c.cell;
        EXPECT_EQ(d.C, c.expected.C) << c.cell;
        EXPECT_EQ(d.F, c.expected.F) << c.cell;
        EXPECT_EQ(log.count(name), 1) << c.cell; // two faulty cells, one line
    }
}

TEST_F(LevelFile, AnObjectWhereAListBelongsGivesAnEmptyList) {
    res.write("LeveMesag/Level_4.json", kLevel4);
    // Six things are wrong here: an object and a number in place of lists, a tile that is no
    // object, an array for the stars, a string for the goal and a string for the shots. They still
    // make one log line.
    res.write("LeveMesag/Level_10.json",
              R"({"ObjChance": {"Key": "red"}, "bubble": 7, "tile": [3, {"key": "ice", "x": 1, "y": 1}],
                  "Star": [1], "LevelType": "goal", "BallNumber": "9"})");
    level()->InitLveleData(4);
    shell_test::LogCapture log;
    level()->InitLveleData(10);
    EXPECT_TRUE(level()->chanceList.empty());
    EXPECT_TRUE(level()->bubbleList.empty());
    ASSERT_EQ(level()->tileList.size(), 1u); // the entry that is not an object is skipped
    EXPECT_EQ(level()->tileList[0].key, "ice");
    EXPECT_EQ(level()->star1, 0);
    EXPECT_EQ(level()->levelKey, "");
    // The string "9" is not turned into a number, and the 25 of level 4 does not stay either.
    EXPECT_EQ(level()->ballNumber, 0);
    EXPECT_EQ(log.count("LeveMesag/Level_10.json"), 1);
}

TEST_F(LevelFile, CellsOutsideTheGridAreKeptButMarked) {
    res.write("LeveMesag/Level_11.json", R"({"bubble": [
        {"key": "a", "x": 0, "y": 10, "F": "N"}, {"key": "a", "x": 1, "y": 10, "F": "N"},
        {"key": "a", "x": -1, "y": 0, "F": "N"}, {"key": "a", "x": 200, "y": 0, "F": "N"},
        {"key": "a", "x": 199, "y": 9, "F": "N"}, {"key": "a", "x": 0, "y": 11, "F": "N"},
        {"key": "a", "x": 4, "y": -1, "F": "N"}],
      "tile": [{"key": "t", "x": 198, "y": 10}, {"key": "t", "x": 250, "y": 3}],
      "LevelType": {"Key": "a"}})");
    level()->InitLveleData(11);
    // One entry per bubble above, in order. Even rows have columns 0 to 10 and odd rows 0 to 9, in
    // rows 0 to 199: (0,10) is inside but (1,10) is not, and (199,9) is inside but (200,0) is not.
    // That makes 100 * 11 + 100 * 10 = 2100 cells.
    const std::vector<bool> inGrid = {true, false, false, false, true, false, false};
    ASSERT_EQ(level()->bubbleList.size(), inGrid.size());
    for (size_t i = 0; i < inGrid.size(); ++i) EXPECT_EQ(level()->bubbleList[i].inGrid(), inGrid[i]) << i;
    ASSERT_EQ(level()->tileList.size(), 2u);
    EXPECT_TRUE(level()->tileList[0].inGrid());
    EXPECT_FALSE(level()->tileList[1].inGrid());
    EXPECT_EQ(level()->tileList[1].x, 250); // kept as read
}

TEST_F(LevelFile, EachCellIsListedOnceAndNoListOutgrowsTheGrid) {
    // One cell listed a thousand times (the first entry stays), and more distinct cells than the
    // grid holds: each list keeps what a board can show, with one line per fault naming the file.
    std::string repeated = R"({"key": "red", "x": 2, "y": 3, "F": "N"})";
    for (int i = 0; i < 1000; ++i) repeated += R"(, {"key": "blue", "x": 2, "y": 3, "F": "N"})";
    std::string many;
    // Seven columns to a row keep all 2600 cells distinct, so none is dropped as a repeat and only
    // the limit on the count applies.
    for (int i = 0; i < GRID_CELL_COUNT + 500; ++i)
        many += std::string(i ? ", " : "") + R"({"key": "t", "x": )" + std::to_string(i / 7) + R"(, "y": )" +
                std::to_string(i % 7) + "}";
    res.write("LeveMesag/Level_12.json", R"({"bubble": [)" + repeated + R"(], "tile": [)" + many +
                                             R"(], "sub": [)" + many + R"(], "LevelType": {"Key": "red"}})");
    shell_test::LogCapture log;
    level()->InitLveleData(12);
    ASSERT_EQ(level()->bubbleList.size(), 1u);
    EXPECT_EQ(level()->bubbleList[0].key, "red");
    ASSERT_EQ(level()->tileList.size(), static_cast<size_t>(GRID_CELL_COUNT));
    // The last entry kept is number 2099, in row 2099 / 7 = 299. That is below the grid, so the
    // limit counts entries and does not ask whether they lie inside.
    EXPECT_EQ(level()->tileList.back().x, (GRID_CELL_COUNT - 1) / 7); // the first ones, in order
    EXPECT_EQ(level()->subList.size(), static_cast<size_t>(GRID_CELL_COUNT));
    EXPECT_EQ(log.count("1000 later \"bubble\" entries for cells already listed dropped (first: x 2, y 3)"), 1);
    EXPECT_EQ(log.count("\"tile\" lists more cells than the grid's 2100; the last 500 dropped"), 1);
    // One line for the repeated bubbles and one each for the overlong "tile" and "sub".
    EXPECT_EQ(log.count("LeveMesag/Level_12.json"), 3);
}

TEST_F(LevelFile, AFileLargerThanALevelIsNotReadAndSaysSo) {
    // A file of 4 MiB is read; one byte more, or a file without an end, is no level and is not
    // read into memory as a whole.
    const std::string head = R"({"LevelType": {"Key": "k"}, "BallNumber": 7})";
    // Spaces after the closing brace are valid JSON, so the padding changes the size to exactly
    // the limit and nothing else.
    const std::string atLimit = head + std::string(KelvoJsonData::MAX_FILE_BYTES - head.size(), ' ');
    res.write("big/at_limit.json", atLimit);
    res.write("big/over_limit.json", atLimit + " ");
    struct Case {
        std::string path;
        bool read;
    };
    // The last case has no end and no useful size to ask for, so the reader has to stop by
    // counting what it reads.
    const std::vector<Case> cases = {{res.dir() + "/big/at_limit.json", true},
                                     {res.dir() + "/big/over_limit.json", false},
                                     {"/dev/zero", false}};
    for (const Case& c : cases) {
        shell_test::LogCapture log;
        LevelContent content;
        EXPECT_EQ(KelvoJsonData::readLevelFile(c.path, content), c.read) << c.path;
        // A refused file leaves the content at its defaults, hence 0.
        EXPECT_EQ(content.ballNumber, c.read ? 7 : 0) << c.path;
        EXPECT_EQ(log.count("is larger than 4 MiB"), c.read ? 0 : 1) << c.path;
        // Played as a file, the same: the previous level stays.
        level()->ballNumber = 3;
        KelvoJsonData::setPlayFile(c.path);
        // The 0 does not choose a level file here: while a play file is set, the content comes
        // from that path.
        level()->InitLveleData(0);
        KelvoJsonData::setPlayFile(std::string());
        EXPECT_EQ(level()->ballNumber, c.read ? 7 : 3) << c.path;
    }
}

TEST_F(LevelFile, TheFinishIsTodaysUnlessTheFileGivesAValidOne) {
    // "Finish" is optional, and so is each of its members: what is absent, of another type or
    // out of range reads as today's finish (a thrown ball scores by its jar, the board's fall in
    // full), one log line for the file.
    struct Case {
        const char* finish; // "" for no member
        int shotPoints, fallPercent;
        bool logged;
    };
    const int T = FinishRule::THROWN_BALL_SCORES;
    // Both limits are inclusive: 0 to 100000 points and 0 to 100 percent. The members are judged
    // separately, so 100001 points with 30 percent gives T and 30. An array is not read by
    // position, and 3000000000 does not fit an int.
    const std::vector<Case> cases = {
        {"", T, 100, false},
        {R"({})", T, 100, false},
        {R"({"ShotPoints": 400})", 400, 100, false},
        {R"({"FallPercent": 25})", T, 25, false},
        {R"({"ShotPoints": 0, "FallPercent": 0})", 0, 0, false},
        {R"({"ShotPoints": 100000, "FallPercent": 100})", 100000, 100, false},
        {R"({"ShotPoints": -1})", T, 100, true},
        {R"({"ShotPoints": 100001, "FallPercent": 30})", T, 30, true},
        {R"({"ShotPoints": 250, "FallPercent": 101})", 250, 100, true},
        {R"({"ShotPoints": 2.5})", T, 100, true},
        {R"({"FallPercent": "half"})", T, 100, true},
        {R"({"ShotPoints": 3000000000})", T, 100, true},
        {R"([300, 20])", T, 100, true},
        {R"(7)", T, 100, true},
    };
    for (const Case& c : cases) {
        std::string text = R"({"LevelType": {"Type": 1, "Number": 3, "Key": "hong"}, "BallNumber": 9)";
        if (*c.finish) text += std::string(R"(, "Finish": )") + c.finish;
        text += "}";
        shell_test::LogCapture log;
        LevelContent content;
        // A faulty finish does not reject the level: parsing still succeeds and the shots are
        // read. The text is passed in directly, and the name serves for the log line counted
        // below.
        ASSERT_TRUE(KelvoJsonData::parseLevel(text, "LeveMesag/Level_5.json", content)) << c.finish;
        EXPECT_EQ(content.finish.shotPoints, c.shotPoints) << c.finish;
        EXPECT_EQ(content.finish.fallPercent, c.fallPercent) << c.finish;
        EXPECT_EQ(content.ballNumber, 9) << c.finish;
        EXPECT_EQ(log.count("LeveMesag/Level_5.json"), c.logged ? 1 : 0) << c.finish;
    }
}

} // namespace
