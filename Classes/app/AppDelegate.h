#pragma once
#include "engine/platform/Application.h"

/// The start-up handler. The platform loop calls it: launch once the window (or the headless
/// screen) exists, background / foreground, and renderer re-initialisation after a device reset.
/// Its destructor tears the game's singletons down (destroyGameSingletons).
class AppDelegate : public engine::Application {
public:
    /// Gives the play globals their sounds at once: whatever makes them first, the first start
    /// switches the music on as it always did.
    AppDelegate();
    ~AppDelegate() override;

    /// Frees every singleton of the game's shell, data and progress code, in the order the game
    /// has always torn them down; the next use of each starts afresh. The key-value store itself
    /// is left alone. Not while a scene that uses them is running.
    static void destroyGameSingletons();
    /// Keys and controllers outside a level: the focus ring in menus and dialogs, and the
    /// controller's B as the Back key.
    void installKeys();

    /// Screen policy, first-run settings, analytics, then the menu scene in mode 0.
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    /// Textures are already reloaded by the engine; posts "event_come_to_foreground".
    void applicationDidReinitRenderer() override;
};
