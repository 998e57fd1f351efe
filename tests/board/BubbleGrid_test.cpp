/*
 * Checks the geometry of the staggered bubble grid: which cells exist, which cells touch, where
 * their centres lie and which free cell is nearest to a point. The first tests compare against
 * small tables worked out by hand. The last one compares the nearest-cell search with a full scan
 * over thousands of generated boards, and it relies on cellCentre, which the tables check on their
 * own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "board/BubbleGrid.h"

namespace {

// Even rows have 11 columns and odd rows 10, so column 10 is valid in row 198 but not in row 199.
// Rows run from 0 to 199, and negative rows are refused whatever their parity.
TEST(BubbleGrid, IsValidPosAtTheEdgesOfTheGrid) {
    struct Case {
        int row, col;
        bool valid;
    };
    const Case cases[] = {
        {0, 0, true},    {0, 10, true},   {0, 11, false}, {1, 9, true},    {1, 10, false},
        {199, 0, true},  {199, 9, true},  {199, 10, false}, {198, 10, true}, {200, 0, false},
        {-1, 0, false},  {0, -1, false},  {-2, 0, false}, {-1, -1, false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsValidPos(c.row, c.col), c.valid) << c.row << "," << c.col;
}

// The order is left, right, above, below, then the two diagonals, upper first. The vector
// comparison makes that order part of the contract. An invalid centre yields nothing, even when
// valid cells lie beside it, as for (1, 10).
TEST(BubbleGrid, GetAroundKeepsItsOrderAndDropsInvalidCells) {
    struct Case {
        int row, col;
        std::vector<RowCol> expected;
    };
    const Case cases[] = {
        {0, 0, {{0, 1}, {1, 0}}},
        {1, 9, {{1, 8}, {0, 9}, {2, 9}, {0, 10}, {2, 10}}},
        // An even row looks at column - 1 on the diagonals, an odd row at column + 1.
        {2, 5, {{2, 4}, {2, 6}, {1, 5}, {3, 5}, {1, 4}, {3, 4}}},
        {3, 5, {{3, 4}, {3, 6}, {2, 5}, {4, 5}, {2, 6}, {4, 6}}},
        {0, 10, {{0, 9}, {1, 9}}},
        {199, 0, {{199, 1}, {198, 0}, {198, 1}}},
        {1, 10, {}},
        {-1, 3, {}},
    };
    for (const Case& c : cases) {
        std::vector<RowCol> out;
        GetAround(c.row, c.col, out);
        EXPECT_EQ(out, c.expected) << c.row << "," << c.col;
    }
}

TEST(BubbleGrid, GetAroundAppendsToWhatIsThere) {
    // The entry already present must survive in front of the two neighbours of (0, 0), so callers
    // can gather several cells into one list.
    std::vector<RowCol> out{{7, 7}};
    GetAround(0, 0, out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0], RowCol(7, 7));
}

TEST(BubbleGrid, CellCentres) {
    // Vertical distance between rows. Columns are 65 apart, so column 10 of row 0 lies at 35 + 10
    // * 65 = 685, and odd rows start 32.5 further right. Scrolling adds to y: 1280 - 32.5 + 100 =
    // 1347.5.
    const double pitch = 56.27438956700238;
    struct Case {
        int row, col;
        float scrollY;
        float x, y;
    };
    const float H = 1280.f;
    const Case cases[] = {
        {0, 0, 0.f, 35.f, H - 32.5f},
        {0, 10, 0.f, 685.f, H - 32.5f},
        {1, 0, 0.f, 67.5f, static_cast<float>(H - (pitch + 32.5))},
        {1, 9, 0.f, 652.5f, static_cast<float>(H - (pitch + 32.5))},
        {0, 0, 100.f, 35.f, H - 32.5f + 100.f},
        {199, 0, 0.f, 67.5f, static_cast<float>(H - (199 * pitch + 32.5))},
        // Any integers are accepted; an odd negative row shifts left.
        {-1, 0, 0.f, 2.5f, static_cast<float>(H - (-pitch + 32.5))},
    };
    for (const Case& c : cases) {
        const engine::Vec2 p = cellCentre(c.row, c.col, H, c.scrollY);
        EXPECT_FLOAT_EQ(p.x, c.x) << c.row << "," << c.col;
        // y gets a tolerance because the expected value is worked out in double and then rounded
        // to float.
        EXPECT_NEAR(p.y, c.y, 1e-3) << c.row << "," << c.col;
    }
}

} // namespace

TEST(BubbleGrid, TheNearestFreeCellIsTheOneAWholeGridScanFinds) {
    // Random boards (full, sparse, empty, one free cell), scrolls, window heights, row bands and
    // points — on cell centres, between them, off the grid — against the plain scan of every
    // cell in row-major order with the later of equally near cells winning.
    unsigned seed = 7;
    // A small generator with a fixed seed, so a failing round comes up again on the next run. It
    // returns 0 to n - 1, and n must not be 0. Adding or removing a call changes all the boards
    // after it.
    auto next = [&](unsigned n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    std::vector<std::vector<bool>> taken(GRID_ROW_COUNT, std::vector<bool>(GRID_COL_COUNT));
    for (int round = 0; round < 3000; ++round) {
        const unsigned fill = next(5); // 0: empty ... 4: full but one
        // Every cell is rewritten, so nothing carries over between rounds. Fill 1 to 3 takes a
        // cell with a chance of one to three quarters.
        for (int r = 0; r < GRID_ROW_COUNT; ++r)
            for (int c = 0; c < GRID_COL_COUNT; ++c) taken[r][c] = fill == 4 || next(4) < fill;
        // Column 0 exists in even and odd rows alike, so the freed cell is a valid one.
        if (fill == 4) taken[next(GRID_ROW_COUNT)][0] = false;
        const float height = 800.f + static_cast<float>(next(1200));
        const float scrollY = static_cast<float>(next(12000)) - 600.f;
        const int first = next(3) == 0 ? static_cast<int>(next(GRID_ROW_COUNT)) : 0;
        // The band is cut at the last row: first 190 plus 25 becomes 199.
        const int last = next(3) == 0 ? std::min(GRID_ROW_COUNT - 1, first + static_cast<int>(next(40))) : GRID_ROW_COUNT - 1;
        int x = static_cast<int>(next(800)) - 40, y = static_cast<int>(next(14000)) - 1000;
        if (next(3) == 0) { // a cell's centre, or the middle between two cells
            // Columns 0 to 9 are valid in rows of either parity.
            const engine::Vec2 a = cellCentre(static_cast<int>(next(GRID_ROW_COUNT)), static_cast<int>(next(10)), height, scrollY);
            const engine::Vec2 b = cellCentre(static_cast<int>(next(GRID_ROW_COUNT)), static_cast<int>(next(10)), height, scrollY);
            const bool middle = next(2) == 0;
            x = static_cast<int>(middle ? (a.x + b.x) / 2.f : a.x);
            y = static_cast<int>(middle ? (a.y + b.y) / 2.f : a.y);
        }
        auto isFree = [&](int r, int c) { return !taken[r][c]; };
        float best = FLT_MAX;
        // Stays (0, 0) when the band holds no free cell, and the search must return the same.
        RowCol expected(0, 0);
        for (int r = first; r <= last; ++r)
            for (int c = 0; c < gridRowLength(r); ++c) {
                if (!isFree(r, c)) continue;
                const engine::Vec2 p = cellCentre(r, c, height, scrollY);
                const float dx = p.x - static_cast<float>(x), dy = p.y - static_cast<float>(y);
                const float d = std::sqrt(dx * dx + dy * dy);
                // `<=` lets the later cell win a tie. With (0, 5) taken and the point on its
                // centre at x = 360, (0, 4) and (0, 6) are both 65 away, and (0, 6) is kept.
                if (d <= best) {
                    best = d;
                    expected = RowCol(r, c);
                }
            }
        ASSERT_EQ(nearestFreeCellIn(isFree, x, y, height, scrollY, first, last), expected)
            << "round " << round << " at (" << x << ", " << y << ") rows " << first << "-" << last;
    }
}
