#pragma once
#include <memory>

namespace engine {
class Scene;
class SdlRenderer;
} // namespace engine

namespace quorbel_fuzz {

/// A fresh engine stage for one input: the director reset, a running scene on a 720 x 1280
/// design, a small offscreen renderer; caches emptied when it goes.
class FuzzStage {
public:
    FuzzStage();
    ~FuzzStage();
    engine::Scene* scene() const { return m_scene; }
    /// Runs and draws `n` frames of 1/60 s.
    void frames(int n);

private:
    engine::Scene* m_scene = nullptr;
};

} // namespace quorbel_fuzz
