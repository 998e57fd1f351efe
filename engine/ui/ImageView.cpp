/*
 * Holds one texture, loaded by resource name, and draws it stretched over the content size. While
 * adaptation is on, loading a picture also sets that size; while it is off, loading swaps only the
 * picture.
 */
#include "engine/ui/ImageView.h"

#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/text/TextureQuad.h"

namespace engine {

ImageView* ImageView::create() {
    auto* v = new ImageView();
    v->init();
    v->autorelease();
    return v;
}

ImageView* ImageView::create(const std::string& pictureName) {
    ImageView* v = create();
    v->loadTexture(pictureName);
    return v;
}

void ImageView::loadTexture(const std::string& pictureName) {
    m_pictureName = pictureName;
    // An empty name drops the texture without asking the cache. With adaptation on, the size below
    // then falls back to Size().
    m_texture = pictureName.empty() ? nullptr : TextureCache::getInstance()->addImage(pictureName);
    if (m_adaptToPicture)
        setContentSize(m_texture ? Size(static_cast<float>(m_texture->getWidth()),
                                        static_cast<float>(m_texture->getHeight()))
                                 : Size());
}

void ImageView::ignoreContentAdaptWithSize(bool ignore) {
    m_adaptToPicture = ignore;
    // Unlike loadTexture, this leaves the size alone when there is no texture. Passing false only
    // stops later loads from resizing.
    if (ignore && m_texture)
        setContentSize(Size(static_cast<float>(m_texture->getWidth()), static_cast<float>(m_texture->getHeight())));
}

void ImageView::draw(Renderer& renderer, const AffineTransform& transform, uint8_t opacity, const Color3B& color) {
    if (!m_texture) return;
    TextureQuad::drawWhole(renderer, transform, m_texture.get(), Rect(Vec2(), getContentSize()),
                           TextureQuad::tint(color, opacity));
}

void ImageView::describe(std::string& jsonMembers) const {
    Widget::describe(jsonMembers);
    appendJsonMember(jsonMembers, "picture", jsonQuote(m_pictureName));
    appendTexturePixels(jsonMembers, m_texture.get());
}

} // namespace engine
