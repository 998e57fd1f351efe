#include <algorithm>
#include <gtest/gtest.h>

#include <SDL.h>
// GCC says __SANITIZE_ADDRESS__, clang __has_feature(address_sanitizer).
#if defined(__SANITIZE_ADDRESS__)
#define QUORBEL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUORBEL_ASAN 1
#endif
#endif
#if defined(QUORBEL_ASAN)
#include <sanitizer/lsan_interface.h>
#endif

#include <cstdlib>
#include <functional>
#include <sstream>

#include "LogCapture.h"
#include "TestEnvironment.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/Ref.h"
#include "engine/input/Touch.h"
#include "engine/platform/Application.h"
#include "engine/input/KeyDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/DesktopLoop.h"
#include "engine/platform/FramePainter.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/storage/UserDefault.h"

using namespace engine;

namespace {

struct Case {
    Size frame;
    ResolutionPolicy policy;
    Vec2 window; // window point, top-left origin
    Vec2 design; // expected design point, bottom-left origin
};

} // namespace

TEST(DesktopLoopMapping, WindowPointsBecomeDesignPointsUnderBothPolicies) {
    const Case cases[] = {
        // 450 x 800 is taller than 1.6: fixed width, visible 720 x 1280.
        {{450, 800}, ResolutionPolicy::FixedWidth, {0, 0}, {0, 1280}},
        {{450, 800}, ResolutionPolicy::FixedWidth, {450, 800}, {720, 0}},
        {{450, 800}, ResolutionPolicy::FixedWidth, {225, 200}, {360, 960}},
        // 1080 x 1920 (a phone): fixed width too, 1.5 pixels per unit.
        {{1080, 1920}, ResolutionPolicy::FixedWidth, {540, 960}, {360, 640}},
        // 900 x 1200 (4:3): fixed height, visible 960 x 1280.
        {{900, 1200}, ResolutionPolicy::FixedHeight, {0, 1200}, {0, 0}},
        {{900, 1200}, ResolutionPolicy::FixedHeight, {900, 0}, {960, 1280}},
        {{900, 1200}, ResolutionPolicy::FixedHeight, {450, 300}, {480, 960}},
        // exactly 1.6 is fixed height: visible 800 x 1280.
        {{500, 800}, ResolutionPolicy::FixedHeight, {500, 400}, {800, 640}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.frame.width << "x" << c.frame.height << " @" << c.window.x << "," << c.window.y);
        Director::reset();
        Director* d = Director::getInstance();
        d->setFrameSize(c.frame.width, c.frame.height);
        d->setDesignResolutionSize(720, 1280, c.policy);
        // Same points on a HiDPI window: half as many points as pixels.
        for (float density : {1.f, 2.f}) {
            Size points(c.frame.width / density, c.frame.height / density);
            Vec2 p = DesktopLoop::windowToDesign(c.window * (1.f / density), points, c.frame);
            EXPECT_NEAR(p.x, c.design.x, 0.01f) << "density " << density;
            EXPECT_NEAR(p.y, c.design.y, 0.01f) << "density " << density;
        }
    }
    Director::reset();
}

namespace {

struct Calls {
    std::vector<std::string> log;
    int draws = 0; ///< times the input layer was drawn
};

class InputLayer : public Layer {
public:
    static InputLayer* create(Calls* calls) {
        auto* l = new InputLayer();
        l->m_calls = calls;
        l->init();
        l->autorelease();
        return l;
    }
    bool onTouchBegan(Touch* t) override { return add("began", t); }
    void onTouchMoved(Touch* t) override { add("moved", t); }
    void onTouchEnded(Touch* t) override { add("ended", t); }
    void onTouchCancelled(Touch* t) override { add("cancelled", t); }
    void onBackKey() override { m_calls->log.push_back("back"); }
    void draw(Renderer& renderer, const AffineTransform& transform, uint8_t opacity, const Color3B& color) override {
        ++m_calls->draws;
        Layer::draw(renderer, transform, opacity, color);
    }

private:
    bool add(const char* what, Touch* t) {
        std::ostringstream s;
        s << what << " " << t->getId() << " " << t->getLocation().x << "," << t->getLocation().y;
        m_calls->log.push_back(s.str());
        return true;
    }
    Calls* m_calls = nullptr;
};

class WindowApp : public Application {
public:
    explicit WindowApp(Calls* calls) : m_calls(calls) {}
    bool applicationDidFinishLaunching() override {
        Director* d = Director::getInstance();
        Size f = d->getFrameSize();
        d->setDesignResolutionSize(720, 1280,
                                   f.height / f.width > 1.6f ? ResolutionPolicy::FixedWidth
                                                             : ResolutionPolicy::FixedHeight);
        Scene* scene = Scene::create();
        scene->addChild(ColorLayer::create(Color4B(200, 40, 40, 255)));
        InputLayer* input = InputLayer::create(m_calls);
        input->setTouchEnabled(true);
        input->setKeypadEnabled(true);
        scene->addChild(input);
        d->runWithScene(scene);
        m_calls->log.push_back("launched");
        return true;
    }
    void applicationDidEnterBackground() override { m_calls->log.push_back("background"); }
    void applicationWillEnterForeground() override { m_calls->log.push_back("foreground"); }
    void applicationDidReinitRenderer() override { m_calls->log.push_back("reinit"); }

private:
    Calls* m_calls;
};

/// Stops the sanitizer build's leak checker from counting allocations made while it lives.
struct LeakCheckPause {
#if defined(QUORBEL_ASAN)
    LeakCheckPause() { __lsan_disable(); }
    ~LeakCheckPause() { __lsan_enable(); }
#endif
};

bool haveDisplay() {
    const char* d = std::getenv("DISPLAY");
    return d && *d;
}

/// A real window (under Xvfb in the test run); skipped where no display exists.
class DesktopWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!haveDisplay()) {
            // On CI a missing display is a broken set-up, not a reason to test less.
            if (std::getenv("CI")) FAIL() << "CI is set but there is no display (make test runs the tests under xvfb-run)";
            GTEST_SKIP() << "no display (run the tests under xvfb-run, as `make test` does)";
        }
        // Held for the whole program, so the display libraries SDL loads stay loaded until exit
        // and the leak checker of the sanitizer build can name what they keep.
        static const bool videoHeld = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        (void)videoHeld;
        Director::reset();
        m_options.screenshots = {{quorbel_test::makeTempDir("quorbel-window") + "/window.png", -1}};
        m_loop = std::make_unique<DesktopLoop>(m_options);
        ASSERT_EQ(m_loop->open(m_app), 0);
        m_loop->pumpEvents(); // window shown, focus: whatever the X server sends first
        // Other tests' windows on the same X server may have taken the focus: start in front.
        send(window(SDL_WINDOWEVENT_FOCUS_GAINED));
        ASSERT_FALSE(m_loop->isInBackground());
        m_calls.log.clear();
    }
    void TearDown() override {
        m_loop.reset();
        Director::reset();
        Clock::useManual(0);
    }
    void send(SDL_Event e) { m_loop->handleEvent(e); }
    static SDL_Event mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x, e.motion.y = y, e.motion.which = which, e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.x = x, e.button.y = y, e.button.button = button, e.button.which = which;
        }
        return e;
    }
    static SDL_Event finger(Uint32 type, float x, float y, SDL_TouchID touch = 1, SDL_FingerID id = 5) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.x = x, e.tfinger.y = y, e.tfinger.touchId = touch, e.tfinger.fingerId = id;
        return e;
    }
    static SDL_Event key(SDL_Keycode sym, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat;
        return e;
    }
    static SDL_Event window(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }
    RunOptions m_options;
    Calls m_calls;
    WindowApp m_app{&m_calls};
    std::unique_ptr<DesktopLoop> m_loop;
};

} // namespace

TEST_F(DesktopWindowTest, OpensThePortraitWindowAndMapsItWithThePolicy) {
    int w = 0, h = 0;
    SDL_GetWindowSize(m_loop->window(), &w, &h);
    EXPECT_EQ(w, 450);
    EXPECT_EQ(h, 800);
    EXPECT_STREQ(SDL_GetWindowTitle(m_loop->window()), "Quorbel");
    Uint32 flags = SDL_GetWindowFlags(m_loop->window());
    EXPECT_TRUE(flags & SDL_WINDOW_RESIZABLE);
    EXPECT_TRUE(flags & SDL_WINDOW_ALLOW_HIGHDPI);
    Director* d = Director::getInstance();
    EXPECT_EQ(d->getFrameSize(), m_loop->renderer()->outputPixelSize());
    EXPECT_EQ(d->getResolutionPolicy(), ResolutionPolicy::FixedWidth);
    EXPECT_EQ(d->getVisibleSize(), Size(720, 1280));
}

TEST_F(DesktopWindowTest, MouseAndFingerBecomeTouchZeroOnce) {
    send(mouse(SDL_MOUSEBUTTONDOWN, 225, 400));
    send(mouse(SDL_MOUSEMOTION, 450, 800));
    send(finger(SDL_FINGERDOWN, 0.1f, 0.1f)); // a finger while the mouse is down: ignored
    send(mouse(SDL_MOUSEBUTTONUP, 0, 0));
    send(mouse(SDL_MOUSEMOTION, 10, 10)); // no button: no touch
    send(mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT));
    // SDL's synthetic twins of each other are never counted.
    send(mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    send(finger(SDL_FINGERDOWN, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));
    // A real finger: fractions of the window.
    send(finger(SDL_FINGERDOWN, 0.5f, 0.25f));
    send(finger(SDL_FINGERMOTION, 0.9f, 0.9f, 1, 6)); // another finger: ignored
    send(mouse(SDL_MOUSEBUTTONDOWN, 0, 0));           // the mouse while a finger is down: ignored
    send(finger(SDL_FINGERUP, 0.75f, 0.5f));
    std::vector<std::string> want = {"began 0 360,640", "moved 0 720,0", "ended 0 0,1280", "began 0 360,960",
                                     "ended 0 540,640"};
    EXPECT_EQ(m_calls.log, want);
}

TEST_F(DesktopWindowTest, EscapeAndAcBackAreTheBackKey) {
    send(key(SDLK_ESCAPE));
    send(key(SDLK_ESCAPE, 1)); // auto-repeat: not another press
    send(key(SDLK_AC_BACK));
    send(key(SDLK_SPACE));
    EXPECT_EQ(m_calls.log, (std::vector<std::string>{"back", "back"}));
}

TEST_F(DesktopWindowTest, CtrlQTheCloseButtonAndTheGamesQuitEndTheLoop) {
    const char* const cases[] = {"Ctrl+Q", "the close button", "SDL_QUIT (SIGTERM, the last window closed)",
                                 "the game's Quit", "the game's Quit, then the focus gone"};
    for (int c = 0; c < 5; ++c) {
        SCOPED_TRACE(cases[c]);
        TearDown();
        SetUp();
        ASSERT_TRUE(m_loop->pass());
        if (c == 0) {
            SDL_Event e = key(SDLK_q);
            e.key.keysym.mod = KMOD_LCTRL;
            send(e);
        } else if (c == 1) {
            send(window(SDL_WINDOWEVENT_CLOSE));
        } else if (c == 2) {
            SDL_Event e{};
            e.type = SDL_QUIT;
            SDL_PushEvent(&e); // through the queue, the way SDL delivers it
        } else {
            Director::getInstance()->end();
            if (c == 4) send(window(SDL_WINDOWEVENT_FOCUS_LOST)); // another window took it
        }
        bool running = true;
        for (int i = 0; i < 20 && running; ++i) {
            running = m_loop->pass();
            if (running) SDL_Delay(5);
        }
        EXPECT_FALSE(running);
    }
    // Q alone is no quit.
    TearDown();
    SetUp();
    send(key(SDLK_q));
    EXPECT_TRUE(m_loop->pass());
}

TEST_F(DesktopWindowTest, KeysControllersAndHoverReachTheKeyDispatcher) {
    KeyDispatcher* keys = Director::getInstance()->getKeyDispatcher();
    std::vector<std::string> seen;
    keys->addHandler(&seen, [&seen](const KeyEvent& e) {
        seen.push_back(std::to_string(static_cast<int>(e.kind)) + " " + e.name + (e.shift ? " shift" : ""));
        return false;
    });
    std::vector<Vec2> hovers;
    Director::getInstance()->getTouchDispatcher()->addHoverHandler(&hovers, [&hovers](const Vec2& p) { hovers.push_back(p); });

    send(key(SDLK_LEFT));
    send(key(SDLK_LEFT, 1)); // auto-repeat: held, not pressed again
    EXPECT_TRUE(keys->isKeyDown("Left"));
    SDL_Event up = key(SDLK_LEFT);
    up.type = SDL_KEYUP;
    send(up);
    EXPECT_FALSE(keys->isKeyDown("Left"));
    SDL_Event tab = key(SDLK_TAB);
    tab.key.keysym.mod = KMOD_LSHIFT;
    send(tab);

    SDL_Event pad{};
    pad.type = SDL_CONTROLLERBUTTONDOWN;
    pad.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    send(pad);
    EXPECT_TRUE(keys->isPadDown("a"));
    pad.type = SDL_CONTROLLERBUTTONUP;
    send(pad);
    SDL_Event axis{};
    axis.type = SDL_CONTROLLERAXISMOTION;
    axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    axis.caxis.value = -32767;
    send(axis);
    EXPECT_FLOAT_EQ(keys->padAxis("leftx"), -1.f);
    axis.caxis.value = -32700; // too small a change for an event
    send(axis);

    send(mouse(SDL_MOUSEMOTION, 225, 400)); // no button down: a hover, no touch
    ASSERT_EQ(hovers.size(), 1u);
    EXPECT_EQ(hovers[0], Vec2(360, 640));
    EXPECT_TRUE(m_calls.log.empty());

    // Focus lost with keys held: they are let go.
    send(key(SDLK_d));
    send(window(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_FALSE(keys->isKeyDown("D"));
    // Let go on focus loss: the keys still held (D and Tab), the stick off centre.
    const std::vector<std::string> want = {"0 Left", "1 Left", "0 Tab shift", "2 a", "3 a", "4 leftx",
                                           "0 D",    "1 D",    "1 Tab",       "4 leftx"};
    EXPECT_EQ(seen, want);
    keys->removeHandler(&seen);
    Director::getInstance()->getTouchDispatcher()->removeHoverHandler(&hovers);
}

TEST_F(DesktopWindowTest, F11AndAltEnterToggleFullScreenOverTheDisplayAndTheStoreKeepsIt) {
    SDL_Rect bounds{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &bounds), 0);
    SDL_Event alt = key(SDLK_RETURN);
    alt.key.keysym.mod = KMOD_LALT;
    for (SDL_Event toggle : {key(SDLK_F11), alt}) {
        send(toggle);
        SDL_Delay(50);
        m_loop->pass();
        int w = 0, h = 0;
        SDL_GetWindowSize(m_loop->window(), &w, &h);
        EXPECT_TRUE(m_loop->isFullscreenShown());
        EXPECT_EQ(w, bounds.w);
        EXPECT_EQ(h, bounds.h);
        EXPECT_EQ(Director::getInstance()->getFrameSize(), m_loop->renderer()->outputPixelSize());
        EXPECT_TRUE(UserDefault::getInstance()->getBoolForKey("window_fullscreen"));
        send(toggle);
        SDL_Delay(50);
        m_loop->pass();
        SDL_GetWindowSize(m_loop->window(), &w, &h);
        EXPECT_FALSE(m_loop->isFullscreenShown());
        EXPECT_EQ(w, 450);
        EXPECT_EQ(h, 800);
        EXPECT_FALSE(UserDefault::getInstance()->getBoolForKey("window_fullscreen", true));
        EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("window_width"), 450);
    }
    EXPECT_FALSE(Director::getInstance()->getKeyDispatcher()->isKeyDown("Return")) << "Alt+Enter is the window's";

    // The choice comes back at the next start, unless --windowed says otherwise.
    m_loop->setFullscreen(true);
    for (bool windowed : {false, true}) {
        TearDown();
        m_options.windowed = windowed;
        SetUp();
        EXPECT_EQ(m_loop->isFullscreenShown(), !windowed);
    }
    m_options.windowed = false;
    m_loop->setFullscreen(false);
}

TEST_F(DesktopWindowTest, FocusAndMinimiseAreBackgroundAndForeground) {
    Director* d = Director::getInstance();
    send(mouse(SDL_MOUSEBUTTONDOWN, 225, 400));
    send(window(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_TRUE(d->isAnimationStopped());
    EXPECT_TRUE(m_loop->isInBackground());
    send(window(SDL_WINDOWEVENT_MINIMIZED));  // already in the background: no second call
    send(mouse(SDL_MOUSEBUTTONUP, 225, 400)); // its touch was cancelled when focus went
    send(window(SDL_WINDOWEVENT_RESTORED));
    EXPECT_FALSE(d->isAnimationStopped());
    send(window(SDL_WINDOWEVENT_FOCUS_GAINED));
    std::vector<std::string> want = {"began 0 360,640", "cancelled 0 360,640", "background", "foreground"};
    EXPECT_EQ(m_calls.log, want);
}

TEST_F(DesktopWindowTest, AnExposedWindowIsRedrawnInTheBackgroundWithoutRunningFrames) {
    // Another window took the focus and the game's window was resized meanwhile (without a
    // compositor nothing else repaints it).
    send(window(SDL_WINDOWEVENT_FOCUS_LOST));
    ASSERT_TRUE(m_loop->isInBackground());
    SDL_SetWindowSize(m_loop->window(), 600, 800);
    SDL_Delay(50);
    m_loop->pumpEvents();
    send(window(SDL_WINDOWEVENT_SIZE_CHANGED));
    m_calls.draws = 0;
    send(window(SDL_WINDOWEVENT_EXPOSED));
    EXPECT_EQ(m_calls.draws, 1);
    EXPECT_EQ(m_loop->framesRun(), 0);
    EXPECT_EQ(Director::getInstance()->getFrameSize(), Size(600, 800));
    // In front, the loop's own passes draw; an expose adds nothing.
    send(window(SDL_WINDOWEVENT_FOCUS_GAINED));
    send(window(SDL_WINDOWEVENT_EXPOSED));
    EXPECT_EQ(m_calls.draws, 1);
}

TEST_F(DesktopWindowTest, DeviceResetDropsTexturesAndReinitialises) {
    RefPtr<Texture> t = Texture::createFromPixels(4, 4, std::vector<uint8_t>(64, 255));
    TextureCache::getInstance()->addTexture("test/reset.png", t.get());
    Vec2 corners[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    m_loop->renderer()->drawTexturedQuad(t.get(), Rect(0, 0, 4, 4), corners, Color4B(), false);
    ASSERT_NE(t->getBackendHandle(m_loop->renderer()), nullptr);
    for (Uint32 type : {SDL_RENDER_DEVICE_RESET, SDL_RENDER_TARGETS_RESET}) {
        SDL_Event e{};
        e.type = type;
        send(e);
    }
    EXPECT_EQ(t->getBackendHandle(m_loop->renderer()), nullptr);
    EXPECT_EQ(m_loop->renderer()->uploadedTextureCount(), 0u);
    EXPECT_EQ(m_calls.log, (std::vector<std::string>{"reinit", "reinit"}));
    TextureCache::getInstance()->removeAllTextures();
}

TEST_F(DesktopWindowTest, LosingTheAudioOutputCarriesOnSilently) {
    setenv("SDL_AUDIODRIVER", "dummy", 1); // a device that opens anywhere
    AudioEngine* audio = AudioEngine::getInstance();
    ASSERT_TRUE(audio->open());
    ASSERT_FALSE(audio->isSilent());
    SDL_Event e{};
    e.type = SDL_AUDIODEVICEREMOVED;
    e.adevice.iscapture = 1; // a microphone: not ours
    send(e);
    EXPECT_FALSE(audio->isSilent());
    e.adevice.iscapture = 0;
    send(e);
    EXPECT_TRUE(audio->isSilent());
    AudioEngine::destroyInstance();
    unsetenv("SDL_AUDIODRIVER");
}

TEST_F(DesktopWindowTest, ResizeKeepsTheLaidOutViewLetterboxedAndTouchesFollowIt) {
    Director* d = Director::getInstance();
    const Size visible = d->getVisibleSize(); // what the scenes were laid out for at launch
    SDL_SetWindowSize(m_loop->window(), 800, 600);
    SDL_Delay(50);
    m_loop->pumpEvents();
    m_loop->handleEvent(window(SDL_WINDOWEVENT_SIZE_CHANGED));
    Size px = m_loop->renderer()->outputPixelSize();
    EXPECT_EQ(px, Size(800, 600)); // no HiDPI under X: pixels are points
    EXPECT_EQ(d->getFrameSize(), px);
    // The game chose fixed width at launch; the loop keeps it and the view it gave: a wide
    // window shows the whole portrait screen, scaled to fit, with bars left and right.
    EXPECT_EQ(d->getResolutionPolicy(), ResolutionPolicy::FixedWidth);
    EXPECT_EQ(d->getVisibleSize(), visible);
    const float s = std::min(800.f / visible.width, 600.f / visible.height);
    EXPECT_NEAR(d->getContentScale(), s, 1e-4f);
    EXPECT_NEAR(d->getViewportOffset().x, (800.f - visible.width * s) / 2.f, 0.01f);
    EXPECT_NEAR(d->getViewportOffset().y, 0.f, 0.01f);
    // The window's centre is the view's centre; the bar's inner edge is the view's left edge.
    const Vec2 centre = d->convertToGL(Vec2(400, 300));
    EXPECT_NEAR(centre.x, visible.width / 2.f, 0.01f);
    EXPECT_NEAR(centre.y, visible.height / 2.f, 0.01f);
    EXPECT_NEAR(d->convertToGL(Vec2(d->getViewportOffset().x, 600)).x, 0.f, 0.01f);
}

TEST_F(DesktopWindowTest, AWindowResizedIntoAnotherBandDrawsThePicturesOfItsSet) {
    // The build's bubble, drawn once in the window as it opened (450 x 800 unless an earlier
    // window was kept at another size: at most one pixel per unit, the 1x set).
    Director* d = Director::getInstance();
    ASSERT_LE(d->getContentScale(), 1.f);
    const Size visible = d->getVisibleSize(), opened = d->getFrameSize();
    auto* cache = engine::TextureCache::getInstance();
    EXPECT_EQ(cache->getDensity(), 1.f);
    RefPtr<Texture> bubble = cache->addImage("qev_bubble/hong.png");
    ASSERT_TRUE(bubble);
    const Vec2 corners[4] = {{0, 0}, {66, 0}, {66, 66}, {0, 66}};
    auto drawBubble = [&] {
        m_loop->renderer()->beginFrame(engine::Color4B(0, 0, 0, 255));
        m_loop->renderer()->drawTexturedQuad(bubble.get(), engine::Rect(0, 0, 66, 66), corners,
                                             engine::Color4B(255, 255, 255, 255), false);
        m_loop->renderer()->endFrame();
    };
    drawBubble();
    EXPECT_EQ(bubble->getPixelWidth(), 66);
    EXPECT_FALSE(bubble->hasPixelsInMemory()) << "uploaded, then let go";

    // 1.5 pixels per unit for the laid-out view (1080 x 1920 for 720 x 1280): the 1.5x set.
    const int w = static_cast<int>(visible.width * 1.5f), h = static_cast<int>(visible.height * 1.5f);
    SDL_SetWindowSize(m_loop->window(), w, h);
    SDL_Delay(50);
    m_loop->pumpEvents();
    m_loop->handleEvent(window(SDL_WINDOWEVENT_SIZE_CHANGED));
    ASSERT_EQ(m_loop->renderer()->outputPixelSize(), Size(static_cast<float>(w), static_cast<float>(h)));
    EXPECT_NEAR(d->getContentScale(), 1.5f, 2e-3f);
    EXPECT_EQ(cache->getDensity(), 1.5f);
    EXPECT_EQ(bubble->getWidth(), 66);
    EXPECT_EQ(bubble->getPixelWidth(), 99);
    drawBubble();
    EXPECT_FALSE(bubble->hasPixelsInMemory());

    // And back.
    SDL_SetWindowSize(m_loop->window(), static_cast<int>(opened.width), static_cast<int>(opened.height));
    SDL_Delay(50);
    m_loop->pumpEvents();
    m_loop->handleEvent(window(SDL_WINDOWEVENT_SIZE_CHANGED));
    EXPECT_EQ(cache->getDensity(), 1.f);
    EXPECT_EQ(bubble->getPixelWidth(), 66);
}

TEST_F(DesktopWindowTest, FramesDrawTheSceneIntoTheWindow) {
    m_loop->runFrame();
    m_loop->runFrame();
    EXPECT_EQ(m_loop->framesRun(), 2);
    std::string path = quorbel_test::makeTempDir("quorbel-window-shot") + "/frame.png";
    Director::getInstance()->drawScene(*m_loop->renderer());
    ASSERT_TRUE(m_loop->renderer()->saveScreenshot(path));
    RefPtr<Texture> shot = Texture::createFromFile(path);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->getWidth(), 450);
    EXPECT_EQ(shot->getHeight(), 800);
    const uint8_t* p = shot->getPixels().data() + (400 * 450 + 225) * 4;
    EXPECT_EQ(p[0], 200);
    EXPECT_EQ(p[1], 40);
}

TEST_F(DesktopWindowTest, AFrameThatChangesNothingIsNotPresentedUntilTheWindowNeedsItsPixels) {
    // (The X server may have had the window drawn once already, when it was exposed.)
    const int64_t before = m_loop->framesPresented();
    m_loop->runFrame();
    const int64_t first = m_loop->framesPresented();
    EXPECT_EQ(first, before + 1);
    const int64_t unchanged = m_loop->framesUnchanged();
    m_loop->runFrame();
    m_loop->runFrame();
    EXPECT_EQ(m_loop->framesPresented(), first) << "the scene did not change";
    EXPECT_EQ(m_loop->framesUnchanged(), unchanged + 2);

    // A change anywhere in the scene shows at once.
    Scene* scene = Director::getInstance()->getRunningScene();
    ASSERT_TRUE(scene);
    auto* patch = ColorLayer::create(Color4B(10, 200, 10, 255));
    patch->setContentSize(Size(100, 100));
    scene->addChild(patch);
    m_loop->runFrame();
    EXPECT_EQ(m_loop->framesPresented(), first + 1);
    patch->setOpacity(128);
    m_loop->runFrame();
    EXPECT_EQ(m_loop->framesPresented(), first + 2);

    // Uncovered, resized, or back in front: the window gets the whole frame again.
    const SDL_Event needs[] = {window(SDL_WINDOWEVENT_EXPOSED), window(SDL_WINDOWEVENT_SIZE_CHANGED)};
    int64_t presented = m_loop->framesPresented();
    for (const SDL_Event& e : needs) {
        send(e);
        m_loop->runFrame();
        EXPECT_EQ(m_loop->framesPresented(), ++presented) << "event " << int(e.window.event);
        m_loop->runFrame();
        EXPECT_EQ(m_loop->framesPresented(), presented) << "and only once, event " << int(e.window.event);
    }
    send(window(SDL_WINDOWEVENT_FOCUS_LOST));
    send(window(SDL_WINDOWEVENT_FOCUS_GAINED));
    m_loop->runFrame();
    EXPECT_EQ(m_loop->framesPresented(), ++presented);
}

TEST_F(DesktopWindowTest, AFrameDrawnInPartShowsWhatTheWholeFrameWould) {
    Scene* scene = Director::getInstance()->getRunningScene();
    ASSERT_TRUE(scene);
    auto* patch = ColorLayer::create(Color4B(10, 200, 10, 255));
    patch->setContentSize(Size(100, 100));
    auto* veil = ColorLayer::create(Color4B(0, 0, 255, 100)); // over the patch, half see-through
    veil->setContentSize(Size(300, 300));
    veil->setPosition(50, 50);
    scene->addChild(patch);
    scene->addChild(veil);
    m_loop->runFrame();
    // The patch moves under the veil: only the old and the new place are drawn again.
    patch->setPosition(200, 150);
    m_loop->runFrame();
    EXPECT_GT(m_loop->damagedPixels(), 0);
    EXPECT_LT(m_loop->damagedPixels(), 450 * 800);
    const std::string dir = quorbel_test::makeTempDir("quorbel-partial");
    ASSERT_TRUE(m_loop->renderer()->saveScreenshot(dir + "/part.png"));
    send(window(SDL_WINDOWEVENT_EXPOSED)); // the whole frame again
    m_loop->runFrame();
    ASSERT_TRUE(m_loop->renderer()->saveScreenshot(dir + "/whole.png"));
    RefPtr<Texture> part = Texture::createFromFile(dir + "/part.png");
    RefPtr<Texture> whole = Texture::createFromFile(dir + "/whole.png");
    ASSERT_TRUE(part && whole);
    ASSERT_EQ(part->getPixels().size(), whole->getPixels().size());
    EXPECT_TRUE(part->getPixels() == whole->getPixels());
    // And the old place shows the background again (design 0..100 is window 0..62 from the
    // bottom-left: the red behind the veil, no green).
    const uint8_t* p = whole->getPixels().data() + (790 * 450 + 5) * 4;
    EXPECT_LT(p[1], 100);
}

TEST_F(DesktopWindowTest, ChangesFarApartAreDrawnApartAndATrembleUnderHalfAPixelIsNotDrawn) {
    Scene* scene = Director::getInstance()->getRunningScene();
    ASSERT_TRUE(scene);
    auto* low = ColorLayer::create(Color4B(10, 200, 10, 255));
    low->setContentSize(Size(60, 60));
    auto* high = ColorLayer::create(Color4B(10, 10, 200, 255));
    high->setContentSize(Size(60, 60));
    high->setPosition(640, 1200);
    scene->addChild(low);
    scene->addChild(high);
    m_loop->runFrame();
    // Both move: two small places are drawn again, not the screen between them.
    int64_t before = m_loop->damagedPixels();
    low->setPosition(20, 10);
    high->setPosition(620, 1190);
    m_loop->runFrame();
    EXPECT_GT(m_loop->damagedPixels(), before);
    EXPECT_LT(m_loop->damagedPixels() - before, 450 * 800 / 20);
    // A tremble of a tenth of a design unit (well under half a pixel here) is not drawn; a
    // drift that adds up to more is.
    const int64_t presented = m_loop->framesPresented();
    low->setPosition(20.1f, 10.f);
    m_loop->runFrame();
    low->setPosition(19.95f, 10.05f);
    m_loop->runFrame();
    EXPECT_EQ(m_loop->framesPresented(), presented) << "a tremble under half a pixel";
    low->setPosition(22.f, 10.f);
    m_loop->runFrame();
    EXPECT_EQ(m_loop->framesPresented(), presented + 1) << "a move of more than a pixel";
}

TEST_F(DesktopWindowTest, TheSettledStartOfTheFrameIsKeptAsABaseLayerAndPartsDrawnFromItShowTheWholeFrame) {
    Scene* scene = Director::getInstance()->getRunningScene();
    ASSERT_TRUE(scene);
    // The window may or may not have drawn a frame already (the X server's first events decide):
    // draw one, so the background has been seen before the rest arrives whatever it sent.
    m_loop->runFrame();
    auto* patch = ColorLayer::create(Color4B(10, 200, 10, 255));
    patch->setContentSize(Size(100, 100));
    auto* veil = ColorLayer::create(Color4B(0, 0, 255, 100));
    veil->setContentSize(Size(300, 300));
    veil->setPosition(50, 50);
    scene->addChild(patch, 1);
    scene->addChild(veil, 2);
    auto* mover = ColorLayer::create(Color4B(250, 250, 0, 160)); // moves every frame, over both
    mover->setContentSize(Size(80, 80));
    scene->addChild(mover, 3);
    // The first of these frames keeps only the background, so the first base layer holds it
    // alone; thirty frames later it is made anew with the patch and the veil.
    for (int i = 0; i < 2 * FramePainter::kBaseSettleFrames + 10; ++i) {
        mover->setPosition(10.f * static_cast<float>(i % 35), 5.f * static_cast<float>(i % 35) + 1.f);
        m_loop->runFrame();
    }
    // The background, the patch and the veil stayed the same: they are the base layer now.
    EXPECT_TRUE(m_loop->renderer()->hasBase());
    const std::string dir = quorbel_test::makeTempDir("quorbel-base");
    mover->setPosition(120, 90);
    m_loop->runFrame();
    ASSERT_TRUE(m_loop->renderer()->saveScreenshot(dir + "/part.png"));
    send(window(SDL_WINDOWEVENT_EXPOSED)); // the whole frame again
    m_loop->runFrame();
    ASSERT_TRUE(m_loop->renderer()->saveScreenshot(dir + "/whole.png"));
    RefPtr<Texture> part = Texture::createFromFile(dir + "/part.png");
    RefPtr<Texture> whole = Texture::createFromFile(dir + "/whole.png");
    ASSERT_TRUE(part && whole);
    EXPECT_TRUE(part->getPixels() == whole->getPixels());
    // A change under the moving picture, among the base layer's calls, drops it.
    veil->setOpacity(90);
    m_loop->runFrame();
    EXPECT_FALSE(m_loop->renderer()->hasBase());
}

TEST(DesktopLoopNoDisplay, ExitsWithCodeTwoNamingTheHeadlessRunner) {
    // Without DISPLAY SDL may fall back to its invisible offscreen driver: that counts as no
    // display, unless that driver is asked for by name.
    struct Case {
        const char* videoDriver; // nullptr = unset
        int code;
    } cases[] = {{nullptr, 2}, {"x11", 2}, {"offscreen", 0}};
    std::string savedDisplay = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    std::string savedDriver = std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.videoDriver ? c.videoDriver : "(unset)");
        if (c.videoDriver)
            setenv("SDL_VIDEODRIVER", c.videoDriver, 1);
        else
            unsetenv("SDL_VIDEODRIVER");
        Director::reset();
        Calls calls;
        WindowApp app(&calls);
        RunOptions o;
        o.frames = 3;
        DesktopLoop loop(o);
        testing::internal::CaptureStderr();
        int code = 0;
        {
            // The video drivers SDL tries and drops on the way keep a few bytes each, in libraries
            // that are unloaded again: not ours to free, so not counted by the leak checker.
            [[maybe_unused]] LeakCheckPause pause;
            code = loop.run(app);
        }
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, c.code) << err;
        if (c.code == 2) {
            EXPECT_NE(err.find("quorbel --headless"), std::string::npos) << err;
            EXPECT_TRUE(calls.log.empty()); // the game never launched
        } else {
            EXPECT_EQ(loop.framesRun(), 3);
        }
    }
    if (!savedDriver.empty())
        setenv("SDL_VIDEODRIVER", savedDriver.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
    if (!savedDisplay.empty()) setenv("DISPLAY", savedDisplay.c_str(), 1);
    Director::reset();
    Clock::useManual(0);
}
