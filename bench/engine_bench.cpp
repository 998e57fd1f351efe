// One headless frame of a busy scene: 2,000 sprites, each running a repeating sequence of a
// move, a turn and a fade. Reports the time per frame and the heap allocations per frame (the
// node lists, the scheduler and the action manager should not allocate in the steady state).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/Clock.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {
std::atomic<long> g_allocations{0};
} // namespace

// The counting operator new hands out malloc memory, so its delete frees it; g++ cannot see that
// the pair matches once the global operators are replaced.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace engine;

constexpr int kNodes = 2000;
constexpr float kFrame = 1.f / 60.f;

void buildScene() {
    Director::reset();
    Clock::useManual(0);
    std::vector<uint8_t> pixels(16 * 16 * 4, 255);
    TextureCache::getInstance()->addTexture("bench-dot.png", Texture::createFromPixels(16, 16, pixels));
    Scene* scene = Scene::create();
    for (int i = 0; i < kNodes; ++i) {
        Sprite* s = Sprite::create("bench-dot.png");
        s->setPosition(float(i % 40) * 18.f, float(i / 40) * 25.f);
        float d = 0.3f + float(i % 7) * 0.1f;
        s->runAction(
            RepeatForever::create(Sequence::create({MoveBy::create(d, Vec2(10, 5)), RotateBy::create(d, 45),
                                                    FadeTo::create(d, uint8_t(i % 2 ? 80 : 255))})));
        scene->addChild(s, i % 5);
    }
    Director::getInstance()->runWithScene(scene);
    Director::getInstance()->mainLoop(kFrame); // settle the first-frame work
}

void BM_HeadlessFrame(benchmark::State& state) {
    buildScene();
    NullRenderer renderer;
    long allocations = 0;
    for (auto _ : state) {
        long before = g_allocations.load(std::memory_order_relaxed);
        Director::getInstance()->mainLoop(kFrame);
        Director::getInstance()->drawScene(renderer);
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
    }
    state.counters["allocs/frame"] = benchmark::Counter(double(allocations) / double(state.iterations()));
    state.counters["quads"] = renderer.frameCounts().quads;
    Director::reset();
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMicrosecond);

void BM_FrameWithoutDrawing(benchmark::State& state) {
    buildScene();
    for (auto _ : state)
        Director::getInstance()->mainLoop(kFrame);
    Director::reset();
}
BENCHMARK(BM_FrameWithoutDrawing)->Unit(benchmark::kMicrosecond);

void BM_DrawOnly(benchmark::State& state) {
    buildScene();
    NullRenderer renderer;
    for (auto _ : state)
        Director::getInstance()->drawScene(renderer);
    Director::reset();
}
BENCHMARK(BM_DrawOnly)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
