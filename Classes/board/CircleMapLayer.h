#pragma once
#include <algorithm>
#include <vector>

#include "board/BoardCells.h"
#include "board/BubbleGrid.h"
#include "board/Launcher.h"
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
/// bubbles, and the geometric queries the other board pieces use. It owns what lies in its cells
/// (BoardCells), the launcher (Launcher), the contact listener, the shot resolver, the scroll
/// controller, the aim line and the jars; its pieces change the board through the calls below.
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
    /// Height of the window in design units (the H of the cell formula).
    float getBoardHeight() const;
    /// x of the middle of the play column (360 in practice).
    float getPlayColumnCentre() const;
    /// Right edge of the play column (the right wall).
    float getPlayColumnRight() const;
    /// A design point (as touches come) in board coordinates.
    engine::Vec2 convertTouchToBoard(const engine::Vec2& designPoint) const;

    // ------------------------------------------------------------------ cells and bodies
    /// What lies in the cells: bubbles, tiles, row counts (see BoardCells).
    BoardCells& cells() { return m_cells; }
    const BoardCells& cells() const { return m_cells; }
    /// The one way bodies leave the world: records of the body are dropped from every contact
    /// queue first, then the body (with its joints and fixtures) is destroyed. Outside the step.
    void destroyBody(b2Body* body);

    // ------------------------------------------------------------------ frame pieces
    /// Floor and side walls; called once by the scroll controller when the opening scroll ends.
    void setBroundBox();
    /// The jars (z-order 0); called right after setBroundBox.
    void initDownLayer();

    // ------------------------------------------------------------------ launcher
    /// The launcher: ready bubbles, aiming, firing, swapping (see Launcher).
    Launcher& launcher() { return m_launcher; }
    const Launcher& launcher() const { return m_launcher; }
    /// Whether `node` runs a ready bubble's swap or reload move (its body then follows the picture).
    static bool runsReadyMove(const engine::Node* node);

    // ------------------------------------------------------------------ state (read)
    b2World* getWorld() const { return world; }                   ///< owned from set-up on; destroyed with the board
    CollisionListener* getListener() const { return listener; }   ///< owned; the world's contact listener
    b2Body* getScreenAnchorBody() const { return screenAnchorBody; } ///< grid bubbles hang from it; the scroll moves it
    b2Body* getReadyAnchorBody() const { return readyAnchorBody; }   ///< ready bubbles hang from it
    engine::Layer* getBubbleLayer() const { return bubbleLayer; } ///< child at z 5000 holding the grid bubbles
    float getScrollY() const { return scrollY; }                 ///< screenAnchorBody y in pixels minus half the visible height
    bool isAnyMoving() const { return anyMoving; }               ///< some bubble had its moving flag set in the last frame
    /// Where the current shot settles, as (row, column); (-1, -1) at set-up.
    const engine::Vec2& getContactCell() const { return contactCell; }
    bool isBoardReady() const { return boardReady; }             ///< the opening scroll has ended
    bool isLevelComplete() const { return levelComplete; }       ///< the goal was reached: all pictures shown, touches ignored
    bool isTouchEnabled() const { return touchEnabled; }         ///< set with boardReady
    AimLine* getAimLine() const { return aimLine; }
    MovePlanLayer* getMovePlan() const { return movePlan; }
    RemoveProb* getRemoveProb() const { return removeProb; }
    GatherCircle* getGatherCircle() const { return gatherCircle; } ///< null until the opening scroll ends
    int getLevel() const { return level; }

    // ------------------------------------------------------------------ state (written by the pieces)
    /// The scroll controller moved the field (screenAnchorBody y in pixels minus half the height).
    void setScrollY(float y) { scrollY = y; }
    /// The opening scroll has ended: the board is ready and takes touches.
    void setBoardReady() {
        touchEnabled = true;
        boardReady = true;
    }
    /// The contact listener found where the shot settles, as (row, column).
    void setContactCell(const engine::Vec2& cell) { contactCell = cell; }
    /// The shot resolver's finishing sequence began: every picture shown, touches ignored.
    void setLevelComplete() { levelComplete = true; }


protected:
    using engine::Layer::init; // the base set-up, run by the one above; not to be called alone
    CircleMapLayer();
    ~CircleMapLayer() override;

    void createPhysicsFrame();
    /// Step 2 of the frame: pictures follow bodies; returns the fireball and flying shot seen.
    void syncBodies(float dt, Circles*& fireball, Circles*& flying);

private:
    // The board's state: its pieces (the scroll controller, the shot resolver, the contact
    // listener) read it through the accessors above and change it through the board's calls.
    engine::Node* gameScene = nullptr;     ///< the play scene layer (not owned)
    b2World* world = nullptr;              ///< owned from set-up on; destroyed with the board
    CollisionListener* listener = nullptr; ///< owned; the world's contact listener
    b2Body* screenAnchorBody = nullptr;    ///< kinematic sensor; grid bubbles hang from it, the scroll moves it
    b2Body* readyAnchorBody = nullptr;     ///< kinematic sensor; ready bubbles hang from it
    b2Body* ceilingBody = nullptr;         ///< dynamic box welded to screenAnchorBody
    BoardCells m_cells{*this};
    engine::Layer* bubbleLayer = nullptr;  ///< child at z 5000 holding the grid bubbles
    float scrollY = 0.f;                   ///< screenAnchorBody y in pixels minus half the visible height
    bool anyMoving = false;                ///< some bubble had its moving flag set in the last frame
    /// Where the current shot settles, as (row, column); (-1, -1) at set-up. Written by the
    /// contact listener, read (truncated) by the shot resolver.
    engine::Vec2 contactCell{-1.f, -1.f};
    bool boardReady = false;               ///< the opening scroll has ended
    bool levelComplete = false;            ///< the goal was reached: all pictures shown, touches ignored
    AimLine* aimLine = nullptr;
    MovePlanLayer* movePlan = nullptr;
    RemoveProb* removeProb = nullptr;
    GatherCircle* gatherCircle = nullptr;  ///< null until the opening scroll ends

    Launcher m_launcher{*this};             ///< after the cells: its stock's bubbles go first
    bool touchEnabled = false;             ///< set with boardReady

    int level = 0;

    BoardHost* m_host = nullptr;           // not owned
};
