#pragma once
#include "board/ReadyBubbleStock.h"
#include "engine/base/Ref.h"
#include "engine/base/Vec2.h"

class CircleMapLayer;
class Circles;

namespace engine {
class Sprite;
class Touch;
} // namespace engine

/// The board's launcher: its base picture, the ready bubble in it and the waiting bubble beside
/// it, the shot in flight, the stock of ready bubbles made ahead, and what it is doing (idle,
/// swapping the two, reloading after a shot). It aims, fires and swaps on the first finger's
/// touches, through the board's aim line and its host's shot counter.
///
/// Owned by the board (a member) and living as long as it; the ready bubbles are children of
/// the board layer at Z_READY_BUBBLE, retained here too. Coordinates are board pixels.
class Launcher {
public:
    /// What the launcher is doing. It aims, fires and swaps only while Idle.
    enum class State {
        Idle,      ///< ready: aims, fires, swaps
        Swapping,  ///< the two ready bubbles change places (a tap on the base), until both arrive
        Reloading, ///< after a shot the waiting bubble moves into the launcher, then a new waiting bubble comes
        Stuck,     ///< a swap lost its bubbles (the finishing sequence took them): busy from then on
    };

    explicit Launcher(CircleMapLayer& board);
    ~Launcher();
    Launcher(const Launcher&) = delete;
    Launcher& operator=(const Launcher&) = delete;

    /// The base picture "MasterMap/transmit1.png", added to the board (its set-up).
    void build();
    /// Ready positions from the launcher base: 1 the launcher, 2 the waiting bubble, 10 the
    /// shots-left counter; (0, 0) for any other index.
    engine::Vec2 getReadyPos(int index) const;
    /// Creates both ready bubbles (end of the opening scroll, extra shots bought).
    void initReadyBubble();
    /// After a shot: starts moving the waiting bubble into the launcher.
    void createReadyBubble();
    /// The per-frame swap step, then the reload step.
    void update(float dt);

    /// The aim test of touch began / moved: shows or hides the aim line for the board point.
    void aimAt(const engine::Vec2& boardPoint);
    /// Whether a release at the board point would fire (the geometric part of the rule).
    bool isFiringAim(const engine::Vec2& boardPoint) const;
    /// A finger lifting at the board point: fires the ready bubble towards it when the rules
    /// allow (a shot is counted, the waiting bubble moves up). False when nothing was fired.
    bool fireAt(const engine::Vec2& boardPoint);
    /// A tap on the launcher base: swaps the two ready bubbles when the rules allow.
    bool swapReadyBubbles();
    /// The launcher would aim now (ready, not reloading, no finger down, not scrolling in).
    bool canAim() const;
    void hideAim();
    /// The board's touches (in design points); only touch id 0 aims, fires or swaps.
    bool touchBegan(engine::Touch* touch);
    void touchMoved(engine::Touch* touch);
    void touchEnded(engine::Touch* touch);
    void touchCancelled(engine::Touch* touch);

    /// Not Idle: a swap or a reload is under way.
    bool isLauncherBusy() const { return m_state != State::Idle; }
    bool isReloading() const { return m_state == State::Reloading; }
    engine::Sprite* getLauncherSprite() const { return launcherSprite; }
    Circles* getReadyBubble() const { return readyBubble.get(); }     ///< the bubble in the launcher, or null
    Circles* getWaitingBubble() const { return waitingBubble.get(); } ///< the waiting bubble, or null when one shot is left
    Circles* getShotBubble() const { return shotBubble.get(); }       ///< the last shot fired, until it settles or leaves
    /// The shot `bubble` settled or left: it is no longer the shot (nothing when it is not).
    void forgetShot(const Circles* bubble);
    /// The finishing sequence takes both ready bubbles (to throw them): the launcher is left
    /// empty and without a shot.
    void takeReadyBubbles(engine::RefPtr<Circles>& ready, engine::RefPtr<Circles>& waiting);
    /// Ready bubbles made ahead for the reloads (owned; see ReadyBubbleStock).
    ReadyBubbleStock& getReadyStock() { return readyStock; }

private:
    /// Creates a ready bubble of a chosen kind at ready position `index`, added at z 4999: the
    /// kind is drawn as for a new bubble, and a stocked bubble of that kind is used when there is one.
    Circles* makeReadyBubble(int index);
    /// Where shots leave from: the ready bubble's body, else ready position 1 (board pixels).
    engine::Vec2 readyBubblePoint() const;
    void upReadyBubble();
    void upExchangeReadyBubble();
    void exchangeReadyBubble();

    CircleMapLayer& m_board;
    engine::Sprite* launcherSprite = nullptr; ///< "MasterMap/transmit1.png", child of the board
    engine::RefPtr<Circles> readyBubble;      ///< the bubble in the launcher (a child of the board), or null
    engine::RefPtr<Circles> waitingBubble;    ///< the waiting bubble, or null when one shot is left
    engine::RefPtr<Circles> shotBubble;       ///< the last shot fired, until it settles or leaves
    ReadyBubbleStock readyStock;              ///< made up at the board's set-up and at events
    State m_state = State::Idle;
    bool m_touchDown = false;
    bool m_touchSkipped = false; // the first finger skipped the opening scroll: its lift fires nothing
};
