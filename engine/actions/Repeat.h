#pragma once
#include "engine/actions/ActionInterval.h"

namespace engine {

/// Runs an action `times` times in a row; each round is started and finished exactly once.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    Repeat* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    FiniteTimeAction* getInnerAction() const { return m_inner; }

protected:
    Repeat() = default;
    ~Repeat() override;
    FiniteTimeAction* m_inner = nullptr; // retained
    unsigned m_times = 0;
    unsigned m_completed = 0; // rounds finished
};

} // namespace engine
