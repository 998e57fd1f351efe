#include "engine/platform/DesktopLoop.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/input/KeyDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/Application.h"
#include "engine/platform/FrameStats.h"
#include "engine/platform/SceneDump.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/UserDefault.h"

namespace engine {

namespace {
constexpr int kDefaultWidth = 450, kDefaultHeight = 800;
constexpr int kMaxCatchUpSteps = 5;
DesktopLoop* g_current = nullptr;
// The window's own entries in the store: full screen or not, and the windowed size in points.
const char* const kKeyFullscreen = "window_fullscreen";
const char* const kKeyWidth = "window_width";
const char* const kKeyHeight = "window_height";
constexpr int kMinStoredSize = 100, kMaxStoredSize = 16384;
// A controller axis reports about a thousand positions a second; changes smaller than this
// are not worth an event.
constexpr float kAxisStep = 0.02f;

double microsBetween(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double, std::micro>(b - a).count();
}
double microsSince(std::chrono::steady_clock::time_point a) {
    return microsBetween(a, std::chrono::steady_clock::now());
}

int noDisplay(const char* why) {
    std::fprintf(stderr,
                 "quorbel: cannot open a window: %s\n"
                 "Without a display, use the headless runner: quorbel --headless (see quorbel --help).\n",
                 why);
    return 2;
}
} // namespace

DesktopLoop::DesktopLoop(const RunOptions& options) : m_options(options) {}

DesktopLoop::~DesktopLoop() {
    close();
}

DesktopLoop* DesktopLoop::current() {
    return g_current;
}

int DesktopLoop::run(Application& app) {
    int code = open(app);
    if (code != 0) {
        close();
        return code;
    }
    while (pass()) {
    }
    if (FrameStats::get().enabled() && m_renderer) {
        const Size px = m_renderer->outputPixelSize();
        std::printf("%s\n", FrameStats::get().reportLine(static_cast<int64_t>(px.width) * static_cast<int64_t>(px.height)).c_str());
        std::fflush(stdout);
    }
    if (!m_options.dumpScenePath.empty())
        SceneDump::writeFile(Director::getInstance()->getRunningScene(), m_options.dumpScenePath);
    close();
    return 0;
}

int DesktopLoop::open(Application& app) {
    m_app = &app;
    // One touch source only: no mouse events made from touches, no touches made from the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return noDisplay(SDL_GetError());
    m_videoInitialised = true;
    // SDL falls back to its invisible "offscreen" or "dummy" drivers when no display answers;
    // a window nobody can see is no window, unless those drivers were asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* wanted = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
        !(wanted && SDL_strcasecmp(wanted, driver) == 0))
        return noDisplay("no display found (is DISPLAY or WAYLAND_DISPLAY set?)");

    // --size, else the size the window had last time (kept in the store), else 450 x 800;
    // --fullscreen / --windowed, else the last choice.
    UserDefault* store = UserDefault::getInstance();
    int w = store->getIntegerForKey(kKeyWidth, kDefaultWidth);
    int h = store->getIntegerForKey(kKeyHeight, kDefaultHeight);
    if (w < kMinStoredSize || w > kMaxStoredSize || h < kMinStoredSize || h > kMaxStoredSize)
        w = kDefaultWidth, h = kDefaultHeight;
    if (m_options.width > 0) w = m_options.width, h = m_options.height;
    m_windowedSize = Size(static_cast<float>(w), static_cast<float>(h));
    const bool fullscreen =
        m_options.fullscreen || (!m_options.windowed && store->getBoolForKey(kKeyFullscreen, false));
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    m_window = SDL_CreateWindow("Quorbel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!m_window) return noDisplay(SDL_GetError());
    if (fullscreen) applyFullscreen(true);
    m_renderer = SdlRenderer::createForWindow(m_window, true);
    if (!m_renderer) return 1;
    ELOG_INFO("DesktopLoop: window %dx%d, renderer \"%s\"", w, h, m_renderer->driverName().c_str());

    // Game controllers come and go while the game runs (SDL reports those present at start as
    // added devices too).
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) m_controllersInitialised = true;
    else ELOG_INFO("DesktopLoop: no game controller support (%s)", SDL_GetError());

    const std::string& script = !m_options.replayPath.empty() ? m_options.replayPath : m_options.scriptPath;
    m_replaying = !m_options.replayPath.empty();
    // A script, a replay or a fixed number of frames (tests, pictures) drives this run.
    m_scripted = !script.empty() || m_options.frames >= 0;
    if (!script.empty()) m_script.loadFile(script);
    m_feed.setFrame(0);

    g_current = this;
    // The window runs on wall time (the headless runner and tests use the manual clock), in
    // fixed steps from the same seed as the runner: the same input gives the same game.
    Clock::useSystem();
    Random::seed(m_options.seed);
    FrameStats::get().setEnabled(m_options.frameStats);
    FrameStats::get().reset();
    Director* director = Director::getInstance();
    director->setAnimationInterval(1.0 / 60.0);
    updateFrameSize();
    if (!m_options.recordPath.empty()) {
        const Size px = director->getFrameSize();
        m_feed.startRecording(m_options.recordPath, m_options.recordHeader + "# size " +
                                                        std::to_string(static_cast<int>(px.width)) + "x" +
                                                        std::to_string(static_cast<int>(px.height)) + "\n");
    }
    if (!app.applicationDidFinishLaunching()) {
        ELOG_ERROR("DesktopLoop: the application did not launch");
        return 1;
    }
    // The game has chosen its design resolution now; map the window with it.
    updateFrameSize();
    m_launched = true;
    m_lastMs = Clock::nowMs();
    m_accumulatorMs = 0.0;
    return 0;
}

void DesktopLoop::close() {
    if (g_current == this) g_current = nullptr;
    m_feed.stopRecording(m_frames);
    for (auto& [id, pad] : m_controllers) SDL_GameControllerClose(pad);
    m_controllers.clear();
    if (m_controllersInitialised) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        m_controllersInitialised = false;
    }
    if (m_window) rememberWindow();
    m_renderer.reset();
    if (m_window) {
        SDL_DestroyWindow(m_window);
        m_window = nullptr;
    }
    if (m_videoInitialised) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        m_videoInitialised = false;
    }
}

void DesktopLoop::restartClock() {
    m_lastMs = Clock::nowMs();
    m_accumulatorMs = 0.0;
}

bool DesktopLoop::pass() {
    if (!m_renderer) return false;
    Director* director = Director::getInstance();
    if (m_background || director->isAnimationStopped()) {
        // Nothing runs in the background; wait for the event that brings the game back.
        SDL_Event e;
        if (m_waits && SDL_WaitEventTimeout(&e, 100)) handleEvent(e);
        pumpEvents();
        m_lastMs = Clock::nowMs();
        m_accumulatorMs = 0.0;
        // An end asked for just before the window lost the focus still ends the loop.
        if (director->isEndRequested()) m_quit = true;
        return !m_quit;
    }
    // A wait that ended without an event has just looked at the queue: no need to look again.
    if (!m_queueJustChecked) pumpEvents();
    m_queueJustChecked = false;
    if (director->isEndRequested()) m_quit = true;
    if (m_quit) return false;
    // Without a window manager a resize made by the game itself (full screen) may come with no
    // size event: follow the drawable's size.
    if (m_renderer->outputPixelSize() != m_lastPixelSize) updateFrameSize();

    const double interval = director->getAnimationInterval() * 1000.0;
    const int64_t now = Clock::nowMs();
    m_accumulatorMs += static_cast<double>(now - m_lastMs);
    m_lastMs = now;
    // After a stall (a breakpoint, a dragged window) skip ahead instead of racing to catch up.
    m_accumulatorMs = std::min(m_accumulatorMs, interval * kMaxCatchUpSteps);

    int steps = 0;
    while (m_accumulatorMs >= interval && !m_quit) {
        m_accumulatorMs -= interval;
        FrameControl control;
        control.frame = m_frames;
        if (m_hook) m_hook(control);
        playScript();
        const auto t0 = std::chrono::steady_clock::now();
        director->mainLoop(static_cast<float>(director->getAnimationInterval()));
        if (FrameStats::get().enabled()) FrameStats::get().addFrame(microsSince(t0));
        ++m_frames;
        m_feed.setFrame(m_frames);
        ++steps;
        if (control.stopRequested || director->isEndRequested()) m_quit = true;
        if (m_options.frames >= 0 && m_frames >= m_options.frames) m_quit = true;
    }
    if (steps > 0) draw();
    // Until the next frame is due, sleep, waking at once for input (each look at the event
    // queue costs the X server a round of messages: one wait per frame, not a poll).
    const double waitMs = interval - m_accumulatorMs - static_cast<double>(Clock::nowMs() - m_lastMs);
    // Never spin on the last millisecond: the clock counts whole milliseconds, and a frame that
    // starts a millisecond late is caught up by the accumulator.
    SDL_Event e;
    if (!m_quit && m_waits && waitMs > 0.0) {
        if (SDL_WaitEventTimeout(&e, std::max(1, static_cast<int>(std::ceil(waitMs)))))
            handleEvent(e);
        else
            m_queueJustChecked = true;
    }
    return !m_quit;
}

void DesktopLoop::runFrame() {
    Director* director = Director::getInstance();
    FrameControl control;
    control.frame = m_frames;
    if (m_hook) m_hook(control);
    playScript();
    director->mainLoop(static_cast<float>(director->getAnimationInterval()));
    ++m_frames;
    m_feed.setFrame(m_frames);
    if (control.stopRequested || director->isEndRequested()) m_quit = true;
    draw();
}

void DesktopLoop::playScript() {
    m_script.forEachAt(m_frames, [this](const InputScript::Event& e) { m_feed.deliver(e); });
}

void DesktopLoop::feed(InputScript::Kind kind, const Vec2& point) {
    if (m_replaying) return; // a replay alone drives the game
    InputScript::Event e;
    e.kind = kind;
    e.location = point;
    m_feed.deliver(e);
}

void DesktopLoop::feedKey(InputScript::Kind kind, const std::string& name, float value, bool shift, const Vec2& point) {
    if (m_replaying) return;
    InputScript::Event e;
    e.kind = kind;
    e.location = point;
    e.name = name;
    e.value = value;
    e.shift = shift;
    m_feed.deliver(e);
}

void DesktopLoop::applyFullscreen(bool on) {
    if (!m_window) return;
    const int display = std::max(0, SDL_GetWindowDisplayIndex(m_window));
    if (on) {
        if (!m_fullscreen) {
            int w = 0, h = 0;
            SDL_GetWindowSize(m_window, &w, &h);
            m_windowedSize = Size(static_cast<float>(w), static_cast<float>(h));
        }
        // First a borderless window over the whole display — what a bare X server (no window
        // manager to honour the full-screen request) shows — then the full-screen request itself.
        SDL_Rect bounds{0, 0, 0, 0};
        if (SDL_GetDisplayBounds(display, &bounds) == 0 && bounds.w > 0 && bounds.h > 0) {
            SDL_SetWindowBordered(m_window, SDL_FALSE);
            SDL_SetWindowPosition(m_window, bounds.x, bounds.y);
            SDL_SetWindowSize(m_window, bounds.w, bounds.h);
        }
        SDL_SetWindowFullscreen(m_window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        SDL_SetWindowFullscreen(m_window, 0);
        SDL_SetWindowBordered(m_window, SDL_TRUE);
        SDL_SetWindowSize(m_window, static_cast<int>(m_windowedSize.width), static_cast<int>(m_windowedSize.height));
        SDL_SetWindowPosition(m_window, SDL_WINDOWPOS_CENTERED_DISPLAY(display), SDL_WINDOWPOS_CENTERED_DISPLAY(display));
    }
    m_fullscreen = on;
    updateFrameSize();
}

void DesktopLoop::setFullscreen(bool on) {
    if (on == m_fullscreen) return;
    applyFullscreen(on);
    rememberWindow();
    // A toggle is a deliberate choice: written now, not only when the window closes.
    UserDefault::getInstance()->flush();
    if (!m_background && !Director::getInstance()->isAnimationStopped()) return;
    draw();
}

bool DesktopLoop::isFullscreenShown() const {
    return m_fullscreen;
}

void DesktopLoop::rememberWindow() {
    UserDefault* store = UserDefault::getInstance();
    const bool full = isFullscreenShown();
    if (!full) {
        int w = 0, h = 0;
        SDL_GetWindowSize(m_window, &w, &h);
        if (w >= kMinStoredSize && h >= kMinStoredSize) m_windowedSize = Size(static_cast<float>(w), static_cast<float>(h));
    }
    const int w = static_cast<int>(m_windowedSize.width), h = static_cast<int>(m_windowedSize.height);
    if (store->getBoolForKey(kKeyFullscreen, !full) == full && store->getIntegerForKey(kKeyWidth, 0) == w &&
        store->getIntegerForKey(kKeyHeight, 0) == h)
        return;
    store->setBoolForKey(kKeyFullscreen, full);
    store->setIntegerForKey(kKeyWidth, w);
    store->setIntegerForKey(kKeyHeight, h);
    store->flush();
}

void DesktopLoop::draw() {
    if (!m_renderer) return;
    Director* director = Director::getInstance();
    // Frames (m_drawnFrames, m_frames] were run since the last picture; this one shows the last.
    const bool last = m_quit;
    auto shotDue = [&](const ScreenshotRequest& shot) {
        return (shot.frame >= m_drawnFrames && shot.frame < m_frames) ||
               (last && (shot.frame < 0 || shot.frame >= m_frames));
    };
    bool anyShot = false;
    for (const auto& shot : m_options.screenshots) anyShot = anyShot || shotDue(shot);
    // The window keeps showing the last frame presented: a frame that would draw the same
    // pixels is left out (most of the time at rest the scene does not change at all).
    FrameStats& stats = FrameStats::get();
    const auto t0 = std::chrono::steady_clock::now();
    int64_t pixels = 0;
    const FramePainter::Outcome outcome = m_painter.paint(*director, *m_renderer, m_redraw || anyShot, &pixels);
    if (outcome == FramePainter::Outcome::Unchanged) {
        m_drawnFrames = m_frames;
        ++m_unchanged;
        if (stats.enabled()) stats.addUnchanged(microsSince(t0));
        return;
    }
    if (outcome == FramePainter::Outcome::Partial) m_damagedPixels += pixels;
    m_redraw = false;
    for (const auto& shot : m_options.screenshots)
        if (shotDue(shot)) m_renderer->saveScreenshot(shot.path);
    m_drawnFrames = m_frames;
    const auto t1 = std::chrono::steady_clock::now();
    m_renderer->present();
    ++m_presented;
    if (stats.enabled()) stats.addPresented(microsBetween(t0, t1), microsSince(t1), pixels);
}

void DesktopLoop::pumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e))
        handleEvent(e);
}

Vec2 DesktopLoop::windowToDesign(const Vec2& windowPoint, const Size& windowPoints, const Size& pixels) {
    const float sx = windowPoints.width > 0 ? pixels.width / windowPoints.width : 1.f;
    const float sy = windowPoints.height > 0 ? pixels.height / windowPoints.height : 1.f;
    return Director::getInstance()->convertToGL(Vec2(windowPoint.x * sx, windowPoint.y * sy));
}

Vec2 DesktopLoop::mouseToDesign(int x, int y) const {
    int ww = 0, wh = 0;
    if (m_window) SDL_GetWindowSize(m_window, &ww, &wh);
    Size pixels =
        m_renderer ? m_renderer->outputPixelSize() : Size(static_cast<float>(ww), static_cast<float>(wh));
    return windowToDesign(Vec2(static_cast<float>(x), static_cast<float>(y)),
                          Size(static_cast<float>(ww), static_cast<float>(wh)), pixels);
}

Vec2 DesktopLoop::fingerToDesign(float nx, float ny) const {
    // Finger positions are fractions of the window.
    Size pixels = m_renderer ? m_renderer->outputPixelSize() : Director::getInstance()->getFrameSize();
    return Director::getInstance()->convertToGL(Vec2(nx * pixels.width, ny * pixels.height));
}

void DesktopLoop::cancelTouch() {
    if (m_touchSource == TouchSource::None) return;
    m_touchSource = TouchSource::None;
    feed(InputScript::Kind::TouchCancelled, m_lastTouch);
}

void DesktopLoop::enterBackground() {
    if (m_background) return;
    m_background = true;
    cancelTouch();
    // Keys lifted while another window has the focus are never reported: lift them now.
    if (!m_replaying) m_feed.releaseAll();
    if (m_app) m_app->applicationDidEnterBackground();
    Director::getInstance()->stopAnimation();
}

void DesktopLoop::enterForeground() {
    if (!m_background) return;
    m_background = false;
    m_redraw = true;
    if (m_app) m_app->applicationWillEnterForeground();
    Director::getInstance()->startAnimation();
    m_lastMs = Clock::nowMs();
    m_accumulatorMs = 0.0;
}

void DesktopLoop::updateFrameSize() {
    if (!m_renderer) return;
    Size px = m_renderer->outputPixelSize();
    m_lastPixelSize = px;
    m_redraw = true; // a new size shows every pixel anew
    if (px.width <= 0 || px.height <= 0) return; // minimised windows may report 0
    // The whole drawable again (SDL keeps the old viewport when it missed the size change).
    if (SDL_Renderer* r = SDL_GetRenderer(m_window)) SDL_RenderSetViewport(r, nullptr);
    Director* d = Director::getInstance();
    if (m_launched) {
        // The scenes are laid out for the visible size chosen at launch: a resized window shows
        // that same view, scaled to fit and centred, rather than cutting it or leaving it short.
        d->fitFrameSize(px.width, px.height);
        return;
    }
    d->setFrameSize(px.width, px.height);
    d->setDesignResolutionSize(d->getDesignResolutionSize().width, d->getDesignResolutionSize().height,
                               d->getResolutionPolicy());
}

void DesktopLoop::handleEvent(const SDL_Event& e) {
    using K = InputScript::Kind;
    switch (e.type) {
    case SDL_QUIT:
        m_quit = true;
        break;

    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            // The window's close button: leave at once (SDL_QUIT may follow; nothing waits for it).
            m_quit = true;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            updateFrameSize();
            m_redraw = true;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            // The window lost some of its pixels: the next draw shows the whole frame again.
            m_redraw = true;
            // No frames run in the background, so nothing else would draw: without a compositor
            // an uncovered or resized window would show stale pixels until the game is in front
            // again. Draw the scene as it stands (it runs no frame).
            if (m_background || Director::getInstance()->isAnimationStopped()) draw();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // A script, a replay or --frames N drives the game, not the player at this window:
            // another window taking the focus does not stop it (minimising still does).
            if (m_scripted) break;
            enterBackground();
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            enterBackground();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            enterForeground();
            break;
        default:
            break;
        }
        break;

    case SDL_APP_WILLENTERBACKGROUND:
        enterBackground();
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        enterForeground();
        break;

    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        m_redraw = true;
        // Every texture the device held is gone: forget the handles so they upload again.
        TextureCache::getInstance()->reloadAllTextures();
        if (m_renderer) m_renderer->dropAllTextures();
        if (m_app) m_app->applicationDidReinitRenderer();
        break;

    case SDL_AUDIODEVICEREMOVED:
        // The speakers went away: the game carries on without sound.
        if (!e.adevice.iscapture) AudioEngine::getInstance()->handleDeviceLost();
        break;

    case SDL_KEYDOWN: {
        const SDL_Keycode sym = e.key.keysym.sym;
        const Uint16 mod = e.key.keysym.mod;
        // Ctrl+Q leaves at once, whatever the game shows (the store is written at each change).
        if (sym == SDLK_q && (mod & KMOD_CTRL)) {
            m_quit = true;
            break;
        }
        // F11 and Alt+Enter are the window's, not the game's.
        if (sym == SDLK_F11 || ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (mod & KMOD_ALT))) {
            if (!e.key.repeat) setFullscreen(!isFullscreenShown());
            break;
        }
        if (e.key.repeat) break; // held keys are held, not pressed again
        feedKey(K::KeyDown, SDL_GetKeyName(sym), 0.f, (mod & KMOD_SHIFT) != 0);
        break;
    }
    case SDL_KEYUP: {
        const SDL_Keycode sym = e.key.keysym.sym;
        if (sym == SDLK_F11) break;
        // Only keys the game saw go down are reported up (not Ctrl+Q's Q, not Alt+Enter's Enter).
        const std::string name = SDL_GetKeyName(sym);
        if (Director::getInstance()->getKeyDispatcher()->isKeyDown(name)) feedKey(K::KeyUp, name, 0.f, false);
        break;
    }

    case SDL_CONTROLLERDEVICEADDED:
        if (SDL_IsGameController(e.cdevice.which)) {
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
                if (m_controllers.count(id)) {
                    SDL_GameControllerClose(pad); // already open: SDL reports some twice
                } else {
                    m_controllers[id] = pad;
                    const char* name = SDL_GameControllerName(pad);
                    ELOG_INFO("DesktopLoop: game controller \"%s\" connected", name ? name : "?");
                }
            }
        }
        break;
    case SDL_CONTROLLERDEVICEREMOVED: {
        auto it = m_controllers.find(e.cdevice.which);
        if (it == m_controllers.end()) break;
        SDL_GameControllerClose(it->second);
        m_controllers.erase(it);
        ELOG_INFO("DesktopLoop: game controller disconnected");
        // Whatever it held is let go.
        if (!m_replaying && m_controllers.empty()) m_feed.releaseAll();
        break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const char* name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.cbutton.button));
        if (!name) break;
        feedKey(e.type == SDL_CONTROLLERBUTTONDOWN ? K::PadDown : K::PadUp, name, 0.f, false);
        break;
    }
    case SDL_CONTROLLERAXISMOTION: {
        const char* name = SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(e.caxis.axis));
        if (!name) break;
        const float value = std::clamp(static_cast<float>(e.caxis.value) / 32767.f, -1.f, 1.f);
        const float last = Director::getInstance()->getKeyDispatcher()->padAxis(name);
        if (std::fabs(value - last) < kAxisStep && !(value == 0.f && last != 0.f)) break;
        feedKey(K::PadAxis, name, value, false);
        break;
    }

    case SDL_MOUSEBUTTONDOWN:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        if (m_touchSource != TouchSource::None) break;
        m_touchSource = TouchSource::Mouse;
        m_lastTouch = mouseToDesign(e.button.x, e.button.y);
        feed(K::TouchBegan, m_lastTouch);
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        if (m_touchSource == TouchSource::None) {
            // No button down: the pointer only hovers (the game may aim with it).
            feed(K::Hover, mouseToDesign(e.motion.x, e.motion.y));
            break;
        }
        if (m_touchSource != TouchSource::Mouse) break;
        m_lastTouch = mouseToDesign(e.motion.x, e.motion.y);
        feed(K::TouchMoved, m_lastTouch);
        break;
    case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
        float notches = e.wheel.preciseY;
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
        if (notches == 0.f) break;
        int mx = 0, my = 0;
        SDL_GetMouseState(&mx, &my);
        feedKey(K::Wheel, "", std::clamp(notches, -100.f, 100.f), false, mouseToDesign(mx, my));
        break;
    }
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        if (m_touchSource != TouchSource::Mouse) break;
        m_touchSource = TouchSource::None;
        m_lastTouch = mouseToDesign(e.button.x, e.button.y);
        feed(K::TouchEnded, m_lastTouch);
        break;

    case SDL_FINGERDOWN:
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || m_touchSource != TouchSource::None) break;
        m_touchSource = TouchSource::Finger;
        m_fingerId = e.tfinger.fingerId;
        m_lastTouch = fingerToDesign(e.tfinger.x, e.tfinger.y);
        feed(K::TouchBegan, m_lastTouch);
        break;
    case SDL_FINGERMOTION:
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || m_touchSource != TouchSource::Finger ||
            e.tfinger.fingerId != m_fingerId)
            break;
        m_lastTouch = fingerToDesign(e.tfinger.x, e.tfinger.y);
        feed(K::TouchMoved, m_lastTouch);
        break;
    case SDL_FINGERUP:
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || m_touchSource != TouchSource::Finger ||
            e.tfinger.fingerId != m_fingerId)
            break;
        m_touchSource = TouchSource::None;
        m_lastTouch = fingerToDesign(e.tfinger.x, e.tfinger.y);
        feed(K::TouchEnded, m_lastTouch);
        break;
    default:
        break;
    }
}

} // namespace engine
