// Whole headless frames of the board in dense levels of 20, 60, 120 and 200 rows, with every
// heap allocation counted.
//
// Each run fills a level of the given number of rows, lets the opening scroll end, then plays
// scripted shots for PLAY_FRAMES frames: whenever the launcher is ready (at most every 20
// frames) the finger goes down, aims for AIM_FRAMES frames and lifts to fire. A frame is Director::mainLoop: timers, actions, every per-frame update (the board's
// physics frame, armatures, the scroll) and the release pool. Box2D times its own step
// (b2World::GetProfile), so the cost outside the physics step is the frame minus that.
//
// Counters, per frame after the opening scroll:
//   outside_us   mean frame time outside the physics step, µs (p50 in outside_p50_us)
//   step_us      mean physics step, µs
//   allocs       mean heap allocations per frame (operator new, every size)
//   idle_allocs  the same for frames with no shot in the air and the board at rest
//   flight_allocs  the same for frames with a shot in the air before and after the frame
//   idle_us, flight_us  mean cost outside the physics step of those two kinds of frame
//   aim_allocs, aim_us  the same for the frames the finger is down before a shot (the aim line
//                is drawn, following the finger)
//   fire_allocs, land_allocs  mean allocations of the frames of an event: the frame whose touch
//                fires a shot (the touch is handled inside the frame, as in the window), and
//                the frame a shot lands in (it makes the bubble the shot leaves, pops, falls)
//   rest_allocs  heap allocations per frame once the shots stop and the board has settled
//                (REST_FRAMES frames after REST_FRAMES frames of settling): the level standing
//                on screen, its armatures idle, the launcher loaded
//   alloc_frames share of frames that allocate at all
//   bodies       mean bubble bodies alive (awake: of them awake); grid the bubbles the level
//                starts with
//
//     build/bench/frame_bench --benchmark_counters_tabular=true
//
// callgrind can count the play frames alone (not the level's building or its opening scroll):
//     valgrind --tool=callgrind --toggle-collect='*measuredFrame*' build/bench/frame_bench --benchmark_filter=/200/
//
// QUORBEL_ALLOC_SITES=1 also prints where the allocations of frames at rest and in flight come
// from: each distinct call stack with its count, as addresses in this program for addr2line
//     addr2line -f -C -i -e build/bench/frame_bench 0x...
// QUORBEL_ALLOC_SITES=fire traces the frames that fire a shot instead, =land those a shot lands in.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <execinfo.h>
#include <map>

#include <box2d/box2d.h>

#include "app/SoleScene.h"
#include "board/AimLine.h"
#include "board/CircleMapLayer.h"
#include "board/Circles.h"
#include "board/MovePlanLayer.h"
#include "board/SilentBoardHost.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"
#include "bot/LandingGuide.h"
#include "engine/storage/UserDefault.h"
#include "board/CollisionListener.h"

// --- a counting allocator: every operator new of the program goes through here --------------

namespace {
std::atomic<unsigned long long> g_allocations{0};

// Call stacks of allocations while g_tracing is set, in storage made before the trace starts.
constexpr int TRACE_DEPTH = 14;
constexpr int TRACE_CAP = 20000;
struct TraceEntry {
    void* frames[TRACE_DEPTH];
    int depth;
};
TraceEntry* g_trace = nullptr;
std::atomic<int> g_traceCount{0};
thread_local bool g_inTrace = false;
bool g_tracing = false;
/// Which frames the trace keeps.
enum class TraceFrames { Steady, Fire, Land };
TraceFrames g_traceFrames = TraceFrames::Steady;

void traceAllocation() {
    if (!g_tracing || g_inTrace || !g_trace) return;
    const int i = g_traceCount.fetch_add(1, std::memory_order_relaxed);
    if (i >= TRACE_CAP) return;
    g_inTrace = true;
    g_trace[i].depth = backtrace(g_trace[i].frames, TRACE_DEPTH);
    g_inTrace = false;
}
}

void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    traceAllocation();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    traceAllocation();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    traceAllocation();
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    traceAllocation();
    return std::malloc(n ? n : 1);
}
// These pair with the operator new above, which take their memory from malloc.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using WallClock = std::chrono::steady_clock;

constexpr int PLAY_FRAMES = 1500;
constexpr int INTRO_CAP = 4000; // frames the opening scroll may take at most
constexpr int REST_FRAMES = 300;
constexpr int AIM_FRAMES = 10; // frames the finger is down before each shot

/// The play layer stand-in: unlimited shots, no HUD.
class FrameHost : public engine::Layer, public SilentBoardHost {
public:
    static FrameHost* create(int level, b2World* world) {
        auto* h = new FrameHost();
        h->Layer::init();
        h->board = CircleMapLayer::create(level, h, world);
        h->addChild(h->board);
        // The aim guide as the play layer installs it (the bot's flight to the landing cell).
        if (h->board->getAimLine()) h->board->getAimLine()->setPredictor(&h->guide);
        h->setTouchEnabled(true, 0, true);
        h->scheduleUpdate();
        h->autorelease();
        return h;
    }
    void update(float dt) override { board->update(dt); }
    bool onTouchBegan(engine::Touch* t) override { return board->onTouchBegan(t); }
    void onTouchMoved(engine::Touch* t) override { board->onTouchMoved(t); }
    void onTouchEnded(engine::Touch* t) override { board->onTouchEnded(t); }
    int getLaveBubbleNum() const override { return 999; }
    int getGoalNumber() const override { return 100000; }
    int getGoalType() const override { return 1; }
    engine::Size getUpPannelSize() const override { return engine::Size(720.f, 120.f); }

    CircleMapLayer* board = nullptr;
    LandingGuide guide;
};

/// The run's own folder for its level files and store (removed at exit).
const std::string& benchRoot() {
    static const std::string root = engine::FileUtils::makeTemporaryDirectory("quorbel-frame-bench");
    return root;
}

std::string denseLevel(int rows) {
    const char* keys[] = {"hong", "lan", "lv", "huang"};
    std::ostringstream o;
    o << "{\"bubble\": [";
    bool first = true;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < (r % 2 ? 10 : 11); ++c) {
            // The last ten rows are lace, one cell in three open, so that every length has room
            // for the shots to settle where they touch: the grid has 200 rows, and below a level
            // of 200 full rows a shot could only go to a free cell far up at the top.
            if (r >= rows - 10 && (c + r) % 3 == 0) continue;
            // Runs of two of a kind, so shots pop groups now and then.
            const char* key = keys[(c / 2 + r) % 4];
            o << (first ? "" : ",") << "{\"key\":\"" << key << "\",\"x\":" << r << ",\"y\":" << c
              << ",\"T\":0,\"I\":0,\"C\":0,\"F\":\"N\"}";
            first = false;
        }
    o << "], \"ObjChance\": [{\"Key\":\"hong\",\"P\":1},{\"Key\":\"lan\",\"P\":1},{\"Key\":\"lv\",\"P\":1},"
         "{\"Key\":\"huang\",\"P\":1}], \"LevelType\": {\"Type\":1,\"Number\":100000,\"Key\":\"hong\"},"
         " \"BallNumber\": 999}";
    return o.str();
}

double mean(const std::vector<double>& v) {
    double sum = 0.0;
    for (double x : v) sum += x;
    return v.empty() ? 0.0 : sum / static_cast<double>(v.size());
}

double median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Figures {
    std::vector<double> outsideUs, stepUs, allocs, idleAllocs, bodies, awake;
    std::vector<double> idleUs, flightUs, flightAllocs, fireAllocs, landAllocs, aimUs, aimAllocs;
    double restAllocs = 0.0;
    int grid = 0;
    int shots = 0;
};

/// What the finger does in a frame: it goes down above the launcher, moves while the player
/// aims, and lifts to fire.
enum class Finger { None, Down, Move, Up };

/// One play frame as the window runs it: the finger's events, then the Director's frame. Not
/// inlined, so callgrind can collect these frames alone.
__attribute__((noinline)) void measuredFrame(engine::Director* d, Finger finger, const engine::Vec2& at) {
    engine::TouchDispatcher* touches = d->getTouchDispatcher();
    switch (finger) {
    case Finger::Down: touches->touchBegan(0, at); break;
    case Finger::Move: touches->touchMoved(0, at); break;
    case Finger::Up:
        touches->touchMoved(0, at);
        touches->touchEnded(0, at);
        break;
    case Finger::None: break;
    }
    d->mainLoop(1.f / 60.f);
}

Figures playLevel(int rows) {
    engine::Log::setLevel(engine::LogLevel::Warn);
    const int level = 9800 + rows;
    const std::string& root = benchRoot();
    std::filesystem::create_directories(root + "/LeveMesag");
    std::ofstream(root + "/LeveMesag/Level_" + std::to_string(level) + ".json") << denseLevel(rows);
    engine::FileUtils::getInstance()->setResourceRoots({root, QUORBEL_DEFAULT_RESOURCE_ROOT});
    engine::UserDefault::setDirectory(root);
    engine::Clock::useManual(0);
    engine::Random::seed(1);
    static bool loaded = false;
    if (!loaded) SoleScene::loadSharedContent();
    loaded = true;

    engine::Director* d = engine::Director::getInstance();
    d->setFrameSize(720.f, 1280.f);
    d->setDesignResolutionSize(720.f, 1280.f, engine::ResolutionPolicy::FixedWidth);
    auto* world = new b2World(b2Vec2(0.f, -15.f));
    world->SetAllowSleeping(true);
    world->SetContinuousPhysics(true);
    engine::Scene* scene = engine::Scene::create();
    FrameHost* host = FrameHost::create(level, world);
    scene->addChild(host);
    d->runWithScene(scene);
    CircleMapLayer* board = host->board;

    Figures f;
    for (int r = 0; r < GRID_ROW_COUNT; ++r)
        for (int c = 0; c < GRID_COL_COUNT; ++c) f.grid += board->cells().getBubble(r, c) != nullptr;

    for (int frame = 0; frame < INTRO_CAP && !board->isBoardReady(); ++frame) d->mainLoop(1.f / 60.f);

    int aimFrame = -1; // frames since the finger went down; -1 while it is up
    float aimAngle = 0.f;
    for (int frame = 0; frame < PLAY_FRAMES; ++frame) {
        const bool ready = board->launcher().getReadyBubble() && !board->launcher().isLauncherBusy() && !board->getMovePlan()->scrolling &&
                           !board->launcher().getShotBubble();
        Finger finger = Finger::None;
        if (aimFrame < 0 && ready && frame % 20 == 0) {
            aimAngle = static_cast<float>(0.35 + engine::Random::next01() * (3.14159 - 0.7));
            aimFrame = 0;
            finger = Finger::Down;
        } else if (aimFrame >= 0) {
            finger = ++aimFrame < AIM_FRAMES ? Finger::Move : Finger::Up;
        }
        engine::Vec2 target;
        if (finger != Finger::None) {
            // The aim sweeps a little towards its last direction while the finger is down.
            const float a = aimAngle - 0.15f + 0.15f * static_cast<float>(aimFrame) / AIM_FRAMES;
            target = board->launcher().getReadyPos(1) + engine::Vec2(std::cos(a), std::sin(a)) * 400.f;
        }
        const bool aiming = finger == Finger::Down || finger == Finger::Move;
        const bool fire = finger == Finger::Up;
        if (fire) aimFrame = -1;
        const bool atRest = ready && finger == Finger::None && !board->isAnyMoving();
        // In the air before the frame and still in the air after it: the landing frame is not flight.
        Circles* inAir = board->launcher().getShotBubble();
        const int traced0 = g_traceCount.load(std::memory_order_relaxed);
        // A landing is only known after the frame: every frame with a shot in the air is traced,
        // and the kept stacks are cut back below when the frame was not of the kind asked for.
        g_tracing = g_trace && (g_traceFrames == TraceFrames::Steady ? (atRest || inAir)
                                : g_traceFrames == TraceFrames::Fire ? fire
                                                                     : inAir != nullptr);
        const unsigned long long a0 = g_allocations.load(std::memory_order_relaxed);
        const auto t0 = WallClock::now();
        measuredFrame(d, finger, target);
        const double us = std::chrono::duration<double, std::micro>(WallClock::now() - t0).count();
        g_tracing = false;
        const bool flight = inAir && board->launcher().getShotBubble() == inAir && inAir->getRowIndex() == -1;
        const bool landed = inAir && !flight;
        const bool kept = g_traceFrames == TraceFrames::Steady ? (atRest || flight)
                          : g_traceFrames == TraceFrames::Fire ? fire
                                                               : landed;
        if (g_trace && !kept) g_traceCount.store(std::min(traced0, TRACE_CAP));
        const double allocs = static_cast<double>(g_allocations.load(std::memory_order_relaxed) - a0);
        const double stepUs = static_cast<double>(board->getWorld()->GetProfile().step) * 1000.0;
        f.outsideUs.push_back(std::max(0.0, us - stepUs));
        f.stepUs.push_back(stepUs);
        f.allocs.push_back(allocs);
        if (atRest) {
            f.idleAllocs.push_back(allocs);
            f.idleUs.push_back(f.outsideUs.back());
        }
        if (flight) {
            f.flightAllocs.push_back(allocs);
            f.flightUs.push_back(f.outsideUs.back());
        }
        if (fire) {
            f.fireAllocs.push_back(allocs);
            f.shots += board->launcher().getShotBubble() != nullptr;
        }
        if (aiming) {
            f.aimAllocs.push_back(allocs);
            f.aimUs.push_back(f.outsideUs.back());
        }
        if (landed) f.landAllocs.push_back(allocs);
        int bodies = 0, awake = 0;
        for (b2Body* b = board->getWorld()->GetBodyList(); b; b = b->GetNext())
            if (CollisionListener::bubbleOf(CollisionListener::nodeOf(b))) {
                ++bodies;
                awake += b->IsAwake();
            }
        f.bodies.push_back(bodies);
        f.awake.push_back(awake);
    }
    for (int frame = 0; frame < REST_FRAMES; ++frame) d->mainLoop(1.f / 60.f);
    const unsigned long long r0 = g_allocations.load(std::memory_order_relaxed);
    for (int frame = 0; frame < REST_FRAMES; ++frame) d->mainLoop(1.f / 60.f);
    f.restAllocs = static_cast<double>(g_allocations.load(std::memory_order_relaxed) - r0) / REST_FRAMES;
    engine::Director::reset();
    return f;
}

void printAllocationSites(int rows) {
    std::map<std::vector<uintptr_t>, int> sites;
    const int n = std::min(g_traceCount.load(), TRACE_CAP);
    for (int i = 0; i < n; ++i) {
        std::vector<uintptr_t> key;
        // Frame 0 is traceAllocation, 1 the operator new.
        for (int k = 2; k < g_trace[i].depth; ++k) {
            Dl_info info{};
            const auto a = reinterpret_cast<uintptr_t>(g_trace[i].frames[k]);
            key.push_back(dladdr(g_trace[i].frames[k], &info) && info.dli_fbase
                              ? a - reinterpret_cast<uintptr_t>(info.dli_fbase) - 1
                              : a);
        }
        ++sites[key];
    }
    std::vector<std::pair<int, std::vector<uintptr_t>>> sorted;
    for (auto& [k, c] : sites) sorted.emplace_back(c, k);
    std::sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.first > b.first; });
    std::printf("allocation sites, %d rows: %d allocations in %s\n", rows, n,
                g_traceFrames == TraceFrames::Steady ? "frames at rest or in flight"
                : g_traceFrames == TraceFrames::Fire ? "frames that fire a shot"
                                                     : "frames a shot lands in");
    for (auto& [c, k] : sorted) {
        std::printf("%6d ", c);
        for (uintptr_t a : k) std::printf(" 0x%lx", static_cast<unsigned long>(a));
        std::printf("\n");
    }
    g_traceCount.store(0);
}

void BM_LevelFrame(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    Figures f;
    static const char* traceSites = std::getenv("QUORBEL_ALLOC_SITES");
    if (traceSites && !g_trace) {
        const std::string which = traceSites;
        g_traceFrames = which == "fire" ? TraceFrames::Fire : which == "land" ? TraceFrames::Land : TraceFrames::Steady;
        void* warm[2];
        backtrace(warm, 2); // loads the unwinder before any frame is traced
        g_trace = new TraceEntry[TRACE_CAP];
    }
    for (auto _ : state) {
        f = playLevel(rows);
        state.SetIterationTime(mean(f.outsideUs) * 1e-6);
    }
    state.counters["outside_us"] = mean(f.outsideUs);
    state.counters["outside_p50_us"] = median(f.outsideUs);
    state.counters["step_us"] = mean(f.stepUs);
    state.counters["allocs"] = mean(f.allocs);
    state.counters["idle_allocs"] = mean(f.idleAllocs);
    state.counters["flight_allocs"] = mean(f.flightAllocs);
    state.counters["rest_allocs"] = f.restAllocs;
    state.counters["fire_allocs"] = mean(f.fireAllocs);
    state.counters["land_allocs"] = mean(f.landAllocs);
    state.counters["aim_allocs"] = mean(f.aimAllocs);
    state.counters["aim_us"] = mean(f.aimUs);
    state.counters["idle_us"] = mean(f.idleUs);
    state.counters["flight_us"] = mean(f.flightUs);
    state.counters["alloc_frames"] =
        static_cast<double>(std::count_if(f.allocs.begin(), f.allocs.end(), [](double a) { return a > 0; })) /
        std::max<size_t>(1, f.allocs.size());
    state.counters["bodies"] = mean(f.bodies);
    state.counters["awake"] = mean(f.awake);
    state.counters["grid"] = f.grid;
    state.counters["shots"] = f.shots;
    if (g_trace) printAllocationSites(rows);
}
BENCHMARK(BM_LevelFrame)->Arg(20)->Arg(60)->Arg(120)->Arg(200)->UseManualTime()->Iterations(1)->Unit(
    benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!benchRoot().empty()) std::filesystem::remove_all(benchRoot());
    return 0;
}
