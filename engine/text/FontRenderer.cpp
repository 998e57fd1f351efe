#include "engine/text/FontRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/Texture.h"
#include "engine/storage/FileUtils.h"

namespace engine {

namespace {

const char* const kSystemFontDir = "/usr/share/fonts/truetype/dejavu/";
const char* const kDefaultFont = "DejaVuSans.ttf";
// Font sizes beyond this are clamped: a size from a data file must not ask for a giant glyph cache.
const int kMaxPixelSize = 400;
// A text from a data file may be of any length: beyond this many bytes it is cut (its lines are
// measured again for every word, so the cost of a text grows faster than its length).
const size_t kMaxTextBytes = 8192;
// The picture of one text is at most this many pixels a side (64 MiB); what lies beyond, far
// off any screen, is cut off.
const int kMaxTextPixels = 4096;

// Returns a reference to the pointer itself, so that destroyInstance can reset the same slot that
// getInstance fills.
FontRenderer*& instanceSlot() {
    static FontRenderer* instance = nullptr;
    return instance;
}

// The dot must come after the last slash: "Title.ttf" has an extension, "fonts.v2/Title" has none.
bool hasExtension(const std::string& name) {
    const size_t slash = name.find_last_of('/');
    const size_t dot = name.find_last_of('.');
    return dot != std::string::npos && (slash == std::string::npos || dot > slash);
}

// The error_code overload reports a failed lookup as false instead of throwing.
bool fileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

/// Byte length of the UTF-8 sequence that starts with `c` (1 for stray bytes).
size_t utf8Length(unsigned char c) {
    // Tested from the highest lead byte down: 0xE2 is below 0xF0 but not below 0xE0, so it gives
    // 3. Continuation bytes (0x80 to 0xBF) fall through to 1, so a scan still moves on.
    if (c >= 0xF0) return 4;
    if (c >= 0xE0) return 3;
    if (c >= 0xC0) return 2;
    return 1;
}

// A failed measurement counts as width 0, which the wrapping code treats as text that fits.
int textWidth(TTF_Font* font, const std::string& text) {
    int w = 0, h = 0;
    if (text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

/// Greedy word wrap of one paragraph; words longer than the width break between characters.
void wrapParagraph(TTF_Font* font, const std::string& paragraph, int maxWidth, std::vector<std::string>& lines) {
    // An empty paragraph also ends here and adds an empty line, which keeps the height of a blank
    // line in the text.
    if (maxWidth <= 0 || textWidth(font, paragraph) <= maxWidth) {
        lines.push_back(paragraph);
        return;
    }
    // Whenever the outer loop starts a round, `line` is empty or measures no wider than maxWidth.
    std::string line;
    size_t pos = 0;
    while (pos < paragraph.size()) {
        // Next word with its leading spaces.
        size_t end = pos;
        while (end < paragraph.size() && paragraph[end] == ' ') ++end;
        while (end < paragraph.size() && paragraph[end] != ' ') ++end;
        // The spaces stay with the word that follows, so joining is plain concatenation: "a  b"
        // splits into "a" and "  b".
        std::string word = paragraph.substr(pos, end - pos);
        pos = end;
        std::string candidate = line + word;
        if (textWidth(font, candidate) <= maxWidth) {
            line = candidate;
            continue;
        }
        // The spaces at a break are dropped, so the next line starts with its word. At the start
        // of a paragraph `line` is still empty and the indentation stays.
        if (!line.empty()) {
            lines.push_back(line);
            line.clear();
            const size_t firstChar = word.find_first_not_of(' ');
            word = firstChar == std::string::npos ? std::string() : word.substr(firstChar);
        }
        // The word alone is too wide: break it between characters.
        while (!word.empty() && textWidth(font, word) > maxWidth) {
            // Grows a prefix by whole UTF-8 sequences and keeps the last one that fits. With
            // glyphs of 30 pixels and a width of 100, three fit (90) and four do not (120), so ten
            // characters come out as 3, 3, 3 and 1.
            size_t cut = 0, fits = 0;
            while (cut < word.size()) {
                const size_t next = std::min(word.size(), cut + utf8Length(static_cast<unsigned char>(word[cut])));
                if (textWidth(font, word.substr(0, next)) > maxWidth) break;
                fits = next;
                cut = next;
            }
            // With fits left at 0 nothing would be erased and the loop would never end.
            if (fits == 0) fits = utf8Length(static_cast<unsigned char>(word[0])); // one glyph per line at least
            // A sequence cut short at the end of the text announces more bytes than remain.
            fits = std::min(fits, word.size());
            lines.push_back(word.substr(0, fits));
            word.erase(0, fits);
        }
        line = word;
    }
    if (!line.empty()) lines.push_back(line);
}

/// The longest start of `line` (whole UTF-8 characters) no wider than `maxWidth`.
std::string fittingStart(TTF_Font* font, const std::string& line, int maxWidth) {
    if (textWidth(font, line) <= maxWidth) return line;
    std::vector<size_t> ends; // byte offsets after each character
    for (size_t i = 0; i < line.size();) {
        i = std::min(line.size(), i + utf8Length(static_cast<unsigned char>(line[i])));
        ends.push_back(i);
    }
    size_t lo = 0, hi = ends.size(); // characters: lo fit, hi do not
    while (hi - lo > 1) {
        const size_t mid = (lo + hi) / 2;
        if (textWidth(font, line.substr(0, ends[mid - 1])) <= maxWidth) lo = mid;
        else hi = mid;
    }
    return lo == 0 ? std::string() : line.substr(0, ends[lo - 1]);
}

/// `text` cut to kMaxTextBytes at a character boundary.
std::string cutText(const std::string& text) {
    size_t end = 0;
    while (end < text.size()) {
        const size_t next = end + utf8Length(static_cast<unsigned char>(text[end]));
        if (next > kMaxTextBytes) break;
        end = next;
    }
    return text.substr(0, std::min(end, text.size()));
}

} // namespace

FontRenderer* FontRenderer::getInstance() {
    FontRenderer*& slot = instanceSlot();
    if (!slot) slot = new FontRenderer();
    return slot;
}

// Pointers obtained from getInstance are invalid after this; the next getInstance call starts with
// empty caches.
void FontRenderer::destroyInstance() {
    FontRenderer*& slot = instanceSlot();
    delete slot;
    slot = nullptr;
}

// Fonts have to be closed before TTF_Quit. Null entries stand for files that failed to open.
FontRenderer::~FontRenderer() {
    for (auto& entry : m_fonts)
        if (entry.second) TTF_CloseFont(entry.second);
    m_fonts.clear();
    if (m_ttfReady) TTF_Quit();
}

std::string FontRenderer::resolveFont(const std::string& fontName) {
    auto found = m_resolved.find(fontName);
    if (found != m_resolved.end()) return found->second;

    std::string path;
    FileUtils* files = FileUtils::getInstance();
    if (!fontName.empty() && FileUtils::isSafeResourceName(fontName)) {
        path = files->fullPathForFilename(fontName);
        if (path.empty() && !hasExtension(fontName)) path = files->fullPathForFilename(fontName + ".ttf");
    }
    if (path.empty() && !fontName.empty()) {
        // Only the last part of the name may pick a system font: a name never walks the disk.
        std::string base = fontName.substr(fontName.find_last_of('/') == std::string::npos
                                               ? 0
                                               : fontName.find_last_of('/') + 1);
        if (!base.empty() && base != "." && base != "..") {
            if (fileExists(kSystemFontDir + base)) path = kSystemFontDir + base;
            else if (!hasExtension(base) && fileExists(kSystemFontDir + base + ".ttf"))
                path = kSystemFontDir + base + ".ttf";
        }
    }
    if (path.empty()) {
        const std::string fallback = std::string(kSystemFontDir) + kDefaultFont;
        if (fileExists(fallback)) {
            path = fallback;
            if (!fontName.empty() && m_logged.first(fontName))
                ELOG_WARN("Label: font \"%s\" not found; using %s", fontName.c_str(), kDefaultFont);
        } else if (m_logged.first(fontName)) {
            ELOG_WARN("Label: font \"%s\" not found and no %s installed; text is not drawn", fontName.c_str(),
                      kDefaultFont);
        }
    }
    m_resolved[fontName] = path;
    return path;
}

TTF_Font* FontRenderer::openFont(const std::string& path, int pixelSize) {
    if (!m_ttfReady) {
        if (m_ttfFailed) return nullptr;
        if (TTF_Init() != 0) {
            m_ttfFailed = true;
            ELOG_WARN("Label: SDL_ttf could not start (%s); text is not drawn", TTF_GetError());
            return nullptr;
        }
        m_ttfReady = true;
    }
    const auto key = std::make_pair(path, pixelSize);
    auto found = m_fonts.find(key);
    if (found != m_fonts.end()) return found->second;
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font && m_logged.first("open:" + path))
        ELOG_WARN("Label: cannot open font file %s (%s)", path.c_str(), TTF_GetError());
    m_fonts[key] = font;
    return font;
}

Texture* FontRenderer::render(const std::string& wholeText, const std::string& fontName, float fontSize,
                              float maxLineWidth, TextHAlignment alignment, Size* outSize, float density) {
    if (outSize) *outSize = Size();
    if (wholeText.empty()) return nullptr;
    const bool cut = wholeText.size() > kMaxTextBytes;
    const std::string text = cut ? cutText(wholeText) : wholeText;
    if (cut && m_logged.first("long:" + text.substr(0, 32)))
        ELOG_WARN("Label: a text of %zu bytes (\"%s...\") is drawn up to its first %zu", wholeText.size(),
                  text.substr(0, 32).c_str(), kMaxTextBytes);
    const std::string path = resolveFont(fontName);
    if (path.empty()) return nullptr;
    const int pixelSize = std::clamp(static_cast<int>(std::lround(fontSize)), 1, kMaxPixelSize);
    TTF_Font* font = openFont(path, pixelSize);
    if (!font) return nullptr;

    std::vector<std::string> lines;
    size_t start = 0;
    const int wrapWidth = maxLineWidth > 0.f ? static_cast<int>(std::min(maxLineWidth, static_cast<float>(kMaxTextPixels))) : 0;
    while (true) {
        const size_t nl = text.find('\n', start);
        wrapParagraph(font, text.substr(start, nl == std::string::npos ? std::string::npos : nl - start), wrapWidth,
                      lines);
        if (nl == std::string::npos) break;
        start = nl + 1;
    }

    // The layout in design units, from the font at its own size.
    const int lineSkip = std::max(1, TTF_FontLineSkip(font));
    const int fontHeight = std::max(1, TTF_FontHeight(font));
    int width = 0;
    for (const std::string& line : lines) width = std::max(width, textWidth(font, line));
    if (wrapWidth > 0) width = std::max(width, 1);
    if (width <= 0) return nullptr;
    // Lines below the largest picture (at this density) are left out, and a line wider than it
    // is cut.
    if (!(density > 1.f) || !std::isfinite(density)) density = 1.f;
    const int limit = std::max(1, static_cast<int>(static_cast<float>(kMaxTextPixels) / density));
    const size_t maxLines = static_cast<size_t>(std::max(1, (limit - fontHeight) / lineSkip + 1));
    const bool tooLarge = width > limit || lines.size() > maxLines;
    if (tooLarge && m_logged.first("large:" + text.substr(0, 32)))
        ELOG_WARN("Label: the text \"%s...\" is larger than %d pixels a side; the rest is cut off",
                  text.substr(0, 32).c_str(), kMaxTextPixels);
    if (lines.size() > maxLines) lines.resize(maxLines);
    width = std::min(width, limit);
    const int height = std::min(limit, lineSkip * static_cast<int>(lines.size() - 1) + fontHeight);

    // The pixels: the same lines with the font `density` times larger, on a canvas that many
    // times the layout's size.
    TTF_Font* drawing = font;
    int pixelWidth = width, pixelHeight = height;
    if (density > 1.f) {
        const int densePixelSize = std::clamp(static_cast<int>(std::lround(fontSize * density)), 1, kMaxPixelSize);
        if (TTF_Font* dense = openFont(path, densePixelSize); dense && densePixelSize > pixelSize) {
            drawing = dense;
            pixelWidth = std::min(kMaxTextPixels, static_cast<int>(std::lround(width * density)));
            pixelHeight = std::min(kMaxTextPixels, static_cast<int>(std::lround(height * density)));
        } else {
            density = 1.f;
        }
    }

    std::vector<uint8_t> pixels(static_cast<size_t>(pixelWidth) * pixelHeight * 4, 0);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        if (std::lround(lineSkip * static_cast<float>(i) * density) >= pixelHeight) break;
        const std::string shown = tooLarge ? fittingStart(drawing, lines[i], pixelWidth) : lines[i];
        if (shown.empty()) continue;
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(drawing, shown.c_str(), SDL_Color{255, 255, 255, 255});
        if (!rendered) continue;
        SDL_Surface* s = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(rendered);
        if (!s) continue;
        int x0 = 0;
        if (alignment == TextHAlignment::Center) x0 = (pixelWidth - s->w) / 2;
        else if (alignment == TextHAlignment::Right) x0 = pixelWidth - s->w;
        const int y0 = static_cast<int>(std::lround(lineSkip * static_cast<float>(i) * density));
        SDL_LockSurface(s);
        for (int y = 0; y < s->h && y0 + y < pixelHeight; ++y) {
            const uint8_t* src = static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
            uint8_t* dst = pixels.data() + (static_cast<size_t>(y0 + y) * pixelWidth + std::max(0, x0)) * 4;
            const int n = std::min(s->w, pixelWidth - std::max(0, x0));
            if (n > 0) std::memcpy(dst, src, static_cast<size_t>(n) * 4);
        }
        SDL_UnlockSurface(s);
        SDL_FreeSurface(s);
    }
    Texture* texture = Texture::createFromPixels(width, height, pixelWidth, pixelHeight, std::move(pixels));
    if (texture) texture->setName("text:" + text.substr(0, 32));
    if (outSize) *outSize = Size(static_cast<float>(width), static_cast<float>(height));
    return texture;
}

} // namespace engine
