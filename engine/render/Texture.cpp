#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/base/Log.h"

namespace engine {

Texture* Texture::createFromFile(const std::string& fullPath) {
    // SDL_image decodes without any video subsystem, so this works headless too.
    SDL_Surface* loaded = IMG_Load(fullPath.c_str());
    if (!loaded) {
        ELOG_WARN("Texture: cannot decode %s (%s)", fullPath.c_str(), IMG_GetError());
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        ELOG_WARN("Texture: cannot convert %s to RGBA (%s)", fullPath.c_str(), SDL_GetError());
        return nullptr;
    }
    const int w = rgba->w, h = rgba->h;
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < h; ++y)
        std::memcpy(pixels.data() + static_cast<size_t>(y) * w * 4,
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    Texture* t = createFromPixels(w, h, std::move(pixels));
    if (t) t->setName(fullPath);
    return t;
}

Texture* Texture::createFromPixels(int width, int height, std::vector<uint8_t> rgba) {
    Texture* t = new Texture();
    t->setPixels(width, height, std::move(rgba));
    t->autorelease();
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
    m_width = width;
    m_height = height;
    m_pixels = std::move(rgba);
    // Unique across textures: a frame signature tells a new picture from an old one even when
    // the new texture sits at the old one's address.
    static uint32_t s_nextGeneration = 0;
    m_generation = ++s_nextGeneration;
}

void Texture::setBackendHandle(const void* owner, void* handle, void (*freeHandle)(void*)) {
    if (m_backendHandle && (m_backendOwner != owner || m_backendHandle != handle)) dropBackendHandle();
    m_backendOwner = owner;
    m_backendHandle = handle;
    m_freeHandle = freeHandle;
}

void Texture::dropBackendHandle() {
    void* handle = m_backendHandle;
    void (*freeHandle)(void*) = m_freeHandle;
    m_backendOwner = nullptr;
    m_backendHandle = nullptr;
    m_freeHandle = nullptr;
    if (handle && freeHandle) freeHandle(handle);
}

Texture::~Texture() {
    dropBackendHandle();
}

} // namespace engine
