#pragma once
#include <functional>
#include <string>

#include "progress/CustomLevels.h"

namespace engine {
class Scene;
}

/// The one way between the game's scenes for the rooms below app/: the menus, the editor, the
/// play layer and the bot ask it for a scene, and app/ fills its routes at start-up
/// (installSceneRoutes, app/SceneRoutes.h) with the scenes it makes. Unfilled (a test or a tool
/// without the start-up), a scene asked for is null, which the director ignores, and nothing
/// else happens.
class SceneRouter {
public:
    /// Tags of the scenes' top layers, the running scene's child: the play scene's
    /// (CirSetOutScene) and the menu scene's (SoleScene); the play layer is the play scene
    /// layer's child CirsetOutLayer::TAG_PLAY_LAYER.
    static constexpr int PLAY_SCENE_TAG = 41;
    static constexpr int MENU_SCENE_TAG = 42;
    /// The name of the play scene layer's underlay sprite (what the score's star flights draw on).
    static constexpr const char* PLAY_SCENE_UNDERLAY = "underlay";
    /// The menu scene's modes: start screen, level map, the player's own levels.
    static constexpr int MENU_START = 0;
    static constexpr int MENU_MAP = 1;
    static constexpr int MENU_MY_LEVELS = 3;

    struct Routes {
        /// A new menu scene in `mode` (SoleScene::scene).
        std::function<engine::Scene*(int mode)> menuScene;
        /// A new play scene for the current level (CirSetOutScene::scene).
        std::function<engine::Scene*()> playScene;
        /// A new level editor scene over what the editor holds (LevelEditorScene::scene).
        std::function<engine::Scene*()> editorScene;
        /// Opens the editor on a new empty level; Back leads to My levels when `backToMyLevels`,
        /// else to the start screen.
        std::function<void(bool backToMyLevels)> editNewLevel;
        /// Opens the editor on a level file (Back leads to My levels); false when the file
        /// cannot be read.
        std::function<bool(const std::string& path)> editLevelFile;
        /// Plays a level file (openLevelFile, app/LevelLauncher.h).
        std::function<bool(const std::string& path, int number, CustomLevels::Return back)> playLevelFile;
        /// Loads what the menus, the editor and the play scene share (SoleScene::loadSharedContent).
        std::function<void()> loadSharedContent;
        /// True when the running scene is the menu scene and its loading is done.
        std::function<bool()> menuLoaded;
    };
    static Routes& routes();

    // The routes, each doing nothing (null, false) while unfilled.
    static engine::Scene* menuScene(int mode);
    static engine::Scene* playScene();
    static engine::Scene* editorScene();
    static void editNewLevel(bool backToMyLevels);
    static bool editLevelFile(const std::string& path);
    static bool playLevelFile(const std::string& path, int number, CustomLevels::Return back);
    static void loadSharedContent();
    static bool menuLoaded();
};
