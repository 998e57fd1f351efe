/*
 * Checks the grid geometry as plain functions, with no board or physics behind them: which cells
 * exist, which cells touch a given one, and where a cell's centre lies on screen. The tests run
 * tables of hand-worked values through IsValidPos, GetAround and cellCentre, and name the failing
 * cell in the message. Rows alternate in length and in sideways offset, so the cases come in even
 * and odd pairs.
 */
#include <gtest/gtest.h>

#include <vector>

#include "board/BubbleGrid.h"

namespace {

TEST(BubbleGrid, IsValidPosAtTheEdgesOfTheGrid) {
    struct Case {
        int row, col;
        bool valid;
    };
    // Even rows hold columns 0 to 10 and odd rows 0 to 9, so (0, 10) is a cell and (1, 10) is not.
    // Rows end at 199.
    const Case cases[] = {
        {0, 0, true},    {0, 10, true},   {0, 11, false}, {1, 9, true},    {1, 10, false},
        {199, 0, true},  {199, 9, true},  {199, 10, false}, {198, 10, true}, {200, 0, false},
        {-1, 0, false},  {0, -1, false},  {-2, 0, false}, {-1, -1, false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsValidPos(c.row, c.col), c.valid) << c.row << "," << c.col;
}

TEST(BubbleGrid, GetAroundKeepsItsOrderAndDropsInvalidCells) {
    struct Case {
        int row, col;
        std::vector<RowCol> expected;
    };
    // The order is left, right, above and below in the same column, then the two diagonals. For
    // (1, 10) the list is empty because the centre itself is no cell, though (1, 9) beside it is
    // one.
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
    // GetAround does not clear its output, so a caller that reuses a vector must empty it first.
    std::vector<RowCol> out{{7, 7}};
    GetAround(0, 0, out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0], RowCol(7, 7));
}

TEST(BubbleGrid, CellCentres) {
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
    // Heights get a tolerance because row 199 lies near y = -9951, where neighbouring floats are
    // about 0.001 apart.
    for (const Case& c : cases) {
        const engine::Vec2 p = cellCentre(c.row, c.col, H, c.scrollY);
        EXPECT_FLOAT_EQ(p.x, c.x) << c.row << "," << c.col;
        EXPECT_NEAR(p.y, c.y, 1e-3) << c.row << "," << c.col;
    }
}

} // namespace
