#pragma once
#include <string>

#include "engine/scene/Node.h"

class b2World;
class b2Body;
class CircleMapLayer;
class Circles;

namespace engine {
class Armature;
class Sprite;
} // namespace engine

/// One fluff ball: a static circle (0.375 m, restitution 0.8) between the field and the jars
/// that falling bubbles bounce off, scoring each time. Its level only grows: 1 blue, 2 yellow,
/// 3 red. A child of the jars node; its holder sprite (tag 75682) is the body's user data.
class MaoQiuDown : public engine::Node {
public:
    static constexpr int TAG_ANIMATION = 1;
    static constexpr float RADIUS = 0.375f; ///< metres

    static MaoQiuDown* create(int slot, CircleMapLayer* layer);
    bool init(int slot, CircleMapLayer* layer);
    const char* typeName() const override { return "MaoQiuDown"; }

    int getlevel() const { return level; }
    int getSlot() const { return slot; }

    /// Blue -> yellow -> red; nothing at red.
    void addLevel();
    /// Straight to red.
    void changeToHong();
    /// Destroys the body, plays "_Remove" and leaves when it completes.
    void removeMaoQiu();
    /// A bubble struck the ball: n-th hit scores n x base (x 2 from the fourth on), up to its
    /// SCORING_HITS-th; `percent` of that is given (a bubble of the finishing sequence may earn
    /// less, FinishRule). Returns the points given.
    int addScore(Circles* bubble, int percent = 100);
    /// Base points by level and combo count.
    static int basePoints(int level, int comboCount);
    /// Hits of one falling bubble that score: a bubble that keeps striking the balls (one that
    /// came to bounce on top of a ball) is not paid for more. A fall seldom strikes ten.
    static constexpr int SCORING_HITS = 20;
    /// Points of the n-th hit on a ball of that base; 0 after the SCORING_HITS-th.
    static int hitPoints(int n, int base);
    /// Animation name of a level ("qev_maoqiu_lan", "_huang", "_hong").
    static const std::string& animationName(int level);

    b2Body* getBody() const { return body; }
    engine::Armature* getAnimation() const { return animation; }
    /// Board teardown: the world is about to go; forget the body without touching Box2D.
    void forgetBody() { body = nullptr; }

protected:
    using engine::Node::init; // the base set-up, run by the one above; not to be called alone
    MaoQiuDown() = default;
    void replaceAnimation(int newLevel, const std::string& movementSuffix);
    void watchAnimation();

    int level = 1;
    int slot = 0;
    b2Body* body = nullptr;                 // destroyed through the board
    engine::Sprite* holder = nullptr;       // child, tag 75682
    engine::Armature* animation = nullptr;  // child of holder, tag 1, z 2
    CircleMapLayer* board = nullptr;
    b2World* world = nullptr;
    bool removing = false;
};
