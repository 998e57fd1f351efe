#pragma once
#include <vector>

#include "engine/base/Vec2.h"
#include "engine/scene/Node.h"

class CircleMapLayer;
class Circles;

namespace engine {
class Sprite;
}

/// The dotted aim line: 21 dots (indices 0..20, children of the board layer) 50 pixels apart
/// from the launcher towards the touch, creeping forward 2 pixels a frame and reflected once at
/// the side walls (the bubble centre turns at x = 18 and x = 702: the play column is 720 wide
/// and a ready bubble's body has an 18-pixel radius). It ends below the HUD's top panel, at the
/// first point that is not clear of hanging bubbles, or where a second reflection would be
/// needed. Only the first SHOWN_DOTS are ever shown: the last two stay hidden.
class AimLine : public engine::Node {
public:
    static constexpr int DOT_COUNT = 21;
    /// Dots 0..SHOWN_DOTS-1 may show; the line's last two dots never do.
    static constexpr int SHOWN_DOTS = 19;
    static constexpr float DOT_SPACING = 50.f;
    static constexpr float REFLECT_LOW = 18.f;
    static constexpr float REFLECT_HIGH = 702.f;

    static AimLine* create();
    bool init() override;
    const char* typeName() const override { return "AimLine"; }

    const engine::Vec2& getBallPoint() const { return BallPoint; }
    void setBallPoint(const engine::Vec2& p) { BallPoint = p; }
    const engine::Vec2& getCuePoint() const { return CuePoint; }
    void setCuePoint(const engine::Vec2& p) { CuePoint = p; }
    bool getDrawing() const { return Drawing; }
    void setDrawing(bool d) { Drawing = d; }

    /// Binds the line to its board and creates the first 21 red dots on it.
    void SetMapLayer(CircleMapLayer* board);
    /// Hides the line and gives its dots the colour of `bubble` ("line/qev_hong.png" for
    /// rainbow, bomb and fireball, else "line/<armatureName>.png"): the same dots, hidden at
    /// the origin, as new ones would be.
    void changeColor(Circles* bubble);
    /// Looks the dots' picture for bubbles drawn by `armatureName` up now (the board does for
    /// the kinds its launcher may hold), so that changeColor finds it cached.
    void preparePicture(const std::string& armatureName);
    /// Per-frame refresh.
    void upLine();
    /// Position of dot i (with the creeping offset), reflected once.
    engine::Vec2 getLinePos(int i) const;
    /// Centre of the free cell where a shot along the current line would land.
    engine::Vec2 getContentPos() const;
    /// The same for a line from ready position 1 towards `target` (board point); the line's own
    /// state is untouched. The bot aims with it.
    engine::Vec2 getContentPos(const engine::Vec2& target) const;
    /// x reflected once at the walls (x > 702 -> 1404 - x, x < 18 -> 36 - x).
    static float reflectOnce(float x);
    /// x of a shot's centre on the unfolded straight line `x`, reflected at the walls as often
    /// as it takes (a shot bounces off every wall it meets); `bounces` receives how often.
    static float reflectAll(float x, int& bounces);

    const std::vector<engine::Sprite*>& getDots() const { return dots; }
    int getDotOffset() const { return dotOffset; }
    /// The picture the dots use now.
    const std::string& getDotPicture() const { return dotPicture; }

protected:
    AimLine() = default;
    ~AimLine() override;
    void makeDots(const std::string& picture);
    void hideFrom(int first);
    engine::Vec2 contentPosAlong(const engine::Vec2& from, const engine::Vec2& to) const;

    /// What the line keeps clear of, collected once per line (storage kept between frames).
    mutable std::vector<engine::Vec2> obstacles;
    engine::Vec2 BallPoint;
    engine::Vec2 CuePoint;
    bool Drawing = false;
    std::vector<engine::Sprite*> dots; // children of the board layer (retained by it)
    int dotCount = DOT_COUNT - 1;
    int dotOffset = 0;
    std::string dotPicture;
    std::string nextPicture; // changeColor's working name, kept for its storage
    CircleMapLayer* board = nullptr;   // not owned
};
