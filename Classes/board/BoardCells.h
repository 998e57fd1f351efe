#pragma once
#include <algorithm>
#include <vector>

#include "board/BubbleGrid.h"
#include "data/RowCol.h"
#include "engine/base/Ref.h"

class CircleMapLayer;
class Circles;
class QuorbelDown;

/// What lies in the board's cells: the grid bubble and the floor tile of each of the 200 x 11
/// cells, how many bubbles each row holds, the lowest rows in use, the cut the falling search
/// may start from, and every bubble placed, in order of placement. It keeps these counts true
/// as bubbles come and go; it moves nothing and knows no physics.
///
/// Owned by the board (a member); it retains what it holds. Cells outside the grid hold
/// nothing (getBubble and getTile answer null; placing there is refused with one log line).
class BoardCells {
public:
    explicit BoardCells(CircleMapLayer& board);
    ~BoardCells();
    BoardCells(const BoardCells&) = delete;
    BoardCells& operator=(const BoardCells&) = delete;

    /// The grid bubble at a cell, or null (also for cells outside the grid).
    Circles* getBubble(int row, int col) const {
        return isGridCell(row, col) ? bubbleGrid[row][col].get() : nullptr;
    }
    Circles* getBubble(const RowCol& cell) const { return getBubble(cell.row, cell.col); }
    /// The same without the bounds check, for the searches over every cell (a cell of the grid only).
    Circles* bubbleAt(int row, int col) const { return bubbleGrid[row][col].get(); }
    /// The floor tile under a cell, or null.
    QuorbelDown* getTile(int row, int col) const;
    /// Bubbles in grid row `row` (0..GRID_ROW_COUNT-1).
    int getRowFill(int row) const { return rowFill[row]; }

    /// Enters a bubble into its cell (skipped with one log line outside the grid), sets its row
    /// and column and appends it to the bubbles placed.
    void placeBubble(Circles* bubble, const RowCol& cell);
    /// Empties a grid cell (no-op outside the grid).
    void clearGridCell(int row, int col);
    /// Empties the bubble's own cell if it still holds that bubble.
    void clearGridCellOf(Circles* bubble);
    /// Takes a bubble out of the bubbles placed (no-op when absent).
    void removeFromBoardBubbles(Circles* bubble);
    bool isInBoardBubbles(const Circles* bubble) const;
    /// Every bubble placed in the grid, in order of placement.
    const std::vector<engine::RefPtr<Circles>>& getBoardBubbles() const { return boardBubbles; }

    /// Where the falling search may start: the deepest full row such that every bubble in it and
    /// in the rows above it is live and hangs from the ceiling through those rows alone, so that
    /// nothing done below it can cut any of them loose; -1 while no such row is known. The
    /// falling search (RemoveProb::checkFallBubble) finds it and sets it.
    int getHangingCutRow() const { return hangingCutRow; }
    void setHangingCutRow(int row) { hangingCutRow = row; }
    /// The lowest row (the highest index) holding a bubble; -1 for an empty grid.
    int getBottomRow() const { return bottomRow; }
    /// One past the lowest row holding a bubble or a floor tile (0 for an empty board): the rows
    /// below it hold nothing.
    int getRowEnd() const { return std::max(bottomRow, tileBottomRow) + 1; }
    /// A cell of `row` changed (a bubble came or went, or began to leave): a cut at or below that
    /// row no longer holds, and the next full row above it becomes the cut (its rows were all
    /// live and hanging through themselves, and a full row cannot be passed round).
    void noteGridRowChanged(int row);

    /// Stores a tile at its cell (skipped with one log line outside the grid).
    void placeTile(QuorbelDown* tile, int row, int col);
    /// Tiles placed so far, and the cell of each, in order (a cell placed twice is there twice).
    int getTilesPlaced() const { return tilesPlaced; }
    const std::vector<RowCol>& getTileCells() const { return tileCells; }

private:
    /// After a cell of `row` was emptied: the bottom row moves up past rows left empty.
    void noteRowEmptied(int row);
    /// Whether a bubble entering an empty cell hangs there at once: live, and in row 0 or next
    /// to a live bubble.
    bool hangsOnArrival(const Circles* bubble, const RowCol& cell) const;

    CircleMapLayer& m_board; // the board that owns these cells
    /// The bubble in each cell (retained); in odd rows the 11th slot stays empty.
    engine::RefPtr<Circles> bubbleGrid[GRID_ROW_COUNT][GRID_COL_COUNT];
    /// The floor tile under each cell (retained).
    engine::RefPtr<QuorbelDown> tileGrid[GRID_ROW_COUNT][GRID_COL_COUNT];
    /// Bubbles in each grid row, kept by placeBubble and the clearing calls.
    int rowFill[GRID_ROW_COUNT] = {};
    int hangingCutRow = -1; ///< see getHangingCutRow
    int bottomRow = -1;     ///< see getBottomRow
    int tileBottomRow = -1; ///< the lowest row holding a floor tile (tiles stay placed)
    int tilesPlaced = 0;    ///< the scroll controller places new ones even when the board stands
    std::vector<RowCol> tileCells;
    /// Every bubble placed in the grid, in order of placement (retained).
    std::vector<engine::RefPtr<Circles>> boardBubbles;
};
