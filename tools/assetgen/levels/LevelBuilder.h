#pragma once
#include "../JsonOut.h"
#include "LevelPlan.h"
#include "TuningTable.h"

#include <string>
#include <utility>
#include <vector>

/// One level as its file holds it: the cells, tiles, launcher kinds, goal, shots and stars.
struct BuiltLevel {
    struct Cell {
        int row, col;
        std::string key;
        int part, color;
        bool cloud;
    };
    std::vector<Cell> cells;
    std::vector<std::pair<int, int>> tiles;
    std::vector<std::string> launcherKeys;
    int goalType = 0, goalNumber = 0;
    std::string goalKey;
    int shots = 0;
    int star1 = 0, star2 = 0, star3 = 0;
    int shotPoints = -1;     ///< the level's "Finish" (-1 and 100: none written)
    int fallPercent = 100;
    int ordinary = 0;  ///< ordinary (coloured) bubbles at the start
    int rows = 0;
    /// What the plan asked for and the board had no room for ("5 of 6 tiles"): a plan to change.
    std::vector<std::string> shortfalls;

    Json json() const;
    /// The cells and tiles as one text: two levels with the same signature would play alike.
    std::string signature() const;
};

/// Fills a plan: the shape, its colours, gems, specials, clouds, tiles and the goal, all drawn
/// from the plan's seed, so the same plan always gives the same level. A tuning row, when given,
/// replaces the shots and star scores.
class LevelBuilder {
public:
    explicit LevelBuilder(const LevelPlan& plan) : m_plan(plan) {}
    BuiltLevel build(const TuningRow* tuning) const;

private:
    const LevelPlan& m_plan;
};
