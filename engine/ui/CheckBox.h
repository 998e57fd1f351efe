#pragma once
#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/ui/Widget.h"

namespace engine {

class Texture;

enum class CheckBoxEventType { SELECTED, UNSELECTED };

/// A two-state box: the background picture (the "backgroundSelected" one while pressed) with the
/// cross drawn over it when selected. A release inside first tells the touch listener (ENDED),
/// then toggles the state and tells the event listener. setSelectedState changes the state
/// silently. Touch-enabled by default; size follows the background picture.
class CheckBox : public Widget {
public:
    using EventListener = std::function<void(CheckBox* sender, CheckBoxEventType type)>;

    static CheckBox* create();
    static CheckBox* create(const std::string& background, const std::string& backgroundSelected,
                            const std::string& cross);
    bool init() override;
    const char* typeName() const override { return "CheckBox"; }

    void loadTextures(const std::string& background, const std::string& backgroundSelected, const std::string& cross,
                      const std::string& backgroundDisabled = "", const std::string& crossDisabled = "");
    void setSelectedState(bool selected) { m_selected = selected; }
    bool getSelectedState() const { return m_selected; }
    /// Replaces the event listener.
    void addEventListener(EventListener listener) { m_eventListener = std::move(listener); }

    void draw(Renderer& renderer, const AffineTransform& transform, uint8_t opacity, const Color3B& color) override;
    void describe(std::string& jsonMembers) const override;

protected:
    CheckBox() = default;
    ~CheckBox() override = default;
    void onReleasedInside(const Vec2& worldPoint) override;

    enum Picture { BACKGROUND, BACKGROUND_SELECTED, CROSS, BACKGROUND_DISABLED, CROSS_DISABLED, PICTURE_COUNT };
    RefPtr<Texture> m_textures[PICTURE_COUNT];
    bool m_selected = false;
    EventListener m_eventListener;
};

} // namespace engine
