// The level map with 100 levels, scrolled by flicks of the finger from the first row to the last
// and back, as a player does.
//
// BM_MapScrollFrame times one frame of the menu scene (touches, the table view's motion, the rows
// it builds as they come near the window, actions) without drawing; BM_MapScrollFrameDrawn adds
// the drawing with the software renderer at 720 x 1280 (the headless runner's screenshots), and
// BM_MapStillFrameDrawn draws the same map left alone, for comparison. All
// report p50 and p99 in microseconds, the most rows (cells) and nodes alive in the list at once,
// the nodes of one row, and how many of the 110 rows (100 levels, 10 chapter headers) the flicks
// reached.
//
//     build/bench/map_bench --benchmark_counters_tabular=true

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/StartupSteps.h"
#include "app/SoleScene.h"
#include "data/UiConfigDec.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"
#include "progress/GlobalData.h"
#include "progress/UserData.h"
#include "ui/GoGameLayer.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int LEVELS = 100;
/// One flick: the finger moves 40 points a frame for 20 frames, then the list coasts for 60.
constexpr int DRAG_FRAMES = 20, COAST_FRAMES = 60;
constexpr float DRAG_STEP = 40.f;

int countNodes(const engine::Node* node) {
    int n = 1;
    for (const engine::Node* child : node->getChildren()) n += countNodes(child);
    return n;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
    return v[i];
}

/// The map on a running menu-less scene, with 100 playable levels (copies of level 1 in a
/// resource root of their own, ahead of the build's resources) all unlocked, some with stars.
class MapRun {
public:
    MapRun() {
        engine::Log::setLevel(engine::LogLevel::Warn);
        const std::filesystem::path root = std::filesystem::temp_directory_path() / "quorbel-map-bench";
        std::filesystem::create_directories(root / "LeveMesag");
        std::filesystem::create_directories(root / "store");
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setResourceRoots({QUORBEL_DEFAULT_RESOURCE_ROOT});
        const std::string level = files->getStringFromFile("LeveMesag/Level_1.json");
        for (int n = 1; n <= LEVELS; ++n)
            std::ofstream(root / "LeveMesag" / ("Level_" + std::to_string(n) + ".json")) << level;
        files->setResourceRoots({root.string(), QUORBEL_DEFAULT_RESOURCE_ROOT});
        engine::UserDefault::destroyInstance();
        engine::UserDefault::setDirectory((root / "store").string());
        AppDelegate::destroyGameSingletons();
        engine::AudioEngine::getInstance()->useSilentBackend();
        engine::Clock::useManual(0);
        engine::Random::seed(1);

        engine::Director::reset();
        engine::Director* d = engine::Director::getInstance();
        d->setFrameSize(720.f, 1280.f);
        d->setDesignResolutionSize(720.f, 1280.f, engine::ResolutionPolicy::FixedWidth);
        StartupSteps::connectRooms(); // as the start-up handler does
        GlobalData::sharedGlobalData();
        SoleScene::loadSharedContent();
        UiConfigDec::getInstance()->levelCount = LEVELS;
        UserData* user = UserData::sharedUserData();
        user->SetUnlockLevel(LEVELS);
        user->currentLevel = 1;
        for (int n = 1; n <= LEVELS; ++n) {
            user->SetLevelStarNum(n, n % 4);
            user->SetLevelScore(n, 1000 * n);
        }

        engine::Scene* scene = engine::Scene::create();
        m_map = GoGameLayer::create();
        scene->addChild(m_map);
        d->runWithScene(scene);
        d->mainLoop(1.f / 60.f);
        // A row's nodes (the cell and its level node, dots and marker, or a chapter's banner), on
        // average over the rows first built.
        const auto& cells = m_map->getTableView()->getContainer()->getChildren();
        int nodes = 0;
        for (const engine::Node* cell : cells) nodes += countNodes(cell);
        if (!cells.empty()) nodesPerRow = nodes / static_cast<int>(cells.size());
        rows = m_map->getTableView()->getNumberOfCells();
    }
    ~MapRun() { engine::Director::reset(); }
    MapRun(const MapRun&) = delete;
    MapRun& operator=(const MapRun&) = delete;

    /// Input for the next frame: flicks towards the far end of the list, turning at either end.
    void feed() {
        engine::TouchDispatcher* touches = engine::Director::getInstance()->getTouchDispatcher();
        engine::TableView* table = m_map->getTableView();
        const int f = m_frame % (DRAG_FRAMES + COAST_FRAMES);
        if (f == 0) {
            const float y = table->getContentOffset().y;
            // Dragging up shows the rows further down the list (the offset grows towards 0).
            if (y >= table->maxContainerOffset().y - 1.f) m_up = false;
            if (y <= table->minContainerOffset().y + 1.f) m_up = true;
            m_finger = engine::Vec2(360.f, m_up ? 300.f : 1000.f);
            touches->touchBegan(0, m_finger);
        } else if (f <= DRAG_FRAMES) {
            m_finger.y += m_up ? DRAG_STEP : -DRAG_STEP;
            if (f < DRAG_FRAMES)
                touches->touchMoved(0, m_finger);
            else
                touches->touchEnded(0, m_finger);
        }
        ++m_frame;
    }

    void frame(engine::Renderer* renderer, bool scroll = true) {
        if (scroll) feed();
        const auto t0 = Clock::now();
        engine::Director::getInstance()->mainLoop(1.f / 60.f);
        if (renderer) engine::Director::getInstance()->drawScene(*renderer);
        frameUs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        const engine::Node* container = m_map->getTableView()->getContainer();
        maxCells = std::max(maxCells, static_cast<int>(container->getChildrenCount()));
        maxNodes = std::max(maxNodes, countNodes(container) - 1);
        for (const engine::Node* n : container->getChildren())
            if (auto* cell = dynamic_cast<const engine::TableViewCell*>(n)) rowsSeen.insert(cell->getIdx());
    }

    std::vector<double> frameUs;
    int maxCells = 0;
    int maxNodes = 0;
    int nodesPerRow = 0;
    int rows = 0; // levels and chapter headers
    std::set<int> rowsSeen;

private:
    GoGameLayer* m_map = nullptr; // weak: child of the running scene
    int m_frame = 0;
    bool m_up = true;
    engine::Vec2 m_finger;
};

void report(benchmark::State& state, const MapRun& run) {
    state.counters["p50_us"] = percentile(run.frameUs, 0.50);
    state.counters["p99_us"] = percentile(run.frameUs, 0.99);
    state.counters["max_cells"] = run.maxCells;
    state.counters["max_list_nodes"] = run.maxNodes;
    state.counters["nodes_per_row"] = run.nodesPerRow;
    state.counters["all_rows_nodes"] = run.nodesPerRow * run.rows;
    state.counters["rows_reached"] = static_cast<double>(run.rowsSeen.size());
}

void BM_MapScrollFrame(benchmark::State& state) {
    MapRun run;
    for (auto _ : state) run.frame(nullptr);
    report(state, run);
}
BENCHMARK(BM_MapScrollFrame)->Iterations(3000)->Unit(benchmark::kMicrosecond);

void BM_MapScrollFrameDrawn(benchmark::State& state) {
    MapRun run;
    auto renderer = engine::SdlRenderer::createOffscreen(720, 1280);
    for (auto _ : state) run.frame(renderer.get());
    report(state, run);
    renderer.reset();
}
BENCHMARK(BM_MapScrollFrameDrawn)->Iterations(400)->Unit(benchmark::kMicrosecond);

/// The same map left alone: what drawing it costs without any scrolling.
void BM_MapStillFrameDrawn(benchmark::State& state) {
    MapRun run;
    auto renderer = engine::SdlRenderer::createOffscreen(720, 1280);
    for (auto _ : state) run.frame(renderer.get(), false);
    report(state, run);
    renderer.reset();
}
BENCHMARK(BM_MapStillFrameDrawn)->Iterations(200)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
