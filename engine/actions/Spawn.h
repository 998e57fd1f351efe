#pragma once
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "engine/actions/ActionInterval.h"

namespace engine {

/// Runs actions together: `Spawn::create({a, b})`. Its duration is the longest part's; each part
/// finishes (update(1), stop) exactly once, when its own duration is over.
class Spawn : public ActionInterval {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    Spawn* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    Spawn() = default;
    ~Spawn() override;
    bool initWithActions(FiniteTimeAction* const* actions, size_t count);

    std::vector<FiniteTimeAction*> m_actions; // retained
    std::vector<char> m_finished;
};

} // namespace engine
