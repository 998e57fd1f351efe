#pragma once

/// Installs the game's handlers for the host's callbacks (OpJni::rewardHandlers): a revive calls
/// lateGameResurrection on the play layer (the running scene's CirSetOutScene::TAG child, its
/// TAG_PLAY_LAYER child) when there is one; a coin reward adds a new QuorbelGoldsLayer to the
/// running scene at z-order 10000; the desktop host's Back on the start screen opens QuorbelQuit.
/// The start-up handler calls it at launch.
void installSceneRewardHandlers();
