// The board of a long, dense level (80 rows) played headless through scripted shots.
//
// BM_BoardFrame times the board's per-frame work (CircleMapLayer::update: the physics step with
// the contact listener, pictures to bodies, scroll, shot resolver, aim line, launcher steps) for
// every frame after the opening scroll. BM_BareStep times b2World::Step alone on bare copies of
// the same world (same bodies, fixtures, masses and joints, no listener, no user data) taken at
// intervals during the same play. Both report p50 and p99 in microseconds; the board run also
// reports the most bubble bodies and joints alive at once.
//
//     build/bench/board_bench --benchmark_counters_tabular=true

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "app/SoleScene.h"
#include "board/BoardHost.h"
#include "board/CircleMapLayer.h"
#include "board/SilentBoardHost.h"
#include "board/Circles.h"
#include "board/MovePlanLayer.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "board/CollisionListener.h"

namespace {

using Clock = std::chrono::steady_clock;

// Names both the level file play() writes and the level BenchHost loads, so the two have to agree.
constexpr int LEVEL = 9901;
// Rows alternate between 11 and 10 bubbles, so 80 rows hold 840.
constexpr int ROWS = 80;
// At 1/60 second a frame, about 67 seconds of game time.
constexpr int PLAY_FRAMES = 4000;
// 4000 frames give at most 16 copies (frames 0, 250, up to 3750), and so at most 640 timed bare
// steps. Copies due before the opening scroll ends are skipped.
constexpr int SNAPSHOT_EVERY = 250; // frames between bare copies
constexpr int BARE_STEPS = 40;      // timed steps per bare copy (after a few untimed ones)

/// The play layer stand-in: unlimited shots, no HUD, times the board's frame.
class BenchHost : public engine::Layer, public SilentBoardHost {
public:
    static BenchHost* create(b2World* world) {
        auto* h = new BenchHost();
        h->Layer::init();
        // The host serves as the board's parent node and as its BoardHost, so it must exist before
        // the board does.
        h->board = CircleMapLayer::create(LEVEL, h, world);
        h->addChild(h->board);
        h->setTouchEnabled(true, 0, true);
        h->scheduleUpdate();
        h->autorelease();
        return h;
    }
    // Runs inside Director::mainLoop. Only the board's own update lies between the two clock
    // readings; the rest of the frame is left out.
    void update(float dt) override {
        const auto t0 = Clock::now();
        board->update(dt);
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
        // introDone is read after the update, so the frame in which the opening ends is already
        // recorded.
        if (board->getMovePlan()->introDone && recording) frameUs.push_back(us);
    }
    // Touches reach the host from the dispatcher and are passed on, so scripted shots take the
    // board's own touch path.
    bool onTouchBegan(engine::Touch* t) override { return board->onTouchBegan(t); }
    void onTouchMoved(engine::Touch* t) override { board->onTouchMoved(t); }
    void onTouchEnded(engine::Touch* t) override { board->onTouchEnded(t); }

    int getLaveBubbleNum() const override { return 999; }
    // Higher than the 840 bubbles the level starts with; it matches the Number that denseLevel
    // writes.
    int getGoalNumber() const override { return 1000; }
    int getGoalType() const override { return 1; }
    engine::Size getUpPannelSize() const override { return engine::Size(720.f, 120.f); }

    CircleMapLayer* board = nullptr;
    bool recording = true;
    std::vector<double> frameUs;
};

std::string denseLevel() {
    // Two neighbouring columns share a key and each row shifts by one: row 0 starts hong, hong,
    // lan, lan and row 1 starts lan, lan, lv, lv.
    const char* keys[] = {"hong", "lan", "lv", "huang"};
    std::ostringstream o;
    o << "{\"bubble\": [";
    bool first = true;
    for (int r = 0; r < ROWS; ++r)
        for (int c = 0; c < (r % 2 ? 10 : 11); ++c) {
            // Runs of two of a kind, so shots pop groups now and then.
            const char* key = keys[(c / 2 + r) % 4];
            o << (first ? "" : ",") << "{\"key\":\"" << key << "\",\"x\":" << r << ",\"y\":" << c
              << ",\"T\":0,\"I\":0,\"C\":0,\"F\":\"N\"}";
            first = false;
        }
    o << "], \"ObjChance\": [{\"Key\":\"hong\",\"P\":1},{\"Key\":\"lan\",\"P\":1},{\"Key\":\"lv\",\"P\":1},"
         "{\"Key\":\"huang\",\"P\":1}], \"LevelType\": {\"Type\":1,\"Number\":1000,\"Key\":\"hong\"},"
         " \"BallNumber\": 999}";
    return o.str();
}

// --- a bare copy of a world ------------------------------------------------------------------

std::unique_ptr<b2World> bareCopy(b2World* source) {
    auto copy = std::make_unique<b2World>(source->GetGravity());
    copy->SetAllowSleeping(source->GetAllowSleeping());
    copy->SetContinuousPhysics(source->GetContinuousPhysics());
    // Maps each source body to its copy. It must be complete before the joints are made, since a
    // joint definition names both of its bodies.
    std::map<const b2Body*, b2Body*> bodies;
    for (b2Body* b = source->GetBodyList(); b; b = b->GetNext()) {
        b2BodyDef def;
        def.type = b->GetType();
        def.position = b->GetPosition();
        def.angle = b->GetAngle();
        def.linearVelocity = b->GetLinearVelocity();
        def.angularVelocity = b->GetAngularVelocity();
        def.awake = b->IsAwake();
        def.allowSleep = b->IsSleepingAllowed();
        def.gravityScale = b->GetGravityScale();
        def.bullet = b->IsBullet();
        def.fixedRotation = b->IsFixedRotation();
        b2Body* c = copy->CreateBody(&def);
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            b2FixtureDef fd;
            // CreateFixture clones the shape, so the copy does not depend on the source's fixture
            // afterwards.
            fd.shape = f->GetShape();
            fd.density = f->GetDensity();
            fd.friction = f->GetFriction();
            fd.restitution = f->GetRestitution();
            fd.isSensor = f->IsSensor();
            fd.filter = f->GetFilterData();
            c->CreateFixture(&fd);
        }
        // CreateFixture recomputes the mass from the densities, which would lose a mass set by
        // hand on the source. The mass data is therefore written after the last fixture. Box2D
        // accepts it for dynamic bodies only.
        if (b->GetType() == b2_dynamicBody) {
            b2MassData md;
            b->GetMassData(&md);
            c->SetMassData(&md);
        }
        bodies[b] = c;
    }
    for (b2Joint* j = source->GetJointList(); j; j = j->GetNext()) {
        // Only distance and weld joints are copied; another joint type would need its own branch
        // here to count in the bare step.
        if (j->GetType() == e_distanceJoint) {
            auto* d = static_cast<b2DistanceJoint*>(j);
            b2DistanceJointDef jd;
            jd.bodyA = bodies[d->GetBodyA()];
            jd.bodyB = bodies[d->GetBodyB()];
            // The fields are set one by one because the definition's Initialize would take the
            // length from where the bodies are now, and a stretched joint would come out relaxed.
            jd.localAnchorA = d->GetLocalAnchorA();
            jd.localAnchorB = d->GetLocalAnchorB();
            jd.length = d->GetLength();
            jd.minLength = d->GetMinLength();
            jd.maxLength = d->GetMaxLength();
            jd.stiffness = d->GetStiffness();
            jd.damping = d->GetDamping();
            jd.collideConnected = d->GetCollideConnected();
            copy->CreateJoint(&jd);
        } else if (j->GetType() == e_weldJoint) {
            auto* w = static_cast<b2WeldJoint*>(j);
            b2WeldJointDef jd;
            jd.bodyA = bodies[w->GetBodyA()];
            jd.bodyB = bodies[w->GetBodyB()];
            jd.localAnchorA = w->GetLocalAnchorA();
            jd.localAnchorB = w->GetLocalAnchorB();
            // Copied for the same reason: the present angle between the bodies may differ from the
            // one the weld pulls towards.
            jd.referenceAngle = w->GetReferenceAngle();
            jd.stiffness = w->GetStiffness();
            jd.damping = w->GetDamping();
            jd.collideConnected = w->GetCollideConnected();
            copy->CreateJoint(&jd);
        }
    }
    // Contacts and accumulated impulses are not carried over; the caller's untimed steps build
    // them up.
    return copy;
}

// --- the scripted play -----------------------------------------------------------------------

struct Results {
    std::vector<double> boardUs;
    std::vector<double> bareUs;
    int maxBubbleBodies = 0;
    int maxJoints = 0;
    // Filled grid cells, counted before the first frame of the loop.
    int gridAtStart = 0;
    int shots = 0;
    bool done = false;
};

// Takes the samples by value because it sorts them. The index is rounded to the nearest sample
// without interpolation: of 640 samples, p99 is index 633 (0.99 * 639 + 0.5, cut down). An empty
// list gives 0.
double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
    return v[i];
}

// Plays the whole script on the first call and hands the stored results to later ones, so both
// benchmarks describe the same play, whichever runs first.
Results& play() {
    static Results results;
    if (results.done) return results;
    results.done = true;

    engine::Log::setLevel(engine::LogLevel::Warn);
    const std::string root = (std::filesystem::temp_directory_path() / "quorbel-board-bench").string();
    std::filesystem::create_directories(root + "/LeveMesag");
    // The temporary stream closes at the end of this statement, so the level is fully on disk
    // before the board loads it.
    std::ofstream(root + "/LeveMesag/Level_" + std::to_string(LEVEL) + ".json") << denseLevel();
    engine::FileUtils::getInstance()->setResourceRoots({root, QUORBEL_DEFAULT_RESOURCE_ROOT});
    engine::UserDefault::setDirectory(root);
    // This is the game's clock, held by hand; the bare name Clock in this file is steady_clock,
    // which does the timing. With the fixed seed, the random draws start from the same state in
    // every run.
    engine::Clock::useManual(0);
    engine::Random::seed(1);
    SoleScene::loadSharedContent();

    engine::Director* d = engine::Director::getInstance();
    d->setFrameSize(720.f, 1280.f);
    d->setDesignResolutionSize(720.f, 1280.f, engine::ResolutionPolicy::FixedWidth);
    auto* world = new b2World(b2Vec2(0.f, -15.f));
    world->SetAllowSleeping(true);
    world->SetContinuousPhysics(true);
    engine::Scene* scene = engine::Scene::create();
    BenchHost* host = BenchHost::create(world);
    scene->addChild(host);
    d->runWithScene(scene);
    CircleMapLayer* board = host->board;
    for (int r = 0; r < GRID_ROW_COUNT; ++r)
        for (int c = 0; c < GRID_COL_COUNT; ++c) results.gridAtStart += board->cells().getBubble(r, c) != nullptr;

    for (int frame = 0; frame < PLAY_FRAMES; ++frame) {
        // A shot is tried only every 20th frame, so at most 200 in the run, and only when the
        // launcher is loaded and idle, nothing scrolls and no shot is in flight.
        if (board->isBoardReady() && board->launcher().getReadyBubble() && !board->launcher().isLauncherBusy() && !board->getMovePlan()->scrolling &&
            !board->launcher().getShotBubble() && frame % 20 == 0) {
            // Between 0.35 and about 2.79 radians, roughly 20 to 160 degrees, so the aim always
            // points upwards and never close to level.
            const float a = static_cast<float>(0.35 + engine::Random::next01() * (3.14159 - 0.7));
            const engine::Vec2 t = board->launcher().getReadyPos(1) + engine::Vec2(std::cos(a), std::sin(a)) * 400.f;
            engine::TouchDispatcher* touches = d->getTouchDispatcher();
            // The whole gesture is sent before the frame runs, so the board sees aim and release
            // with no update between them.
            touches->touchBegan(0, t);
            touches->touchMoved(0, t);
            touches->touchEnded(0, t);
            // Counts gestures sent, without checking that a bubble left the launcher.
            ++results.shots;
        }
        // The step is fixed, so a slow machine plays the same frames and only the measured times
        // differ.
        d->mainLoop(1.f / 60.f);

        // Walls and other bodies without a bubble node are not counted. This walk is outside the
        // timed part of the frame.
        int bubbles = 0;
        for (b2Body* b = board->getWorld()->GetBodyList(); b; b = b->GetNext())
            bubbles += CollisionListener::bubbleOf(CollisionListener::nodeOf(b)) != nullptr;
        results.maxBubbleBodies = std::max(results.maxBubbleBodies, bubbles);
        results.maxJoints = std::max(results.maxJoints, board->getWorld()->GetJointCount());

        // The same condition as for recording in BenchHost::update, so both series cover the play
        // after the opening.
        if (board->getMovePlan()->introDone && frame % SNAPSHOT_EVERY == 0) {
            std::unique_ptr<b2World> bare = bareCopy(board->getWorld());
            for (int i = 0; i < 5; ++i) bare->Step(1.f / 60.f, 12, 1); // contacts and warm starts
            for (int i = 0; i < BARE_STEPS; ++i) {
                // Each step is timed by itself, since percentiles need single samples and not one
                // total.
                const auto t0 = Clock::now();
                bare->Step(1.f / 60.f, 12, 1);
                results.bareUs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
            }
        }
    }
    // Copied out before the reset, which takes down the scene that holds the host.
    results.boardUs = host->frameUs;
    engine::Director::reset();
    return results;
}

double mean(const std::vector<double>& v) {
    double sum = 0.0;
    for (double x : v) sum += x;
    return v.empty() ? 0.0 : sum / static_cast<double>(v.size());
}

void report(benchmark::State& state, const std::vector<double>& us) {
    state.counters["mean_us"] = mean(us);
    state.counters["p50_us"] = percentile(us, 0.50);
    state.counters["p99_us"] = percentile(us, 0.99);
    state.counters["samples"] = static_cast<double>(us.size());
}

void BM_BoardFrame(benchmark::State& state) {
    Results& r = play();
    // One iteration whose time is the mean of every recorded frame.
    for (auto _ : state) state.SetIterationTime(mean(r.boardUs) * 1e-6);
    report(state, r.boardUs);
    state.counters["max_bubble_bodies"] = r.maxBubbleBodies;
    state.counters["max_joints"] = r.maxJoints;
    state.counters["grid_bubbles"] = r.gridAtStart;
    state.counters["shots"] = r.shots;
    // The floor avoids a division by zero when no bare step was recorded. A board median of 300
    // against a bare one of 100 gives 3.
    const double ratio = percentile(r.boardUs, 0.5) / std::max(1e-9, percentile(r.bareUs, 0.5));
    state.counters["p50_vs_bare"] = ratio;
    state.counters["mean_vs_bare"] = mean(r.boardUs) / std::max(1e-9, mean(r.bareUs));
}
// One iteration is enough, as play() only returns stored results. Manual time makes the library
// report the value passed to SetIterationTime, in seconds (hence the 1e-6), and not the time spent
// in the loop.
BENCHMARK(BM_BoardFrame)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);

void BM_BareStep(benchmark::State& state) {
    Results& r = play();
    for (auto _ : state) state.SetIterationTime(mean(r.bareUs) * 1e-6);
    report(state, r.bareUs);
}
BENCHMARK(BM_BareStep)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
