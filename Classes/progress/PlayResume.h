#pragma once

/// Where a game cut off in a level picks up: a browser tab reloaded (or closed) in the middle of
/// a level opens the level map at that level the next time, instead of the start screen. The
/// level being played is kept in the store (key "PLAYING_LEVEL") from its start until its scene
/// goes; a page that goes away mid-level never says it left.
///
/// Off unless enabled (the browser build enables it at start-up): a desktop closes a level
/// through its window, and its next start stays on the start screen.
class PlayResume {
public:
    static constexpr const char* kKey = "PLAYING_LEVEL";

    static void setEnabled(bool enabled);
    static bool isEnabled();
    /// A campaign level's scene has started (level >= 1; 0, a level of one's own, is not kept).
    static void enteredLevel(int level);
    /// The level's scene has gone (won, lost, left to the map or the menu).
    static void leftLevel();
    /// The level a cut-off game was in (0: none), forgotten at once so that a level that cannot
    /// open is not tried again at every start. Checked: 1 to the largest level number.
    static int takeLevel();
};
