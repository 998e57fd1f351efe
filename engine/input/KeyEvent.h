#pragma once
#include <string>

namespace engine {

/// A key of a keyboard or a game controller, as the platform reports it.
///
/// Keyboard keys carry SDL's key names ("Left", "Space", "Tab", "Return", "Escape", "A", "1",
/// "F11", ...). Controller buttons and axes carry SDL's game-controller names: buttons "a", "b",
/// "x", "y", "back", "guide", "start", "leftstick", "rightstick", "leftshoulder",
/// "rightshoulder", "dpup", "dpdown", "dpleft", "dpright"; axes "leftx", "lefty", "rightx",
/// "righty", "lefttrigger", "righttrigger" with a value of -1..1 (triggers 0..1; y is down).
struct KeyEvent {
    enum class Kind { KeyDown, KeyUp, PadDown, PadUp, PadAxis };
    Kind kind = Kind::KeyDown;
    std::string name;
    /// PadAxis: the axis position; unused otherwise.
    float value = 0.f;
    /// Shift was held (keyboard keys; Shift+Tab moves backwards).
    bool shift = false;

    bool isDown() const { return kind == Kind::KeyDown || kind == Kind::PadDown; }
    bool isKey(const char* keyName) const { return kind == Kind::KeyDown && name == keyName; }
    bool isPad(const char* button) const { return kind == Kind::PadDown && name == button; }
};

} // namespace engine
