#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Vec2.h"

namespace engine {

/// Timed input for the headless runner. One event per line:
///
///     # comments start with '#', anywhere on a line
///     0   touch-began 360 200
///     5   touch-moved 360 400
///     10  touch-ended 360 400
///     11  touch-cancelled 360 400   (the window lost the focus with the finger down)
///     120 back
///     130 key-down Left          (SDL key names; a name may hold spaces: "key-down Keypad Enter")
///     150 key-up Left
///     160 pad-down a             (game-controller buttons: a b x y back start dpleft ...)
///     162 pad-up a
///     170 pad-axis leftx -0.75   (axes: leftx lefty rightx righty lefttrigger righttrigger)
///     180 hover 360 700          (the mouse moving with no button pressed)
///     190 wheel 360 700 -2       (the mouse wheel at X Y turned N notches; positive is up)
///
/// FRAME counts from 0; X and Y are design coordinates (origin bottom left, y up), the same as
/// the scene dump's `world`. Events of one frame keep their file order. A malformed line logs one
/// line naming the file and line number and is skipped; the rest of the script still plays.
class InputScript {
public:
    enum class Kind { TouchBegan, TouchMoved, TouchEnded, TouchCancelled, Back, KeyDown, KeyUp, PadDown, PadUp, PadAxis, Hover, Wheel };
    struct Event {
        int64_t frame = 0;
        Kind kind = Kind::Back;
        Vec2 location;    ///< design point of touches and hovers
        std::string name; ///< key, button or axis name
        float value = 0;  ///< axis position, -1..1; wheel notches, -100..100
        bool shift = false; ///< key-down with Shift held ("key-down shift+Tab")
        int line = 0;     ///< 1-based line in the file
    };

    /// The largest script (or recording) read.
    static constexpr size_t MAX_FILE_BYTES = size_t(64) << 20;
    /// Reads a script file, up to MAX_FILE_BYTES; false (one log line) when it cannot be read
    /// or is larger.
    bool loadFile(const std::string& path);
    /// Parses script text; `sourceName` names it in log lines. Returns the count of skipped lines.
    int parse(const std::string& text, const std::string& sourceName);

    /// Events ordered by frame (file order within a frame).
    const std::vector<Event>& events() const { return m_events; }
    /// Events of `frame`, given in order; call with increasing frames (a cursor walks the list).
    template <class F> void forEachAt(int64_t frame, F&& f) {
        while (m_cursor < m_events.size() && m_events[m_cursor].frame < frame)
            ++m_cursor;
        while (m_cursor < m_events.size() && m_events[m_cursor].frame == frame)
            f(m_events[m_cursor++]);
    }
    /// The last frame with an event, or -1.
    int64_t lastFrame() const { return m_events.empty() ? -1 : m_events.back().frame; }

    static const char* kindName(Kind kind);
    /// The event as one script line (without a newline); parse() reads it back exactly.
    static std::string format(const Event& event);
    /// Adds one event at the end (its frame must not be earlier than the last one's).
    void append(const Event& event) { m_events.push_back(event); }

private:
    std::vector<Event> m_events;
    size_t m_cursor = 0;
};

} // namespace engine
