#pragma once
#include "engine/actions/ActionEase.h"

namespace engine {

/// Starts slowly (a quarter sine wave).
class EaseSineIn : public ActionEase {
public:
    static EaseSineIn* create(ActionInterval* inner);
    EaseSineIn* clone() const override;
    float ease(float t) const override;

protected:
    EaseSineIn() = default;
};

} // namespace engine
