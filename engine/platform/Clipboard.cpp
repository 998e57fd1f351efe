#include "engine/platform/Clipboard.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The page's clipboard: SDL has none in a browser. Writing needs the tap that asked for it, which
// the frame that handles the tap still counts as; a page outside a secure context has no clipboard.
EM_JS(int, quorbel_clipboard_write, (const char* text), {
    if (typeof navigator === "undefined" || !navigator.clipboard || !navigator.clipboard.writeText) return 0;
    navigator.clipboard.writeText(UTF8ToString(text)).catch(function () {});
    return 1;
});
#endif

namespace engine {

namespace {
std::string s_text; // the process's own clipboard (and the last text set anywhere)
} // namespace

bool Clipboard::isSystem() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

bool Clipboard::readsOtherPrograms() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    return isSystem();
#endif
}

bool Clipboard::setText(const std::string& text) {
    s_text = text;
#ifdef __EMSCRIPTEN__
    return quorbel_clipboard_write(text.c_str()) != 0;
#else
    if (!isSystem()) return true;
    return SDL_SetClipboardText(text.c_str()) == 0;
#endif
}

std::string Clipboard::getText(size_t most) {
    std::string text = s_text;
#ifndef __EMSCRIPTEN__ // a page's clipboard is read only asynchronously: the process's own text there
    if (isSystem() && SDL_HasClipboardText()) {
        if (char* system = SDL_GetClipboardText()) {
            text = system;
            SDL_free(system);
        }
    }
#endif
    if (text.size() > most) text.resize(most);
    return text;
}

} // namespace engine
