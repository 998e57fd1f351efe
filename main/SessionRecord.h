#pragma once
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
///     # flag NAME VALUE         (each other game flag given, e.g. "# flag play-file my.json")
///     # store {...}             (the store's file at the start, on one line; {} for a new player)
///     # size 720x1280           (written by the loop: the screen in pixels at launch)
///     ... the events ...
///     # end 1834                (written by the loop: the frames the session ran)
///
/// A player's bug report is such a file: replayed, headless or in the window, it reaches the
/// same scenes and leaves the same store.
class SessionRecord {
public:
    /// The header for this run (the store is read from the store's directory as it is now).
    static std::string header(const engine::CommandLine& commandLine);
    /// Reads the recording named by --replay and applies its start to the command line: seed,
    /// screen size, level, game flags and frames to run (those given on the command line win), and a store
    /// holding the recorded start — in --savedir DIR when given, else in a new temporary
    /// folder. False (with a message on stderr) when the file is no recording.
    static bool prepareReplay(engine::CommandLine& commandLine);
};
