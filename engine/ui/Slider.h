#pragma once
#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/ui/Widget.h"

namespace engine {

class Texture;

enum class SliderEventType { PERCENT_CHANGED };

/// A horizontal slider: a track picture, the filled part of it (drawn up to the percent) and a
/// thumb (ball) at the percent. A touch that begins on the slider and each move set the percent
/// from the finger's x along the track (0 at the left end, 100 at the right, rounded); the event
/// listener hears each change. setPercent changes it silently. Touch-enabled by default; the
/// size is the track picture's (at least as tall as the thumb).
class Slider : public Widget {
public:
    using EventListener = std::function<void(Slider* sender, SliderEventType type)>;

    static Slider* create();
    bool init() override;
    const char* typeName() const override { return "Slider"; }

    void loadBarTexture(const std::string& pictureName);
    void loadProgressBarTexture(const std::string& pictureName);
    void loadSlidBallTextures(const std::string& normal, const std::string& pressed = "",
                              const std::string& disabled = "");
    /// Clamped to 0..100.
    void setPercent(int percent);
    int getPercent() const { return m_percent; }
    void addEventListener(EventListener listener) { m_eventListener = std::move(listener); }

    void draw(Renderer& renderer, const AffineTransform& transform, uint8_t opacity, const Color3B& color) override;
    void describe(std::string& jsonMembers) const override;

protected:
    Slider() = default;
    ~Slider() override = default;
    void onTouchBeganInside(const Vec2& worldPoint) override;
    void onTouchMovedTo(const Vec2& worldPoint) override;
    void followFinger(const Vec2& worldPoint);
    void adaptSize();

    RefPtr<Texture> m_bar, m_progress, m_ball[3];
    int m_percent = 0;
    EventListener m_eventListener;
};

} // namespace engine
