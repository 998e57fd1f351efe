#pragma once

/// Steps of the start-up handler, kept apart so they can be run on their own (tests, tools).
class StartupSteps {
public:
    /// Fills the seams through which the rooms below reach the ones above them: the play
    /// globals' sounds (BGMControl::installPlayGlobalsSounds), the host's hooks into the play
    /// globals (GlobalData::installHostHooks), the scene routes (installSceneRoutes), the play
    /// layer's dialogs (installPlayDialogMaker). The start-up handler's constructor runs it
    /// before anything else; so do the tests' and the fuzz targets' set-ups.
    static void connectRooms();
    /// Picks the screen policy from the frame's height / width: strictly above 1.6 the fixed-width
    /// policy (the whole 720-unit width shows), otherwise fixed height (the whole 1280-unit height
    /// shows, and the play column is centred with side bars). Sets the Director's design
    /// resolution 720 x 1280 and records policy, design width and layout flag in GlobalData.
    static void applyScreenPolicy();
    /// First run: "SOUND_VOLUME_PERCENT" and "MUSIC_VOLUME_PERCENT" 50 and "FIRST_TIME_VALUE"
    /// true, unless "FIRST_TIME_VALUE" is already true (then nothing is written).
    static void writeFirstRunSettings();
};
