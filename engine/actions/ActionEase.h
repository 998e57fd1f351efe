#pragma once
#include "engine/actions/ActionInterval.h"

namespace engine {

/// Runs an inner action with its time reshaped by ease(t). Endpoints are kept exact: t = 0 and
/// t = 1 reach the inner action unchanged.
class ActionEase : public ActionInterval {
public:
    ActionEase* clone() const override = 0;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return m_inner; }
    /// The time curve, t in [0, 1].
    virtual float ease(float t) const = 0;

protected:
    ActionEase() = default;
    ~ActionEase() override;
    bool initWithAction(ActionInterval* inner);
    ActionInterval* m_inner = nullptr; // retained
};

} // namespace engine
