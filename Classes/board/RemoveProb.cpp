/*
 * Turns the contacts gathered by the listener into board changes: settling shots, popping groups,
 * firing special bubbles, dropping what lost its support and scoring what lands below. Handlers
 * empty their queues, change the grid, and mostly finish with FallBall(checkFallBubble()), which
 * searches for support in the grid as it then stands. A bubble that may be removed on the way is
 * held by a RefPtr. The end of a won level also runs from here: completiong drops the field, then
 * timers throw the leftover shots and report the end once nothing moves.
 */
#include "board/RemoveProb.h"

#include <algorithm>
#include <array>

#include <box2d/box2d.h>

#include "board/BoardAnimation.h"
#include "board/BoardHost.h"
#include "board/CircleMapLayer.h"
#include "board/Circles.h"
#include "board/MovePlanLayer.h"
#include "data/GameNumbers.h"
#include "engine/armature/Armature.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Layer.h"
#include "progress/GlobalData.h"
#include "board/CollisionListener.h"
#include "board/GatherCircle.h"
#include "board/MaoQiuDown.h"
#include "rules/GridModel.h"
#include "rules/PhysicsDefs.h"

namespace {

/// A fixed 200 x 11 membership table for the breadth-first searches.
struct CellSet {
    std::array<std::array<bool, GRID_COL_COUNT>, GRID_ROW_COUNT> in{};
    // A cell off the grid is reported as not contained, and add ignores it, so neither call
    // indexes outside the table.
    bool contains(const RowCol& c) const { return c.inGrid() && in[c.row][c.col]; }
    void add(const RowCol& c) {
        if (c.inGrid()) in[c.row][c.col] = true;
    }
};

/// The falling search's table: a cell is closed once the search has reached it. The cells round
/// the grid, and the missing last cell of odd rows, start closed, so a neighbour off the grid
/// needs no test of its own.
struct ReachTable {
    // The extra border shifts the indices by one: row -1 is stored at 0 and row 0 at 1, which is
    // why at() adds 1 to both.
    std::array<std::array<bool, GRID_COL_COUNT + 2>, GRID_ROW_COUNT + 2> closed{};
    bool& at(int row, int col) { return closed[row + 1][col + 1]; }
    static ReachTable blank() {
        ReachTable t;
        for (int r = -1; r <= GRID_ROW_COUNT; ++r)
            for (int c = -1; c <= GRID_COL_COUNT; ++c) t.at(r, c) = !isGridCell(r, c);
        return t;
    }
};

// The board hands over the contact cell as a float pair with the row in x and the column in y.
RowCol truncatedCell(const engine::Vec2& cell) { return RowCol(static_cast<int>(cell.x), static_cast<int>(cell.y)); }

bool isLive(const Circles* b) { return b && b->isLive(); }

} // namespace

RemoveProb* RemoveProb::create(CircleMapLayer* layer) {
    auto* r = new RemoveProb();
    if (!r->Init(layer)) {
        r->release();
        return nullptr;
    }
    r->autorelease();
    return r;
}

bool RemoveProb::Init(CircleMapLayer* layer) {
    if (!Node::init()) return false;
    board = layer;
    world = layer->getWorld();
    listener = layer->getListener();
    comboCount = 0;
    return true;
}

Circles* RemoveProb::getBubbleByFixture(b2Fixture* fixture) {
    return fixture ? CollisionListener::bubbleOf(CollisionListener::nodeOf(fixture->GetBody())) : nullptr;
}

// The air, gem and lightning handlers come before ordinary attachment, which could otherwise
// settle their shot from the general queue first. When a black hole swallowed a shot, attachment
// is skipped for this frame. Once the level is complete no shot changes the grid from here, but
// jars, fluff balls and sounds go on.
void RemoveProb::update(float) {
    if (!board->isLevelComplete()) {
        disposeKongqiBall();
        disposeGemBall();
        disposeShanDianBall();
        if (!disposeHeiDongBall()) disposeContactBall();
        disposeHuoQiuBall();
        disposeZhaDanBall();
        disposeCaiQiuBall();
    }
    disposeGatherBall();
    disposeMaoQiuBall();
    disposeMusic();
}

bool RemoveProb::isIdle() const { return !completed; }

void RemoveProb::removeFlyingShot(Circles* shot) {
    if (!shot) return;
    // The launcher lets go of the shot before it is removed, so it does not keep tracking a bubble
    // that has left play.
    board->launcher().forgetShot(shot);
    shot->removeBubble2();
}

// ---------------------------------------------------------------------------------------------
// attachment

void RemoveProb::disposeContactBall() {
    // At most one shot settles per call: the first usable record decides how, and the rest of the
    // queue is dropped, so a shot touching two bubbles in one frame settles once.
    auto& queue = listener->queue(CollisionListener::QUEUE_GENERAL);
    if (queue.empty()) return;

    enum class Act { None, Bubbles, Ceiling } act = Act::None;
    engine::RefPtr<Circles> shot;
    for (const Contact& record : queue) {
        Circles* a = getBubbleByFixture(record.fixtureA);
        Circles* b = getBubbleByFixture(record.fixtureB);
        if (a && b) {
            // A shot meeting a bubble of the grid (not one waiting in the launcher).
            if (a->isShot() == b->isShot() || a->isFlying() == b->isFlying()) continue;
            if (a->flags().IsRemove || b->flags().IsRemove) continue;
            Circles* flying = a->isShot() ? a : b;
            if (flying->getIsWaitRemove()) continue;
            shot = flying;
            act = Act::Bubbles;
            break;
        }
        if (a || b) {
            // The bubble may be on either side of the contact, so both are tried; the ceiling is
            // recognised by the tag of the other body's node.
            for (int side = 0; side < 2 && act == Act::None; ++side) {
                Circles* bubble = side == 0 ? a : b;
                b2Fixture* other = side == 0 ? record.fixtureB : record.fixtureA;
                if (!bubble) continue;
                const engine::Node* otherNode = CollisionListener::nodeOf(other->GetBody());
                if (otherNode && otherNode->getTag() == TAG_CEILING && bubble->isShot() && !bubble->flags().IsRemove) {
                    shot = bubble;
                    act = Act::Ceiling;
                }
            }
            if (act != Act::None) break;
        }
    }
    queue.clear();
    if (act == Act::None) return;

    const RowCol cell = truncatedCell(board->getContactCell());
    // The shot's own record: `shot` holds the bubble to the end of this function, and leaving
    // the board changes no record.
    const BUBBLE_DATA& data = shot->getData();
    const bool rainbow = shot->flags().IsCaiQiu;
    const bool bomb = !rainbow && shot->flags().IsZhaDan;
    removeFlyingShot(shot.get());
    if (board->cells().getTile(cell.row, cell.col)) board->getBoardHost()->popStarNumber();

    if (act == Act::Ceiling && (rainbow || bomb)) {
        // A rainbow or bomb that reached the ceiling without touching a bubble pops alone.
        Circles* alone = Circles::create(data, board);
        alone->initBody(world, board->getScreenAnchorBody(), cell, true, 2);
        board->getBubbleLayer()->addChild(alone, CircleMapLayer::Z_GRID_BUBBLE);
        if (alone->getArmature())
            alone->getArmature()->setPosition(board->getPosByRowAndCol(cell.row, cell.col) -
                                              engine::Vec2(0.f, board->getScrollY()));
        FallBall(checkFallBubble());
        if (rainbow) alone->removeSkill(SkillEffect::Rainbow);
        else alone->removeSkill(SkillEffect::Bomb);
        return;
    }
    Circles* settled = fixationNewBubble(data, cell);
    if (!settled) return;
    // The match search may pop the settled bubble, and checkGroundGem still reads it afterwards.
    // The fall comes last so that it is judged on the grid left by all three steps.
    engine::RefPtr<Circles> keep(settled);
    checkRoundYunDuo(settled);
    execClearBubble(settled);
    checkGroundGem(settled);
    FallBall(checkFallBubble());
}

// Builds a fresh grid bubble from the shot's record instead of moving the shot itself. A cell off
// the grid gives null, which callers must test before matching.
Circles* RemoveProb::fixationNewBubble(const BUBBLE_DATA& data, const RowCol& cell) {
    if (!cell.inGrid()) {
        ELOG_WARN("RemoveProb: a shot cannot settle at row %d, column %d", cell.row, cell.col);
        return nullptr;
    }
    Circles* b = Circles::create(data, board);
    b->initBody(world, board->getScreenAnchorBody(), cell, true, 2);
    board->getBubbleLayer()->addChild(b, CircleMapLayer::Z_GRID_BUBBLE);
    board->cells().placeBubble(b, cell);
    if (b->getArmature())
        b->getArmature()->setPosition(board->getPosByRowAndCol(cell.row, cell.col) - engine::Vec2(0.f, board->getScrollY()));
    // The new bubble springs upward on its joints and wobbles into place.
    if (b->GetBody()) b->GetBody()->SetLinearVelocity(b2Vec2(0.f, 30.f));

    // A lightning neighbour fires as soon as something settles beside it and may take the new
    // bubble along with its row; the reference keeps the object valid until the loop ends.
    engine::RefPtr<Circles> keep(b);
    NeighbourCells around;
    GetAround(cell.row, cell.col, around);
    for (const RowCol& n : around)
        if (Circles* neighbour = board->cells().getBubble(n)) checkLightningBall(neighbour);
    return b;
}

// ---------------------------------------------------------------------------------------------
// matching

std::vector<RowCol> RemoveProb::findSameBubble(Circles* bubble) const {
    std::vector<RowCol> group;
    if (!bubble) return group;
    group.reserve(16); // most groups: one allocation
    const std::string& key = bubble->getKey();
    CellSet seen;
    // The start cell goes into both the group and the seen set before the search, otherwise a
    // neighbour could add it a second time.
    group.push_back(bubble->getRowCol());
    seen.add(bubble->getRowCol());
    GridModel::spread(
        group, 0,
        [&](const RowCol& n) {
            const Circles* other = board->cells().getBubble(n);
            return other && other->getKey() == key;
        },
        [&](const RowCol& n) {
            // A cell is marked when it is accepted, so one that touches two members of the group
            // still enters it once.
            if (seen.contains(n)) return false;
            seen.add(n);
            return true;
        });
    return group;
}

std::vector<RowCol> RemoveProb::findClearBubble(Circles* bubble) const {
    if (!bubble) return {};
    std::vector<RowCol> group = findSameBubble(bubble);
    // A group that is too small comes back empty, and that is how execClearBubble recognises a
    // miss.
    if (static_cast<int>(group.size()) < MIN_GROUP) return {};
    return group;
}

// Runs for each settled shot, hit or miss. The combo counts hits in a row: two hits give 1 and 2,
// a miss sets 0, and the next hit starts at 1 again. The host is told the count in each case.
void RemoveProb::execClearBubble(Circles* bubble) {
    const std::vector<RowCol> group = findClearBubble(bubble);
    BoardHost* host = board->getBoardHost();
    if (group.empty()) {
        const RowCol cell = truncatedCell(board->getContactCell());
        engine::Armature* flash = engine::Armature::create("lightball");
        flash->setPosition(board->getPosByRowAndCol(cell.row, cell.col) - engine::Vec2(0.f, board->getScrollY()));
        board->getBubbleLayer()->addChild(flash, CircleMapLayer::Z_SPECIAL_BUBBLE);
        // The flash removes itself from the layer when its movement ends, so nothing else has to
        // track it.
        playMovementThen(flash, "lightball", flash, [flash]() { flash->removeFromParent(); });
        comboCount = 0;
        host->musicShotNotRemove();
        if (board->getGatherCircle()) board->getGatherCircle()->deleteMaoQiu();
    } else {
        ++comboCount;
        if (board->getGatherCircle()) board->getGatherCircle()->addMaoQiuBall();
    }
    host->gameComb(comboCount);
    clearBall(group);
}

void RemoveProb::clearBall(const std::vector<RowCol>& list) {
    int index = 1;
    for (const RowCol& cell : list) {
        // The reference keeps the bubble valid until it is out of both the cell table and the
        // board's list, even if popping it drops other references.
        engine::RefPtr<Circles> b(board->cells().getBubble(cell));
        if (!b) continue;
        // The number is set before removeBubble so that it is in place when the pop starts. It
        // counts from 1 in list order, and a cell found empty uses up no number.
        b->flags().IRemoveIndex = index++;
        b->removeBubble();
        board->cells().clearGridCell(cell.row, cell.col);
        board->cells().removeFromBoardBubbles(b.get());
    }
}

// Takes the bubble out of the grid before popping it, so code run by the pop no longer finds it
// there. Null is accepted, which lets callers pass a cell lookup straight in.
void RemoveProb::removeBubble(Circles* bubble) {
    if (!bubble) return;
    engine::RefPtr<Circles> keep(bubble);
    board->cells().clearGridCellOf(bubble);
    board->cells().removeFromBoardBubbles(bubble);
    bubble->removeBubble();
}

// ---------------------------------------------------------------------------------------------
// falling

std::vector<RowCol> RemoveProb::checkFallBubble() const {
    // Returns the cells whose bubbles no longer hang from anything, without changing the grid
    // itself; FallBall acts on the list. The supported list is a member so that its storage is
    // reused from one search to the next.
    std::vector<RowCol>& supported = m_supported;
    supported.clear();
    // The table with its closed border is built once, and each search starts from a copy of it.
    static const ReachTable blank = ReachTable::blank();
    ReachTable seen = blank;
    // The rows down to the board's cut hang through themselves alone, so nothing changed below
    // them can have cut any of them loose: the search starts from the cut's bubbles and goes
    // only below it. Without a cut it starts from the ceiling.
    const int cut = std::clamp(board->cells().getHangingCutRow(), -1, GRID_ROW_COUNT - 1);
    const int top = std::max(cut, 0);
    // With the cut at row 12, rows 0 to 11 are closed, the live bubbles of row 12 are the starting
    // points, and the search spreads only from there down. With -1, top is 0, nothing is closed
    // beforehand and row 0 supplies the starting points.
    for (int r = 0; r < top; ++r) seen.closed[static_cast<size_t>(r) + 1].fill(true);
    for (int c = 0; c < gridRowLength(top); ++c) {
        if (isLive(board->cells().getBubble(top, c))) {
            supported.emplace_back(top, c);
            seen.at(top, c) = true;
        }
    }
    std::vector<RowCol> result;
    if (supported.empty()) {
        // Nothing hangs from the ceiling any more: everything falls.
        board->cells().setHangingCutRow(-1);
        for (int r = 0; r < GRID_ROW_COUNT; ++r)
            for (int c = 0; c < gridRowLength(r); ++c)
                if (isLive(board->cells().bubbleAt(r, c))) result.emplace_back(r, c);
        return result;
    }
    // What hangs is what the grid's search reaches from there through live bubbles.
    GridModel::spread(
        supported, 0, [&](const RowCol& n) { return isLive(board->cells().bubbleAt(n.row, n.col)); },
        [&](const RowCol& n) {
            bool& closed = seen.at(n.row, n.col);
            if (closed) return false;
            closed = true;
            return true;
        });
    // What falls, in row order; on the way, the deepest full row with everything down to it
    // reached becomes the cut (a full row cannot be passed round, so its rows hang through
    // themselves).
    int newCut = cut;
    // One loose bubble stops the cut from moving any deeper. If rows 12 and 13 are full, row 14 is
    // partly filled and row 15 holds a loose bubble, the new cut is 13, even if a full row lies
    // further down.
    bool allReached = true;
    for (int r = top; r <= board->cells().getBottomRow(); ++r) {
        // Empty rows are passed over, so one lying between the start and the last occupied row
        // does not end the scan.
        if (board->cells().getRowFill(r) == 0) continue;
        for (int c = 0; c < gridRowLength(r); ++c) {
            if (board->cells().bubbleAt(r, c) && !seen.at(r, c)) {
                result.emplace_back(r, c);
                allReached = false;
            }
        }
        if (allReached && board->cells().getRowFill(r) == gridRowLength(r)) newCut = r;
    }
    board->cells().setHangingCutRow(newCut);
    return result;
}

void RemoveProb::FallBall(const std::vector<RowCol>& list) {
    for (const RowCol& cell : list) {
        engine::RefPtr<Circles> b(board->cells().getBubble(cell));
        // The list may be out of date by now, because a lightning bubble handled earlier can have
        // emptied cells further on.
        if (!b) continue;
        // A loose lightning bubble fires instead of falling. That empties cells in its row, so
        // support is worked out again at once and the newly loose bubbles are dropped before the
        // old list goes on.
        if (checkLightningBall(b.get())) {
            FallBall(checkFallBubble());
            continue;
        }
        // Remembers who took part in the finishing fall, so that a later landing is scored by the
        // finish rule. These pointers are only compared, not followed.
        if (releasingForFinish) finishing.push_back(b.get());
        const int kind = b->getKind();
        // A bubble that falls in play (not in the finishing sequence) is lost to a goal that
        // counts pops; the host may say so.
        if (!releasingForFinish && !completed && !BubbleKind::vanishesWhenCutLoose(kind))
            board->getBoardHost()->bubbleCutLoose(b.get());
        if (BubbleKind::vanishesWhenCutLoose(kind)) {
            // The special kinds vanish in place instead of falling.
            board->cells().clearGridCell(cell.row, cell.col);
            board->cells().removeFromBoardBubbles(b.get());
            b->removeBubble();
        } else if (!b->GetBody()) {
            // Hidden far above the lowest row: nothing to see fall, it simply goes.
            board->cells().removeFromBoardBubbles(b.get());
            board->cells().clearGridCell(cell.row, cell.col);
            b->flags().Isfall = true;
            b->removeBubble2();
        } else {
            b->fallBubble();
            board->cells().removeFromBoardBubbles(b.get());
            board->cells().clearGridCell(cell.row, cell.col);
        }
    }
}

// Called for a popped bubble: frees the rocks beside it, then lets checkRoundYunDuo treat the same
// ring. Kinds that GridModel does not let release their neighbours do nothing here.
void RemoveProb::checkRoundBall(Circles* bubble) {
    if (!bubble || !GridModel::popReleasesNeighbours(bubble->getKind())) return;
    engine::RefPtr<Circles> keep(bubble);
    NeighbourCells around;
    GetAround(bubble->getRowIndex(), bubble->getColumnIndex(), around);
    for (const RowCol& n : around) {
        Circles* rock = board->cells().getBubble(n);
        if (rock && rock->getKind() == BubbleKind::ROCK) {
            removeBubble(rock);
            // Support is searched after each rock, and the loop reads every cell afresh, so a
            // neighbouring rock that has just fallen is not removed a second time.
            FallBall(checkFallBubble());
        }
    }
    checkRoundYunDuo(bubble);
}

// ---------------------------------------------------------------------------------------------
// special bubbles

bool RemoveProb::shotAndTarget(const Contact& record, Circles*& shot, Circles*& target) {
    // Succeeds only when both sides are bubbles and exactly one is a shot and exactly one is
    // flying. On failure both results are null, so a caller cannot use half a pair.
    Circles* a = getBubbleByFixture(record.fixtureA);
    Circles* b = getBubbleByFixture(record.fixtureB);
    shot = target = nullptr;
    if (!a || !b || a->isShot() == b->isShot() || a->isFlying() == b->isFlying()) return false;
    shot = a->isShot() ? a : b;
    target = a->isShot() ? b : a;
    return true;
}

// Takes the first pair whose target is of the wanted kind and clears the whole queue, so one call
// handles at most one hit. The results are counted references, which lets callers remove both
// bubbles and still read them.
bool RemoveProb::takeShotAtKind(CollisionListener::Queue q, int kind, engine::RefPtr<Circles>& shot,
                                engine::RefPtr<Circles>& target) {
    auto& queue = listener->queue(q);
    for (const Contact& record : queue) {
        Circles *s, *t;
        if (shotAndTarget(record, s, t) && t->getKind() == kind) {
            shot = s;
            target = t;
            break;
        }
    }
    queue.clear();
    return shot.get() != nullptr;
}

// Pops up to six neighbours, then the breaker, then the gem, and searches for support once at the
// end. The neighbour cells are worked out first, while the gem still has its place in the grid.
void RemoveProb::breakGem(Circles* gem, Circles* breaker) {
    NeighbourCells around;
    GetAround(gem->getRowIndex(), gem->getColumnIndex(), around);
    for (const RowCol& n : around) removeBubble(board->cells().getBubble(n));
    board->launcher().forgetShot(breaker);
    removeBubble(breaker);
    removeBubble(gem);
    FallBall(checkFallBubble());
}

void RemoveProb::disposeKongqiBall() {
    engine::RefPtr<Circles> shot, target;
    // The shot flies on: the listener lets it through air bubbles.
    if (takeShotAtKind(CollisionListener::QUEUE_KONGQI, BubbleKind::AIR, shot, target)) removeBubble(target.get());
}

void RemoveProb::disposeGemBall() {
    engine::RefPtr<Circles> shot, gem;
    if (!takeShotAtKind(CollisionListener::QUEUE_GEM, BubbleKind::GEM, shot, gem)) return;

    // The colours decide: a match breaks the gem, anything else recolours it and lets the shot
    // settle at the contact cell and look for a group.
    if (!GridModel::breaksGem(shot->getColorNumber(), gem->getData().cellColor)) {
        // The gem takes the shot's colour, and the shot settles as usual.
        gem->changeBaoshiColor(shot->getColorNumber());
        const BUBBLE_DATA data = shot->getData();
        Circles* settled = fixationNewBubble(data, truncatedCell(board->getContactCell()));
        engine::RefPtr<Circles> keep(settled);
        removeFlyingShot(shot.get());
        // Settling gives null for a cell off the grid, in which case there is no group to look
        // for, but the support search still runs.
        if (settled) execClearBubble(settled);
        FallBall(checkFallBubble());
        return;
    }
    // A shot of the gem's own colour breaks it with its ring of neighbours.
    breakGem(gem.get(), shot.get());
}

void RemoveProb::disposeShanDianBall() {
    engine::RefPtr<Circles> shot, target;
    if (!takeShotAtKind(CollisionListener::QUEUE_SHANDIAN, BubbleKind::LIGHTNING, shot, target)) return;
    // Clears the lightning bubble's row. The shot is not part of the grid row, so it is removed by
    // its own call below.
    checkLightningBall(target.get());
    board->launcher().forgetShot(shot.get());
    removeBubble(shot.get());
    FallBall(checkFallBubble());
}

// The result tells update whether a shot was swallowed, because such a shot must not be attached
// in the same frame. The shot goes in either case, whether the hole breaks or only loses a life.
bool RemoveProb::disposeHeiDongBall() {
    engine::RefPtr<Circles> shot, hole;
    if (!takeShotAtKind(CollisionListener::QUEUE_HEIDONG, BubbleKind::BLACK_HOLE, shot, hole)) return false;
    // The shot is swallowed (the listener already stopped it dead).
    removeFlyingShot(shot.get());
    if (GridModel::blackHoleBreaks(hole->flags().Lefe)) {
        // The third shot breaks it.
        removeBubble(hole.get());
        FallBall(checkFallBubble());
    } else {
        hole->reduceLife();
    }
    board->getBoardHost()->musicBubbleDropInBlackHole();
    return true;
}

void RemoveProb::disposeHuoQiuBall() {
    auto& queue = listener->queue(CollisionListener::QUEUE_HUOQIU);
    if (queue.empty()) return;
    // Records are taken one at a time: removing a bubble drops its records from the queue.
    while (!queue.empty()) {
        const Contact record = queue.front();
        queue.erase(queue.begin());
        Circles *fireball, *target;
        if (!shotAndTarget(record, fireball, target) || !fireball->flags().IsHuoQiu) continue;
        if (GridModel::stopsFireball(target->getKind())) {
            // A gem stops the fireball.
            engine::RefPtr<Circles> keep(fireball);
            board->cells().clearGridCellOf(fireball);
            board->cells().removeFromBoardBubbles(fireball);
            board->launcher().forgetShot(fireball);
            fireball->removeSkill(SkillEffect::Fireball);
            // The fireball has ended here, so its remaining contacts must not pop anything more.
            queue.clear();
            break;
        }
        removeBubble(target);
        FallBall(checkFallBubble());
    }
    // Also covers the ways out of the loop that ran no search of their own, such as stopping at a
    // gem.
    FallBall(checkFallBubble());
}

void RemoveProb::disposeZhaDanBall() {
    auto& queue = listener->queue(CollisionListener::QUEUE_ZHADAN);
    if (queue.empty()) return;
    const Contact record = queue.front();
    // Only the first contact counts: a bomb touching several bubbles in one frame goes off once.
    queue.clear();
    Circles* a = getBubbleByFixture(record.fixtureA);
    Circles* b = getBubbleByFixture(record.fixtureB);
    // Side a is taken if it is a bomb shot, otherwise side b is assumed, and the next line checks
    // that choice.
    engine::RefPtr<Circles> bomb((a && a->isShot() && a->flags().IsZhaDan) ? a : b);
    if (!bomb || !bomb->flags().IsZhaDan) return;

    const RowCol cell = truncatedCell(board->getContactCell());
    board->showBlastRing(cell);
    NeighbourCells around;
    // The blast is centred on the contact cell, not on the bubble that was touched, and reaches
    // the cells directly around it.
    GetAround(cell.row, cell.col, around);
    for (const RowCol& n : around) {
        Circles* victim = board->cells().getBubble(n);
        if (victim && GridModel::bombTakes(victim->getKind())) removeBubble(victim); // gems survive a bomb
    }
    board->launcher().forgetShot(bomb.get());
    bomb->removeSkill(SkillEffect::Bomb);
    FallBall(checkFallBubble());
}

void RemoveProb::disposeCaiQiuBall() {
    auto& queue = listener->queue(CollisionListener::QUEUE_CAIQIU);
    if (queue.empty()) return;
    const Contact record = queue.front();
    queue.clear();
    Circles *rainbow, *touched;
    if (!shotAndTarget(record, rainbow, touched) || !rainbow->flags().IsCaiQiu) return;
    engine::RefPtr<Circles> keepRainbow(rainbow);
    // A copy is needed because the touched bubble has this key itself and may be removed by the
    // loop below. With the lowest bubble in row 20, that loop starts at row 10.
    const std::string key = touched->getKey();
    // Only the lowest eleven rows of the field: the lowest bubble's row and the ten above it.
    for (int r = GridModel::rainbowFirstRow(board->getMovePlan()->lowestRow); r < GRID_ROW_COUNT; ++r)
        for (int c = 0; c < gridRowLength(r); ++c) {
            Circles* b = board->cells().bubbleAt(r, c);
            if (b && b->getKey() == key && GridModel::rainbowTakes(b->getKind())) removeBubble(b);
        }
    board->launcher().forgetShot(rainbow);
    rainbow->removeSkill(SkillEffect::Rainbow);
    FallBall(checkFallBubble());
}

// Returns true when the bubble was lightning and its row was cleared. The grid has then changed,
// so FallBall and disposeShanDianBall search for support again afterwards.
bool RemoveProb::checkLightningBall(Circles* bubble) {
    if (!bubble || bubble->getKind() != BubbleKind::LIGHTNING) return false;
    // The bubble is compared with the others in the loop and removed last, so it must stay valid
    // through the removals before it.
    engine::RefPtr<Circles> keep(bubble);
    const int row = bubble->getRowIndex();
    if (row >= 0 && row < GRID_ROW_COUNT) {
        for (int c = 0; c < gridRowLength(row); ++c) {
            Circles* b = board->cells().bubbleAt(row, c);
            // Bubbles without a body (the parts of a gem) stay.
            if (b && b != bubble && GridModel::lightningTakes(b->GetBody() != nullptr)) removeBubble(b);
        }
    }
    // The lightning bubble itself always goes, with or without a body: a bubble that fired
    // and stayed would fire again at every support search.
    removeBubble(bubble);
    return true;
}

// The gem rule for a bubble that has already settled beside a gem, whereas the version without
// arguments works from a queued contact. After a colour change the settled bubble gets another
// match search.
void RemoveProb::disposeGemBall(Circles* gem, Circles* bubble) {
    if (!gem || !bubble) return;
    engine::RefPtr<Circles> keepGem(gem), keepBubble(bubble);
    if (GridModel::breaksGem(bubble->getColorNumber(), gem->getData().cellColor)) {
        breakGem(gem, bubble);
        return;
    }
    gem->changeBaoshiColor(bubble->getColorNumber());
    execClearBubble(bubble);
    FallBall(checkFallBubble());
}

void RemoveProb::checkGroundGem(Circles* bubble) {
    if (!bubble) return;
    auto isGem = [this](const RowCol& n) {
        const Circles* b = board->cells().getBubble(n);
        return b && b->getKind() == BubbleKind::GEM;
    };
    // The first test accepts any cell of a gem, the second only the part with index 0. The second
    // repeats isGem before reading the data, so an empty cell is not followed. A result off the
    // grid means there is no gem to treat.
    const RowCol gem = GridModel::gemBeside(bubble->getRowCol(), isGem, [&](const RowCol& n) {
        return isGem(n) && board->cells().getBubble(n)->getData().partIndex == 0;
    });
    if (gem.inGrid()) disposeGemBall(board->cells().getBubble(gem), bubble);
}

// Runs both when a shot settles and, through checkRoundBall, when a bubble pops. Only neighbours
// flagged IsFunction react.
void RemoveProb::checkRoundYunDuo(Circles* bubble) {
    if (!bubble) return;
    NeighbourCells around;
    GetAround(bubble->getRowIndex(), bubble->getColumnIndex(), around);
    for (const RowCol& n : around) {
        Circles* b = board->cells().getBubble(n);
        if (b && b->flags().IsFunction) b->removeYunduo();
    }
}

// ---------------------------------------------------------------------------------------------
// jars, fluff balls, sounds

void RemoveProb::disposeGatherBall() {
    auto& queue = listener->queue(CollisionListener::QUEUE_GATHER);
    // Each landing counts, so the queue is worked off one record at a time. Taking the record out
    // before the bubble is touched keeps the loop correct if the removal changes the queue.
    while (!queue.empty()) {
        const Contact record = queue.front();
        queue.erase(queue.begin());
        const engine::Node* jar = CollisionListener::nodeOf(record.bodyA);
        Circles* bubble = CollisionListener::bubbleOf(CollisionListener::nodeOf(record.bodyB));
        if (!jar || !bubble) continue;
        board->cells().removeFromBoardBubbles(bubble);
        bubble->removeBubbleLater();
        if (board->getGatherCircle()) {
            const int points =
                static_cast<int>(static_cast<long long>(GatherCircle::jarPoints(jar->getTag())) * pointsPercent(bubble) / 100);
            board->getGatherCircle()->playTubeBall(jar->getTag(), points);
            if (isFinishing(bubble)) finishPoints = addPoints(finishPoints, points);
        }
    }
}

void RemoveProb::disposeMaoQiuBall() {
    auto& queue = listener->queue(CollisionListener::QUEUE_MAOQIU);
    if (queue.empty()) return;
    const Contact record = queue.front();
    queue.clear(); // at most one fluff hit scores per frame
    engine::Node* nA = CollisionListener::nodeOf(record.bodyA);
    engine::Node* nB = CollisionListener::nodeOf(record.bodyB);
    // The fluff ball may be on either side; if side A does not carry the tag, side B is assumed
    // and checked two lines further on.
    engine::Node* holder = (nA && nA->getTag() == TAG_FLUFF) ? nA : nB;
    Circles* bubble = CollisionListener::bubbleOf(holder == nA ? nB : nA);
    if (!holder || holder->getTag() != TAG_FLUFF || !bubble) return;
    // The tagged node is only a part of the fluff ball, so the object that scores is its parent; a
    // parent of another type is ignored.
    if (auto* ball = dynamic_cast<MaoQiuDown*>(holder->getParent())) {
        const int points = ball->addScore(bubble, pointsPercent(bubble));
        if (isFinishing(bubble)) finishPoints = addPoints(finishPoints, points);
    }
}

// Needs both the completed level and an entry in the finishing list, so landings during play are
// paid at the full 100 percent.
bool RemoveProb::isFinishing(const Circles* bubble) const {
    return completed && std::find(finishing.begin(), finishing.end(), bubble) != finishing.end();
}

int RemoveProb::pointsPercent(const Circles* bubble) const {
    if (!isFinishing(bubble)) return 100;
    // The finish rule may pay thrown leftover shots and bubbles fallen from the field differently,
    // so it is told which of the two this one is.
    return finishRule.percentFor(std::find(thrown.begin(), thrown.end(), bubble) != thrown.end());
}

void RemoveProb::disposeMusic() {
    auto& mouth = listener->queue(CollisionListener::QUEUE_MOUTH);
    auto& wall = listener->queue(CollisionListener::QUEUE_WALL);
    BoardHost* host = board->getBoardHost();
    // One call per kind of sound and frame, however many hits were queued.
    if (!mouth.empty()) host->musicCollodeBucket();
    if (!wall.empty()) host->musicBubbleHitWall();
    mouth.clear();
    wall.clear();
}

// ---------------------------------------------------------------------------------------------
// end sequences

void RemoveProb::clerReadyBubble() {
    engine::RefPtr<Circles> ready, waiting;
    board->launcher().takeReadyBubbles(ready, waiting);
    if (ready) ready->removeBubble();
    if (waiting) waiting->removeBubble();
}

// Starts the winning sequence. It may run several times while shots are still in the air; the
// completed flag is set only on the pass that gets through, and makes later calls return at once.
void RemoveProb::completiong() {
    if (completed) return;
    world->SetGravity(b2Vec2(0.f, GRAVITY_FINISH));

    // A shot still in the air pops first; the sequence starts again half a second later.
    std::vector<engine::RefPtr<Circles>> moving;
    // The moving bubbles are collected first and removed afterwards, because removing one during
    // the walk could destroy the body the loop is standing on.
    for (b2Body* b = world->GetBodyList(); b; b = b->GetNext()) {
        Circles* bubble = CollisionListener::bubbleOf(CollisionListener::nodeOf(b));
        if (bubble && bubble->flags().IsMoving) moving.emplace_back(bubble);
    }
    if (!moving.empty()) {
        for (auto& m : moving) removeBubble(m.get());
        scheduleOnce([this](float) { completiong(); }, 0.5f, "completiong");
        return;
    }

    BoardHost* host = board->getBoardHost();
    host->musicComplete();
    finishRule = KelvoJsonData::getInstance()->finish;
    board->setLevelComplete();
    completed = true;
    // The top row is what the field hangs from; it is popped before the support search further
    // down, which drops the rest.
    for (int c = 0; c < GRID_COL_COUNT; ++c) removeBubble(board->cells().getBubble(0, c));

    engine::Armature* flash = engine::Armature::create("qev_shandianEnd");
    flash->setPosition(board->getPosByRowAndCol(0, 5));
    board->addChild(flash, CircleMapLayer::Z_END_FLASH);
    playMovementThen(flash, "qev_shandianEnd_Add", flash, [flash]() { flash->removeFromParent(); });

    clerReadyBubble();
    host->musicFireEndBubbleSpark();
    // With the top row gone, every bubble falls toward the jars.
    releasingForFinish = true;
    // While the flag is set, FallBall records each bubble as finishing and does not report it to
    // the host as cut loose. It must be cleared right after the call.
    FallBall(checkFallBubble());
    releasingForFinish = false;
    scheduleOnce([this](float dt) { checkUpdate(dt); }, 0.2f, "check_update");
}

void RemoveProb::checkUpdate(float) {
    // The name is unscheduled before the next stage begins, so checkUpdate leads to one throwing
    // phase only.
    unschedule("check_update");
    throwBubble();
}

void RemoveProb::throwBubble() {
    engine::Armature* glow = engine::Armature::create("qev_glowEnd");
    glow->setPosition(board->launcher().getReadyPos(1));
    // The glow is scaled from a design width of 720, so a width of 1080 gives 1.5.
    glow->setScale(GlobalData::sharedGlobalData()->getDesignWidth() / 720.f);
    addChild(glow, 0, TAG_GLOW);
    playMovement(glow, "qev_glowEnd_run");
    schedule([this](float dt) { checkThrowBubbleUpdate(dt); }, 0.1f, "throw_bubble");
}

// Runs every 0.1 s and throws one leftover shot per tick, so 20 shots take about two seconds. When
// none are left, the same timer waits for the board to come to rest.
void RemoveProb::checkThrowBubbleUpdate(float) {
    BoardHost* host = board->getBoardHost();
    if (host->getLaveBubbleNum() >= 1) {
        // Each leftover shot is thrown as a bonus ball that falls into the jars; a level with its
        // own shot points pays them now, and the ball then scores nothing where it lands.
        host->reduceBubble(1);
        // One special value of shotPoints means that the ball scores where it lands. With any
        // other value the points are credited here, and 0 credits nothing and shows no score.
        if (finishRule.shotPoints != FinishRule::THROWN_BALL_SCORES) {
            if (finishRule.shotPoints > 0) host->addBigScore(finishRule.shotPoints, board->launcher().getReadyPos(1));
            finishPoints = addPoints(finishPoints, finishRule.shotPoints);
        }
        Circles* b = Circles::createReadyBubble(board);
        // Entered in both lists before it can fall, so that pointsPercent treats its landing as
        // that of a thrown ball.
        finishing.push_back(b);
        thrown.push_back(b);
        // The cell (-1, -1) lies outside the grid: the ball is tied to the ready anchor only until
        // removeJoint frees it.
        b->initBody(world, board->getReadyAnchorBody(), RowCol(-1, -1), true, 1);
        if (b->getArmature()) b->getArmature()->setPosition(board->launcher().getReadyPos(1));
        // On the board layer, not the bubble layer: a thrown ball is not in the grid, so its
        // picture is kept at its body's position without the scroll.
        board->addChild(b, CircleMapLayer::Z_GRID_BUBBLE);
        b->removeJoint();
        b->fallBubble(true);
        b->flags().IsMoving = true;
        b->flags().IsReadyShow = true;
        if (b2Body* body = b->GetBody()) {
            const b2Vec2 centre = body->GetWorldCenter();
            // Two random pushes, one left and one right, add up to a sideways spread centred on
            // zero. Draws of 0.2 and 0.7 give -6 and +21, which is 15 to the right. The third push
            // sends the ball upward.
            body->ApplyLinearImpulse(b2Vec2(static_cast<float>(-30.0 * engine::Random::next01()), 0.f), centre, true);
            body->ApplyLinearImpulse(b2Vec2(static_cast<float>(30.0 * engine::Random::next01()), 0.f), centre, true);
            body->ApplyLinearImpulse(b2Vec2(0.f, 80.f), centre, true);
        }
        host->musicShotLaveBubble();
        return;
    }
    removeChildByTag(TAG_GLOW);
    bool busy = false;
    for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
        Circles* bubble = CollisionListener::bubbleOf(CollisionListener::nodeOf(body));
        if (!bubble) continue;
        if (bubble->getArmature()) bubble->getArmature()->setVisible(true);
        // A single bubble that still moves or is being removed keeps the timer running, so the end
        // is not reported while points can still come in.
        if (bubble->flags().IsMoving || bubble->getIsRemoving()) busy = true;
    }
    if (!busy) {
        // The timer stops before the host is told, so gameOver is not called again on the next
        // tick.
        unschedule("throw_bubble");
        host->gameOver();
    }
}

// Looks in two places: bubbles with a body are found through the physics world, while a child of
// the bubble layer tagged as being removed counts even without one.
bool RemoveProb::isBoardBusy() const {
    for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
        const Circles* bubble = CollisionListener::bubbleOf(CollisionListener::nodeOf(body));
        if (bubble && (bubble->flags().IsMoving || bubble->getIsRemoving())) return true;
    }
    for (const engine::Node* child : board->getBubbleLayer()->getChildren())
        if (child->getTag() == Circles::TAG_REMOVING) return true;
    return false;
}

void RemoveProb::checkGameOver() {
    // Asks every half second instead of deciding at once, because the last shot may still be
    // flying or popping.
    schedule([this](float dt) { checkGameOverUpdate(dt); }, 0.5f, "check_game_over");
}

void RemoveProb::checkGameOverUpdate(float) {
    if (isBoardBusy()) return;
    unschedule("check_game_over");
    // Contacts still waiting in the queues can change the grid or the score, so they are worked
    // off before the host judges the level.
    update(0.f); // queued contacts are handled before the verdict
    ELOG_INFO("GameOverUpdate11 board at rest, %d shots left", board->getBoardHost()->getLaveBubbleNum());
    board->getBoardHost()->gameOver();
}

