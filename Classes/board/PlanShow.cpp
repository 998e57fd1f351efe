/*
 * Measures the lowest bubble, moves the anchor body a step at a time and decides which rows have
 * physics bodies. MovePlanLayer sets a direction through moveUp or moveDown, and up_update or
 * down_update then moves the anchor until lowestY, as stored in the controller, reaches the limit.
 * getLowestY also sets lowestRow, from which showVisibleBubble and showBody derive the first row
 * that stays awake, so it has to run before them. m_settledRows remembers how far down the rows
 * are already asleep, and whatever disturbs those rows must lower it.
 */
#include "board/PlanShow.h"

#include <algorithm>

#include <box2d/box2d.h>

#include "board/CircleMapLayer.h"
#include "board/Circles.h"
#include "board/MovePlanLayer.h"
#include "data/GameNumbers.h"
#include "engine/armature/Armature.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "rules/PhysicsDefs.h"

PlanShow* PlanShow::create(CircleMapLayer* board, MovePlanLayer* movePlan) {
    auto* p = new PlanShow();
    if (!p->init(board, movePlan)) {
        p->release();
        return nullptr;
    }
    p->autorelease();
    return p;
}

bool PlanShow::init(CircleMapLayer* owner, MovePlanLayer* plan) {
    if (!Node::init()) return false;
    board = owner;
    movePlan = plan;
    world = owner->getWorld();
    screenAnchorBody = owner->getScreenAnchorBody();
    readyAnchorBody = owner->getReadyAnchorBody();
    return true;
}

int PlanShow::bottomRow() const { return board->cells().getBottomRow(); }

float PlanShow::getLowestY() {
    float result = 9999.f;
    lowestRow = 0;
    NeighbourCells around;
    const int bottom = bottomRow();
    // With 20 as the last occupied row, rows 8 to 20 are searched. An empty grid gives -1, the
    // loop does not run, and the result stays 9999 with lowestRow 0.
    for (int r = std::max(0, bottom - LOWEST_SEARCH_ROWS); r <= bottom; ++r) {
        for (int c = 0; c < gridRowLength(r); ++c) {
            const Circles* b = board->cells().bubbleAt(r, c);
            if (!b || !b->getArmature()) continue;
            const float y = b->getArmature()->getPositionY() + board->getScrollY();
            // The strict comparison keeps the first bubble found at a given height, so on a tie
            // lowestRow names the upper row.
            if (y < result) {
                result = y;
                lowestRow = r;
            }
            // Objects drawn over several cells reach into their neighbour cells.
            if (b->getData().armatureFileCount > 0 || b->getKind() == BubbleKind::GEM) {
                around.clear();
                GetAround(r, c, around);
                for (const RowCol& n : around) {
                    if (!board->cells().bubbleAt(n.row, n.col)) continue;
                    // A cell position already includes the scroll, unlike the picture position
                    // above, so nothing is added here.
                    const float ny = board->getPosByRowAndCol(n.row, n.col).y;
                    if (ny < result) {
                        result = ny;
                        lowestRow = n.row;
                    }
                }
            }
        }
    }
    return result;
}

void PlanShow::moveUp() {
    movePlan->scrolling = true;
    movingUp = true;
}

void PlanShow::moveDown() {
    movePlan->scrolling = true;
    movingDown = true;
}

void PlanShow::initMoveUp() {
    m_settledRows = 0;
    movePlan->scrolling = true;
    movingUp = true;
    // The step is multiplied in place, from 0.1 to 0.3 m a frame, and upBackground sets it back
    // when the opening ends.
    movePlan->step *= 3.f;
    // The field rises as pictures only: no bodies until the opening scroll ends.
    for (int r = 0; r < GRID_ROW_COUNT; ++r)
        for (int c = 0; c < gridRowLength(r); ++c)
            if (Circles* b = board->cells().bubbleAt(r, c)) b->concealBody(false);
}

void PlanShow::stopMove() {
    movePlan->scrolling = false;
    movingUp = false;
    movingDown = false;
    board->getBubbleLayer()->setPosition(0.f, board->getScrollY());
}

void PlanShow::moveAnchorBy(float metres) {
    const float halfWidth = engine::Director::getInstance()->getVisibleSize().width / 2.f;
    const b2Vec2 p = screenAnchorBody->GetPosition();
    // The horizontal position is set to the middle of the screen each time, so only the height
    // changes. SetTransform places the body at once, without giving it a velocity.
    screenAnchorBody->SetTransform(b2Vec2(halfWidth * PTM_SCALE, p.y + metres), screenAnchorBody->GetAngle());
    board->getBubbleLayer()->setPosition(0.f, board->getScrollY());
}

void PlanShow::up_update(float) {
    if (!movingUp) return;
    if (movePlan->lowestY >= static_cast<float>(movePlan->lowerLimit)) {
        stopMove();
        return;
    }
    moveAnchorBy(movePlan->step);
}

void PlanShow::down_update(float) {
    if (!movingDown) return;
    if (movePlan->lowestY <= static_cast<float>(movePlan->upperLimit)) {
        stopMove();
        return;
    }
    moveAnchorBy(-movePlan->step);
}

// Only ever lowers the mark: with 18 rows settled, a bubble placed in row 5 makes the next pass
// start at row 5. A negative row counts as 0.
void PlanShow::notePlacedInRow(int row) { m_settledRows = std::min(m_settledRows, std::max(0, row)); }

// With lowestRow 30 the limit is 18, so rows 0 to 17 sleep and 18 becomes the mark. If lowestRow
// then grows to 32, the pass starts at 18 and puts rows 18 and 19 to sleep; if it drops to 29, the
// pass starts at 17 and wakes that row. A limit of 0 or less lets no row sleep.
void PlanShow::showVisibleBubble() {
    const int limit = lowestRow - VISIBLE_ROWS_ABOVE;
    // Rows above both the settled mark and the limit would stay as they are; rows below the
    // last occupied one are empty.
    const int first = std::max(0, std::min(limit, m_settledRows));
    const int last = bottomRow();
    m_settledRows = std::max(0, limit);
    for (int r = first; r <= last; ++r) {
        for (int c = 0; c < gridRowLength(r); ++c) {
            Circles* b = board->cells().bubbleAt(r, c);
            if (!b) continue;
            if (r < limit) {
                b->flags().IsSleep = true;
                if (b->GetBody()) b->concealBody();
            } else {
                b->flags().IsSleep = false;
                // A bubble without a picture is given no body, and one that still has its body is
                // left alone.
                if (!b->GetBody() && b->getArmature()) b->showBody();
            }
        }
    }
}

void PlanShow::showBody() {
    // Every picture comes back; bodies only for the rows near the lowest bubble, as the band
    // keeping will have it from the next frame on (a long level would otherwise make a body for
    // every bubble for one frame).
    m_settledRows = 0;
    const int limit = lowestRow - VISIBLE_ROWS_ABOVE;
    for (int r = 0; r < GRID_ROW_COUNT; ++r) {
        for (int c = 0; c < gridRowLength(r); ++c) {
            Circles* b = board->cells().bubbleAt(r, c);
            if (!b) continue;
            b->flags().IsSleep = r < limit;
            if (!b->GetBody() && r >= limit) b->showBody(false);
            if (engine::Node* pic = b->getArmature()) {
                pic->setVisible(true);
                // Pictures here are placed relative to the bubble layer, which is itself shifted
                // by the scroll, so the scroll is taken off the cell position.
                pic->setPosition(board->getPosByRowAndCol(r, c) - engine::Vec2(0.f, board->getScrollY()));
            }
        }
    }
}

void PlanShow::concealBody() {
    // Bodies are taken from awake rows too, so the settled mark no longer describes the grid and
    // starts again at 0.
    m_settledRows = 0;
    for (int r = 0; r < GRID_ROW_COUNT; ++r)
        for (int c = 0; c < gridRowLength(r); ++c)
            if (Circles* b = board->cells().bubbleAt(r, c)) b->concealBody();
}
