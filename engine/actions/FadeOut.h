#pragma once
#include "engine/actions/FadeTo.h"

namespace engine {

/// Fades the target out to opacity 0 (from its current opacity).
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;

protected:
    FadeOut() = default;
};

} // namespace engine
