#pragma once
#include "engine/input/KeyEvent.h"
#include "engine/scene/Node.h"

class CirsetOutLayer;
class CircleMapLayer;
namespace engine {
class Widget;
}

/// The keyboard, the game controller and the hovering mouse in a level, as a player's hands.
///
/// While no dialog is open: Left/Right, A/D, the d-pad or the left stick turn the aim (held
/// keys speed up, the stick turns as far as it is pushed) and the aim line shows; Space, Up,
/// Enter or the controller's A fire along it; Tab, Down or X swap the ready bubbles; 1, 2 and 3
/// load the bomb, the fireball and the rainbow bubble (Y loads the next skill in stock); P or
/// Start pause. The mouse moving above the launcher with no button pressed shows the aim line
/// towards it (a click then fires there, the way a finger's tap does). Every action goes
/// through the same board and HUD calls as a touch: the same rules, sounds and counts.
/// A child of the play scene layer; it listens only while on the stage.
class KeyboardPlay : public engine::Node {
public:
    /// Aim limits and speeds, in degrees from straight up and degrees per second.
    static constexpr float MAX_ANGLE = 72.f;
    static constexpr float TURN_START = 30.f, TURN_MAX = 150.f, TURN_ACCELERATION = 160.f;
    static constexpr float STICK_TURN = 120.f, STICK_DEAD_ZONE = 0.2f;
    /// Distance of the aim point from the launcher (design units).
    static constexpr float AIM_REACH = 700.f;

    static KeyboardPlay* create(CirsetOutLayer* playLayer);
    const char* typeName() const override { return "KeyboardPlay"; }

    /// The key handler (true when the key was the level's).
    bool onKey(const engine::KeyEvent& event);
    void onHover(const engine::Vec2& designPoint);
    void update(float dt) override;
    void onEnter() override;
    void onExit() override;

    float getAngle() const { return m_angle; }
    /// Keys act on the board only while no dialog is open and the level takes input.
    bool boardHasKeys() const;

private:
    explicit KeyboardPlay(CirsetOutLayer* playLayer) : m_play(playLayer) {}
    CircleMapLayer* board() const;
    /// The aim point for the current angle, in board coordinates.
    engine::Vec2 aimPoint() const;
    void showAim();
    void fire();
    void tapHud(const char* widgetName);
    void nextSkill();

    CirsetOutLayer* m_play; // weak: the play layer beside this node in the play scene layer
    float m_angle = 0.f;    // degrees, positive to the right
    float m_heldFor = 0.f;  // seconds the turn keys have been held
    bool m_aiming = false;
};
