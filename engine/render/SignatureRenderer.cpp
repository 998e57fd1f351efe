#include "engine/render/SignatureRenderer.h"

#include <cstring>

#include "engine/render/Texture.h"

namespace engine {

namespace {
constexpr uint64_t kSeed = 0x9E3779B97F4A7C15ull;

// One round of a 64-bit mixer (splitmix64's finaliser) over the running value.
uint64_t mixed(uint64_t h, uint64_t v) {
    uint64_t z = h ^ (v + kSeed + (h << 6) + (h >> 2));
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t packColor(const Color4B& c) {
    return static_cast<uint64_t>(c.r) | static_cast<uint64_t>(c.g) << 8 | static_cast<uint64_t>(c.b) << 16 |
           static_cast<uint64_t>(c.a) << 24;
}
} // namespace

void SignatureRenderer::mix(uint64_t value) { m_hash = mixed(m_hash, value); }

void SignatureRenderer::mixFloat(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    mix(bits);
}

void SignatureRenderer::setView(const Vec2& visibleOrigin, float scale, const Size& pixelSize) {
    Renderer::setView(visibleOrigin, scale, pixelSize);
    const uint64_t saved = m_hash;
    m_hash = kSeed;
    mixFloat(visibleOrigin.x);
    mixFloat(visibleOrigin.y);
    mixFloat(scale);
    mixFloat(pixelSize.width);
    mixFloat(pixelSize.height);
    m_viewHash = m_hash;
    m_hash = saved;
    if (m_forward) m_forward->setView(visibleOrigin, scale, pixelSize);
}

void SignatureRenderer::beginFrame(const Color4B& clearColor) {
    m_drawCalls = 0;
    m_hash = m_viewHash;
    mix(packColor(clearColor));
    if (m_forward) m_forward->beginFrame(clearColor);
}

void SignatureRenderer::endFrame() {
    if (m_forward) m_forward->endFrame();
}

void SignatureRenderer::drawTexturedQuad(Texture* texture, const Rect& src, const Vec2 corners[4],
                                         const Color4B& color, bool additive) {
    ++m_drawCalls;
    mix(additive ? 2 : 1);
    mix(reinterpret_cast<uintptr_t>(texture));
    mix(texture ? texture->getGeneration() : 0);
    mixFloat(src.origin.x);
    mixFloat(src.origin.y);
    mixFloat(src.size.width);
    mixFloat(src.size.height);
    for (int i = 0; i < 4; ++i) {
        mixFloat(corners[i].x);
        mixFloat(corners[i].y);
    }
    mix(packColor(color));
    if (m_forward) m_forward->drawTexturedQuad(texture, src, corners, color, additive);
}

void SignatureRenderer::drawSolidPolygon(const Vec2* points, int count, const Color4B& color) {
    ++m_drawCalls;
    mix(3);
    mix(static_cast<uint64_t>(count));
    for (int i = 0; points && i < count; ++i) {
        mixFloat(points[i].x);
        mixFloat(points[i].y);
    }
    mix(packColor(color));
    if (m_forward) m_forward->drawSolidPolygon(points, count, color);
}

void SignatureRenderer::pushClip(const Rect& r) {
    mix(4);
    mixFloat(r.origin.x);
    mixFloat(r.origin.y);
    mixFloat(r.size.width);
    mixFloat(r.size.height);
    if (m_forward) m_forward->pushClip(r);
}

void SignatureRenderer::popClip() {
    mix(5);
    if (m_forward) m_forward->popClip();
}

} // namespace engine
