#pragma once
#include "engine/actions/ActionEase.h"

namespace engine {

/// Starts and ends slowly (half a cosine wave).
class EaseSineInOut : public ActionEase {
public:
    static EaseSineInOut* create(ActionInterval* inner);
    EaseSineInOut* clone() const override;
    float ease(float t) const override;

protected:
    EaseSineInOut() = default;
};

} // namespace engine
