/*
 * Shared base of the presentation tests. PresentTest gives each test a clean director with a
 * running scene and a temporary resource folder, and offers helpers to step frames, write files
 * and send touches. RecordingRenderer stores the geometry that nodes draw so it can be checked
 * without pixels, and LogCapture gathers warnings while it lives. Engine state sits in singletons,
 * so it is cleared both before and after a test.
 */
#include "PresentTestSupport.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "TestEnvironment.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"
#include "engine/ui/LayoutAnimationManager.h"
#include "engine/ui/WidgetReader.h"

namespace present_test {

using namespace engine;

Rect RecordingRenderer::Quad::bounds() const {
    // Starts from the first corner and widens over all four, so a rotated quad yields the upright
    // box around it.
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (const Vec2& p : corners) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

void RecordingRenderer::drawTexturedQuad(Texture* texture, const Rect& srcPixels, const Vec2 corners[4],
                                         const Color4B& color, bool additive) {
    (void)additive;
    Quad q;
    q.texture = texture;
    q.src = srcPixels;
    // The corners arrive as a plain pointer, so exactly four are copied. The texture is kept as a
    // bare pointer and is not held alive.
    std::copy(corners, corners + 4, q.corners);
    q.color = color;
    quads.push_back(q);
}

void RecordingRenderer::drawSolidPolygon(const Vec2* points, int count, const Color4B& color) {
    (void)color;
    polygons.emplace_back(points, points + count);
}

LogCapture::LogCapture() {
    Log::setSink(
        [this](LogLevel level, const std::string& line) {
            if (level >= LogLevel::Warn) lines.push_back(line);
        },
        false);
}

LogCapture::~LogCapture() { Log::setSink(nullptr); }

// Counts lines, not occurrences: a line that holds the text twice counts once.
int LogCapture::count(const std::string& text) const {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                           [&text](const std::string& l) { return l.find(text) != std::string::npos; }));
}

void PresentTest::SetUp() {
    Director::reset();
    WidgetReader::getInstance()->purge();
    LayoutAnimationManager::getInstance()->removeAll();
    ArmatureDataManager::getInstance()->clear();
    AudioEngine::destroyInstance();
    // The folder has to exist before the resource roots name it and before the pictures are
    // written into it.
    m_root = quorbel_test::makeTempDir("present");
    FileUtils::getInstance()->setResourceRoots(
        {m_root, quorbel_test::fixturePath("engine_present"), QUORBEL_DEFAULT_RESOURCE_ROOT});
    // The pictures the fixtures name.
    writePicture("pics/btn_n.png", 100, 40, {40, 160, 60, 255});
    // Tests rely on these sizes: buttons of 100 x 40 give their touch areas, the 200 x 20 bar its
    // percentages, and the digits picture holds ten cells of 20 x 30.
    writePicture("pics/btn_p.png", 100, 40, {20, 90, 30, 255});
    writePicture("pics/box.png", 40, 40, {200, 200, 200, 255});
    writePicture("pics/tick.png", 30, 30, {250, 40, 40, 255});
    writePicture("pics/bar.png", 200, 20, {60, 60, 220, 255});
    writePicture("pics/ball.png", 30, 30, {250, 250, 0, 255});
    writePicture("pics/digits.png", 200, 30, {255, 255, 255, 255});
    Director::getInstance()->setDesignResolutionSize(720, 1280, ResolutionPolicy::FixedWidth);
    // Equal to the design size, so one design unit is one frame pixel.
    Director::getInstance()->setFrameSize(720, 1280);
    m_scene = Scene::create();
    Director::getInstance()->runWithScene(m_scene);
}

void PresentTest::TearDown() {
    Director::reset();
    WidgetReader::getInstance()->purge();
    LayoutAnimationManager::getInstance()->removeAll();
    ArmatureDataManager::getInstance()->clear();
    AudioEngine::destroyInstance();
    // Drops the temporary folder and the fixtures from the search.
    FileUtils::getInstance()->setResourceRoots({QUORBEL_DEFAULT_RESOURCE_ROOT});
}

void PresentTest::frames(int n) {
    // A fixed step makes timings depend on the frame count and not on the machine's speed.
    for (int i = 0; i < n; ++i) Director::getInstance()->mainLoop(1.f / 60.f);
}

void PresentTest::writePicture(const std::string& name, int w, int h, Color4B color) const {
    const std::filesystem::path path = std::filesystem::path(m_root) / name;
    std::filesystem::create_directories(path.parent_path());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    // A failed ASSERT leaves only this helper; the calling test carries on with the failure
    // recorded.
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, color.r, color.g, color.b, color.a));
    ASSERT_EQ(IMG_SavePNG(s, path.string().c_str()), 0);
    SDL_FreeSurface(s);
}

void PresentTest::writeText(const std::string& name, const std::string& text) const {
    const std::filesystem::path path = std::filesystem::path(m_root) / name;
    std::filesystem::create_directories(path.parent_path());
    // Binary mode keeps line ends as given. The temporary stream closes at the end of the
    // statement, so the file is complete on return.
    std::ofstream(path, std::ios::binary) << text;
}

// All three helpers use touch id 0, so their calls describe one and the same finger.
void PresentTest::touchBegan(float x, float y) { Director::getInstance()->getTouchDispatcher()->touchBegan(0, {x, y}); }
void PresentTest::touchMoved(float x, float y) { Director::getInstance()->getTouchDispatcher()->touchMoved(0, {x, y}); }
void PresentTest::touchEnded(float x, float y) { Director::getInstance()->getTouchDispatcher()->touchEnded(0, {x, y}); }

} // namespace present_test
