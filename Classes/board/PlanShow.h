#pragma once
#include "engine/scene/Node.h"

class b2World;
class b2Body;
class CircleMapLayer;
class MovePlanLayer;

/// The scroll controller's mover: measures the lowest bubble, moves the screen anchor body up
/// or down by the controller's step each frame, and takes bodies away from bubbles far above the
/// lowest row (giving them back when the board comes back), so only rows near the lowest
/// bubble cost physics.
class PlanShow : public engine::Node {
public:
    /// Bubbles more than this many rows above the lowest row lose their bodies.
    static constexpr int VISIBLE_ROWS_ABOVE = 12;
    /// getLowestY looks at this many rows above the last occupied one: rows higher up have no
    /// bodies, so their pictures stand in their cells, a row's height apart, and none of them
    /// can be the lowest.
    static constexpr int LOWEST_SEARCH_ROWS = VISIBLE_ROWS_ABOVE;

    static PlanShow* create(CircleMapLayer* board, MovePlanLayer* movePlan);
    bool init(CircleMapLayer* board, MovePlanLayer* movePlan);
    const char* typeName() const override { return "PlanShow"; }

    /// Height (board coordinates) of the lowest grid bubble with a picture, 9999 when none;
    /// sets lowestRow.
    float getLowestY();
    void moveUp();
    void moveDown();
    /// The fast push-up of the opening scroll: step x 3 and every grid bubble's body taken away.
    void initMoveUp();
    void stopMove();
    void up_update(float dt);
    void down_update(float dt);
    /// Hides bubbles far above the lowest row, shows the others again. Rows that an earlier
    /// pass left asleep without bodies, and where no bubble was placed since, are not gone over
    /// again: a long level costs the rows near its lowest bubble only.
    void showVisibleBubble();
    /// A bubble entered the grid in `row`: the next pass of showVisibleBubble looks at it.
    void notePlacedInRow(int row);
    /// The last grid row holding a bubble, -1 when the grid is empty.
    int bottomRow() const;
    /// After the opening scroll: every grid bubble gets its body and picture back.
    void showBody();
    /// Every grid bubble loses its body and picture.
    void concealBody();

    CircleMapLayer* board = nullptr;
    MovePlanLayer* movePlan = nullptr;
    b2World* world = nullptr;
    b2Body* screenAnchorBody = nullptr;
    b2Body* readyAnchorBody = nullptr;
    bool movingUp = false;
    bool movingDown = false;
    int lowestRow = 0;

protected:
    using engine::Node::init; // the base set-up, run by the one above; not to be called alone
    PlanShow() = default;
    void moveAnchorBy(float metres);
    /// Rows above this one are asleep without bodies since the last showVisibleBubble pass.
    int m_settledRows = 0;
};
