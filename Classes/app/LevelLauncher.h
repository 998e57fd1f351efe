#pragma once
#include <string>

#include "progress/CustomLevels.h"

/// Opens level `level` directly, the way a level button does once the loading screen is done:
/// sets the current level and runs (or replaces the running scene with) the play scene.
/// Used by `quorbel --level N` in the window and headless.
void openLevelDirectly(int level);

/// Plays the level file at `path` (anywhere on disk): the one way into a level that is not one
/// of the campaign's numbered files — `quorbel --play-file FILE`, the editor's Try and the
/// player's own levels on the map. `number` is the level's number among the player's saved
/// levels (0: none, nothing is recorded), `back` where Back and the result dialog lead.
/// Returns false, with one log line and nothing changed, when the file is not a level.
bool openLevelFile(const std::string& path, int number, CustomLevels::Return back);
