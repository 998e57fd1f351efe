#pragma once

/// Opens level `level` directly, the way a level button does once the loading screen is done:
/// sets the current level and runs (or replaces the running scene with) the play scene.
/// Used by `quorbel --level N` in the window and headless.
void openLevelDirectly(int level);
