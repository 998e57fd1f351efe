#include "LevelShape.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

std::vector<std::pair<int, int>> gridNeighbours(int row, int col) {
    std::vector<std::pair<int, int>> out;
    if (!gridCell(row, col)) return out;
    const int d = row % 2 == 1 ? col + 1 : col - 1;
    const std::pair<int, int> c[] = {{row, col - 1}, {row, col + 1}, {row - 1, col}, {row + 1, col}, {row - 1, d}, {row + 1, d}};
    for (const auto& p : c)
        if (gridCell(p.first, p.second)) out.push_back(p);
    return out;
}

LevelShape::LevelShape(int rows) : m_parts(static_cast<size_t>(std::clamp(rows, 0, kGridRows))) {
    for (auto& r : m_parts) r.fill(0);
}

char LevelShape::part(int row, int col) const {
    if (!gridCell(row, col) || row >= rows()) return 0;
    return m_parts[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

void LevelShape::set(int row, int col, char p) {
    if (gridCell(row, col) && row < rows()) m_parts[static_cast<size_t>(row)][static_cast<size_t>(col)] = p;
}

int LevelShape::cellCount() const {
    int n = 0;
    for (int r = 0; r < rows(); ++r)
        for (int c = 0; c < kGridColumns; ++c) n += occupied(r, c);
    return n;
}

void LevelShape::keepHanging() {
    std::vector<std::array<bool, kGridColumns>> held(m_parts.size());
    for (auto& r : held) r.fill(false);
    std::vector<std::pair<int, int>> queue;
    for (int c = 0; c < kGridColumns; ++c)
        if (occupied(0, c)) {
            held[0][static_cast<size_t>(c)] = true;
            queue.push_back({0, c});
        }
    for (size_t i = 0; i < queue.size(); ++i)
        for (const auto& n : gridNeighbours(queue[i].first, queue[i].second))
            if (n.first < rows() && occupied(n.first, n.second) && !held[static_cast<size_t>(n.first)][static_cast<size_t>(n.second)]) {
                held[static_cast<size_t>(n.first)][static_cast<size_t>(n.second)] = true;
                queue.push_back(n);
            }
    int last = -1;
    for (int r = 0; r < rows(); ++r)
        for (int c = 0; c < kGridColumns; ++c) {
            if (!held[static_cast<size_t>(r)][static_cast<size_t>(c)]) set(r, c, 0);
            if (occupied(r, c)) last = r;
        }
    m_parts.resize(static_cast<size_t>(last + 1));
}

namespace {

// Shapes drawn by a rule: each cell is given its row, its row count and its distance from the
// middle of the board in cells (-5 .. 5; odd rows sit half a cell right), and answers its part
// letter or 0 for empty.
struct Spot {
    int row, col, rows;
    double dx;  // cells from the centre line, negative to the left
    double t;   // row / (rows - 1), 0 at the top and 1 at the bottom
    int half;   // half-cell position 0 .. 20
};
using Rule = std::function<char(const Spot&)>;

// Picture templates: one string per row, 11 characters (odd rows use the first 10); '.' is
// empty, a letter names a part. They repeat downward to fill the rows asked for.
const std::map<std::string, std::vector<std::string>>& templates() {
    static const std::map<std::string, std::vector<std::string>> t = {
        {"heart", {
             "..xx...xx..",
             ".bbbb.bbbb.",
             "bbaabbbaabb",
             "baaaaaaaab.",
             "baaaaaaaaab",
             ".baaaaaaab.",
             "..baaaaab..",
             "..baaaab...",
             "...baaab...",
             "...bbbb....",
             "....bcb....",
             "....cc.....",
             ".....c.....",
         }},
        {"mushroom", {
             "....xxx....",
             "..aaaaaaa..",
             ".abbaaabba.",
             "aabbaaabbaa",
             "aaaaaaaaaa.",
             "aaaaaaaaaaa",
             "....ccc....",
             "...ccc.....",
             "....ccc....",
             "...cccc....",
             "...ccccc...",
         }},
        {"fish", {
             ".....xx....",
             "....aaa....",
             "...aaaaa..b",
             "..aaaaaaabb",
             ".acaaaaaab.",
             "aaaaaaaaabb",
             ".aaaaaaaab.",
             "..aaaaaa.bb",
             "...aaaaa..b",
             "....aaa....",
         }},
        {"crown", {
             "x....x....x",
             "a...aa...a.",
             "aa..aaa..aa",
             "aab.aab.ba.",
             "aabbaaabbaa",
             "aaaaaaaaaa.",
             "acaacaacaac",
             "aaaaaaaaaa.",
             "aaaaaaaaaaa",
         }},
        {"butterfly", {
             "xx.......xx",
             "aaa.....bb.",
             "aaaa...bbbb",
             "aaaaacbbbb.",
             "aaaaacbbbbb",
             ".aaacbbbb..",
             "..aaacbbb..",
             ".aaaacbbbb.",
             "aaaa.c.bbbb",
             "aaa..c.bbb.",
             ".a...c...b.",
         }},
    };
    return t;
}

const std::map<std::string, Rule>& rules() {
    static const std::map<std::string, Rule> r = {
        // A full block.
        {"block", [](const Spot&) { return 'x'; }},
        // Narrow at the top, widening toward the bottom: it all hangs from a short stem.
        {"pyramid", [](const Spot& s) { return std::abs(s.dx) <= 1.0 + 4.6 * s.t ? 'x' : 0; }},
        // Wide at the top, narrowing toward the bottom.
        {"funnel", [](const Spot& s) { return std::abs(s.dx) <= 5.6 - 4.2 * s.t ? 'x' : 0; }},
        // Widest in the middle.
        {"diamond", [](const Spot& s) { return std::abs(s.dx) <= 1.0 + 4.6 * (1.0 - std::abs(2.0 * s.t - 1.0)) ? 'x' : 0; }},
        // Narrowest in the middle: the lower half hangs by a waist.
        {"hourglass", [](const Spot& s) { return std::abs(s.dx) <= 1.4 + 4.2 * std::abs(2.0 * s.t - 1.0) ? 'x' : 0; }},
        // Two-cell columns under a two-row band, of three lengths.
        {"columns", [](const Spot& s) {
             if (s.row < 2) return 'x';
             const int k = s.half / 6;
             if (s.half % 6 > 3) return static_cast<char>(0);
             const int len = s.rows - (k % 3) * std::max(1, s.rows / 6);
             return s.row < len ? static_cast<char>('a' + k % 4) : static_cast<char>(0);
         }},
        // Columns that step down from the walls toward the middle, like towers.
        {"towers", [](const Spot& s) {
             if (s.row < 2) return 'x';
             if (s.half % 5 == 4) return static_cast<char>(0);
             const double len = s.rows * (0.55 + 0.45 * (1.0 - std::abs(s.dx) / 5.5));
             return s.row < len ? static_cast<char>('a' + (s.half / 5) % 4) : static_cast<char>(0);
         }},
        // A band across the top with two legs; the middle below the band is open.
        {"arch", [](const Spot& s) {
             const int band = std::max(2, s.rows / 3);
             if (s.row < band) return 'a';
             const double inner = 1.5 + 1.5 * std::min(1.0, (s.row - band) / 3.0);
             return std::abs(s.dx) >= inner ? 'b' : static_cast<char>(0);
         }},
        // Thin chains from the ceiling, each ending in a ball.
        {"chains", [](const Spot& s) {
             const int ball = std::min(5, std::max(3, s.rows / 3));
             const double centres[] = {-3.5, 0.0, 3.5};
             for (int i = 0; i < 3; ++i) {
                 const double d = s.dx - centres[i];
                 if (s.row < s.rows - ball) {
                     if (std::abs(d) <= 0.5) return static_cast<char>('a' + i);
                 } else {
                     const double y = s.row - (s.rows - ball) - (ball - 1) / 2.0;
                     if (std::abs(d) + std::abs(y) * 0.6 <= 1.8) return static_cast<char>('a' + i);
                 }
             }
             return static_cast<char>(0);
         }},
        // A band whose lower edge rises and falls across the board.
        {"wave", [](const Spot& s) {
             const double edge = s.rows * (0.62 + 0.38 * std::cos(s.dx * 0.95));
             return s.row < edge ? 'x' : static_cast<char>(0);
         }},
        // Deep at the walls, shallow in the middle.
        {"valley", [](const Spot& s) { return s.row < s.rows * (0.3 + 0.7 * std::abs(s.dx) / 5.5) ? 'x' : static_cast<char>(0); }},
        // A bar down the middle and one across.
        {"cross", [](const Spot& s) {
             const int mid = s.rows / 2;
             if (s.row < 2) return 'a';
             if (std::abs(s.row - mid) <= 1) return 'b';
             return std::abs(s.dx) <= 1.5 ? 'c' : static_cast<char>(0);
         }},
        // A round ring hanging from a short rope.
        {"ring", [](const Spot& s) {
             const double cy = s.rows / 2.0 + 1.0, ry = s.rows / 2.0 - 1.0;
             const double d = std::hypot(s.dx / 4.8, (s.row - cy) / std::max(1.0, ry));
             if (s.row <= 2 && std::abs(s.dx) <= 1.0) return 'x';
             if (d <= 1.0 && d >= 0.55) return 'a';
             return d < 0.55 ? 'b' : static_cast<char>(0);
         }},
        // Steps down from the left wall to the right.
        {"stairs", [](const Spot& s) {
             const int step = s.col / 2;
             return s.row < s.rows - step * std::max(1, s.rows / 7) ? static_cast<char>('a' + step % 3) : static_cast<char>(0);
         }},
        // Balls strung on a rope: each hangs from the one above by a neck two cells wide.
        {"beads", [](const Spot& s) {
             const int period = 9;
             const int k = s.row % period;
             const double w = 1.0 + 4.4 * (1.0 - std::abs((k - 4.0) / 4.5));
             return std::abs(s.dx) <= w ? static_cast<char>('a' + (s.row / period) % 3) : static_cast<char>(0);
         }},
        // A tall column with shelves sticking out every few rows.
        {"spine", [](const Spot& s) {
             if (s.row < 2) return 'x';
             if (std::abs(s.dx) <= 2.0) return 'a';
             const int k = s.row % 8;
             return k >= 4 && k <= 5 + (std::abs(s.dx) < 4.0) ? 'b' : static_cast<char>(0);
         }},
        // A thick band that swings from wall to wall on its way down.
        {"zigzag", [](const Spot& s) {
             const double phase = std::fmod(s.row / 14.0, 2.0);
             const double centre = -3.0 + 6.0 * (phase < 1.0 ? phase : 2.0 - phase);
             return std::abs(s.dx - centre) <= 2.6 || s.row < 2 ? 'x' : static_cast<char>(0);
         }},
        // Two wide wings hanging from the top corners, joined by a thin bridge.
        {"wings", [](const Spot& s) {
             const double side = std::abs(s.dx);
             if (s.row < 2) return side >= 1.0 ? 'x' : static_cast<char>(0);
             if (side <= 0.5 && s.row < s.rows * 0.5) return 'c';
             return side >= 1.0 && side <= 1.0 + 4.5 * (1.0 - s.t * 0.6) ? static_cast<char>(s.dx < 0 ? 'a' : 'b') : static_cast<char>(0);
         }},
        // A bowl: two walls from the ceiling band hold a base across the bottom.
        {"cup", [](const Spot& s) {
             if (s.row < 2) return 'a';
             if (s.row >= s.rows - 2) return std::abs(s.dx) <= 3.5 ? 'c' : static_cast<char>(0);
             return std::abs(s.dx) >= 3.0 ? 'b' : static_cast<char>(0);
         }},
        // Battlements: a thick wall along the top, two corner towers and a middle one.
        {"castle", [](const Spot& s) {
             if (s.row < 3) return 'a';
             if (std::abs(s.dx) >= 3.5) return s.row < s.rows - 1 || s.half % 2 == 0 ? 'b' : static_cast<char>(0);
             return std::abs(s.dx) <= 1.0 ? 'c' : static_cast<char>(0);
         }},
        // A spine down the middle carrying full-width shelves every third row.
        {"shelves", [](const Spot& s) {
             if (s.row < 2) return 'x';
             if (std::abs(s.dx) <= 1.5) return 'a';
             return s.row % 3 == 2 ? 'b' : static_cast<char>(0);
         }},
        // A block with an open window in its middle.
        {"window", [](const Spot& s) {
             return std::abs(s.dx) <= 1.5 && s.t >= 0.35 && s.t <= 0.7 ? static_cast<char>(0) : 'x';
         }},
        // A band along the top with teeth hanging from it.
        {"comb", [](const Spot& s) {
             if (s.row < 3) return 'a';
             return s.half % 7 < 4 ? static_cast<char>('b' + (s.half / 7) % 3) : static_cast<char>(0);
         }},
        // A round lantern on a short cord, a tassel under it.
        {"lantern", [](const Spot& s) {
             if (s.row < 2) return std::abs(s.dx) <= 1.0 ? 'a' : static_cast<char>(0);
             if (s.row == s.rows - 1) return std::abs(s.dx) <= 1.0 ? 'c' : static_cast<char>(0);
             const double mid = (s.rows - 1) / 2.0 + 0.5, half = (s.rows - 3) / 2.0 + 0.5;
             const double y = (s.row - mid) / half;
             return std::abs(s.dx) <= 0.8 + 4.8 * std::sqrt(std::max(0.0, 1.0 - y * y)) ? 'b' : static_cast<char>(0);
         }},
        // A goblet: a bowl narrowing to a thin stem, and a foot that hangs by it.
        {"goblet", [](const Spot& s) {
             if (s.t < 0.5) return std::abs(s.dx) <= 5.6 - 6.0 * s.t ? 'a' : static_cast<char>(0);
             if (s.t < 0.75) return std::abs(s.dx) <= 0.6 ? 'b' : static_cast<char>(0);
             return std::abs(s.dx) <= 4.0 ? 'c' : static_cast<char>(0);
         }},
        // Two piers from the ceiling and a deck between them over an open gap.
        {"bridge", [](const Spot& s) {
             if (s.row < 2) return 'a';
             if (s.row >= s.rows - 3) return 'c';
             return std::abs(s.dx) >= 2.0 ? 'b' : static_cast<char>(0);
         }},
        // Two strands twisting around each other all the way down.
        {"helix", [](const Spot& s) {
             if (s.row < 2) return 'x';
             const double c = 3.2 * std::sin(s.row * 2.0 * 3.14159265358979 / 16.0);
             if (std::abs(s.dx - c) <= 1.3) return 'a';
             return std::abs(s.dx + c) <= 1.3 ? 'b' : static_cast<char>(0);
         }},
        // Arches one under another: a band across every ten rows, on legs at the walls.
        {"arcades", [](const Spot& s) {
             const int k = s.row % 10;
             if (k < 2) return static_cast<char>('a' + (s.row / 10) % 3);
             return std::abs(s.dx) >= 3.5 ? 'd' : static_cast<char>(0);
         }},
    };
    return r;
}

}  // namespace

const std::vector<std::string>& LevelShape::names() {
    static const std::vector<std::string> all = [] {
        std::vector<std::string> n;
        for (const auto& [name, rule] : rules()) n.push_back(name);
        for (const auto& [name, rows] : templates()) n.push_back(name);
        return n;
    }();
    return all;
}

LevelShape LevelShape::make(const std::string& name, int rows) {
    LevelShape shape(rows);
    if (auto t = templates().find(name); t != templates().end()) {
        const auto& lines = t->second;
        for (int r = 0; r < shape.rows(); ++r) {
            const std::string& line = lines[static_cast<size_t>(r) % lines.size()];
            for (int c = 0; c < kGridColumns - (r % 2) && c < static_cast<int>(line.size()); ++c)
                if (line[static_cast<size_t>(c)] != '.') shape.set(r, c, line[static_cast<size_t>(c)]);
        }
    } else if (auto rule = rules().find(name); rule != rules().end()) {
        for (int r = 0; r < shape.rows(); ++r)
            for (int c = 0; c < kGridColumns - (r % 2); ++c) {
                const int half = 2 * c + r % 2;
                const Spot s{r, c, shape.rows(), (half - 10) / 2.0, shape.rows() > 1 ? r / (shape.rows() - 1.0) : 0.0, half};
                shape.set(r, c, rule->second(s));
            }
    } else {
        return LevelShape();
    }
    shape.keepHanging();
    return shape;
}
