/*
 * Sorts the contacts Box2D reports during a world step into queues of Contact records, to be read
 * once the step is over. BeginContact runs a chain of rules whose order matters: walls, fluff
 * balls, jars, skill shots and special kinds are tested before the general rule that settles a
 * shot. PreSolve and PostSolve queue nothing; they adjust the contact, the shot's speed or its
 * picture. Records hold raw pointers, so forgetBody has to run before a body is destroyed.
 */
#include "board/CollisionListener.h"

#include <algorithm>

#include "board/CircleMapLayer.h"
#include "board/Circles.h"
#include "data/GameNumbers.h"
#include "engine/armature/Armature.h"
#include "rules/PhysicsDefs.h"

namespace {

// Reads the fixture's own user data, which is separate from the body's user data that nodeOf
// reads. A fixture without a marker gives null.
engine::Node* fixtureMarker(const b2Fixture* fixture) {
    return reinterpret_cast<engine::Node*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
}

bool isWallFixture(const b2Fixture* fixture) {
    const engine::Node* marker = fixtureMarker(fixture);
    return marker && marker->getTag() == TAG_WALL;
}

// Accepts null, so the rules can pass on bubbleOf's answer for a jar or another node that is no
// bubble.
bool isShot(const Circles* b) { return b && b->isShot(); }

void hideArmature(Circles* b) {
    if (b && b->getArmature()) b->getArmature()->setVisible(false);
}

} // namespace

Circles* CollisionListener::bubbleOf(const engine::Node* node) { return Circles::ofPicture(node); }

void CollisionListener::queueContact(Queue q, b2Contact* contact) {
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    queues[q].push_back(Contact{a, b, a->GetBody(), b->GetBody()});
}

void CollisionListener::recordContactCell(const engine::Node* flyingNode) {
    if (!board || !flyingNode) return;
    const engine::Vec2& p = flyingNode->getPosition();
    board->setContactCell(board->GetRowColByPos(static_cast<int>(p.x), static_cast<int>(p.y)));
}

// Clearing a vector keeps its capacity, so this reservation lasts from step to step; a 65th record
// would simply make that queue grow.
CollisionListener::CollisionListener() {
    for (auto& q : queues) q.reserve(QUEUE_ROOM);
}

// Box2D has locked the world while this runs, so bodies can't be created or destroyed here; the
// rules only set flags and queue records.
void CollisionListener::BeginContact(b2Contact* contact) {
    b2Fixture* fA = contact->GetFixtureA();
    b2Fixture* fB = contact->GetFixtureB();
    engine::Node* nA = nodeOf(fA->GetBody());
    engine::Node* nB = nodeOf(fB->GetBody());

    // 1. Side walls carry their marker on the fixture.
    if (isWallFixture(fA) || isWallFixture(fB)) {
        // A wall contact ends here whatever the other body is, but it is queued only when that
        // body's node has the bubble tag.
        engine::Node* other = isWallFixture(fA) ? nB : nA;
        if (other && other->getTag() == TAG_BUBBLE) queueContact(QUEUE_WALL, contact);
        return;
    }
    // 2. Bodies without a node (the screen anchors, the floor) never queue anything.
    if (!nA || !nB) return;

    // 3. Fluff balls.
    if (nA->getTag() == TAG_FLUFF) {
        if (bubbleOf(nB)) queueContact(QUEUE_MAOQIU, contact);
        return;
    }
    if (nB->getTag() == TAG_FLUFF) {
        if (bubbleOf(nA)) queueContact(QUEUE_MAOQIU, contact);
        return;
    }
    // 4. Jar mouths (sensors): sound only.
    if (isJarMouthTag(nA->getTag())) {
        if (bubbleOf(nB)) queueContact(QUEUE_MOUTH, contact);
        return;
    }
    if (isJarMouthTag(nB->getTag())) {
        if (bubbleOf(nA)) queueContact(QUEUE_MOUTH, contact);
        return;
    }

    // From here either pointer may be null, for example for a jar. A falling bubble that meets a
    // jar can be recorded twice, in QUEUE_GATHER and then in QUEUE_GENERAL, because the jar rule
    // doesn't return.
    Circles* bA = bubbleOf(nA);
    Circles* bB = bubbleOf(nB);

    // 5. A falling bubble into a jar. Box2D makes the polygon fixture A of a polygon-circle
    // pair, so the jar is always A here; the contact goes on through the rules below.
    if (isJarTag(nA->getTag()) && bB && bB->flags().Isfall) queueContact(QUEUE_GATHER, contact);

    // 6. Skipped bubbles.
    if ((bA && bA->flags().IsSkip) || (bB && bB->flags().IsSkip)) return;

    // 7. Fireball (a sensor): burns every bubble it passes.
    if (isShot(bA) && bA->flags().IsHuoQiu) {
        // A fireball that touches something other than a bubble returns with nothing queued, so it
        // never reaches the settling rule at the end.
        if (bB) queueContact(QUEUE_HUOQIU, contact);
        return;
    }
    if (isShot(bB) && bB->flags().IsHuoQiu) {
        if (bA) queueContact(QUEUE_HUOQIU, contact);
        return;
    }
    // 8. Bomb against a bubble.
    if (isShot(bA) && bA->flags().IsZhaDan && bB) {
        // The bomb isn't marked as skipped, so each bubble it begins to touch adds its own record.
        recordContactCell(nA);
        queueContact(QUEUE_ZHADAN, contact);
        return;
    }
    if (isShot(bB) && bB->flags().IsZhaDan && bA) {
        recordContactCell(nB);
        queueContact(QUEUE_ZHADAN, contact);
        return;
    }
    // 9. Rainbow against a bubble: only its first touch counts.
    if (isShot(bA) && bA->flags().IsCaiQiu && bB) {
        recordContactCell(nA);
        queueContact(QUEUE_CAIQIU, contact);
        // Set after queueing, so this contact is kept while the rainbow's later ones stop at the
        // IsSkip test above.
        bA->flags().IsSkip = true;
        return;
    }
    if (isShot(bB) && bB->flags().IsCaiQiu && bA) {
        recordContactCell(nB);
        queueContact(QUEUE_CAIQIU, contact);
        bB->flags().IsSkip = true;
        return;
    }
    // 10. A flying bubble against a special kind.
    for (int side = 0; side < 2; ++side) {
        // Two passes cover both fixture orders, as the shot may be A or B. An ordinary target only
        // breaks out of the switch, and the contact goes on to the general rule.
        Circles* flying = side == 0 ? bA : bB;
        Circles* target = side == 0 ? bB : bA;
        engine::Node* flyingNode = side == 0 ? nA : nB;
        if (!isShot(flying) || !target) continue;
        switch (target->getKind()) {
        // None of these four kinds calls markCollision, so the shot's IsCollision stays as it was
        // and a later touch of an ordinary bubble can still settle it.
        case BubbleKind::AIR: queueContact(QUEUE_KONGQI, contact); return;
        case BubbleKind::BLACK_HOLE: recordContactCell(flyingNode); queueContact(QUEUE_HEIDONG, contact); return;
        case BubbleKind::GEM: recordContactCell(flyingNode); queueContact(QUEUE_GEM, contact); return;
        case BubbleKind::LIGHTNING: queueContact(QUEUE_SHANDIAN, contact); return;
        default: break;
        }
    }
    // 11. Everything else; a flying bubble's first touch settles it.
    queueContact(QUEUE_GENERAL, contact);
    if (isShot(bA) && !bA->flags().IsCollision) {
        markCollision(bA);
        // Box2D enables a contact again at its next update, so this cancels the physical response
        // for the current step only.
        contact->SetEnabled(false);
        recordContactCell(nA);
        return;
    }
    // A shot that has already collided still gets its general record above, but its flags and the
    // contact cell are left alone.
    if (!bB || !bB->isShot() || bB->flags().IsCollision) return;
    markCollision(bB);
    recordContactCell(nB);
}

// Leaves IsMoving set, so isShot stays true and the solve callbacks go on hiding the picture.
// IsCollision is what stops a second settling.
void CollisionListener::markCollision(Circles* flying) {
    flying->flags().IsShootBubble = false;
    flying->flags().IsCollision = true;
    hideArmature(flying);
    flying->flags().IsReadyShow = false;
}

// The key needs no bodies because Contact compares fixtures only. The other queues keep their
// records, so a touch that begins and ends before they are read still counts there.
void CollisionListener::EndContact(b2Contact* contact) {
    const Contact key{contact->GetFixtureA(), contact->GetFixtureB(), nullptr, nullptr};
    auto& general = queues[QUEUE_GENERAL];
    auto it = std::find(general.begin(), general.end(), key);
    if (it != general.end()) general.erase(it);
}

// Box2D calls this in each step while two solid fixtures touch, and never for sensors. Disabling
// lasts one step, so the pass-through rules are applied anew each time.
void CollisionListener::PreSolve(b2Contact* contact, const b2Manifold*) {
    engine::Node* nA = nodeOf(contact->GetFixtureA()->GetBody());
    engine::Node* nB = nodeOf(contact->GetFixtureB()->GetBody());
    if (!nA || !nB) return;
    Circles* bA = bubbleOf(nA);
    Circles* bB = bubbleOf(nB);

    // Air bubbles let shots through.
    if ((isShot(bA) && bB && bB->getKind() == BubbleKind::AIR) || (isShot(bB) && bA && bA->getKind() == BubbleKind::AIR))
        contact->SetEnabled(false);
    // Falling bubbles pass through each other.
    if (bA && bB && bA->flags().Isfall && bB->flags().Isfall) contact->SetEnabled(false);
    // A black hole stops a shot dead.
    if (isShot(bA) && bB && bB->getKind() == BubbleKind::BLACK_HOLE && bA->GetBody() &&
        bA->GetBody()->GetType() != b2_staticBody)
        bA->GetBody()->SetLinearVelocity(b2Vec2(0.f, 0.f));
    // The same rule with the shot as fixture B. The callback comes before the solver moves the
    // bodies, so the step starts from zero velocity.
    if (isShot(bB) && bA && bA->getKind() == BubbleKind::BLACK_HOLE && bB->GetBody() &&
        bB->GetBody()->GetType() != b2_staticBody)
        bB->GetBody()->SetLinearVelocity(b2Vec2(0.f, 0.f));
    if (isShot(bA)) hideArmature(bA);
    if (isShot(bB)) hideArmature(bB);
}

void CollisionListener::PostSolve(b2Contact* contact, const b2ContactImpulse*) {
    engine::Node* nA = nodeOf(contact->GetFixtureA()->GetBody());
    engine::Node* nB = nodeOf(contact->GetFixtureB()->GetBody());
    if (!nA || !nB) return;
    Circles* bA = bubbleOf(nA);
    Circles* bB = bubbleOf(nB);
    if (isShot(bA)) hideArmature(bA);
    if (isShot(bB)) hideArmature(bB);
}

// Searches every queue, since one body can have records in several. Only the saved body pointers
// are compared; no fixture is read.
void CollisionListener::forgetBody(const b2Body* body) {
    for (auto& q : queues) {
        q.erase(std::remove_if(q.begin(), q.end(),
                               [body](const Contact& c) { return c.bodyA == body || c.bodyB == body; }),
                q.end());
    }
}

void CollisionListener::clearAll() {
    for (auto& q : queues) q.clear();
}
