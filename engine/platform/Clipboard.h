#pragma once
#include <string>

namespace engine {

/// The clipboard's text. Where SDL's video system runs (the desktop window) it is the system's
/// clipboard; in the browser build a copy goes to the page's clipboard (navigator.clipboard),
/// but a paste reads only what this process copied (a page reads its clipboard only
/// asynchronously); elsewhere (headless runs, tests) one text kept in the process, so a copy and
/// a paste still meet. Game code goes
/// through this and never calls SDL itself.
class Clipboard {
public:
    /// Puts `text` on the clipboard; false when the system refused it (the process keeps it).
    static bool setText(const std::string& text);
    /// The clipboard's text ("" when it holds none); never more than `most` bytes (a longer
    /// text is cut there, and the caller's own limit then refuses it).
    static std::string getText(size_t most = size_t(1) << 20);
    /// True when the text goes to the system's clipboard, not only to this process.
    static bool isSystem();
    /// False where getText cannot read what other programs copied (the browser build).
    static bool readsOtherPrograms();
};

} // namespace engine
