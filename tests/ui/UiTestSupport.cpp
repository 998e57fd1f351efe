/*
 * Rebuilds the game's shared state for each UI test and then drives the real Director by hand.
 * SetUp clears the singletons left by the previous test before it installs a silent audio backend,
 * a temporary store, a fixed random seed and a fake host, and TearDown lets go of the scene and
 * the host again. Time moves only when a helper runs frames, so the touch helpers run one after
 * each event to let the scene react before the next. The lookup and sound helpers read results
 * back by name.
 */
#include "UiTestSupport.h"

#include <filesystem>

#include "kit/BGMControl.h"
#include "app/CirSetOutScene.h"
#include "play/CirsetOutLayer.h"
#include "progress/UserData.h"
#include "kit/UIUtil.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/events/NotificationCenter.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetReader.h"
#include "engine/input/TouchDispatcher.h"
#include "platform/OpJni.h"
#include "app/SceneRewardHandlers.h"
#include "progress/GlobalData.h"
#include "ui/QuorbelGiftBox.h"

using namespace engine;

namespace ui_test {

PostCounter::PostCounter(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        // Starting each name at zero lets count() and total() work before the first post.
        m_counts[name] = 0;
        // The name is captured by value because the loop variable refers to the caller's vector,
        // which may be gone when a post arrives. The captured this is why the object cannot be
        // copied.
        NotificationCenter::getInstance()->addObserver(this, name, [this, name]() { ++m_counts[name]; });
    }
}

// The callbacks write into m_counts, so they must be gone before the map is.
PostCounter::~PostCounter() { NotificationCenter::getInstance()->removeAllObservers(this); }

// A name that was not passed to the constructor gives 0, just like one that was not posted, so a
// misspelt name goes unnoticed.
int PostCounter::count(const std::string& name) const {
    auto it = m_counts.find(name);
    return it == m_counts.end() ? 0 : it->second;
}

int PostCounter::total() const {
    int n = 0;
    for (const auto& [name, c] : m_counts) n += c;
    return n;
}

void UiTest::SetUp() {
    shell_test::resetShellSingletons();
    Director::reset();
    NotificationCenter::getInstance()->clear();
    WidgetReader::getInstance()->purge();
    AudioEngine::destroyInstance();
    AudioEngine::getInstance()->useSilentBackend();
    // The old instance is dropped before the directory changes, so values from the last test's
    // store are not carried over.
    UserDefault::destroyInstance();
    UserDefault::setDirectory(quorbel_test::makeTempDir("quorbel-ui"));
    Random::seed(1);
    auto host = std::make_unique<FakeHost>();
    // Taken before the move, which empties the unique_ptr. m_host does not own the host and must
    // not be used after TearDown replaces it.
    m_host = host.get();
    OpJni::setHost(std::move(host));
    OpJni::_coinsReward = 0;
    installSceneRewardHandlers(); // as the start-up handler does
    // These are static fields and outlive a test, so a click in one test would otherwise affect
    // the next.
    QuorbelGiftBox::Can_click_refresh = true;
    QuorbelGiftBox::click_time = 0;
    GlobalData::sharedGlobalData();
}

void UiTest::TearDown() {
    Director::reset();
    NotificationCenter::getInstance()->clear();
    OpJni::setHost(nullptr);
    shell_test::resetShellSingletons();
    AudioEngine::destroyInstance();
}

void UiTest::runFrames(int n) {
    for (int i = 0; i < n; ++i) Director::getInstance()->mainLoop(1.f / 60.f);
}

// Adding 0.5 rounds to the nearest frame: 4 s gives 240 frames and 0.01 s gives 1 (0.6 + 0.5, cut
// to 1).
void UiTest::runSeconds(float seconds) { runFrames(static_cast<int>(seconds * 60.f + 0.5f)); }

Scene* UiTest::runEmptyScene() {
    Scene* scene = Scene::create();
    Director* d = Director::getInstance();
    if (d->getRunningScene()) {
        d->replaceScene(scene);
        // The replacement takes effect in the main loop, hence the extra frame.
        runFrames(1);
    } else {
        d->runWithScene(scene);
    }
    return scene;
}

Scene* UiTest::running() { return Director::getInstance()->getRunningScene(); }

// With 4 steps the moves land at 1/4, 1/2, 3/4 and the whole way, over 6 frames in total. With 0
// steps the loop is skipped and the touch lifts at the end point directly.
void UiTest::drag(const Vec2& from, const Vec2& to, int steps) {
    TouchDispatcher* t = Director::getInstance()->getTouchDispatcher();
    t->touchBegan(0, from);
    runFrames(1);
    for (int i = 1; i <= steps; ++i) {
        t->touchMoved(0, from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        runFrames(1);
    }
    t->touchEnded(0, to);
    runFrames(1);
}

void UiTest::tapAt(const Vec2& point) {
    TouchDispatcher* t = Director::getInstance()->getTouchDispatcher();
    t->touchBegan(0, point);
    runFrames(1);
    t->touchEnded(0, point);
    runFrames(1);
}

Vec2 UiTest::worldCenter(const Node* node) {
    const Size s = node->getContentSize();
    return node->convertToWorldSpace(Vec2(s.width / 2.f, s.height / 2.f));
}

void UiTest::tap(Node* node) {
    // A failed ASSERT only returns from this helper; the calling test goes on.
    ASSERT_NE(node, nullptr);
    tapAt(worldCenter(node));
}

Widget* UiTest::widget(Widget* root, const std::string& name) {
    Widget* w = Helper::seekWidgetByName(root, name);
    // EXPECT records the failure but still returns null, so callers that dereference the result
    // must check it.
    EXPECT_NE(w, nullptr) << "no widget " << name;
    return w;
}

int UiTest::effectCount(const std::string& name) {
    // Recorded calls hold file paths, so the name is translated first. An unknown name counts as
    // 0.
    const SOUNDPARAM* sound = BGMControl::sharedSoundControl()->useNameFindPath(name, 0);
    if (!sound) return 0;
    int n = 0;
    for (const AudioCall& c : AudioEngine::getInstance()->recordedCalls())
        if (c.op == "playEffect" && c.path == sound->path) ++n;
    return n;
}

void UiTest::clearSounds() { AudioEngine::getInstance()->clearRecordedCalls(); }

std::string UiTest::screenshot(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(QUORBEL_UI_SCREENS);
    std::error_code ec;
    // The error_code overload does not throw; if the folder cannot be made, the save below fails
    // and the result is an empty string.
    std::filesystem::create_directories(dir, ec);
    const std::string path = (dir / (name + ".png")).string();
    Director* d = Director::getInstance();
    auto renderer = SdlRenderer::createOffscreen(static_cast<int>(d->getFrameSize().width),
                                                 static_cast<int>(d->getFrameSize().height));
    if (!renderer) return "";
    d->drawScene(*renderer);
    return renderer->saveScreenshot(path) ? path : "";
}

CirsetOutLayer* UiTest::startPlay(int level) {
    // Set before the scene is built, because scene() takes no level argument.
    UserData::sharedUserData()->currentLevel = level;
    Director* d = Director::getInstance();
    if (d->getRunningScene())
        d->replaceScene(CirSetOutScene::scene());
    else
        d->runWithScene(CirSetOutScene::scene());
    runSeconds(4.f);
    return CirsetOutLayer::running();
}

void UiTest::setCoins(int value) { GlobalData::sharedGlobalData()->SetUserGold(value); }

int UiTest::coins() { return GlobalData::sharedGlobalData()->GetUserGold(); }

} // namespace ui_test
