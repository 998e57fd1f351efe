/*
 * Plays an application through a fixed-step loop with no window and collects the outcome in
 * m_result. run() sets the clock, the random seed, the screen size and the input before it
 * launches the application, since launch code may already depend on them. Each pass of the loop
 * then goes from the hook through the input and the Director to the pictures. The renderer is made
 * by the first call that needs one and is kept until run() ends, so paintFrame() and drawAndSave()
 * share one surface. Timings go to the single FrameStats object, which is reset at the start of a
 * run.
 */
#include "engine/platform/HeadlessLoop.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/Application.h"
#include "engine/platform/FrameStats.h"
#include "engine/platform/SceneDump.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
// At 1/60 s a frame, 600 frames are ten seconds of simulated time.
constexpr int64_t kDefaultFrames = 600;
constexpr int kDefaultWidth = 720, kDefaultHeight = 1280;
// Not owned. run() sets it and clears it on both of its returns.
HeadlessLoop* g_current = nullptr;
} // namespace

HeadlessLoop::HeadlessLoop(const RunOptions& options) : m_options(options) {}
HeadlessLoop::~HeadlessLoop() {
    // Clears the pointer only if it is this loop's own, so destroying one loop does not hide
    // another that is running.
    if (g_current == this) g_current = nullptr;
}

HeadlessLoop* HeadlessLoop::current() {
    return g_current;
}

void HeadlessLoop::runUntilStopped(int64_t safetyCap) {
    // This takes precedence over RunOptions::frames: run() then uses the cap as its limit.
    m_untilStopped = true;
    // A cap of 0 or less becomes 1, so at least one frame can run.
    m_safetyCap = std::max<int64_t>(1, safetyCap);
}

bool HeadlessLoop::ensureRenderer() {
    Director* d = Director::getInstance();
    if (!m_renderer) {
        // The size is read once, at the first picture. A frame size changed later in the run does
        // not resize a surface already made.
        m_renderer = SdlRenderer::createOffscreen(static_cast<int>(d->getFrameSize().width),
                                                  static_cast<int>(d->getFrameSize().height));
    }
    return m_renderer != nullptr;
}

void HeadlessLoop::paintFrame() {
    if (!ensureRenderer()) return;
    FrameStats& stats = FrameStats::get();
    // The timer starts after ensureRenderer(), so making the surface is not charged to the first
    // frame's drawing.
    const auto t0 = std::chrono::steady_clock::now();
    int64_t pixels = 0;
    // The first paint of a run has no earlier frame on the surface to build on, so everything is
    // drawn; later paints draw only the changes.
    const bool whole = !m_painted;
    const auto outcome = m_painter.paint(*Director::getInstance(), *m_renderer, whole, &pixels);
    m_painted = true;
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    // A paint that found no change is counted apart, so its short time does not pull down the mean
    // cost of drawing a frame.
    if (outcome == FramePainter::Outcome::Unchanged)
        stats.addUnchanged(us);
    else
        stats.addPresented(us, 0.0, pixels); // offscreen: nothing to present
}

// Counts each request as written or failed, and a missing renderer counts as a failure. With frame
// stats on it saves what paintFrame() left on the surface; otherwise it draws the scene afresh.
bool HeadlessLoop::drawAndSave(const std::string& path) {
    Director* d = Director::getInstance();
    bool ok = false;
    if (ensureRenderer()) {
        // A run that draws every frame keeps its frame: the picture is what that shows.
        if (!m_options.frameStats) d->drawScene(*m_renderer);
        ok = m_renderer->saveScreenshot(path);
    }
    if (ok)
        ++m_result.screenshotsWritten;
    else
        ++m_result.screenshotsFailed;
    return ok;
}

int HeadlessLoop::run(Application& app) {
    // Set before the launch, so that code run from applicationDidFinishLaunching() can already
    // reach current().
    g_current = this;
    m_result = Result{};
    // A stop() called before run() is forgotten here; only one made from now on ends the run.
    m_stopRequested = false;

    // A seeded headless run repeats exactly: manual time, one seed, fixed steps.
    Clock::useManual(0);
    Random::seed(m_options.seed);
    FrameStats::get().setEnabled(m_options.frameStats);
    FrameStats::get().reset();
    m_painted = false;
    Director* director = Director::getInstance();
    // Width and height fall back separately: a width of 1000 with no height gives 1000x1280.
    const int width = m_options.width > 0 ? m_options.width : kDefaultWidth;
    const int height = m_options.height > 0 ? m_options.height : kDefaultHeight;
    director->setFrameSize(static_cast<float>(width), static_cast<float>(height));
    director->setAnimationInterval(1.0 / 60.0);

    // A replay is a script whose header the program has already read.
    const std::string& script = !m_options.replayPath.empty() ? m_options.replayPath : m_options.scriptPath;
    // A script that cannot be read leaves the event list empty, and the run goes on without
    // scripted input.
    if (!script.empty()) m_script.loadFile(script);
    m_feed.setFrame(0);
    // The size line records the size in use, defaults included, for example "# size 720x1280". Its
    // '#' makes it a comment to the script parser.
    if (!m_options.recordPath.empty())
        m_feed.startRecording(m_options.recordPath, m_options.recordHeader + "# size " + std::to_string(width) + "x" +
                                                        std::to_string(height) + "\n");

    if (!app.applicationDidFinishLaunching()) {
        ELOG_ERROR("HeadlessLoop: the application did not launch");
        g_current = nullptr;
        return 1;
    }

    // The safety cap wins if set, then a frame count of 0 or more, then the default. A count of 0
    // is valid and skips the loop altogether.
    const int64_t limit =
        m_untilStopped ? m_safetyCap : (m_options.frames >= 0 ? m_options.frames : kDefaultFrames);
    // Read after the launch, so an interval the application sets while launching becomes the step.
    const float dt = static_cast<float>(director->getAnimationInterval());

    // Wall time is read here only to report the speed of the run; it never reaches the game.
    const auto wallStart = std::chrono::steady_clock::now();
    int64_t frame = 0;
    for (; frame < limit; ++frame) {
        // A new control for each frame, so the hook starts from a clean request each time.
        FrameControl control;
        control.frame = frame;
        if (m_hook) m_hook(control);
        // Must come before the delivery below, because deliver() stamps each event with the feed's
        // frame.
        m_feed.setFrame(frame);
        m_script.forEachAt(frame, [&](const InputScript::Event& e) { m_feed.deliver(e); });
        if (m_options.frameStats) {
            // Only mainLoop() lies between the two clock readings; the hook and the input stay
            // outside, and paintFrame() times itself.
            const auto t0 = std::chrono::steady_clock::now();
            director->mainLoop(dt);
            FrameStats::get().addFrame(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
            paintFrame();
        } else {
            director->mainLoop(dt);
        }
        for (const auto& shot : m_options.screenshots)
            if (shot.frame == frame) drawAndSave(shot.path);
        // Checked after the pictures, so the frame in which a stop was asked for is still
        // completed and saved.
        if (control.stopRequested || m_stopRequested || director->isEndRequested()) {
            // The break skips the loop's own increment. A stop during frame 9 must leave 10 here,
            // the number of frames run.
            ++frame;
            break;
        }
    }
    if (m_untilStopped && frame >= limit && !m_stopRequested)
        ELOG_WARN("HeadlessLoop: stopped at the safety cap of %lld frames", static_cast<long long>(limit));
    // Taken before the final pictures and the scene dump, so they do not lower the reported speed.
    const auto wallEnd = std::chrono::steady_clock::now();

    // Pictures for the last frame, and for frames the run never reached.
    for (const auto& shot : m_options.screenshots) {
        // After a run of 100 frames, a request for frame 50 was met in the loop and is skipped,
        // one for frame 100 is warned about and taken now, and -1 is taken now without a warning.
        if (shot.frame >= 0 && shot.frame < frame) continue;
        if (shot.frame >= frame)
            ELOG_WARN(
                "HeadlessLoop: screenshot %s was asked for frame %lld but the run ended after %lld frames; "
                "taken at the end",
                shot.path.c_str(), static_cast<long long>(shot.frame), static_cast<long long>(frame));
        drawAndSave(shot.path);
    }
    if (!m_options.dumpScenePath.empty())
        m_result.sceneDumpWritten =
            SceneDump::writeFile(director->getRunningScene(), m_options.dumpScenePath);

    m_result.frames = frame;
    m_result.wallSeconds = std::chrono::duration<double>(wallEnd - wallStart).count();
    // 600 frames in half a second give 1200. The test avoids dividing by zero when the clock shows
    // no time passed.
    m_result.simulatedFps =
        m_result.wallSeconds > 0 ? static_cast<double>(frame) / m_result.wallSeconds : 0.0;
    if (m_printSummary) std::printf("%s\n", summaryLine().c_str());
    if (m_printSummary && m_options.frameStats)
        std::printf("%s\n", FrameStats::get().reportLine(static_cast<int64_t>(width) * height).c_str());
    // Passes the count, not the feed's own frame: after 600 frames the feed stands at 599, but the
    // closing line must say 600.
    m_feed.stopRecording(frame);
    // Dropped here so that another run makes a surface of its own size.
    m_renderer.reset();
    g_current = nullptr;
    return 0;
}

std::string HeadlessLoop::summaryLine() const {
    char buf[128];
    std::snprintf(buf, sizeof buf, "frames: %lld, simulated fps: %.1f",
                  static_cast<long long>(m_result.frames), m_result.simulatedFps);
    return buf;
}

} // namespace engine
