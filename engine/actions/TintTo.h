#pragma once
#include "engine/actions/ActionInterval.h"
#include "engine/base/Color.h"

namespace engine {

/// Changes the target's colour from its current one to (r, g, b) over the duration.
class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, uint8_t r, uint8_t g, uint8_t b);
    static TintTo* create(float duration, const Color3B& color);
    TintTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    TintTo() = default;
    Color3B m_to;
    Color3B m_from;
};

} // namespace engine
