/*
 * Fills a rectangle of the layer's content size with one colour. Creation splits the RGBA colour
 * into the node's colour and opacity; drawing then uses the values passed in for the frame, while
 * describe reports the stored ones.
 */
#include "engine/scene/ColorLayer.h"

#include <string>

#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace engine {

ColorLayer* ColorLayer::create(const Color4B& color) {
    // Read once here; a later change of the visible size does not resize the layer.
    Size s = Director::getInstance()->getVisibleSize();
    return create(color, s.width, s.height);
}

ColorLayer* ColorLayer::create(const Color4B& color, float width, float height) {
    ColorLayer* l = new ColorLayer();
    if (!l->initWithColor(color, width, height)) {
        // Not pooled yet, so this gives up the creation reference.
        l->release();
        return nullptr;
    }
    l->autorelease();
    return l;
}

bool ColorLayer::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    setContentSize(Size(width, height));
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    return true;
}

void ColorLayer::draw(Renderer& renderer, const AffineTransform& transform, uint8_t opacity,
                      const Color3B& color) {
    if (opacity == 0 || m_contentSize.width <= 0.f || m_contentSize.height <= 0.f) return;
    const float w = m_contentSize.width, h = m_contentSize.height;
    // Each corner is transformed on its own, so a rotated or skewed layer stays a true
    // quadrilateral.
    const Vec2 points[4] = {transform.apply({0, 0}), transform.apply({w, 0}), transform.apply({w, h}),
                            transform.apply({0, h})};
    renderer.drawSolidPolygon(points, 4, Color4B(color, opacity));
}

void ColorLayer::describe(std::string& jsonMembers) const {
    Layer::describe(jsonMembers);
    appendJsonMember(jsonMembers, "color",
                     "[" + std::to_string(m_color.r) + "," + std::to_string(m_color.g) + "," +
                         std::to_string(m_color.b) + "," + std::to_string(m_opacity) + "]");
}

} // namespace engine
