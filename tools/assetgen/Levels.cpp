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
        // 1: aiming and matching with three colours.
        {5, "RYB", 101, 1, "hong", 30},
        // 2: four colours, drops.
        {6, "RYBG", 202, 1, "lan", 30},
        // 3: free the stars.
        {9, "RYBG", 303, 0, "star", 30, 0, 0, 0, 0, 0, 8},
        // 4: air bubbles let shots through.
        {9, "RYBGP", 404, 1, "lv", 32, 7},
        // 5: the first gem.
        {10, "RYBGP", 505, 2, "baoshi", 30, 0, 0, 0, 0, 0, 0, {{4, 5, 3}}},
        // 6: rocks fall away when a bubble beside them pops.
        {10, "RYBGO", 606, 0, "star", 32, 0, 0, 9, 0, 0, 9},
        // 7: lightning clears its row.
        {10, "RYBGP", 707, 1, "zi", 30, 0, 5},
        // 8: clouds hide colours.
        {11, "RYBGC", 808, 0, "star", 34, 0, 0, 0, 0, 12, 10},
        // 9: black holes swallow shots; two gems.
        {11, "RYBGP", 909, 2, "baoshi", 36, 0, 0, 0, 3, 0, 0, {{3, 3, 1}, {3, 7, 6}}},
        // 10: a taller board that scrolls.
        {16, "RYBGOP", 1010, 0, "star", 38, 5, 0, 8, 0, 0, 10},
        // 11: six colours with lightning and air.
        {14, "RYBGOC", 1111, 1, "cheng", 36, 6, 5},
        // 12: a tower 66 rows deep; the board scrolls a long way.
        {66, "RYBGP", 1212, 0, "star", 46, 4, 3, 6, 0, 0, 8, {}, 51, 3, 7},
        // 13: seven colours, black holes and clouds.
        {14, "RYBGOCP", 1313, 0, "star", 42, 0, 0, 0, 3, 14, 12},
        // 14: three gems and lightning.
        {16, "RYBGOCP", 1414, 2, "baoshi", 42, 0, 6, 0, 0, 0, 0, {{4, 2, 2}, {6, 5, 5}, {4, 8, 7}}},
        // 15: everything at once.
        {20, "RYBGOCP", 1515, 1, "qing", 46, 6, 5, 6, 2, 12, 0, {{9, 5, 4}}},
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
                if (!near.empty() && rnd.next() < 0.55) key = near[static_cast<size_t>(rnd.next() * near.size())];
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
    int count = 0, goalColorCount = 0;
    for (int r = 0; r < s.rows; ++r)
        for (int c = 0; c < 11 - (r % 2); ++c) {
            const Cell& cell = grid[static_cast<size_t>(r)][static_cast<size_t>(c)];
            if (cell.key.empty()) continue;
            ++count;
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
    if (s.goalType == 1) goalNumber = std::max(6, goalColorCount * 55 / 100);
    if (s.goalType == 2) goalNumber = static_cast<int>(s.gems.size());

    // Falling bubbles score 200 to 1000 in the jars, so the stars follow the size of the board.
    const int starsBase = std::min(count, 150);
    Json level = Json::object();
    level.set("bubble", bubbles);
    level.set("tile", tiles);
    level.set("sub", Json::array());
    level.set("ObjChance", chances);
    level.set("Star", Json::object({{"star1", roundTo(std::max(1000.0, starsBase * 40.0), 500)},
                                    {"star2", roundTo(starsBase * 140.0, 500)},
                                    {"star3", roundTo(starsBase * 260.0, 500)}}));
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
