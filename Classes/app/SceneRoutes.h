#pragma once

/// Fills SceneRouter::routes() (kit/SceneRouter.h) with the scenes app/ makes: the menu scene
/// (SoleScene), the play scene (CirSetOutScene), the level editor (LevelEditorScene), a level
/// file played (openLevelFile) or edited. StartupSteps::connectRooms calls it.
void installSceneRoutes();
