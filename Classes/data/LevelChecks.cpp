/*
 * Tests a level's content against the game's rules and gathers one plain sentence per fault; an
 * empty list means the level passes. The short check() loads the shared catalogues and hands them
 * to the full one, which adds to a single list as it goes from grid bounds through kinds, goal,
 * shots and stars to the top row. It has no early return, so one call can report faults of several
 * sorts. Their order matters to callers that show just the first, as LevelCode does.
 */
#include "data/LevelChecks.h"

#include <algorithm>
#include <set>

#include "data/GoalTable.h"
#include "data/KelvoJsonData.h"

namespace {

// Levels count rows and columns from 0, so at(0, 4) reads "row 1, column 5".
std::string at(int row, int col) {
    return "row " + std::to_string(row + 1) + ", column " + std::to_string(col + 1);
}

// The pointer leads into the caller's vector and holds only while that vector is unchanged; null
// means the kind is unknown.
const BUBBLE_DATA* findBubble(const std::vector<BUBBLE_DATA>& bubbles, const std::string& key) {
    for (const BUBBLE_DATA& b : bubbles)
        if (b.key == key) return &b;
    return nullptr;
}

std::string plural(int n, const std::string& one, const std::string& many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

} // namespace

std::string LevelChecks::bubbleName(const std::vector<BUBBLE_DATA>& bubbles, const std::string& key) {
    const BUBBLE_DATA* b = findBubble(bubbles, key);
    return b && !b->extra3.empty() ? b->extra3 : key;
}

std::vector<std::string> LevelChecks::check(const LevelContent& level) {
    QuorbelCSVData* bubbles = QuorbelCSVData::SharedBubbleDate();
    DownQuorbelCSV* tiles = DownQuorbelCSV::SharedDownDate();
    bubbles->initData();
    tiles->initData();
    return check(level, bubbles->GetBubbleDate(), tiles->GetDownDate());
}

std::vector<std::string> LevelChecks::check(const LevelContent& level, const std::vector<BUBBLE_DATA>& bubbles,
                                            const std::vector<Down_Ddata>& floorTiles) {
    std::vector<std::string> faults;

    // Cells and tiles outside the grid: the board leaves them out, so they would silently vanish.
    int outside = 0;
    std::string firstOutside;
    auto outsideCell = [&](int row, int col) {
        if (isGridCell(row, col)) return;
        // Only the first cell's place is kept, while the count goes on for the message.
        if (outside++ == 0) firstOutside = at(row, col);
    };
    // In level data x is the row and y the column. Bubbles go first, so a tile is named only when
    // no bubble lies outside.
    for (const LEVELDATA& c : level.bubbleList) outsideCell(c.x, c.y);
    for (const DOWNDATA& t : level.tileList) outsideCell(t.x, t.y);
    if (outside > 0)
        faults.push_back(plural(outside, "cell lies", "cells lie") + " outside the grid (first at " + firstOutside +
                         "): the grid has 200 rows of 11 and 10 cells.");

    // Kinds the catalogues do not know.
    std::set<std::string> unknown;
    for (const LEVELDATA& c : level.bubbleList)
        if (!findBubble(bubbles, c.key)) unknown.insert(c.key);
    // Launcher kinds share the set with the grid's bubbles, so a key unknown in both places is
    // reported once.
    for (const ObjChance& c : level.chanceList)
        if (!findBubble(bubbles, c.Key)) unknown.insert(c.Key);
    for (const std::string& key : unknown) faults.push_back("\"" + key + "\" is not a bubble kind of the game.");
    std::set<std::string> unknownTiles;
    for (const DOWNDATA& t : level.tileList)
        if (std::none_of(floorTiles.begin(), floorTiles.end(), [&](const Down_Ddata& d) { return d.key == t.key; }))
            unknownTiles.insert(t.key);
    for (const std::string& key : unknownTiles) faults.push_back("\"" + key + "\" is not a gold star tile of the game.");

    // The goal.
    if (const GoalTypeRow* goal = GoalTable::find(level.levelType))
        goal->check(level, bubbles, floorTiles, faults);
    else
        faults.push_back("The goal must " + GoalTable::choices() + ".");
    if (level.levelNumber < 1) faults.push_back("The goal asks for nothing: its number must be 1 or more.");

    if (level.chanceList.empty()) faults.push_back("The launcher has no bubble kinds to load.");
    if (level.ballNumber < 1) faults.push_back("The level gives no shots: it needs 1 or more.");
    // Equal neighbours pass: 0, 1000, 1000 is accepted, while 1000, 500, 2000 is refused because
    // the second is below the first.
    if (level.star1 < 0 || level.star2 < level.star1 || level.star3 < level.star2)
        faults.push_back("The star scores must rise: one star, then two, then three.");

    // Everything falls that does not hang from the ceiling.
    const bool hangs = std::any_of(level.bubbleList.begin(), level.bubbleList.end(),
                                   [](const LEVELDATA& c) { return c.x == 0 && c.inGrid(); });
    // A level without bubbles ends here too, since any_of is false for an empty list.
    if (!hangs) faults.push_back("Nothing hangs from the top row: put bubbles in row 1.");
    return faults;
}
