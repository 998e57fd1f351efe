#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/platform/FrameControl.h"
#include "engine/platform/InputFeed.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/RunOptions.h"
#include "engine/platform/FramePainter.h"

union SDL_Event;
struct SDL_Window;
struct _SDL_GameController;

namespace engine {

class Application;
class SdlRenderer;

/// The desktop game: a resizable, HiDPI-aware portrait window ("Quorbel", 450x800 points unless
/// --size or --fullscreen), drawn with the SdlRenderer.
///
/// Input: the left mouse button and SDL finger events become touch id 0 (only one source at a
/// time; SDL's synthetic mouse-from-touch and touch-from-mouse events are ignored so a touch is
/// never counted twice); the mouse moving with no button down is a hover; keys and game
/// controllers (hot-plugged) go to the KeyDispatcher, where Escape and AC_BACK are the Back key.
/// Ctrl+Q and the close button end the loop; F11 and Alt+Enter toggle full screen. Every input
/// passes an InputFeed (--record writes it); with --script or --replay the file's events are
/// delivered at their frames (a replay takes no live input). Focus loss or minimising calls
/// applicationDidEnterBackground and stops the Director's animation; focus or restore brings
/// them back. A render-device reset drops every texture handle and calls
/// applicationDidReinitRenderer. While in the background an exposed window is redrawn as it
/// stands (no frame runs). A resize reports the new pixel size to the Director and
/// re-applies the design resolution policy the game chose. A lost audio output device switches
/// the sound to the silent backend.
///
/// Frames are fixed 1/60 s steps run from an accumulator of elapsed time (at most 5 steps of
/// catch-up per pass); the scene is drawn once after the steps of each pass.
class DesktopLoop {
public:
    explicit DesktopLoop(const RunOptions& options);
    ~DesktopLoop();
    DesktopLoop(const DesktopLoop&) = delete;
    DesktopLoop& operator=(const DesktopLoop&) = delete;

    void setFrameHook(FrameHook hook) { m_hook = std::move(hook); }
    /// Whether pass() sleeps until the next frame is due (the default). The browser calls one
    /// pass per animation frame and needs each to return at once.
    void setWaitsBetweenFrames(bool waits) { m_waits = waits; }
    /// Time starts again from now: the passes after a hold (the browser's wait for pictures)
    /// do not catch up on it.
    void restartClock();

    /// open(), then passes until the window closes (or --frames N ran), then close().
    /// Exit code: 0; 1 when the application or the renderer failed; 2 without a display.
    int run(Application& app);

    /// Initialises SDL video, opens the window and its renderer and launches `app`.
    /// Returns 0 or the exit code run() would give.
    int open(Application& app);
    /// One pass: pending window events, the frames that are due, a draw. False once the loop
    /// should end (window closed, frame limit reached).
    bool pass();
    /// Polls and handles all pending SDL events.
    void pumpEvents();
    /// Handles one SDL event (public so tests can feed synthetic events).
    void handleEvent(const SDL_Event& event);
    /// Runs exactly one frame now (hook, Director::mainLoop) and draws it.
    void runFrame();
    /// Draws the running scene and shows it; saves the screenshots due at this frame. A frame
    /// that would show exactly what the window shows already is not drawn again (see
    /// SignatureRenderer) unless the window needs its pixels back (exposed, resized, back from
    /// the background).
    void draw();
    /// Frames presented, and frames left out because nothing on the screen changed.
    int64_t framesPresented() const { return m_presented; }
    int64_t framesUnchanged() const { return m_unchanged; }
    int64_t damagedPixels() const { return m_damagedPixels; }
    /// Destroys renderer and window and quits SDL video.
    void close();

    /// Window point (top-left origin, y down, in window points) to design point, with the
    /// window's size in points and the renderer's output size in pixels (they differ on HiDPI).
    static Vec2 windowToDesign(const Vec2& windowPoint, const Size& windowPoints, const Size& pixels);

    SDL_Window* window() const { return m_window; }
    SdlRenderer* renderer() const { return m_renderer.get(); }
    bool isInBackground() const { return m_background; }
    /// Full screen: the whole display, letterboxed portrait (also without a window manager, as a
    /// borderless window of the display's size). The choice and the windowed size are kept in
    /// the store; F11 and Alt+Enter toggle it.
    void setFullscreen(bool on);
    bool isFullscreenShown() const;
    /// The input of this window's session (what --record writes).
    InputFeed& inputFeed() { return m_feed; }
    int64_t framesRun() const { return m_frames; }
    /// The running loop (nullptr when none is open).
    static DesktopLoop* current();

private:
    enum class TouchSource { None, Mouse, Finger };
    void updateFrameSize();
    void enterBackground();
    void enterForeground();
    void cancelTouch();
    Vec2 mouseToDesign(int x, int y) const;
    Vec2 fingerToDesign(float nx, float ny) const;
    void playScript();
    void feed(InputScript::Kind kind, const Vec2& point);
    void feedKey(InputScript::Kind kind, const std::string& name, float value, bool shift, const Vec2& point = Vec2());
    void applyFullscreen(bool on);
    void rememberWindow();

    RunOptions m_options;
    FrameHook m_hook;
    Application* m_app = nullptr;
    SDL_Window* m_window = nullptr;
    std::unique_ptr<SdlRenderer> m_renderer;
    bool m_videoInitialised = false;
    bool m_quit = false;
    bool m_background = false;
    bool m_launched = false; ///< after launch, resizes keep the laid-out view (letterboxed)
    TouchSource m_touchSource = TouchSource::None;
    int64_t m_fingerId = 0;
    Vec2 m_lastTouch;
    int64_t m_frames = 0;
    InputFeed m_feed;
    InputScript m_script;
    bool m_replaying = false;
    bool m_scripted = false; ///< --script, --replay or --frames N drives the run
    bool m_fullscreen = false;
    Size m_windowedSize;
    Size m_lastPixelSize; ///< the drawable's size at the last updateFrameSize
    bool m_controllersInitialised = false;
    std::map<int32_t, _SDL_GameController*> m_controllers; ///< open controllers by joystick instance id
    int64_t m_drawnFrames = 0; ///< frames run before the last draw
    FramePainter m_painter;
    bool m_queueJustChecked = false; ///< the last wait timed out: the event queue is empty
    bool m_waits = true;
    int64_t m_damagedPixels = 0; ///< drawn again in partial frames (a measure of the work saved)
    bool m_redraw = true; ///< the next draw presents even when the signature matches
    int64_t m_presented = 0, m_unchanged = 0;
    int64_t m_lastMs = 0;
    double m_accumulatorMs = 0.0;
};

} // namespace engine
