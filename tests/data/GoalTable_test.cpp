/*
 * Checks the goal table: which cells each goal type counts, how a goal is put into words and which
 * catalogue keys an editor can offer for it. The inputs are small cells and catalogue rows built
 * in memory, so no level or catalogue file is read. A row is found by its type and then asked for
 * its rules, while the wording also has to cope with a type that has no row.
 */
#include <gtest/gtest.h>

#include <set>

#include "data/GameNumbers.h"
#include "data/GoalTable.h"

namespace {

// A part of 0 is a gem's main cell, and a kind of -1 is used below for a cell whose bubble has
// gone.
GoalCell cell(int kind, int part, bool goalKey, bool onTile) {
    GoalCell c;
    c.kind = kind;
    c.part = part;
    c.goalKey = goalKey;
    c.onTile = onTile;
    return c;
}

} // namespace

TEST(GoalTable, EachTypeHasOneRowAndTheEditorsButtonVisitsEveryRowOnce) {
    const auto& rows = GoalTable::rows();
    ASSERT_FALSE(rows.empty());
    std::set<int> types;
    for (const GoalTypeRow& row : rows) {
        EXPECT_TRUE(types.insert(row.type).second) << "two rows of type " << row.type;
        // Compares addresses: find must hand out the table's own row, not a copy, which is also
        // why rows is held by reference.
        EXPECT_EQ(GoalTable::find(row.type), &row);
        EXPECT_NE(row.words(1, "hong", "red"), row.words(2, "hong", "red")) << "one item is said in the singular";
    }
    std::set<int> visited;
    int type = rows.front().type;
    // Takes as many steps as there are rows. With types 0, 1 and 2 the walk visits each and ends
    // on 0 again; a short cycle 0, 1, 0 would end on 1 and leave 2 unvisited, failing both checks
    // below.
    for (size_t i = 0; i < rows.size(); ++i) {
        visited.insert(type);
        type = GoalTable::next(type);
    }
    EXPECT_EQ(type, rows.front().type) << "the button comes back to the first goal";
    EXPECT_EQ(visited, types);
    EXPECT_EQ(GoalTable::find(7), nullptr);
    EXPECT_EQ(GoalTable::next(7), rows.front().type) << "an unknown goal steps to the first";
    EXPECT_EQ(GoalTable::next(-1), rows.front().type);
}

// The referee and the bot both ask these rules, so a slip here would let them disagree quietly.
TEST(GoalTable, WhatEachGoalCountsOfABubbleThatLeavesTheBoard) {
    const GoalCell red = cell(BubbleKind::ORDINARY, 0, true, false);
    const GoalCell blueOnTile = cell(BubbleKind::ORDINARY, 0, false, true);
    const GoalCell gem = cell(BubbleKind::GEM, 0, false, false);
    const GoalCell gemPart = cell(BubbleKind::GEM, 3, false, false);
    const GoalCell noBubbleOnTile = cell(-1, 0, false, true);
    // The four flags are the expected answers of the row's rules of the same names.
    struct Case {
        int type;
        const char* what;
        GoalCell c;
        bool counts, flies, countsFallen, lost;
    };
    // The tile goal looks at the tile alone, so it still counts when the bubble is gone. A bubble
    // goal loses a matching bubble that falls, where a gem goal counts the fallen gem. Each part
    // of a gem flies but only part 0 counts, so one gem adds one however many cells it covers.
    const Case cases[] = {
        {GoalType::TILES, "a bubble over a tile", blueOnTile, true, true, true, false},
        {GoalType::TILES, "a tile whose bubble is gone", noBubbleOnTile, true, true, true, false},
        {GoalType::TILES, "a bubble off the tiles", red, false, false, false, false},
        {GoalType::BUBBLES, "a bubble of the goal's key", red, true, true, false, true},
        {GoalType::BUBBLES, "another key, over a tile", blueOnTile, false, false, false, false},
        {GoalType::BUBBLES, "a gem", gem, false, false, false, false},
        {GoalType::GEMS, "a gem's main cell", gem, true, true, true, false},
        {GoalType::GEMS, "another part of a gem", gemPart, false, true, false, false},
        {GoalType::GEMS, "a bubble of the level's key", red, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const GoalTypeRow* row = GoalTable::find(c.type);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->counts(c.c), c.counts);
        EXPECT_EQ(row->flies(c.c), c.flies);
        EXPECT_EQ(row->countsFallen(c.c), c.countsFallen);
        EXPECT_EQ(row->lost(c.c), c.lost);
    }
    EXPECT_TRUE(GoalTable::find(GoalType::TILES)->tiles);
    EXPECT_FALSE(GoalTable::find(GoalType::BUBBLES)->tiles);
    EXPECT_FALSE(GoalTable::find(GoalType::GEMS)->tiles);
}

TEST(GoalTable, TheGoalInWords) {
    struct Case {
        int type, number;
        const char* key;
        const char* kindName;
        const char* words;
    };
    // Some keys have a noun of their own, such as hearts for "hong"; the others are called
    // bubbles. With no kind name the key itself is shown, a number of 1 takes the singular, and a
    // type without a row gives no words.
    const Case cases[] = {
        {GoalType::BUBBLES, 14, "hong", "red", "Pop 14 red hearts"},
        {GoalType::BUBBLES, 1, "lan", "blue", "Pop 1 blue ring"},
        {GoalType::BUBBLES, 3, "yanshi", "rock", "Pop 3 rock bubbles"},
        {GoalType::BUBBLES, 1, "yanshi", "", "Pop 1 yanshi bubble"},
        {GoalType::TILES, 1, "star", "", "Free 1 gold star"},
        {GoalType::GEMS, 2, "baoshi", "", "Drop 2 gems"},
        {7, 2, "hong", "red", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(GoalTable::words(c.type, c.key, c.kindName, c.number), c.words);
    EXPECT_EQ(GoalTable::choices(), "free gold stars, collect bubbles of one kind or collect gems");
}

TEST(GoalTable, TheEditorOffersTheKeysOfEachGoalsCatalogue) {
    // The display name of a bubble sits in extra3, while a tile has it in extra1.
    auto bubble = [](const char* key, const char* name, int kind) {
        BUBBLE_DATA b;
        b.key = key;
        b.extra3 = name;
        b.kind = kind;
        return b;
    };
    const std::vector<BUBBLE_DATA> bubbles = {bubble("hong", "red", 0), bubble("baoshi", "", 6),
                                              bubble("yanshi", "rock", 3)};
    Down_Ddata star;
    star.key = "star";
    star.extra1 = "gold star";
    const std::vector<Down_Ddata> tiles = {star};
    struct Case {
        int type;
        std::vector<std::string> keys;
        const char* key;
        const char* name;
    };
    // A bubble goal offers the ordinary and the rock kind in catalogue order but leaves out the
    // gem, which belongs to the gem goal alone. The gem has no name here, so keyName falls back to
    // its key.
    const Case cases[] = {
        {GoalType::TILES, {"star"}, "star", "gold star"},
        {GoalType::BUBBLES, {"hong", "yanshi"}, "hong", "red"},
        {GoalType::GEMS, {"baoshi"}, "baoshi", "baoshi"},
    };
    for (const Case& c : cases) {
        const GoalTypeRow& row = *GoalTable::find(c.type);
        EXPECT_EQ(GoalTable::keys(row, bubbles, tiles), c.keys) << "goal type " << c.type;
        EXPECT_EQ(GoalTable::keyName(row, c.key, bubbles, tiles), c.name) << "goal type " << c.type;
    }
}
