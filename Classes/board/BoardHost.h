#pragma once
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

class Circles;

namespace engine {
class Node;
}

/// What the board, its bubbles, jars and rules ask of the level play layer that hosts them:
/// the shot counter, goal bookkeeping, scoring and the sound cues. The play layer
/// (`CirsetOutLayer`) derives from it; the board finds it as its parent node, or is given one
/// with `CircleMapLayer::setBoardHost` (tests and tools host a board without the HUD).
///
/// Every call is made on the game thread, outside the physics step.
class BoardHost {
public:
    virtual ~BoardHost() = default;

    // --- shots and goal ---
    /// A shot was fired (n = 1): one shot fewer, the selected skill spent, the "shoot" sound.
    virtual void reduceBubble(int n) = 0;
    /// Shots left.
    virtual int getLaveBubbleNum() const = 0;
    /// The goal has been reached: the launcher fires no more.
    virtual bool isGameWin() const = 0;
    /// False once the finishing sequence has started (the ready bubbles no longer swap).
    virtual bool isAcceptInput() const = 0;
    virtual int getGainGoalNum() const = 0;
    virtual int getGoalNumber() const = 0;
    /// 0 floor tiles, 1 a bubble kind, 2 gems.
    virtual int getGoalType() const = 0;
    /// A grid bubble will be removed (counts toward the goal).
    virtual void sureRemoveBubble(Circles* bubble) = 0;
    /// A bubble's removal is being shown (goal item flights).
    virtual void showRemoveBubble(Circles* bubble) = 0;
    /// A shot settled on a floor tile.
    virtual void popStarNumber() = 0;
    /// A grid bubble was cut loose in play and falls (not counted as popped).
    virtual void bubbleCutLoose(Circles* bubble) { (void)bubble; }
    /// The board has come to rest after the last shot, or the finishing sequence ended.
    virtual void gameOver() = 0;
    /// The opening scroll ended: the fluff-ball booster may place its balls. Returns whether it did.
    virtual bool useMaoQiuTool() = 0;

    // --- scoring ---
    /// Points for a popped bubble, shown at `point` (board coordinates).
    virtual void addScore(int points, const engine::Vec2& point, Circles* bubble) = 0;
    /// Jar and fluff-ball points, shown at `point` (board coordinates).
    virtual void addBigScore(int points, const engine::Vec2& point) = 0;
    /// After every resolved shot: the number of consecutive shots that popped a group.
    virtual void gameComb(int count) = 0;

    // --- layout ---
    /// Size of the HUD's top panel; the aim line stops below it and the board is pulled down
    /// at most that far past the top.
    virtual engine::Size getUpPannelSize() const = 0;

    // --- sound cues (each plays one effect by name) ---
    virtual void musicComplete() = 0;
    virtual void musicBubbleRemove() = 0;
    virtual void musicShotNotRemove() = 0;
    virtual void musicBubbleDownToBucket() = 0;
    virtual void musicCollideMao(engine::Node* ball) = 0;
    virtual void musicCollodeBucket() = 0;
    virtual void musicRockRemove() = 0;
    virtual void musicLightBubbleSpark() = 0;
    virtual void musicFireEndBubbleSpark() = 0;
    virtual void musicBlackHoleBlast() = 0;
    virtual void musicBombExplode() = 0;
    virtual void musicFlameBubble() = 0;
    virtual void musicShotLaveBubble() = 0;
    virtual void musicGemBreak() = 0;
    /// A cat bubble ("qev_cat") pops.
    virtual void musicCatSave() = 0;
    virtual void musicBubbleHitWall() = 0;
    virtual void musicSwitchBubble() = 0;
    virtual void musicMaoRemove() = 0;
    virtual void musicBubbleDropInBlackHole() = 0;
};
