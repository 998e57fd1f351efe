#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/platform/InputScript.h"

namespace engine {

/// The one way input reaches the game, in the window and headless: each event goes to the
/// Director's dispatchers (touches, Back and hover to the TouchDispatcher, keys and controller
/// events to the KeyDispatcher) and, while recording, is written as a script line stamped with
/// the frame about to run — the line a replay delivers at the same point of the same frame.
class InputFeed {
public:
    InputFeed() = default;
    ~InputFeed();
    InputFeed(const InputFeed&) = delete;
    InputFeed& operator=(const InputFeed&) = delete;

    /// The frame the next events belong to (they are delivered before it runs).
    void setFrame(int64_t frame) { m_frame = frame; }
    int64_t frame() const { return m_frame; }
    /// Delivers `event` now (its frame is set to the current one) and records it.
    void deliver(InputScript::Event event);
    /// Every key and button held is lifted and every axis centred, each delivered as an event:
    /// the window lost the focus and will not hear the releases.
    void releaseAll();

    /// Writes `header` (comment lines, each starting with '#') and then every event delivered
    /// until stopRecording(). False (one log line) when the file cannot be written.
    bool startRecording(const std::string& path, const std::string& header);
    /// Ends the recording with the line "# end N": the session ran N frames (a replay runs as
    /// many unless told otherwise).
    void stopRecording(int64_t framesRun);
    void stopRecording() { stopRecording(m_frame); }
    bool isRecording() const { return m_record != nullptr; }

private:
    FILE* m_record = nullptr;
    std::string m_recordPath;
    int64_t m_frame = 0;
};

} // namespace engine
