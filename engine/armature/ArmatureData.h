#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/Easing.h"

namespace engine {

/// The records of an animation export file (README.md beside this header). Times in frames of
/// 1/60 s, positions in pixels, angles in degrees clockwise.

/// One bone at rest.
struct ArmatureBoneData {
    std::string name;
    /// "" for a root bone.
    std::string parent;
    float x = 0.f, y = 0.f, scaleX = 1.f, scaleY = 1.f, rotation = 0.f;
    float opacity = 255.f;
    int z = 0;
    /// Picture name; "" for none.
    std::string display;
};

/// A keyframe of one bone's track: x/y/rotation are offsets from rest, scales are factors.
struct ArmatureKey {
    float frame = 0.f;
    std::optional<float> x, y, scaleX, scaleY, rotation, opacity;
    /// Picture name; "" hides the display.
    std::optional<std::string> display;
    std::optional<bool> visible;
    Easing::Type ease = Easing::Type::Linear;
};

struct ArmatureTrack {
    std::string bone;
    /// Sorted by frame.
    std::vector<ArmatureKey> keys;
};

/// A named frame event, raised when playback passes its frame.
struct ArmatureFrameEvent {
    float frame = 0.f;
    std::string name;
    /// Bone reported with the event ("" = the armature's first bone).
    std::string bone;
};

struct ArmatureMovementData {
    std::string name;
    /// Frames; a movement of 0 frames completes on its first step.
    float duration = 0.f;
    bool loop = false;
    std::vector<ArmatureTrack> tracks;
    /// Sorted by frame.
    std::vector<ArmatureFrameEvent> events;
};

struct ArmatureData {
    std::string name;
    /// The file it came from (as registered).
    std::string file;
    /// In drawing-order of the file.
    std::vector<ArmatureBoneData> bones;
    std::vector<ArmatureMovementData> movements;
    /// Anchor of the content box; absent = (0.5, 0.5).
    std::optional<float> anchorX, anchorY;

    const ArmatureMovementData* findMovement(const std::string& movementName) const;
    int movementIndex(const std::string& movementName) const;
};

} // namespace engine
