/*
 * Answers cell validity and neighbour queries by handing them to the shared grid rules, and
 * computes here only where a cell's centre lies in pixels.
 */
#include "board/BubbleGrid.h"

#include "rules/GridModel.h"

bool IsValidPos(int row, int col) { return isGridCell(row, col); }

namespace {
template <typename Out>
void appendAround(int row, int col, Out& out) {
    RowCol n[6];
    const int count = GridModel::neighbours(row, col, n);
    for (int i = 0; i < count; ++i) out.push_back(n[i]);
}
} // namespace

void GetAround(int row, int col, std::vector<RowCol>& out) { appendAround(row, col, out); }

void GetAround(int row, int col, NeighbourCells& out) {
    out.clear();
    appendAround(row, col, out);
}

engine::Vec2 cellCentre(int row, int col, float height, float scrollY) {
    const int odd = row % 2; // -1 for odd negative rows, as the formula has it
    // Eleven 65-pixel bubbles span 715 of the column's 720 units, so 2.5 leaves equal margins; odd
    // rows shift right by a radius, putting (1, 0) at x = 67.5.
    const double x = CELL_PITCH * col + CELL_RADIUS + CELL_RADIUS * odd + 2.5;
    const double y = static_cast<double>(height) - (row * ROW_PITCH + CELL_RADIUS) + scrollY;
    return {static_cast<float>(x), static_cast<float>(y)};
}
