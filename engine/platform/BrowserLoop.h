#pragma once
#include <memory>

#include "engine/platform/RunOptions.h"

namespace engine {

class Application;
class DesktopLoop;

/// The game in a web page (the WebAssembly build): the desktop loop's window, input and frames,
/// driven by the browser instead of a loop of our own.
///
/// One pass of the DesktopLoop runs at each of the browser's animation frames
/// (requestAnimationFrame, through emscripten_set_main_loop) and returns at once; the browser
/// sends no animation frames to a background tab, so the game pauses there (SDL reports the
/// hidden page, which sends the game to the background as a minimised window does).
///
/// The page (web/shell.html, web/pre.js) and the game call each other: the page calls
/// quorbel_back() for its on-screen Back button and quorbel_scene_json() (the scene graph as
/// SceneDump JSON, for the browser test); the game calls Module.quorbelPersist() after every
/// store flush (the save folder is copied into IndexedDB), and tells the page when it is up
/// (its loading bar goes) and when it has ended.
class BrowserLoop {
public:
    /// Opens the game in the page's canvas and hands the loop to the browser. Returns only when
    /// the game could not start (with the desktop loop's exit code); otherwise the page runs it.
    static int run(std::unique_ptr<Application> app, const RunOptions& options);

    /// The running loop's desktop half (nullptr before run()).
    static DesktopLoop* desktopLoop();
};

} // namespace engine
