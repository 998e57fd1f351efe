#pragma once
#include "engine/actions/ActionEase.h"

namespace engine {

/// Ends slowly (a quarter sine wave).
class EaseSineOut : public ActionEase {
public:
    static EaseSineOut* create(ActionInterval* inner);
    EaseSineOut* clone() const override;
    float ease(float t) const override;

protected:
    EaseSineOut() = default;
};

} // namespace engine
