#pragma once
#include <string>

#include "engine/base/Ref.h"
#include "engine/ui/Widget.h"

namespace engine {

class Texture;

enum class LoadingBarDirection { LEFT, RIGHT };

/// A progress bar: draws the part of its picture given by the percent, filling from the left
/// (LEFT, the default) or from the right. The size follows the picture.
class LoadingBar : public Widget {
public:
    static LoadingBar* create();
    static LoadingBar* create(const std::string& pictureName, float percent = 0.f);
    const char* typeName() const override { return "LoadingBar"; }

    void loadTexture(const std::string& pictureName);
    /// Clamped to 0..100.
    void setPercent(float percent);
    float getPercent() const { return m_percent; }
    void setDirection(LoadingBarDirection direction) { m_direction = direction; }
    LoadingBarDirection getDirection() const { return m_direction; }

    void draw(Renderer& renderer, const AffineTransform& transform, uint8_t opacity, const Color3B& color) override;
    void describe(std::string& jsonMembers) const override;

protected:
    LoadingBar() = default;
    ~LoadingBar() override = default;
    RefPtr<Texture> m_texture;
    std::string m_pictureName;
    float m_percent = 0.f;
    LoadingBarDirection m_direction = LoadingBarDirection::LEFT;
};

} // namespace engine
