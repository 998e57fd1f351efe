#pragma once
#include <map>
#include <set>
#include <string>

namespace engine {

class Texture;

/// Pictures by resource name, decoded once. A missing picture logs one line (once per name)
/// and gives nullptr.
class TextureCache {
public:
    static TextureCache* getInstance();
    Texture* addImage(const std::string& pictureName);
    Texture* getTextureForKey(const std::string& pictureName) const;
    /// Files a texture made in code (Texture::createFromPixels) under `pictureName`, so sprites
    /// can use it by name; replaces a texture of that name. The cache retains it.
    void addTexture(const std::string& pictureName, Texture* texture);
    /// Forgets every texture (sprites keep theirs alive until they go).
    void removeAllTextures();
    /// Forgets textures nobody else holds.
    void removeUnusedTextures();
    /// Drops every renderer handle (device reset): textures are uploaded again on next draw.
    void reloadAllTextures();
    size_t size() const { return m_textures.size(); }

private:
    std::map<std::string, Texture*> m_textures; // retained
    std::set<std::string> m_missingLogged;
};

} // namespace engine
