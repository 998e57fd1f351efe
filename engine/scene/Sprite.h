#pragma once
#include <string>

#include "engine/scene/Node.h"

namespace engine {

class Texture;

/// A picture by resource name, drawn under the node's full transform. Its content size is the
/// picture's size and its anchor point is (0.5, 0.5). A missing picture gives an empty sprite of
/// size 0 (one log line naming the file), never a crash.
class Sprite : public Node {
public:
    static Sprite* create();
    static Sprite* create(const std::string& pictureName);
    /// A part of the picture, in its design units (pixels of the 1x picture) from its top-left corner.
    static Sprite* create(const std::string& pictureName, const Rect& rectInPixels);
    bool initWithFile(const std::string& pictureName);
    bool initWithFile(const std::string& pictureName, const Rect& rectInPixels);
    const char* typeName() const override { return "Sprite"; }

    /// Changes the picture (content size follows); "" clears it.
    void setTexture(const std::string& pictureName);
    Texture* getTexture() const { return m_texture; }
    const std::string& getPictureName() const { return m_pictureName; }
    /// Part of the picture drawn, in its design units (pixels of the 1x picture) from its top-left corner.
    void setTextureRect(const Rect& rectInPixels);
    const Rect& getTextureRect() const { return m_rect; }
    void setFlippedX(bool f) { m_flipX = f; }
    void setFlippedY(bool f) { m_flipY = f; }
    /// Additive blending (glows).
    void setAdditive(bool a) { m_additive = a; }

    void draw(Renderer& renderer, const AffineTransform& transform, uint8_t opacity, const Color3B& color) override;
    void describe(std::string& jsonMembers) const override;

protected:
    Sprite();
    ~Sprite() override;
    Texture* m_texture = nullptr; // retained
    std::string m_pictureName;
    Rect m_rect;
    bool m_flipX = false, m_flipY = false, m_additive = false;
};

} // namespace engine
