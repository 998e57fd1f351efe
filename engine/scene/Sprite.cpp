/*
 * Shows a rectangle of a texture as one quad whose node-space size equals that rectangle's size.
 * Loading a picture goes through setTexture(), which swaps the retained texture and resets the
 * rectangle to the whole picture; setTextureRect() may then narrow it. draw() reads that state on
 * each call and hands the renderer world-space corners.
 */
#include "engine/scene/Sprite.h"

#include <utility>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

namespace engine {

Sprite::Sprite() {
    m_anchor = Vec2(0.5f, 0.5f);
}

Sprite::~Sprite() {
    if (m_texture) m_texture->release();
}

Sprite* Sprite::create() {
    Sprite* s = new Sprite();
    if (!s->init()) {
        s->release();
        return nullptr;
    }
    s->autorelease();
    return s;
}

Sprite* Sprite::create(const std::string& pictureName) {
    Sprite* s = new Sprite();
    if (!s->initWithFile(pictureName)) {
        s->release();
        return nullptr;
    }
    s->autorelease();
    return s;
}

Sprite* Sprite::create(const std::string& pictureName, const Rect& rectInPixels) {
    Sprite* s = new Sprite();
    if (!s->initWithFile(pictureName, rectInPixels)) {
        s->release();
        return nullptr;
    }
    s->autorelease();
    return s;
}

bool Sprite::initWithFile(const std::string& pictureName) {
    if (!Node::init()) return false;
    setTexture(pictureName);
    return true; // a missing picture still gives a usable (empty) sprite
}

bool Sprite::initWithFile(const std::string& pictureName, const Rect& rectInPixels) {
    if (!Node::init()) return false;
    setTexture(pictureName);
    // Must follow setTexture(), which resets the rectangle to the whole picture. With no texture
    // the requested rectangle is dropped, so the sprite keeps size 0.
    if (m_texture) setTextureRect(rectInPixels);
    return true;
}

void Sprite::setTexture(const std::string& pictureName) {
    // The cache logs a missing picture once per name.
    Texture* t = pictureName.empty() ? nullptr : TextureCache::getInstance()->addImage(pictureName);
    // Retained before the old one is released: if both are the same texture, releasing first could
    // drop its last reference.
    if (t) t->retain();
    if (m_texture) m_texture->release();
    m_texture = t;
    // Kept even when loading failed, so describe() still reports the requested name.
    m_pictureName = pictureName;
    if (t)
        setTextureRect(Rect(0, 0, float(t->getWidth()), float(t->getHeight())));
    else
        setTextureRect(Rect());
}

void Sprite::setTextureRect(const Rect& rectInPixels) {
    // The rectangle is not clamped to the texture.
    m_rect = rectInPixels;
    setContentSize(rectInPixels.size);
}

void Sprite::draw(Renderer& renderer, const AffineTransform& transform, uint8_t opacity,
                  const Color3B& color) {
    if (!m_texture || opacity == 0) return;
    const float w = m_rect.size.width, h = m_rect.size.height;
    if (w <= 0.f || h <= 0.f) return;
    // Node-space corners that the source rectangle's BL, BR, TR, TL land on.
    Vec2 bl{0, 0}, br{w, 0}, tr{w, h}, tl{0, h};
    // Flips swap destination corners only, leaving the source rectangle and node size alone. With
    // w = 10, h = 4 and both flips, bl ends at (10, 4) and tr at (0, 0).
    if (m_flipX) {
        std::swap(bl, br);
        std::swap(tl, tr);
    }
    if (m_flipY) {
        std::swap(bl, tl);
        std::swap(br, tr);
    }
    const Vec2 corners[4] = {transform.apply(bl), transform.apply(br), transform.apply(tr),
                             transform.apply(tl)};
    renderer.drawTexturedQuad(m_texture, m_rect, corners, Color4B(color, opacity), m_additive);
}

void Sprite::describe(std::string& jsonMembers) const {
    Node::describe(jsonMembers);
    appendJsonMember(jsonMembers, "picture", jsonQuote(m_pictureName));
    appendTexturePixels(jsonMembers, m_texture);
}

} // namespace engine
