#pragma once

namespace engine {

/// Whether this platform lets the program start child processes of its own (posix_spawn of its
/// own file and pipes from them). A desktop can; a web page cannot: in the browser build the
/// answer is no, and what needs children (the level editor's bot) says so instead of trying.
class ChildProcesses {
public:
    static bool available();
    /// Replaces the platform's answer (a test of the path without children on a desktop);
    /// restore() gives it back.
    static void setAvailable(bool available);
    static void restore();
};

} // namespace engine
