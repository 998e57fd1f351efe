#include "engine/platform/BrowserLoop.h"

#include <emscripten.h>

#include <string>

#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/DesktopLoop.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/SceneDump.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/UserDefault.h"

// web/library.js: tells the page the game is up.
extern "C" void quorbel_page_started();

namespace engine {

namespace {

/// What the page runs: kept for the life of the page (the browser calls into it between frames).
struct Running {
    std::unique_ptr<Application> app;
    std::unique_ptr<DesktopLoop> loop;
};
Running* g_running = nullptr;

// True while the page holds the game back for pictures still on their way.
bool g_waitingForPictures = false;

void onAnimationFrame() {
    if (g_waitingForPictures) {
        // The game stands still behind the page's spinner until every picture the last frame
        // drew has arrived; the wait does not count as play time.
        if (!Texture::takeArrivedPictures()) return;
        g_waitingForPictures = false;
        g_running->loop->restartClock();
        EM_ASM(if (Module.quorbelWaiting) Module.quorbelWaiting(false););
    }
    const bool running = g_running->loop->pass();
    if (Texture::awaitingPictures()) {
        // The frame just drawn lacks a picture: the page covers it before the browser shows it.
        g_waitingForPictures = true;
        EM_ASM(if (Module.quorbelWaiting) Module.quorbelWaiting(true););
    }
    if (running) return;
    // The game ended itself (a page has no window to close): no more frames, and the page says so.
    emscripten_cancel_main_loop();
    g_running->loop->close();
    ELOG_INFO("BrowserLoop: the game has ended");
    EM_ASM(if (Module.quorbelEnded) Module.quorbelEnded(););
}

} // namespace

DesktopLoop* BrowserLoop::desktopLoop() {
    return g_running ? g_running->loop.get() : nullptr;
}

int BrowserLoop::run(std::unique_ptr<Application> app, const RunOptions& options) {
    g_running = new Running{std::move(app), std::make_unique<DesktopLoop>(options)};
    DesktopLoop& loop = *g_running->loop;
    // Each pass returns to the browser at once: it calls the next one at its next frame.
    loop.setWaitsBetweenFrames(false);
    // The save folder lives in memory; the page copies it into IndexedDB after each write.
    UserDefault::setAfterFlushHook([] { EM_ASM(if (Module.quorbelPersist) Module.quorbelPersist();); });
    if (int code = loop.open(*g_running->app); code != 0) {
        loop.close();
        return code;
    }
    quorbel_page_started();
    // One pass per animation frame (requestAnimationFrame); this call does not return.
    emscripten_set_main_loop(onAnimationFrame, 0, 1);
    return 0;
}

} // namespace engine

extern "C" {

/// The Back key, pressed once (the page's Back button and the browser's own Back call it).
EMSCRIPTEN_KEEPALIVE void quorbel_back() {
    engine::DesktopLoop* loop = engine::BrowserLoop::desktopLoop();
    if (!loop) return;
    engine::InputScript::Event e;
    e.kind = engine::InputScript::Kind::Back;
    loop->inputFeed().deliver(e);
}

/// The running scene as SceneDump JSON (valid until the next call).
EMSCRIPTEN_KEEPALIVE const char* quorbel_scene_json() {
    static std::string text;
    text = engine::SceneDump::toJson(engine::Director::getInstance()->getRunningScene());
    return text.c_str();
}

} // extern "C"
