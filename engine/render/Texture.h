#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

/// A decoded picture: RGBA8 pixels, rows from the top, straight (not premultiplied) alpha.
/// A picture has a size in design units (getWidth/getHeight: what nodes lay out and what source
/// rectangles are given in) and a size in pixels, which differ when it is drawn from a denser
/// set of the same picture (see DensitySets): a 66-unit bubble may hold 132 x 132 pixels.
/// Renderers upload it lazily and keep their handle in the texture; the handle is freed with the
/// texture or when the renderer drops its handles (device reset). Owned by the TextureCache or
/// by the node that made it (font labels); sprites retain theirs.
class Texture : public Ref {
public:
    /// Decodes a PNG or JPEG at a full path; nullptr when it cannot.
    static Texture* createFromFile(const std::string& fullPath);
    /// A picture file whose pixels are decoded when first asked for (getPixels: a renderer's
    /// upload): a PNG or JPEG gives its size from its header alone, so a run that draws nothing
    /// decodes nothing. Other formats decode at once. nullptr when the file is no picture. A PNG whose
    /// data turns out broken later draws transparent, with one log line.
    static Texture* createFromFileLazily(const std::string& fullPath);
    static Texture* createFromPixels(int width, int height, std::vector<uint8_t> rgba);
    /// A picture of `width` x `height` design units whose pixels are in `fullPath`, a file of the
    /// set of `density` that may not be there yet (the browser build fetches the pictures after
    /// the start). Until it is, the picture draws transparent and is counted among the awaited
    /// ones (awaitingPictures), so the page can hold the frame back while it comes.
    static Texture* createAwaited(int width, int height, const std::string& fullPath, float density);
    /// Pixels made in code for a denser screen: `pixelWidth` x `pixelHeight` pixels that cover
    /// `width` x `height` design units (text rendered at twice its size for a 2x screen).
    static Texture* createFromPixels(int width, int height, int pixelWidth, int pixelHeight,
                                     std::vector<uint8_t> rgba);

    /// Size in design units.
    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    /// Size of the pixels (getPixels), the same as the design size unless setPixelFile chose a
    /// file of another density.
    int getPixelWidth() const { return m_pixelWidth; }
    int getPixelHeight() const { return m_pixelHeight; }
    /// Takes this picture's pixels from another PNG or JPEG of it (the same picture drawn for another
    /// density) from now on; the design size stays. The pixels in memory go and the generation
    /// moves, so renderers upload the new ones. False, and nothing changes, when the file is no
    /// PNG or JPEG or this texture has no file (pixels given in code).
    bool setPixelFile(const std::string& fullPath);
    const std::string& getPixelFile() const { return m_sourcePath; }
    /// The pixels, decoding them first when they are not in memory.
    const std::vector<uint8_t>& getPixels() const;
    /// Frees the pixels of a texture that can decode them again from its file (a renderer calls
    /// it after uploading them); no effect on pixels given in code.
    void releasePixels();
    bool hasPixelsInMemory() const { return m_pixelsLoaded; }
    const std::string& getName() const { return m_name; }
    void setName(const std::string& n) { m_name = n; }

    /// Backend handle of `owner` (a renderer), or nullptr.
    void* getBackendHandle(const void* owner) const { return owner == m_backendOwner ? m_backendHandle : nullptr; }
    void setBackendHandle(const void* owner, void* handle, void (*freeHandle)(void*));
    void dropBackendHandle();
    /// A new value whenever the pixels change (unique among all textures), so a backend re-uploads.
    uint32_t getGeneration() const { return m_generation; }
    void setPixels(int width, int height, std::vector<uint8_t> rgba);

    /// True while a picture whose file has not arrived was asked for its pixels (drawn) since the
    /// last call of takeArrivedPictures: what was drawn lacks it.
    static bool awaitingPictures();
    /// Looks again for the files of the awaited pictures that were drawn: each that is there now
    /// takes its pixels from it at its next draw. True when none is awaited any more.
    static bool takeArrivedPictures();

protected:
    Texture() = default;
    ~Texture() override;

private:
    static uint32_t nextGeneration();

    int m_width = 0, m_height = 0;           // design units
    int m_pixelWidth = 0, m_pixelHeight = 0; // of m_pixels
    // Decoded on demand from m_sourcePath (empty: the pixels were given and always held).
    mutable std::vector<uint8_t> m_pixels;
    mutable bool m_pixelsLoaded = true;
    std::string m_sourcePath;
    std::string m_name;
    const void* m_backendOwner = nullptr;
    void* m_backendHandle = nullptr;
    void (*m_freeHandle)(void*) = nullptr;
    uint32_t m_generation = 0;
    bool m_awaited = false; // m_sourcePath may not exist yet (createAwaited)
};

} // namespace engine
