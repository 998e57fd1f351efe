/*
 * Keeps the grid of bubbles and floor tiles together with the counts derived from it. Placing or
 * clearing a bubble updates the row's fill, the lowest row and the falling search's cut along with
 * the cell. The list of placed bubbles is separate from the grid: clearing a cell leaves the
 * bubble in the list, and taking a bubble off the list leaves its cell filled.
 */
#include "board/BoardCells.h"

#include <algorithm>

#include "board/CircleMapLayer.h"
#include "board/Circles.h"
#include "board/MovePlanLayer.h"
#include "board/NeighbourCells.h"
#include "board/PlanShow.h"
#include "board/QuorbelDown.h"
#include "engine/base/Log.h"

BoardCells::BoardCells(CircleMapLayer& board) : m_board(board) {}

BoardCells::~BoardCells() = default;

QuorbelDown* BoardCells::getTile(int row, int col) const {
    return isGridCell(row, col) ? tileGrid[row][col].get() : nullptr;
}

void BoardCells::placeBubble(Circles* bubble, const RowCol& cell) {
    if (!bubble) return;
    if (!cell.inGrid()) {
        ELOG_WARN("CircleMapLayer: bubble kept out of the grid at row %d, column %d", cell.row, cell.col);
        return;
    }
    // A bubble that comes cuts nothing loose: the falling search's cut holds when the cell was
    // empty and the newcomer hangs itself, from the ceiling or from a live neighbour (whose rows
    // hang through themselves). A bubble it takes the place of is one that goes.
    if (cell.row <= hangingCutRow && (bubbleGrid[cell.row][cell.col] || !hangsOnArrival(bubble, cell)))
        noteGridRowChanged(cell.row);
    // Must come before the cell is written: a bubble that replaces another leaves the count as it
    // was.
    if (!bubbleGrid[cell.row][cell.col]) ++rowFill[cell.row];
    bottomRow = std::max(bottomRow, cell.row);
    bubbleGrid[cell.row][cell.col] = bubble;
    bubble->setRowColIndex(cell.row, cell.col);
    boardBubbles.emplace_back(bubble);
    bubble->flags().BoardListEntries += 1;
    if (MovePlanLayer* plan = m_board.getMovePlan(); plan && plan->planShow) plan->planShow->notePlacedInRow(cell.row);
}

void BoardCells::clearGridCell(int row, int col) {
    if (isGridCell(row, col) && bubbleGrid[row][col]) {
        noteGridRowChanged(row);
        bubbleGrid[row][col].reset();
        --rowFill[row];
        noteRowEmptied(row);
    }
}

// Needs rowFill already lowered. With row 7 the lowest and rows 7 and 6 empty, the bottom row
// moves to 5 if that row holds a bubble, and to -1 when no row does.
void BoardCells::noteRowEmptied(int row) {
    if (row != bottomRow || rowFill[row] > 0) return;
    while (bottomRow >= 0 && rowFill[bottomRow] == 0) --bottomRow;
}

bool BoardCells::hangsOnArrival(const Circles* bubble, const RowCol& cell) const {
    auto live = [](const Circles* b) { return b && b->isLive(); };
    if (!live(bubble)) return false;
    if (cell.row == 0) return true;
    NeighbourCells around;
    GetAround(cell.row, cell.col, around);
    for (const RowCol& n : around)
        if (live(getBubble(n.row, n.col))) return true;
    return false;
}

// With the cut at 5, a change in row 3 tries rows 2, 1 and 0 in turn and takes the first full one,
// or -1 if none is. A change below the cut is ignored.
void BoardCells::noteGridRowChanged(int row) {
    if (row < 0 || row > hangingCutRow) return;
    int r = row - 1;
    while (r >= 0 && rowFill[r] != gridRowLength(r)) --r;
    hangingCutRow = r;
}

void BoardCells::clearGridCellOf(Circles* bubble) {
    if (!bubble) return;
    const int r = bubble->getRowIndex(), c = bubble->getColumnIndex();
    // Another bubble may have taken the cell since, and that one must stay.
    if (isGridCell(r, c) && bubbleGrid[r][c].get() == bubble) clearGridCell(r, c);
}

void BoardCells::removeFromBoardBubbles(Circles* bubble) {
    // From the end: what goes is mostly what came last (the rows near the launcher, the shots).
    auto it = std::find_if(boardBubbles.rbegin(), boardBubbles.rend(),
                           [bubble](const engine::RefPtr<Circles>& b) { return b.get() == bubble; });
    if (it == boardBubbles.rend()) return;
    // Counted down before the erase, which drops a reference that may be the last one.
    bubble->flags().BoardListEntries -= 1;
    // The base of a reverse iterator lies one element further on, so it is advanced first to hit
    // the entry found.
    boardBubbles.erase(std::next(it).base());
}

bool BoardCells::isInBoardBubbles(const Circles* bubble) const {
    return std::any_of(boardBubbles.begin(), boardBubbles.end(),
                       [bubble](const engine::RefPtr<Circles>& b) { return b.get() == bubble; });
}

void BoardCells::placeTile(QuorbelDown* tile, int row, int col) {
    if (!tile) return;
    if (!isGridCell(row, col)) {
        ELOG_WARN("CircleMapLayer: floor tile kept out of the grid at row %d, column %d", row, col);
        return;
    }
    tileGrid[row][col] = tile;
    tileBottomRow = std::max(tileBottomRow, row);
    tile->setRowColIndex(row, col);
    tileCells.emplace_back(row, col);
    ++tilesPlaced;
}
