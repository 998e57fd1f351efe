#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Ref.h"
#include "engine/ui/LayoutAnimation.h"

namespace engine {

class Widget;

/// Plays one LayoutAnimation on a widget tree as an action of the tree's root, so it advances
/// with the frame's actions and stops when the root is cleaned up. Widgets are found by name
/// when the action starts; a track whose widget is absent is skipped. The end callback runs once,
/// on the step that reaches the duration (also for a duration of 0), and not when stopped early.
class LayoutAnimationAction : public FiniteTimeAction {
public:
    static LayoutAnimationAction* create(std::shared_ptr<const LayoutAnimation> animation,
                                         std::function<void()> onEnd);
    LayoutAnimationAction* clone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return m_done; }
    /// Applies the state at normalised time t in [0, 1].
    void update(float t) override;
    const LayoutAnimation& getAnimation() const { return *m_animation; }
    float getElapsed() const { return m_elapsed; }

    /// The tree's state at `seconds` for one track (exposed for tests and tools).
    static void applyTrack(const LayoutTrack& track, Widget* widget, float seconds);

protected:
    LayoutAnimationAction() = default;
    ~LayoutAnimationAction() override = default;

    std::shared_ptr<const LayoutAnimation> m_animation;
    std::function<void()> m_onEnd;
    std::vector<RefPtr<Widget>> m_targets; // per track; null when the widget is absent
    float m_elapsed = 0.f;
    bool m_done = false;
    bool m_started = false;
};

} // namespace engine
