#pragma once

/// Installs the game's handlers for the host's video reward (OpJni::rewardHandlers): a revive
/// calls lateGameResurrection on the play layer (running scene child 41, its child 39) when
/// there is one; a coin reward adds a new QuorbelGoldsLayer to the running scene at z-order
/// 10000. The start-up handler calls it at launch.
void installSceneRewardHandlers();
