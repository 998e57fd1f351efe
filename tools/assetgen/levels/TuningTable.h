#pragma once
#include <map>
#include <string>

// Figures measured by the bots, one row per level (tools/assetgen/levels/tuning.csv, written by
// tools/tune_levels.py and committed): the shots and star scores that replace the plan's rough
// ones, and the casual bot's win rate, which marks the hard levels on the map.
//
//     level,shots,star1,star2,star3,casual_win,expert_win,shot_points,fall_percent
//     12,31,6000,14500,23000,60,100,400,20
//
// A 0 (or an empty cell) keeps the plan's value; a win rate of -1 means "not measured". The
// last two are the level's finish ("Finish" in its file): the points of each shot left when
// the goal is met and the percent of their jar points that the bubbles the finish lets go earn;
// empty cells (or a table without the columns) give the game's plain finish.
struct TuningRow {
    int shots = 0;
    int star1 = 0, star2 = 0, star3 = 0;
    int casualWin = -1, expertWin = -1;  ///< percent of attempts won
    int shotPoints = -1;                 ///< -1: a thrown leftover shot scores by its jar
    int fallPercent = 100;
};

class TuningTable {
public:
    /// Reads the table; a missing file gives an empty table, a malformed row is skipped with a
    /// line on stderr naming the file and the line.
    static TuningTable load(const std::string& path);

    const TuningRow* find(int level) const;
    bool empty() const { return m_rows.empty(); }

    /// The default path: the table beside the level plans in the source tree.
    static std::string defaultPath();

private:
    std::map<int, TuningRow> m_rows;
};
