#pragma once
#include <string>

#include "engine/base/Ref.h"
#include "engine/ui/Widget.h"

namespace engine {

class Texture;

/// A picture widget. Its size follows the picture unless a size was fixed (setSize after
/// ignoreContentAdaptWithSize(false), or "width"/"height" in the layout file): then the picture
/// is stretched to it. A missing picture draws nothing (size 0 unless fixed).
class ImageView : public Widget {
public:
    static ImageView* create();
    static ImageView* create(const std::string& pictureName);
    const char* typeName() const override { return "ImageView"; }

    /// Loads a picture by resource name ("" clears it).
    void loadTexture(const std::string& pictureName);
    const std::string& getPictureName() const { return m_pictureName; }
    Texture* getTexture() const { return m_texture.get(); }
    /// true (the default): the size follows the picture.
    void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return m_adaptToPicture; }

    void draw(Renderer& renderer, const AffineTransform& transform, uint8_t opacity, const Color3B& color) override;
    void describe(std::string& jsonMembers) const override;

protected:
    ImageView() = default;
    ~ImageView() override = default;
    std::string m_pictureName;
    RefPtr<Texture> m_texture;
    bool m_adaptToPicture = true;
};

} // namespace engine
