/*
 * Pairs a width with a height, with uniform scaling and comparison.
 */
#pragma once

namespace engine {

/// A width and height in design units.
struct Size {
    float width = 0.f;
    float height = 0.f;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    // Compares exactly, without tolerance, so sizes computed in different ways may come out
    // unequal.
    constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(const Size& o) const { return !(*this == o); }
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
};

} // namespace engine
