#pragma once
#include "engine/platform/Application.h"

/// The start-up handler. The platform loop calls it: launch once the window (or the headless
/// screen) exists, background / foreground, and renderer re-initialisation after a device reset.
/// Its destructor tears the game's singletons down in a fixed order.
class AppDelegate : public engine::Application {
public:
    AppDelegate() = default;
    ~AppDelegate() override;

    /// Screen policy, first-run settings, analytics, then the menu scene in mode 0.
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    /// Textures are already reloaded by the engine; posts "event_come_to_foreground".
    void applicationDidReinitRenderer() override;
};
