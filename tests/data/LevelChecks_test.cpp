/*
 * Runs LevelChecks::check on small levels built in memory and compares the faults it returns, word
 * for word, with the expected sentences. The tests begin with goodLevel, which gives no faults,
 * and spoil a fresh copy of it, so a returned fault comes from that change alone. The tables from
 * bubbleKinds and tileKinds go in beside the level: they tell the checks which keys exist and what
 * a bubble kind is called in a message.
 */
#include <gtest/gtest.h>

#include <functional>

#include "data/KelvoJsonData.h"
#include "data/LevelChecks.h"

namespace {

// The name in extra3 is what a message shows: a goal on "lan" is reported as "blue bubbles". A key
// outside this table, such as "gold", is itself a fault.
std::vector<BUBBLE_DATA> bubbleKinds() {
    auto kind = [](const char* key, const char* name, int k) {
        BUBBLE_DATA b;
        b.key = key;
        b.extra3 = name;
        b.kind = k;
        return b;
    };
    return {kind("hong", "red", 0), kind("lan", "blue", 0), kind("baoshi", "gem", 6)};
}

std::vector<Down_Ddata> tileKinds() {
    Down_Ddata star;
    star.key = "star";
    return {star};
}

// Rows and columns count from 0 here, while the messages count from 1: cell("hong", 200, 0) is
// reported as row 201, column 1.
LEVELDATA cell(const char* key, int row, int col, int part = 0) {
    LEVELDATA c;
    c.key = key;
    c.x = row;
    c.y = col;
    c.I = part;
    return c;
}

// A small level that passes: two red bubbles hanging from the top row, a tile goal with two tiles.
LevelContent goodLevel() {
    LevelContent l;
    l.bubbleList = {cell("hong", 0, 0), cell("hong", 1, 0)};
    DOWNDATA t;
    t.key = "star";
    t.x = 1;
    t.y = 0;
    l.tileList = {t};
    // "lan" is offered by the launcher only and has no cell in the grid, so a case that takes it
    // out of this list leaves no blue bubble anywhere.
    l.chanceList = {ObjChance{"hong", 50, false}, ObjChance{"lan", 50, false}};
    l.star1 = 100;
    l.star2 = 200;
    l.star3 = 300;
    l.levelType = 0;
    l.levelNumber = 1;
    // The goal asks for 1 and tileList holds one "star", so the level just meets it; asking for 3
    // is a fault.
    l.levelKey = "star";
    l.ballNumber = 10;
    return l;
}

} // namespace

TEST(LevelChecks, AGoodLevelPasses) {
    EXPECT_TRUE(LevelChecks::check(goodLevel(), bubbleKinds(), tileKinds()).empty());
}

TEST(LevelChecks, EachFaultHasItsOwnPlainMessage) {
    struct Case {
        const char* what;
        std::function<void(LevelContent&)> spoil;
        const char* message;
    };
    // Each change may break one rule only, because the loop below accepts exactly one fault.
    const Case cases[] = {
        {"a cell below the last row", [](LevelContent& l) { l.bubbleList.push_back(cell("hong", 200, 0)); },
         "1 cell lies outside the grid (first at row 201, column 1): the grid has 200 rows of 11 and 10 cells."},
        {"an odd row's eleventh column", [](LevelContent& l) { l.bubbleList.push_back(cell("lan", 1, 10)); },
         "1 cell lies outside the grid (first at row 2, column 11): the grid has 200 rows of 11 and 10 cells."},
        {"a tile goal without tiles", [](LevelContent& l) { l.tileList.clear(); },
         "The goal is to free gold stars, but there are no gold stars."},
        {"a tile goal asking for more than there are", [](LevelContent& l) { l.levelNumber = 3; },
         "The goal asks for 3 gold stars, but there are only 1."},
        {"a gem goal without gems",
         [](LevelContent& l) {
             l.levelType = 2;
             l.levelKey = "baoshi";
         },
         "The goal is to collect gems, but there are no gems."},
        {"a goal kind that never appears",
         [](LevelContent& l) {
             l.levelType = 1;
             l.levelKey = "lan";
             l.chanceList = {ObjChance{"hong", 100, false}};
         },
         "The goal collects blue bubbles, but there are none in the grid or the launcher."},
        {"no launcher kinds", [](LevelContent& l) { l.chanceList.clear(); }, "The launcher has no bubble kinds to load."},
        {"nothing hanging from the top row", [](LevelContent& l) { l.bubbleList = {cell("hong", 1, 0)}; },
         "Nothing hangs from the top row: put bubbles in row 1."},
        {"no shots", [](LevelContent& l) { l.ballNumber = 0; }, "The level gives no shots: it needs 1 or more."},
        {"stars out of order", [](LevelContent& l) { l.star2 = 50; },
         "The star scores must rise: one star, then two, then three."},
        {"a goal of nothing", [](LevelContent& l) { l.levelNumber = 0; },
         "The goal asks for nothing: its number must be 1 or more."},
        {"an unknown kind", [](LevelContent& l) { l.bubbleList.push_back(cell("gold", 0, 3)); },
         "\"gold\" is not a bubble kind of the game."},
        {"an unknown goal type", [](LevelContent& l) { l.levelType = 7; },
         "The goal must free gold stars, collect bubbles of one kind or collect gems."},
    };
    for (const Case& c : cases) {
        LevelContent level = goodLevel();
        c.spoil(level);
        const std::vector<std::string> faults = LevelChecks::check(level, bubbleKinds(), tileKinds());
        // The assertion stops the test before faults[0] is read from an empty list. With more than
        // one fault, it prints the second, which shows what else the change broke.
        ASSERT_EQ(faults.size(), 1u) << c.what << (faults.size() > 1 ? ": " + faults[1] : "");
        EXPECT_EQ(faults[0], c.message) << c.what;
    }
}

TEST(LevelChecks, AGemGoalCountsEachGemOnceByItsMainCell) {
    LevelContent level = goodLevel();
    level.levelType = 2;
    level.levelKey = "baoshi";
    level.levelNumber = 2;
    // One gem lies over three cells of row 3, with parts 0, 1 and 2. Only part 0 is counted, so a
    // goal of 2 finds 1 gem, not 3.
    level.bubbleList.push_back(cell("baoshi", 3, 3, 0));
    level.bubbleList.push_back(cell("baoshi", 3, 2, 1));
    level.bubbleList.push_back(cell("baoshi", 3, 4, 2));
    const std::vector<std::string> faults = LevelChecks::check(level, bubbleKinds(), tileKinds());
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0], "The goal asks for 2 gems, but there are only 1.");
    // With the same cells, a goal of 1 passes, so the fault above came from the count and not from
    // the gem's placing.
    level.levelNumber = 1;
    EXPECT_TRUE(LevelChecks::check(level, bubbleKinds(), tileKinds()).empty());
}
