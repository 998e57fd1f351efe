#pragma once
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/base/PoolAllocator.h"

namespace engine {

/// Runs actions one after another: `Sequence::create({a, b, c})`. Each part is started when its
/// time comes and finished (update(1), stop) exactly once, even when a long frame skips past
/// it, so instant parts fire exactly once at their time. A sequence of instants has duration 0
/// and completes on its first step. Null parts are skipped.
class Sequence : public ActionInterval {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    Sequence* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    size_t size() const { return m_actions.size(); }

protected:
    Sequence() = default;
    ~Sequence() override;
    bool initWithActions(FiniteTimeAction* const* actions, size_t count);

    // Both from the block pool, as the sequence itself.
    std::vector<FiniteTimeAction*, PoolAllocator<FiniteTimeAction*>> m_actions; // retained
    std::vector<double, PoolAllocator<double>> m_starts; // start time of each part, seconds
    size_t m_next = 0;                        // first part not finished yet
    bool m_currentStarted = false;            // m_actions[m_next] has been started
};

} // namespace engine
