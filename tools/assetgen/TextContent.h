#pragma once
#include "JsonOut.h"

#include <string>
#include <utility>
#include <vector>

// The committed text content, generated from the same tables as the pictures. Run
// `assetgen --text Resources` from the source root after changing a table, and commit the result.
// Returns the number of files that could not be written.
int writeTextContent(const std::string& root);

// Parts written by their own files; each returns its failure count.
int writeArmatures(const std::string& root);
int writeLayouts(const std::string& root);
int writeLevels(const std::string& root);
/// Number of level files written by writeLevels (also "levelCount" and the map points).
int levelFileCount();
/// The tuning table the levels read their shots and star scores from (default: the one in the
/// source tree, tools/assetgen/levels/tuning.csv).
void setLevelTuningPath(const std::string& path);
/// A level the casual bot wins less often than this (percent) counts as hard.
inline constexpr int kHardWinRate = 35;
/// The levels whose measured casual win rate is below kHardWinRate ("hardLevels" of the
/// configuration: the map marks them).
std::vector<int> hardLevels();
/// The first level whose goal is of this type (0 tiles, 1 a colour, 2 gems), 0 when none is.
int firstLevelWithGoal(int goalType);

/// One level's cells and tiles, for the mock board picture.
struct LevelCells {
    struct Cell {
        int row, col;
        std::string key;
        int part, color;
        bool cloud;
    };
    std::vector<Cell> cells;
    std::vector<std::pair<int, int>> tiles;
};
LevelCells levelCells(int level);
