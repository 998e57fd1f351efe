#pragma once
#include <functional>
#include <string>

namespace engine {
class Armature;
class Node;
} // namespace engine

// Small helpers for the board's skeletal animations. Movement names are built from data
// (armature names from the catalogues) with formatPattern, never with printf.

/// True when `armature` knows a movement of that name.
bool hasMovement(const engine::Armature* armature, const std::string& movement);

/// Plays `movement` when the armature has it; false (nothing changes) otherwise.
bool playMovement(engine::Armature* armature, const std::string& movement);

/// Plays `movement` and calls `done` once when it completes. When the movement is missing, or
/// never completes (a looping one), `done` runs after `timeout` seconds instead, so whatever
/// waits for it (a bubble leaving the board, the settle check) is never stuck. `done` runs at
/// most once. The timer lives on `owner` (stopped when the owner is cleaned up).
void playMovementThen(engine::Armature* armature, const std::string& movement, engine::Node* owner,
                      std::function<void()> done, float timeout = 3.f);

/// "<name>_<suffix>" built without format strings.
std::string movementName(const std::string& name, const std::string& suffix);

/// The armature's own name of its movement "<name>_<suffix>" (held by the armature's data, which
/// outlives the armature), or null when it has none. Compares the pieces: no name is built.
const std::string* findMovementName(const engine::Armature* armature, const std::string& name, const char* suffix);

/// Plays "<name>_<suffix>" when the armature has it (as playMovement, without building the
/// name); its name as the armature's data holds it, or null (nothing changes) otherwise.
const std::string* playMovement(engine::Armature* armature, const std::string& name, const char* suffix);
