/*
 * Runs a small application through HeadlessLoop and checks what comes out: input events, frame
 * counts, screenshots, the scene dump, log lines and frame statistics. TinyApp builds its scene at
 * launch and hands a Seen record to a RecordingLayer, which writes down each touch and Back key
 * with the frame it arrived in. Input comes either from a script file or from a frame hook that
 * calls the touch dispatcher. Director, Clock and FrameStats are shared between runs, so the
 * Director is reset around each test and before each run where one test makes several. Options and
 * hooks are set before run(), and results are read after it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <rapidjson/document.h>

#include "LogCapture.h"
#include "TestEnvironment.h"
#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/Application.h"
#include "engine/platform/FrameStats.h"
#include "engine/platform/HeadlessLoop.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

/// What the tiny scene saw, frame by frame.
struct Seen {
    std::vector<std::string> events; // "frame:kind:x,y"
    // Drawn once during launch, so it depends on the seed the loop was given.
    int32_t firstRandom = 0;
    int launches = 0;
};

// The stream prints whole floats without decimals, so a touch at (150, 250) after two frames
// becomes "2:began:150,250", the form the tests compare with.
std::string stamp(const char* kind, const Vec2& p) {
    std::ostringstream s;
    s << Director::getInstance()->getTotalFrames() << ":" << kind << ":" << p.x << "," << p.y;
    return s.str();
}

/// A full-screen layer that records its touches and Back keys.
class RecordingLayer : public Layer {
public:
    // The layer is autoreleased, so it has to be added to a parent to stay alive. It borrows the
    // Seen record and does not own it, so the record must outlive the events.
    static RecordingLayer* create(Seen* seen) {
        auto* l = new RecordingLayer();
        l->m_seen = seen;
        l->init();
        l->autorelease();
        return l;
    }
    bool onTouchBegan(Touch* t) override {
        m_seen->events.push_back(stamp("began", t->getLocation()));
        return true;
    }
    void onTouchMoved(Touch* t) override { m_seen->events.push_back(stamp("moved", t->getLocation())); }
    void onTouchEnded(Touch* t) override { m_seen->events.push_back(stamp("ended", t->getLocation())); }
    // A key has no position; the default Vec2 makes the entry end in "0,0".
    void onBackKey() override { m_seen->events.push_back(stamp("back", Vec2())); }

private:
    Seen* m_seen = nullptr;
};

/// Green background, a white 20 x 20 square sprite (made in code) at (150, 250) inside a holder.
class TinyApp : public Application {
public:
    explicit TinyApp(Seen* seen) : m_seen(seen) {}
    bool applicationDidFinishLaunching() override {
        ++m_seen->launches;
        // Taken before the scene is built, so that nothing in the building can draw from the
        // generator first.
        m_seen->firstRandom = Random::nextInt31();
        Director* d = Director::getInstance();
        // With the width fixed at 720, a screen 360 pixels wide shows the scene at scale 0.5, and
        // one 90 wide at 0.125.
        d->setDesignResolutionSize(720, 1280, ResolutionPolicy::FixedWidth);
        Scene* scene = Scene::create();
        scene->addChild(ColorLayer::create(Color4B(0, 160, 0, 255)), -1);
        // Putting the picture in the cache under a name lets Sprite::create find it below without
        // a file on disk. The 1600 bytes of 255 are 400 opaque white pixels.
        TextureCache::getInstance()->addTexture(
            "test/white.png", Texture::createFromPixels(20, 20, std::vector<uint8_t>(20 * 20 * 4, 255)));
        Node* holder = Node::create();
        // The offset makes local and world positions differ: (50, 50) + (100, 200) puts the square
        // at (150, 250), which the scene dump must report separately.
        holder->setPosition(50, 50);
        holder->setTag(7);
        holder->setName("holder");
        scene->addChild(holder, 3);
        Sprite* square = Sprite::create("test/white.png");
        square->setPosition(100, 200);
        square->setName("square");
        holder->addChild(square);
        RecordingLayer* input = RecordingLayer::create(m_seen);
        input->setTouchEnabled(true);
        input->setKeypadEnabled(true);
        // Children are added with z -1, 3 and 5, which is also their order in the dump. Tag 42
        // identifies this layer there.
        scene->addChild(input, 5, 42);
        d->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}

private:
    Seen* m_seen;
};

class HeadlessLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The Director is a singleton; without the reset a scene or frame count from an earlier
        // test would shift the frame numbers in the recorded events.
        Director::reset();
        m_dir = quorbel_test::makeTempDir("quorbel-headless");
    }
    void TearDown() override {
        Director::reset();
        Clock::useManual(0);
    }
    std::string path(const char* name) const { return m_dir + "/" + name; }
    void write(const char* name, const std::string& text) const { std::ofstream(path(name)) << text; }
    std::string m_dir;
};

RefPtr<Texture> readPng(const std::string& path) {
    return RefPtr<Texture>(Texture::createFromFile(path));
}

} // namespace

TEST_F(HeadlessLoopTest, PlaysAScriptTakesScreenshotsAndDumpsTheScene) {
    write("play.txt", "# a drag and the Back key\n"
                      "2 touch-began 150 250\n"
                      "3 touch-moved 160 260\n"
                      "this line is wrong\n"
                      "4 touch-ended 170 270\n"
                      "6 back\n");
    RunOptions o;
    o.headless = true;
    o.frames = 10;
    o.width = 360;
    o.height = 640;
    o.scriptPath = path("play.txt");
    // Each entry is a path and a frame number; -1 asks for the picture at the end of the run.
    o.screenshots = {{path("early.png"), 1}, {path("last.png"), -1}};
    o.dumpScenePath = path("scene.json");
    Seen seen;
    TinyApp app(&seen);
    HeadlessLoop loop(o);
    loop.setPrintSummary(false);
    quorbel_test::LogCapture log;
    ASSERT_EQ(loop.run(app), 0);

    // The malformed line is reported and skipped; the rest plays at its frames: an event of
    // script frame N arrives when N whole frames have run.
    EXPECT_EQ(log.countContaining("line 4"), 1u) << log.all();
    // Script positions are in design units: they arrive unchanged although the simulated screen is
    // half the design size.
    std::vector<std::string> want = {"2:began:150,250", "3:moved:160,260", "4:ended:170,270", "6:back:0,0"};
    EXPECT_EQ(seen.events, want);
    EXPECT_EQ(loop.result().frames, 10);
    EXPECT_EQ(loop.result().screenshotsWritten, 2);
    // 10 / 60 s is 166.67 ms, cut to 166. Adding a rounded 16 ms per frame would give 160, so the
    // fractions have to be carried along.
    EXPECT_EQ(Clock::nowMs(), 166); // 10 frames of 1/60 s on the manual clock

    // Pictures of the simulated screen's size, showing the scene: white square on green.
    for (const char* name : {"early.png", "last.png"}) {
        SCOPED_TRACE(name);
        auto shot = readPng(path(name));
        ASSERT_TRUE(shot);
        EXPECT_EQ(shot->getWidth(), 360);
        EXPECT_EQ(shot->getHeight(), 640);
        // Pixels are rows of four bytes from the top down, while design y grows upwards, hence the
        // subtraction from 640 below.
        auto at = [&](int x, int y) { return shot->getPixels().data() + (y * 360 + x) * 4; };
        // design (150, 250) at half scale is pixel (75, 640 - 125).
        EXPECT_EQ(at(75, 515)[0], 255);
        // The red channel tells the two apart: 255 in the white square, 0 in the green background.
        EXPECT_EQ(at(10, 10)[0], 0);
        EXPECT_EQ(at(10, 10)[1], 160);
    }

    // The dump parses and carries every node's fields.
    std::ifstream in(path("scene.json"));
    std::stringstream text;
    text << in.rdbuf();
    rapidjson::Document doc;
    ASSERT_FALSE(doc.Parse(text.str().c_str()).HasParseError());
    ASSERT_TRUE(doc["scene"].IsObject());
    EXPECT_EQ(doc["frame"].GetInt(), 10);
    const auto& scene = doc["scene"];
    EXPECT_STREQ(scene["type"].GetString(), "Scene");
    const auto& kids = scene["children"];
    ASSERT_EQ(kids.Size(), 3u);
    EXPECT_STREQ(kids[0]["type"].GetString(), "ColorLayer"); // drawing order: z -1, 3, 5
    EXPECT_TRUE(kids[0].HasMember("color"));                 // its own describe() member
    const auto& holder = kids[1];
    EXPECT_STREQ(holder["name"].GetString(), "holder");
    EXPECT_EQ(holder["tag"].GetInt(), 7);
    EXPECT_EQ(holder["z"].GetInt(), 3);
    const auto& square = holder["children"][0];
    EXPECT_STREQ(square["type"].GetString(), "Sprite");
    EXPECT_STREQ(square["picture"].GetString(), "test/white.png");
    EXPECT_EQ(square["position"][0].GetDouble(), 100);
    // World values add the holder's offset, 50 + 100 = 150, while "position" above stays relative
    // to the holder.
    EXPECT_EQ(square["world"][0].GetDouble(), 150);
    EXPECT_EQ(square["world"][1].GetDouble(), 250);
    EXPECT_EQ(square["size"][0].GetDouble(), 20);
    EXPECT_TRUE(square["visible"].GetBool());
    EXPECT_TRUE(square["children"].IsArray());
    EXPECT_EQ(kids[2]["tag"].GetInt(), 42);
}

TEST_F(HeadlessLoopTest, FrameHookInjectsTouchesAndStopsTheRun) {
    RunOptions o;
    o.frames = 1000;
    Seen seen;
    TinyApp app(&seen);
    HeadlessLoop loop(o);
    loop.setPrintSummary(false);
    std::vector<int64_t> hookFrames;
    loop.setFrameHook([&](FrameControl& c) {
        // The hook's frame number equals the count of frames already finished, so a touch sent at
        // c.frame == 1 is stamped with 1.
        hookFrames.push_back(c.frame);
        auto* touches = Director::getInstance()->getTouchDispatcher();
        if (c.frame == 1) touches->touchBegan(0, Vec2(10, 20));
        if (c.frame == 2) touches->touchEnded(0, Vec2(30, 40));
        if (c.frame == 4) c.requestStop();
    });
    ASSERT_EQ(loop.run(app), 0);
    EXPECT_EQ(loop.result().frames, 5); // frames 0..4, the stopping frame included
    EXPECT_EQ(hookFrames, (std::vector<int64_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(seen.events, (std::vector<std::string>{"1:began:10,20", "2:ended:30,40"}));
}

TEST_F(HeadlessLoopTest, RunUntilStoppedEndsAtTheSafetyCap) {
    RunOptions o;
    Seen seen;
    TinyApp app(&seen);
    HeadlessLoop loop(o);
    loop.setPrintSummary(false);
    // Nothing here asks for a stop, so the limit of 50 has to end the run, and it must say so in
    // the log.
    loop.runUntilStopped(50);
    quorbel_test::LogCapture log;
    ASSERT_EQ(loop.run(app), 0);
    EXPECT_EQ(loop.result().frames, 50);
    EXPECT_EQ(log.countContaining("safety cap"), 1u) << log.all();
}

TEST_F(HeadlessLoopTest, DefaultsAndTheSummaryLine) {
    RunOptions o;
    Seen seen;
    TinyApp app(&seen);
    HeadlessLoop loop(o);
    loop.setPrintSummary(false);
    ASSERT_EQ(loop.run(app), 0);
    EXPECT_EQ(loop.result().frames, 600);
    EXPECT_EQ(Director::getInstance()->getFrameSize(), Size(720, 1280));
    // The frame rate is measured and varies between machines, so the test fixes the text before it
    // and asks merely for a positive value.
    EXPECT_EQ(loop.summaryLine().rfind("frames: 600, simulated fps: ", 0), 0u) << loop.summaryLine();
    EXPECT_GT(loop.result().simulatedFps, 0.0);
}

TEST_F(HeadlessLoopTest, TheSeedMakesRunsRepeat) {
    auto firstRandom = [&](uint32_t seed) {
        // This lambda runs four times within one test, and the fixture resets the Director just
        // before and after the whole test.
        Director::reset();
        RunOptions o;
        o.frames = 1;
        o.seed = seed;
        Seen seen;
        TinyApp app(&seen);
        HeadlessLoop loop(o);
        loop.setPrintSummary(false);
        loop.run(app);
        return seen.firstRandom;
    };
    EXPECT_EQ(firstRandom(5), firstRandom(5));
    EXPECT_NE(firstRandom(5), firstRandom(6));
}

TEST_F(HeadlessLoopTest, AScreenshotPastTheEndIsTakenAtTheEndWithAWarning) {
    RunOptions o;
    o.frames = 3;
    o.width = 90;
    o.height = 160;
    // Frame 500 is never reached in a run of 3 frames; the picture is still written, and the
    // warning names its file.
    o.screenshots = {{path("late.png"), 500}};
    Seen seen;
    TinyApp app(&seen);
    HeadlessLoop loop(o);
    loop.setPrintSummary(false);
    quorbel_test::LogCapture log;
    ASSERT_EQ(loop.run(app), 0);
    EXPECT_EQ(log.countContaining("late.png"), 1u) << log.all();
    auto shot = readPng(path("late.png"));
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->getWidth(), 90);
}

TEST_F(HeadlessLoopTest, UnwritableOutputsAreReportedNotFatal) {
    RunOptions o;
    o.frames = 2;
    // The parent directories do not exist, so both writes fail. The run must still return 0, count
    // the failed screenshot and log each file name once.
    o.screenshots = {{m_dir + "/no/such/dir/shot.png", -1}};
    o.dumpScenePath = m_dir + "/no/such/dir/scene.json";
    o.scriptPath = m_dir + "/missing-script.txt";
    Seen seen;
    TinyApp app(&seen);
    HeadlessLoop loop(o);
    loop.setPrintSummary(false);
    quorbel_test::LogCapture log;
    EXPECT_EQ(loop.run(app), 0);
    EXPECT_EQ(loop.result().screenshotsFailed, 1);
    EXPECT_FALSE(loop.result().sceneDumpWritten);
    EXPECT_EQ(log.countContaining("shot.png"), 1u) << log.all();
    EXPECT_EQ(log.countContaining("scene.json"), 1u) << log.all();
    EXPECT_EQ(log.countContaining("missing-script.txt"), 1u) << log.all();
}

TEST_F(HeadlessLoopTest, WithFrameStatsEveryFrameIsDrawnOnlyWhereItChangedAndShowsTheWholeFrame) {
    // The square moves now and then, a second one at the other end of the screen comes and
    // goes: the kept frame, drawn only where it changed, is the picture a whole frame gives.
    auto run = [&](bool stats, const std::string& shot) {
        Director::reset();
        RunOptions o;
        o.frames = 40;
        o.frameStats = stats;
        // Frames count from 0, so 39 is the last of 40 and both runs are compared at the same
        // moment.
        o.screenshots = {{shot, 39}};
        Seen seen;
        TinyApp app(&seen);
        HeadlessLoop loop(o);
        loop.setPrintSummary(false);
        Sprite* far = nullptr;
        loop.setFrameHook([&](FrameControl& c) {
            Node* holder = Director::getInstance()->getRunningScene()->getChildByTag(7);
            Node* square = holder->getChildByName("square");
            // Moves fall on frames 0, 3, ... 39, which is 14 frames; the second square adds
            // changes at 10 and 25. That leaves about 24 of 40 frames with nothing new, above the
            // 20 demanded below.
            if (c.frame % 3 == 0) square->setPosition(100.f + static_cast<float>(c.frame) * 2.5f, 200.f + static_cast<float>(c.frame));
            if (c.frame == 10) {
                // The holder keeps this sprite alive between frames 10 and 25; the captured
                // pointer is not used after the removal. With the holder's offset it sits at (650,
                // 1250), near the top right corner.
                far = Sprite::create("test/white.png");
                far->setPosition(600, 1200);
                holder->addChild(far);
            }
            if (c.frame == 25) far->removeFromParent();
        });
        EXPECT_EQ(loop.run(app), 0);
        EXPECT_EQ(loop.result().screenshotsWritten, 1);
    };
    run(true, path("kept.png"));
    const FrameStats& stats = FrameStats::get();
    const std::string line = stats.reportLine(720 * 1280);
    EXPECT_EQ(line.rfind("frame stats: 40 frames, ", 0), 0u) << line;
    EXPECT_EQ(stats.framesRun(), 40);
    // A frame is counted either as presented or as unchanged, so the two must add up to the frames
    // run.
    EXPECT_EQ(stats.framesPresented() + stats.framesUnchanged(), 40);
    // Frames that moved nothing were not drawn; after the first, whole one, the others drew
    // far less than the screen.
    EXPECT_GE(stats.framesUnchanged(), 20);
    // The first frame's 921600 pixels are taken off; the other presented frames must average under
    // a twentieth of the screen, 46080 pixels each.
    EXPECT_LT(stats.pixelsDrawn() - 720 * 1280, (stats.framesPresented() - 1) * 720 * 1280 / 20) << line;
    run(false, path("whole.png"));
    RefPtr<Texture> kept = readPng(path("kept.png")), whole = readPng(path("whole.png"));
    ASSERT_TRUE(kept && whole);
    // Exact equality, since an area wrongly left undrawn, such as a trace of the removed square,
    // would differ in a few pixels alone.
    EXPECT_TRUE(kept->getPixels() == whole->getPixels());
}
