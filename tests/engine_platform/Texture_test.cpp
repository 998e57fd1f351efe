#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>

#include "LogCapture.h"
#include "TestEnvironment.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/storage/FileUtils.h"

using engine::RefPtr;
using engine::Texture;
using engine::TextureCache;

namespace {

/// Writes a picture of `w` x `h` whose pixel (x, y) (y from the top) is colourAt(x, y), through
/// SDL_image like any other tool would.
template <class F> void writePicture(const std::string& path, int w, int h, F colourAt, bool jpeg = false) {
    // RGBA32 means bytes in the order R, G, B, A in memory on either endianness, which is what the
    // p[0]..p[3] writes below depend on. A failed ASSERT returns from this helper and not from the
    // calling test.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            SDL_Color c = colourAt(x, y);
            // Rows are stepped by pitch because SDL may pad them beyond w * 4 bytes.
            auto* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    int rc = jpeg ? IMG_SaveJPG(s, path.c_str(), 95) : IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    // Checked after the surface is freed, so a failed save does not leak it.
    ASSERT_EQ(rc, 0) << IMG_GetError();
}

// The 2 x 2 pictures made with this use just the left half: red above blue.
SDL_Color quadrant(int x, int y) {
    // 4 x 2 picture: top row red, green; bottom row blue, half-transparent white.
    if (y == 0) return x < 2 ? SDL_Color{255, 0, 0, 255} : SDL_Color{0, 255, 0, 255};
    return x < 2 ? SDL_Color{0, 0, 255, 255} : SDL_Color{255, 255, 255, 128};
}

// Decoded rows are packed without padding: in a picture 4 wide, pixel (2, 1) starts at byte (1 * 4
// + 2) * 4 = 24. The pointer refers to the texture's own buffer, so it is good while the texture
// lives and its pixels are not replaced.
const uint8_t* px(const Texture* t, int x, int y) {
    return t->getPixels().data() + (y * t->getWidth() + x) * 4;
}

class TextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_savedRoots = engine::FileUtils::getInstance()->getResourceRoots();
        m_dir = quorbel_test::makeTempDir("quorbel-tex");
        engine::FileUtils::getInstance()->setResourceRoots({m_dir});
        TextureCache::getInstance()->removeAllTextures();
    }
    void TearDown() override {
        TextureCache::getInstance()->removeAllTextures();
        engine::FileUtils::getInstance()->setResourceRoots(m_savedRoots);
        TextureCache::getInstance()->setPixelsPerUnit(engine::Director::getInstance()->getContentScale());
    }
    std::vector<std::string> m_savedRoots;
    std::string m_dir;
};

} // namespace

TEST_F(TextureTest, PngDecodesToStraightRgbaRowsFromTheTop) {
    writePicture(m_dir + "/q.png", 4, 2, quadrant);
    RefPtr<Texture> t = Texture::createFromFile(m_dir + "/q.png");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->getWidth(), 4);
    EXPECT_EQ(t->getHeight(), 2);
    // ASSERT, because the reads below index into these 32 bytes.
    ASSERT_EQ(t->getPixels().size(), 4u * 2u * 4u);
    // One sample from each of the four colour areas; a picture decoded bottom-up would swap red
    // with blue.
    struct Case {
        int x, y;
        uint8_t r, g, b, a;
    } cases[] = {
        {0, 0, 255, 0, 0, 255}, {3, 0, 0, 255, 0, 255}, {1, 1, 0, 0, 255, 255}, {2, 1, 255, 255, 255, 128}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        const uint8_t* p = px(t.get(), c.x, c.y);
        EXPECT_EQ(p[0], c.r);
        EXPECT_EQ(p[1], c.g);
        EXPECT_EQ(p[2], c.b);
        EXPECT_EQ(p[3], c.a); // straight alpha: colour is not darkened by it
    }
}

TEST_F(TextureTest, JpegDecodesOpaque) {
    // Red above blue, split at y = 8. JPEG is lossy and smears colour near an edge, so the samples
    // are taken at rows 2 and 13 and compared with loose limits. Alpha can be exact because JPEG
    // stores none.
    writePicture(
        m_dir + "/bg.jpg", 16, 16,
        [](int, int y) {
            return y < 8 ? SDL_Color{250, 20, 20, 255} : SDL_Color{20, 20, 250, 255};
        },
        true);
    RefPtr<Texture> t = Texture::createFromFile(m_dir + "/bg.jpg");
    ASSERT_TRUE(t);
    const uint8_t* top = px(t.get(), 8, 2);
    const uint8_t* bottom = px(t.get(), 8, 13);
    EXPECT_GT(top[0], 200);
    EXPECT_LT(top[2], 60);
    EXPECT_GT(bottom[2], 200);
    EXPECT_EQ(top[3], 255);
}

TEST_F(TextureTest, UndecodableFilesGiveNullWithALineNamingThem) {
    // Starts with a valid PNG signature, so it fails after being recognised; text.jpg has no
    // picture signature, and absent.png is not created. The temporary streams close at the end of
    // their statements, so the bytes are on disk before decoding starts.
    std::ofstream(m_dir + "/broken.png", std::ios::binary) << "\x89PNG\r\n\x1a\n truncated";
    std::ofstream(m_dir + "/text.jpg", std::ios::binary) << "hello";
    for (const char* name : {"broken.png", "text.jpg", "absent.png"}) {
        SCOPED_TRACE(name);
        quorbel_test::LogCapture log;
        EXPECT_EQ(Texture::createFromFile(m_dir + "/" + name), nullptr);
        EXPECT_EQ(log.countContaining(name), 1u) << log.all();
    }
}

TEST_F(TextureTest, PixelsOfTheWrongSizeLeaveAnEmptyTexture) {
    quorbel_test::LogCapture log;
    // 4 x 4 needs 64 bytes and gets 10: the result is an object of size 0 x 0, not null, with one
    // log line.
    RefPtr<Texture> t = Texture::createFromPixels(4, 4, std::vector<uint8_t>(10, 0));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->getWidth(), 0);
    EXPECT_EQ(t->getHeight(), 0);
    EXPECT_EQ(log.count(), 1u);
    uint32_t g = t->getGeneration();
    // The empty texture stays usable: 1 x 1 with exactly four bytes is accepted, and the
    // generation grows so that a holder of the old number can tell the pixels changed.
    t->setPixels(1, 1, {1, 2, 3, 4});
    EXPECT_EQ(t->getWidth(), 1);
    EXPECT_GT(t->getGeneration(), g);
}

TEST_F(TextureTest, CacheDecodesOnceAndLogsAMissingPictureOnce) {
    writePicture(m_dir + "/q.png", 4, 2, quadrant);
    auto* cache = TextureCache::getInstance();
    Texture* a = cache->addImage("q.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(cache->addImage("q.png"), a);
    EXPECT_EQ(cache->getTextureForKey("q.png"), a);
    EXPECT_EQ(a->getName(), "q.png");

    quorbel_test::LogCapture log;
    EXPECT_EQ(cache->addImage("MasterMap/none.png"), nullptr);
    EXPECT_EQ(cache->addImage("MasterMap/none.png"), nullptr);
    // A name that climbs out of the resource root is refused although the first test line did
    // write a q.png inside it.
    EXPECT_EQ(cache->addImage("../q.png"), nullptr);
    EXPECT_EQ(log.countContaining("MasterMap/none.png"), 1u) << log.all();
    EXPECT_EQ(cache->addImage("../q.png"), nullptr);
    EXPECT_EQ(log.countContaining("../q.png"), 1u) << log.all(); // refused once, not reported again
    // Failed names are remembered for logging but do not count as textures.
    EXPECT_EQ(cache->size(), 1u);
}

TEST_F(TextureTest, UnusedTexturesGoAndHeldOnesStay) {
    auto* cache = TextureCache::getInstance();
    for (const char* name : {"a.png", "b.png"})
        writePicture(m_dir + "/" + name, 2, 2, quadrant);
    // The RefPtr is what makes a.png count as used; b.png is left to the cache alone.
    RefPtr<Texture> held = cache->addImage("a.png");
    cache->addImage("b.png");
    Texture* made = Texture::createFromPixels(1, 1, {9, 9, 9, 255});
    cache->addTexture("made/dot.png", made);
    // A texture registered by hand is found under its key with no such file on disk.
    EXPECT_EQ(cache->addImage("made/dot.png"), made);
    EXPECT_EQ(made->getName(), "made/dot.png");
    // Drops the pending autorelease references, which would otherwise make b.png and the hand-made
    // texture look used.
    engine::AutoreleasePool::instance().clear(); // the end of a frame

    cache->removeUnusedTextures();
    EXPECT_EQ(cache->size(), 1u);
    EXPECT_EQ(cache->getTextureForKey("a.png"), held.get());
    EXPECT_EQ(cache->getTextureForKey("b.png"), nullptr);
    // Unlike removeUnusedTextures, this also drops entries that are held elsewhere.
    cache->removeAllTextures();
    EXPECT_EQ(cache->size(), 0u);
    EXPECT_EQ(held->getWidth(), 2); // still alive: the holder keeps it
}

TEST_F(TextureTest, CachedPicturesKnowTheirSizeAtOnceAndDecodeOnFirstUse) {
    writePicture(m_dir + "/q.png", 4, 2, quadrant);
    Texture* t = TextureCache::getInstance()->addImage("q.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getWidth(), 4);
    EXPECT_EQ(t->getHeight(), 2);
    EXPECT_FALSE(t->hasPixelsInMemory()) << "sizes come from the header; nothing drawn, nothing decoded";
    const uint32_t generation = t->getGeneration();
    EXPECT_EQ(px(t, 0, 0)[0], 255);
    EXPECT_EQ(px(t, 3, 1)[3], 128);
    EXPECT_TRUE(t->hasPixelsInMemory());
    // After an upload the pixels may go; they come back from the file, the same picture.
    t->releasePixels();
    EXPECT_FALSE(t->hasPixelsInMemory());
    EXPECT_EQ(px(t, 2, 0)[1], 255);
    EXPECT_EQ(t->getGeneration(), generation);
    // Pixels given in code have no file to come back from: they stay.
    RefPtr<Texture> made = Texture::createFromPixels(1, 1, {1, 2, 3, 4});
    made->releasePixels();
    EXPECT_TRUE(made->hasPixelsInMemory());
    EXPECT_EQ(made->getPixels()[2], 3);
}

TEST_F(TextureTest, APictureWhoseDataIsBrokenBehindAGoodHeaderDrawsTransparent) {
    // A real header (a 3 x 5 picture's first 33 bytes) and nothing after it.
    writePicture(m_dir + "/whole.png", 3, 5, quadrant);
    std::ifstream in(m_dir + "/whole.png", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 33u);
    std::ofstream(m_dir + "/cut.png", std::ios::binary) << bytes.substr(0, 33);
    // A header promising an absurd size is no picture at all.
    std::string huge = bytes.substr(0, 33);
    huge[16] = '\x7f';
    std::ofstream(m_dir + "/huge.png", std::ios::binary) << huge;

    quorbel_test::LogCapture log;
    Texture* cut = TextureCache::getInstance()->addImage("cut.png");
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->getWidth(), 3);
    EXPECT_EQ(cut->getHeight(), 5);
    EXPECT_EQ(log.countContaining("cut.png"), 0u);
    ASSERT_EQ(cut->getPixels().size(), 3u * 5u * 4u);
    EXPECT_EQ(px(cut, 1, 1)[3], 0);
    EXPECT_GE(log.countContaining("cut.png"), 1u) << log.all();
    EXPECT_EQ(TextureCache::getInstance()->addImage("huge.png"), nullptr);
}

namespace {
// The 4 x 2 quadrant picture drawn for twice the density: 8 x 4, each of its pixels a 2 x 2 block,
// with a thin line (one 2x pixel wide) down the middle of the red part that the 1x picture cannot hold.
SDL_Color quadrantAt2x(int x, int y) {
    if (x == 1 && y < 2) return SDL_Color{255, 255, 0, 255};
    return quadrant(x / 2, y / 2);
}
} // namespace

TEST_F(TextureTest, TheCacheDrawsPicturesFromTheSetForTheScreenAtTheir1xSize) {
    std::filesystem::create_directories(m_dir + "/density/2x");
    writePicture(m_dir + "/q.png", 4, 2, quadrant);
    writePicture(m_dir + "/density/2x/q.png", 8, 4, quadrantAt2x);
    writePicture(m_dir + "/only1x.png", 2, 2, quadrant); // the 2x set lacks it
    auto* cache = TextureCache::getInstance();
    cache->setPixelsPerUnit(2.f);
    EXPECT_EQ(cache->getDensity(), 2.f);

    Texture* q = cache->addImage("q.png");
    Texture* only = cache->addImage("only1x.png");
    ASSERT_TRUE(q && only);
    EXPECT_EQ(q->getWidth(), 4);
    EXPECT_EQ(q->getHeight(), 2);
    EXPECT_EQ(q->getPixelWidth(), 8);
    EXPECT_EQ(q->getPixelHeight(), 4);
    EXPECT_FALSE(q->hasPixelsInMemory());
    ASSERT_EQ(q->getPixels().size(), 8u * 4u * 4u);
    EXPECT_EQ(q->getPixels()[(0 * 8 + 1) * 4 + 1], 255) << "the 2x picture's own line";
    EXPECT_EQ(only->getPixelWidth(), 2) << "drawn from the 1x file";
    EXPECT_EQ(only->getPixelFile(), m_dir + "/only1x.png");

    // A window resized into the 1x band: the cached pictures follow, sizes in design units stay.
    const uint32_t generation = q->getGeneration();
    cache->setPixelsPerUnit(0.8f);
    EXPECT_EQ(cache->getDensity(), 1.f);
    EXPECT_EQ(q->getPixelWidth(), 4);
    EXPECT_EQ(q->getPixelFile(), m_dir + "/q.png");
    EXPECT_FALSE(q->hasPixelsInMemory());
    EXPECT_NE(q->getGeneration(), generation) << "renderers upload the new pixels";
    EXPECT_EQ(q->getWidth(), 4);
    EXPECT_EQ(q->getHeight(), 2);
    // 1.5 pixels per unit wants the 1.5x set; this tree has none, so the next denser one.
    cache->setPixelsPerUnit(1.5f);
    EXPECT_EQ(cache->getDensity(), 2.f);
    EXPECT_EQ(q->getPixelWidth(), 8);
    // Pixels made in code stay as they are.
    RefPtr<Texture> made = Texture::createFromPixels(1, 1, {1, 2, 3, 4});
    cache->addTexture("made.png", made.get());
    cache->setPixelsPerUnit(1.f);
    EXPECT_EQ(made->getPixelWidth(), 1);
    EXPECT_EQ(made->getPixels()[2], 3);
}

TEST_F(TextureTest, ADenserPictureIsDrawnAtItsDesignSizeWithItsFinerDetail) {
    std::filesystem::create_directories(m_dir + "/density/2x");
    writePicture(m_dir + "/q.png", 4, 2, quadrant);
    writePicture(m_dir + "/density/2x/q.png", 8, 4, quadrantAt2x);
    RefPtr<Texture> t = Texture::createFromFileLazily(m_dir + "/q.png");
    ASSERT_TRUE(t && t->setPixelFile(m_dir + "/density/2x/q.png"));
    EXPECT_FALSE(t->setPixelFile(m_dir + "/absent.png"));
    EXPECT_EQ(t->getPixelWidth(), 8);

    // 2 pixels per design unit; the picture at (0,0)-(4,2) and its right half, by a source
    // rectangle in design units, at (6,0)-(8,2).
    auto renderer = engine::SdlRenderer::createOffscreen(16, 4);
    ASSERT_TRUE(renderer);
    renderer->setView(engine::Vec2(0, 0), 2.f, engine::Size(16, 4));
    renderer->beginFrame(engine::Color4B(0, 0, 0, 255));
    const engine::Vec2 whole[4] = {{0, 0}, {4, 0}, {4, 2}, {0, 2}};
    renderer->drawTexturedQuad(t.get(), engine::Rect(0, 0, 4, 2), whole, engine::Color4B(255, 255, 255, 255), false);
    const engine::Vec2 half[4] = {{6, 0}, {8, 0}, {8, 2}, {6, 2}};
    renderer->drawTexturedQuad(t.get(), engine::Rect(2, 0, 2, 2), half, engine::Color4B(255, 255, 255, 255), false);
    renderer->endFrame();
    const std::string path = m_dir + "/shot.png";
    ASSERT_TRUE(renderer->saveScreenshot(path));
    RefPtr<Texture> shot = Texture::createFromFile(path);
    ASSERT_TRUE(shot);
    auto expectAt = [&](int x, int y, SDL_Color c) {
        SCOPED_TRACE(testing::Message() << "screen pixel " << x << "," << y);
        const uint8_t* p = px(shot.get(), x, y);
        // Over the black background.
        EXPECT_NEAR(p[0], c.r * c.a / 255, 3);
        EXPECT_NEAR(p[1], c.g * c.a / 255, 3);
        EXPECT_NEAR(p[2], c.b * c.a / 255, 3);
    };
    // Every pixel of the 2x picture lands on its own screen pixel, the thin line too.
    const SDL_Color green{0, 255, 0, 255}, grey{255, 255, 255, 128}, black{0, 0, 0, 255};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) expectAt(x, y, quadrantAt2x(x, y));
    // It covers its design size (4 units, 8 pixels), no more.
    for (int y = 0; y < 4; ++y)
        for (int x = 8; x < 12; ++x) expectAt(x, y, black);
    // The source rectangle in design units picked the right half.
    for (int x = 12; x < 16; ++x) {
        expectAt(x, 0, green);
        expectAt(x, 3, grey);
    }
}
