/*
 * Checks sprites from file to draw call: a small PNG on disk is loaded by name, and the quads a
 * sprite emits into a recording renderer are compared with corners worked out by hand. The fixture
 * writes that picture to a temporary directory and puts it ahead of the resource roots for the
 * length of one test. Resource roots, cached textures and the log sink are shared by the whole
 * process, so whatever a test changes there has to be put back.
 */
#include <SDL.h>
#include <SDL_image.h>

#include <string>
#include <vector>

#include "CoreTest.h"
#include "TestEnvironment.h"
#include "engine/base/Log.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/FileUtils.h"

using namespace engine;
using core_test::CoreTest;
using core_test::RecordingRenderer;

namespace {

/// Sprites over a real PNG written into a temporary resource root.
class SpriteTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // Read before the first ASSERT: a failed assertion leaves SetUp early, yet TearDown still
        // runs and needs this list.
        m_oldRoots = FileUtils::getInstance()->getResourceRoots();
        std::string dir = quorbel_test::makeTempDir("quorbel-sprite");
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 4, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(s, nullptr);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 40, 40, 255));
        ASSERT_EQ(IMG_SavePNG(s, (dir + "/block.png").c_str()), 0);
        SDL_FreeSurface(s);
        std::vector<std::string> roots{dir};
        roots.insert(roots.end(), m_oldRoots.begin(), m_oldRoots.end());
        FileUtils::getInstance()->setResourceRoots(roots);
    }
    void TearDown() override {
        CoreTest::TearDown(); // drops cached textures too
        FileUtils::getInstance()->setResourceRoots(m_oldRoots);
    }
    static void expectCorner(const Vec2& got, float x, float y, const char* what) {
        // Turning by 90 degrees goes through floating point, so corners are compared within a
        // thousandth rather than exactly.
        EXPECT_NEAR(got.x, x, 1e-3f) << what;
        EXPECT_NEAR(got.y, y, 1e-3f) << what;
    }

private:
    std::vector<std::string> m_oldRoots;
};

TEST_F(SpriteTest, APictureGivesTheSizeAndOneQuadUnderTheFullTransform) {
    Sprite* s = Sprite::create("block.png");
    ASSERT_NE(s->getTexture(), nullptr);
    EXPECT_EQ(s->getContentSize(), Size(8, 4));
    EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
    s->setPosition(100, 200);
    s->setScale(2.f);
    s->setRotation(90);
    s->setOpacity(128);
    s->setColor(Color3B(10, 20, 30));
    RefPtr<Scene> scene = Scene::create();
    scene->addChild(s);
    RecordingRenderer r;
    // Full opacity and white from the parent leave the sprite's own colour and opacity unchanged
    // in the quad.
    scene->visit(r, AffineTransform::identity(), 255, Color3B::white());
    ASSERT_EQ(r.quads.size(), 1u);
    const auto& q = r.quads[0];
    EXPECT_EQ(q.texture, s->getTexture());
    EXPECT_EQ(q.src, Rect(0, 0, 8, 4));
    EXPECT_EQ(q.color, Color4B(10, 20, 30, 128));
    EXPECT_FALSE(q.additive);
    // 16 x 8 after scaling, turned a quarter clockwise about (100, 200).
    expectCorner(q.corners[0], 96, 208, "bottom left");
    // The centre anchor puts this corner at (4, -2); doubled it is (8, -4), a clockwise quarter
    // turn makes that (-4, -8), and adding (100, 200) gives (96, 192).
    expectCorner(q.corners[1], 96, 192, "bottom right");
    expectCorner(q.corners[2], 104, 192, "top right");
    expectCorner(q.corners[3], 104, 208, "top left");

    std::string members;
    s->describe(members);
    EXPECT_EQ(members, "\"picture\":\"block.png\",\"texturePixels\":[8,4]");
}

TEST_F(SpriteTest, FlipsAndPartsOfThePicture) {
    Sprite* s = Sprite::create("block.png", Rect(2, 0, 4, 4));
    EXPECT_EQ(s->getContentSize(), Size(4, 4));
    // With the anchor in the corner and no position set, the corners below read directly as 0 to
    // 4.
    s->setAnchorPoint(Vec2(0, 0));
    s->setFlippedX(true);
    s->setAdditive(true);
    RecordingRenderer r;
    s->visit(r, AffineTransform::identity(), 255, Color3B::white());
    ASSERT_EQ(r.quads.size(), 1u);
    // A flip leaves the source rectangle alone and swaps the corners instead.
    EXPECT_EQ(r.quads[0].src, Rect(2, 0, 4, 4));
    EXPECT_TRUE(r.quads[0].additive);
    expectCorner(r.quads[0].corners[0], 4, 0, "the picture's left edge lands on the right");
    expectCorner(r.quads[0].corners[3], 4, 4, "top left");

    s->setFlippedX(false);
    s->setFlippedY(true);
    s->visit(r, AffineTransform::identity(), 255, Color3B::white());
    // Both visits record into the same renderer, so the newest quad is the last one.
    expectCorner(r.quads.back().corners[0], 0, 4, "the picture's bottom lands on top");
}

TEST_F(SpriteTest, AMissingPictureGivesAnEmptySpriteAndOneLogLine) {
    std::vector<std::string> lines;
    Log::setSink([&](LogLevel, const std::string& l) { lines.push_back(l); }, false);
    Sprite* a = Sprite::create("no/such/picture.png");
    Sprite* b = Sprite::create("no/such/picture.png");
    // The sink captures a local by reference, so it is removed before any ASSERT can return from
    // the test.
    Log::setSink({});
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->getContentSize(), Size(0, 0));
    EXPECT_EQ(a->getTexture(), nullptr);
    // Two sprites asked for the same absent file, but only the first failure is logged.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("no/such/picture.png"), std::string::npos);
    RecordingRenderer r;
    a->visit(r, AffineTransform::identity(), 255, Color3B::white());
    EXPECT_TRUE(r.quads.empty());
    std::string members;
    a->describe(members);
    EXPECT_EQ(members, "\"picture\":\"no/such/picture.png\"");
}

TEST_F(SpriteTest, ChangingThePictureFollowsItsSizeAndKeepsItAlive) {
    Sprite* s = Sprite::create();
    EXPECT_EQ(s->getContentSize(), Size(0, 0));
    s->setTexture("block.png");
    EXPECT_EQ(s->getContentSize(), Size(8, 4));
    Texture* t = s->getTexture();
    RefPtr<Sprite> keep = s;
    Director::reset(); // forgets the cached textures; the sprite's own reference remains
    EXPECT_EQ(t->getReferenceCount(), 1u);
    EXPECT_EQ(keep->getTexture()->getWidth(), 8);
    // This releases the last counted reference to the texture, so t must not be used from here on.
    keep->setTexture("");
    EXPECT_EQ(keep->getTexture(), nullptr);
    EXPECT_EQ(keep->getContentSize(), Size(0, 0));
}

} // namespace
