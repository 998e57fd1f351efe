#pragma once

/// Fills PlayDialogs::maker() (play/PlayDialogs.h) with the dialogs of this room: the result
/// (QuorbelVictory), revive (QuorbelRebirth), rating (QuorbelPraise), pause (QuorbelStopGame,
/// given the play layer), skill shop (QuorbelBuyLayer) and tutorial (QuorbelGuidence) dialogs,
/// and the loading screen (QuorbelActing). StartupSteps::connectRooms calls it.
void installPlayDialogMaker();
