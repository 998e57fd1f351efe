#include "board/BubbleGrid.h"

bool IsValidPos(int row, int col) {
    // row % 2 keeps the sign of the row; the row range test comes first so it is 0 or 1 here.
    return col >= 0 && row >= 0 && row <= 199 && col < 11 - (row % 2);
}

namespace {
template <typename Out>
void appendAround(int row, int col, Out& out) {
    if (!IsValidPos(row, col)) return;
    const int d = (row % 2 != 0) ? col + 1 : col - 1;
    const RowCol candidates[6] = {{row, col - 1}, {row, col + 1}, {row - 1, col},
                                  {row + 1, col}, {row - 1, d},   {row + 1, d}};
    for (const RowCol& c : candidates)
        if (IsValidPos(c.row, c.col)) out.push_back(c);
}
} // namespace

void GetAround(int row, int col, std::vector<RowCol>& out) { appendAround(row, col, out); }

void GetAround(int row, int col, NeighbourCells& out) {
    out.clear();
    appendAround(row, col, out);
}

engine::Vec2 cellCentre(int row, int col, float height, float scrollY) {
    const int odd = row % 2; // -1 for odd negative rows, as the formula has it
    const double x = CELL_PITCH * col + CELL_RADIUS + CELL_RADIUS * odd + 2.5;
    const double y = static_cast<double>(height) - (row * ROW_PITCH + CELL_RADIUS) + scrollY;
    return {static_cast<float>(x), static_cast<float>(y)};
}
