/*
 * Fills the grid and tile table from the level data, then keeps the lowest hanging bubble inside a
 * vertical band. Each update re-reads the scroll from the anchor body, lets upBackground measure
 * the lowest bubble and choose a direction, and last calls PlanShow's movers, so choice and
 * movement in one frame rest on the same measurement. Until introDone is set only the opening push
 * runs; its end brings up the bodies and schedules initEnd. The pushingUp and pullingDown flags
 * hold the choice here, while PlanShow's movingUp and movingDown carry it out.
 */
#include "board/MovePlanLayer.h"

#include <box2d/box2d.h>

#include "board/BoardHost.h"
#include "board/CircleMapLayer.h"
#include "board/Circles.h"
#include "board/PlanShow.h"
#include "data/KelvoJsonData.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "board/CollisionListener.h"
#include "rules/PhysicsDefs.h"
#include "board/QuorbelDown.h"

MovePlanLayer* MovePlanLayer::create(CircleMapLayer* board) {
    auto* m = new MovePlanLayer();
    if (!m->Init(board)) {
        m->release();
        return nullptr;
    }
    m->autorelease();
    return m;
}

// A 720 x 1280 view has a ratio of 1.78, so f is 0.5 and the band runs from 610 to 670. At 768 x
// 1024 the ratio is 1.33, f is 0.6 and the band is 584 to 644 after truncation. A zero width takes
// 0.6 without dividing.
void MovePlanLayer::bandFor(float visibleWidth, float visibleHeight, int& upper, int& lower) {
    const float f = (visibleWidth > 0.f && visibleHeight / visibleWidth > 1.4f) ? 0.5f : 0.6f;
    upper = static_cast<int>(visibleHeight * f + 30.f);
    lower = static_cast<int>(visibleHeight * f - 30.f);
}

bool MovePlanLayer::Init(CircleMapLayer* owner) {
    if (!Node::init()) return false;
    board = owner;
    world = owner->getWorld();
    screenAnchorBody = owner->getScreenAnchorBody();
    readyAnchorBody = owner->getReadyAnchorBody();
    step = BASE_STEP;
    const engine::Size vs = engine::Director::getInstance()->getVisibleSize();
    bandFor(vs.width, vs.height, upperLimit, lowerLimit);
    // The grid must be filled, and the limits set, before initBackgroundPos measures the lowest
    // bubble; on an unfilled grid it would read 9999 and start no opening push.
    fillBoard();
    planShow = PlanShow::create(owner, this);
    addChild(planShow);
    initBackgroundPos();
    return true;
}

void MovePlanLayer::fillBoard() {
    KelvoJsonData* level = KelvoJsonData::getInstance();
    int skipped = 0;
    for (const LEVELDATA& entry : level->bubbleList) {
        // An entry off the grid costs only itself: it is counted and passed over, and the total is
        // logged once after both lists.
        if (!entry.inGrid()) {
            ++skipped;
            continue;
        }
        Circles* b = Circles::create(entry, board);
        b->initBody(world, screenAnchorBody, entry.cell(), true, 0);
        board->getBubbleLayer()->addChild(b, CircleMapLayer::Z_GRID_BUBBLE);
        board->cells().placeBubble(b, entry.cell()); // a later entry for the same cell takes the cell
    }
    for (const DOWNDATA& entry : level->tileList) {
        if (!entry.inGrid()) {
            ++skipped;
            continue;
        }
        QuorbelDown* tile = QuorbelDown::create(entry, board);
        tile->setPosition(board->getPosByRowAndCol(entry.x, entry.y));
        board->addChild(tile, CircleMapLayer::Z_TILE);
        board->cells().placeTile(tile, entry.x, entry.y);
    }
    if (skipped > 0)
        ELOG_WARN("LeveMesag/Level_%d.json: %d cells or tiles outside the 200 x 11 grid skipped", board->getLevel(), skipped);
}

void MovePlanLayer::initBackgroundPos() {
    lowestY = planShow->getLowestY();
    // An empty grid measures 9999, so no push starts and upBackground ends the opening on its
    // first pass.
    if (lowestY < static_cast<float>(lowerLimit)) planShow->initMoveUp();
}

void MovePlanLayer::refreshScrollY() {
    const float h = engine::Director::getInstance()->getVisibleSize().height;
    // With a height of 1280 the scroll is 0 while the anchor stands at 640 px; raising the anchor
    // by one 3.2 px step makes it 3.2.
    board->setScrollY(screenAnchorBody->GetPosition().y * PTM_RATIO - h / 2.f);
}

void MovePlanLayer::update(float dt) {
    refreshScrollY();
    lowestRow = planShow->lowestRow;
    if (board->isAnyMoving() && board->launcher().isLauncherBusy()) return;

    upBackground();

    // Tiles follow the scroll: their cells move only when the scroll or the board's height does.
    const float boardHeight = board->getBoardHeight();
    // The starting NaN compares unequal to any number, so the first pass that gets here places the
    // tiles.
    if (board->getScrollY() != m_tilesScrollY || boardHeight != m_tilesBoardHeight || board->cells().getTilesPlaced() != m_tilesPlaced) {
        m_tilesScrollY = board->getScrollY();
        m_tilesBoardHeight = boardHeight;
        m_tilesPlaced = board->cells().getTilesPlaced();
        for (const RowCol& cell : board->cells().getTileCells())
            if (QuorbelDown* tile = board->cells().getTile(cell.row, cell.col))
                tile->setPosition(board->getPosByRowAndCol(cell.row, cell.col));
    }

    planShow->up_update(dt);
    planShow->down_update(dt);
}

void MovePlanLayer::finishMove() {
    pullingDown = false;
    // The scroll is refreshed first because stopMove puts the bubble layer at the board's scroll.
    refreshScrollY();
    planShow->stopMove();
}

void MovePlanLayer::upBackground() {
    // While a bubble's removal is under way the band waits (lightning rows keep their bodies).
    for (b2Body* b = world->GetBodyList(); b; b = b->GetNext()) {
        const Circles* bubble = Circles::ofPicture(CollisionListener::nodeOf(b));
        if (bubble && (bubble->flags().IsShanDianRemoving || bubble->getIsWaitRemove())) return;
    }

    lowestY = planShow->getLowestY();
    const float lower = static_cast<float>(lowerLimit);
    const float upper = static_cast<float>(upperLimit);

    if (!introDone) {
        if (lowestY >= lower) {
            introDone = true;
            planShow->stopMove();
            board->setBroundBox();
            board->initDownLayer();
            planShow->showBody();
            board->getBoardHost()->useMaoQiuTool();
            // Undoes the tripling done by initMoveUp, so band keeping moves at the normal pace.
            step = BASE_STEP;
            scheduleOnce([this](float) { initEnd(); }, 0.5f, "init_end");
        }
        return;
    }

    // The measurements below all see the same board: nothing moves between them.
    planShow->showVisibleBubble();
    if (lowestY < lower) {
        pushingUp = true;
        planShow->moveUp();
    }
    // A push ends at the lower edge and a pull at the upper one. With a band of 610 to 670, a
    // bubble at 600 is pushed until it measures 610 or more, and anything between the edges starts
    // no movement.
    if (pushingUp && lowestY >= lower) {
        pushingUp = false;
        finishMove();
        return;
    }
    if (lowestY > upper && !pullingDown) {
        pullingDown = true;
        planShow->moveDown();
    }
    if (pullingDown && lowestY <= upper) {
        finishMove();
        return;
    }
    refreshScrollY();
    const float topPanel = board->getBoardHost()->getUpPannelSize().height;
    // Floor of the downward pull: with a top panel of 100 it ends once the scroll is -130 or less.
    // On an empty grid, where lowestY stays 9999, later frames set pullingDown again and clear it
    // here before the mover runs.
    if (pullingDown && board->getScrollY() + topPanel + 30.f <= 0.f) finishMove();
}

void MovePlanLayer::initEnd() {
    board->launcher().initReadyBubble();
    board->setBoardReady();
}
