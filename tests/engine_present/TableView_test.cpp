/*
 * Tests a scrolling table: which rows exist at an offset, how dragging, gliding and bouncing move
 * it, which touches count as taps, and how cells are reused. The fixture is both data source and
 * delegate, so it supplies the cells and records what the table reports back. Offsets are the
 * container's y inside the view: at the lowest the top of the list shows, and at 0 the bottom.
 * Motion advances only through frames(), so tests step it explicitly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "PresentTestSupport.h"
#include "engine/scene/Scene.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"

using namespace engine;
using present_test::PresentTest;
using present_test::RecordingRenderer;

namespace {

/// Rows of 100 units in a 600 x 300 view at (60, 200): three rows fill the view.
class TableViewTest : public PresentTest, public TableViewDataSource, public TableViewDelegate {
protected:
    void SetUp() override {
        PresentTest::SetUp();
        m_table = TableView::create(this, Size(600, 300));
        m_table->setDelegate(this);
        m_table->setPosition(60, 200);
        m_scene->addChild(m_table);
        // Nothing is loaded before this call. A test that changes m_rows has to call it again.
        m_table->reloadData();
    }
    int numberOfCellsInTableView(TableView*) override { return m_rows; }
    Size tableCellSizeForIndex(TableView*, int) override { return Size(600, 100); }
    TableViewCell* tableCellAtIndex(TableView* table, int idx) override {
        // Counts every cell handed to the table, reused or new.
        ++m_cellsMade;
        // Asks for a used cell first; null means none is free. A reused cell still carries its old
        // row's state, so size and tag are set each time.
        TableViewCell* cell = table->dequeueCell();
        if (!cell) cell = TableViewCell::create();
        cell->setContentSize(Size(600, 100));
        cell->setTag(1000 + idx);
        return cell;
    }
    void tableCellTouched(TableView*, TableViewCell* cell) override { m_touched.push_back(cell->getIdx()); }
    void scrollViewDidScroll(TableView*) override { ++m_scrolls; }

    // The rows that have a cell now. Children that are not cells are skipped, and the result is
    // sorted because child order need not be row order.
    std::vector<int> visibleRows() const {
        std::vector<int> rows;
        for (Node* child : m_table->getContainer()->getChildren())
            if (auto* cell = dynamic_cast<TableViewCell*>(child)) rows.push_back(cell->getIdx());
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    float offsetY() const { return m_table->getContentOffset().y; }
    /// Drags from (300, y0) by dy in `steps` moves, one per frame, then lifts.
    void drag(float y0, float dy, int steps) {
        touchBegan(360, y0);
        // One move per frame gives the finger a steady speed of dy / steps units per frame, and
        // the glide after the lift starts from it.
        for (int i = 1; i <= steps; ++i) {
            touchMoved(360, y0 + dy * i / steps);
            frames(1);
        }
        touchEnded(360, y0 + dy);
    }

    TableView* m_table = nullptr;
    int m_rows = 20;
    int m_cellsMade = 0;
    int m_scrolls = 0;
    std::vector<int> m_touched;
};

TEST_F(TableViewTest, FirstLoadShowsTheTopRowsTopDown) {
    // 20 rows of 100 units. The lowest offset, 300 - 2000 = -1700, lines up the top of the content
    // with the top of the view.
    EXPECT_EQ(m_table->getContentHeight(), 2000.f);
    EXPECT_EQ(m_table->minContainerOffset(), Vec2(0, 300 - 2000));
    EXPECT_EQ(m_table->maxContainerOffset(), Vec2(0, 0));
    EXPECT_EQ(m_table->getContentOffset(), m_table->minContainerOffset());
    EXPECT_EQ(visibleRows(), (std::vector<int>{0, 1, 2}));
    // Row 0's top edge is the view's top edge, in world space.
    TableViewCell* first = m_table->cellAtIndex(0);
    ASSERT_NE(first, nullptr);
    // The view starts at y 200 and is 300 high, so its top edge is at 500, and the bottom of row 2
    // is back at 200.
    EXPECT_EQ(first->convertToWorldSpace(Vec2(0, 100)), Vec2(60, 500));
    EXPECT_EQ(m_table->cellAtIndex(2)->convertToWorldSpace(Vec2(0, 0)), Vec2(60, 200));
}

TEST_F(TableViewTest, OffsetsPickTheVisibleRows) {
    // At offset y the view shows content from -y to -y + 300, and row i covers 1900 - 100 i to
    // 2000 - 100 i. At -1650 that is 1650..1950, which touches rows 0 to 3. At -1000 it is
    // 1000..1300: rows 6 and 10 only meet the border and are left out.
    struct Case {
        float y;
        std::vector<int> rows;
    } cases[] = {
        {-1700, {0, 1, 2}},  {-1650, {0, 1, 2, 3}}, {-1000, {7, 8, 9}}, {0, {17, 18, 19}},
        {50, {17, 18, 19}},  {-1750, {0, 1, 2}}, {-1800, {0, 1}},       {-2100, {}},        {400, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        m_table->setContentOffset(Vec2(0, c.y), false);
        EXPECT_EQ(offsetY(), c.y); // not clamped
        EXPECT_EQ(visibleRows(), c.rows);
    }
}

TEST_F(TableViewTest, OverscanKeepsARowBeyondEachEndClampedToTheList) {
    // At -1000 rows 7 to 9 are visible, and one more on each side gives 6 to 10. At either end of
    // the list there is no row to add on that side, and with nothing visible nothing is added.
    m_table->setOverscanRows(1);
    struct Case {
        float y;
        std::vector<int> rows;
    } cases[] = {
        {-1700, {0, 1, 2, 3}}, {-1000, {6, 7, 8, 9, 10}}, {0, {16, 17, 18, 19}}, {-2100, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        m_table->setContentOffset(Vec2(0, c.y), false);
        EXPECT_EQ(visibleRows(), c.rows);
    }
}

TEST_F(TableViewTest, ContentShorterThanTheViewStaysAtTheTop) {
    m_rows = 2;
    m_table->setContentOffset(Vec2(0, -1000), false);
    // Two rows are 200 units high, so reloading moves the offset from -1000 to 300 - 200 = 100,
    // where the rows sit at the top of the view.
    m_table->reloadData();
    EXPECT_EQ(offsetY(), 100.f);
    EXPECT_EQ(m_table->minContainerOffset(), Vec2(0, 100));
    EXPECT_EQ(visibleRows(), (std::vector<int>{0, 1}));
    // A drag either way springs back to the top.
    m_table->setContentOffset(Vec2(0, 100), false);
    drag(300, -80, 4);
    frames(60);
    EXPECT_FLOAT_EQ(offsetY(), 100.f);
    EXPECT_FALSE(m_table->isScrolling());
}

TEST_F(TableViewTest, AnimatedOffsetArrivesAfterAFractionOfASecond) {
    m_table->setContentOffset(Vec2(0, -1000), true);
    // The call itself moves nothing; the movement begins with the next frame.
    EXPECT_EQ(offsetY(), -1700.f);
    frames(4);
    EXPECT_GT(offsetY(), -1700.f);
    EXPECT_LT(offsetY(), -1000.f);
    // Ten frames in all, a sixth of a second, are enough to arrive.
    frames(6);
    EXPECT_FLOAT_EQ(offsetY(), -1000.f);
    EXPECT_FALSE(m_table->isScrolling());
    EXPECT_EQ(visibleRows(), (std::vector<int>{7, 8, 9}));
}

TEST_F(TableViewTest, DragFollowsTheFingerThenDecelerates) {
    m_table->setContentOffset(Vec2(0, -1200), false);
    // 150 units up in 5 frames: 30 per frame.
    drag(250, 150, 5);
    const float released = offsetY();
    // The content has followed the finger one to one: -1200 + 150.
    EXPECT_FLOAT_EQ(released, -1050.f);
    frames(1);
    const float firstStep = offsetY() - released;
    EXPECT_NEAR(firstStep, 30.f, 0.5f);
    frames(1);
    // Each frame keeps 95 percent of the speed, so the second step is 28.5.
    EXPECT_NEAR(offsetY() - released - firstStep, 30.f * 0.95f, 0.5f);
    // It comes to rest by itself, inside the range, having travelled less than 30 / (1 - 0.95).
    int guard = 0;
    while (m_table->isScrolling() && guard++ < 600) frames(1);
    // Tells a real stop from a loop that merely ran out of its 600 frames.
    EXPECT_FALSE(m_table->isScrolling());
    EXPECT_GT(offsetY(), released + 400.f);
    EXPECT_LT(offsetY(), released + 600.f);
    EXPECT_GE(offsetY(), m_table->minContainerOffset().y);
    EXPECT_LE(offsetY(), m_table->maxContainerOffset().y);
}

TEST_F(TableViewTest, DraggedPastAnEndItBouncesBack) {
    struct Case {
        const char* name;
        float start, dy, end;
    } cases[] = {{"past the top of the list", -1700, -200, -1700}, {"past the bottom", 0, 160, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_table->setContentOffset(Vec2(0, c.start), false);
        touchBegan(360, 350);
        touchMoved(360, 350 + c.dy / 2);
        // Both moves come without a frame between them, so this checks the drag alone, before any
        // bounce.
        touchMoved(360, 350 + c.dy);
        // Past the end the content moves half as far as the finger (after the first 6-unit slack).
        EXPECT_NEAR(offsetY() - c.start, c.dy / 2, std::fabs(c.dy) * 0.3f);
        touchEnded(360, 350 + c.dy);
        int guard = 0;
        while (m_table->isScrolling() && guard++ < 600) frames(1);
        EXPECT_FLOAT_EQ(offsetY(), c.end);
        // The guard has counted the frames the bounce took.
        EXPECT_LT(guard, 60); // back within a second
    }
}

TEST_F(TableViewTest, TapTouchesACellButADragDoesNot) {
    touchBegan(300, 450); // row 0 spans y 400..500
    // A shift of 2 units is still a tap, while the 40 units below make a drag.
    touchEnded(302, 452);
    touchBegan(300, 250); // row 2
    touchMoved(300, 290);
    touchEnded(300, 290);
    // Two seconds for the table to settle, so that a late touch report would show up too.
    frames(120);
    EXPECT_EQ(m_touched, (std::vector<int>{0}));
}

TEST_F(TableViewTest, RowsLeavingTheViewAreOfferedForReuse) {
    // After the first load all three cells are in use, so none is free.
    EXPECT_EQ(m_table->dequeueCell(), nullptr);
    const int madeAtStart = m_cellsMade;
    m_table->setContentOffset(Vec2(0, -1400), false); // rows 3..5
    // Counts requests, not new cells. The view now shows content 1400..1700, so none of the first
    // three rows stays.
    EXPECT_EQ(m_cellsMade - madeAtStart, 3);
    EXPECT_EQ(visibleRows(), (std::vector<int>{3, 4, 5}));
    // The three cells of rows 0..2 came back through dequeueCell.
    for (Node* child : m_table->getContainer()->getChildren())
        EXPECT_EQ(child->getTag(), 1000 + dynamic_cast<TableViewCell*>(child)->getIdx());
    // The old cells have left the container or been reused, and none piles up.
    EXPECT_EQ(m_table->getContainer()->getChildrenCount(), 3u);
}

TEST_F(TableViewTest, DrawingIsClippedToTheView) {
    RecordingRenderer r;
    // Visits the scene directly with no frame begun, so the recorder holds just what this pass
    // drew.
    m_scene->visit(r, AffineTransform::identity(), 255, Color3B::white());
    ASSERT_EQ(r.clips.size(), 1u);
    EXPECT_EQ(r.clips[0], Rect(60, 200, 600, 300));
    // Back at zero, so every clip pushed was popped again.
    EXPECT_EQ(r.depth, 0);
}

} // namespace
