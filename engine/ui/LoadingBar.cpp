/*
 * Shows progress by drawing only a fraction of one texture's width. Loading a picture sets the
 * texture and the content size, setPercent stores a clamped value, and draw works out the visible
 * strip afresh from both, so picture, percent and direction can be set in any order.
 */
#include "engine/ui/LoadingBar.h"

#include <algorithm>
#include <cstdio>

#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/text/TextureQuad.h"

namespace engine {

LoadingBar* LoadingBar::create() {
    auto* b = new LoadingBar();
    b->init();
    b->autorelease();
    return b;
}

LoadingBar* LoadingBar::create(const std::string& pictureName, float percent) {
    LoadingBar* b = create();
    b->loadTexture(pictureName);
    b->setPercent(percent);
    return b;
}

// Replaces any content size set earlier; with an empty name or no texture, the size falls back to
// a default Size and draw does nothing.
void LoadingBar::loadTexture(const std::string& pictureName) {
    m_pictureName = pictureName;
    m_texture = pictureName.empty() ? nullptr : TextureCache::getInstance()->addImage(pictureName);
    setContentSize(m_texture ? Size(static_cast<float>(m_texture->getWidth()), static_cast<float>(m_texture->getHeight()))
                             : Size());
}

// NaN needs its own test because std::clamp would return it unchanged and draw's `<= 0` check
// would not stop it.
void LoadingBar::setPercent(float percent) {
    // NaN from a computed ratio reads as empty.
    m_percent = percent == percent ? std::clamp(percent, 0.f, 100.f) : 0.f;
}

void LoadingBar::draw(Renderer& renderer, const AffineTransform& transform, uint8_t opacity, const Color3B& color) {
    if (!m_texture || m_percent <= 0.f) return;
    const float f = m_percent / 100.f;
    const float tw = static_cast<float>(m_texture->getWidth()), th = static_cast<float>(m_texture->getHeight());
    const Size& size = getContentSize();
    // The source strip is in texture pixels, the destination in content units, so a resized bar
    // stretches its picture. At 25 percent, a 200-pixel texture on a 100-wide bar filling from the
    // right maps pixels 150 to 200 onto x 75 to 100.
    const float sw = tw * f, dw = size.width * f;
    const Rect src = m_direction == LoadingBarDirection::LEFT ? Rect(0, 0, sw, th) : Rect(tw - sw, 0, sw, th);
    const Rect dst = m_direction == LoadingBarDirection::LEFT ? Rect(0, 0, dw, size.height)
                                                              : Rect(size.width - dw, 0, dw, size.height);
    TextureQuad::draw(renderer, transform, m_texture.get(), src, dst, TextureQuad::tint(color, opacity));
}

void LoadingBar::describe(std::string& jsonMembers) const {
    Widget::describe(jsonMembers);
    // The clamp keeps the longest text at "100.00", well within the buffer.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(m_percent));
    appendJsonMember(jsonMembers, "percent", buf);
    appendJsonMember(jsonMembers, "picture", jsonQuote(m_pictureName));
    appendTexturePixels(jsonMembers, m_texture.get());
}

} // namespace engine
