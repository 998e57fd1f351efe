#pragma once
#include <string>

#include "engine/scene/Layer.h"

namespace engine {
class Label;
class Node;
class Scene;
class Sprite;
} // namespace engine

/// The engine demo (`--demo core`, and the default until the game's own start-up is in): a ring
/// of bubbles turning and pulsing (actions), a launcher that fires a bubble at where the finger
/// lifts (touches), bubbles dropping from the top twice a second (a timer) and counters. The Back
/// key flashes the background. Pictures are made in code, so it runs with an empty resource tree.
class DemoScene : public engine::Layer {
public:
    /// A scene holding one DemoScene layer (autoreleased).
    static engine::Scene* createScene();
    static DemoScene* create();
    bool init() override;
    const char* typeName() const override { return "DemoScene"; }

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;
    void onBackKey() override;
    void describe(std::string& jsonMembers) const override;

    int getShots() const { return m_shots; }
    int getDrops() const { return m_drops; }
    int getBackPresses() const { return m_backPresses; }

private:
    void dropBubble();
    void fireAt(const engine::Vec2& target);
    void refreshCounters();

    engine::Node* m_background = nullptr; // child
    engine::Sprite* m_marker = nullptr;   // child: follows the finger
    engine::Sprite* m_launcher = nullptr; // child
    engine::Label* m_counters = nullptr;  // child; null without a font
    int m_shots = 0;
    int m_drops = 0;
    int m_backPresses = 0;
};
