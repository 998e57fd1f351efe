/*
 * Turns a finger position into a whole percent and draws the track, the filled part and the thumb
 * from it. Loading a picture recomputes the content size, which both the touch calculation and the
 * drawing use as the track length. Touches go through followFinger(), which tells the listener
 * only when the rounded percent differs from the current one.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/text/TextureQuad.h"

namespace engine {

namespace {
RefPtr<Texture> loadPicture(const std::string& name) {
    return name.empty() ? RefPtr<Texture>() : RefPtr<Texture>(TextureCache::getInstance()->addImage(name));
}
float widthOf(const RefPtr<Texture>& t) { return t ? static_cast<float>(t->getWidth()) : 0.f; }
float heightOf(const RefPtr<Texture>& t) { return t ? static_cast<float>(t->getHeight()) : 0.f; }
} // namespace

Slider* Slider::create() {
    auto* s = new Slider();
    s->init();
    s->autorelease();
    return s;
}

bool Slider::init() {
    Widget::init();
    m_touchEnabled = true;
    return true;
}

void Slider::loadBarTexture(const std::string& pictureName) {
    m_bar = loadPicture(pictureName);
    adaptSize();
}

void Slider::loadProgressBarTexture(const std::string& pictureName) {
    m_progress = loadPicture(pictureName);
    adaptSize();
}

void Slider::loadSlidBallTextures(const std::string& normal, const std::string& pressed,
                                  const std::string& disabled) {
    m_ball[0] = loadPicture(normal);
    m_ball[1] = loadPicture(pressed);
    m_ball[2] = loadPicture(disabled);
    adaptSize();
}

// The width comes from the track, or from the progress picture when there is no track. A 200 x 10
// track with a 30 x 40 normal thumb gives 200 x 40; the pressed and disabled thumbs do not count.
void Slider::adaptSize() {
    const RefPtr<Texture>& track = m_bar ? m_bar : m_progress;
    const float w = widthOf(track);
    const float h = std::max({heightOf(m_bar), heightOf(m_progress), heightOf(m_ball[0])});
    setContentSize(Size(w, h));
}

void Slider::setPercent(int percent) { m_percent = std::clamp(percent, 0, 100); }

void Slider::followFinger(const Vec2& worldPoint) {
    const float w = getContentSize().width;
    // Without a track or progress picture the width is 0, and the division below would have no
    // meaning.
    if (w <= 0.f) return;
    const Vec2 local = convertToNodeSpace(worldPoint);
    // On a 200 wide track, x = 75 gives 37.5, rounded to 38; x = 250 gives 125, clamped to 100.
    const int percent = std::clamp(static_cast<int>(std::lround(local.x / w * 100.f)), 0, 100);
    if (percent == m_percent) return;
    m_percent = percent;
    if (!m_eventListener) return;
    // The listener may remove the slider or replace itself, so the slider is retained and a copy
    // of the function is called.
    RefPtr<Slider> keep(this);
    EventListener listener = m_eventListener;
    listener(this, SliderEventType::PERCENT_CHANGED);
}

void Slider::onTouchBeganInside(const Vec2& worldPoint) { followFinger(worldPoint); }
void Slider::onTouchMovedTo(const Vec2& worldPoint) { followFinger(worldPoint); }

void Slider::draw(Renderer& renderer, const AffineTransform& transform, uint8_t opacity, const Color3B& color) {
    const Size& size = getContentSize();
    const Color4B tint = TextureQuad::tint(color, opacity);
    const float fraction = m_percent / 100.f;
    if (m_bar) {
        const float h = heightOf(m_bar);
        TextureQuad::drawWhole(renderer, transform, m_bar.get(), Rect(0, (size.height - h) * 0.5f, size.width, h),
                               tint);
    }
    // The picture is cropped, not squeezed: at 25 percent the left quarter of the texture covers
    // the left quarter of the track. At 0 there is nothing to draw.
    if (m_progress && fraction > 0.f) {
        const float tw = widthOf(m_progress), th = heightOf(m_progress);
        TextureQuad::draw(renderer, transform, m_progress.get(), Rect(0, 0, tw * fraction, th),
                          Rect(0, (size.height - th) * 0.5f, size.width * fraction, th), tint);
    }
    RefPtr<Texture> ball = m_ball[0];
    // The disabled thumb comes first, then the pressed one. A look that was not loaded falls
    // through to the next choice and finally to the normal thumb.
    if ((!m_enabled || !m_bright) && m_ball[2]) ball = m_ball[2];
    else if (m_highlighted && m_ball[1]) ball = m_ball[1];
    if (ball) {
        const float bw = widthOf(ball), bh = heightOf(ball);
        // The thumb is centred on the percent, so half of it hangs past the track at 0 and at 100.
        TextureQuad::drawWhole(renderer, transform, ball.get(),
                               Rect(size.width * fraction - bw * 0.5f, (size.height - bh) * 0.5f, bw, bh), tint);
    }
}

void Slider::describe(std::string& jsonMembers) const {
    Widget::describe(jsonMembers);
    appendJsonMember(jsonMembers, "percent", std::to_string(m_percent));
}

} // namespace engine
