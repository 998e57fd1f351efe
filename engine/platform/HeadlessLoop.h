#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/platform/FrameControl.h"
#include "engine/platform/FramePainter.h"
#include "engine/platform/InputFeed.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/RunOptions.h"

namespace engine {

class Application;
class SdlRenderer;

/// The headless runner (`quorbel --headless`): no window, no display. It switches the Clock to
/// manual time, seeds the random source, sets the simulated screen (720x1280 unless --size),
/// launches the application and runs frames of exactly 1/60 s as fast as the machine allows:
///
///     frame hook → scripted input of the frame → Director::mainLoop(1/60) → picture if wanted
///
/// Pictures come from SDL's software renderer on an offscreen surface, drawn only on frames that
/// a screenshot asks for; with --frame-stats every frame is drawn as the window draws it (only
/// what changed, into the kept surface) and timed. At the end it writes the scene dump (SceneDump) and prints
/// "frames: N, simulated fps: R". Without --frames it runs 600 frames; with runUntilStopped()
/// it runs until a frame hook asks to stop, or the safety cap.
class HeadlessLoop {
public:
    explicit HeadlessLoop(const RunOptions& options);
    ~HeadlessLoop();

    void setFrameHook(FrameHook hook) { m_hook = std::move(hook); }
    /// Runs until the frame hook calls requestStop() (or stop() is called), at most `safetyCap` frames.
    void runUntilStopped(int64_t safetyCap = 216000);
    /// Ends the run after the current frame (from a callback inside the frame).
    void stop() { m_stopRequested = true; }

    /// Sets up, launches `app` and runs the frames. Returns the process exit code: 0, or 1 when
    /// the application did not launch.
    int run(Application& app);

    struct Result {
        int64_t frames = 0;        ///< frames run
        double simulatedFps = 0.0; ///< frames per second of wall time
        double wallSeconds = 0.0;
        int screenshotsWritten = 0;
        int screenshotsFailed = 0;
        bool sceneDumpWritten = false;
    };
    const Result& result() const { return m_result; }
    /// The summary line printed at the end.
    std::string summaryLine() const;
    /// Whether to print the summary line on stdout (on by default; tests switch it off).
    void setPrintSummary(bool on) { m_printSummary = on; }

    /// The running loop (nullptr outside run()).
    static HeadlessLoop* current();

private:
    bool drawAndSave(const std::string& path);
    bool ensureRenderer();
    /// --frame-stats: draws the frame as the window would (what changed only), timed.
    void paintFrame();

    RunOptions m_options;
    FrameHook m_hook;
    InputScript m_script;
    InputFeed m_feed;
    std::unique_ptr<SdlRenderer> m_renderer; // made on the first picture
    FramePainter m_painter;
    bool m_painted = false;
    bool m_untilStopped = false;
    int64_t m_safetyCap = 0;
    bool m_stopRequested = false;
    bool m_printSummary = true;
    Result m_result;
};

} // namespace engine
