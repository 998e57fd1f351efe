#pragma once
// Shared set-up of the menus and dialogs tests: fresh game singletons and store per test, the
// build's real content, the silent audio backend, a host whose video readiness the test sets,
// frames run through the Director as the game loop runs them, touches through the real touch
// dispatcher, and pictures through the offscreen software renderer.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "TestEnvironment.h"
#include "data/ShellTestSupport.h"
#include "engine/base/Vec2.h"
#include "platform/HostBridge.h"

namespace engine {
class Node;
class Scene;
class Widget;
}

class CirsetOutLayer;

namespace ui_test {

/// The host stand-in: a video is ready while `videoReady`; every call is counted.
class FakeHost : public HostBridge {
public:
    bool isVideoReady() override { return videoReady; }
    void playVideo() override { ++videosPlayed; }
    void viewInMarket() override { ++marketOpened; }
    void share() override { ++shared; }
    bool onBackPressed() override { return false; }
    void rewardAwaken() override {}
    void startRewardAwaken() override { ++rewardAwakens; }
    bool hasStore() const override { return store; }
    float loadingScreenSeconds() const override { return loadingSeconds; }
    bool videoReady = true;
    bool store = false;
    float loadingSeconds = 0.f;
    int videosPlayed = 0;
    int marketOpened = 0;
    int shared = 0;
    int rewardAwakens = 0;
};

/// Counts the posts of the notifications it listens to, while it lives.
class PostCounter {
public:
    explicit PostCounter(const std::vector<std::string>& names);
    ~PostCounter();
    PostCounter(const PostCounter&) = delete;
    PostCounter& operator=(const PostCounter&) = delete;
    int count(const std::string& name) const;
    int total() const;

private:
    std::map<std::string, int> m_counts;
};

class UiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Runs `n` frames of 1/60 s.
    static void runFrames(int n);
    /// Runs frames for about `seconds`.
    static void runSeconds(float seconds);
    /// A new empty scene made the running one (at once).
    static engine::Scene* runEmptyScene();
    /// The running scene.
    static engine::Scene* running();

    /// A touch that goes down at `from`, moves to `to` in steps and lifts there (one frame apart).
    static void drag(const engine::Vec2& from, const engine::Vec2& to, int steps = 4);
    /// A tap at a design point: touch down, one frame, touch up, one frame.
    static void tapAt(const engine::Vec2& point);
    /// A tap on the middle of a widget (or any node).
    static void tap(engine::Node* node);
    /// The middle of a node in design (world) coordinates.
    static engine::Vec2 worldCenter(const engine::Node* node);
    /// The widget named `name` under `root` (fails the test when missing).
    static engine::Widget* widget(engine::Widget* root, const std::string& name);

    /// How many times the effect `name` was asked of the audio engine since the last clear.
    static int effectCount(const std::string& name);
    static void clearSounds();

    /// Draws the running scene offscreen into "<build>/tests/ui/screens/<name>.png"; returns the path.
    static std::string screenshot(const std::string& name);

    /// Runs the real play scene of `level` until its board has settled; returns its play layer.
    static CirsetOutLayer* startPlay(int level);

    /// Puts `coins` coins into the player record (through GlobalData).
    static void setCoins(int coins);
    static int coins();

    FakeHost* m_host = nullptr;
};

} // namespace ui_test
