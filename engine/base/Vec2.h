/*
 * Provides 2D vector arithmetic on plain float pairs. The binary operators return new values,
 * while the compound ones change the left operand and return it for chaining. Most of it works in
 * constant expressions; the parts that need a square root or an arc tangent do not.
 */
#pragma once
#include <cmath>

namespace engine {

/// A 2D point or vector in design units (pixels of the 720 x 1280 design screen) unless stated.
struct Vec2 {
    float x = 0.f;
    float y = 0.f;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(const Vec2& o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }
    float length() const { return std::sqrt(x * x + y * y); }
    // Needs no square root; compare it with a squared distance, such as 25 for a radius of 5.
    constexpr float lengthSquared() const { return x * x + y * y; }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    constexpr float dot(const Vec2& o) const { return x * o.x + y * o.y; }
    Vec2 normalized() const {
        float l = length();
        // The zero vector has no direction and comes back as zero, which avoids dividing by 0; {3,
        // 4} has length 5 and gives {0.6, 0.8}.
        return l > 0.f ? Vec2{x / l, y / l} : Vec2{};
    }
    /// Angle of the vector in radians, counter-clockwise from +x.
    float angle() const { return std::atan2(y, x); }
};

inline constexpr Vec2 operator*(float s, const Vec2& v) { return v * s; }

} // namespace engine
