/*
 * Does the pixel arithmetic behind partial redraws and the test for what lies off the view.
 * DamageRegion builds on PixelRect's union and intersection to keep a small set of rectangles
 * apart from each other, while outsideView() relies on the mapping that setView() stored last.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

namespace engine {

PixelRect PixelRect::united(const PixelRect& o) const {
    // Without these returns an empty rectangle at 0,0 would stretch the union to the origin.
    if (o.empty()) return *this;
    if (empty()) return o;
    const int x0 = std::min(x, o.x), y0 = std::min(y, o.y);
    const int x1 = std::max(x + w, o.x + o.w), y1 = std::max(y + h, o.y + o.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

PixelRect PixelRect::intersected(const PixelRect& o) const {
    const int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    const int x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

namespace {
// Widened before multiplying, as the product of two int sides can overflow int.
int64_t areaOf(const PixelRect& r) { return r.empty() ? 0 : static_cast<int64_t>(r.w) * r.h; }
} // namespace

void DamageRegion::add(const PixelRect& input) {
    if (input.empty()) return;
    PixelRect r = input;
    // Joining costs the pixels between the two; keeping them apart costs a rectangle more for
    // every draw call over both. Near rectangles (the old and new place of a moving picture,
    // neighbours on a trembling board) join.
    for (int i = 0; i < count;) {
        const PixelRect u = r.united(rects[i]);
        const int64_t apart = areaOf(r) + areaOf(rects[i]);
        // Overlap must join whatever it costs, or pixels would blend twice. Otherwise the gap
        // decides: two 100x100 squares 50 apart span 25000 pixels against 20000, and the extra
        // 5000 just meets the limit of a quarter; 51 apart they stay separate.
        if (r.intersects(rects[i]) || areaOf(u) - apart <= std::max<int64_t>(1024, apart / 4)) {
            r = u;
            rects[i] = rects[--count];
            i = 0; // the larger rectangle may now reach one looked at already
            continue;
        }
        ++i;
    }
    if (count < kMaxRects) {
        rects[count++] = r;
        return;
    }
    // Full: r joins the rectangle whose area grows least, the first one on a tie.
    int best = 0;
    int64_t growth = -1;
    for (int i = 0; i < count; ++i) {
        const int64_t g = areaOf(r.united(rects[i])) - areaOf(rects[i]);
        if (growth < 0 || g < growth) growth = g, best = i;
    }
    const PixelRect u = r.united(rects[best]);
    rects[best] = rects[--count];
    // One slot was freed above, so this nested call has room and goes no deeper.
    add(u); // it may overlap others now
}

int64_t DamageRegion::area() const {
    // The plain sum counts no pixel twice because the rectangles do not overlap.
    int64_t a = 0;
    for (int i = 0; i < count; ++i) a += areaOf(rects[i]);
    return a;
}

PixelRect DamageRegion::bounds() const {
    PixelRect b;
    for (int i = 0; i < count; ++i) b = b.united(rects[i]);
    return b;
}

void DamageRegion::intersect(const PixelRect& r) {
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        const PixelRect c = rects[i].intersected(r);
        // Survivors move down in place; kept never passes i, so no unread rectangle is
        // overwritten.
        if (!c.empty()) rects[kept++] = c;
    }
    count = kept;
}

bool Renderer::outsideView(const AffineTransform& world, const Rect& b) const {
    // The box around the four transformed corners also covers rotation. It can be larger than the
    // shape, so a turned shape just off the view may still count as inside.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const Vec2& c : {Vec2(b.getMinX(), b.getMinY()), Vec2(b.getMaxX(), b.getMinY()), Vec2(b.getMaxX(), b.getMaxY()),
                          Vec2(b.getMinX(), b.getMaxY())}) {
        const Vec2 p = world.apply(c);
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    // Also catches NaN; with no usable scale nothing is reported as outside.
    if (!(m_viewScale > 0.f)) return false;
    const float vx1 = m_viewOrigin.x + m_pixelSize.width / m_viewScale;
    const float vy1 = m_viewOrigin.y + m_pixelSize.height / m_viewScale;
    return x1 < m_viewOrigin.x || x0 > vx1 || y1 < m_viewOrigin.y || y0 > vy1;
}

void Renderer::setView(const Vec2& visibleOrigin, float scale, const Size& pixelSize) {
    m_viewOrigin = visibleOrigin;
    m_viewScale = scale;
    m_pixelSize = pixelSize;
}

} // namespace engine
