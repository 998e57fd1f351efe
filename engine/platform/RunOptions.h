#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// One `--screenshot FILE[@FRAME]` request.
struct ScreenshotRequest {
    std::string path;
    /// Frame after which the picture is taken (frames count from 0); -1 = the last frame.
    int64_t frame = -1;
};

/// What the engine's own command-line flags asked for (the game's flags are read through
/// CommandLine). Defaults are those of a plain `quorbel` start.
struct RunOptions {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool windowed = false;
    bool fullscreen = false;
    bool mute = false;
    std::string saveDir; ///< "" = $QUORBEL_SAVEDIR or the platform's preference directory
    std::string dataDir; ///< "" = the build's resource tree
    /// Frames to run; -1 = not given (headless: 600, the window: until closed).
    int64_t frames = -1;
    uint32_t seed = 1;
    bool seedGiven = false;
    std::string scriptPath;
    /// --record FILE: the session's input is written there, after `recordHeader` (comment lines
    /// the program composes: version, seed, level, screen size, the store at the start).
    std::string recordPath;
    std::string recordHeader;
    /// --replay FILE: its events are played like a script's; the window then takes no live input.
    std::string replayPath;
    std::vector<ScreenshotRequest> screenshots;
    std::string dumpScenePath;
    /// --frame-stats: time each frame's phases and print them at the end; headless, every frame
    /// is then drawn as the window draws it (only what changed, into a kept offscreen frame).
    bool frameStats = false;
    /// --size WxH: the simulated screen headless (720x1280 by default), the window size otherwise.
    int width = 0;
    int height = 0;
};

} // namespace engine
