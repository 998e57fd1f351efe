#pragma once
#include "engine/base/Vec2.h"
#include "engine/scene/Node.h"

class b2World;
class b2Body;
class CircleMapLayer;
class MaoQiuDown;

namespace engine {
class Armature;
class Sprite;
} // namespace engine

/// The five collector jars below the field (purple in the middle worth 1000, green beside it
/// 500, gold outside 200 per bubble), each a static body from the shape files with a sensor
/// mouth and a tube animation, and the six fluff-ball slots between the field and the jars.
/// Created when the board's opening scroll ends; a child of the board layer at z-order 0. The
/// jar and mouth sprites and the tubes are children of the board layer (which keeps each body's
/// node on its body); the fluff balls are children of this node.
class GatherCircle : public engine::Node {
public:
    static constexpr int JAR_COUNT = 5;
    static constexpr int SLOT_COUNT = 6;

    static GatherCircle* create(CircleMapLayer* layer);
    virtual bool Init(CircleMapLayer* layer);
    const char* typeName() const override { return "GatherCircle"; }

    /// A bubble dropped into the jar with this tag: sound, tube animation, `points` (none: no
    /// pop-up; jarPoints gives the jar's own).
    void playTubeBall(int jarTag, int points);
    /// After a popping shot: a new blue ball in a random empty slot, else grow one.
    void addMaoQiuBall();
    /// After a shot that popped nothing: remove a red ball, else a yellow, else a blue one.
    void deleteMaoQiu();
    /// Empties the fluff queue before a ball's body goes.
    void removeMaoQiuCheck(MaoQiuDown* ball);

    /// Points of the jar with this tag (0 for other tags).
    static int jarPoints(int jarTag);
    /// Board position of slot 0..5.
    static engine::Vec2 slotPosition(int slot);
    MaoQiuDown* getSlot(int slot) const { return (slot >= 0 && slot < SLOT_COUNT) ? slots[slot] : nullptr; }
    engine::Armature* getTube(int jarTag) const;

    CircleMapLayer* board = nullptr; // not owned
    b2World* world = nullptr;

protected:
    GatherCircle() = default;
    int jarIndex(int jarTag) const;

    float baseHeight = 0.f;                       // half the green jar's height + 160
    engine::Sprite* jars[JAR_COUNT] = {};         // children of the board layer, by tag order 50001..50005
    engine::Sprite* mouths[JAR_COUNT] = {};
    engine::Armature* tubes[JAR_COUNT] = {};
    MaoQiuDown* slots[SLOT_COUNT] = {};           // children of this node
};
