#pragma once
#include "engine/base/Vec2.h"

namespace engine {

/// A 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    float a = 1.f, b = 0.f, c = 0.f, d = 1.f, tx = 0.f, ty = 0.f;

    static constexpr AffineTransform identity() { return {}; }
    constexpr Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    /// this applied after `first`: result(p) = this(first(p)).
    constexpr AffineTransform concat(const AffineTransform& first) const {
        return {a * first.a + c * first.b,   b * first.a + d * first.b,  a * first.c + c * first.d,
                b * first.c + d * first.d,   a * first.tx + c * first.ty + tx, b * first.tx + d * first.ty + ty};
    }
    constexpr AffineTransform inverse() const {
        float det = a * d - b * c;
        if (det == 0.f) return {};
        float id = 1.f / det;
        return {d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
    }
};

} // namespace engine
