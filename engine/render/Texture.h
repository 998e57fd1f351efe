#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

/// A decoded picture: RGBA8 pixels, rows from the top, straight (not premultiplied) alpha.
/// Renderers upload it lazily and keep their handle in the texture; the handle is freed with the
/// texture or when the renderer drops its handles (device reset). Owned by the TextureCache or
/// by the node that made it (font labels); sprites retain theirs.
class Texture : public Ref {
public:
    /// Decodes a PNG or JPEG at a full path; nullptr when it cannot.
    static Texture* createFromFile(const std::string& fullPath);
    static Texture* createFromPixels(int width, int height, std::vector<uint8_t> rgba);

    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    const std::vector<uint8_t>& getPixels() const { return m_pixels; }
    const std::string& getName() const { return m_name; }
    void setName(const std::string& n) { m_name = n; }

    /// Backend handle of `owner` (a renderer), or nullptr.
    void* getBackendHandle(const void* owner) const { return owner == m_backendOwner ? m_backendHandle : nullptr; }
    void setBackendHandle(const void* owner, void* handle, void (*freeHandle)(void*));
    void dropBackendHandle();
    /// A new value whenever the pixels change (unique among all textures), so a backend re-uploads.
    uint32_t getGeneration() const { return m_generation; }
    void setPixels(int width, int height, std::vector<uint8_t> rgba);

protected:
    Texture() = default;
    ~Texture() override;

private:
    int m_width = 0, m_height = 0;
    std::vector<uint8_t> m_pixels;
    std::string m_name;
    const void* m_backendOwner = nullptr;
    void* m_backendHandle = nullptr;
    void (*m_freeHandle)(void*) = nullptr;
    uint32_t m_generation = 0;
};

} // namespace engine
