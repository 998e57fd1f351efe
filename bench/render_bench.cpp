// What a picture costs: the SDL2 backend drawing 2,000 sprites with SDL's software renderer on
// an offscreen surface (the headless runner's screenshots), and a whole headless run of frames
// with a screenshot at the end, as `quorbel --headless --screenshot` does.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/Clock.h"
#include "engine/platform/Application.h"
#include "engine/platform/HeadlessLoop.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

/// 2,000 sprites of 48 x 48 (one shared texture) in a grid, each turning, moving and fading.
Scene* makeScene(int count) {
    auto* cache = TextureCache::getInstance();
    // Adds the texture only when the key is missing, so repeated scene builds can share it. Every
    // byte is 200, alpha included, so the sprites are translucent and must be blended.
    if (!cache->getTextureForKey("bench/dot.png"))
        cache->addTexture("bench/dot.png",
                          Texture::createFromPixels(48, 48, std::vector<uint8_t>(48 * 48 * 4, 200)));
    Scene* scene = Scene::create();
    scene->addChild(ColorLayer::create(Color4B(20, 20, 40, 255)), -1);
    for (int i = 0; i < count; ++i) {
        Sprite* s = Sprite::create("bench/dot.png");
        // Forty sprites to a row: i = 45 is column 5 of row 1, at (105, 45). The last of 2,000
        // lands at (683, 1245), inside the 720 x 1280 design area. Steps of 17 and 25 are smaller
        // than the 48-point picture, so neighbours overlap.
        s->setPosition(20.f + static_cast<float>(i % 40) * 17.f, 20.f + static_cast<float>(i / 40) * 25.f);
        // The second half undoes the move and the fade, so sprites don't drift away over a long
        // run; the turn goes on by 180 degrees every 2 seconds.
        s->runAction(RepeatForever::create(
            Sequence::create({Spawn::create({MoveBy::create(1.f, Vec2(10, 5)), RotateBy::create(1.f, 90.f),
                                             FadeTo::create(1.f, 120)}),
                              Spawn::create({MoveBy::create(1.f, Vec2(-10, -5)), RotateBy::create(1.f, 90.f),
                                             FadeTo::create(1.f, 255)})})));
        scene->addChild(s);
    }
    return scene;
}

// Starts from a fresh director. The design width stays 720 whatever the frame, so at 360 pixels
// the same scene is drawn at half scale.
void setUp(int width, int height) {
    Director::reset();
    Clock::useManual(0);
    Director* d = Director::getInstance();
    d->setFrameSize(static_cast<float>(width), static_cast<float>(height));
    d->setDesignResolutionSize(720, 1280, ResolutionPolicy::FixedWidth);
}

void BM_SoftwareDraw2000Sprites(benchmark::State& state) {
    // Multiplies before dividing to stay exact: 360 gives 5760 / 9 = 640, and 720 gives 1280.
    const int width = static_cast<int>(state.range(0)), height = width * 16 / 9;
    setUp(width, height);
    Director* d = Director::getInstance();
    d->runWithScene(makeScene(2000));
    // Steps one frame untimed. The loop below never steps again, so each iteration draws the same
    // state.
    d->mainLoop(1.f / 60.f);
    auto renderer = SdlRenderer::createOffscreen(width, height);
    for (auto _ : state) {
        d->drawScene(*renderer);
        benchmark::DoNotOptimize(renderer->drawCallCount());
    }
    state.counters["draw_calls"] = renderer->drawCallCount();
    renderer.reset();
    Director::reset();
}
BENCHMARK(BM_SoftwareDraw2000Sprites)->Arg(360)->Arg(720)->Unit(benchmark::kMillisecond);

class BenchApp : public Application {
public:
    bool applicationDidFinishLaunching() override {
        Director::getInstance()->setDesignResolutionSize(720, 1280, ResolutionPolicy::FixedWidth);
        // The scene is built inside the launch callback, so its cost is part of each timed run.
        Director::getInstance()->runWithScene(makeScene(2000));
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

/// 60 headless frames of the 2,000-sprite scene and one screenshot, per iteration.
void BM_HeadlessRun60FramesAndScreenshot(benchmark::State& state) {
    const std::string shot = "/tmp/quorbel-render-bench.png";
    for (auto _ : state) {
        // Drops the previous iteration's scene, so every run starts anew.
        Director::reset();
        RunOptions o;
        o.frames = 60;
        o.screenshots = {{shot, -1}};
        HeadlessLoop loop(o);
        loop.setPrintSummary(false);
        BenchApp app;
        loop.run(app);
        // Overwritten on each pass, so the last run's figure is reported.
        state.counters["simulated_fps"] = loop.result().simulatedFps;
    }
    Director::reset();
}
BENCHMARK(BM_HeadlessRun60FramesAndScreenshot)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
