#pragma once
#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

/// The loading screen between the level map and a level: a scene of its own that replaces itself
/// with the menu scene in mode 1 (GlobalData giftOrGame set) or with a new play scene, then clears
/// giftOrGame. It stays as long as the host asks (`HostBridge::loadingScreenSeconds`, counted in
/// ticks of 0.1 s: a phone's 2 s are 20 ticks); on the desktop and in the browser it goes on at
/// the next frame, so it shows only while the next scene is built. It takes every touch and
/// ignores the Back key.
class QuorbelActing : public engine::Layer {
public:
    static constexpr float TICK = 0.1f;
    /// With a 2 s host, the tick that brings the counter above this value ends the screen (the 20th).
    static constexpr int LAST_TICK = 19;
    /// The tick that ends the screen for a host that holds it `seconds` (-1: the first, at once).
    static int lastTickFor(float seconds);

    static QuorbelActing* create();
    /// A new scene holding only a new loading screen (what every caller runs).
    static engine::Scene* scene();
    bool init() override;
    const char* typeName() const override { return "QuorbelActing"; }

    int getLoadNum() const { return m_loadNum; }
    void setLoadNum(int n) { m_loadNum = n; }

    bool onTouchBegan(engine::Touch* touch) override;
    void onBackKey() override;

    void onEnter() override;
    void onExit() override;

protected:
    QuorbelActing() = default;

private:
    void tick(float dt);

    int m_loadNum = 0;
    int m_lastTick = LAST_TICK;
    bool m_done = false;
};
