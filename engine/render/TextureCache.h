#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/render/PictureIndex.h"

namespace engine {

class Texture;

/// Pictures by resource name, decoded once. A missing picture logs one line (once per name)
/// and gives nullptr.
///
/// Every picture is drawn from one set of the resource tree (DensitySets): the smallest whose
/// density is at least the screen's pixels per design unit, as the Director reports it. A
/// picture keeps the size of its 1x file in design units whatever set its pixels come from, so
/// nothing laid out by it moves; a picture the chosen set lacks is drawn from the 1x file. When
/// the screen moves into another set's band, every cached picture takes its pixels from the new
/// set (renderers upload them again on their next draw).
///
/// A tree that ships only some sets, without the 1x pictures, names the design sizes in its
/// PictureIndex ("pictures.txt") and the sets it holds; the set is picked among those, and a
/// listed picture whose file has not arrived yet is awaited (Texture::createAwaited).
class TextureCache {
public:
    static TextureCache* getInstance();
    Texture* addImage(const std::string& pictureName);
    /// The screen's pixels per design unit (the Director's content scale); picks the set.
    void setPixelsPerUnit(float pixelsPerUnit);
    /// The density of the set pictures are drawn from now (1 for the 1x set).
    float getDensity() const { return m_density; }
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
    /// Picks the set for m_pixelsPerUnit among those under the resource roots now.
    void chooseSet();
    /// Points a cached picture's pixels at its file in the chosen set (else its 1x file).
    void useChosenSet(const std::string& pictureName, Texture* texture) const;

    std::map<std::string, Texture*> m_textures; // retained
    std::set<std::string> m_missingLogged;
    float m_pixelsPerUnit = 1.f;
    float m_density = 1.f;
    std::vector<std::string> m_setChosenUnder; // the resource roots when the set was picked
    PictureIndex m_index;                      // read from those roots
};

} // namespace engine
