#pragma once
#include <string>

#include "engine/base/Ref.h"
#include "engine/ui/Widget.h"

namespace engine {

class Label;
class Texture;

/// A push button: a normal, a pressed (while the finger is on it) and a disabled picture (shown
/// when disabled or not bright), and an optional title drawn centred over it. A missing pressed
/// picture shows the normal one; a missing disabled picture shows the normal one greyed. Its
/// size follows the normal picture unless fixed (as for ImageView). Touch-enabled by default.
class Button : public Widget {
public:
    static Button* create();
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "");
    bool init() override;
    const char* typeName() const override { return "Button"; }

    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled = "");
    void loadTextureNormal(const std::string& pictureName);
    void loadTexturePressed(const std::string& pictureName);
    void loadTextureDisabled(const std::string& pictureName);
    const std::string& getNormalPicture() const { return m_pictures[0]; }
    void ignoreContentAdaptWithSize(bool ignore);

    void setTitleText(const std::string& text);
    const std::string& getTitleText() const;
    void setTitleFontSize(float size);
    void setTitleFontName(const std::string& fontName);
    void setTitleColor(const Color3B& color);
    /// The title's label, created on first use of a title setter (nullptr before).
    Label* getTitleLabel() const { return m_title; }

    void setEnabled(bool enabled) override;
    void draw(Renderer& renderer, const AffineTransform& transform, uint8_t opacity, const Color3B& color) override;
    void setContentSize(const Size& size) override;
    void describe(std::string& jsonMembers) const override;

protected:
    Button() = default;
    ~Button() override = default;
    Label* ensureTitle();
    void adaptSize();

    /// normal, pressed, disabled
    std::string m_pictures[3];
    RefPtr<Texture> m_textures[3];
    bool m_adaptToPicture = true;
    Label* m_title = nullptr; // child
};

} // namespace engine
