/*
 * Scrolls a column of rows by moving one container node, with cells only for the rows in or near
 * the view. reloadData() turns the data source's heights into running sums, which then map rows to
 * positions and back. Drags, deceleration and offset changes go through applyOffset(), which moves
 * the container, recycles and requests cells, then tells the delegate. A touch stops any motion;
 * its release reports a tap or starts deceleration, which update() carries on until
 * startRelocate() springs the content back into range. No cells appear before the first
 * reloadData().
 */
#include "engine/ui/TableView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/input/Touch.h"
#include "engine/render/Renderer.h"
#include "engine/text/TextureQuad.h"
#include "engine/ui/Easing.h"
#include "engine/ui/TableViewCell.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"

namespace engine {

namespace {
// Motion tuning, per 1/60 s frame.
const float kDecelerationRate = 0.95f;
const float kStopSpeed = 1.f;          // units per frame
const float kBounceDuration = 0.15f;   // seconds
const float kDragThreshold = 6.f;      // units the finger moves before the list follows
const float kOvershootLimit = 0.15f;   // of the view height, past an end, before deceleration stops
const size_t kMaxFreeCells = 32;
} // namespace

TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize) {
    auto* t = new TableView();
    t->initWithViewSize(dataSource, viewSize);
    t->autorelease();
    return t;
}

bool TableView::initWithViewSize(TableViewDataSource* dataSource, const Size& viewSize) {
    Layer::init();
    m_dataSource = dataSource;
    m_container = Node::create();
    m_container->setAnchorPoint({0.f, 0.f});
    addChild(m_container);
    setViewSize(viewSize);
    // A single boundary at 0 stands for zero rows, so getNumberOfCells() is valid before the first
    // load.
    m_rowTops.assign(1, 0.f);
    setTouchEnabled(true, 0, false);
    return true;
}

TableView::~TableView() = default;

void TableView::setViewSize(const Size& size) {
    m_viewSize = size;
    setContentSize(size);
    if (m_loadedOnce) refreshVisibleCells();
}

void TableView::setVerticalFillOrder(FillOrder order) {
    if (order == m_fillOrder) return;
    m_fillOrder = order;
    // Existing cells keep the position they were given when added, so a new order needs them all
    // placed again.
    if (m_loadedOnce) reloadData();
}

void TableView::setTouchPriority(int priority) { setTouchEnabled(true, priority, false); }

void TableView::setOverscanRows(int rows) {
    m_overscanRows = std::clamp(rows, 0, 8);
    if (m_loadedOnce) refreshVisibleCells();
}

// --- rows and cells ---

float TableView::rowBottom(int idx) const {
    // With heights 50, 30 and 20 the sums are 0, 50, 80, 100. The bottom of row 1 is 100 - 80 = 20
    // with TopDown and 50 with BottomUp.
    if (m_fillOrder == FillOrder::TopDown) return m_contentHeight - m_rowTops[idx + 1];
    return m_rowTops[idx];
}

// Finds the last boundary not above the distance from row 0's outer edge. With sums 0, 50, 80, 100
// and TopDown, y = 40 is distance 60, which gives row 1. The clamp keeps a point on or past either
// end on a real row.
int TableView::rowAtContainerY(float y) const {
    const int n = getNumberOfCells();
    if (n == 0) return -1;
    const float d = m_fillOrder == FillOrder::TopDown ? m_contentHeight - y : y;
    const int idx = static_cast<int>(std::upper_bound(m_rowTops.begin(), m_rowTops.end(), d) - m_rowTops.begin()) - 1;
    return std::clamp(idx, 0, n - 1);
}

void TableView::reloadData() {
    m_touchedCell = nullptr;
    for (TableViewCell* cell : m_cellsUsed) {
        // m_cellsUsed holds plain pointers, so this reference keeps the cell alive once the
        // container lets go of it.
        RefPtr<TableViewCell> keep(cell);
        m_container->removeChild(cell, true);
        cell->reset();
        if (m_cellsFree.size() < kMaxFreeCells) m_cellsFree.push_back(keep);
    }
    m_cellsUsed.clear();

    const int n = m_dataSource ? std::max(0, m_dataSource->numberOfCellsInTableView(this)) : 0;
    m_rowTops.assign(1, 0.f);
    m_rowTops.reserve(static_cast<size_t>(n) + 1);
    for (int i = 0; i < n; ++i) {
        const float h = m_dataSource->tableCellSizeForIndex(this, i).height;
        // A negative, zero or non-finite height counts as 0. The sums must not decrease, because
        // rowAtContainerY() runs a binary search on them.
        m_rowTops.push_back(m_rowTops.back() + (h > 0.f && std::isfinite(h) ? h : 0.f));
    }
    m_contentHeight = m_rowTops.back();
    m_container->setContentSize(Size(m_viewSize.width, m_contentHeight));

    if (!m_loadedOnce) {
        m_loadedOnce = true;
        applyOffset(minContainerOffset());
    } else {
        // A list that shrank (or grew) must not leave the view looking at nothing.
        m_animating = m_decelerating = false;
        applyOffset(clampedOffset(getContentOffset()));
    }
}

// Works out the range of rows in view, recycles cells outside it and asks the data source for
// those missing. With a view of 100, six rows of 50 and offset -200, the span is 200 to 300, which
// is rows 0 and 1 with TopDown.
void TableView::refreshVisibleCells() {
    const int n = getNumberOfCells();
    const float oy = m_container->getPositionY();
    // The view's span in container space.
    const float low = -oy, high = m_viewSize.height - oy;
    // This empty range stays when there are no rows or the content lies wholly outside the view;
    // every cell is then recycled and none requested.
    int first = 0, last = -1;
    if (n > 0 && high > 0.f && low < m_contentHeight && high > low) {
        // Pulls both edges slightly inwards, so a row that only touches the edge of the view does
        // not get a cell.
        const float eps = 0.001f;
        int a = rowAtContainerY(std::max(low + eps, 0.f));
        int b = rowAtContainerY(std::min(high - eps, m_contentHeight));
        // With TopDown the lower edge of the view gives the higher index, with BottomUp the lower
        // one, hence the min and max.
        first = std::max(0, std::min(a, b) - m_overscanRows);
        last = std::min(n - 1, std::max(a, b) + m_overscanRows);
    }

    // Rows that left the view go to the reuse queue.
    for (size_t i = 0; i < m_cellsUsed.size();) {
        TableViewCell* cell = m_cellsUsed[i];
        if (cell->getIdx() >= first && cell->getIdx() <= last) {
            ++i;
            continue;
        }
        RefPtr<TableViewCell> keep(cell);
        m_cellsUsed.erase(m_cellsUsed.begin() + static_cast<long>(i));
        // A recycled cell may soon stand for another row, so the touch in progress must forget it.
        if (cell == m_touchedCell) m_touchedCell = nullptr;
        if (cell->getParent() == m_container) m_container->removeChild(cell, true);
        cell->reset();
        m_cellsFree.push_back(keep);
        // When the queue is over its limit, the cell that has waited longest is dropped.
        if (m_cellsFree.size() > kMaxFreeCells) m_cellsFree.erase(m_cellsFree.begin());
    }
    if (!m_dataSource) return;
    for (int idx = first; idx <= last; ++idx) {
        if (cellAtIndex(idx)) continue;
        TableViewCell* cell = m_dataSource->tableCellAtIndex(this, idx);
        // A data source may return nullptr; the row stays blank and is asked for again at the next
        // refresh.
        if (!cell) continue;
        cell->setIdx(idx);
        cell->setAnchorPoint({0.f, 0.f});
        cell->setPosition(0.f, rowBottom(idx));
        if (cell->getParent() != m_container) {
            // A cell that still hangs from another parent is moved without cleanup, since it stays
            // in use.
            if (cell->getParent()) cell->removeFromParentAndCleanup(false);
            m_container->addChild(cell);
        }
        m_cellsUsed.push_back(cell);
    }
}

// Recycles the row's cell, if it has one, so that the refresh finds the row missing and requests
// it again. A row out of view has nothing to recycle.
void TableView::updateCellAtIndex(int idx) {
    if (idx < 0 || idx >= getNumberOfCells()) return;
    if (TableViewCell* old = cellAtIndex(idx)) {
        RefPtr<TableViewCell> keep(old);
        m_cellsUsed.erase(std::find(m_cellsUsed.begin(), m_cellsUsed.end(), old));
        if (old == m_touchedCell) m_touchedCell = nullptr;
        m_container->removeChild(old, true);
        old->reset();
        if (m_cellsFree.size() < kMaxFreeCells) m_cellsFree.push_back(keep);
    }
    refreshVisibleCells();
}

TableViewCell* TableView::cellAtIndex(int idx) const {
    for (TableViewCell* cell : m_cellsUsed)
        if (cell->getIdx() == idx) return cell;
    return nullptr;
}

TableViewCell* TableView::dequeueCell() {
    if (m_cellsFree.empty()) return nullptr;
    RefPtr<TableViewCell> cell = m_cellsFree.front();
    m_cellsFree.erase(m_cellsFree.begin());
    // The queue's reference is gone and the local one ends on return. The autoreleased reference
    // keeps the cell alive until the caller has added it to a parent or the pool drains.
    cell->retain();
    cell->autorelease();
    return cell.get();
}

// --- offsets ---

Vec2 TableView::getContentOffset() const { return m_container->getPosition(); }

// A view of 400 gives -600 for content of 1000, but +100 for content of 300, so for short content
// the minimum lies above the maximum.
Vec2 TableView::minContainerOffset() const { return Vec2(0.f, m_viewSize.height - m_contentHeight); }

Vec2 TableView::maxContainerOffset() const { return Vec2(0.f, 0.f); }

Vec2 TableView::clampedOffset(const Vec2& offset) const {
    // Max first, then min: content shorter than the view settles at the minimum (its top row at
    // the top of the view).
    float y = std::min(offset.y, maxContainerOffset().y);
    // For a view of 400 and content of 300, offset 0 first stays 0, then rises to the minimum 100.
    // In the other order it would end at 0, with the gap above the rows.
    y = std::max(y, minContainerOffset().y);
    return Vec2(0.f, y);
}

void TableView::applyOffset(const Vec2& offset) {
    m_container->setPosition(offset);
    // Cells are brought up to date before the delegate is told, so it can look up the rows now in
    // view.
    refreshVisibleCells();
    if (m_delegate) m_delegate->scrollViewDidScroll(this);
}

void TableView::setContentOffset(const Vec2& offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kBounceDuration);
        return;
    }
    m_animating = false;
    m_decelerating = false;
    applyOffset(offset);
}

void TableView::setContentOffsetInDuration(const Vec2& offset, float seconds) {
    m_decelerating = false;
    // Written as a negation so that NaN, like zero or a negative time, moves the content at once.
    if (!(seconds > 0.f)) {
        m_animating = false;
        applyOffset(offset);
        return;
    }
    m_animating = true;
    m_animFrom = getContentOffset();
    m_animTo = offset;
    m_animTime = 0.f;
    m_animDuration = seconds;
}

// Springs back only when the offset is out of range; the small tolerance avoids starting an
// animation over rounding error.
void TableView::startRelocate() {
    const Vec2 current = getContentOffset();
    const Vec2 target = clampedOffset(current);
    if (std::fabs(target.y - current.y) > 0.0001f || std::fabs(target.x - current.x) > 0.0001f)
        setContentOffsetInDuration(target, kBounceDuration);
}

// --- motion ---

void TableView::onEnter() {
    Layer::onEnter();
    scheduleUpdate();
}

void TableView::onExit() {
    unscheduleUpdate();
    // A drag left set here would make onTouchBegan() refuse every touch after the list is entered
    // again.
    m_dragging = false;
    m_touchedCell = nullptr;
    Layer::onExit();
}

void TableView::update(float dt) {
    if (m_animating) {
        m_animTime += dt;
        const float t = m_animDuration > 0.f ? std::min(1.f, m_animTime / m_animDuration) : 1.f;
        const float e = Easing::apply(Easing::Type::SineOut, t);
        // Cleared before the offset is applied, so a delegate that starts a new move from
        // scrollViewDidScroll() does not have it cancelled.
        if (t >= 1.f) m_animating = false;
        applyOffset(m_animFrom + (m_animTo - m_animFrom) * e);
        return;
    }
    if (!m_decelerating || m_dragging) return;
    // Motion is scaled to 1/60 s frames. At 20 units per frame, a dt of 1/30 s moves 40 units and
    // leaves a speed of 20 x 0.95 x 0.95 = 18.05.
    const float frames = dt * 60.f;
    Vec2 offset = getContentOffset() + m_scrollDistance * frames;
    m_scrollDistance *= std::pow(kDecelerationRate, frames);
    const float overshootLimit = m_viewSize.height * kOvershootLimit;
    const Vec2 mn = minContainerOffset(), mx = maxContainerOffset();
    // Tested before the clamp below, so a list that does not bounce also stops once its speed
    // carries it well past an end. For a view of 400 the limit is 60 units.
    const bool farPastEnd = offset.y > std::max(mx.y, mn.y) + overshootLimit || offset.y < mn.y - overshootLimit;
    if (!m_bounceable) offset = clampedOffset(offset);
    applyOffset(offset);
    if (std::fabs(m_scrollDistance.y) <= kStopSpeed || farPastEnd) {
        m_decelerating = false;
        m_scrollDistance = Vec2();
        startRelocate();
    }
}

bool TableView::isShownOnStage() const {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

// Edges count as inside, so on a border shared by two cells the one earlier in m_cellsUsed wins.
TableViewCell* TableView::cellAtWorldPoint(const Vec2& world) const {
    for (TableViewCell* cell : m_cellsUsed) {
        const Vec2 local = cell->convertToNodeSpace(world);
        const Size& s = cell->getContentSize();
        if (local.x >= 0.f && local.y >= 0.f && local.x <= s.width && local.y <= s.height) return cell;
    }
    return nullptr;
}

bool TableView::onTouchBegan(Touch* touch) {
    // One finger at a time: a second touch is refused while the first is dragging.
    if (m_dragging || !isShownOnStage()) return false;
    const Vec2 local = convertToNodeSpace(touch->getLocation());
    if (!Rect(0, 0, m_viewSize.width, m_viewSize.height).containsPoint(local)) return false;
    m_dragging = true;
    m_touchMoved = false;
    m_decelerating = false;
    m_animating = false;
    m_scrollDistance = Vec2();
    m_touchPoint = local;
    m_touchedCell = cellAtWorldPoint(touch->getLocation());
    if (m_touchedCell && m_delegate) m_delegate->tableCellHighlight(this, m_touchedCell);
    return true;
}

void TableView::onTouchMoved(Touch* touch) {
    if (!m_dragging) return;
    const Vec2 local = convertToNodeSpace(touch->getLocation());
    float dy = local.y - m_touchPoint.y;
    if (!m_touchMoved) {
        // Until the finger has moved 6 units along either axis the touch is still a tap. The start
        // point is kept meanwhile, so the first step includes the whole distance moved.
        if (std::fabs(dy) < kDragThreshold && std::fabs(local.x - m_touchPoint.x) < kDragThreshold) return;
        m_touchMoved = true;
        if (m_touchedCell && m_delegate) m_delegate->tableCellUnhighlight(this, m_touchedCell);
        m_touchedCell = nullptr;
    }
    m_touchPoint = local;
    const Vec2 current = getContentOffset();
    const Vec2 mn = minContainerOffset(), mx = maxContainerOffset();
    const float top = std::max(mx.y, mn.y);
    float y = current.y + dy;
    // The step that crosses an end counts in full and later ones by half: from -4 with a top of 0,
    // a move of 10 gives 6, and the next 10 gives 11.
    if (m_bounceable) {
        // Past an end the content follows the finger half as far.
        if (y > top && dy > 0.f) y = current.y + dy * (current.y >= top ? 0.5f : 1.f);
        if (y < mn.y && dy < 0.f) y = current.y + dy * (current.y <= mn.y ? 0.5f : 1.f);
    } else {
        y = clampedOffset(Vec2(0.f, y)).y;
    }
    // The last step doubles as the release speed, which update() reads as units per frame.
    m_scrollDistance = Vec2(0.f, y - current.y);
    applyOffset(Vec2(0.f, y));
}

void TableView::onTouchEnded(Touch* touch) {
    if (!m_dragging) return;
    m_dragging = false;
    if (!m_touchMoved) {
        TableViewCell* cell = m_touchedCell;
        m_touchedCell = nullptr;
        if (cell && m_delegate) {
            // The delegate may reload the list while handling the unhighlight. The reference keeps
            // the cell alive, and the lookup that follows reports a tap only if the cell is still
            // in use under the finger.
            RefPtr<TableViewCell> keep(cell);
            m_delegate->tableCellUnhighlight(this, cell);
            if (cellAtWorldPoint(touch->getLocation()) == cell) m_delegate->tableCellTouched(this, cell);
        }
        // The touch may have stopped a spring-back halfway, so it has to be started again.
        startRelocate();
        return;
    }
    m_touchedCell = nullptr;
    if (std::fabs(m_scrollDistance.y) > kStopSpeed) m_decelerating = true;
    else startRelocate();
}

// A cancelled touch reports no tap and drops its speed; the content only returns into range.
void TableView::onTouchCancelled(Touch* touch) {
    (void)touch;
    if (!m_dragging) return;
    m_dragging = false;
    if (m_touchedCell && m_delegate) m_delegate->tableCellUnhighlight(this, m_touchedCell);
    m_touchedCell = nullptr;
    startRelocate();
}

void TableView::visit(Renderer& renderer, const AffineTransform& parentTransform, uint8_t parentOpacity,
                      const Color3B& parentColor) {
    if (!isVisible()) return;
    if (!m_clipping) {
        Layer::visit(renderer, parentTransform, parentOpacity, parentColor);
        return;
    }
    // Layer::visit() takes the parent's transform, so the list's own world transform is worked out
    // here just for the clip rectangle.
    const AffineTransform world = parentTransform.concat(getNodeToParentTransform());
    renderer.pushClip(TextureQuad::worldBounds(world, Rect(Vec2(), m_viewSize)));
    Layer::visit(renderer, parentTransform, parentOpacity, parentColor);
    renderer.popClip();
}

void TableView::describe(std::string& jsonMembers) const {
    Layer::describe(jsonMembers);
    char buf[64];
    const Vec2 o = getContentOffset();
    std::snprintf(buf, sizeof buf, "[%.2f,%.2f]", static_cast<double>(o.x), static_cast<double>(o.y));
    appendJsonMember(jsonMembers, "offset", buf);
    appendJsonMember(jsonMembers, "cells", std::to_string(getNumberOfCells()));
}

} // namespace engine
