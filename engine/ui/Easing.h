#pragma once
#include <string>

namespace engine {

/// The easing curves that layout animations and armature keyframes name.
class Easing {
public:
    enum class Type { Linear, SineIn, SineOut, SineInOut, BackOut };
    /// Maps t in [0, 1] through the curve (BackOut overshoots above 1 before settling).
    static float apply(Type type, float t);
    /// "linear", "sineIn", "sineOut", "sineInOut", "backOut"; anything else gives false and Linear.
    static bool parse(const std::string& name, Type* out);
};

} // namespace engine
