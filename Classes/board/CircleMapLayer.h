#pragma once
#include <algorithm>
#include <vector>

#include "board/BubbleGrid.h"
#include "board/ReadyBubbleStock.h"
#include "data/RowCol.h"
#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"

class b2World;
class b2Body;
class AimLine;
class BoardHost;
class Circles;
class CollisionListener;
class GatherCircle;
class MovePlanLayer;
class QuorbelDown;
class RemoveProb;

namespace engine {
class Scene;
class Sprite;
class Touch;
} // namespace engine

/// The board of one level attempt: the 200 x 11 hexagonal grid in which bubbles hang, the
/// physics frame (ceiling, walls, floor, two screen-sized anchor bodies), the per-frame work
/// that steps the world and keeps every picture on its body, the launcher with its two ready
/// bubbles, and the geometric queries the other board pieces use. It owns the contact listener,
/// the shot resolver, the scroll controller, the aim line and the jars.
///
/// The play layer creates it with `create(level, scene, world)`, adds it as a child and calls
/// `update(dt)` once a frame (the board never schedules itself) and forwards touches to its
/// touch handlers. The board takes the world over: it destroys it (with every body and joint)
/// when it is destroyed itself, after its contact listener.
///
/// Coordinates: board pixels, x from the left edge of the 720-unit play column, y up from the
/// bottom of the window; 32 pixels per metre. Grid bubbles live in `bubbleLayer`, which the
/// scroll controller keeps at (0, scrollY): a bubble's picture position plus (0, scrollY) is its
/// board position.
class CircleMapLayer : public engine::Layer {
public:
    enum {
        Z_JARS = 0,
        Z_LAUNCHER = 0,
        Z_MOVE_PLAN = 2,
        Z_TILE = 800,
        Z_READY_BUBBLE = 4999,
        Z_BUBBLE_LAYER = 5000,
        Z_GRID_BUBBLE = 5000,
        Z_SPECIAL_BUBBLE = 5001,
        Z_END_FLASH = 6000,
    };
    /// Tag of the ready-bubble move actions: while a node runs it, the board leaves its body alone.
    static constexpr int ACTION_TAG_READY_MOVE = 999999;
    /// Shot speed, metres per second (1600 px/s).
    static constexpr float SHOT_SPEED = 50.f;
    /// The aim is refused when |dx| / distance exceeds this (flatter than about 14 degrees).
    static constexpr float AIM_STEEPNESS_LIMIT = 0.97f;

    static CircleMapLayer* create(int level, engine::Node* scene, b2World* world);
    /// The set-up; always succeeds.
    bool init(int level, engine::Node* scene, b2World* world);
    const char* typeName() const override { return "CircleMapLayer"; }

    /// The play layer that referees this board. Unless one was given here, the parent node is
    /// used when it is a BoardHost; without either, a silent host with unlimited shots answers.
    void setBoardHost(BoardHost* host) { m_host = host; }
    BoardHost* getBoardHost() const;
    void SetGameScene(engine::Node* scene) { gameScene = scene; }

    // ------------------------------------------------------------------ per frame and touches
    /// One frame of `dt` seconds: physics step (VELOCITY_ITERATIONS, POSITION_ITERATIONS), pictures to
    /// bodies, shot speed, shots out at the top, then scroll, shot resolver, aim line, swap and
    /// reload steps. Never call it from inside a physics callback.
    void update(float dt) override;
    /// Touches in design points; only touch id 0 aims, fires or swaps.
    bool onTouchBegan(engine::Touch* touch) override;
    /// A tap during the opening scroll: the rest of it runs at once, up to the ready launcher.
    void skipOpeningScroll();
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;

    // ------------------------------------------------------------------ grid geometry
    /// Centre of a cell including the current scrollY (any integers accepted).
    engine::Vec2 getPosByRowAndCol(int row, int col) const;
    /// Shows where a bomb that lands in `cell` reaches: a bright ring over the six cells around it,
    /// which grows into place and fades (a picture only, named "blast_ring"; nothing else changes).
    void showBlastRing(const RowCol& cell);
    /// The free cell nearest to the board point (x, y), as (row, column) in x and y; ties go to
    /// the later cell in row-major order; (0, 0) when every cell is taken. Callers truncate.
    engine::Vec2 GetRowColByPos(int x, int y) const;
    /// Same; the point argument is ignored.
    engine::Vec2 GetRowColByPos(int x, int y, const engine::Vec2& ignored) const;
    /// The nearest free cell as a RowCol (same search).
    RowCol nearestFreeCell(int x, int y) const;
    /// True when the board point is clear of every jointed, non-air bubble by 51.5 pixels
    /// (and of the cells around bubbles drawn over several cells).
    bool GetRowColIsNullByPos(float x, float y) const;
    /// The points the aim line keeps clear of (by AIM_CLEARANCE): the picture of every placed
    /// bubble on its springs but air, and round a bubble drawn over several cells, or a gem, the
    /// centres of the cells about it. `out` is cleared first; its storage is reused.
    void collectAimObstacles(std::vector<engine::Vec2>& out) const;
    /// Whether `p` keeps clear of every point of `obstacles` (GetRowColIsNullByPos's answer for
    /// the obstacles collected at that moment).
    static bool keepsClearOf(const std::vector<engine::Vec2>& obstacles, const engine::Vec2& p);
    /// The grid bubble at a cell, or null (also for cells outside the grid).
    Circles* getBubble(int row, int col) const;
    Circles* getBubble(const RowCol& cell) const { return getBubble(cell.row, cell.col); }
    /// The floor tile under a cell, or null.
    QuorbelDown* getTile(int row, int col) const;
    /// Height of the window in design units (the H of the cell formula).
    float getBoardHeight() const;
    /// x of the middle of the play column (360 in practice).
    float getPlayColumnCentre() const;
    /// Right edge of the play column (the right wall).
    float getPlayColumnRight() const;
    /// A design point (as touches come) in board coordinates.
    engine::Vec2 convertTouchToBoard(const engine::Vec2& designPoint) const;

    // ------------------------------------------------------------------ grid bookkeeping
    /// Enters a bubble into `bubbleGrid` at its cell (skipped with one log line outside the
    /// grid), sets its row and column and appends it to `boardBubbles`.
    void placeBubble(Circles* bubble, const RowCol& cell);
    /// Empties a grid cell (no-op outside the grid).
    void clearGridCell(int row, int col);
    /// Empties the bubble's own cell if it still holds that bubble.
    void clearGridCellOf(Circles* bubble);
    /// Takes a bubble out of `boardBubbles` (no-op when absent).
    void removeFromBoardBubbles(Circles* bubble);
    /// Where the falling search may start: the deepest full row such that every bubble in it and
    /// in the rows above it is live and hangs from the ceiling through those rows alone, so that
    /// nothing done below it can cut any of them loose; -1 while no such row is known. The
    /// falling search (RemoveProb::checkFallBubble) finds it and sets it.
    int getHangingCutRow() const { return hangingCutRow; }
    /// The lowest row (the highest index) holding a bubble; -1 for an empty grid.
    int getBottomRow() const { return bottomRow; }
    /// One past the lowest row holding a bubble or a floor tile (0 for an empty board): the rows
    /// below it hold nothing.
    int getRowEnd() const { return std::max(bottomRow, tileBottomRow) + 1; }
    void setHangingCutRow(int row) { hangingCutRow = row; }
    /// A cell of `row` changed (a bubble came or went, or began to leave): a cut at or below that
    /// row no longer holds, and the next full row above it becomes the cut (its rows were all
    /// live and hanging through themselves, and a full row cannot be passed round).
    void noteGridRowChanged(int row);
    /// After a cell of `row` was emptied: the bottom row moves up past rows left empty.
    void noteRowEmptied(int row);
    /// Whether a bubble entering an empty cell hangs there at once: live, and in row 0 or next
    /// to a live bubble.
    bool hangsOnArrival(const Circles* bubble, const RowCol& cell) const;
    bool isInBoardBubbles(const Circles* bubble) const;
    /// Stores a tile in `tileGrid` at its cell (skipped with one log line outside the grid).
    void placeTile(QuorbelDown* tile, int row, int col);
    /// The one way bodies leave the world: records of the body are dropped from every contact
    /// queue first, then the body (with its joints and fixtures) is destroyed. Outside the step.
    void destroyBody(b2Body* body);

    // ------------------------------------------------------------------ frame pieces
    /// Floor and side walls; called once by the scroll controller when the opening scroll ends.
    void setBroundBox();
    /// The jars (z-order 0); called right after setBroundBox.
    void initDownLayer();

    // ------------------------------------------------------------------ launcher
    /// Ready positions from the launcher base: 1 the launcher, 2 the waiting bubble, 10 the
    /// shots-left counter; (0, 0) for any other index.
    engine::Vec2 getReadyPos(int index) const;
    /// Creates both ready bubbles (end of the opening scroll, extra shots bought).
    void initReadyBubble();
    /// After a shot: starts moving the waiting bubble into the launcher.
    void createReadyBubble();
    /// Per-frame reload step.
    void upReadyBubble(float dt);
    /// Per-frame swap step.
    void upExchangeReadyBubble(float dt);
    /// Swaps the two ready bubbles (tap on the launcher base).
    void exchangeReadyBubble();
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

    /// What the launcher is doing. It aims, fires and swaps only while Idle.
    enum class LauncherState {
        Idle,      ///< ready: aims, fires, swaps
        Swapping,  ///< the two ready bubbles change places (a tap on the base), until both arrive
        Reloading, ///< after a shot the waiting bubble moves into the launcher, then a new waiting bubble comes
        Stuck,     ///< a swap lost its bubbles (the finishing sequence took them): busy from then on
    };
    /// Not Idle: a swap or a reload is under way.
    bool isLauncherBusy() const { return m_launcher != LauncherState::Idle; }
    bool isReloading() const { return m_launcher == LauncherState::Reloading; }

    // ------------------------------------------------------------------ state (read)
    b2World* getWorld() const { return world; }                   ///< owned from set-up on; destroyed with the board
    CollisionListener* getListener() const { return listener; }   ///< owned; the world's contact listener
    b2Body* getScreenAnchorBody() const { return screenAnchorBody; } ///< grid bubbles hang from it; the scroll moves it
    b2Body* getReadyAnchorBody() const { return readyAnchorBody; }   ///< ready bubbles hang from it
    /// Every bubble placed in the grid, in order of placement.
    const std::vector<engine::RefPtr<Circles>>& getBoardBubbles() const { return boardBubbles; }
    engine::Layer* getBubbleLayer() const { return bubbleLayer; } ///< child at z 5000 holding the grid bubbles
    float getScrollY() const { return scrollY; }                 ///< screenAnchorBody y in pixels minus half the visible height
    bool isAnyMoving() const { return anyMoving; }               ///< some bubble had its moving flag set in the last frame
    /// Where the current shot settles, as (row, column); (-1, -1) at set-up.
    const engine::Vec2& getContactCell() const { return contactCell; }
    bool isBoardReady() const { return boardReady; }             ///< the opening scroll has ended
    bool isLevelComplete() const { return levelComplete; }       ///< the goal was reached: all pictures shown, touches ignored
    bool isTouchEnabled() const { return touchEnabled; }         ///< set with boardReady
    engine::Sprite* getLauncherSprite() const { return launcherSprite; }
    AimLine* getAimLine() const { return aimLine; }
    MovePlanLayer* getMovePlan() const { return movePlan; }
    RemoveProb* getRemoveProb() const { return removeProb; }
    GatherCircle* getGatherCircle() const { return gatherCircle; } ///< null until the opening scroll ends
    Circles* getReadyBubble() const { return readyBubble.get(); }     ///< the bubble in the launcher, or null
    Circles* getWaitingBubble() const { return waitingBubble.get(); } ///< the waiting bubble, or null when one shot is left
    Circles* getShotBubble() const { return shotBubble.get(); }       ///< the last shot fired, until it settles or leaves
    /// Ready bubbles made ahead for the reloads (owned; see ReadyBubbleStock).
    ReadyBubbleStock& getReadyStock() { return readyStock; }
    int getLevel() const { return level; }

    /// Test hooks: move the field's scroll, or say where the next shot settles, directly.
    void setScrollYForTest(float y) { scrollY = y; }
    void setContactCellForTest(const engine::Vec2& cell) { contactCell = cell; }

protected:
    using engine::Layer::init; // the base set-up, run by the one above; not to be called alone
    CircleMapLayer();
    ~CircleMapLayer() override;

    void createPhysicsFrame();
    /// Step 2 of the frame: pictures follow bodies; returns the fireball and flying shot seen.
    void syncBodies(float dt, Circles*& fireball, Circles*& flying);
    /// Creates a ready bubble of a chosen kind at ready position `index`, added at z 4999: the
    /// kind is drawn as for a new bubble, and a stocked bubble of that kind is used when there is one.
    Circles* makeReadyBubble(int index);
    bool touchIsFirstFinger(engine::Touch* touch) const;
    /// Where shots leave from: the ready bubble's body, else ready position 1 (board pixels).
    engine::Vec2 readyBubblePoint() const;

private:
    // The board's state. The scroll controller, the shot resolver and the contact listener are
    // pieces of the board and change it directly (friends below); everyone else reads it through
    // the accessors above and changes it through the board's calls.
    friend class MovePlanLayer;
    friend class PlanShow;
    friend class RemoveProb;
    friend class CollisionListener;
    engine::Node* gameScene = nullptr;     ///< the play scene layer (not owned)
    b2World* world = nullptr;              ///< owned from set-up on; destroyed with the board
    CollisionListener* listener = nullptr; ///< owned; the world's contact listener
    b2Body* screenAnchorBody = nullptr;    ///< kinematic sensor; grid bubbles hang from it, the scroll moves it
    b2Body* readyAnchorBody = nullptr;     ///< kinematic sensor; ready bubbles hang from it
    b2Body* ceilingBody = nullptr;         ///< dynamic box welded to screenAnchorBody
    /// The bubble in each cell (retained); in odd rows the 11th slot stays empty.
    engine::RefPtr<Circles> bubbleGrid[GRID_ROW_COUNT][GRID_COL_COUNT];
    /// The floor tile under each cell (retained).
    engine::RefPtr<QuorbelDown> tileGrid[GRID_ROW_COUNT][GRID_COL_COUNT];
    /// Bubbles in each grid row, kept by placeBubble and the clearing calls.
    int rowFill[GRID_ROW_COUNT] = {};
    int hangingCutRow = -1; ///< see getHangingCutRow
    int bottomRow = -1;     ///< see getBottomRow
    int tileBottomRow = -1; ///< the lowest row holding a floor tile (tiles stay placed)
    /// Tiles placed so far (the scroll controller places new ones even when the board stands).
    int tilesPlaced = 0;
    /// The cell of every tile placed, in order (a cell placed twice is here twice).
    std::vector<RowCol> tileCells;
    /// Every bubble placed in the grid, in order of placement (retained).
    std::vector<engine::RefPtr<Circles>> boardBubbles;
    engine::Layer* bubbleLayer = nullptr;  ///< child at z 5000 holding the grid bubbles
    float scrollY = 0.f;                   ///< screenAnchorBody y in pixels minus half the visible height
    bool anyMoving = false;                ///< some bubble had its moving flag set in the last frame
    /// Where the current shot settles, as (row, column); (-1, -1) at set-up. Written by the
    /// contact listener, read (truncated) by the shot resolver.
    engine::Vec2 contactCell{-1.f, -1.f};
    bool boardReady = false;               ///< the opening scroll has ended
    bool levelComplete = false;            ///< the goal was reached: all pictures shown, touches ignored
    engine::Sprite* launcherSprite = nullptr; ///< "MasterMap/transmit1.png"
    AimLine* aimLine = nullptr;
    MovePlanLayer* movePlan = nullptr;
    RemoveProb* removeProb = nullptr;
    GatherCircle* gatherCircle = nullptr;  ///< null until the opening scroll ends

    // launcher
    engine::RefPtr<Circles> readyBubble;   ///< the bubble in the launcher (a child of this layer), or null
    engine::RefPtr<Circles> waitingBubble; ///< the waiting bubble, or null when one shot is left
    engine::RefPtr<Circles> shotBubble;    ///< the last shot fired, until it settles or leaves
    ReadyBubbleStock readyStock{this};     ///< made up at the board's set-up and at events
    bool touchEnabled = false;             ///< set with boardReady

    int level = 0;

    BoardHost* m_host = nullptr;           // not owned
    bool m_touchDown = false;
    bool m_touchSkipped = false; // the first finger skipped the opening scroll: its lift fires nothing
    LauncherState m_launcher = LauncherState::Idle;
};
