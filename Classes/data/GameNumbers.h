#pragma once

// Numbers that the game's files and rules give a meaning, named once. The files keep their
// numbers (a catalogue row's "kind" column, a level's goal "Type"); the code reads them as plain
// ints and compares them with these names.

/// A bubble's kind: column 11 of "DataCSV/Circle.csv" (`BUBBLE_DATA::kind`).
namespace BubbleKind {
inline constexpr int ORDINARY = 0;    ///< a colour: three or more of one key touching pop
inline constexpr int AIR = 1;         ///< a shot passes through it and pops it
inline constexpr int LIGHTNING = 2;   ///< clears its row when a shot settles beside it
inline constexpr int ROCK = 3;        ///< goes only when an ordinary bubble beside it pops
inline constexpr int BLACK_HOLE = 4;  ///< swallows shots; the third one breaks it
inline constexpr int NONE = 5;        ///< matches nothing (no shipped row uses it)
inline constexpr int GEM = 6;         ///< drawn over seven cells; the gem goal counts them

/// The kinds that vanish where they hang when they are cut loose, instead of falling into the
/// jars. The list is spelt out: a kind the file gives outside 0..6 falls like a colour.
constexpr bool vanishesWhenCutLoose(int kind) {
    return kind == AIR || kind == ROCK || kind == BLACK_HOLE || kind == NONE || kind == GEM;
}
}  // namespace BubbleKind

/// A level's goal: "LevelType" / "Type" of a level file (`KelvoJsonData::levelType`). What each
/// one counts, says and weighs is its row of `GoalTable` (data/GoalTable.cpp).
namespace GoalType {
inline constexpr int TILES = 0;    ///< free the floor tiles (a tile is free when its cell is empty)
inline constexpr int BUBBLES = 1;  ///< remove bubbles of the level's key ("LevelType" / "Key")
inline constexpr int GEMS = 2;     ///< remove gems
}  // namespace GoalType

/// Levels up to this one start without the gift box (extra shots) before them.
inline constexpr int LAST_LEVEL_WITHOUT_GIFT = 5;
/// Up to this level running out of shots offers the revive and never asks for a rating.
inline constexpr int LAST_LEVEL_WITHOUT_RATING_ASK = 3;

/// The most points a score holds (eight digits, as the play screen's counter shows them): every
/// sum of points stops there instead of wrapping around into a negative score.
inline constexpr int MAX_SCORE = 99'999'999;

/// `total` + `points`, held in [0, MAX_SCORE].
constexpr int addPoints(int total, long long points) {
    const long long sum = static_cast<long long>(total) + points;
    return sum < 0 ? 0 : sum > MAX_SCORE ? MAX_SCORE : static_cast<int>(sum);
}
