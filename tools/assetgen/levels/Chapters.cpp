/*
 * Holds the written content of a hundred levels in ten chapters and turns it into two lists: the
 * plans of all levels in map order, and the chapters with the level numbers they cover. A function
 * per chapter returns that chapter's ten plans, and one table ties those functions to the names
 * and ideas. Both public functions walk that table in the same order, so no plan stores its level
 * number: it follows from the plan's place. Each list is built on the first call for it and then
 * kept, and neither function needs the other to have run.
 */
#include "Chapters.h"

// Reading a plan: shape and rows, colours, seed, goal (0 tiles, 1 a colour, 2 gems), rough shots,
// then how the colours lie and what else hangs there. Shots and star scores are replaced by the
// tuning table once the bots have played the level (tools/tune_levels.py).

namespace {

using P = Pattern;
using S = Spread;
using T = TilePlace;

// 1-10 First shots: aim, match three, cut bubbles loose; collect a colour. The small boards ask
// for every bubble of the colour, high up, so the play, not the finishing sequence, makes the score.
std::vector<LevelPlan> firstShots() {
    // The fields are named in the order LevelPlan declares them, which C++ demands of designated
    // initializers; a field left out takes its default from LevelPlan. The seeds follow one scheme
    // through all chapters: level number times 100, plus the place in the chapter. The third plan
    // has 3 * 100 + 3 = 303 and the tenth 10 * 100 + 10 = 1010. A plan that moves to another place
    // should keep its seed if its board is to stay as it was tuned, even though the scheme no
    // longer fits then.
    return {
        {.shape = "block", .rows = 6, .colors = "RYB", .seed = 101, .goalType = 1, .shots = 20, .clump = 0.6, .goalShare = 100, .goalRows = 1.0, .note = "aiming and matching"},
        {.shape = "pyramid", .rows = 8, .colors = "RYBG", .seed = 202, .goalType = 1, .shots = 20, .pattern = P::Stripes, .band = 2, .clump = 0.75, .goalColor = 'B', .goalShare = 100, .goalRows = 0.35, .note = "cut the stem and it all drops"},
        {.shape = "funnel", .rows = 8, .colors = "RYBG", .seed = 303, .goalType = 1, .shots = 24, .clump = 0.65, .goalColor = 'Y', .goalShare = 100, .goalRows = 0.35, .note = "swap the two bubbles"},
        {.shape = "valley", .rows = 8, .colors = "RYGB", .seed = 404, .goalType = 1, .shots = 24, .pattern = P::Columns, .band = 2, .clump = 0.7, .goalColor = 'G', .goalShare = 100, .goalRows = 0.35, .goalTop = 1},
        {.shape = "heart", .rows = 10, .colors = "RYB", .seed = 505, .goalType = 1, .shots = 26, .pattern = P::Zones, .clump = 0.7, .goalShare = 100, .goalRows = 0.35},
        {.shape = "wave", .rows = 9, .colors = "RYBG", .seed = 606, .goalType = 1, .shots = 26, .clump = 0.65, .goalColor = 'G', .goalShare = 100, .goalRows = 0.35},
        {.shape = "mushroom", .rows = 10, .colors = "RYBG", .seed = 707, .goalType = 1, .shots = 28, .pattern = P::Zones, .clump = 0.7, .goalColor = 'B', .goalShare = 100, .goalRows = 0.35},
        {.shape = "diamond", .rows = 9, .colors = "RGB", .seed = 808, .goalType = 1, .shots = 28, .pattern = P::Checker, .band = 2, .clump = 0.8, .goalColor = 'G', .goalShare = 100, .goalRows = 0.35},
        {.shape = "hourglass", .rows = 10, .colors = "RYBG", .seed = 909, .goalType = 1, .shots = 28, .clump = 0.65, .goalColor = 'R', .goalShare = 100, .goalRows = 0.35, .note = "the lower half hangs by a waist"},
        {.shape = "columns", .rows = 10, .colors = "RYBG", .seed = 1010, .goalType = 1, .shots = 30, .pattern = P::Zones, .clump = 0.6, .goalColor = 'Y', .goalShare = 70, .goalTop = 1},
    };
}

// 11-20 Stars below: free the gold stars under the bubbles; open boards (arch, cup, ring, crown)
// with the stars in their upper rows; it closes on a castle.
std::vector<LevelPlan> starsBelow() {
    // All ten plans have goal 0 and so set a tile count, from 5 on the first board to 9 on the
    // castle. The tile goal depends on that count: a plan with goal 0 and no tiles would fall back
    // on the default of LevelPlan. Colours do not simply grow with the level: the cup in sixteenth
    // place drops back to three, while the crown two levels later uses all seven letters that
    // BubbleLetters.h marks as colours.
    return {
        {.shape = "block", .rows = 7, .colors = "RYBG", .seed = 1101, .goalType = 0, .shots = 24, .clump = 0.60, .tiles = 5, .tilePlace = T::Top, .note = "free the stars"},
        {.shape = "arch", .rows = 9, .colors = "RYBG", .seed = 1202, .goalType = 0, .shots = 26, .pattern = P::Zones, .clump = 0.7, .tiles = 6, .tilePlace = T::Top},
        {.shape = "stairs", .rows = 9, .colors = "RYBGO", .seed = 1303, .goalType = 0, .shots = 28, .pattern = P::Rings, .band = 1, .clump = 0.5, .tiles = 6, .tilePlace = T::Top},
        {.shape = "valley", .rows = 9, .colors = "RYBGOC", .seed = 1404, .goalType = 0, .shots = 28, .pattern = P::Rings, .band = 1, .clump = 0.5, .tiles = 7, .tilePlace = T::Top},
        {.shape = "fish", .rows = 9, .colors = "RYBC", .seed = 1505, .goalType = 0, .shots = 30, .pattern = P::Zones, .clump = 0.65, .tiles = 7, .tilePlace = T::Top},
        {.shape = "cup", .rows = 9, .colors = "RYB", .seed = 1606, .goalType = 0, .shots = 26, .pattern = P::Diagonal, .band = 2, .clump = 0.75, .tiles = 6, .tilePlace = T::Top},
        {.shape = "ring", .rows = 9, .colors = "RYBG", .seed = 1707, .goalType = 0, .shots = 30, .pattern = P::Zones, .clump = 0.65, .tiles = 6, .tilePlace = T::Top},
        {.shape = "crown", .rows = 9, .colors = "RYBGOCP", .seed = 1808, .goalType = 0, .shots = 30, .pattern = P::Zones, .clump = 0.5, .tiles = 8, .tilePlace = T::Top},
        {.shape = "diamond", .rows = 9, .colors = "RYBGO", .seed = 1909, .goalType = 0, .shots = 30, .pattern = P::Rings, .band = 1, .clump = 0.7, .tiles = 6, .tilePlace = T::Top},
        {.shape = "castle", .rows = 9, .colors = "RYBGO", .seed = 2010, .goalType = 0, .shots = 34, .clump = 0.6, .tiles = 9, .tilePlace = T::Top, .note = "stars at the top"},
    };
}

// 21-30 Rocks: they fall away when a bubble beside them pops. Most boards carry a rock shelf, a
// row of rocks across the board with a gap every third cell; it closes on shelves hung from a spine.
std::vector<LevelPlan> rocks() {
    // Every plan here sets rocks, but the goal varies: levels 22, 25 and 28 collect a colour and
    // carry no tiles, the other seven free tiles. Naming the shelf spread goes together with
    // shelfAt, from 0.3 near one end to 0.85 near the other, so a plan switched to a shelf needs
    // both fields. Level 25 names no spread and takes the default one, and levels 22 and 27 mirror
    // their rocks instead.
    return {
        {.shape = "block", .rows = 8, .colors = "RYB", .seed = 2101, .goalType = 0, .shots = 26, .clump = 0.7, .rocks = 6, .tiles = 6, .rockSpread = S::Shelf, .shelfAt = 0.5, .tilePlace = T::Top, .note = "rocks fall when a neighbour pops"},
        {.shape = "pyramid", .rows = 9, .colors = "RYBG", .seed = 2202, .goalType = 1, .shots = 28, .clump = 0.7, .goalColor = 'R', .rocks = 8, .rockSpread = S::Mirror},
        {.shape = "wave", .rows = 9, .colors = "RYBGOCP", .seed = 2303, .goalType = 0, .shots = 30, .pattern = P::Diagonal, .band = 1, .clump = 0.5, .rocks = 6, .tiles = 7, .rockSpread = S::Shelf, .shelfAt = 0.3, .tilePlace = T::Top},
        {.shape = "funnel", .rows = 9, .colors = "RYBGOC", .seed = 2404, .goalType = 0, .shots = 30, .clump = 0.5, .rocks = 5, .tiles = 6, .rockSpread = S::Shelf, .shelfAt = 0.5, .tilePlace = T::Top, .note = "a shelf of rocks"},
        {.shape = "towers", .rows = 9, .colors = "RYBOG", .seed = 2505, .goalType = 1, .shots = 30, .pattern = P::Zones, .clump = 0.55, .goalColor = 'O', .goalTop = 1, .rocks = 8},
        {.shape = "hourglass", .rows = 9, .colors = "RYBG", .seed = 2606, .goalType = 0, .shots = 30, .clump = 0.65, .rocks = 6, .tiles = 7, .rockSpread = S::Shelf, .shelfAt = 0.85, .tilePlace = T::Top},
        {.shape = "butterfly", .rows = 9, .colors = "RYBGOCP", .seed = 2707, .goalType = 0, .shots = 32, .pattern = P::Zones, .clump = 0.5, .rocks = 8, .tiles = 10, .rockSpread = S::Mirror, .tilePlace = T::Top},
        {.shape = "stairs", .rows = 9, .colors = "RYBGO", .seed = 2808, .goalType = 1, .shots = 32, .pattern = P::Checker, .band = 2, .clump = 0.75, .goalColor = 'Y', .goalTop = 1, .rocks = 7, .rockSpread = S::Shelf, .shelfAt = 0.4},
        {.shape = "wings", .rows = 9, .colors = "RYBGO", .seed = 2909, .goalType = 0, .shots = 32, .clump = 0.65, .rocks = 5, .tiles = 8, .rockSpread = S::Shelf, .shelfAt = 0.35, .tilePlace = T::Top},
        {.shape = "shelves", .rows = 9, .colors = "RYBGO", .seed = 3010, .goalType = 0, .shots = 36, .clump = 0.6, .rocks = 7, .tiles = 9, .rockSpread = S::Shelf, .shelfAt = 0.625, .tilePlace = T::Top},
    };
}

// 31-40 Air: air bubbles let shots pass through. Most boards have an air window, a patch of air
// across their middle that opens a way to the rows above; it closes on a block with a real window.
std::vector<LevelPlan> air() {
    // Goals alternate loosely between a colour and tiles, five levels of each, and the colour
    // levels all set goalTop. The spread is chosen per kind: airSpread places the air alone, so
    // the rocks in levels 33, 37, 39 and 40 still use the default of rockSpread. Level 35 leaves
    // even airSpread at its default. A goalColor must be one of the letters in the same plan's
    // colors, as 'O' is in "RYBGO" for level 37; otherwise the board would ask for a colour its
    // own palette does not name.
    return {
        {.shape = "block", .rows = 8, .colors = "RYBGO", .seed = 3101, .goalType = 1, .shots = 26, .clump = 0.60, .goalColor = 'Y', .goalTop = 1, .air = 6, .airSpread = S::Window, .note = "air lets shots through"},
        {.shape = "arch", .rows = 9, .colors = "RYBGO", .seed = 3202, .goalType = 0, .shots = 28, .pattern = P::Zones, .clump = 0.55, .air = 7, .tiles = 6, .airSpread = S::Mirror, .tilePlace = T::Top},
        {.shape = "diamond", .rows = 9, .colors = "RYBGOC", .seed = 3303, .goalType = 0, .shots = 30, .pattern = P::Rings, .band = 1, .clump = 0.5, .air = 6, .rocks = 4, .tiles = 6, .airSpread = S::Window, .tilePlace = T::Top},
        {.shape = "chains", .rows = 9, .colors = "RYBG", .seed = 3404, .goalType = 1, .shots = 30, .pattern = P::Columns, .band = 2, .clump = 0.7, .goalColor = 'G', .goalTop = 1, .air = 5, .airSpread = S::Window},
        {.shape = "ring", .rows = 9, .colors = "RYBG", .seed = 3505, .goalType = 1, .shots = 30, .pattern = P::Zones, .clump = 0.65, .goalColor = 'R', .goalTop = 1, .air = 5},
        {.shape = "wings", .rows = 9, .colors = "RYBCGOP", .seed = 3606, .goalType = 0, .shots = 30, .pattern = P::Zones, .clump = 0.5, .air = 8, .tiles = 7, .airSpread = S::Mirror, .tilePlace = T::Top},
        {.shape = "valley", .rows = 9, .colors = "RYBGO", .seed = 3707, .goalType = 1, .shots = 32, .clump = 0.7, .goalColor = 'O', .goalTop = 1, .air = 8, .rocks = 5, .airSpread = S::Window},
        {.shape = "heart", .rows = 9, .colors = "RYBGOC", .seed = 3808, .goalType = 0, .shots = 32, .pattern = P::Diagonal, .band = 1, .clump = 0.5, .air = 10, .tiles = 8, .airSpread = S::Window, .tilePlace = T::Top},
        {.shape = "mushroom", .rows = 9, .colors = "RYBGOC", .seed = 3909, .goalType = 1, .shots = 32, .clump = 0.65, .goalColor = 'G', .goalTop = 1, .air = 7, .rocks = 4, .airSpread = S::Window},
        {.shape = "window", .rows = 9, .colors = "RYBGO", .seed = 4010, .goalType = 0, .shots = 36, .clump = 0.6, .air = 6, .rocks = 6, .tiles = 9, .airSpread = S::Window, .tilePlace = T::Top},
    };
}

// 41-50 Lightning: a lightning bubble clears its row; the first gems. Most boards carry a lightning
// row; it closes on a comb whose band holds the lightning.
std::vector<LevelPlan> lightning() {
    // Six plans put their lightning on a shelf; levels 43, 45, 47 and 48 leave the spread at its
    // default and therefore give no shelfAt. A plan has a single shelfAt, whichever kind is on the
    // shelf, and no plan in these chapters names the shelf for two kinds. In level 49 it belongs
    // to the lightning, and the five rocks are spread by default. Levels 43 and 47 share the
    // pyramid and its nine rows, and differ in seed, colours, band (2 against 1) and clump.
    return {
        {.shape = "block", .rows = 9, .colors = "RYBGO", .seed = 4101, .goalType = 1, .shots = 26, .clump = 0.60, .goalColor = 'B', .goalTop = 1, .lightning = 5, .lightningSpread = S::Shelf, .shelfAt = 0.5, .note = "lightning clears its row"},
        {.shape = "stairs", .rows = 9, .colors = "RYBGOC", .seed = 4202, .goalType = 0, .shots = 28, .pattern = P::Zones, .clump = 0.5, .lightning = 5, .tiles = 7, .lightningSpread = S::Shelf, .shelfAt = 0.45, .tilePlace = T::Top},
        {.shape = "pyramid", .rows = 9, .colors = "RYBG", .seed = 4303, .goalType = 2, .shots = 28, .pattern = P::Diagonal, .band = 2, .clump = 0.7, .lightning = 5, .gems = 3, .gemsFrom = 0.1, .gemsTo = 0.8, .note = "a first gem"},
        {.shape = "funnel", .rows = 9, .colors = "RYBGOC", .seed = 4404, .goalType = 1, .shots = 30, .clump = 0.55, .goalColor = 'G', .goalTop = 1, .air = 4, .lightning = 4, .lightningSpread = S::Shelf, .shelfAt = 0.4},
        {.shape = "crown", .rows = 9, .colors = "RYBGOCP", .seed = 4505, .goalType = 0, .shots = 30, .pattern = P::Zones, .clump = 0.5, .lightning = 6, .rocks = 4, .tiles = 7, .tilePlace = T::Top},
        {.shape = "wave", .rows = 9, .colors = "RYBGO", .seed = 4606, .goalType = 0, .shots = 32, .pattern = P::Stripes, .band = 2, .clump = 0.65, .lightning = 6, .tiles = 7, .lightningSpread = S::Shelf, .shelfAt = 0.2, .tilePlace = T::Top},
        {.shape = "pyramid", .rows = 9, .colors = "RYBGPO", .seed = 4707, .goalType = 2, .shots = 32, .pattern = P::Diagonal, .band = 1, .clump = 0.5, .lightning = 6, .gems = 3, .gemsFrom = 0.1, .gemsTo = 0.8},
        {.shape = "cross", .rows = 9, .colors = "RYBGP", .seed = 4808, .goalType = 0, .shots = 32, .pattern = P::Zones, .clump = 0.65, .air = 5, .lightning = 5, .tiles = 7, .tilePlace = T::Top},
        {.shape = "fish", .rows = 9, .colors = "RYBGP", .seed = 4909, .goalType = 1, .shots = 32, .pattern = P::Zones, .clump = 0.6, .goalColor = 'P', .lightning = 6, .rocks = 5, .lightningSpread = S::Shelf, .shelfAt = 0.55},
        {.shape = "comb", .rows = 9, .colors = "RYBGOP", .seed = 5010, .goalType = 0, .shots = 36, .clump = 0.6, .lightning = 7, .rocks = 6, .tiles = 9, .lightningSpread = S::Shelf, .shelfAt = 0.15, .tilePlace = T::Top},
    };
}

// 51-60 Gems: break them with their own colour, high on the board; it closes on a lantern of gems.
std::vector<LevelPlan> gems() {
    // Goal 2 needs a gem count, so each plan sets gems: three, and four on the closing lantern. No
    // plan gives a goalColor, as that belongs to goal 1. The pair gemsFrom and gemsTo bounds where
    // gems may lie; levels 56, 58 and 60 give only the start, 0.1, and leave the end to the
    // default in LevelPlan. When one bound is changed, the start must stay below the end,
    // including an end that is only a default.
    return {
        {.shape = "block", .rows = 8, .colors = "RYBGOCP", .seed = 5101, .goalType = 2, .shots = 26, .pattern = P::Diagonal, .band = 1, .clump = 0.5, .gems = 3, .gemsFrom = 0.1, .gemsTo = 0.8, .note = "hit the gem with its own colour"},
        {.shape = "pyramid", .rows = 9, .colors = "RYBG", .seed = 5202, .goalType = 2, .shots = 28, .pattern = P::Stripes, .band = 2, .clump = 0.7, .gems = 3, .gemsFrom = 0.1, .gemsTo = 0.8},
        {.shape = "diamond", .rows = 9, .colors = "RYBGOCP", .seed = 5303, .goalType = 2, .shots = 30, .pattern = P::Diagonal, .band = 1, .clump = 0.5, .air = 5, .gems = 3, .gemsFrom = 0.1, .gemsTo = 0.8},
        {.shape = "hourglass", .rows = 9, .colors = "RYBGO", .seed = 5404, .goalType = 2, .shots = 30, .pattern = P::Checker, .band = 2, .clump = 0.7, .rocks = 5, .gems = 3, .gemsFrom = 0.1, .gemsTo = 0.8},
        {.shape = "butterfly", .rows = 9, .colors = "RYBGO", .seed = 5505, .goalType = 2, .shots = 32, .pattern = P::Zones, .clump = 0.55, .lightning = 4, .gems = 3, .gemsFrom = 0.1, .gemsTo = 0.8},
        {.shape = "wave", .rows = 9, .colors = "RYBGOCP", .seed = 5606, .goalType = 2, .shots = 32, .pattern = P::Rings, .band = 1, .clump = 0.5, .gems = 3, .gemsFrom = 0.1},
        {.shape = "heart", .rows = 9, .colors = "RYBGOCP", .seed = 5707, .goalType = 2, .shots = 32, .pattern = P::Diagonal, .band = 1, .clump = 0.5, .rocks = 5, .gems = 3, .gemsFrom = 0.1, .gemsTo = 0.8},
        {.shape = "valley", .rows = 9, .colors = "RYBGOCP", .seed = 5808, .goalType = 2, .shots = 34, .pattern = P::Columns, .band = 1, .clump = 0.5, .air = 6, .lightning = 4, .gems = 3, .gemsFrom = 0.1},
        {.shape = "fish", .rows = 9, .colors = "RYBGPO", .seed = 5909, .goalType = 2, .shots = 32, .pattern = P::Zones, .clump = 0.50, .rocks = 5, .gems = 3, .gemsFrom = 0.1, .gemsTo = 0.8},
        {.shape = "lantern", .rows = 9, .colors = "RYBGOP", .seed = 6010, .goalType = 2, .shots = 36, .pattern = P::Rings, .band = 1, .clump = 0.5, .lightning = 5, .rocks = 6, .gems = 4, .gemsFrom = 0.1, .note = "four gems high up"},
    };
}

// 61-70 Black holes: they swallow two shots and break on the third; it closes on a goblet whose foot
// hangs by a thin stem.
std::vector<LevelPlan> blackHoles() {
    // The holes cost shots, so their number weighs on the shot count: with two shots swallowed and
    // a third to break it, a hole can use three, and the four holes of level 70 up to twelve of
    // its 38. Keep that in mind when raising blackHoles, and tune the level again. Levels 62 and
    // 68 choose how the holes are spread, by mirror and by shelf; the other eight use the default.
    // Goals are tiles in four levels and gems in six.
    return {
        {.shape = "block", .rows = 9, .colors = "RYBG", .seed = 6101, .goalType = 0, .shots = 28, .clump = 0.7, .blackHoles = 2, .tiles = 6, .tilePlace = T::Top, .note = "black holes swallow shots"},
        {.shape = "arch", .rows = 9, .colors = "RYBGOCP", .seed = 6202, .goalType = 2, .shots = 30, .pattern = P::Zones, .clump = 0.5, .blackHoles = 2, .gems = 3, .holeSpread = S::Mirror, .gemsFrom = 0.1, .gemsTo = 0.8},
        {.shape = "diamond", .rows = 9, .colors = "RYBGOCP", .seed = 6303, .goalType = 0, .shots = 30, .pattern = P::Diagonal, .band = 1, .clump = 0.5, .air = 4, .blackHoles = 3, .tiles = 10, .tilePlace = T::Top},
        {.shape = "stairs", .rows = 9, .colors = "RYBGO", .seed = 6404, .goalType = 2, .shots = 32, .pattern = P::Stripes, .band = 2, .clump = 0.7, .blackHoles = 3, .gems = 3, .gemsFrom = 0.1, .gemsTo = 0.8},
        {.shape = "wave", .rows = 9, .colors = "RYBGO", .seed = 6505, .goalType = 2, .shots = 32, .pattern = P::Zones, .clump = 0.65, .rocks = 4, .blackHoles = 3, .gems = 3, .gemsFrom = 0.1, .gemsTo = 0.8},
        {.shape = "mushroom", .rows = 9, .colors = "RYBGOCP", .seed = 6606, .goalType = 0, .shots = 32, .pattern = P::Zones, .clump = 0.55, .blackHoles = 3, .tiles = 7, .tilePlace = T::Top},
        {.shape = "crown", .rows = 9, .colors = "RYBGP", .seed = 6707, .goalType = 2, .shots = 34, .pattern = P::Diagonal, .band = 3, .clump = 0.65, .lightning = 4, .blackHoles = 3, .gems = 3, .gemsFrom = 0.1},
        {.shape = "valley", .rows = 9, .colors = "RYBGPO", .seed = 6808, .goalType = 0, .shots = 34, .pattern = P::Diagonal, .band = 1, .clump = 0.5, .blackHoles = 4, .tiles = 8, .holeSpread = S::Shelf, .shelfAt = 0.5, .tilePlace = T::Top},
        {.shape = "ring", .rows = 9, .colors = "RYBGOPC", .seed = 6909, .goalType = 2, .shots = 34, .pattern = P::Zones, .clump = 0.5, .air = 5, .blackHoles = 3, .gems = 3, .gemsFrom = 0.1, .gemsTo = 0.8},
        {.shape = "goblet", .rows = 9, .colors = "RYBGOP", .seed = 7010, .goalType = 2, .shots = 38, .clump = 0.6, .rocks = 5, .blackHoles = 4, .gems = 3, .gemsFrom = 0.1},
    };
}

// 71-80 Clouds: they hide the colour under them. The boards have gaps (arches, chains, wings, a
// bridge) and the clouds sit on the gaps' rims; it closes on a bridge over a gap.
std::vector<LevelPlan> clouds() {
    // Only the six plans that name the gap spread ask for clouds on the rims: levels 71, 72, 74,
    // 77, 79 and 80. The others, 73, 75, 76 and 78, take the default of cloudSpread. The cloud
    // count starts at 8 and ends at 16 but does not climb steadily, as level 79 goes back to 8.
    // All three goals occur, and each brings its own fields: a goalColor for goal 1, tiles for
    // goal 0, gems for goal 2.
    return {
        {.shape = "arch", .rows = 9, .colors = "RYBG", .seed = 7101, .goalType = 1, .shots = 28, .clump = 0.7, .goalColor = 'R', .clouds = 8, .cloudSpread = S::Gap, .note = "clouds hide colours"},
        {.shape = "wave", .rows = 9, .colors = "RYBGOCP", .seed = 7202, .goalType = 0, .shots = 30, .pattern = P::Rings, .band = 1, .clump = 0.5, .clouds = 10, .tiles = 10, .cloudSpread = S::Gap, .tilePlace = T::Top},
        {.shape = "heart", .rows = 9, .colors = "RYBGOCP", .seed = 7303, .goalType = 2, .shots = 30, .pattern = P::Zones, .clump = 0.5, .clouds = 10, .gems = 3, .gemsFrom = 0.1, .gemsTo = 0.8},
        {.shape = "chains", .rows = 9, .colors = "RYBGO", .seed = 7404, .goalType = 1, .shots = 32, .pattern = P::Checker, .band = 2, .clump = 0.7, .goalColor = 'B', .goalTop = 1, .air = 5, .clouds = 12, .cloudSpread = S::Gap},
        {.shape = "stairs", .rows = 9, .colors = "RYBGO", .seed = 7505, .goalType = 0, .shots = 32, .pattern = P::Zones, .clump = 0.65, .rocks = 5, .clouds = 12, .tiles = 7, .tilePlace = T::Top},
        {.shape = "pyramid", .rows = 9, .colors = "RYBGO", .seed = 7606, .goalType = 2, .shots = 32, .clump = 0.65, .lightning = 4, .clouds = 12, .gems = 3, .gemsFrom = 0.1, .gemsTo = 0.8},
        {.shape = "wings", .rows = 9, .colors = "RYBGPOC", .seed = 7707, .goalType = 0, .shots = 34, .pattern = P::Diagonal, .band = 1, .clump = 0.5, .blackHoles = 2, .clouds = 14, .tiles = 8, .cloudSpread = S::Gap, .tilePlace = T::Top},
        {.shape = "hourglass", .rows = 9, .colors = "RYBGP", .seed = 7808, .goalType = 1, .shots = 34, .pattern = P::Zones, .clump = 0.65, .goalColor = 'G', .goalTop = 1, .air = 4, .clouds = 12},
        {.shape = "crown", .rows = 9, .colors = "RYBGOP", .seed = 7909, .goalType = 2, .shots = 34, .pattern = P::Zones, .clump = 0.6, .rocks = 4, .clouds = 8, .gems = 3, .cloudSpread = S::Gap, .gemsFrom = 0.1, .gemsTo = 0.8},
        {.shape = "bridge", .rows = 9, .colors = "RYBGOP", .seed = 8010, .goalType = 0, .shots = 38, .clump = 0.6, .lightning = 4, .clouds = 16, .tiles = 9, .cloudSpread = S::Gap, .tilePlace = T::Top},
    };
}

// 81-90 The deep: boards of 60 rows and more that scroll a long way; it closes on a helix.
std::vector<LevelPlan> theDeep() {
    // Unlike the shorter boards of the earlier chapters, these leave tilePlace at its default and
    // start their gems at 0.5 or later, so the goal is not tied to the top rows. Level 85 asks for
    // a goalShare of 55 rather than the full 100 of the first chapter, since a colour has far more
    // bubbles on 70 rows. Shots grow much more slowly than rows: level 90 has 80 rows and 50
    // shots, so clearing such a board has to rely on bubbles cut loose in bulk.
    return {
        {.shape = "beads", .rows = 62, .colors = "RYBGOC", .seed = 8101, .goalType = 0, .shots = 40, .pattern = P::Zones, .clump = 0.50, .tiles = 10, .note = "balls on a rope, a long way down"},
        {.shape = "beads", .rows = 64, .colors = "RYBGOC", .seed = 8202, .goalType = 0, .shots = 40, .pattern = P::Zones, .clump = 0.50, .air = 5, .tiles = 11},
        {.shape = "zigzag", .rows = 66, .colors = "RYBGOC", .seed = 8303, .goalType = 2, .shots = 42, .clump = 0.60, .rocks = 6, .gems = 3, .gemsFrom = 0.5},
        {.shape = "towers", .rows = 60, .colors = "RYBGOC", .seed = 8404, .goalType = 0, .shots = 42, .pattern = P::Zones, .clump = 0.55, .lightning = 6, .tiles = 8},
        {.shape = "beads", .rows = 70, .colors = "RYBGO", .seed = 8505, .goalType = 1, .shots = 44, .pattern = P::Stripes, .band = 3, .clump = 0.65, .goalColor = 'O', .goalShare = 55, .blackHoles = 3},
        {.shape = "towers", .rows = 60, .colors = "RYBG", .seed = 8606, .goalType = 0, .shots = 44, .pattern = P::Columns, .band = 2, .clump = 0.75, .air = 8, .tiles = 8},
        {.shape = "diamond", .rows = 66, .colors = "RYBGOC", .seed = 8707, .goalType = 2, .shots = 44, .pattern = P::Rings, .band = 3, .clump = 0.55, .clouds = 10, .gems = 3, .gemsFrom = 0.6},
        {.shape = "spine", .rows = 72, .colors = "RYBGPOC", .seed = 8808, .goalType = 0, .shots = 46, .pattern = P::Zones, .clump = 0.45, .rocks = 8, .tiles = 8},
        {.shape = "zigzag", .rows = 76, .colors = "RYBGP", .seed = 8909, .goalType = 0, .shots = 46, .pattern = P::Diagonal, .band = 3, .clump = 0.65, .lightning = 6, .tiles = 8},
        {.shape = "helix", .rows = 80, .colors = "RYBGOP", .seed = 9010, .goalType = 2, .shots = 50, .pattern = P::Zones, .clump = 0.6, .rocks = 6, .blackHoles = 3, .gems = 3, .gemsFrom = 0.55, .note = "the deepest rope"},
    };
}

// 91-100 Rainbow: six and seven colours, everything at once; it closes on arcades 64 rows deep.
std::vector<LevelPlan> rainbow() {
    // Eight boards keep to nine rows; levels 95 and 100 are long, with 62 and 64. The long ones
    // are planned like those of the chapter before: level 95 lowers goalShare to 45, and level 100
    // starts its gems at 0.5 where the short gem boards start at 0.1. Level 100 is the one plan
    // that sets all five bubble and cloud counts, air, lightning, rocks, black holes and clouds,
    // together with gems. It has no tiles, because its goal is 2.
    return {
        {.shape = "block", .rows = 9, .colors = "RYBGOC", .seed = 9101, .goalType = 2, .shots = 32, .clump = 0.75, .gems = 3, .gemsFrom = 0.1, .gemsTo = 0.8, .note = "six colours"},
        {.shape = "diamond", .rows = 9, .colors = "RYBGOCP", .seed = 9202, .goalType = 0, .shots = 34, .pattern = P::Rings, .band = 1, .clump = 0.5, .air = 5, .tiles = 7, .tilePlace = T::Top},
        {.shape = "butterfly", .rows = 9, .colors = "RYBGOPC", .seed = 9303, .goalType = 2, .shots = 34, .pattern = P::Zones, .clump = 0.5, .lightning = 4, .gems = 3, .gemsFrom = 0.1},
        {.shape = "funnel", .rows = 9, .colors = "RYBGOCP", .seed = 9404, .goalType = 0, .shots = 36, .pattern = P::Stripes, .band = 2, .clump = 0.60, .rocks = 6, .clouds = 8, .tiles = 8, .tilePlace = T::Top},
        {.shape = "chains", .rows = 62, .colors = "RYBGOC", .seed = 9505, .goalType = 1, .shots = 40, .pattern = P::Zones, .clump = 0.7, .goalColor = 'O', .goalShare = 45, .air = 4, .note = "three long chains"},
        {.shape = "block", .rows = 9, .colors = "RYBGOCP", .seed = 9606, .goalType = 2, .shots = 36, .pattern = P::Diagonal, .band = 1, .clump = 0.5, .blackHoles = 2, .gems = 3, .gemsFrom = 0.1, .gemsTo = 0.8},
        {.shape = "hourglass", .rows = 9, .colors = "RYBGOCP", .seed = 9707, .goalType = 0, .shots = 36, .clump = 0.50, .air = 4, .lightning = 4, .tiles = 8, .tilePlace = T::Top},
        {.shape = "mushroom", .rows = 9, .colors = "RYBGOCP", .seed = 9808, .goalType = 2, .shots = 36, .pattern = P::Zones, .clump = 0.50, .rocks = 5, .clouds = 8, .gems = 3, .gemsFrom = 0.1, .gemsTo = 0.8},
        {.shape = "wave", .rows = 9, .colors = "RYBGOCP", .seed = 9909, .goalType = 0, .shots = 38, .pattern = P::Rings, .band = 1, .clump = 0.5, .blackHoles = 2, .clouds = 8, .tiles = 11, .tilePlace = T::Top},
        {.shape = "arcades", .rows = 64, .colors = "RYBGOCP", .seed = 10010, .goalType = 2, .shots = 48, .pattern = P::Zones, .clump = 0.65, .air = 5, .lightning = 5, .rocks = 5, .blackHoles = 2, .clouds = 8, .gems = 3, .gemsFrom = 0.5, .note = "everything at once"},
    };
}

/// The chapters in map order: the name and idea the map shows over the chapter's levels.
struct ChapterSource {
    // Points to a string literal, which lives as long as the program, so the table owns no text.
    const char* name;
    const char* idea;
    // A plain function pointer rather than a finished list: the plans are built when it is called,
    // and every call builds a new vector that belongs to the caller.
    std::vector<LevelPlan> (*levels)();
};
// The order of the rows is the numbering of the levels. Swapping two chapters, or adding a plan to
// an early one, shifts the number of every level after that point, and whatever refers to levels
// by number must follow. A new chapter function has no effect until it has a row here. The table
// holds only constant pointers, so it is ready before any code runs.
const ChapterSource CHAPTERS[] = {
    {"First shots", "Aim, match three, cut bubbles loose", firstShots},
    {"Stars below", "Free the gold stars under the bubbles", starsBelow},
    {"Rocks", "Rocks fall when a bubble beside them pops", rocks},
    {"Air", "Shots fly through air bubbles", air},
    {"Lightning", "A lightning bubble clears its row", lightning},
    {"Gems", "Break a gem with its own colour", gems},
    {"Black holes", "They swallow two shots and break on the third", blackHoles},
    {"Clouds", "Clouds hide the colour under them", clouds},
    {"The deep", "Long boards that scroll a long way", theDeep},
    {"Rainbow", "Six and seven colours, everything at once", rainbow},
};

}  // namespace

// Joins the chapters' plans into one list. Level n is the element at n - 1: level 11 is element
// 10, the first plan of the second chapter. The reference stays valid until the program ends its
// statics, and callers cannot change the list through it.
const std::vector<LevelPlan>& levelPlans() {
    // The lambda is called on the spot, so the list is filled once and can still be const. C++
    // guarantees that two threads making the first call together do not both build it.
    static const std::vector<LevelPlan> all = [] {
        std::vector<LevelPlan> plans;
        for (const ChapterSource& chapter : CHAPTERS) {
            // Kept in a named variable because begin and end must come from the same vector; two
            // separate calls of levels() would give iterators into two different ones.
            const std::vector<LevelPlan> part = chapter.levels();
            // Appending at the end keeps the order inside the chapter as well as between chapters,
            // which the numbering depends on.
            plans.insert(plans.end(), part.begin(), part.end());
        }
        return plans;
    }();
    return all;
}

// Gives each chapter its first and last level number, both inclusive and counted from 1. The
// ranges are derived from the lengths of the same lists that levelPlans() joins, so they stay in
// step when a chapter grows or shrinks.
const std::vector<ChapterPlan>& chapterPlans() {
    static const std::vector<ChapterPlan> all = [] {
        std::vector<ChapterPlan> chapters;
        // The number of the next chapter's first level, carried from one turn of the loop to the
        // next.
        int first = 1;
        for (const ChapterSource& chapter : CHAPTERS) {
            // Builds the chapter's plans only to count them and then drops them; that is
            // acceptable as it happens once. The cast keeps the sums below in signed int, so that
            // an empty chapter would give a last level one below its first instead of mixing in an
            // unsigned size.
            const int count = static_cast<int>(chapter.levels().size());
            // The last number is inclusive, hence the - 1: with ten plans the first chapter gets 1
            // to 10, the second 11 to 20, and the tenth 91 to 100.
            chapters.push_back({chapter.name, chapter.idea, first, first + count - 1});
            // Must come after the push, which still needs this chapter's own start; moving it up
            // would give the first chapter 11 to 20.
            first += count;
        }
        return chapters;
    }();
    return all;
}
