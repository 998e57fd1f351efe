#pragma once
#include <map>
#include <string>

#include "engine/base/OnceNames.h"
#include "engine/base/Size.h"
#include "engine/text/TextAlignment.h"

struct _TTF_Font;

namespace engine {

class Texture;

/// Turns text into a white RGBA texture with SDL2_ttf (no video device needed); labels tint it.
/// Font names resolve in order: the name as a resource (also with ".ttf" appended), then the
/// system's DejaVu folder /usr/share/fonts/truetype/dejavu/ by the name's last part, then
/// DejaVuSans.ttf there; a name that falls back logs once. Open fonts are cached per file and size.
class FontRenderer {
public:
    static FontRenderer* getInstance();
    /// Closes every cached font (tests; the end of the run).
    static void destroyInstance();

    /// Full path of the TTF file for `fontName` ("" for none: then nothing can be drawn).
    std::string resolveFont(const std::string& fontName);
    /// Renders `text` ('\n' breaks lines; with maxLineWidth > 0 words wrap at that width, in
    /// pixels = design units) at `fontSize` pixels. Returns an autoreleased texture, or nullptr
    /// for empty text or when no font can be opened. `outSize` receives the texture's size in
    /// design units. With `density` above 1 (the screen's picture set) the lines are laid out
    /// exactly as at 1 (same breaks, same size in design units) and each is drawn with the font
    /// `density` times larger, so the texture holds that many more pixels per unit. A text
    /// beyond 8 KiB is cut there, and a picture beyond 4096 pixels a side is cut off (logged).
    Texture* render(const std::string& text, const std::string& fontName, float fontSize, float maxLineWidth,
                    TextHAlignment alignment, Size* outSize, float density = 1.f);

private:
    FontRenderer() = default;
    ~FontRenderer();
    _TTF_Font* openFont(const std::string& path, int pixelSize);

    bool m_ttfReady = false;
    bool m_ttfFailed = false;
    std::map<std::pair<std::string, int>, _TTF_Font*> m_fonts;
    std::map<std::string, std::string> m_resolved;
    OnceNames m_logged{"Label"};
};

} // namespace engine
