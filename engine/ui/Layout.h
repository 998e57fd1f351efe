#pragma once
#include "engine/ui/Widget.h"

namespace engine {

/// A panel: a widget that holds others, with an optional background colour and optional clipping
/// of its children to its rectangle (clipped-away parts also take no touches). Anchor (0, 0).
class Layout : public Widget {
public:
    static Layout* create();
    bool init() override;
    const char* typeName() const override { return "Layout"; }

    void setBackGroundColor(const Color4B& color);
    void setBackGroundColor(const Color3B& color) { setBackGroundColor(Color4B(color, m_bgColor.a)); }
    void setBackGroundColorOpacity(uint8_t opacity) { m_bgColor.a = opacity; }
    /// No background is drawn afterwards.
    void removeBackGroundColor() { m_hasBackground = false; }
    bool hasBackGroundColor() const { return m_hasBackground; }
    const Color4B& getBackGroundColor() const { return m_bgColor; }
    void setClippingEnabled(bool on) { m_clipping = on; }
    bool isClippingEnabled() const { return m_clipping; }

    void visit(Renderer& renderer, const AffineTransform& parentTransform, uint8_t parentOpacity,
               const Color3B& parentColor) override;
    void draw(Renderer& renderer, const AffineTransform& transform, uint8_t opacity, const Color3B& color) override;

protected:
    Layout() = default;
    ~Layout() override = default;
    bool m_hasBackground = false;
    Color4B m_bgColor{0, 0, 0, 255};
    bool m_clipping = false;
};

} // namespace engine
