#include "engine/render/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/render/Texture.h"
#include "engine/storage/DensitySets.h"
#include "engine/storage/FileUtils.h"

namespace engine {

TextureCache* TextureCache::getInstance() {
    static TextureCache instance;
    return &instance;
}

Texture* TextureCache::addImage(const std::string& pictureName) {
    if (auto it = m_textures.find(pictureName); it != m_textures.end()) return it->second;
    if (m_missingLogged.count(pictureName)) return nullptr;
    // The sets present depend on the resource roots (tests and --datadir set them after start).
    if (FileUtils::getInstance()->getResourceRoots() != m_setChosenUnder) chooseSet();

    // The 1x file gives the design size; the chosen set, the pixels.
    std::string path = FileUtils::getInstance()->fullPathForFilename(pictureName);
    // Only the size now: the pixels wait for the first draw (headless runs never need them).
    Texture* texture = path.empty() ? nullptr : Texture::createFromFileLazily(path);
    if (texture && m_density != 1.f) useChosenSet(pictureName, texture);
    int w = 0, h = 0;
    if (!texture && path.empty() && m_index.find(pictureName, &w, &h)) {
        // Listed without a 1x file: the size from the index, the pixels from the chosen set's
        // file, which may still be on its way.
        const auto& roots = FileUtils::getInstance()->getResourceRoots();
        const std::string folder = DensitySets::folderOf(m_density);
        if (!roots.empty())
            texture = Texture::createAwaited(w, h, roots.front() + "/" + (folder.empty() ? "" : folder + "/") + pictureName,
                                             m_density);
    }
    if (!texture) {
        // FileUtils has named a refused name, and Texture::createFromFile a file it could not decode.
        if (path.empty() && FileUtils::isSafeResourceName(pictureName))
            ELOG_WARN("TextureCache: missing picture \"%s\"", pictureName.c_str());
        m_missingLogged.insert(pictureName);
        return nullptr;
    }
    texture->setName(pictureName);
    texture->retain();
    m_textures[pictureName] = texture;
    return texture;
}

void TextureCache::setPixelsPerUnit(float pixelsPerUnit) {
    if (pixelsPerUnit == m_pixelsPerUnit && FileUtils::getInstance()->getResourceRoots() == m_setChosenUnder) return;
    m_pixelsPerUnit = pixelsPerUnit;
    chooseSet();
}

void TextureCache::chooseSet() {
    m_setChosenUnder = FileUtils::getInstance()->getResourceRoots();
    m_index.load();
    const float density =
        DensitySets::pick(m_pixelsPerUnit, m_index.sets().empty() ? DensitySets::available() : m_index.sets());
    if (density == m_density) return;
    ELOG_INFO("TextureCache: pictures from the %gx set (the screen has %.3g pixels per design unit)", double(density),
              double(m_pixelsPerUnit));
    m_density = density;
    for (auto& [name, texture] : m_textures) useChosenSet(name, texture);
}

void TextureCache::useChosenSet(const std::string& pictureName, Texture* texture) const {
    if (texture->getPixelFile().empty()) return; // pixels made in code have no other set
    const std::string dense = DensitySets::fullPathForPicture(pictureName, m_density);
    if (m_density != 1.f && !dense.empty() && texture->setPixelFile(dense)) return;
    // The 1x file: the set chosen lacks the picture (or holds no PNG of it), or the 1x set is chosen.
    const std::string oneX = FileUtils::getInstance()->fullPathForFilename(pictureName);
    if (!oneX.empty()) texture->setPixelFile(oneX);
}

void TextureCache::addTexture(const std::string& pictureName, Texture* texture) {
    if (!texture) return;
    // Retained before the old entry is released, so filing the same texture again cannot destroy
    // it.
    texture->retain();
    texture->setName(pictureName);
    if (auto it = m_textures.find(pictureName); it != m_textures.end()) it->second->release();
    m_textures[pictureName] = texture;
    m_missingLogged.erase(pictureName);
}

Texture* TextureCache::getTextureForKey(const std::string& pictureName) const {
    auto it = m_textures.find(pictureName);
    return it == m_textures.end() ? nullptr : it->second;
}

void TextureCache::removeAllTextures() {
    // The map is emptied before any release, so code run by a destructor does not find dying
    // textures in it.
    auto textures = std::move(m_textures);
    m_textures.clear();
    for (auto& [name, texture] : textures)
        texture->release();
}

void TextureCache::removeUnusedTextures() {
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        // A count of 1 is the cache's own reference.
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::reloadAllTextures() {
    for (auto& [name, texture] : m_textures)
        texture->dropBackendHandle();
}

} // namespace engine
