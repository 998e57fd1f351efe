#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/Easing.h"

namespace engine {

/// One keyframe of a layout animation track: a time in seconds and the properties it sets.
struct LayoutKey {
    float t = 0.f;
    std::optional<float> x, y, scaleX, scaleY, rotation, opacity;
    std::optional<bool> visible;
    /// Curve from this key to the next key that sets the same property.
    Easing::Type ease = Easing::Type::Linear;
};

/// The keys of one widget (found by name in the tree the animation plays on), sorted by time.
struct LayoutTrack {
    std::string widget;
    std::vector<LayoutKey> keys;
};

/// A named layout animation of a layout file (README.md, "animations").
struct LayoutAnimation {
    std::string name;
    /// Seconds; the end callback runs once after it.
    float duration = 0.f;
    std::vector<LayoutTrack> tracks;
};

} // namespace engine
