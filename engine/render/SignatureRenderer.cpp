/*
 * Turns a frame's draw calls into a running 64-bit hash and a list of items, and compares two
 * frames' lists to find the pixels to redraw. The view is set first; beginFrame() then swaps the
 * two item lists, so the old frame stays for comparison, and the draw calls add items until
 * endFrame(). damage() matches the lists and may write older corners into the new items; replay()
 * draws the recorded calls with those corners, so damage() has to run first for the two to agree.
 * A forward renderer gets the calls at once, with the corners as given.
 */
#include "engine/render/SignatureRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/Texture.h"

namespace engine {

namespace {
constexpr uint64_t kSeed = 0x9E3779B97F4A7C15ull;
// How far ahead the damage search looks for the place where two frames' calls meet again.
constexpr size_t kResyncWindow = 8;

// One round of a 64-bit mixer (splitmix64's finaliser) over the running value.
uint64_t mixed(uint64_t h, uint64_t v) {
    // For a given running value these steps are reversible, so two different values mixed in at
    // the same point never give the same result. The running value takes part as well, which makes
    // the order of calls count.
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
    // Widened before shifting, so an alpha of 255 fills bits 24 to 31 without reaching the sign
    // bit of an int.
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
    // The clamp keeps the result within a 32-bit long, outside which lround has no defined value.
    // At scale 1 with the origin at 0, x = 10.12 gives 40.48 and is signed as 40; 10.13 gives
    // 40.52 and is signed as 41.
    mix(static_cast<uint64_t>(static_cast<int64_t>(std::lround(std::clamp(px, -1e9f, 1e9f)))));
    mix(static_cast<uint64_t>(static_cast<int64_t>(std::lround(std::clamp(py, -1e9f, 1e9f)))));
}

void SignatureRenderer::setView(const Vec2& visibleOrigin, float scale, const Size& pixelSize) {
    Renderer::setView(visibleOrigin, scale, pixelSize);
    uint64_t h = kSeed;
    for (float v : {visibleOrigin.x, visibleOrigin.y, scale, pixelSize.width, pixelSize.height})
        h = mixed(h, floatBits(v));
    // Needed before beginFrame(), which starts the frame's hash from this one and copies the view
    // for replay().
    m_viewHash = h;
    if (m_forward) m_forward->setView(visibleOrigin, scale, pixelSize);
}

void SignatureRenderer::beginFrame(const Color4B& clearColor) {
    m_drawCalls = 0;
    // The list just finished becomes the frame before; the one from two frames ago is emptied and
    // reused with its capacity.
    m_current = 1 - m_current;
    items().clear();
    m_clips.clear();
    m_calls.clear();
    m_points.clear();
    m_clearColor = clearColor;
    m_frameOrigin = m_viewOrigin;
    m_frameScale = m_viewScale;
    m_frameSize = m_pixelSize;
    m_hash = mixed(m_viewHash, packColor(clearColor));
    // Kept apart from m_hash, which goes on changing with the draw calls, so that damage() can
    // compare view and clear colour alone.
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
    // The innermost clip's hash already carries those around it (pushClip), so the same quad under
    // another clip gets another signature and key.
    mix(m_clips.empty() ? 0 : m_clips.back().hash);
}

PixelRect SignatureRenderer::pixelBounds(const Vec2* points, int count) const {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (int i = 0; i < count; ++i) {
        const float px = (points[i].x - m_viewOrigin.x) * m_viewScale;
        // World y grows upwards, pixel rows downwards: with a height of 100 and scale 1, a point
        // 30 above the view's origin lands on row 70.
        const float py = m_pixelSize.height - (points[i].y - m_viewOrigin.y) * m_viewScale;
        x0 = std::min(x0, px), x1 = std::max(x1, px);
        y0 = std::min(y0, py), y1 = std::max(y1, py);
    }
    const PixelRect screen{0, 0, static_cast<int>(m_pixelSize.width), static_cast<int>(m_pixelSize.height)};
    // Without points the bounds are still inverted, and there is nothing to enclose.
    if (!(x0 <= x1 && y0 <= y1)) return PixelRect{};
    // Filtering reaches a pixel past the edges; clamp before converting (huge quads exist).
    const float lo = -1e6f, hi = 1e6f;
    PixelRect box;
    box.x = static_cast<int>(std::floor(std::clamp(x0, lo, hi))) - 1;
    box.y = static_cast<int>(std::floor(std::clamp(y0, lo, hi))) - 1;
    // Edges at 10.2 and 20.5 give x = 9 and w = 21 + 1 - 9 + 1 = 14, which covers pixels 9 to 22.
    box.w = static_cast<int>(std::ceil(std::clamp(x1, lo, hi))) + 1 - box.x + 1;
    box.h = static_cast<int>(std::ceil(std::clamp(y1, lo, hi))) + 1 - box.y + 1;
    box = box.intersected(screen);
    if (!m_clips.empty()) box = box.intersected(m_clips.back().box);
    return box;
}

void SignatureRenderer::endItem(const Vec2* points, int count, bool quad) {
    ++m_drawCalls;
    // Taken before the corners are mixed in, so a quad that only moved keeps its key while its
    // hash changes. For a polygon, whose points are mixed in earlier, key and hash are equal.
    const uint64_t key = m_itemHash;
    if (quad)
        for (int i = 0; i < 4; ++i) mixPixelPoint(points[i]);
    m_hash = mixed(m_hash, m_itemHash);
    Item item;
    item.hash = m_itemHash;
    item.key = key;
    item.quad = quad;
    if (quad)
        for (int i = 0; i < 4; ++i) item.drawn[i] = points[i];
    item.box = pixelBounds(points, count);
    items().push_back(item);
}

void SignatureRenderer::drawTexturedQuad(Texture* texture, const Rect& src, const Vec2 corners[4],
                                         const Color4B& color, bool additive) {
    Call call;
    call.kind = Call::Kind::Quad;
    call.additive = additive;
    call.color = color;
    call.texture = texture;
    call.rect = src;
    m_calls.push_back(call);
    beginItem(additive ? 2 : 1);
    mix(reinterpret_cast<uintptr_t>(texture));
    // New pixels in the same texture object bring a new generation, so the quad counts as changed
    // although its pointer does not.
    mix(texture ? texture->getGeneration() : 0);
    mixFloat(src.origin.x);
    mixFloat(src.origin.y);
    mixFloat(src.size.width);
    mixFloat(src.size.height);
    mix(packColor(color));
    endItem(corners, 4, true);
    if (m_forward) m_forward->drawTexturedQuad(texture, src, corners, color, additive);
}

void SignatureRenderer::drawSolidPolygon(const Vec2* points, int count, const Color4B& color) {
    Call call;
    call.kind = Call::Kind::Polygon;
    call.color = color;
    // An index, not a pointer: m_points may move in memory as later polygons are added.
    call.first = static_cast<uint32_t>(m_points.size());
    call.count = points && count > 0 ? static_cast<uint32_t>(count) : 0;
    m_points.insert(m_points.end(), points, points + call.count);
    m_calls.push_back(call);
    beginItem(3);
    mix(static_cast<uint64_t>(count));
    for (int i = 0; points && i < count; ++i) mixPixelPoint(points[i]);
    mix(packColor(color));
    endItem(points, points ? count : 0, false);
    if (m_forward) m_forward->drawSolidPolygon(points, count, color);
}

void SignatureRenderer::pushClip(const Rect& r) {
    Call call;
    call.kind = Call::Kind::PushClip;
    call.rect = r;
    m_calls.push_back(call);
    // The clip's own signature goes into every item drawn inside it.
    m_itemHash = m_clips.empty() ? kSeed : m_clips.back().hash;
    mix(4);
    mixFloat(r.origin.x);
    mixFloat(r.origin.y);
    mixFloat(r.size.width);
    mixFloat(r.size.height);
    // Two opposite corners are enough for a rectangle along the axes. The box is worked out before
    // the push, while the enclosing clip is still the last one.
    const Vec2 corners[2] = {r.origin, Vec2(r.getMaxX(), r.getMaxY())};
    PixelRect box = pixelBounds(corners, 2); // within the enclosing clip already
    m_clips.push_back(Clip{m_itemHash, box});
    // A clip makes no item: signature() changes even for a clip with nothing in it, but damage()
    // sees a clip only through the items drawn inside it.
    m_hash = mixed(m_hash, m_itemHash);
    if (m_forward) m_forward->pushClip(r);
}

void SignatureRenderer::popClip() {
    Call call;
    call.kind = Call::Kind::PopClip;
    m_calls.push_back(call);
    if (!m_clips.empty()) m_clips.pop_back();
    m_hash = mixed(m_hash, 5);
    if (m_forward) m_forward->popClip();
}

bool SignatureRenderer::stillSince(const Item& now, const Item& before) const {
    if (now.key != before.key) return false;
    // In pixels: the view is the same in both frames (else everything is damaged).
    const float limit = m_stillThreshold / std::max(m_viewScale, 1e-6f);
    // The older corners are those last drawn, perhaps several frames ago, so slow drift adds up:
    // at 0.3 pixels a frame and a threshold of 1, the fourth move (1.2) counts as a change. The
    // limit is in world units, 0.5 pixels at scale 2 being 0.25.
    for (int i = 0; i < 4; ++i)
        if (std::fabs(now.drawn[i].x - before.drawn[i].x) >= limit || std::fabs(now.drawn[i].y - before.drawn[i].y) >= limit)
            return false;
    return true;
}

bool SignatureRenderer::damage(DamageRegion* out) {
    const PixelRect screen{0, 0, static_cast<int>(m_pixelSize.width), static_cast<int>(m_pixelSize.height)};
    std::vector<Item>& now = items();
    const std::vector<Item>& before = m_items[1 - m_current];
    out->clear();
    // With no earlier frame, or another view or clear colour, item boxes cannot be compared, so
    // the whole screen is damaged.
    if (m_framesSigned < 2 || m_frameHeads[0] != m_frameHeads[1]) {
        out->add(screen);
        return true;
    }
    // The item at its place is unchanged, or kept where it was drawn; false: it changed.
    auto same = [&](Item& n, const Item& b) {
        if (m_stillThreshold <= 0.f || !n.quad || !b.quad) return n.hash == b.hash;
        if (!stillSince(n, b)) return false;
        // Corners and box are carried over together: the next frame must measure from where the
        // quad is shown, and later damage must cover that place. The hash stays that of the true
        // corners.
        for (int k = 0; k < 4; ++k) n.drawn[k] = b.drawn[k];
        n.box = b.box;
        return true;
    };
    // The two lists side by side: a call that matches the one at its place is unchanged; past
    // one that does not, the nearest place where the lists meet again (a few calls were added
    // or taken out: a bubble popped, an effect started) is looked for within a few calls.
    size_t i = 0, j = 0;
    while (i < now.size() && j < before.size()) {
        if (same(now[i], before[j])) {
            ++i, ++j;
            continue;
        }
        size_t added = 0, removed = 0;
        for (size_t d = 1; d <= kResyncWindow && !added && !removed; ++d) {
            // Before A B C, now A X B C: at X against B, now[i + 1] matches B, so one call was
            // added and only X's box is damaged. Hashes are compared here, as same() would
            // overwrite corners while merely searching.
            if (i + d < now.size() && now[i + d].hash == before[j].hash) added = d;
            else if (j + d < before.size() && now[i].hash == before[j + d].hash) removed = d;
        }
        if (added) {
            for (size_t k = 0; k < added; ++k) out->add(now[i + k].box.intersected(screen));
            i += added;
        } else if (removed) {
            // A call that is gone leaves its picture behind, so its old place has to be redrawn.
            for (size_t k = 0; k < removed; ++k) out->add(before[j + k].box.intersected(screen));
            j += removed;
        } else {
            // No meeting place nearby: the call is taken as replaced, which damages both its new
            // place and its old one.
            out->add(now[i++].box.intersected(screen));
            out->add(before[j++].box.intersected(screen));
        }
    }
    // Whatever is left in either list has no partner: calls added at the end, or taken from it.
    for (; i < now.size(); ++i) out->add(now[i].box.intersected(screen));
    for (; j < before.size(); ++j) out->add(before[j].box.intersected(screen));
    // Changes wholly off the screen change no pixel.
    return !out->empty();
}

void SignatureRenderer::replay(Renderer& renderer, size_t from, size_t to) const {
    renderer.setView(m_frameOrigin, m_frameScale, m_frameSize);
    renderer.beginFrame(m_clearColor);
    const std::vector<Item>& kept = items();
    size_t item = 0; // the draw call's place among the items
    // Quads and polygons each made one item, in call order, and clips none, so counting the draw
    // calls finds the matching item. The count goes on for calls outside the range, and clips are
    // still replayed to keep their nesting: from 2 to 5 draws items 2, 3 and 4.
    for (const Call& call : m_calls) {
        switch (call.kind) {
        case Call::Kind::PushClip:
            renderer.pushClip(call.rect);
            break;
        case Call::Kind::PopClip:
            renderer.popClip();
            break;
        case Call::Kind::Quad: {
            const size_t i = item++;
            if (i >= from && i < to && i < kept.size())
                renderer.drawTexturedQuad(call.texture, call.rect, kept[i].drawn, call.color, call.additive);
            break;
        }
        case Call::Kind::Polygon: {
            const size_t i = item++;
            if (i >= from && i < to)
                renderer.drawSolidPolygon(call.count ? &m_points[call.first] : nullptr, static_cast<int>(call.count),
                                          call.color);
            break;
        }
        }
    }
    renderer.endFrame();
}

size_t SignatureRenderer::leadingUnchanged() const {
    const std::vector<Item>& now = items();
    const std::vector<Item>& before = m_items[1 - m_current];
    if (m_framesSigned < 2 || m_frameHeads[0] != m_frameHeads[1]) return 0;
    size_t n = 0;
    while (n < now.size() && n < before.size() && now[n].hash == before[n].hash) ++n;
    // Compares true hashes, not the still threshold, so a quad that damage() kept in place can
    // still end the run.
    return n;
}

} // namespace engine
