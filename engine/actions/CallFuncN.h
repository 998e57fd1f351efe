#pragma once
#include <functional>

#include "engine/actions/ActionInstant.h"

namespace engine {

/// Calls a function with the target node once.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> func);
    CallFuncN* clone() const override;
    void update(float t) override;

protected:
    CallFuncN() = default;
    std::function<void(Node*)> m_func;
};

} // namespace engine
