#pragma once
#include <memory>

#include "engine/scene/Layer.h"
#include "kit/SceneRouter.h"

class b2World;
class b2Draw;
class CirsetOutLayer;
class LandingGuide;
namespace engine {
class Scene;
class Sprite;
}

/// The play scene's layer (tag 41): makes the Box2D world of one level attempt (gravity
/// GRAVITY_PLAY, sleeping, continuous collision) and its debug-draw object (attached, never
/// drawn), shows the background and, on wide screens, two dimming side bars, and routes the
/// tick, touches and the Back key into the play layer (tag 39). The board steps the world and
/// deletes it in its own destructor (the play layer hands it over at creation); the scene
/// deletes it only when no play layer was ever made.
class CirSetOutScene : public engine::Layer {
public:
    static constexpr int TAG = SceneRouter::PLAY_SCENE_TAG;
    static constexpr int TAG_PLAY_LAYER = 39; // CirsetOutLayer::TAG_PLAY_LAYER
    /// Name of the empty sprite under the play layer where some combo animations are placed.
    static constexpr const char* UNDERLAY_NAME = SceneRouter::PLAY_SCENE_UNDERLAY;

    /// Reports the level start to analytics, then a new scene holding a new play scene layer.
    static engine::Scene* scene();
    static CirSetOutScene* create();
    bool init() override;
    /// The level being played is kept while its scene runs (PlayResume: a reloaded page opens
    /// the map at it).
    void onEnter() override;
    void onExit() override;

    void update(float dt) override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;
    void onBackKey() override;

    /// The world; after the play layer has gone it may already be deleted, so only use it while
    /// the play layer lives.
    b2World* getWorld() const { return m_world; }
    CirsetOutLayer* getPlayLayer() const { return m_playLayer; }
    engine::Sprite* getUnderlay() const { return m_underlay; }

protected:
    CirSetOutScene();
    ~CirSetOutScene() override;

private:
    b2World* m_world = nullptr; // owned by the board once handed over
    bool m_worldHandedOver = false;
    std::unique_ptr<b2Draw> m_debugDraw;
    CirsetOutLayer* m_playLayer = nullptr; // child, owned through the scene graph
    std::unique_ptr<LandingGuide> m_landingGuide; // where the board's aim line ends
    engine::Sprite* m_underlay = nullptr;  // child
};
