#pragma once
#include <array>
#include <vector>

#include <box2d/box2d.h>

class CircleMapLayer;
class Circles;

namespace engine {
class Node;
class Scene;
} // namespace engine

/// One queued beginning contact: its two fixtures and, kept beside them, their bodies, so a
/// record can be dropped when one of the bodies is destroyed without touching freed memory.
struct Contact {
    b2Fixture* fixtureA = nullptr;
    b2Fixture* fixtureB = nullptr;
    b2Body* bodyA = nullptr;
    b2Body* bodyB = nullptr;
    bool operator==(const Contact& o) const { return fixtureA == o.fixtureA && fixtureB == o.fixtureB; }
};

/// The world's contact listener. During the step it only sorts each beginning contact into one
/// of twelve queues by the kinds of the two bodies (node tags, bubble state) and applies a few
/// per-step rules (air lets shots through, falling bubbles pass each other, a black hole stops
/// a shot dead, flying bubbles stay hidden while touching). It never creates or destroys bodies;
/// the shot resolver empties the queues after the step, in a fixed order.
///
/// Invariant kept with CircleMapLayer::destroyBody: a record in a queue always refers to live
/// bodies (forgetBody runs before every body is destroyed).
class CollisionListener : public b2ContactListener {
public:
    enum Queue {
        QUEUE_GENERAL = 0, ///< nothing else took it
        QUEUE_GATHER,      ///< a falling bubble hit a jar (jar = fixture A)
        QUEUE_GEM,         ///< a flying bubble touched a gem
        QUEUE_SHANDIAN,    ///< a flying bubble touched a lightning bubble
        QUEUE_HUOQIU,      ///< a flying fireball touched a bubble
        QUEUE_ZHADAN,      ///< a flying bomb touched a bubble
        QUEUE_KONGQI,      ///< a flying bubble touched an air bubble
        QUEUE_HEIDONG,     ///< a flying bubble touched a black hole
        QUEUE_CAIQIU,      ///< a flying rainbow touched a bubble
        QUEUE_MAOQIU,      ///< a bubble touched a fluff ball
        QUEUE_WALL,        ///< a bubble touched a side wall
        QUEUE_MOUTH,       ///< a bubble touched a jar mouth
        QUEUE_SPARE,       ///< nothing fills it
        QUEUE_COUNT
    };

    /// Each queue has room for a busy frame's contacts from the start (no growing in play).
    CollisionListener();
    ~CollisionListener() override = default;

    void BeginContact(b2Contact* contact) override;
    /// Removes the first general-queue record of this fixture pair.
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;

    void SetMapLayer(CircleMapLayer* layer) { board = layer; }
    void SetGameScene(engine::Node* scene) { gameScene = scene; }

    std::vector<Contact>& queue(Queue q) { return queues[q]; }
    const std::vector<Contact>& queue(Queue q) const { return queues[q]; }
    /// Drops every record that refers to `body` (call before destroying it).
    void forgetBody(const b2Body* body);
    void clearAll();

    /// The user-data node of a body, or null.
    static engine::Node* nodeOf(const b2Body* body) {
        return body ? reinterpret_cast<engine::Node*>(const_cast<b2Body*>(body)->GetUserData().pointer) : nullptr;
    }
    /// The bubble whose animation node `node` is (tag 8888 and a bubble parent), or null.
    static Circles* bubbleOf(const engine::Node* node);

private:
    void queueContact(Queue q, b2Contact* contact);
    /// Marks a flying bubble's first contact: collided, hidden, contactCell recorded.
    void markCollision(Circles* flying);
    void recordContactCell(const engine::Node* flyingNode);

    CircleMapLayer* board = nullptr;     // not owned
    engine::Node* gameScene = nullptr;   // not owned, unused by the rules
    static constexpr size_t QUEUE_ROOM = 64;
    std::array<std::vector<Contact>, QUEUE_COUNT> queues;
};
