#pragma once
#include <cstdint>
#include <functional>

namespace engine {

/// What a frame hook sees: the frame about to run, and a way to end the run after it.
struct FrameControl {
    /// Frame index of the run, counting from 0.
    int64_t frame = 0;
    /// Set by requestStop(): the loop ends after this frame.
    bool stopRequested = false;
    void requestStop() { stopRequested = true; }
};

/// Called at the start of every frame, before that frame's scripted or window input (the game's
/// bot injects touches through the Director's TouchDispatcher here).
using FrameHook = std::function<void(FrameControl&)>;

} // namespace engine
