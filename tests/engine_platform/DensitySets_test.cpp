#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>

#include "TestEnvironment.h"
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
