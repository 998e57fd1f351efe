#pragma once
#include <vector>

#include "data/KelvoJsonData.h"
#include "data/QuorbelCSVData.h"
#include "data/RowCol.h"
#include "rules/GridModel.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "board/CollisionListener.h"

class b2World;
class b2Fixture;
class CircleMapLayer;
class Circles;

/// The shot resolver: the rules of a board. Once a frame, after the physics step, it empties
/// the contact queues that the listener filled and turns them into board changes: a shot
/// settles in `contactCell`, a group of three or more of one key pops one bubble after another
/// (0.07 s apart, breadth-first from the shot), bubbles no longer connected to row 0 fall (or
/// vanish, for the special kinds), rocks beside popped ordinary bubbles are released, the
/// special bubbles and skills act, and the end-of-level and game-over sequences run.
///
/// A child node of the board. All changes happen here or in scheduled callbacks, never inside
/// the physics step. Handlers copy a record before acting on it, because destroying a body drops
/// its records from every queue.
class RemoveProb : public engine::Node {
public:
    /// Match threshold (the grid's rule).
    static constexpr int MIN_GROUP = GridModel::MIN_GROUP;
    /// Tag of the glow shown while leftover shots are thrown.
    static constexpr int TAG_GLOW = 76532;

    static RemoveProb* create(CircleMapLayer* layer);
    virtual bool Init(CircleMapLayer* layer);
    const char* typeName() const override { return "RemoveProb"; }

    /// The per-frame step: the queue handlers in their fixed order.
    void update(float dt) override;

    // ------------------------------------------------------------------ ordinary flow
    void disposeContactBall();
    /// The grid bubble for a settled shot: full body at `cell`, springing up on its joints.
    Circles* fixationNewBubble(const BUBBLE_DATA& data, const RowCol& cell);
    /// The connected same-key group of `bubble`, breadth-first in GetAround order, from its cell.
    std::vector<RowCol> findSameBubble(Circles* bubble) const;
    /// The group when it has at least three cells, else empty.
    std::vector<RowCol> findClearBubble(Circles* bubble) const;
    void execClearBubble(Circles* bubble);
    void clearBall(const std::vector<RowCol>& list);
    void removeBubble(Circles* bubble);
    /// Cells whose bubbles are no longer connected to row 0 (everything when row 0 is empty).
    std::vector<RowCol> checkFallBubble() const;
    void FallBall(const std::vector<RowCol>& list);
    /// Releases the rocks beside an ordinary bubble whose pop starts.
    void checkRoundBall(Circles* bubble);
    Circles* getBubbleByFixture(b2Fixture* fixture);

    // ------------------------------------------------------------------ special bubbles
    void disposeKongqiBall();
    void disposeGemBall();
    void disposeShanDianBall();
    bool disposeHeiDongBall();
    void disposeHuoQiuBall();
    void disposeZhaDanBall();
    void disposeCaiQiuBall();
    /// Fires a lightning bubble (clears its row); false when it is not one.
    bool checkLightningBall(Circles* bubble);
    /// A bubble settled beside a gem.
    void disposeGemBall(Circles* gem, Circles* bubble);
    void checkGroundGem(Circles* bubble);
    void checkRoundYunDuo(Circles* bubble);

    // ------------------------------------------------------------------ jars and fluff balls
    void disposeGatherBall();
    void disposeMaoQiuBall();
    void disposeMusic();

    // ------------------------------------------------------------------ end sequences
    void clerReadyBubble();
    /// The level-complete sequence (goal reached): the top row goes, everything falls, leftover
    /// shots are thrown as bonus balls, then the play layer's gameOver.
    void completiong();
    /// After the last shot: waits (every 0.5 s) until the board is at rest, then gameOver.
    void checkGameOver();
    void checkGameOverUpdate(float dt);
    void checkUpdate(float dt);
    void throwBubble();
    void checkThrowBubbleUpdate(float dt);
    /// The settle check's condition: something moves or is being removed.
    bool isBoardBusy() const;
    /// True until the finishing sequence has started (`completed`); while it holds, the board
    /// keeps the ready bubbles in place each frame.
    bool isIdle() const;

    int getComboCount() const { return comboCount; }
    bool isCompleted() const { return completed; }
    /// Points the finishing sequence brought: the bubbles that fell into the jars (or struck a
    /// fluff ball) once the top row was taken away, and the leftover shots thrown as bonus
    /// balls (the level's FinishRule says how much each earns). What the goal's last shot cut
    /// loose is still falling then, and counts as play.
    int getFinishPoints() const { return finishPoints; }
    /// What the finish pays, the level's "Finish" (read when the finishing sequence starts).
    const FinishRule& getFinishRule() const { return finishRule; }

    CircleMapLayer* board = nullptr;       // not owned (the parent)
    b2World* world = nullptr;
    CollisionListener* listener = nullptr;

protected:
    RemoveProb() = default;
    /// The shot of a record and the grid bubble it met; false unless the record is a shot
    /// (Circles::isShot) meeting a bubble of the grid.
    bool shotAndTarget(const Contact& record, Circles*& shot, Circles*& target);
    /// Empties queue `q`; true, with the shot and its target retained, when one of its records is
    /// a flying bubble meeting a bubble of `kind` (the first such record counts).
    bool takeShotAtKind(CollisionListener::Queue q, int kind, engine::RefPtr<Circles>& shot,
                        engine::RefPtr<Circles>& target);
    /// A gem met by a bubble of its colour: the gem, its ring of neighbours and `breaker` go,
    /// then whatever hung from them falls.
    void breakGem(Circles* gem, Circles* breaker);
    void removeFlyingShot(Circles* shot);

    bool isFinishing(const Circles* bubble) const;
    /// The percent of its jar and fluff-ball points that `bubble` earns (100 in play).
    int pointsPercent(const Circles* bubble) const;

    int comboCount = 0;
    bool completed = false;
    // The search of checkFallBubble, kept between calls so a landing does not grow it anew.
    mutable std::vector<RowCol> m_supported;
    /// The bubbles the finishing sequence let go (compared by address only: from then on every
    /// new bubble is a bonus ball, one of them too).
    std::vector<const Circles*> finishing;
    /// The leftover shots thrown (also in `finishing`).
    std::vector<const Circles*> thrown;
    bool releasingForFinish = false;
    int finishPoints = 0;
    FinishRule finishRule;
};
