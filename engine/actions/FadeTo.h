#pragma once
#include <cstdint>

#include "engine/actions/ActionInterval.h"

namespace engine {

/// Changes the target's opacity from its current value to `opacity` over the duration.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    FadeTo() = default;
    bool initWithDuration(float duration, uint8_t opacity);
    uint8_t m_to = 255;
    uint8_t m_from = 255;
};

} // namespace engine
