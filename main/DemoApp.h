#pragma once
#include <functional>

#include "engine/platform/Application.h"

namespace engine {
class Scene;
}

/// A small application that runs one demo scene: the start-up picks the screen policy as the
/// game does (fixed width on screens taller than 1.6 times their width, else fixed height, on the
/// 720 x 1280 design screen) and runs the scene the factory makes.
class DemoApp : public engine::Application {
public:
    using SceneFactory = std::function<engine::Scene*()>;
    explicit DemoApp(SceneFactory factory);

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void applicationDidReinitRenderer() override;

private:
    SceneFactory m_factory;
};
