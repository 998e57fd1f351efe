#pragma once
#include <functional>

#include "engine/actions/ActionInstant.h"

namespace engine {

/// Calls a function once (inside a sequence: exactly once, when its time comes).
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> func);
    CallFunc* clone() const override;
    void update(float t) override;

protected:
    CallFunc() = default;
    std::function<void()> m_func;
};

} // namespace engine
