#pragma once
// A player's hands for the whole-game tests: the real start-up handler in the headless loop, fed
// with touches and the Back key through the Director's TouchDispatcher, frame by frame, the way
// the runner's --script does it. A test lists steps ("wait until the map shows, then tap level
// 1"); the driver runs the loop until every step is done or one waits too long.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Vec2.h"
#include "engine/platform/RunOptions.h"

namespace engine {
class Node;
class Scene;
} // namespace engine
class CirsetOutLayer;
class CircleMapLayer;

namespace e2e {

/// Per test: a fresh store, fresh game singletons, silent audio, seed 1, and every log line of
/// level Warn or above captured (the game's run must not complain about its own files).
class GameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Captured Warn and Error lines, in order.
    const std::vector<std::string>& complaints() const { return m_complaints; }
    /// Captured Error lines only.
    std::vector<std::string> errors() const;
    /// All complaints joined for a failure message.
    std::string complaintText() const;

private:
    std::vector<std::string> m_complaints;
    std::vector<engine::LogLevel> m_levels;
};

/// One step of a play-through: wait until `ready` holds (checked at the start of each frame),
/// then `act` once. A step that is not ready within `timeoutFrames` fails the run.
struct Step {
    std::string what;
    std::function<bool()> ready;
    std::function<void()> act;
    int64_t timeoutFrames = 600;
    /// Frames `ready` must have held before `act` (a player's reaction time after a dialog shows).
    int64_t settleFrames = 0;
};

/// Runs the game headless (720 x 1280 unless `options` says otherwise), optionally straight into
/// `directLevel`, and plays the steps. Touches go in through the TouchDispatcher; a tap is a
/// began and, two frames later, an ended at the same point.
class Driver {
public:
    Driver();

    engine::RunOptions options;
    int directLevel = 0;          ///< > 0: open that level at launch, as `quorbel --level N`
    int64_t frameCap = 60 * 60 * 4; ///< the whole run never takes longer than this
    int64_t extraFrames = 0;      ///< frames to run after the last step
    /// Called at the start of every frame after the steps (random play, checks).
    std::function<void(int64_t frame)> everyFrame;

    void add(Step step) { m_steps.push_back(std::move(step)); }
    void add(const std::string& what, std::function<bool()> ready, std::function<void()> act = {},
             int64_t timeoutFrames = 600) {
        m_steps.push_back({what, std::move(ready), std::move(act), timeoutFrames});
    }

    /// Runs to the end. Returns "" when every step ran, else what the stuck step waited for.
    std::string run();
    int64_t frame() const { return m_frame; }

    // --- hands (queued; delivered at the start of the given frame) ---
    void tap(const engine::Vec2& point);
    /// Press at `from`, drag to `to` over a few frames, release there (an aimed shot).
    void drag(const engine::Vec2& from, const engine::Vec2& to);
    void touchBegan(const engine::Vec2& point, int64_t atFrame);
    void touchMoved(const engine::Vec2& point, int64_t atFrame);
    void touchEnded(const engine::Vec2& point, int64_t atFrame);
    void back();
    bool handsBusy() const { return !m_pending.empty(); }

private:
    struct Pending {
        int64_t frame;
        int kind; // 0 began, 1 moved, 2 ended, 3 back
        engine::Vec2 point;
    };
    void deliver();

    std::vector<Step> m_steps;
    size_t m_next = 0;
    int64_t m_stepSince = 0;
    int64_t m_readySince = -1;
    int64_t m_frame = 0;
    int64_t m_doneAt = -1;
    std::string m_stuck;
    std::vector<Pending> m_pending;
};

// --- looking at the running scene ---
engine::Scene* runningScene();
/// The first node under `root` (depth first, drawing order) whose name is `name`, or null.
engine::Node* findNamed(engine::Node* root, const std::string& name);
/// The first node under `root` whose typeName() is `type`, or null.
engine::Node* findType(engine::Node* root, const std::string& type);
/// The first node under `root` with `tag`, or null.
engine::Node* findTagged(engine::Node* root, int tag);
/// Shown on screen: the node and all its ancestors visible.
bool shown(const engine::Node* node);
/// Where a finger touches the node: its anchor point in design coordinates.
engine::Vec2 touchPoint(const engine::Node* node);
/// The play layer of the running play scene (scene -> 41 -> 39), or null.
CirsetOutLayer* playLayer();
/// The board of the running play layer, or null.
CircleMapLayer* board();
/// A board that has finished its opening scroll and has a bubble in the launcher, idle.
bool boardReadyToShoot();

} // namespace e2e
