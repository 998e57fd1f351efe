#include "LevelBuilder.h"

#include "../Canvas.h"
#include "../Palette.h"
#include "BubbleLetters.h"
#include "LevelShape.h"
#include "OpeningView.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

std::string keyForLetter(char c) { return std::string(keyForColourLetter(c)); }

int colorIdForKey(const std::string& key) {
    for (const auto& c : bubbleColors())
        if (c.key == key) return c.colorId;
    return 0;
}

struct Cell {
    std::string key;  // "" for empty
    bool cloud = false;
    int part = 0;
    int color = 0;
};

using Grid = std::vector<std::vector<Cell>>;

int roundTo(double v, int step) { return std::max(step, static_cast<int>(std::lround(v / step)) * step); }

// The band a patterned cell belongs to (-1: no band, the cell grows with the clumps).
int bandOf(const LevelPlan& p, const LevelShape& shape, int r, int c) {
    const int half = 2 * c + r % 2;
    const int b = std::max(1, p.band);
    // The two rows under the ceiling always grow as clumps: a band of one colour across them
    // would let one shot cut the whole board loose.
    if (r < 2 && p.pattern != Pattern::Zones) return -1;
    switch (p.pattern) {
    case Pattern::Clumps: return -1;
    case Pattern::Stripes: return r / b;
    case Pattern::Columns: return half / (2 * b);
    case Pattern::Checker: return half / (2 * b) + r / b;
    case Pattern::Diagonal: return (half / 2 + r) / b;
    case Pattern::Rings: {
        const double dx = (half - 10) / 2.0, dy = (r - shape.rows() / 2.0) * 0.87;
        return static_cast<int>(std::hypot(dx, dy) / b);
    }
    case Pattern::Zones: {
        const char z = shape.part(r, c);
        return z == 'x' || z == 0 ? -1 : z - 'a';
    }
    }
    return -1;
}

// Colours: clump cells copy a neighbour already placed (above or to the left) with the plan's
// clump chance; banded cells keep their band's colour with that chance. A colour already far
// above its share is drawn again, so no colour swamps the board.
void paint(const LevelPlan& p, const LevelShape& shape, Grid& grid, DetRandom& rnd) {
    const std::string& letters = p.colors;
    const int n = static_cast<int>(letters.size());
    std::vector<int> order(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) order[static_cast<size_t>(i)] = i;
    for (int i = n - 1; i > 0; --i) std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(rnd.next() * (i + 1))]);
    std::map<std::string, int> used;
    int placed = 0;
    for (int r = 0; r < shape.rows(); ++r)
        for (int c = 0; c < kGridColumns - (r % 2); ++c) {
            if (!shape.occupied(r, c)) continue;
            const int band = bandOf(p, shape, r, c);
            std::vector<std::string> near;
            for (const auto& nb : gridNeighbours(r, c))
                if (nb.first < r || (nb.first == r && nb.second < c))
                    if (!grid[static_cast<size_t>(nb.first)][static_cast<size_t>(nb.second)].key.empty())
                        near.push_back(grid[static_cast<size_t>(nb.first)][static_cast<size_t>(nb.second)].key);
            std::string key;
            if (r == 0) {
                // The ceiling row never holds two of a colour side by side: cutting the board
                // loose takes several shots, not one lucky group along the top.
                const std::string left = c > 0 ? grid[0][static_cast<size_t>(c - 1)].key : "";
                do key = keyForLetter(letters[static_cast<size_t>(rnd.next() * n)]);
                while (n > 1 && key == left);
                grid[0][static_cast<size_t>(c)].key = key;
                ++used[key];
                ++placed;
                continue;
            }
            for (int attempt = 0; attempt < 4; ++attempt) {
                if (band >= 0 && rnd.next() < p.clump)
                    key = keyForLetter(letters[static_cast<size_t>(order[static_cast<size_t>(band % n)])]);
                else if (band < 0 && !near.empty() && rnd.next() < p.clump)
                    key = near[static_cast<size_t>(rnd.next() * near.size())];
                else
                    key = keyForLetter(letters[static_cast<size_t>(rnd.next() * n)]);
                if (band >= 0 || placed == 0 || used[key] * n <= placed * 5 / 4 + 2) break;
            }
            grid[static_cast<size_t>(r)][static_cast<size_t>(c)].key = key;
            ++used[key];
            ++placed;
        }
}

// Collect goals: the goal colour only in the upper rows (`goalRows` of the height). Lower cells
// of that colour take the colour of a neighbour already painted, or another of the level's
// colours, so the board has to be dug out to reach the goal and little is left to fall when it
// is met.
void keepGoalColourHigh(const LevelPlan& p, const std::string& goalKey, Grid& grid, DetRandom& rnd) {
    const int rows = static_cast<int>(grid.size());
    const int from = std::max(2, static_cast<int>(std::lround(p.goalRows * rows)));
    std::vector<std::string> others;
    for (char l : p.colors)
        if (keyForLetter(l) != goalKey) others.push_back(keyForLetter(l));
    if (others.empty()) return;
    for (int r = 0; r < std::min(p.goalTop, rows); ++r)
        for (int c = 0; c < kGridColumns - (r % 2); ++c) {
            Cell& cell = grid[static_cast<size_t>(r)][static_cast<size_t>(c)];
            if (!cell.key.empty() && colorIdForKey(cell.key) > 0) cell.key = goalKey;
        }
    for (int r = from; r < rows; ++r)
        for (int c = 0; c < kGridColumns - (r % 2); ++c) {
            Cell& cell = grid[static_cast<size_t>(r)][static_cast<size_t>(c)];
            if (cell.key != goalKey) continue;
            std::vector<std::string> near;
            for (const auto& nb : gridNeighbours(r, c)) {
                if (nb.first >= rows) continue;
                const std::string& k = grid[static_cast<size_t>(nb.first)][static_cast<size_t>(nb.second)].key;
                if (!k.empty() && k != goalKey) near.push_back(k);
            }
            cell.key = !near.empty() && rnd.next() < p.clump ? near[static_cast<size_t>(rnd.next() * near.size())]
                                                             : others[static_cast<size_t>(rnd.next() * others.size())];
        }
}

bool ordinaryCell(const Grid& grid, int r, int c) {
    if (r < 0 || r >= static_cast<int>(grid.size()) || !gridCell(r, c)) return false;
    const Cell& cell = grid[static_cast<size_t>(r)][static_cast<size_t>(c)];
    return !cell.key.empty() && colorIdForKey(cell.key) > 0 && !cell.cloud;
}

// Gems cover a cell and its ring of six, all inside the shape. The first sits at `gemsFrom` of
// the height, the others step down toward `gemsTo`, alternating sides.
int placeGems(const LevelPlan& p, Grid& grid) {
    const int rows = static_cast<int>(grid.size());
    // On a short board every gem shows below the top panel when the level opens.
    const int highest = rows < opening_view::kLongBoardRows ? opening_view::highestRowInView(rows - 1, opening_view::kGemRadius) : 1;
    int placed = 0;
    const int preferred[] = {5, 2, 8, 4, 6, 3, 7};
    const double lowest = std::min(0.8, std::max(p.gemsTo, p.gemsFrom + 0.15));
    for (int g = 0; g < p.gems; ++g) {
        const double share = p.gems == 1 ? p.gemsFrom : p.gemsFrom + (lowest - p.gemsFrom) * g / (p.gems - 1);
        const int wantRow = std::clamp(static_cast<int>(std::lround(share * (rows - 1))), 1, std::max(1, rows - 2));
        const int wantCol = preferred[g % 7];
        bool done = false;
        for (int dist = 0; dist < rows * 2 && !done; ++dist)
            for (int dr = -dist; dr <= dist && !done; ++dr)
                for (int dc = -dist; dc <= dist && !done; ++dc) {
                    if (std::max(std::abs(dr), std::abs(dc)) != dist) continue;
                    const int r = wantRow + dr, c = wantCol + dc;
                    if (r < std::max(1, highest) || r >= rows - 1 || !ordinaryCell(grid, r, c)) continue;
                    const auto ring = gridNeighbours(r, c);
                    if (ring.size() != 6) continue;
                    bool free = true;
                    for (const auto& nb : ring) free = free && ordinaryCell(grid, nb.first, nb.second);
                    if (!free) continue;
                    const int colorId = colorIdForKey(keyForLetter(p.colors[static_cast<size_t>(g) % p.colors.size()]));
                    grid[static_cast<size_t>(r)][static_cast<size_t>(c)] = Cell{kGemKey, false, 0, colorId};
                    int part = 1;
                    for (const auto& nb : ring) grid[static_cast<size_t>(nb.first)][static_cast<size_t>(nb.second)] = Cell{kGemKey, false, part++, colorId};
                    done = true;
                    ++placed;
                }
    }
    return placed;
}

int placeSpecials(int count, Spread spread, double shelfAt, const std::string& key, bool cloud, Grid& grid, DetRandom& rnd) {
    const int rows = static_cast<int>(grid.size());
    auto put = [&](int r, int c) {
        Cell& cell = grid[static_cast<size_t>(r)][static_cast<size_t>(c)];
        if (cloud) cell.cloud = true;
        else cell.key = key;
    };
    if (spread == Spread::Shelf) {
        const int r = std::clamp(static_cast<int>(std::lround(shelfAt * (rows - 1))), 1, std::max(1, rows - 1));
        int placed = 0;
        for (int c = 0; c < kGridColumns && placed < count; ++c)
            if (c % 3 != 1 && ordinaryCell(grid, r, c)) {
                put(r, c);
                ++placed;
            }
        return placed;
    }
    int from = spread == Spread::Top ? 1 : std::max(1, rows / 3);
    int to = spread == Spread::Top ? std::max(2, rows / 2) : rows;
    if (spread == Spread::Gap) from = 1;
    if (spread == Spread::Window) {
        from = std::max(1, rows / 3);
        to = std::max(from + 1, rows * 3 / 4);
    }
    auto inWindow = [](int r, int c) { return std::abs(2 * c + r % 2 - 10) <= 5; };
    // A gap's rim: a cell beside an empty cell that has the board on both sides of it in its row.
    auto onGapRim = [&](int r, int c) {
        for (const auto& nb : gridNeighbours(r, c)) {
            if (nb.first >= rows || !grid[static_cast<size_t>(nb.first)][static_cast<size_t>(nb.second)].key.empty()) continue;
            bool left = false, right = false;
            for (int k = 0; k < kGridColumns - (nb.first % 2); ++k) {
                if (grid[static_cast<size_t>(nb.first)][static_cast<size_t>(k)].key.empty()) continue;
                left = left || k < nb.second;
                right = right || k > nb.second;
            }
            if (left && right) return true;
        }
        return false;
    };
    int i = 0;
    while (i < count) {
        std::vector<std::pair<int, int>> cells;
        for (int r = from; r < to; ++r)
            for (int c = 0; c < kGridColumns - (r % 2); ++c)
                if (ordinaryCell(grid, r, c) && (spread != Spread::Window || inWindow(r, c)) && (spread != Spread::Gap || onGapRim(r, c)))
                    cells.push_back({r, c});
        if (cells.empty()) return i;
        const auto pick = cells[static_cast<size_t>(rnd.next() * cells.size())];
        put(pick.first, pick.second);
        ++i;
        if (spread == Spread::Mirror && i < count) {
            const int mc = kGridColumns - 1 - (pick.first % 2) - pick.second;
            if (ordinaryCell(grid, pick.first, mc)) {
                put(pick.first, mc);
                ++i;
            }
        }
    }
    return i;
}

std::vector<std::pair<int, int>> placeTiles(const LevelPlan& p, const Grid& grid) {
    std::vector<std::pair<int, int>> tiles;
    const int rows = static_cast<int>(grid.size());
    auto usable = [&](int r, int c) {
        if (r < 0 || r >= rows || !gridCell(r, c)) return false;
        const Cell& cell = grid[static_cast<size_t>(r)][static_cast<size_t>(c)];
        return !cell.key.empty() && cell.key != kGemKey &&
               std::find(tiles.begin(), tiles.end(), std::make_pair(r, c)) == tiles.end();
    };
    // On a short board every star shows below the top panel when the level opens: the rows
    // above `top` are behind it.
    const int top = rows < opening_view::kLongBoardRows ? std::max(1, opening_view::highestRowInView(rows - 1, opening_view::kTileRadius)) : 1;
    // Rows in the order they are filled, up to three tiles a row, spread across the width.
    std::vector<int> order;
    if (p.tilePlace == TilePlace::Bottom)
        for (int r = rows - 1; r >= top; --r) order.push_back(r);
    else if (p.tilePlace == TilePlace::Top)
        for (int r = std::min(rows - 1, std::max(top, rows / 8)); r < rows; ++r) order.push_back(r);
    else {
        // Every few rows of the upper three fifths of what shows, then whatever is left there,
        // then the rest: a star low down would be freed by the first shots and leave most of the
        // board to the finishing sequence.
        const int high = std::max(top + 1, top + (rows - top) * 3 / 5);
        const int step = std::max(1, (high - top) / std::max(1, (p.tiles + 1) / 2));
        for (int r = high - 1; r >= top; r -= step) order.push_back(r);
        for (int r = high - 1; r >= top; --r) order.push_back(r);
        for (int r = high; r < rows; ++r) order.push_back(r);
    }
    const int perRow = p.tilePlace == TilePlace::Spread ? 2 : 3;
    for (int r : order) {
        int placed = 0;
        for (int k = 0; k < kGridColumns && placed < perRow && static_cast<int>(tiles.size()) < p.tiles; ++k) {
            const int c = (k * 4 + r * 3) % (kGridColumns - (r % 2));
            if (!usable(r, c)) continue;
            tiles.push_back({r, c});
            ++placed;
        }
        if (static_cast<int>(tiles.size()) >= p.tiles) break;
    }
    return tiles;
}

}  // namespace

BuiltLevel LevelBuilder::build(const TuningRow* tuning) const {
    const LevelPlan& p = m_plan;
    DetRandom rnd(p.seed);
    const LevelShape shape = LevelShape::make(p.shape, p.rows);
    Grid grid(static_cast<size_t>(shape.rows()), std::vector<Cell>(kGridColumns));
    paint(p, shape, grid, rnd);
    const std::string goalKey = p.goalType == 0 ? std::string(kTileKey)
                                : p.goalType == 2 ? std::string(kGemKey)
                                                  : keyForLetter(p.goalColor ? p.goalColor : p.colors[0]);
    if (p.goalType == 1) keepGoalColourHigh(p, goalKey, grid, rnd);
    BuiltLevel out;
    auto placed = [&](const char* what, int planned, int got) {
        if (got < planned) out.shortfalls.push_back(std::to_string(got) + " of " + std::to_string(planned) + " " + what);
    };
    placed("gems", p.gems, placeGems(p, grid));
    placed("air bubbles", p.air, placeSpecials(p.air, p.airSpread, p.shelfAt, "kongqi", false, grid, rnd));
    placed("lightning bubbles", p.lightning, placeSpecials(p.lightning, p.lightningSpread, p.shelfAt, "shandian", false, grid, rnd));
    placed("rocks", p.rocks, placeSpecials(p.rocks, p.rockSpread, p.shelfAt, "shitou", false, grid, rnd));
    placed("black holes", p.blackHoles, placeSpecials(p.blackHoles, p.holeSpread, p.shelfAt, "heidong", false, grid, rnd));
    placed("clouds", p.clouds, placeSpecials(p.clouds, p.cloudSpread, p.shelfAt, "", true, grid, rnd));

    out.rows = shape.rows();
    int goalColorCount = 0;
    for (int r = 0; r < shape.rows(); ++r)
        for (int c = 0; c < kGridColumns - (r % 2); ++c) {
            const Cell& cell = grid[static_cast<size_t>(r)][static_cast<size_t>(c)];
            if (cell.key.empty()) continue;
            if (colorIdForKey(cell.key) > 0) ++out.ordinary;
            if (cell.key == goalKey) ++goalColorCount;
            out.cells.push_back({r, c, cell.key, cell.part, cell.color, cell.cloud});
        }
    out.tiles = placeTiles(p, grid);
    placed("tiles", p.tiles, static_cast<int>(out.tiles.size()));
    for (char l : p.colors) out.launcherKeys.push_back(keyForLetter(l));

    out.goalType = p.goalType;
    out.goalKey = goalKey;
    if (p.goalType == 0) out.goalNumber = static_cast<int>(out.tiles.size());
    if (p.goalType == 1) out.goalNumber = std::min(goalColorCount, std::max(6, goalColorCount * p.goalShare / 100));
    if (p.goalType == 2) {
        for (const auto& c : out.cells) out.goalNumber += c.key == kGemKey && c.part == 0;
    }

    out.shots = tuning && tuning->shots > 0 ? tuning->shots : p.shots;
    // Star scores before the bots have measured a level. A win scores about 450 a bubble for what
    // falls into the jars plus the shots thrown after it; the stars ask for a share of what the
    // board (at most 200 bubbles of it) and the shots would bring.
    const double jarValue = 450.0 * (std::min(out.ordinary, 200) + out.shots) * (p.goalType == 0 ? 0.75 : 1.0);
    out.star1 = roundTo(jarValue * 0.30, 500);
    out.star2 = roundTo(jarValue * 0.55, 500);
    out.star3 = roundTo(jarValue * 0.80, 500);
    if (tuning && tuning->star1 > 0 && tuning->star2 > tuning->star1 && tuning->star3 > tuning->star2) {
        out.star1 = tuning->star1;
        out.star2 = tuning->star2;
        out.star3 = tuning->star3;
    }
    if (tuning) {
        out.shotPoints = tuning->shotPoints;
        out.fallPercent = tuning->fallPercent;
    }
    return out;
}

Json BuiltLevel::json() const {
    Json bubbles = Json::array();
    for (const auto& c : cells)
        bubbles.push(Json::object({{"key", c.key}, {"x", c.row}, {"y", c.col}, {"T", 0}, {"I", c.part}, {"C", c.color},
                                   {"F", c.cloud ? std::string(kCloudKey) : std::string("N")}}));
    Json tileList = Json::array();
    for (const auto& t : tiles) tileList.push(Json::object({{"key", kTileKey}, {"x", t.first}, {"y", t.second}, {"T", 0}}));
    Json chances = Json::array();
    for (const auto& k : launcherKeys) chances.push(Json::object({{"Key", k}, {"P", 100 / static_cast<int>(launcherKeys.size())}}));
    Json level = Json::object();
    level.set("bubble", bubbles);
    level.set("tile", tileList);
    level.set("sub", Json::array());
    level.set("ObjChance", chances);
    level.set("Star", Json::object({{"star1", star1}, {"star2", star2}, {"star3", star3}}));
    level.set("LevelType", Json::object({{"Type", goalType}, {"Number", goalNumber}, {"Key", goalKey}}));
    level.set("BallNumber", shots);
    if (shotPoints >= 0 || fallPercent != 100) {
        Json finish = Json::object();
        if (shotPoints >= 0) finish.set("ShotPoints", shotPoints);
        if (fallPercent != 100) finish.set("FallPercent", fallPercent);
        level.set("Finish", finish);
    }
    return level;
}

std::string BuiltLevel::signature() const {
    std::string s;
    for (const auto& c : cells)
        s += std::to_string(c.row) + "," + std::to_string(c.col) + c.key + std::to_string(c.part) + (c.cloud ? "c" : "") + ";";
    s += "|";
    for (const auto& t : tiles) s += std::to_string(t.first) + "," + std::to_string(t.second) + ";";
    return s;
}
