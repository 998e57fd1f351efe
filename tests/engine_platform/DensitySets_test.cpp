#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "TestEnvironment.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/storage/DensitySets.h"
#include "engine/storage/FileUtils.h"

namespace fs = std::filesystem;
using engine::DensitySets;
using engine::FileUtils;

TEST(DensitySets, PicksTheSmallestSetAtLeastAsDenseAsTheScreen) {
    const std::vector<float> all = {1.f, 1.5f, 2.f, 3.f};
    struct Case {
        float pixelsPerUnit;
        std::vector<float> available;
        float picked;
    };
    const Case cases[] = {
        {0.625f, all, 1.f},           // the 450 x 800 window
        {1.f, all, 1.f},              // 720 x 1280
        {1.0001f, all, 1.f},          // a float's rounding above 1 is still 1
        {1.01f, all, 1.5f},           // a hair larger than the design: the next set
        {1.5f, all, 1.5f},            // 1080 x 1920
        {1.6f, all, 2.f},
        {2.f, all, 2.f},              // 1440 x 2560
        {2.25f, all, 3.f},
        {3.f, all, 3.f},              // 2160 x 3840
        {4.5f, all, 3.f},             // denser than any set: the densest
        {2.f, {1.f, 3.f}, 3.f},       // a tree without the 2x set
        {2.f, {1.f}, 1.f},            // a tree with the 1x set only
        {0.f, all, 1.f},              // no screen yet
        {-2.f, all, 1.f},
        {std::numeric_limits<float>::quiet_NaN(), all, 1.f},
        {std::numeric_limits<float>::infinity(), all, 1.f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DensitySets::pick(c.pixelsPerUnit, c.available), c.picked) << c.pixelsPerUnit;
}

TEST(DensitySets, FindsPicturesInTheFolderOfTheirSet) {
    const auto saved = FileUtils::getInstance()->getResourceRoots();
    const std::string first = quorbel_test::makeTempDir("quorbel-density-a");
    const std::string second = quorbel_test::makeTempDir("quorbel-density-b");
    auto write = [](const std::string& path) {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << "x";
    };
    write(first + "/qev_bubble/hong.png");
    write(first + "/density/2x/qev_bubble/hong.png");
    write(second + "/density/3x/qev_bubble/lan.png");
    FileUtils::getInstance()->setResourceRoots({first, second});

    EXPECT_EQ(DensitySets::available(), (std::vector<float>{1.f, 2.f, 3.f}));
    EXPECT_EQ(DensitySets::fullPathForPicture("qev_bubble/hong.png", 1.f), first + "/qev_bubble/hong.png");
    EXPECT_EQ(DensitySets::fullPathForPicture("qev_bubble/hong.png", 2.f), first + "/density/2x/qev_bubble/hong.png");
    EXPECT_EQ(DensitySets::fullPathForPicture("qev_bubble/lan.png", 3.f), second + "/density/3x/qev_bubble/lan.png");
    EXPECT_EQ(DensitySets::fullPathForPicture("qev_bubble/hong.png", 3.f), "");  // that set lacks it
    EXPECT_EQ(DensitySets::fullPathForPicture("qev_bubble/hong.png", 1.75f), first + "/qev_bubble/hong.png");
    EXPECT_EQ(DensitySets::fullPathForPicture("../density/2x/qev_bubble/hong.png", 2.f), "");
    EXPECT_EQ(DensitySets::fullPathForPicture("/etc/passwd", 2.f), "");

    FileUtils::getInstance()->setResourceRoots(saved);
    fs::remove_all(first);
    fs::remove_all(second);
}

TEST(DensitySets, EachWindowSizeDrawsFromItsSetOfTheBuildsPictures) {
    // The build's resource tree holds every set; the Director tells the cache each new scale.
    using engine::Director;
    using engine::ResolutionPolicy;
    using engine::TextureCache;
    Director* d = Director::getInstance();
    const engine::Size savedFrame = d->getFrameSize(), savedDesign = d->getDesignResolutionSize();
    const ResolutionPolicy savedPolicy = d->getResolutionPolicy();
    struct Case {
        float width, height;
        ResolutionPolicy policy;
        float set;
    };
    const Case cases[] = {
        {450, 800, ResolutionPolicy::FixedWidth, 1.f},    // the default window
        {720, 1280, ResolutionPolicy::FixedWidth, 1.f},   // the design size
        {768, 1024, ResolutionPolicy::FixedHeight, 1.f},  // a tablet: 0.8 pixels per unit
        {800, 1280, ResolutionPolicy::FixedWidth, 1.5f},  // a little wider than the design
        {1080, 1920, ResolutionPolicy::FixedWidth, 1.5f}, // full HD, portrait
        {1200, 1920, ResolutionPolicy::FixedHeight, 1.5f},
        {1242, 2208, ResolutionPolicy::FixedWidth, 2.f},  // 1.725
        {1440, 2560, ResolutionPolicy::FixedWidth, 2.f},
        {1440, 3200, ResolutionPolicy::FixedWidth, 2.f},  // a tall phone: the width decides
        {1600, 2560, ResolutionPolicy::FixedHeight, 2.f},
        {2160, 3840, ResolutionPolicy::FixedWidth, 3.f},  // 4K, portrait
        {2880, 5120, ResolutionPolicy::FixedWidth, 3.f},  // denser than any set: the densest
    };
    for (const Case& c : cases) {
        d->setFrameSize(c.width, c.height);
        d->setDesignResolutionSize(720, 1280, c.policy);
        EXPECT_EQ(TextureCache::getInstance()->getDensity(), c.set) << c.width << " x " << c.height;
    }
    // After launch a resized window keeps the laid-out view, scaled to fit with bars: a
    // landscape full HD screen shows the portrait view 1080 pixels high (0.84 per unit), a
    // 2560 x 1440 one 1440 high (1.125 per unit).
    d->setFrameSize(720, 1280);
    d->setDesignResolutionSize(720, 1280, ResolutionPolicy::FixedWidth);
    const struct {
        float width, height, set;
    } fits[] = {{1920, 1080, 1.f}, {2560, 1440, 1.5f}, {1440, 2560, 2.f}, {450, 800, 1.f}};
    for (const auto& f : fits) {
        d->fitFrameSize(f.width, f.height);
        EXPECT_EQ(TextureCache::getInstance()->getDensity(), f.set) << "fitted to " << f.width << " x " << f.height;
    }
    d->setFrameSize(savedFrame.width, savedFrame.height);
    d->setDesignResolutionSize(savedDesign.width, savedDesign.height, savedPolicy);
}

TEST(DensitySets, ABubbleOfTheBuildKeepsItsDesignSizeInEverySet) {
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    cache->removeAllTextures();
    engine::Texture* bubble = cache->addImage("qev_bubble/hong.png");
    ASSERT_NE(bubble, nullptr);
    for (float ppu : {1.f, 1.5f, 2.f, 3.f, 0.5f}) {
        cache->setPixelsPerUnit(ppu);
        EXPECT_EQ(bubble->getWidth(), 66);
        EXPECT_EQ(bubble->getPixelWidth(), static_cast<int>(std::lround(66 * std::max(1.f, ppu)))) << ppu;
        EXPECT_EQ(bubble->getPixelHeight(), bubble->getPixelWidth());
    }
    cache->setPixelsPerUnit(engine::Director::getInstance()->getContentScale());
    cache->removeAllTextures();
}
