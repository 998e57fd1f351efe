/*
 * Runs the ready bubble, the waiting bubble and the shot in flight through one state. A shot goes
 * from fireAt to createReadyBubble, which enters Reloading, and upReadyBubble ends it on a later
 * frame; a swap goes from swapReadyBubbles to exchangeReadyBubble, which enters Swapping, and
 * upExchangeReadyBubble ends it. In both, actions move the picture while the per-frame step drags
 * the physics body after it. The IsReadyMove flag links the two: set when the move starts, cleared
 * by the action's last step, and read each frame to know when to settle the bubble.
 */
#include "board/Launcher.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "board/AimLine.h"
#include "board/BoardHost.h"
#include "board/CircleMapLayer.h"
#include "board/Circles.h"
#include "board/MovePlanLayer.h"
#include "board/ReadyKinds.h"
#include "board/RemoveProb.h"
#include "engine/actions/Actions.h"
#include "engine/armature/Armature.h"
#include "engine/base/BlockPool.h"
#include "engine/input/Touch.h"
#include "engine/scene/Sprite.h"
#include "rules/PhysicsDefs.h"

namespace {

/// Blocks of each size the block pool has waiting when play starts: more than a big pop takes.
constexpr std::size_t BLOCKS_KEPT_FOR_PLAY = 64;

// Board pixels to Box2D metres; needed before every SetTransform here, since pictures and ready
// positions are in pixels.
b2Vec2 toMetres(const engine::Vec2& p) { return b2Vec2(p.x * PTM_SCALE, p.y * PTM_SCALE); }

bool runsReadyMove(const engine::Node* node) { return CircleMapLayer::runsReadyMove(node); }

bool isFirstFinger(const engine::Touch* touch) { return touch && touch->getId() == 0; }

/// The last step of a ready bubble's swap or reload move: the body may follow the picture again
/// once a 0.2 s pause (tagged, so the board still leaves the body alone) has run out. The
/// bubble owns the picture that runs this, so the raw pointer cannot outlive it.
engine::CallFunc* endReadyMove(Circles* b) {
    return engine::CallFunc::create([b]() {
        b->flags().IsReadyMove = false;
        auto* pause = engine::DelayTime::create(0.2f);
        pause->setTag(CircleMapLayer::ACTION_TAG_READY_MOVE);
        b->runAction(pause);
    });
}

} // namespace

Launcher::Launcher(CircleMapLayer& board) : m_board(board), readyStock(&board) {}

Launcher::~Launcher() = default;

void Launcher::build() {
    launcherSprite = engine::Sprite::create("MasterMap/transmit1.png");
    launcherSprite->setPosition(m_board.getPlayColumnCentre(), 410.f);
    m_board.addChild(launcherSprite, CircleMapLayer::Z_LAUNCHER);
}

void Launcher::update(float) {
    upExchangeReadyBubble();
    upReadyBubble();
}

void Launcher::forgetShot(const Circles* bubble) {
    // The pointer is compared first, so an older bubble that settles cannot clear a newer shot.
    if (bubble && shotBubble.get() == bubble) shotBubble.reset();
}

void Launcher::takeReadyBubbles(engine::RefPtr<Circles>& ready, engine::RefPtr<Circles>& waiting) {
    shotBubble.reset();
    // The caller's references are filled before the launcher lets go, so the bubbles stay retained
    // throughout. The state is not touched: taken during a swap, the next upExchangeReadyBubble
    // finds them gone and turns to Stuck; taken during a reload, upReadyBubble returns early and
    // the launcher stays busy.
    ready = readyBubble;
    waiting = waitingBubble;
    readyBubble.reset();
    waitingBubble.reset();
}

engine::Vec2 Launcher::getReadyPos(int index) const {
    if (!launcherSprite) return engine::Vec2();
    const engine::Vec2 l = launcherSprite->getPosition();
    // Offsets 2 and 10 scale with the base picture: at a width of 200 the waiting bubble stands 57
    // to the right of the base's centre and the counter 52 to the left.
    const float w = launcherSprite->getContentSize().width;
    switch (index) {
    case 1: return engine::Vec2(l.x + 5.f, l.y + 50.f);
    case 2: return engine::Vec2(l.x + w * 0.25f + 7.f, l.y - 37.f);
    case 10: return engine::Vec2(l.x - w * 0.25f - 2.f, l.y - 24.f);
    default: return engine::Vec2();
    }
}

// Draws a kind, takes a stocked bubble of it and creates one only when the stock has none. A null
// key skips the stock. The caller has to store the result in a RefPtr to retain it beyond the
// board's own hold.
Circles* Launcher::makeReadyBubble(int index) {
    const std::string* key = ReadyKinds::draw(&m_board);
    Circles* b = key ? readyStock.take(*key) : nullptr;
    if (!b) b = Circles::createReadyBubble(key, &m_board);
    // Row and column -1 mean the bubble is not on the grid; swapReadyBubbles tests for that pair.
    b->initBody(m_board.getWorld(), m_board.getReadyAnchorBody(), RowCol(-1, -1), false, index);
    m_board.addChild(b, CircleMapLayer::Z_READY_BUBBLE);
    return b;
}

void Launcher::initReadyBubble() {
    // Extra shots may come while old ready bubbles still stand: they make way.
    if (readyBubble) readyBubble->removeBubble2();
    if (waitingBubble) waitingBubble->removeBubble2();

    // The launcher's kind is drawn before the waiting one's, which is the order the two stand to
    // be fired in.
    readyBubble = makeReadyBubble(1);
    readyBubble->playRound();
    m_board.getAimLine()->changeColor(readyBubble.get());

    waitingBubble = makeReadyBubble(2);
    waitingBubble->playArmature("Add");
    // A waiting bubble is shown at 0.7 of its size; moving into the launcher brings it to 1.0.
    if (waitingBubble->getArmature()) waitingBubble->getArmature()->setScale(0.7f);

    if (engine::Node* pic = readyBubble->getArmature()) pic->runAction(engine::MoveTo::create(0.2f, getReadyPos(1)));
    auto* pause = engine::DelayTime::create(0.5f);
    // The tag makes this pause count as a ready move, so exchangeReadyBubble refuses a swap until
    // it has run out, well after the 0.2 s slide above.
    pause->setTag(CircleMapLayer::ACTION_TAG_READY_MOVE);
    readyBubble->runAction(pause);
    // The opening scroll ended, or shots were bought: an event. The stock is made up, and the
    // block pool, which the level's thousands of scheduled armatures may have drained.
    readyStock.topUp();
    engine::BlockPool::keepAtLeast(BLOCKS_KEPT_FOR_PLAY);
}

// Expects the fired bubble to be held by shotBubble already, because readyBubble is overwritten or
// dropped here. With no waiting bubble the launcher is left empty and Idle, and the checks for a
// null readyBubble are what stop further aiming and firing.
void Launcher::createReadyBubble() {
    if (isLauncherBusy()) return;
    if (waitingBubble && !isReloading()) {
        m_state = State::Reloading;
        readyBubble = waitingBubble;
        Circles* b = readyBubble.get();
        // The joint ties the body to the waiting spot, so it goes before the body starts following
        // the picture.
        b->removeJoint();
        if (engine::Node* pic = b->getArmature()) {
            // Slide 0.2 s, play the round movement, grow for 0.3 s, then clear the flag: the
            // reload settles after about half a second.
            auto* seq = engine::Sequence::create({
                engine::MoveTo::create(0.2f, getReadyPos(1)),
                engine::CallFunc::create([b]() { b->playRound(); }),
                engine::ScaleTo::create(0.3f, 1.0f),
                endReadyMove(b),
            });
            seq->setTag(CircleMapLayer::ACTION_TAG_READY_MOVE);
            pic->runAction(seq);
            // Set only when there is a picture to move. Without one, no action would ever clear
            // it, and the next upReadyBubble puts the body in place directly.
            b->flags().IsReadyMove = true;
        }
        b->flags().ReadyIndex = 1;
        m_board.getAimLine()->changeColor(b);
        waitingBubble.reset();
    } else {
        readyBubble.reset();
    }
}

// Finishes a reload: follows the moving picture, then checks the kind, fixes the bubble in the
// launcher, brings a new waiting bubble and returns to Idle.
void Launcher::upReadyBubble() {
    if (!isReloading() || !readyBubble) return;
    Circles* b = readyBubble.get();
    if (b->flags().IsReadyMove) {
        if (b->GetBody() && b->getArmature()) {
            // The body has no motion of its own here; it is carried to wherever the action has put
            // the picture.
            b->GetBody()->SetTransform(toMetres(b->getArmature()->getPosition()), b->GetBody()->GetAngle());
        }
        return;
    }

    // The kinds on the board change as it is cleared: a ready kind no longer useful is replaced.
    const std::vector<const std::string*>& keys = ReadyKinds::candidateRefs(&m_board);
    const bool useful = std::any_of(keys.begin(), keys.end(), [b](const std::string* k) { return *k == b->getKey(); });
    // Skill bubbles stay whatever hangs on the board. A replacement skips the slide, as the lines
    // below set it straight on its spot.
    if (!useful && !b->flags().IsSkill) {
        b->removeBubble2();
        readyBubble = makeReadyBubble(1);
        readyBubble->playRound();
        m_board.getAimLine()->changeColor(readyBubble.get());
        b = readyBubble.get();
    }

    const engine::Vec2 p1 = getReadyPos(1);
    // The body is put exactly on ready position 1 first, so that the joint made there does not
    // have to pull it.
    if (b->GetBody()) b->GetBody()->SetTransform(toMetres(p1), b->GetBody()->GetAngle());
    b->addJoint(p1);

    // The last shot has no waiting bubble behind it.
    if (m_board.getBoardHost()->getLaveBubbleNum() <= 1) {
        // fireAt has already taken the shot off the count: firing with 2 left leaves 1, and that
        // one is the bubble now in the launcher.
        waitingBubble.reset();
    } else {
        waitingBubble = makeReadyBubble(2);
        if (engine::Node* pic = waitingBubble->getArmature()) {
            pic->setPosition(getReadyPos(2));
            pic->setScale(0.7f);
        }
        waitingBubble->playArmature("Add");
    }
    // Only now do firing and swapping open again, with both places filled as far as the shots
    // allow.
    m_state = State::Idle;
}

void Launcher::exchangeReadyBubble() {
    if (isLauncherBusy() || !waitingBubble || isReloading() || !readyBubble) return;
    // Covers the tagged pause on the bubble as well as the move on its picture, so a swap cannot
    // start while an earlier move is still winding down.
    if (runsReadyMove(readyBubble.get()) || runsReadyMove(readyBubble->getArmature())) return;
    if (!waitingBubble->isFlying()) return;

    Circles* ready = readyBubble.get();
    Circles* waiting = waitingBubble.get();
    auto moveTo = [](Circles* b, const engine::Vec2& target) {
        engine::Node* pic = b->getArmature();
        if (!pic) {
            // With no picture there is no action to clear the flag, and upExchangeReadyBubble
            // would wait for it without end.
            b->flags().IsReadyMove = false;
            return;
        }
        auto* seq = engine::Sequence::create({
            engine::MoveTo::create(0.2f, target),
            endReadyMove(b),
        });
        seq->setTag(CircleMapLayer::ACTION_TAG_READY_MOVE);
        pic->runAction(seq);
    };
    // Both flags go up before moveTo runs, because moveTo takes one down again for a bubble
    // without a picture.
    ready->flags().IsReadyMove = true;
    waiting->flags().IsReadyMove = true;
    moveTo(ready, getReadyPos(2));
    moveTo(waiting, getReadyPos(1));
    ready->removeJoint();
    waiting->removeJoint();
    m_board.getBoardHost()->musicSwitchBubble();

    m_board.getAimLine()->changeColor(ready);
    ready->flags().IsReadyShow = true;
    waiting->flags().IsReadyShow = true;
    for (Circles* b : {ready, waiting})
        if (b->GetBody() && b->GetBody()->GetFixtureList()) b->GetBody()->GetFixtureList()->SetSensor(true);
    m_state = State::Swapping;
}

// While swapping, carries both bodies along until both moves have ended, then settles them.
// Otherwise, it holds resting pictures on their spots.
void Launcher::upExchangeReadyBubble() {
    if (m_state == State::Swapping) {
        if (!waitingBubble || !readyBubble) {
            // No path leads out of Stuck, so isLauncherBusy stays true and nothing more is aimed,
            // fired or swapped.
            m_state = State::Stuck;
            return;
        }
        Circles* ready = readyBubble.get();
        Circles* waiting = waitingBubble.get();
        if (!ready->isFlying() || !waiting->isFlying()) return;
        // Both moves must be over; settling one bubble early would make it solid while the other
        // is still passing.
        if (!ready->flags().IsReadyMove && !waiting->flags().IsReadyMove) {
            const engine::Vec2 p1 = getReadyPos(1), p2 = getReadyPos(2);
            // Ends the picture's actions and sets picture, body, index and joint to the final
            // spot, whatever small offset the move left. The body is moved before its joint is
            // made.
            auto settle = [](Circles* b, const engine::Vec2& p, int index, float scale) {
                if (engine::Node* pic = b->getArmature()) {
                    pic->stopAllActions();
                    pic->setPosition(p);
                    pic->setScale(scale);
                    pic->setVisible(true);
                }
                b->flags().ReadyIndex = index;
                if (b2Body* body = b->GetBody()) {
                    body->SetTransform(toMetres(p), body->GetAngle());
                    if (body->GetFixtureList()) body->GetFixtureList()->SetSensor(false);
                }
                b->addJoint(p);
                b->flags().IsCollision = false;
                b->flags().IsReadyShow = true;
            };
            settle(ready, p2, 2, 0.7f);
            settle(waiting, p1, 1, 1.0f);
            // The members trade places only after both have settled. Between these two assignments
            // the outgoing bubble is kept alive by being a child of the board.
            readyBubble = waiting;
            waitingBubble = ready;
            m_board.getAimLine()->changeColor(readyBubble.get());
            m_state = State::Idle;
            readyBubble->playRound();
            waitingBubble->playStatic();
        } else {
            for (Circles* b : {ready, waiting}) {
                if (b->GetBody() && b->getArmature())
                    b->GetBody()->SetTransform(toMetres(b->getArmature()->getPosition()), b->GetBody()->GetAngle());
                if (b->getArmature()) b->getArmature()->setVisible(true);
            }
        }
        return;
    }
    if (m_board.getRemoveProb()->isIdle() && !isReloading()) {
        // A bubble in flight or in a tagged move is left alone; otherwise this would pull its
        // picture back to the launcher on each frame.
        if (readyBubble && readyBubble->getArmature() && !readyBubble->flags().IsMoving &&
            !runsReadyMove(readyBubble->getArmature()))
            readyBubble->getArmature()->setPosition(getReadyPos(1));
        if (waitingBubble && waitingBubble->getArmature() && !runsReadyMove(waitingBubble->getArmature()))
            waitingBubble->getArmature()->setPosition(getReadyPos(2));
    }
}

// ---------------------------------------------------------------------------------------------
// touches

engine::Vec2 Launcher::readyBubblePoint() const {
    if (b2Body* body = readyBubble ? readyBubble->GetBody() : nullptr)
        return engine::Vec2(body->GetPosition().x * PTM_RATIO, body->GetPosition().y * PTM_RATIO);
    return getReadyPos(1);
}

// dx and dy run from the target to the bubble, so dy below 0 means the target is higher. For a
// bubble at (360, 400) and a target at (260, 500) the distance is about 141 and the sideways share
// 0.71, which must stay under the limit; the nearer to 1, the flatter the shot. The target must
// also lie more than 50 pixels above ready position 1.
bool Launcher::isFiringAim(const engine::Vec2& t) const {
    if (!readyBubble) return false;
    const engine::Vec2 l = readyBubblePoint();
    const float dx = l.x - t.x, dy = l.y - t.y;
    const float dist = std::sqrt(dx * dx + dy * dy);
    // A target right on the bubble gives no direction, and the division below would be by zero.
    if (dist <= 0.f) return false;
    return std::fabs(dx) / dist < CircleMapLayer::AIM_STEEPNESS_LIMIT && dy < 0.f && t.y > getReadyPos(1).y + 50.f;
}

void Launcher::aimAt(const engine::Vec2& t) {
    if (!readyBubble) return;
    const engine::Vec2 l = readyBubblePoint();
    const float dx = l.x - t.x, dy = l.y - t.y;
    const float dist = std::sqrt(dx * dx + dy * dy);
    // Looser than isFiringAim: the limits themselves count as valid and the 50-pixel clearance is
    // not asked for.
    const bool valid = dist > 0.f && std::fabs(dx) / dist <= CircleMapLayer::AIM_STEEPNESS_LIMIT && dy <= 0.f;
    m_board.getAimLine()->setCuePoint(t);
    m_board.getAimLine()->setDrawing(true);
    if (!valid) m_board.getAimLine()->setDrawing(false);
}

bool Launcher::touchBegan(engine::Touch* touch) {
    if (!isFirstFinger(touch)) return false;
    // Makes canAim false until the finger lifts or the touch is cancelled.
    m_touchDown = true;
    const engine::Vec2 t = m_board.convertTouchToBoard(touch->getLocation());
    if (!m_board.getMovePlan()->introDone) {
        m_board.getMovePlan()->step *= 5.5f; // a touch speeds the opening scroll up
        m_board.skipOpeningScroll();
        m_touchSkipped = true; // this finger neither aims nor fires
    }
    if (m_board.isBoardReady() && !isLauncherBusy() && readyBubble && m_board.isTouchEnabled()) {
        // No aim line while the board is scrolling with something still in motion.
        if (!(m_board.getMovePlan()->scrolling && m_board.isAnyMoving())) aimAt(t);
    }
    return true;
}

void Launcher::touchMoved(engine::Touch* touch) {
    if (!isFirstFinger(touch) || m_touchSkipped) return;
    if (!m_board.isBoardReady() || isLauncherBusy() || !readyBubble || !m_board.isTouchEnabled()) return;
    const engine::Vec2 t = m_board.convertTouchToBoard(touch->getLocation());
    // Too close to the launcher: the line keeps its last point instead of following the finger.
    if (t.y < getReadyPos(1).y + 30.f) return;
    aimAt(t);
}

void Launcher::touchEnded(engine::Touch* touch) {
    if (!isFirstFinger(touch)) return;
    m_touchDown = false;
    const engine::Vec2 t = m_board.convertTouchToBoard(touch->getLocation());
    // Undoes the speed-up from touchBegan. This and hiding the line come before the early returns,
    // so each lift of the first finger does both.
    m_board.getMovePlan()->step = MovePlanLayer::BASE_STEP;
    m_board.getAimLine()->setDrawing(false);
    if (m_touchSkipped) {
        m_touchSkipped = false; // the tap that skipped the opening scroll
        return;
    }
    if (!readyBubble || !m_board.isBoardReady() || isLauncherBusy() || !m_board.isTouchEnabled()) return;
    if (m_board.getMovePlan()->scrolling) return;
    // Firing is tried first; only a lift that fired nothing can count as a tap on the base.
    if (fireAt(t)) return;

    // A tap on the launcher base swaps the two ready bubbles.
    const engine::Rect base = launcherSprite->getBoundingBox();
    const bool inside = t.x > base.getMinX() && t.x < base.getMaxX() && t.y > base.getMinY() && t.y < base.getMaxY();
    if (inside) swapReadyBubbles();
}

bool Launcher::canAim() const {
    return readyBubble && m_board.isBoardReady() && !isLauncherBusy() && m_board.isTouchEnabled() && !m_touchDown &&
           !(m_board.getMovePlan()->scrolling && m_board.isAnyMoving());
}

void Launcher::hideAim() { m_board.getAimLine()->setDrawing(false); }

bool Launcher::fireAt(const engine::Vec2& t) {
    // touchEnded has tested these too, but fireAt can be called directly and so checks for itself.
    if (!readyBubble || !m_board.isBoardReady() || isLauncherBusy() || !m_board.isTouchEnabled() || m_board.getMovePlan()->scrolling) return false;
    BoardHost* host = m_board.getBoardHost();
    Circles* b = readyBubble.get();
    if (!(isFiringAim(t) && !b->flags().IsMoving && !m_board.isLevelComplete() && !host->isGameWin() &&
          host->getLaveBubbleNum() > 0))
        return false;
    m_board.getAimLine()->setDrawing(false);
    b2Body* body = b->GetBody();
    b->playStatic();
    // The joint has to go before the velocity is set, or it would hold the bubble back.
    b->removeJoint();
    b->playMoving();
    b->flags().IsMoving = true;
    if (body) {
        body->SetAwake(true);
        const engine::Vec2 l(body->GetPosition().x * PTM_RATIO, body->GetPosition().y * PTM_RATIO);
        // The angle points from the target back to the bubble, hence the minus signs. Bubble (360,
        // 400), target (360, 600): the angle is -90 degrees, and the velocity is 0 sideways and
        // SHOT_SPEED upwards.
        const float a = std::atan2(l.y - t.y, l.x - t.x);
        body->SetLinearVelocity(b2Vec2(-std::cos(a) * CircleMapLayer::SHOT_SPEED, -std::sin(a) * CircleMapLayer::SHOT_SPEED));
    }
    b->flags().IsShootBubble = true;
    // Stored before createReadyBubble, which gives readyBubble's place to the waiting bubble.
    shotBubble = b;
    host->reduceBubble(1);
    if (host->getLaveBubbleNum() == 0) m_board.getRemoveProb()->checkGameOver();
    createReadyBubble();
    // Normally full since the last landing; a kind short of one reload's need is made up now.
    readyStock.topUp(ReadyBubbleStock::PER_RELOAD);
    return true;
}

// True means the rules allowed a swap; exchangeReadyBubble can still decline, for instance when no
// waiting bubble is there.
bool Launcher::swapReadyBubbles() {
    if (!readyBubble || !m_board.isBoardReady() || isLauncherBusy() || !m_board.isTouchEnabled() || m_board.getMovePlan()->scrolling) return false;
    BoardHost* host = m_board.getBoardHost();
    Circles* b = readyBubble.get();
    // A ready bubble with one of these three flags stays in the launcher, and one that has a grid
    // place is no longer a ready bubble.
    if (!b->flags().IsCaiQiu && !b->flags().IsHuoQiu && !b->flags().IsZhaDan && !m_board.isLevelComplete() &&
        host->getLaveBubbleNum() > 0 && host->getGainGoalNum() < host->getGoalNumber() && host->isAcceptInput() &&
        b->getRowIndex() == -1 && b->getColumnIndex() == -1) {
        exchangeReadyBubble();
        return true;
    }
    return false;
}

// Clears the same touch state as a lift, but neither fires nor swaps.
void Launcher::touchCancelled(engine::Touch* touch) {
    if (!isFirstFinger(touch)) return;
    m_touchDown = false;
    m_touchSkipped = false;
    m_board.getMovePlan()->step = MovePlanLayer::BASE_STEP;
    m_board.getAimLine()->setDrawing(false);
}
