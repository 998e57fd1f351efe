#pragma once
#include "engine/scene/Layer.h"

namespace engine {

/// A layer filled with one colour (its opacity is the colour's alpha).
class ColorLayer : public Layer {
public:
    /// Of the visible size.
    static ColorLayer* create(const Color4B& color);
    static ColorLayer* create(const Color4B& color, float width, float height);
    bool initWithColor(const Color4B& color, float width, float height);
    const char* typeName() const override { return "ColorLayer"; }
    void draw(Renderer& renderer, const AffineTransform& transform, uint8_t opacity,
              const Color3B& color) override;
    /// "color": [r, g, b, opacity].
    void describe(std::string& jsonMembers) const override;

protected:
    ColorLayer() = default;
};

} // namespace engine
