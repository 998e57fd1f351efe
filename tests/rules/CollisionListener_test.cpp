/*
 * Checks how box2d contacts become records in the listener's queues, using a board built from
 * level rows and run until it is ready. Contacts come from a real world step or are passed to
 * BeginContact by hand, and the queues are then read directly. Stepping the world alone leaves the
 * records in place, while running game frames lets the board act on them. The remaining tests
 * cover bodies that must not collide and records that must go when their body does.
 */
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include "board/BoardTestSupport.h"
#include "board/CircleMapLayer.h"
#include "board/Circles.h"
#include "engine/armature/Armature.h"
#include "board/CollisionListener.h"
#include "rules/PhysicsDefs.h"

using board_test::BoardGame;
using board_test::LevelDesc;

namespace {

// Sums over every queue, so a zero proves a contact was recorded nowhere. The cast relies on the
// enumerators running from 0 up to QUEUE_COUNT.
size_t queued(const CollisionListener* l) {
    size_t n = 0;
    for (int q = 0; q < CollisionListener::QUEUE_COUNT; ++q)
        n += l->queue(static_cast<CollisionListener::Queue>(q)).size();
    return n;
}

/// Turns the ready bubble into a shot standing at `p` (pixels), without velocity.
Circles* shotAt(BoardGame& game, const engine::Vec2& p) {
    Circles* shot = game.board->launcher().getReadyBubble();
    // The joint has to go before the body is moved, or it would act on the shot during the next
    // step.
    shot->removeJoint();
    shot->flags().IsMoving = true;
    shot->flags().IsShootBubble = true;
    // Box2d works in world units, hence the scaling. Moving the body reports nothing yet; contacts
    // begin in the next Step.
    shot->GetBody()->SetTransform(b2Vec2(p.x * PTM_SCALE, p.y * PTM_SCALE), 0.f);
    shot->GetBody()->SetLinearVelocity(b2Vec2(0.f, 0.f));
    return shot;
}

TEST(CollisionListener, AShotTouchingTwoBubblesInOneStepIsMarkedByTheFirstOnly) {
    LevelDesc desc;
    desc.rows = {"BBBBBBBBBBB"};
    desc.chances = {"hong"};
    BoardGame game(desc);
    ASSERT_TRUE(game.untilReady());
    CollisionListener* l = game.board->getListener();
    l->clearAll();
    // Just under the gap between (0, 4) and (0, 5): the shot overlaps both.
    const engine::Vec2 a = game.board->getPosByRowAndCol(0, 4), b = game.board->getPosByRowAndCol(0, 5);
    Circles* shot = shotAt(game, (a + b) * 0.5f - engine::Vec2(0.f, 30.f));
    shot->getArmature()->setPosition((a + b) * 0.5f - engine::Vec2(0.f, 30.f));
    // Steps the world directly instead of running a frame, so the records are still queued when
    // the checks below read them.
    game.board->getWorld()->Step(1.f / 60.f, 12, 1);

    // Both contacts are recorded, though the shot's flags change only once.
    EXPECT_EQ(l->queue(CollisionListener::QUEUE_GENERAL).size(), 2u);
    EXPECT_TRUE(shot->flags().IsCollision);
    EXPECT_FALSE(shot->flags().IsShootBubble);
    EXPECT_FALSE(shot->getArmature()->isVisible());
    // The cell comes packed in a vector, row in x and column in y. Cell (1, 4) touches both (0, 4)
    // and (0, 5).
    const engine::Vec2 cell = game.board->getContactCell();
    EXPECT_EQ(RowCol(static_cast<int>(cell.x), static_cast<int>(cell.y)), RowCol(1, 4));

    // The resolver acts on the first record: one new grid bubble.
    const int before = game.gridCount();
    game.frames(1);
    // Two records must still add one bubble, not two.
    EXPECT_EQ(game.gridCount(), before + 1);
    EXPECT_NE(game.at(1, 4), nullptr);
}

TEST(CollisionListener, ContactsWithTheScreenAnchorsAreNeverQueued) {
    LevelDesc desc;
    desc.rows = {"BBBBBBBBBBB"};
    BoardGame game(desc);
    ASSERT_TRUE(game.untilReady());
    CollisionListener* l = game.board->getListener();
    int anchorContacts = 0;
    for (b2Contact* c = game.board->getWorld()->GetContactList(); c; c = c->GetNext()) {
        b2Body* a = c->GetFixtureA()->GetBody();
        b2Body* b = c->GetFixtureB()->GetBody();
        const bool anchor = a == game.board->getScreenAnchorBody() || b == game.board->getScreenAnchorBody() ||
                            a == game.board->getReadyAnchorBody() || b == game.board->getReadyAnchorBody();
        if (!anchor) continue;
        ++anchorContacts;
        // Emptied for each contact, so the count below belongs to this call alone.
        l->clearAll();
        l->BeginContact(c);
        EXPECT_EQ(queued(l), 0u);
    }
    // Without this the test would pass even if the loop met no anchor contact.
    EXPECT_GT(anchorContacts, 0);
}

TEST(CollisionListener, FallingBubblesPassThroughEachOther) {
    LevelDesc desc;
    desc.rows = {"BBBBBBBBBBB", "..........", "...RR......"};
    BoardGame game(desc);
    ASSERT_TRUE(game.untilReady());
    // These references keep both bubbles alive while the frames run.
    engine::RefPtr<Circles> a(game.at(2, 3)), b(game.at(2, 4));
    for (Circles* c : {a.get(), b.get()}) {
        c->fallBubble();
        c->GetBody()->SetLinearVelocity(b2Vec2(0.f, 0.f));
        c->GetBody()->SetAngularVelocity(0.f);
        c->GetBody()->SetTransform(b2Vec2(11.f, 30.f), 0.f); // one on top of the other
    }
    // With no gravity or starting velocity, a push between the two would show up as movement.
    game.board->getWorld()->SetGravity(b2Vec2(0.f, 0.f));
    game.frames(10);
    // Overlapping falling bodies exchange no impulse: neither has moved sideways.
    EXPECT_NEAR(a->GetBody()->GetPosition().x, 11.f, 1e-4);
    EXPECT_NEAR(b->GetBody()->GetPosition().x, 11.f, 1e-4);
    EXPECT_EQ(a->GetBody()->GetFixtureList()->GetFilterData().categoryBits, CAT_LOOSE);
    EXPECT_EQ(a->GetBody()->GetFixtureList()->GetFilterData().maskBits, MASK_NOT_BUBBLE);
}

TEST(CollisionListener, DestroyingABodyDropsItsRecordsFromEveryQueue) {
    LevelDesc desc;
    desc.rows = {"BBBBBBBBBBB"};
    BoardGame game(desc);
    ASSERT_TRUE(game.untilReady());
    CollisionListener* l = game.board->getListener();
    Circles* blue = game.at(0, 3);
    b2Body* body = blue->GetBody();
    b2Fixture* f = body->GetFixtureList();
    b2Fixture* other = game.at(0, 4)->GetBody()->GetFixtureList();
    // The doomed body stands first in this record and second in the next, so both sides must be
    // matched. The wall record doesn't involve it and has to survive.
    l->queue(CollisionListener::QUEUE_GENERAL).push_back({f, other, body, other->GetBody()});
    l->queue(CollisionListener::QUEUE_HUOQIU).push_back({other, f, other->GetBody(), body});
    l->queue(CollisionListener::QUEUE_WALL).push_back({other, other, other->GetBody(), other->GetBody()});
    blue->removeBody();
    EXPECT_TRUE(l->queue(CollisionListener::QUEUE_GENERAL).empty());
    EXPECT_TRUE(l->queue(CollisionListener::QUEUE_HUOQIU).empty());
    EXPECT_EQ(l->queue(CollisionListener::QUEUE_WALL).size(), 1u);
}

} // namespace
