#pragma once
#include <cstddef>
#include <string>

namespace engine {
class CommandLine;
}

/// What a recording (--record FILE) says about its start, so that --replay FILE starts the same:
/// comment lines before the input events, in the script format.
///
///     # quorbel-record 1
///     # version quorbel 0.1.0
///     # seed 1
///     # level 4                 ("-" when the game started at the start screen)
///     # level-file {...}        (instead of "# level": the level file played, its text on one line)
///     # edit 0                  (a session in the level editor: --edit N ...)
///     # edit-file {...}         (... or --edit FILE, the file's text on one line)
///     # store {...}             (the store's file at the start, on one line; {} for a new player)
///     # size 720x1280           (written by the loop: the screen in pixels at launch)
///     ... the events ...
///     # end 1834                (written by the loop: the frames the session ran)
///
/// A player's bug report is such a file: replayed, headless or in the window, it reaches the
/// same scenes and leaves the same store. It names no file of the sender's (a level played from
/// a file travels as its text) and carries no other flag: a replay reads only what it writes
/// itself, so a recording cannot point the game at a file of the player's who replays it.
class SessionRecord {
public:
    /// The largest recording read (an hour of play is a few MiB).
    static constexpr size_t MAX_FILE_BYTES = size_t(64) << 20;

    /// The header for this run (the store is read from the store's directory as it is now).
    static std::string header(const engine::CommandLine& commandLine);
    /// Reads the recording named by --replay and applies its start to the command line: seed,
    /// screen size, level (a level file's text written into the replay's own temporary folder),
    /// and frames to run (those given on the command line win), and a store holding the recorded
    /// start — in --savedir DIR when given, else in the replay's temporary folder, which goes
    /// when the program ends. False (with one line on stderr naming the file and what is wrong)
    /// when the file is no recording: too large, a header line it does not know (a "# flag"
    /// of an older recording among them), or a number out of range.
    static bool prepareReplay(engine::CommandLine& commandLine);
    /// Removes the replay's temporary folder now (also done when the program ends).
    static void removeReplayFolder();
};
