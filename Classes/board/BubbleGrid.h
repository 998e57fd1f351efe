#pragma once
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

/// Appends the valid neighbours of (row, col), in the fixed order the matching and falling
/// searches rely on: left, right, above, below, then the two diagonal cells (column + 1 in odd
/// rows, column - 1 in even rows) above and below. Nothing for an invalid cell.
void GetAround(int row, int col, std::vector<RowCol>& out);
/// The same into a list held in place (it is cleared first).
void GetAround(int row, int col, NeighbourCells& out);

/// Centre of (row, col) for a window `height` units tall and the board pushed up by `scrollY`;
/// computed in double precision. Any integers are accepted.
engine::Vec2 cellCentre(int row, int col, float height, float scrollY);

/// The free cell nearest to the board point (x, y): every cell of rows `first` to `last` in
/// row-major order for which `isFree(row, col)` holds, the later of equally near cells winning;
/// (0, 0) when none is free. The board searches all rows; a caller that knows the nearest free
/// cell lies within a band of rows may search only those and gets the same cell.
template <class IsFree>
RowCol nearestFreeCellIn(const IsFree& isFree, int x, int y, float height, float scrollY, int first = 0,
                         int last = GRID_ROW_COUNT - 1) {
    float best = FLT_MAX;
    RowCol result(0, 0);
    for (int r = first; r <= last; ++r) {
        const int n = gridRowLength(r);
        for (int c = 0; c < n; ++c) {
            if (!isFree(r, c)) continue;
            const engine::Vec2 p = cellCentre(r, c, height, scrollY);
            const float dx = p.x - static_cast<float>(x);
            const float dy = p.y - static_cast<float>(y);
            const float d = std::sqrt(dx * dx + dy * dy);
            if (d <= best) { // ties go to the later cell
                best = d;
                result = RowCol(r, c);
            }
        }
    }
    return result;
}
