#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/base/Log.h"

namespace engine {

namespace {

// Decodes a PNG or JPEG into RGBA rows from the top; false (with a log line) when it cannot.
bool decodeFile(const std::string& fullPath, int* width, int* height, std::vector<uint8_t>* pixels) {
    // SDL_image decodes without any video subsystem, so this works headless too.
    SDL_Surface* loaded = IMG_Load(fullPath.c_str());
    if (!loaded) {
        ELOG_WARN("Texture: cannot decode %s (%s)", fullPath.c_str(), IMG_GetError());
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        ELOG_WARN("Texture: cannot convert %s to RGBA (%s)", fullPath.c_str(), SDL_GetError());
        return false;
    }
    const int w = rgba->w, h = rgba->h;
    pixels->assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    SDL_LockSurface(rgba);
    for (int y = 0; y < h; ++y)
        std::memcpy(pixels->data() + static_cast<size_t>(y) * w * 4,
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    *width = w;
    *height = h;
    return true;
}

// The formats allow far more; a picture of the game is at most a few thousand pixels a side.
constexpr uint32_t kMaxSide = 16384;

bool sizeInRange(uint32_t w, uint32_t h) { return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide; }

// Width and height from a JPEG's frame header (the first SOFn segment); false when the file is
// no JPEG or ends before one.
bool readJpegSize(std::FILE* f, int* width, int* height) {
    unsigned char m[2];
    if (std::fread(m, 1, 2, f) != 2 || m[0] != 0xFF || m[1] != 0xD8) return false;
    // Segments: FF, marker, a two-byte length that counts itself. A few dozen come before the frame.
    for (int segments = 0; segments < 256; ++segments) {
        int c = std::fgetc(f);
        while (c == 0xFF) c = std::fgetc(f); // fill bytes
        if (c == EOF) return false;
        const int marker = c;
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) continue; // no length
        unsigned char len[2];
        if (std::fread(len, 1, 2, f) != 2) return false;
        const int length = len[0] << 8 | len[1];
        if (length < 2) return false;
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            unsigned char sof[5]; // precision, height, width
            if (length < 7 || std::fread(sof, 1, 5, f) != 5) return false;
            const uint32_t h = static_cast<uint32_t>(sof[1]) << 8 | sof[2];
            const uint32_t w = static_cast<uint32_t>(sof[3]) << 8 | sof[4];
            if (!sizeInRange(w, h)) return false;
            *width = static_cast<int>(w);
            *height = static_cast<int>(h);
            return true;
        }
        if (marker == 0xD9 || marker == 0xDA) return false; // the end or the scan before any frame
        if (std::fseek(f, length - 2, SEEK_CUR) != 0) return false;
    }
    return false;
}

// Width and height from a PNG's header (the IHDR chunk that must come first) or a JPEG's frame
// header; false when the file is neither or its header is cut short or out of range.
bool readPictureSize(const std::string& fullPath, int* width, int* height) {
    std::FILE* f = std::fopen(fullPath.c_str(), "rb");
    if (!f) return false;
    unsigned char h[24];
    const size_t got = std::fread(h, 1, sizeof h, f);
    if (got >= 2 && h[0] == 0xFF && h[1] == 0xD8) {
        std::rewind(f);
        const bool ok = readJpegSize(f, width, height);
        std::fclose(f);
        return ok;
    }
    std::fclose(f);
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (got != sizeof h || std::memcmp(h, signature, 8) != 0 || std::memcmp(h + 12, "IHDR", 4) != 0) return false;
    auto be32 = [](const unsigned char* p) {
        return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
               static_cast<uint32_t>(p[2]) << 8 | static_cast<uint32_t>(p[3]);
    };
    const uint32_t w = be32(h + 16), hh = be32(h + 20);
    if (!sizeInRange(w, hh)) return false;
    *width = static_cast<int>(w);
    *height = static_cast<int>(hh);
    return true;
}

bool isFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The awaited pictures drawn while their file was not there, retained until it comes.
std::vector<Texture*>& drawnWhileAwaited() {
    static std::vector<Texture*> list;
    return list;
}

} // namespace

Texture* Texture::createFromFile(const std::string& fullPath) {
    int w = 0, h = 0;
    std::vector<uint8_t> pixels;
    if (!decodeFile(fullPath, &w, &h, &pixels)) return nullptr;
    Texture* t = createFromPixels(w, h, std::move(pixels));
    if (t) t->setName(fullPath);
    return t;
}

Texture* Texture::createAwaited(int width, int height, const std::string& fullPath, float density) {
    if (width <= 0 || height <= 0 || fullPath.empty()) return nullptr;
    if (!(density > 0.f) || !std::isfinite(density)) density = 1.f;
    Texture* t = new Texture();
    t->m_width = width;
    t->m_height = height;
    // Until the file tells, a set's picture is its design size times the density, rounded.
    t->m_pixelWidth = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * density)));
    t->m_pixelHeight = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * density)));
    t->m_sourcePath = fullPath;
    t->m_pixelsLoaded = false;
    t->m_awaited = true;
    int w = 0, h = 0;
    if (isFile(fullPath) && readPictureSize(fullPath, &w, &h)) {
        t->m_awaited = false;
        t->m_pixelWidth = w;
        t->m_pixelHeight = h;
    }
    t->m_generation = nextGeneration();
    t->setName(fullPath);
    t->autorelease();
    return t;
}

bool Texture::awaitingPictures() {
    return !drawnWhileAwaited().empty();
}

bool Texture::takeArrivedPictures() {
    auto& list = drawnWhileAwaited();
    for (auto it = list.begin(); it != list.end();) {
        Texture* t = *it;
        int w = 0, h = 0;
        if (t->m_awaited && !(isFile(t->m_sourcePath) && readPictureSize(t->m_sourcePath, &w, &h))) {
            ++it;
            continue;
        }
        if (t->m_awaited) {
            t->m_awaited = false;
            t->m_pixelWidth = w;
            t->m_pixelHeight = h;
            t->m_pixelsLoaded = false;
            std::vector<uint8_t>().swap(t->m_pixels);
            t->m_generation = nextGeneration(); // renderers upload the real pixels
        }
        t->release();
        it = list.erase(it);
    }
    return list.empty();
}

Texture* Texture::createFromFileLazily(const std::string& fullPath) {
    int w = 0, h = 0;
    if (!readPictureSize(fullPath, &w, &h)) return createFromFile(fullPath);
    Texture* t = new Texture();
    t->m_width = t->m_pixelWidth = w;
    t->m_height = t->m_pixelHeight = h;
    t->m_sourcePath = fullPath;
    t->m_pixelsLoaded = false;
    t->m_generation = nextGeneration();
    t->setName(fullPath);
    t->autorelease();
    return t;
}

bool Texture::setPixelFile(const std::string& fullPath) {
    if (m_sourcePath.empty()) return false;
    if (fullPath == m_sourcePath) return true;
    int w = 0, h = 0;
    if (!readPictureSize(fullPath, &w, &h)) return false;
    m_sourcePath = fullPath;
    m_awaited = false;
    m_pixelWidth = w;
    m_pixelHeight = h;
    m_pixelsLoaded = false;
    std::vector<uint8_t>().swap(m_pixels);
    m_generation = nextGeneration();
    return true;
}

const std::vector<uint8_t>& Texture::getPixels() const {
    if (!m_pixelsLoaded && m_awaited) {
        Texture* self = const_cast<Texture*>(this);
        int w = 0, h = 0;
        if (isFile(m_sourcePath) && readPictureSize(m_sourcePath, &w, &h)) {
            self->m_awaited = false;
            self->m_pixelWidth = w;
            self->m_pixelHeight = h;
        } else {
            // Not here yet: transparent for now, and the page is told a picture is missing.
            m_pixelsLoaded = true;
            m_pixels.assign(static_cast<size_t>(m_pixelWidth) * static_cast<size_t>(m_pixelHeight) * 4, 0);
            auto& list = drawnWhileAwaited();
            if (std::find(list.begin(), list.end(), this) == list.end()) {
                self->retain();
                list.push_back(self);
            }
            return m_pixels;
        }
    }
    if (!m_pixelsLoaded) {
        m_pixelsLoaded = true;
        int w = 0, h = 0;
        const size_t bytes = static_cast<size_t>(m_pixelWidth) * static_cast<size_t>(m_pixelHeight) * 4;
        if (!decodeFile(m_sourcePath, &w, &h, &m_pixels) || w != m_pixelWidth || h != m_pixelHeight) {
            // The header promised a picture the file does not hold: a transparent one of the
            // promised size keeps every sprite that was sized by it drawable.
            if (w != m_pixelWidth || h != m_pixelHeight)
                ELOG_WARN("Texture: %s is %dx%d by its header but decodes as %dx%d; drawn transparent",
                          m_sourcePath.c_str(), m_pixelWidth, m_pixelHeight, w, h);
            m_pixels.assign(bytes, 0);
        }
    }
    return m_pixels;
}

void Texture::releasePixels() {
    if (m_sourcePath.empty() || !m_pixelsLoaded) return;
    m_pixelsLoaded = false;
    std::vector<uint8_t>().swap(m_pixels);
}

Texture* Texture::createFromPixels(int width, int height, std::vector<uint8_t> rgba) {
    Texture* t = new Texture();
    t->setPixels(width, height, std::move(rgba));
    // The caller owns no reference and must retain the texture to keep it past the pool's
    // clearing.
    t->autorelease();
    return t;
}

Texture* Texture::createFromPixels(int width, int height, int pixelWidth, int pixelHeight,
                                   std::vector<uint8_t> rgba) {
    Texture* t = createFromPixels(pixelWidth, pixelHeight, std::move(rgba));
    if (t && t->m_pixelWidth > 0 && width > 0 && height > 0) {
        t->m_width = width;
        t->m_height = height;
    }
    return t;
}

void Texture::setPixels(int width, int height, std::vector<uint8_t> rgba) {
    if (width < 0 || height < 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        ELOG_WARN("Texture: %dx%d pixels given with %zu bytes; texture \"%s\" left empty", width, height,
                  rgba.size(), m_name.c_str());
        width = height = 0;
        rgba.clear();
    }
    m_width = m_pixelWidth = width;
    m_height = m_pixelHeight = height;
    m_pixels = std::move(rgba);
    m_pixelsLoaded = true;
    m_sourcePath.clear(); // these pixels come from the caller: kept
    m_generation = nextGeneration();
}

void Texture::setBackendHandle(const void* owner, void* handle, void (*freeHandle)(void*)) {
    // Setting the same owner and handle again frees nothing.
    if (m_backendHandle && (m_backendOwner != owner || m_backendHandle != handle)) dropBackendHandle();
    m_backendOwner = owner;
    m_backendHandle = handle;
    m_freeHandle = freeHandle;
}

void Texture::dropBackendHandle() {
    // The fields are cleared before the callback runs, so a nested drop finds no handle and cannot
    // free it twice.
    void* handle = m_backendHandle;
    void (*freeHandle)(void*) = m_freeHandle;
    m_backendOwner = nullptr;
    m_backendHandle = nullptr;
    m_freeHandle = nullptr;
    if (handle && freeHandle) freeHandle(handle);
}

uint32_t Texture::nextGeneration() {
    // Unique across textures: a frame signature tells a new picture from an old one even when
    // the new texture sits at the old one's address.
    static uint32_t s_next = 0;
    return ++s_next;
}

Texture::~Texture() {
    dropBackendHandle();
}

} // namespace engine
