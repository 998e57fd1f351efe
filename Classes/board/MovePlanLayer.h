#pragma once
#include <limits>

#include "engine/scene/Node.h"

class b2World;
class b2Body;
class CircleMapLayer;
class PlanShow;

/// The scroll controller: keeps the lowest hanging bubble inside a band a little above the
/// middle of the screen by moving the screen anchor body (the ceiling is welded to it and every
/// grid bubble jointed to it). It fills the board from the level when it is created and runs
/// the opening scroll, which pushes the whole field up as pictures only until its lowest
/// bubbles reach the band; only then do the walls, jars and ready bubbles appear.
/// A node on the board layer at z-order 2; the board calls `update(dt)` every frame.
class MovePlanLayer : public engine::Node {
public:
    /// Metres the anchor body moves per frame while scrolling (0.1 m = 3.2 px).
    static constexpr float BASE_STEP = 0.1f;

    static MovePlanLayer* create(CircleMapLayer* board);
    virtual bool Init(CircleMapLayer* board);
    const char* typeName() const override { return "MovePlanLayer"; }

    /// The scroll controller's frame (called by the board, not scheduled).
    void update(float dt) override;
    /// Band keeping.
    void upBackground();
    /// End of the opening scroll (0.5 s after the walls): ready bubbles, touches, boardReady.
    void initEnd();
    /// Fills the grid and the tile table from the level.
    void fillBoard();
    /// The band for a visible size: f = 0.5 when height / width > 1.4, else 0.6;
    /// upper = int(H f + 30), lower = int(H f - 30).
    static void bandFor(float visibleWidth, float visibleHeight, int& upper, int& lower);

    CircleMapLayer* board = nullptr; // not owned
    b2World* world = nullptr;
    b2Body* screenAnchorBody = nullptr;
    b2Body* readyAnchorBody = nullptr;
    PlanShow* planShow = nullptr;    // child
    float step = BASE_STEP;
    bool scrolling = false;
    bool pushingUp = false;
    bool pullingDown = false;
    bool introDone = false;
    float lowestY = 9999.f;
    int lowestRow = 0;
    int upperLimit = 0;
    int lowerLimit = 0;

protected:
    MovePlanLayer() = default;
    void initBackgroundPos();
    void finishMove();
    void refreshScrollY();
    // Where the tiles were last placed from (NaN: never).
    float m_tilesScrollY = std::numeric_limits<float>::quiet_NaN();
    float m_tilesBoardHeight = 0.f;
    int m_tilesPlaced = 0;
};
