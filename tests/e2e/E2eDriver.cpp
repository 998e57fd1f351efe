/*
 * Plays the whole game in a headless loop from a scripted list of steps and reports which step got
 * stuck. Test set-up resets the game's singletons and hooks the log; run() then installs a frame
 * hook that delivers due touches, checks the current step and calls everyFrame before deciding
 * whether to stop. Actions put touches into m_pending instead of sending them, so what a step does
 * in one frame reaches the game in a later one. The tree searches return null for a null root, so
 * a step can ask about a screen that does not exist yet.
 */
#include "E2eDriver.h"

#include <algorithm>

#include "TestEnvironment.h"
#include "app/AppDelegate.h"
#include "kit/BGMControl.h"
#include "board/CircleMapLayer.h"
#include "board/Circles.h"
#include "app/LevelLauncher.h"
#include "board/MovePlanLayer.h"
#include "data/KelvoJsonData.h"
#include "data/UiConfigDec.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/events/NotificationCenter.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/FrameControl.h"
#include "engine/platform/HeadlessLoop.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "play/CirsetOutLayer.h"
#include "progress/GlobalData.h"
#include "progress/UserData.h"

namespace e2e {

namespace {

/// The start-up handler, then (when asked) straight into a level, as the program's --level does.
class GameApp : public AppDelegate {
public:
    explicit GameApp(int level) : m_level(level) {}
    bool applicationDidFinishLaunching() override {
        // The level opens only once the base start-up has succeeded; a level of 0 leaves the
        // launch as the base class made it.
        if (!AppDelegate::applicationDidFinishLaunching()) return false;
        if (m_level > 0) openLevelDirectly(m_level);
        return true;
    }

private:
    int m_level;
};

/// The running scene's upper nodes by type, for a stuck run's message.
std::string outline(engine::Node* node, int depth) {
    if (!node) return "none";
    std::string text = node->typeName();
    if (node->getTag() != -1) text += "#" + std::to_string(node->getTag());
    if (!node->isVisible()) text += "(hidden)";
    // Depths 0 to 2 list their children, so the text reaches three levels below the starting node.
    if (depth < 3 && !node->getChildren().empty()) {
        text += "[";
        bool first = true;
        for (engine::Node* child : node->getChildren()) {
            const std::string t = child->typeName();
            // Skipping a child drops its whole subtree too; `first` is cleared only after a child
            // is written, so skipped ones leave no stray space.
            if (t == "Sprite" || t == "Armature" || t == "Circles") continue;
            text += (first ? "" : " ") + outline(child, depth + 1);
            first = false;
        }
        text += "]";
    }
    return text;
}

} // namespace

// ---------------------------------------------------------------- GameTest

void GameTest::SetUp() {
    engine::Director::reset();
    engine::NotificationCenter::getInstance()->clear();
    engine::FileUtils::getInstance()->setResourceRoots({QUORBEL_DEFAULT_RESOURCE_ROOT});
    engine::UserDefault::destroyInstance();
    engine::UserDefault::setDirectory(quorbel_test::makeTempDir("quorbel-e2e-store"));
    BGMControl::destroyInstance();
    GlobalData::destroyInstance();
    UserData::destroyInstance();
    UiConfigDec::destroyInstance();
    KelvoJsonData::destroyInstance();
    engine::AudioEngine::getInstance()->useSilentBackend();
    engine::Random::seed(1);
    m_complaints.clear();
    m_levels.clear();
    // The sink captures `this`, so TearDown must remove it before the fixture goes away.
    engine::Log::setSink(
        [this](engine::LogLevel level, const std::string& line) {
            if (level >= engine::LogLevel::Warn) {
                // Both vectors grow together, because errors() pairs a line with its level by
                // index.
                m_complaints.push_back(line);
                m_levels.push_back(level);
            }
        },
        true);
}

void GameTest::TearDown() {
    // Removed before the Director reset, so lines logged while scenes are torn down are not
    // recorded.
    engine::Log::setSink({});
    engine::Director::reset();
    engine::NotificationCenter::getInstance()->clear();
}

std::vector<std::string> GameTest::errors() const {
    std::vector<std::string> out;
    for (size_t i = 0; i < m_complaints.size(); ++i)
        if (m_levels[i] == engine::LogLevel::Error) out.push_back(m_complaints[i]);
    return out;
}

std::string GameTest::complaintText() const {
    std::string text;
    for (const auto& l : m_complaints) text += "\n  " + l;
    return text;
}

// ---------------------------------------------------------------- Driver

Driver::Driver() {
    options.headless = true;
    options.mute = true;
    options.seed = 1;
    options.seedGiven = true;
}

std::string Driver::run() {
    engine::HeadlessLoop loop(options);
    loop.setPrintSummary(false);
    loop.setFrameHook([this](engine::FrameControl& control) {
        m_frame = control.frame;
        deliver();
        // No step is checked while touches are still queued, yet those frames count towards its
        // timeout.
        if (m_next < m_steps.size() && m_stuck.empty() && !handsBusy()) {
            Step& step = m_steps[m_next];
            // `ready` may queue touches itself and return false; it is then not asked again until
            // they have been delivered.
            const bool ready = step.ready();
            // Losing readiness restarts the settle count: with settleFrames 30, a step first ready
            // at frame 200 acts at 230 only if no check in between fails.
            if (!ready) m_readySince = -1;
            else if (m_readySince < 0) m_readySince = m_frame;
            if (ready && m_frame - m_readySince >= step.settleFrames) {
                if (step.act) step.act();
                // At most one step completes per frame, and the next one's timeout is counted from
                // here.
                ++m_next;
                m_stepSince = m_frame;
                m_readySince = -1;
            } else if (m_frame - m_stepSince > step.timeoutFrames) {
                m_stuck = step.what;
            }
        }
        if (everyFrame) everyFrame(m_frame);
        if (!m_stuck.empty()) {
            m_stuck += " (running: " + outline(runningScene(), 0) + ")";
            control.requestStop();
        }
        if (m_next == m_steps.size() && !handsBusy()) {
            // Set once, so extraFrames counts from the first frame with no steps and no touches
            // left: done at 500 with 30 extra stops at 530.
            if (m_doneAt < 0) m_doneAt = m_frame;
            if (m_frame - m_doneAt >= extraFrames) control.requestStop();
        }
    });
    loop.runUntilStopped(frameCap);
    {
        GameApp app(directLevel);
        const int code = loop.run(app);
        if (code != 0 && m_stuck.empty()) m_stuck = "the game did not launch";
        // Reached when the loop ended with steps left and none timed out. If every step ran, a cap
        // that cuts extraFrames short still counts as success.
        if (m_stuck.empty() && m_next < m_steps.size()) m_stuck = m_steps[m_next].what + " (frame cap reached)";
        // Scenes go before the application that made them, as in the program.
        engine::Director::reset();
    }
    return m_stuck.empty() ? std::string() : "stuck at frame " + std::to_string(m_frame) + ": " + m_stuck;
}

void Driver::touchBegan(const engine::Vec2& p, int64_t at) { m_pending.push_back({at, 0, p}); }
void Driver::touchMoved(const engine::Vec2& p, int64_t at) { m_pending.push_back({at, 1, p}); }
void Driver::touchEnded(const engine::Vec2& p, int64_t at) { m_pending.push_back({at, 2, p}); }

// A step acts after deliver() has run for its frame, so a tap made at frame 100 is pressed at 101
// and released at 102.
void Driver::tap(const engine::Vec2& point) {
    touchBegan(point, m_frame);
    touchEnded(point, m_frame + 2);
}

void Driver::drag(const engine::Vec2& from, const engine::Vec2& to) {
    touchBegan(from, m_frame);
    // The halfway move gives the game a drag path instead of a single jump to the release point.
    touchMoved(from + (to - from) * 0.5f, m_frame + 2);
    touchMoved(to, m_frame + 4);
    touchEnded(to, m_frame + 6);
}

void Driver::back() { m_pending.push_back({m_frame, 3, {}}); }

void Driver::deliver() {
    engine::TouchDispatcher* touches = engine::Director::getInstance()->getTouchDispatcher();
    // The sort must be stable: events due on the same frame keep the order they were queued in, so
    // a press stays ahead of its release.
    std::stable_sort(m_pending.begin(), m_pending.end(),
                     [](const Pending& a, const Pending& b) { return a.frame < b.frame; });
    size_t used = 0;
    // Takes overdue events as well as those due now, since most are queued after this frame's
    // delivery.
    for (; used < m_pending.size() && m_pending[used].frame <= m_frame; ++used) {
        const Pending& p = m_pending[used];
        switch (p.kind) {
        case 0: touches->touchBegan(0, p.point); break;
        case 1: touches->touchMoved(0, p.point); break;
        case 2: touches->touchEnded(0, p.point); break;
        default: touches->back(); break;
        }
    }
    m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(used));
}

// ---------------------------------------------------------------- looking

engine::Scene* runningScene() { return engine::Director::getInstance()->getRunningScene(); }

namespace {
template <class Pred> engine::Node* findFirst(engine::Node* root, const Pred& pred) {
    // The root itself is tested before its children, and a null root gives null, so one search can
    // feed another unchecked.
    if (!root) return nullptr;
    if (pred(root)) return root;
    for (engine::Node* child : root->getChildren())
        if (engine::Node* found = findFirst(child, pred)) return found;
    return nullptr;
}
} // namespace

engine::Node* findNamed(engine::Node* root, const std::string& name) {
    return findFirst(root, [&](engine::Node* n) { return n->getName() == name; });
}

engine::Node* findType(engine::Node* root, const std::string& type) {
    return findFirst(root, [&](engine::Node* n) { return type == n->typeName(); });
}

engine::Node* findTagged(engine::Node* root, int tag) {
    return findFirst(root, [&](engine::Node* n) { return n->getTag() == tag; });
}

bool shown(const engine::Node* node) {
    if (!node) return false;
    for (const engine::Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

// The node must not be null; callers check it with shown() or a search first.
engine::Vec2 touchPoint(const engine::Node* node) { return node->convertToWorldSpace(node->getAnchorPointInPoints()); }

CirsetOutLayer* playLayer() {
    engine::Scene* scene = runningScene();
    engine::Node* playScene = scene ? scene->getChildByTag(41) : nullptr;
    // Both tags are looked up among direct children, and the cast gives null if the node is of
    // another type.
    return playScene ? dynamic_cast<CirsetOutLayer*>(playScene->getChildByTag(39)) : nullptr;
}

CircleMapLayer* board() {
    CirsetOutLayer* layer = playLayer();
    return layer ? layer->getMapLayer() : nullptr;
}

// When true, the ready bubble exists and callers may use it unchecked. A completed level makes
// this false, so a wait that may follow a winning shot must also test isLevelComplete().
bool boardReadyToShoot() {
    CircleMapLayer* b = board();
    // A release while the board scrolls fires nothing, so a player waits for the board to rest.
    return b && b->isBoardReady() && b->isTouchEnabled() && b->launcher().getReadyBubble() && !b->launcher().isLauncherBusy() && !b->isLevelComplete() &&
           !b->launcher().getShotBubble() && !(b->getMovePlan() && b->getMovePlan()->scrolling);
}

} // namespace e2e
