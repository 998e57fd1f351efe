#pragma once
#include <array>
#include <string>
#include <vector>

// The outlines levels are cut from. A shape marks which cells of the hexagonal grid hold a bubble
// at the start and names a part for each of them ('a', 'b', ... or 'x' for "any"), which the
// Zones pattern turns into colours. Every shape hangs from the top row: cells that no path of
// neighbours joins to row 0 are left out, so nothing falls at the first shot, and no row inside a
// shape is empty (the launcher looks for colours above the first empty row).

/// The grid is 11 cells wide in even rows and 10 in odd rows (shifted half a cell right).
inline constexpr int kGridRows = 200;
inline constexpr int kGridColumns = 11;

inline bool gridCell(int row, int col) { return row >= 0 && row < kGridRows && col >= 0 && col < kGridColumns - (row % 2); }

/// The six neighbours of a cell in the board's order (odd rows are shifted right).
std::vector<std::pair<int, int>> gridNeighbours(int row, int col);

class LevelShape {
public:
    LevelShape() = default;
    explicit LevelShape(int rows);

    int rows() const { return static_cast<int>(m_parts.size()); }
    bool occupied(int row, int col) const { return part(row, col) != 0; }
    /// The part letter of a cell, 0 when it is empty or outside the shape.
    char part(int row, int col) const;
    void set(int row, int col, char part);
    int cellCount() const;
    /// Drops every cell not joined to row 0 and the empty rows left at the bottom.
    void keepHanging();

    /// The named shape, `rows` rows high (a picture template repeats to fill them); an unknown
    /// name gives an empty shape.
    static LevelShape make(const std::string& name, int rows);
    static const std::vector<std::string>& names();

private:
    std::vector<std::array<char, kGridColumns>> m_parts;
};
