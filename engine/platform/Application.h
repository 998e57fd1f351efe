#pragma once

namespace engine {

/// The game's side of the platform: the loop calls these, on the one game thread.
class Application {
public:
    virtual ~Application() = default;
    /// Once the window (or the headless screen) exists: set up and run the first scene.
    virtual bool applicationDidFinishLaunching() = 0;
    /// Focus lost or minimised.
    virtual void applicationDidEnterBackground() = 0;
    /// Restored.
    virtual void applicationWillEnterForeground() = 0;
    /// The render device was lost and re-created: textures are reloaded by the engine first.
    virtual void applicationDidReinitRenderer() {}
};

} // namespace engine
