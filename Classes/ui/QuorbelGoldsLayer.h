#pragma once
#include "engine/scene/Layer.h"

/// The coin reward layer, made by the host's coins-reward callback and added to the running scene at
/// z-order 10000. 0.5 s after it enters the stage it credits OpJni::_coinsReward (in the play scene
/// or the menu scene only) and shows the reward panel; it takes every touch and removes itself
/// after 4.5 s.
class QuorbelGoldsLayer : public engine::Layer {
public:
    static constexpr int Z_ORDER = 10000;

    static QuorbelGoldsLayer* create();
    bool init() override;
    const char* typeName() const override { return "QuorbelGoldsLayer"; }

    bool onTouchBegan(engine::Touch* touch) override;
    void onBackKey() override;

    /// Coins credited by this layer (0 until credited, or when the scene was neither play nor menu).
    int getCredited() const { return m_credited; }

    void onEnter() override;

protected:
    QuorbelGoldsLayer() = default;

private:
    void credit();
    void show();

    int m_credited = 0;
};
