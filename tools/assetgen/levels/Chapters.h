#pragma once
#include "LevelPlan.h"

#include <vector>

// The game's levels in chapters of ten. Each chapter brings one idea (a goal, a special bubble,
// long boards, many colours) and mixes in the earlier ones; it opens with an easy level and
// closes with a harder one.

/// Every level's plan, level 1 first.
const std::vector<LevelPlan>& levelPlans();
