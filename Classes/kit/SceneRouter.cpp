/*
 * Forwards each request for a scene or a level to a std::function in one shared table. Every slot
 * is tested first, because calling an empty std::function throws.
 */
#include "kit/SceneRouter.h"

SceneRouter::Routes& SceneRouter::routes() {
    static Routes routes;
    return routes;
}

engine::Scene* SceneRouter::menuScene(int mode) { return routes().menuScene ? routes().menuScene(mode) : nullptr; }

engine::Scene* SceneRouter::playScene() { return routes().playScene ? routes().playScene() : nullptr; }

engine::Scene* SceneRouter::editorScene() { return routes().editorScene ? routes().editorScene() : nullptr; }

void SceneRouter::editNewLevel(bool backToMyLevels) {
    if (routes().editNewLevel) routes().editNewLevel(backToMyLevels);
}

// False means either that no route is set or that the route itself failed; callers cannot tell the
// two apart.
bool SceneRouter::editLevelFile(const std::string& path) {
    return routes().editLevelFile && routes().editLevelFile(path);
}

bool SceneRouter::playLevelFile(const std::string& path, int number, CustomLevels::Return back) {
    return routes().playLevelFile && routes().playLevelFile(path, number, back);
}

void SceneRouter::loadSharedContent() {
    if (routes().loadSharedContent) routes().loadSharedContent();
}

bool SceneRouter::menuLoaded() { return routes().menuLoaded && routes().menuLoaded(); }
