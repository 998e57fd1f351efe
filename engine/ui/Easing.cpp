/*
 * Evaluates easing curves and turns their names into Type values. apply clamps its input first, so
 * every curve starts at 0 and ends at 1 outside that range too.
 */
#include "engine/ui/Easing.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Easing::apply(Type type, float t) {
    t = std::clamp(t, 0.f, 1.f);
    constexpr float kHalfPi = 1.57079632679f;
    switch (type) {
    case Type::Linear: return t;
    case Type::SineIn: return 1.f - std::cos(t * kHalfPi);
    case Type::SineOut: return std::sin(t * kHalfPi);
    case Type::SineInOut: return -0.5f * (std::cos(t * 2.f * kHalfPi) - 1.f);
    // At t = 0.5, u is -0.5 and the result is about 1.088, already past the end value; at t = 1, u
    // is 0 and the result is 1.
    case Type::BackOut: {
        constexpr float s = 1.70158f;
        const float u = t - 1.f;
        return u * u * ((s + 1.f) * u + s) + 1.f;
    }
    }
    return t;
}

bool Easing::parse(const std::string& name, Type* out) {
    static const struct {
        const char* name;
        Type type;
    } kNames[] = {{"linear", Type::Linear},       {"sineIn", Type::SineIn},   {"sineOut", Type::SineOut},
                  {"sineInOut", Type::SineInOut}, {"backOut", Type::BackOut}};
    // Names match exactly, including case; out may be null to test a name only.
    for (const auto& entry : kNames) {
        if (name == entry.name) {
            if (out) *out = entry.type;
            return true;
        }
    }
    if (out) *out = Type::Linear;
    return false;
}

} // namespace engine
