#include "engine/render/SignatureRenderer.h"

#include <algorithm>
#include <cmath>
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

uint64_t floatBits(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

uint64_t packColor(const Color4B& c) {
    return static_cast<uint64_t>(c.r) | static_cast<uint64_t>(c.g) << 8 | static_cast<uint64_t>(c.b) << 16 |
           static_cast<uint64_t>(c.a) << 24;
}
} // namespace

void SignatureRenderer::mix(uint64_t value) { m_itemHash = mixed(m_itemHash, value); }

void SignatureRenderer::mixFloat(float value) { mix(floatBits(value)); }

void SignatureRenderer::mixPixelPoint(const Vec2& p) {
    // Where the point lands on the screen, in quarters of a pixel: a body at rest that trembles
    // by a hundredth of a pixel changes no pixel one can see, and does not count as a change.
    const float px = (p.x - m_viewOrigin.x) * m_viewScale * 4.f;
    const float py = (p.y - m_viewOrigin.y) * m_viewScale * 4.f;
    mix(static_cast<uint64_t>(static_cast<int64_t>(std::lround(std::clamp(px, -1e9f, 1e9f)))));
    mix(static_cast<uint64_t>(static_cast<int64_t>(std::lround(std::clamp(py, -1e9f, 1e9f)))));
}

void SignatureRenderer::setView(const Vec2& visibleOrigin, float scale, const Size& pixelSize) {
    Renderer::setView(visibleOrigin, scale, pixelSize);
    uint64_t h = kSeed;
    for (float v : {visibleOrigin.x, visibleOrigin.y, scale, pixelSize.width, pixelSize.height})
        h = mixed(h, floatBits(v));
    m_viewHash = h;
    if (m_forward) m_forward->setView(visibleOrigin, scale, pixelSize);
}

void SignatureRenderer::beginFrame(const Color4B& clearColor) {
    m_drawCalls = 0;
    m_current = 1 - m_current;
    items().clear();
    m_clips.clear();
    m_hash = mixed(m_viewHash, packColor(clearColor));
    m_frameHeads[m_current] = m_hash;
    ++m_framesSigned;
    if (m_forward) m_forward->beginFrame(clearColor);
}

void SignatureRenderer::endFrame() {
    if (m_forward) m_forward->endFrame();
}

void SignatureRenderer::beginItem(uint64_t kind) {
    m_itemHash = kSeed;
    mix(kind);
    mix(m_clips.empty() ? 0 : m_clips.back().hash);
}

PixelRect SignatureRenderer::pixelBounds(const Vec2* points, int count) const {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (int i = 0; i < count; ++i) {
        const float px = (points[i].x - m_viewOrigin.x) * m_viewScale;
        const float py = m_pixelSize.height - (points[i].y - m_viewOrigin.y) * m_viewScale;
        x0 = std::min(x0, px), x1 = std::max(x1, px);
        y0 = std::min(y0, py), y1 = std::max(y1, py);
    }
    const PixelRect screen{0, 0, static_cast<int>(m_pixelSize.width), static_cast<int>(m_pixelSize.height)};
    if (!(x0 <= x1 && y0 <= y1)) return PixelRect{};
    // Filtering reaches a pixel past the edges; clamp before converting (huge quads exist).
    const float lo = -1e6f, hi = 1e6f;
    PixelRect box;
    box.x = static_cast<int>(std::floor(std::clamp(x0, lo, hi))) - 1;
    box.y = static_cast<int>(std::floor(std::clamp(y0, lo, hi))) - 1;
    box.w = static_cast<int>(std::ceil(std::clamp(x1, lo, hi))) + 1 - box.x + 1;
    box.h = static_cast<int>(std::ceil(std::clamp(y1, lo, hi))) + 1 - box.y + 1;
    box = box.intersected(screen);
    if (!m_clips.empty()) box = box.intersected(m_clips.back().box);
    return box;
}

void SignatureRenderer::endItem(const Vec2* points, int count) {
    ++m_drawCalls;
    m_hash = mixed(m_hash, m_itemHash);
    items().push_back(Item{m_itemHash, pixelBounds(points, count)});
}

void SignatureRenderer::drawTexturedQuad(Texture* texture, const Rect& src, const Vec2 corners[4],
                                         const Color4B& color, bool additive) {
    beginItem(additive ? 2 : 1);
    mix(reinterpret_cast<uintptr_t>(texture));
    mix(texture ? texture->getGeneration() : 0);
    mixFloat(src.origin.x);
    mixFloat(src.origin.y);
    mixFloat(src.size.width);
    mixFloat(src.size.height);
    for (int i = 0; i < 4; ++i) mixPixelPoint(corners[i]);
    mix(packColor(color));
    endItem(corners, 4);
    if (m_forward) m_forward->drawTexturedQuad(texture, src, corners, color, additive);
}

void SignatureRenderer::drawSolidPolygon(const Vec2* points, int count, const Color4B& color) {
    beginItem(3);
    mix(static_cast<uint64_t>(count));
    for (int i = 0; points && i < count; ++i) mixPixelPoint(points[i]);
    mix(packColor(color));
    endItem(points, points ? count : 0);
    if (m_forward) m_forward->drawSolidPolygon(points, count, color);
}

void SignatureRenderer::pushClip(const Rect& r) {
    // The clip's own signature goes into every item drawn inside it.
    m_itemHash = m_clips.empty() ? kSeed : m_clips.back().hash;
    mix(4);
    mixFloat(r.origin.x);
    mixFloat(r.origin.y);
    mixFloat(r.size.width);
    mixFloat(r.size.height);
    const Vec2 corners[2] = {r.origin, Vec2(r.getMaxX(), r.getMaxY())};
    PixelRect box = pixelBounds(corners, 2); // within the enclosing clip already
    m_clips.push_back(Clip{m_itemHash, box});
    m_hash = mixed(m_hash, m_itemHash);
    if (m_forward) m_forward->pushClip(r);
}

void SignatureRenderer::popClip() {
    if (!m_clips.empty()) m_clips.pop_back();
    m_hash = mixed(m_hash, 5);
    if (m_forward) m_forward->popClip();
}

bool SignatureRenderer::damage(PixelRect* out) const {
    const PixelRect screen{0, 0, static_cast<int>(m_pixelSize.width), static_cast<int>(m_pixelSize.height)};
    const std::vector<Item>& now = items();
    const std::vector<Item>& before = m_items[1 - m_current];
    if (m_framesSigned < 2 || m_frameHeads[0] != m_frameHeads[1]) {
        *out = screen;
        return true;
    }
    size_t head = 0;
    const size_t shorter = std::min(now.size(), before.size());
    while (head < shorter && now[head].hash == before[head].hash) ++head;
    size_t tail = 0;
    while (tail < shorter - head && now[now.size() - 1 - tail].hash == before[before.size() - 1 - tail].hash) ++tail;
    PixelRect changed;
    for (size_t i = head; i + tail < now.size(); ++i) changed = changed.united(now[i].box);
    for (size_t i = head; i + tail < before.size(); ++i) changed = changed.united(before[i].box);
    // Changes wholly off the screen change no pixel.
    *out = changed.intersected(screen);
    return !out->empty();
}

} // namespace engine
