// The levels: each is described by a few numbers and lists (size, colours, specials, goal) and
// filled by a seeded generator that grows same-colour clumps, so every level is reproducible.
#include "Canvas.h"
#include "JsonOut.h"
#include "Palette.h"
#include "TextContent.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 200;

bool validCell(int row, int col) { return col >= 0 && row >= 0 && row < kRows && col < 11 - (row % 2); }

std::vector<std::pair<int, int>> around(int row, int col) {
    std::vector<std::pair<int, int>> out;
    if (!validCell(row, col)) return out;
    const int d = row % 2 == 1 ? col + 1 : col - 1;
    const std::pair<int, int> c[] = {{row, col - 1}, {row, col + 1}, {row - 1, col}, {row + 1, col}, {row - 1, d}, {row + 1, d}};
    for (const auto& p : c)
        if (validCell(p.first, p.second)) out.push_back(p);
    return out;
}

struct Cell {
    std::string key;  // "" for empty
    std::string overlay = "N";
    int part = 0;
    int color = 0;
};

struct Gem {
    int row, col, colorId;
};

struct LevelPlan {
    int rows;
    std::string colors;  // letters of bubbleLetter()
    unsigned seed;
    int goalType;        // 0 tiles, 1 bubbles of goalKey, 2 gems
    std::string goalKey;
    int shots;
    int air = 0, lightning = 0, rocks = 0, blackHoles = 0, clouds = 0, tiles = 0;
    std::vector<Gem> gems = {};
    // Optional shape: the cells of a row outside [first, last] stay empty (rows from `shapeFrom` down are full).
    int narrowUntil = -1, narrowFirst = 0, narrowLast = 10;
    // Chance that a cell copies the colour of a neighbour above or before it: higher gives bigger
    // clumps, so more of the board pops per shot (an easier level).
    double clump = 0.55;
    // Collect goals: the share (percent) of the goal colour on the board that has to be popped.
    int goalShare = 55;
};

std::string keyForLetter(char c) {
    switch (c) {
    case 'R': return "hong";
    case 'O': return "cheng";
    case 'Y': return "huang";
    case 'G': return "lv";
    case 'C': return "qing";
    case 'B': return "lan";
    case 'P': return "zi";
    }
    return "";
}

int colorIdForKey(const std::string& key) {
    for (const auto& c : bubbleColors())
        if (c.key == key) return c.colorId;
    return 0;
}

const std::vector<LevelPlan>& levelPlans() {
    static const std::vector<LevelPlan> plans = {
        // 1: aiming and matching with three colours; the red clumps are small, so it takes a few shots.
        {.rows = 6, .colors = "RYB", .seed = 101, .goalType = 1, .goalKey = "hong", .shots = 25, .clump = 0.5, .goalShare = 50},
        // 2: four colours; bubbles cut loose fall into the jars.
        {.rows = 7, .colors = "RYBG", .seed = 202, .goalType = 1, .goalKey = "lan", .shots = 30, .clump = 0.6, .goalShare = 50},
        // 3: free the stars.
        {.rows = 8, .colors = "RYBG", .seed = 303, .goalType = 0, .goalKey = "star", .shots = 32, .tiles = 6, .clump = 0.65},
        // 4: air bubbles let shots through.
        {.rows = 8, .colors = "RYBG", .seed = 424, .goalType = 1, .goalKey = "lv", .shots = 32, .air = 6, .clump = 0.5, .goalShare = 50},
        // 5: the first gem.
        {.rows = 8, .colors = "RYBG", .seed = 508, .goalType = 2, .goalKey = "baoshi", .shots = 34, .gems = {{4, 5, 3}}, .narrowUntil = 1, .narrowFirst = 3, .narrowLast = 7, .clump = 0.6},
        // 6: rocks fall away when a bubble beside them pops.
        {.rows = 9, .colors = "RYBO", .seed = 606, .goalType = 0, .goalKey = "star", .shots = 36, .rocks = 8, .tiles = 8, .clump = 0.65},
        // 7: lightning clears its row.
        {.rows = 9, .colors = "RYBGP", .seed = 707, .goalType = 1, .goalKey = "zi", .shots = 34, .lightning = 6, .clump = 0.65, .goalShare = 45},
        // 8: clouds hide colours.
        {.rows = 8, .colors = "RYBC", .seed = 862, .goalType = 0, .goalKey = "star", .shots = 40, .clouds = 8, .tiles = 7, .clump = 0.7},
        // 9: black holes swallow shots; two gems.
        {.rows = 9, .colors = "RYBG", .seed = 929, .goalType = 2, .goalKey = "baoshi", .shots = 48, .blackHoles = 2, .gems = {{3, 3, 1}, {3, 7, 6}}, .narrowUntil = 0, .narrowFirst = 4, .narrowLast = 6, .clump = 0.7},
        // 10: a taller board that scrolls.
        {.rows = 12, .colors = "RYBGP", .seed = 1030, .goalType = 0, .goalKey = "star", .shots = 44, .air = 5, .rocks = 8, .tiles = 8, .narrowUntil = 0, .narrowFirst = 3, .narrowLast = 7, .clump = 0.65},
        // 11: six colours with lightning and air.
        {.rows = 12, .colors = "RYBGO", .seed = 1111, .goalType = 1, .goalKey = "cheng", .shots = 42, .air = 6, .lightning = 5, .clump = 0.7, .goalShare = 40},
        // 12: a tower 66 rows deep; the board scrolls a long way.
        {.rows = 66, .colors = "RYBGP", .seed = 1212, .goalType = 0, .goalKey = "star", .shots = 46, .air = 4, .lightning = 3, .rocks = 6, .tiles = 8, .narrowUntil = 51, .narrowFirst = 3, .narrowLast = 7, .clump = 0.6},
        // 13: six colours, black holes and clouds.
        {.rows = 11, .colors = "RYBOC", .seed = 1333, .goalType = 0, .goalKey = "star", .shots = 46, .blackHoles = 3, .clouds = 10, .tiles = 8, .clump = 0.7},
        // 14: three gems and lightning.
        {.rows = 13, .colors = "RYBGP", .seed = 1485, .goalType = 2, .goalKey = "baoshi", .shots = 46, .lightning = 6, .gems = {{5, 2, 2}, {7, 5, 5}, {5, 8, 7}}, .narrowUntil = 2, .narrowFirst = 3, .narrowLast = 7, .clump = 0.65},
        // 15: everything at once.
        {.rows = 16, .colors = "RYBGOCP", .seed = 1515, .goalType = 1, .goalKey = "qing", .shots = 46, .air = 6, .lightning = 5, .rocks = 6, .blackHoles = 2, .clouds = 12, .gems = {{7, 5, 4}}, .clump = 0.65, .goalShare = 40},
    };
    return plans;
}

int roundTo(double v, int step) { return std::max(step, static_cast<int>(std::lround(v / step)) * step); }

Json buildLevel(const LevelPlan& s, int number, LevelCells* cellsOut = nullptr) {
    DetRandom rnd(s.seed);
    std::vector<std::vector<Cell>> grid(static_cast<size_t>(s.rows), std::vector<Cell>(11));
    auto inShape = [&](int r, int c) {
        if (!validCell(r, c)) return false;
        if (r <= s.narrowUntil) return c >= s.narrowFirst && c <= s.narrowLast - (r % 2);
        return true;
    };
    const std::string& letters = s.colors;
    std::map<std::string, int> used;
    int placed = 0;
    // Same-colour clumps: often copy the colour of a neighbour already placed.
    for (int r = 0; r < s.rows; ++r) {
        for (int c = 0; c < 11 - (r % 2); ++c) {
            if (!inShape(r, c)) continue;
            std::vector<std::string> near;
            for (const auto& n : around(r, c))
                if (n.first < r || (n.first == r && n.second < c))
                    if (!grid[static_cast<size_t>(n.first)][static_cast<size_t>(n.second)].key.empty())
                        near.push_back(grid[static_cast<size_t>(n.first)][static_cast<size_t>(n.second)].key);
            // A colour already far above its share is drawn again, so no colour swamps the board.
            std::string key;
            for (int attempt = 0; attempt < 4; ++attempt) {
                if (!near.empty() && rnd.next() < s.clump) key = near[static_cast<size_t>(rnd.next() * near.size())];
                else key = keyForLetter(letters[static_cast<size_t>(rnd.next() * letters.size())]);
                if (placed == 0 || used[key] * static_cast<int>(letters.size()) <= placed * 5 / 4 + 2) break;
            }
            grid[static_cast<size_t>(r)][static_cast<size_t>(c)].key = key;
            ++used[key];
            ++placed;
        }
    }
    // Gems: the main cell and its ring of six.
    for (const auto& g : s.gems) {
        Cell main{kGemKey, "N", 0, g.colorId};
        grid[static_cast<size_t>(g.row)][static_cast<size_t>(g.col)] = main;
        int part = 1;
        for (const auto& n : around(g.row, g.col))
            grid[static_cast<size_t>(n.first)][static_cast<size_t>(n.second)] = Cell{kGemKey, "N", part++, g.colorId};
    }
    // Specials and clouds go on ordinary cells, spread over the lower two thirds of the board.
    auto ordinaryCells = [&](int fromRow) {
        std::vector<std::pair<int, int>> cells;
        for (int r = fromRow; r < s.rows; ++r)
            for (int c = 0; c < 11 - (r % 2); ++c) {
                const Cell& cell = grid[static_cast<size_t>(r)][static_cast<size_t>(c)];
                if (!cell.key.empty() && cell.key != kGemKey && colorIdForKey(cell.key) > 0 && cell.overlay == "N") cells.push_back({r, c});
            }
        return cells;
    };
    auto place = [&](int count, const std::string& key, bool cloud) {
        for (int i = 0; i < count; ++i) {
            auto cells = ordinaryCells(std::max(1, s.rows / 3));
            if (cells.empty()) return;
            const auto pick = cells[static_cast<size_t>(rnd.next() * cells.size())];
            Cell& cell = grid[static_cast<size_t>(pick.first)][static_cast<size_t>(pick.second)];
            if (cloud) cell.overlay = kCloudKey;
            else cell.key = key;
        }
    };
    place(s.air, "kongqi", false);
    place(s.lightning, "shandian", false);
    place(s.rocks, "shitou", false);
    place(s.blackHoles, "heidong", false);
    place(s.clouds, "", true);

    Json bubbles = Json::array();
    int ordinary = 0, goalColorCount = 0;
    for (int r = 0; r < s.rows; ++r)
        for (int c = 0; c < 11 - (r % 2); ++c) {
            const Cell& cell = grid[static_cast<size_t>(r)][static_cast<size_t>(c)];
            if (cell.key.empty()) continue;
            if (colorIdForKey(cell.key) > 0) ++ordinary;
            if (cell.key == s.goalKey) ++goalColorCount;
            if (cellsOut) cellsOut->cells.push_back({r, c, cell.key, cell.part, cell.color, cell.overlay != "N"});
            bubbles.push(Json::object({{"key", cell.key}, {"x", r}, {"y", c}, {"T", 0}, {"I", cell.part}, {"C", cell.color}, {"F", cell.overlay}}));
        }
    // Tiles: under occupied ordinary cells of the lowest rows, spread across the width.
    Json tiles = Json::array();
    std::vector<std::pair<int, int>> tileCells;
    for (int r = s.rows - 1; r >= 0 && static_cast<int>(tileCells.size()) < s.tiles; --r) {
        const int perRow = 3;
        int placed = 0;
        for (int k = 0; k < 11 && placed < perRow && static_cast<int>(tileCells.size()) < s.tiles; ++k) {
            const int c = (k * 4 + r * 3) % (11 - (r % 2));
            const Cell& cell = grid[static_cast<size_t>(r)][static_cast<size_t>(c)];
            if (cell.key.empty() || cell.key == kGemKey) continue;
            if (std::find(tileCells.begin(), tileCells.end(), std::make_pair(r, c)) != tileCells.end()) continue;
            tileCells.push_back({r, c});
            ++placed;
        }
    }
    if (cellsOut) cellsOut->tiles = tileCells;
    for (const auto& t : tileCells) tiles.push(Json::object({{"key", kTileKey}, {"x", t.first}, {"y", t.second}, {"T", 0}}));

    Json chances = Json::array();
    for (char l : letters) chances.push(Json::object({{"Key", keyForLetter(l)}, {"P", 100 / static_cast<int>(letters.size())}}));

    int goalNumber = 0;
    if (s.goalType == 0) goalNumber = static_cast<int>(tileCells.size());
    if (s.goalType == 1) goalNumber = std::max(6, goalColorCount * s.goalShare / 100);
    if (s.goalType == 2) goalNumber = static_cast<int>(s.gems.size());

    // Star scores. On a win everything left on the board falls into the jars and every shot left
    // is thrown after it, and the jars pay 200 to 1000 a bubble (about 450 on average), so a win is
    // worth about 450 x (ordinary bubbles left + shots left). The stars ask for a share of what the
    // whole board and every shot would bring: one star for a plain win, three for a win with much of
    // the board still hanging and shots to spare. Clearing tiles means working down to the bottom
    // rows first, so less is left to fall and those levels ask for less. Specials vanish instead
    // of falling and do not count; a very deep board counts as 200 bubbles (nobody fills the jars
    // with a whole tower).
    const double jarValue = 450.0 * (std::min(ordinary, 200) + s.shots) * (s.goalType == 0 ? 0.75 : 1.0);
    Json level = Json::object();
    level.set("bubble", bubbles);
    level.set("tile", tiles);
    level.set("sub", Json::array());
    level.set("ObjChance", chances);
    level.set("Star", Json::object({{"star1", roundTo(jarValue * 0.30, 500)},
                                    {"star2", roundTo(jarValue * 0.55, 500)},
                                    {"star3", roundTo(jarValue * 0.80, 500)}}));
    level.set("LevelType", Json::object({{"Type", s.goalType}, {"Number", goalNumber}, {"Key", s.goalKey}}));
    level.set("BallNumber", s.shots);
    (void)number;
    return level;
}

}  // namespace

LevelCells levelCells(int level) {
    LevelCells out;
    if (level >= 1 && level <= levelFileCount()) buildLevel(levelPlans()[static_cast<size_t>(level - 1)], level, &out);
    return out;
}

int levelFileCount() { return static_cast<int>(levelPlans().size()); }

int writeLevels(const std::string& root) {
    int failures = 0;
    int n = 1;
    for (const auto& plan : levelPlans()) {
        const Json level = buildLevel(plan, n);
        failures += writeTextFile(root, "LeveMesag/Level_" + std::to_string(n) + ".json", level.dump()) ? 0 : 1;
        ++n;
    }
    return failures;
}
