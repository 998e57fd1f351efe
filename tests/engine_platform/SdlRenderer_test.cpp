#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstring>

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

namespace {

/// Textures made while one lives are stretched linearly, as the window's are.
class LinearScaling {
public:
    LinearScaling() {
        const char* was = SDL_GetHint(SDL_HINT_RENDER_SCALE_QUALITY);
        m_had = was != nullptr;
        if (was) m_was = was;
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    }
    ~LinearScaling() { SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, m_had ? m_was.c_str() : nullptr); }

private:
    bool m_had = false;
    std::string m_was;
};

/// Noise with every kind of alpha: clear, solid and in between.
RefPtr<Texture> noisePicture(int w, int h, uint32_t seed) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (size_t i = 0; i < px.size(); ++i) {
        seed = seed * 1103515245u + 12345u;
        px[i] = static_cast<uint8_t>(seed >> 24);
        if (i % 4 == 3 && px[i] < 64) px[i] = 0;
        else if (i % 4 == 3 && px[i] > 192) px[i] = 255;
    }
    return RefPtr<Texture>(Texture::createFromPixels(w, h, px));
}

/// What `renderer` holds now, row by row (through a real PNG file).
std::vector<uint8_t> pixelsOf(SdlRenderer& renderer) {
    const std::string path = quorbel_test::makeTempDir("quorbel-copies") + "/frame.png";
    EXPECT_TRUE(renderer.saveScreenshot(path));
    RefPtr<Texture> shot(Texture::createFromFile(path));
    if (!shot) return {};
    return shot->getPixels();
}

/// A 160 x 160 offscreen frame at one pixel per unit: a backdrop, then `picture`'s `src` with
/// its bottom-left corner at (x0, y0) and its top-right one at (x1, y1).
struct Stretch {
    const char* what;
    float x0, y0, x1, y1;
    Rect src;
    Color4B color;
    bool additive;
};

void drawStretch(SdlRenderer& r, Texture* backdrop, Texture* picture, const Stretch& s) {
    r.setView(Vec2(0, 0), 1.f, engine::Size(160, 160));
    r.beginFrame(Color4B(20, 40, 60, 255));
    const Vec2 whole[4] = {{0, 0}, {160, 0}, {160, 160}, {0, 160}};
    r.drawTexturedQuad(backdrop, Rect(0, 0, 160, 160), whole, Color4B(255, 255, 255, 255), false);
    const Vec2 at[4] = {{s.x0, s.y0}, {s.x1, s.y0}, {s.x1, s.y1}, {s.x0, s.y1}};
    r.drawTexturedQuad(picture, s.src, at, s.color, s.additive);
    r.endFrame();
}

int differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    if (a.size() != b.size()) return -1;
    int n = 0;
    for (size_t i = 0; i < a.size(); i += 4) n += std::memcmp(&a[i], &b[i], 4) != 0;
    return n;
}

} // namespace

TEST(SdlScaledCopies, APictureDrawnFromItsKeptCopyIsThePictureSdlDraws) {
    // SDL's software renderer stretches a picture drawn at another size at every draw; the
    // renderer draws it from a copy kept at that size instead. Whatever the size, place, part,
    // colour or blending, the frame must be the same, pixel for pixel.
    LinearScaling linear;
    RefPtr<Texture> backdrop = noisePicture(160, 160, 7);
    RefPtr<Texture> picture = noisePicture(37, 29, 99);
    const Color4B white(255, 255, 255, 255);
    const Stretch cases[] = {
        {"shrunk, on whole pixels", 10, 10, 40, 33, Rect(0, 0, 37, 29), white, false},
        {"grown, corners between pixels", 3.3f, 7.75f, 91.6f, 80.2f, Rect(0, 0, 37, 29), white, false},
        {"a part of the picture, between its pixels", 20.5f, 30.25f, 70.9f, 61.1f, Rect(5.5f, 3.25f, 20, 17.5f),
         white, false},
        {"faded and tinted", 12.1f, 50.6f, 150.2f, 120.4f, Rect(0, 0, 37, 29), Color4B(200, 150, 255, 120), false},
        {"added to what is under it", 40.2f, 5.5f, 99.9f, 70.1f, Rect(0, 0, 37, 29), Color4B(255, 255, 255, 180),
         true},
        {"over the frame's edges", -20.4f, 100.3f, 60.7f, 190.9f, Rect(0, 0, 37, 29), white, false},
    };
    for (const Stretch& c : cases) {
        SCOPED_TRACE(c.what);
        auto sdl = SdlRenderer::createOffscreen(160, 160);
        auto kept = SdlRenderer::createOffscreen(160, 160);
        ASSERT_TRUE(sdl && kept);
        sdl->setUsesScaledCopies(false);
        sdl->setBlendsPlainPictures(false);
        ASSERT_TRUE(kept->scaledCopies());
        // A copy is made the second time a picture is drawn at a size. (A texture holds one
        // renderer's upload at a time: each renderer draws its frames in a row.)
        for (int frame = 0; frame < 2; ++frame) drawStretch(*kept, backdrop.get(), picture.get(), c);
        for (int frame = 0; frame < 2; ++frame) drawStretch(*sdl, backdrop.get(), picture.get(), c);
        EXPECT_EQ(kept->scaledCopies()->made(), 1u) << "the picture came from a copy";
        EXPECT_EQ(differing(pixelsOf(*sdl), pixelsOf(*kept)), 0) << "of 25600 pixels";
    }
}

TEST(SdlScaledCopies, APictureCutByTheDamageIsDrawnAsInAWholeFrame) {
    // A partial frame draws a stretched picture clipped to the damage. SDL's own stretch then
    // resamples only the part it draws, a fraction of a pixel off; the kept copy is cut after
    // stretching, so the kept frame shows what a whole frame shows.
    LinearScaling linear;
    RefPtr<Texture> backdrop = noisePicture(160, 160, 7);
    RefPtr<Texture> picture = noisePicture(37, 29, 99);
    const Stretch s{"grown", 3.3f, 7.75f, 131.6f, 120.2f, Rect(0, 0, 37, 29), Color4B(255, 255, 255, 255), false};
    auto r = SdlRenderer::createOffscreen(160, 160);
    ASSERT_TRUE(r);
    drawStretch(*r, backdrop.get(), picture.get(), s);
    const std::vector<uint8_t> whole = pixelsOf(*r);
    engine::DamageRegion damage;
    damage.add({37, 21, 50, 33});
    damage.add({101, 90, 13, 41});
    r->setDamage(&damage);
    drawStretch(*r, backdrop.get(), picture.get(), s);
    EXPECT_EQ(differing(whole, pixelsOf(*r)), 0) << "of 25600 pixels";
}

TEST(SdlScaledCopies, CopiesFollowThePicturesPixelsAndSteadyFramesMakeNone) {
    LinearScaling linear;
    RefPtr<Texture> backdrop = noisePicture(160, 160, 7);
    RefPtr<Texture> picture = noisePicture(37, 29, 99);
    auto r = SdlRenderer::createOffscreen(160, 160);
    ASSERT_TRUE(r);
    // A pulse: the same picture at four sizes, over and over. Each size is stretched once, when
    // it comes back (a size drawn once, as a pop that grows has them, gets no copy).
    for (int frame = 0; frame < 12; ++frame) {
        const float grow = static_cast<float>(frame % 4) * 3.f;
        drawStretch(*r, backdrop.get(), picture.get(),
                    {"pulse", 30 - grow, 30 - grow, 90 + grow, 80 + grow, Rect(0, 0, 37, 29),
                     Color4B(255, 255, 255, 255), false});
        EXPECT_EQ(r->scaledCopies()->made(), static_cast<uint64_t>(std::clamp(frame - 3, 0, 4))) << "frame " << frame;
    }
    EXPECT_EQ(r->scaledCopies()->count(), 4u);
    // New pixels: the copies of the old ones go, and the next draw shows the new ones.
    std::vector<uint8_t> solid(37 * 29 * 4);
    for (size_t i = 0; i < solid.size(); i += 4) solid[i + 1] = solid[i + 3] = 255;
    picture->setPixels(37, 29, solid);
    const Stretch s{"green", 30, 30, 90, 80, Rect(0, 0, 37, 29), Color4B(255, 255, 255, 255), false};
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame == 0 ? "drawn as SDL draws it" : "drawn from a new copy");
        drawStretch(*r, backdrop.get(), picture.get(), s);
        EXPECT_EQ(r->scaledCopies()->count(), static_cast<size_t>(frame));
        const std::vector<uint8_t> now = pixelsOf(*r);
        ASSERT_EQ(now.size(), 160u * 160u * 4u);
        const uint8_t* middle = now.data() + (105 * 160 + 60) * 4; // (60, 55) in design units, y up
        EXPECT_EQ(middle[0], 0);
        EXPECT_EQ(middle[1], 255);
        EXPECT_EQ(middle[2], 0);
    }
}

TEST(SdlPlainBlend, APictureDrawnPixelForPixelIsBlendedAsSdlBlendsIt) {
    // The renderer blends an upright picture drawn pixel for pixel itself, four pixels at a
    // time. Over every kind of alpha, at corners between pixels, over the frame's edges, inside a
    // clip and in the damage of a partial frame, the frame must be SDL's, pixel for pixel.
    RefPtr<Texture> backdrop = noisePicture(160, 160, 7);
    RefPtr<Texture> picture = noisePicture(53, 41, 99);
    struct Case {
        const char* what;
        float x, y;  // bottom-left corner, design units (one pixel each)
        Rect src;    // of the 53 x 41 picture
        bool clip;   // inside a clip of (30, 20)-(120, 90)
        bool damage; // drawn again in a partial frame
    } cases[] = {
        {"on whole pixels", 20, 30, Rect(0, 0, 53, 41), false, false},
        {"between pixels", 20.6f, 30.3f, Rect(0, 0, 53, 41), false, false},
        {"a part of it", 70.25f, 5.75f, Rect(7, 5, 31, 29), false, false},
        {"over the left and top edges", -17.4f, 131.2f, Rect(0, 0, 53, 41), false, false},
        {"over the right and bottom edges", 130.9f, -12.5f, Rect(0, 0, 53, 41), false, false},
        {"inside a clip", 10.5f, 10.5f, Rect(0, 0, 53, 41), true, false},
        {"in the damage of a partial frame", 60.2f, 60.7f, Rect(0, 0, 53, 41), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> frames[2];
        for (int own = 0; own < 2; ++own) {
            auto r = SdlRenderer::createOffscreen(160, 160);
            ASSERT_TRUE(r);
            r->setBlendsPlainPictures(own == 1);
            for (int frame = 0; frame < (c.damage ? 2 : 1); ++frame) {
                engine::DamageRegion damage;
                damage.add({61, 50, 23, 30});
                damage.add({90, 90, 40, 9});
                if (frame == 1) r->setDamage(&damage);
                r->setView(Vec2(0, 0), 1.f, engine::Size(160, 160));
                r->beginFrame(Color4B(20, 40, 60, 255));
                const Vec2 whole[4] = {{0, 0}, {160, 0}, {160, 160}, {0, 160}};
                r->drawTexturedQuad(backdrop.get(), Rect(0, 0, 160, 160), whole, Color4B(255, 255, 255, 255), false);
                if (c.clip) r->pushClip(Rect(30, 20, 90, 70));
                const float w = c.src.size.width, h = c.src.size.height;
                const Vec2 at[4] = {{c.x, c.y}, {c.x + w, c.y}, {c.x + w, c.y + h}, {c.x, c.y + h}};
                // The frame drawn again shows the picture elsewhere: only the damage changes.
                const Vec2 moved[4] = {{c.x + 5, c.y - 3}, {c.x + 5 + w, c.y - 3}, {c.x + 5 + w, c.y - 3 + h},
                                       {c.x + 5, c.y - 3 + h}};
                r->drawTexturedQuad(picture.get(), c.src, frame == 1 ? moved : at, Color4B(255, 255, 255, 255), false);
                if (c.clip) r->popClip();
                r->endFrame();
            }
            frames[own] = pixelsOf(*r);
        }
        ASSERT_EQ(frames[0].size(), 160u * 160u * 4u);
        EXPECT_EQ(differing(frames[0], frames[1]), 0) << "of 25600 pixels";
    }
}
