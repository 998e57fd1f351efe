#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>

#include "TestEnvironment.h"
#include "engine/render/PictureIndex.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/storage/FileUtils.h"

namespace fs = std::filesystem;
using engine::FileUtils;
using engine::PictureIndex;
using engine::Texture;
using engine::TextureCache;

namespace {

// A w x h picture of one opaque colour, as PNG or JPEG.
void writePicture(const std::string& path, int w, int h, bool jpeg) {
    fs::create_directories(fs::path(path).parent_path());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 40, 40, 255));
    ASSERT_EQ(jpeg ? IMG_SaveJPG(s, path.c_str(), 90) : IMG_SavePNG(s, path.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
}

} // namespace

TEST(PictureIndex, KeepsTheGoodLinesAndLeavesOutTheBadOnes) {
    PictureIndex index;
    index.parse("sets 2 1.75 x\n"
                "# a comment\n"
                "\n"
                "66 66 qev_bubble/hong.png\n"
                "720 1280 MasterMap/bg_game&level&main.jpg\r\n"
                "12 34 UI/a name with spaces.png\n"
                "0 66 zero.png\n"
                "66 16385 too_tall.png\n"
                "-3 4 negative.png\n"
                "1e3 4 exponent.png\n"
                "66 66\n"
                "66 66 ../outside.png\n"
                "66 66 /etc/passwd\n",
                "pictures.txt");
    EXPECT_EQ(index.sets(), std::vector<float>{2.f});
    const struct {
        const char* name;
        int w, h; // 0: not listed
    } cases[] = {{"qev_bubble/hong.png", 66, 66},   {"MasterMap/bg_game&level&main.jpg", 720, 1280},
                 {"UI/a name with spaces.png", 12, 34}, {"zero.png", 0, 0},
                 {"too_tall.png", 0, 0},               {"negative.png", 0, 0},
                 {"exponent.png", 0, 0},               {"../outside.png", 0, 0},
                 {"/etc/passwd", 0, 0},                {"missing.png", 0, 0}};
    for (const auto& c : cases) {
        int w = 0, h = 0;
        EXPECT_EQ(index.find(c.name, &w, &h), c.w > 0) << c.name;
        EXPECT_EQ(w, c.w) << c.name;
        EXPECT_EQ(h, c.h) << c.name;
    }
}

// The browser's tree: no 1x pictures, the 2x set arriving in parts after the start.
TEST(PictureIndex, APictureOfATreeWithoutItsOneXFileIsAwaitedUntilItsFileArrives) {
    const auto saved = FileUtils::getInstance()->getResourceRoots();
    const std::string root = quorbel_test::makeTempDir("quorbel-picture-index");
    std::ofstream(root + "/pictures.txt") << "sets 2\n66 66 qev_bubble/hong.png\n40 30 UI/late.png\n720 1280 bg.jpg\n";
    writePicture(root + "/density/2x/qev_bubble/hong.png", 132, 132, false);
    writePicture(root + "/density/2x/bg.jpg", 1440, 2560, true);
    FileUtils::getInstance()->setResourceRoots({root});
    TextureCache* cache = TextureCache::getInstance();
    cache->removeAllTextures();
    // A 3x phone's canvas, 390 CSS pixels wide: 1170 / 720 pixels per unit. With the index's
    // sets the 2x set is chosen even for a smaller screen: the tree holds no other.
    for (float ppu : {1170.f / 720.f, 0.5f}) {
        cache->setPixelsPerUnit(ppu);
        EXPECT_EQ(cache->getDensity(), 2.f) << ppu;
    }

    Texture* here = cache->addImage("qev_bubble/hong.png");
    Texture* background = cache->addImage("bg.jpg");
    Texture* late = cache->addImage("UI/late.png");
    ASSERT_TRUE(here && background && late);
    EXPECT_EQ(cache->addImage("UI/unlisted.png"), nullptr);
    EXPECT_EQ(here->getWidth(), 66);
    EXPECT_EQ(here->getPixelWidth(), 132);
    // A JPEG gives its size from its header: nothing decoded yet.
    EXPECT_EQ(background->getWidth(), 720);
    EXPECT_EQ(background->getPixelHeight(), 2560);
    EXPECT_FALSE(background->hasPixelsInMemory());
    EXPECT_EQ(late->getWidth(), 40);
    EXPECT_EQ(late->getHeight(), 30);

    EXPECT_FALSE(Texture::awaitingPictures());
    EXPECT_EQ(here->getPixels()[3], 255);
    EXPECT_EQ(background->getPixels().size(), size_t{1440} * 2560 * 4);
    EXPECT_FALSE(Texture::awaitingPictures());
    // Drawn before its file came: transparent, and the page is told to wait.
    const uint32_t before = late->getGeneration();
    EXPECT_EQ(late->getPixels().size(), size_t{80} * 60 * 4);
    EXPECT_EQ(late->getPixels()[3], 0);
    EXPECT_TRUE(Texture::awaitingPictures());
    EXPECT_FALSE(Texture::takeArrivedPictures());
    EXPECT_TRUE(Texture::awaitingPictures());

    // Its file comes (a digit atlas may be a few pixels off design x density: the file tells).
    writePicture(root + "/density/2x/UI/late.png", 82, 60, false);
    EXPECT_TRUE(Texture::takeArrivedPictures());
    EXPECT_FALSE(Texture::awaitingPictures());
    EXPECT_NE(late->getGeneration(), before);
    EXPECT_EQ(late->getWidth(), 40);
    EXPECT_EQ(late->getPixelWidth(), 82);
    EXPECT_EQ(late->getPixels().size(), size_t{82} * 60 * 4);
    EXPECT_EQ(late->getPixels()[3], 255);

    cache->removeAllTextures();
    FileUtils::getInstance()->setResourceRoots(saved);
    cache->setPixelsPerUnit(engine::Director::getInstance()->getContentScale());
    fs::remove_all(root);
}
