#pragma once

/// Size of the board's hexagonal grid: rows 0..199 (row 0 at the top); even rows hold 11 cells
/// (columns 0..10), odd rows 10 (columns 0..9).
inline constexpr int GRID_ROW_COUNT = 200;
inline constexpr int GRID_COL_COUNT = 11;
/// Cells of the whole grid: 100 rows of 11 and 100 of 10.
inline constexpr int GRID_CELL_COUNT = GRID_ROW_COUNT / 2 * (2 * GRID_COL_COUNT - 1);

/// Cells in `row` (11 for even rows, 10 for odd rows); 0 for a row outside the grid.
constexpr int gridRowLength(int row) {
    if (row < 0 || row >= GRID_ROW_COUNT) return 0;
    return row % 2 == 0 ? GRID_COL_COUNT : GRID_COL_COUNT - 1;
}

/// True when (row, col) is a cell of the grid: the only pairs that may index the board's tables.
constexpr bool isGridCell(int row, int col) { return col >= 0 && col < gridRowLength(row); }

/// A grid cell: row, then column. (-1, -1), the default, means "not in the grid".
struct RowCol {
    int row = -1;
    int col = -1;

    constexpr RowCol() = default;
    constexpr RowCol(int r, int c) : row(r), col(c) {}

    /// Inside the 200 x 11 grid (see isGridCell).
    constexpr bool inGrid() const { return isGridCell(row, col); }
    constexpr bool operator==(const RowCol& o) const { return row == o.row && col == o.col; }
    constexpr bool operator!=(const RowCol& o) const { return !(*this == o); }
    /// Row-major order, for sets and maps.
    constexpr bool operator<(const RowCol& o) const { return row != o.row ? row < o.row : col < o.col; }
};
