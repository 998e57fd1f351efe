#pragma once
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "board/NeighbourCells.h"
#include "data/RowCol.h"
#include "engine/base/Vec2.h"

// Geometry of the board's hexagonal grid, in board pixels: x from 0 at the left edge of the
// 720-unit play column, y upward from the bottom of the window. Row 0 hangs at the top.

/// Cell pitch (a bubble's diameter) and radius.
inline constexpr double CELL_PITCH = 65.0;
inline constexpr double CELL_RADIUS = 32.5;
/// Vertical distance between rows: 2 x 32.5 x 0.8657598394923444, a little less than
/// 65 x sqrt(3) / 2, so the rows nest slightly tighter than true hexagons.
inline constexpr double ROW_PITCH = 56.27438956700238;

/// True when (row, col) is a cell: 0 <= row <= 199, 0 <= col < 11 - (row mod 2).
bool IsValidPos(int row, int col);

/// Appends the valid neighbours of (row, col) (`GridModel::neighbours`, the grid's one rule for
/// them), in the fixed order the matching and falling searches rely on: left, right, above,
/// below, then the two diagonal cells (column + 1 in odd rows, column - 1 in even rows) above
/// and below. Nothing for an invalid cell.
void GetAround(int row, int col, std::vector<RowCol>& out);
/// The same into a list held in place (it is cleared first).
void GetAround(int row, int col, NeighbourCells& out);

/// Centre of (row, col) for a window `height` units tall and the board pushed up by `scrollY`;
/// computed in double precision. Any integers are accepted.
engine::Vec2 cellCentre(int row, int col, float height, float scrollY);

/// The free cell nearest to the board point (x, y): of the cells of rows `first` to `last` for
/// which `isFree(row, col)` holds, the nearest, the later in row-major order of equally near
/// cells winning; (0, 0) when none is free. A caller that knows the nearest free cell lies
/// within a band of rows may search only those and gets the same cell.
///
/// The rows are searched outwards from the one nearest the point, and the search stops on each
/// side at the first row that lies farther off, straight up or down, than the nearest cell found:
/// no cell of it or beyond can be as near. Every distance is computed as a whole-grid scan would
/// compute it, so the cell is the same one.
template <class IsFree>
RowCol nearestFreeCellIn(const IsFree& isFree, int x, int y, float height, float scrollY, int first = 0,
                         int last = GRID_ROW_COUNT - 1) {
    float best = FLT_MAX;
    RowCol result(0, 0);
    bool found = false;
    if (first > last) return result;
    const float px = static_cast<float>(x), py = static_cast<float>(y);
    // How far the row's centres lie from the point straight up or down (a lower bound of the
    // distance of every cell in it, as the distances below are rounded).
    auto rowGap = [&](int r) {
        const float dy = cellCentre(r, 0, height, scrollY).y - py;
        return std::sqrt(dy * dy);
    };
    auto searchRow = [&](int r) {
        const int n = gridRowLength(r);
        for (int c = 0; c < n; ++c) {
            if (!isFree(r, c)) continue;
            const engine::Vec2 p = cellCentre(r, c, height, scrollY);
            const float dx = p.x - px;
            const float dy = p.y - py;
            const float d = std::sqrt(dx * dx + dy * dy);
            if (!found || d < best || (d == best && (r > result.row || (r == result.row && c > result.col)))) {
                best = d;
                result = RowCol(r, c);
                found = true;
            }
        }
    };
    // The row whose centres are nearest the point; rows go down the board as their index grows.
    const double fromTop = static_cast<double>(height) + scrollY - CELL_RADIUS - static_cast<double>(py);
    const int nearest = std::clamp(static_cast<int>(std::lround(fromTop / ROW_PITCH)), first, last);
    searchRow(nearest);
    for (int up = nearest - 1, down = nearest + 1; up >= first || down <= last;) {
        if (up >= first) {
            if (found && rowGap(up) > best) up = first - 1;
            else searchRow(up--);
        }
        if (down <= last) {
            if (found && rowGap(down) > best) down = last + 1;
            else searchRow(down++);
        }
    }
    return result;
}
