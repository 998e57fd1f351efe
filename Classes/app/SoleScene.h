#pragma once
#include "ui/UiDelegate.h"
#include "engine/scene/Layer.h"
#include "kit/SceneRouter.h"

namespace engine {
class Scene;
}
class QuorbelStart;
class GoGameLayer;
class InteractiveReward;

/// The menu scene's layer (tag 42): a loading screen first (catalogues, animation files and the
/// music are loaded 0.2 s in), then the start screen (mode 0), the level map (1), the level
/// map with its level-start dialog (2) or the list of the player's own levels (3). It receives the UiDelegate requests of its screens.
class SoleScene : public engine::Layer, public UiDelegate {
public:
    static constexpr int TAG = SceneRouter::MENU_SCENE_TAG;
    static constexpr int TAG_LOADING_BG = 2233;
    static constexpr int Z_VIDEO_OFFER = 35;
    /// The mode that opens the level map on the list of the player's own levels.
    static constexpr int MODE_MY_LEVELS = SceneRouter::MENU_MY_LEVELS;

    /// A new scene holding a new menu scene layer for `mode`.
    static engine::Scene* scene(int mode);
    static SoleScene* create(int mode);
    bool initWithMode(int mode);

    /// Builds the screen for the mode (0 start screen, 1 map, 2 map + level-start dialog).
    void initCurrentUi(int mode);
    void removeThisNode(int requestCode, engine::Node* sender) override;
    void addVideoLoadFailLayer() override {}
    void onBackKey() override;
    void onExit() override;

    /// The loading step: shared content, then the music; sets loaded. Runs once, 0.2 s in.
    void loadingStep();
    /// The content every scene needs: the three catalogues (read once per run) and the
    /// animation files of every catalogue row and of the fixed effects, registered with the
    /// animation data manager. A way into a level that skips the menu scene calls it first.
    static void loadSharedContent();
    /// Every 0.1 s until loaded: then the loading screen goes and the screen is built.
    void checkLoadFinished();

    bool isLoaded() const { return m_loaded; }
    QuorbelStart* getStartLayer() const { return m_startLayer; }
    GoGameLayer* getMapLayer() const override { return m_mapLayer; }
    InteractiveReward* getVideoOfferLayer() const { return m_videoOfferLayer; }

protected:
    SoleScene() = default;
    ~SoleScene() override = default;

private:
    void showStartScreen();
    void showLevelMap(bool withLevelStart);
    void showMyLevels();

    int m_mode = 0;
    bool m_loaded = false;
    // Children of this layer (owned through the scene graph), or null.
    QuorbelStart* m_startLayer = nullptr;
    GoGameLayer* m_mapLayer = nullptr;
    InteractiveReward* m_videoOfferLayer = nullptr;
    engine::Node* m_currentScreen = nullptr;
};
