#pragma once
#include <string>
#include <vector>

#include "data/RowCol.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Node.h"

class CircleMapLayer;
class Circles;

namespace engine {
class Sprite;
}

/// The aim guide: dots 50 pixels apart from the launcher along the path a shot would fly,
/// creeping forward 2 pixels a frame, reflected at every side wall it meets (the bubble centre
/// turns at x = 18 and x = 702: the play column is 720 wide and a ready bubble's body has an
/// 18-pixel radius), up to END_GAP short of where the shot would touch the field, with a faint
/// ghost of the ready bubble (sprite "aim_ghost") in the cell where it would settle. No dot is
/// drawn higher than 35 pixels below the HUD's top panel, wherever the shot ends. Where the shot
/// ends comes from the line's `Predictor` — the play layer installs the one the bot aims with (a
/// flight over a copy of the grid); a line without one walks the straight points until the first
/// that is not clear of hanging bubbles or is above the board's top.
class AimLine : public engine::Node {
public:
    /// Dot sprites: enough for the longest path under the HUD (a flat bank shot up a tall screen).
    static constexpr int DOT_COUNT = 72;
    static constexpr float DOT_SPACING = 50.f;
    static constexpr float REFLECT_LOW = 18.f;
    static constexpr float REFLECT_HIGH = 702.f;
    /// The ghost's opacity (of 255).
    static constexpr int GHOST_OPACITY = 130;
    /// No dot is drawn nearer than this to where the shot touches (the ghost sits there).
    static constexpr float END_GAP = 30.f;

    /// Where a shot along a line ends.
    struct Landing {
        bool found = false;  ///< the shot settles somewhere (false: it leaves, or nothing knows)
        float length = 0.f;  ///< distance flown along the unfolded straight line to its touch
        RowCol cell;         ///< the free cell it settles in
    };
    /// What tells the line where a shot ends.
    class Predictor {
    public:
        virtual ~Predictor() = default;
        /// A shot of `shot` (the ready bubble; null: a plain bubble) fired from `from` at
        /// `angleDeg` degrees from the horizontal over `board` as it is now.
        virtual Landing predict(const CircleMapLayer& board, const Circles* shot, const engine::Vec2& from,
                                float angleDeg) = 0;
    };

    static AimLine* create();
    bool init() override;
    const char* typeName() const override { return "AimLine"; }
    /// Adds `"points"` (the shown dots' world positions) and `"landing": [row, col]` (the
    /// predicted cell, [-1, -1] when none) to the scene dump.
    void describe(std::string& jsonMembers) const override;

    const engine::Vec2& getBallPoint() const { return BallPoint; }
    const engine::Vec2& getCuePoint() const { return CuePoint; }
    void setCuePoint(const engine::Vec2& p) { CuePoint = p; }
    bool getDrawing() const { return Drawing; }
    void setDrawing(bool d) { Drawing = d; }
    /// Not owned; null goes back to the straight walk.
    void setPredictor(Predictor* p) { predictor = p; }

    /// Binds the line to its board and creates the red dots and the ghost on it.
    void SetMapLayer(CircleMapLayer* board);
    /// Hides the line and gives its dots the colour of `bubble` ("line/qev_hong.png" for
    /// rainbow, bomb and fireball, else "line/<armatureName>.png"), the ghost its picture.
    void changeColor(Circles* bubble);
    /// Looks the dots' picture for bubbles drawn by `armatureName` up now (the board does for
    /// the kinds its launcher may hold), so that changeColor finds it cached.
    void preparePicture(const std::string& armatureName);
    /// Per-frame refresh.
    void upLine();
    /// Position of dot i (with the creeping offset) along the current line, reflected at every wall.
    engine::Vec2 getLinePos(int i) const;
    /// Centre of the free cell where a shot along the current line would land; (0, 0) when none.
    engine::Vec2 getContentPos() const;
    /// The same for a line from ready position 1 towards `target` (board point); the line's own
    /// state is untouched.
    engine::Vec2 getContentPos(const engine::Vec2& target) const;
    /// Where a shot from `from` towards `to` ends (the predictor's answer, or the straight walk).
    Landing landingAlong(const engine::Vec2& from, const engine::Vec2& to) const;
    /// x reflected once at the walls (x > 702 -> 1404 - x, x < 18 -> 36 - x).
    static float reflectOnce(float x);
    /// x of a shot's centre on the unfolded straight line `x`, reflected at the walls as often
    /// as it takes (a shot bounces off every wall it meets); `bounces` receives how often.
    static float reflectAll(float x, int& bounces);

    const std::vector<engine::Sprite*>& getDots() const { return dots; }
    /// The ghost of the ready bubble in the landing cell (shown while the line is).
    engine::Sprite* getGhost() const { return ghost; }
    /// The cell the shown line ends in ((-1, -1) when none).
    const RowCol& getLanding() const { return landing; }
    /// Dots shown this frame (the first ones of `getDots()`).
    int getShownDots() const { return shownDots; }
    /// Wall reflections on the shown part of the line.
    int getShownBounces() const { return shownBounces; }

protected:
    AimLine() = default;
    ~AimLine() override;
    void makeDots(const std::string& picture);
    void hideFrom(int first);
    void hideAll();
    Landing straightWalk(const engine::Vec2& from, const engine::Vec2& to) const;

    /// What the line keeps clear of, collected once per line (storage kept between frames).
    mutable std::vector<engine::Vec2> obstacles;
    engine::Vec2 BallPoint;
    engine::Vec2 CuePoint;
    bool Drawing = false;
    std::vector<engine::Sprite*> dots; // children of the board layer (retained by it)
    engine::Sprite* ghost = nullptr;   // child of the board layer
    int dotOffset = 0;
    int shownDots = 0;
    int shownBounces = 0;
    RowCol landing;
    std::string dotPicture;
    std::string nextPicture; // changeColor's working name, kept for its storage
    std::string ghostPicture;
    CircleMapLayer* board = nullptr;   // not owned
    Predictor* predictor = nullptr;    // not owned
};
