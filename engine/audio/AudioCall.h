#pragma once
#include <cstdint>
#include <string>

namespace engine {

/// One request to the audio engine as the silent backend records it.
struct AudioCall {
    /// engine::Clock::nowMs() when the call was made.
    int64_t timeMs = 0;
    /// The operation's name: "playBackgroundMusic", "stopBackgroundMusic", "pauseBackgroundMusic",
    /// "resumeBackgroundMusic", "rewindBackgroundMusic", "setBackgroundMusicVolume", "preloadEffect",
    /// "playEffect", "pauseEffect", "resumeEffect", "stopEffect", "pauseAllEffects",
    /// "resumeAllEffects", "stopAllEffects", "setEffectsVolume", "unloadEffect".
    std::string op;
    /// Resource name for music and effect calls, else "".
    std::string path;
    /// Effect id for effect calls (playEffect: the id given out), else 0.
    unsigned id = 0;
    /// Volume calls: the volume 0..1; else 0.
    float value = 0.f;
    bool loop = false;
};

} // namespace engine
