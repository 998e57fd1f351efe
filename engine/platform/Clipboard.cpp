#include "engine/platform/Clipboard.h"

#include <SDL.h>

namespace engine {

namespace {
std::string s_text; // the process's own clipboard (and the last text set anywhere)
} // namespace

bool Clipboard::isSystem() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

bool Clipboard::setText(const std::string& text) {
    s_text = text;
    if (!isSystem()) return true;
    return SDL_SetClipboardText(text.c_str()) == 0;
}

std::string Clipboard::getText(size_t most) {
    std::string text = s_text;
    if (isSystem() && SDL_HasClipboardText()) {
        if (char* system = SDL_GetClipboardText()) {
            text = system;
            SDL_free(system);
        }
    }
    if (text.size() > most) text.resize(most);
    return text;
}

} // namespace engine
