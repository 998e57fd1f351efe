#pragma once
#include "LevelPlan.h"

#include <string>
#include <vector>

// The game's levels in chapters of ten. Each chapter brings one idea (a goal, a special bubble,
// long boards, many colours) and mixes in the earlier ones; it opens with an easy level and
// closes with a harder one.

/// Every level's plan, level 1 first.
const std::vector<LevelPlan>& levelPlans();

/// One chapter of the map: a name, the idea it brings, its levels first..last.
struct ChapterPlan {
    std::string name;
    std::string idea;
    int first;
    int last;
};

/// The chapters in order, level 1 first; together they hold every level of levelPlans().
const std::vector<ChapterPlan>& chapterPlans();
