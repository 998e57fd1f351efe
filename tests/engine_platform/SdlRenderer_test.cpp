#include <gtest/gtest.h>

#include <array>

#include "TestEnvironment.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture.h"

using engine::Color4B;
using engine::Rect;
using engine::RefPtr;
using engine::SdlRenderer;
using engine::Texture;
using engine::Vec2;

namespace {

struct Rgba {
    int r, g, b, a;
};

/// An offscreen renderer of 100 x 200 pixels showing the design rectangle (0,0)-(50,100) at
/// 2 pixels per unit, and a way to read back what it drew through a real PNG file.
class SdlRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_renderer = SdlRenderer::createOffscreen(100, 200);
        ASSERT_TRUE(m_renderer);
        m_renderer->setView(Vec2(0, 0), 2.f, engine::Size(100, 200));
        m_renderer->beginFrame(Color4B(0, 0, 0, 255));
    }
    /// Ends the frame, saves it and decodes it again.
    void finish() {
        m_renderer->endFrame();
        std::string path = quorbel_test::makeTempDir("quorbel-shot") + "/shot.png";
        ASSERT_TRUE(m_renderer->saveScreenshot(path));
        m_shot = Texture::createFromFile(path);
        ASSERT_TRUE(m_shot);
    }
    /// Pixel at (x, y), y from the top of the picture.
    Rgba at(int x, int y) const {
        const uint8_t* p = m_shot->getPixels().data() + (y * m_shot->getWidth() + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    void fillWorldRect(float x0, float y0, float x1, float y1, Color4B c) {
        Vec2 pts[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        m_renderer->drawSolidPolygon(pts, 4, c);
    }
    std::unique_ptr<SdlRenderer> m_renderer;
    RefPtr<Texture> m_shot;
};

#define EXPECT_RGB(px, R, G, B)                                                                              \
    do {                                                                                                     \
        Rgba p_ = (px);                                                                                      \
        EXPECT_NEAR(p_.r, R, 3);                                                                             \
        EXPECT_NEAR(p_.g, G, 3);                                                                             \
        EXPECT_NEAR(p_.b, B, 3);                                                                             \
    } while (0)

} // namespace

TEST_F(SdlRendererTest, DesignUnitsMapToPixelsWithYUp) {
    // The lower half of the design space (y 0..50) is the lower half of the picture.
    fillWorldRect(0, 0, 50, 50, Color4B(255, 0, 0, 255));
    fillWorldRect(25, 50, 50, 100, Color4B(0, 0, 255, 255));
    finish();
    EXPECT_EQ(m_shot->getWidth(), 100);
    EXPECT_EQ(m_shot->getHeight(), 200);
    EXPECT_RGB(at(10, 190), 255, 0, 0);
    EXPECT_RGB(at(90, 110), 255, 0, 0);
    EXPECT_RGB(at(10, 10), 0, 0, 0);
    EXPECT_RGB(at(90, 10), 0, 0, 255);
    EXPECT_RGB(at(40, 60), 0, 0, 0);
    EXPECT_EQ(m_renderer->drawCallCount(), 2);
}

TEST_F(SdlRendererTest, TexturedQuadKeepsTheTopRowOfThePictureOnTop) {
    // 4 x 4 picture in 2 x 2 blocks: top red | green, bottom blue | white.
    std::vector<uint8_t> pixels;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const std::array<uint8_t, 4> c = y < 2 ? (x < 2 ? std::array<uint8_t, 4>{255, 0, 0, 255}
                                                            : std::array<uint8_t, 4>{0, 255, 0, 255})
                                                   : (x < 2 ? std::array<uint8_t, 4>{0, 0, 255, 255}
                                                            : std::array<uint8_t, 4>{255, 255, 255, 255});
            pixels.insert(pixels.end(), c.begin(), c.end());
        }
    RefPtr<Texture> t = Texture::createFromPixels(4, 4, pixels);
    Vec2 corners[4] = {{0, 0}, {50, 0}, {50, 100}, {0, 100}}; // the whole design space
    m_renderer->drawTexturedQuad(t.get(), Rect(0, 0, 4, 4), corners, Color4B(255, 255, 255, 255), false);
    finish();
    EXPECT_RGB(at(25, 50), 255, 0, 0);
    EXPECT_RGB(at(75, 50), 0, 255, 0);
    EXPECT_RGB(at(25, 150), 0, 0, 255);
    EXPECT_RGB(at(75, 150), 255, 255, 255);
}

TEST_F(SdlRendererTest, QuadColourOpacityAndAdditiveBlending) {
    RefPtr<Texture> white = Texture::createFromPixels(1, 1, {255, 255, 255, 255});
    fillWorldRect(0, 0, 50, 100, Color4B(0, 0, 200, 255));
    auto quad = [&](float y0, float y1, Color4B c, bool additive) {
        Vec2 corners[4] = {{0, y0}, {50, y0}, {50, y1}, {0, y1}};
        m_renderer->drawTexturedQuad(white.get(), Rect(0, 0, 1, 1), corners, c, additive);
    };
    quad(75, 100, Color4B(255, 0, 0, 255), false); // tinted red, opaque
    quad(50, 75, Color4B(255, 0, 0, 128), false);  // half opacity over blue
    quad(25, 50, Color4B(0, 200, 0, 255), true);   // added to blue
    quad(0, 25, Color4B(255, 255, 255, 0), false); // invisible
    finish();
    EXPECT_RGB(at(50, 25), 255, 0, 0);
    EXPECT_RGB(at(50, 75), 128, 0, 100);
    EXPECT_RGB(at(50, 125), 0, 200, 200);
    EXPECT_RGB(at(50, 175), 0, 0, 200);
}

TEST_F(SdlRendererTest, RotatedQuadCornersLandWhereTheyAreGiven) {
    RefPtr<Texture> white = Texture::createFromPixels(1, 1, {255, 255, 255, 255});
    // A diamond centred at (25, 50): its corners touch the middle of each edge of a 50 x 50 square.
    Vec2 corners[4] = {{25, 25}, {50, 50}, {25, 75}, {0, 50}};
    m_renderer->drawTexturedQuad(white.get(), Rect(0, 0, 1, 1), corners, Color4B(255, 255, 255, 255), false);
    finish();
    EXPECT_RGB(at(50, 100), 255, 255, 255); // centre
    EXPECT_RGB(at(5, 55), 0, 0, 0);         // outside, near the square's corner
    EXPECT_RGB(at(95, 145), 0, 0, 0);
    EXPECT_RGB(at(50, 60), 255, 255, 255); // inside, near the top tip
}

TEST_F(SdlRendererTest, ClipRectsNestAndAnEmptyClipDrawsNothing) {
    m_renderer->pushClip(Rect(0, 0, 25, 100)); // left half
    m_renderer->pushClip(Rect(0, 50, 50, 50)); // ∩ top half = top-left quarter
    fillWorldRect(0, 0, 50, 100, Color4B(0, 255, 0, 255));
    m_renderer->popClip();
    m_renderer->pushClip(Rect(40, 0, 5, 5)); // outside the left half: empty
    fillWorldRect(0, 0, 50, 100, Color4B(255, 0, 0, 255));
    m_renderer->popClip();
    m_renderer->popClip();
    m_renderer->popClip();                                // one too many is harmless
    fillWorldRect(45, 0, 50, 5, Color4B(0, 0, 255, 255)); // unclipped again
    finish();
    EXPECT_RGB(at(20, 20), 0, 255, 0);
    EXPECT_RGB(at(80, 20), 0, 0, 0);
    EXPECT_RGB(at(20, 180), 0, 0, 0);
    EXPECT_RGB(at(85, 195), 0, 0, 0); // where the empty clip would have let red through
    EXPECT_RGB(at(95, 195), 0, 0, 255);
}

TEST_F(SdlRendererTest, TexturesUploadOncePerGenerationAndAfterADeviceReset) {
    RefPtr<Texture> t = Texture::createFromPixels(1, 1, {255, 0, 0, 255});
    Vec2 corners[4] = {{0, 0}, {50, 0}, {50, 100}, {0, 100}};
    m_renderer->drawTexturedQuad(t.get(), Rect(0, 0, 1, 1), corners, Color4B(), false);
    m_renderer->drawTexturedQuad(t.get(), Rect(0, 0, 1, 1), corners, Color4B(), false);
    EXPECT_EQ(m_renderer->uploadedTextureCount(), 1u);
    EXPECT_NE(t->getBackendHandle(m_renderer.get()), nullptr);

    m_renderer->dropAllTextures(); // what a device reset does
    EXPECT_EQ(m_renderer->uploadedTextureCount(), 0u);
    EXPECT_EQ(t->getBackendHandle(m_renderer.get()), nullptr);

    // New pixels (of a new size) after the reset: the next draw shows them.
    t->setPixels(2, 1, {0, 255, 0, 255, 0, 255, 0, 255});
    m_renderer->drawTexturedQuad(t.get(), Rect(0, 0, 2, 1), corners, Color4B(), false);
    finish();
    EXPECT_RGB(at(50, 100), 0, 255, 0);
    EXPECT_EQ(m_renderer->uploadedTextureCount(), 1u);
}

TEST(SdlRendererLifetime, TexturesMayOutliveTheRendererAndTheOtherWayRound) {
    RefPtr<Texture> kept = Texture::createFromPixels(1, 1, {1, 2, 3, 255});
    Vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    {
        auto r = SdlRenderer::createOffscreen(8, 8);
        ASSERT_TRUE(r);
        r->beginFrame(Color4B());
        r->drawTexturedQuad(kept.get(), Rect(0, 0, 1, 1), corners, Color4B(), false);
        {
            RefPtr<Texture> gone = Texture::createFromPixels(1, 1, {1, 2, 3, 255});
            r->drawTexturedQuad(gone.get(), Rect(0, 0, 1, 1), corners, Color4B(), false);
            EXPECT_EQ(r->uploadedTextureCount(), 2u);
        }
        engine::AutoreleasePool::instance().clear(); // the end of a frame lets go of the last reference
        EXPECT_EQ(r->uploadedTextureCount(), 1u);    // the texture took its upload with it
    }
    EXPECT_EQ(kept->getBackendHandle(nullptr), nullptr); // the renderer freed its handle
    kept->dropBackendHandle();
}

TEST(SdlRendererLifetime, OffscreenSizesOutOfRangeAreRefused) {
    for (auto [w, h] : {std::array{0, 10}, std::array{10, -1}, std::array{20000, 10}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        EXPECT_EQ(SdlRenderer::createOffscreen(w, h), nullptr);
    }
}

TEST_F(SdlRendererTest, APictureDrawnPixelForPixelKeepsEveryPixelFlippedOrNot) {
    // 100 x 200 pixels of noise over the whole 100 x 200 target: each texel is one screen pixel,
    // the same one whichever way the quad is turned over (a sprite's flips swap its corners).
    std::vector<uint8_t> noise(100 * 200 * 4);
    uint32_t seed = 12345;
    for (size_t i = 0; i < noise.size(); ++i) {
        seed = seed * 1103515245u + 12345u;
        noise[i] = i % 4 == 3 ? 255 : static_cast<uint8_t>(seed >> 24);
    }
    RefPtr<Texture> t = Texture::createFromPixels(100, 200, noise);
    const Vec2 bl{0, 0}, br{50, 0}, tr{50, 100}, tl{0, 100};
    struct Case {
        const char* what;
        Vec2 corners[4]; // where the source's BL, BR, TR, TL land
        bool flipX, flipY;
    } cases[] = {
        {"as it is", {bl, br, tr, tl}, false, false},
        {"flipped left to right", {br, bl, tl, tr}, true, false},
        {"flipped top to bottom", {tl, tr, br, bl}, false, true},
        {"turned half round", {tr, tl, bl, br}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_renderer->beginFrame(Color4B(0, 0, 0, 255));
        m_renderer->drawTexturedQuad(t.get(), Rect(0, 0, 100, 200), c.corners, Color4B(255, 255, 255, 255), false);
        finish();
        int wrong = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 100; ++x) {
                const int sx = c.flipX ? 99 - x : x, sy = c.flipY ? 199 - y : y;
                const uint8_t* want = noise.data() + (sy * 100 + sx) * 4;
                const Rgba got = at(x, y);
                if (got.r != want[0] || got.g != want[1] || got.b != want[2]) ++wrong;
            }
        EXPECT_EQ(wrong, 0) << "of 20000 pixels";
    }
}

TEST(DamageRegion, HoldsEveryChangeInFewRectanglesThatNeverOverlap) {
    // Changes scattered over a screen, as a board's frame gives them: whatever their order, the
    // region covers each, keeps at most kMaxRects, no two overlapping (a pixel drawn again twice
    // would be blended twice), and far apart changes stay apart.
    uint32_t seed = 12345;
    auto next = [&](int n) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<uint32_t>(n));
    };
    for (int round = 0; round < 300; ++round) {
        engine::DamageRegion region;
        std::vector<engine::PixelRect> added;
        const int count = 1 + next(40);
        for (int i = 0; i < count; ++i) {
            const engine::PixelRect r{next(1000), next(1800), 1 + next(120), 1 + next(120)};
            added.push_back(r);
            region.add(r);
        }
        ASSERT_GE(region.count, 1);
        ASSERT_LE(region.count, engine::DamageRegion::kMaxRects);
        for (int a = 0; a < region.count; ++a)
            for (int b = a + 1; b < region.count; ++b)
                ASSERT_FALSE(region.rects[a].intersects(region.rects[b])) << "round " << round;
        for (const engine::PixelRect& r : added) {
            // Every change lies whole in one of the rectangles (they are joined, never split).
            bool held = false;
            for (int k = 0; k < region.count; ++k) {
                const engine::PixelRect in = region.rects[k].intersected(r);
                held = held || (in.w == r.w && in.h == r.h);
            }
            ASSERT_TRUE(held) << "round " << round;
        }
    }
    // Two small changes at opposite corners are drawn as two small rectangles, not the screen.
    engine::DamageRegion corners;
    corners.add({0, 0, 40, 40});
    corners.add({1000, 1800, 40, 40});
    EXPECT_EQ(corners.count, 2);
    EXPECT_EQ(corners.area(), 2 * 40 * 40);
    EXPECT_EQ(corners.bounds().w, 1040);
}
