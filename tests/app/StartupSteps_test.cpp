/*
 * Checks two startup steps: how the shape of the frame picks the resolution policy and visible
 * size, and which volumes are stored on the first run. Each test starts from reset singletons and
 * its own temporary settings directory, so values stored by one test do not reach the next.
 * Results are read back through GlobalData, the Director and UserDefault, the shared objects these
 * steps write to.
 */
#include <gtest/gtest.h>

#include "app/StartupSteps.h"
#include "data/ShellTestSupport.h"
#include "engine/scene/Director.h"
#include "engine/storage/UserDefault.h"

namespace {

class Startup : public ::testing::Test {
protected:
    void SetUp() override {
        shell_test::resetShellSingletons();
        // The old store goes before the directory changes, so the next getInstance() is built for
        // the temporary one.
        engine::UserDefault::destroyInstance();
        engine::UserDefault::setDirectory(quorbel_test::makeTempDir("quorbel-startup"));
    }
    void TearDown() override {
        shell_test::resetShellSingletons();
        engine::Director::reset();
    }
    shell_test::TempResources res; // no configuration: GlobalData starts empty
};

TEST_F(Startup, OnlyScreensStrictlyTallerThanOnePointSixShowTheFullWidth) {
    struct Case {
        float width, height;
        // One number is checked twice: as GlobalData stores it and as the Director's policy enum
        // casts to it.
        int policy;
        bool fixedHeightLayout;
    };
    const std::vector<Case> cases = {
        {800, 1280, 3, true},   // exactly 1.6
        {1200, 1920, 3, true},  // exactly 1.6 again
        {799, 1280, 4, false},  // just above
        {720, 1280, 4, false},  // 16:9
        {1080, 2400, 4, false}, // 20:9
        {1080, 1620, 3, true},  // 1.5
        {1280, 800, 3, true},   // landscape
    };
    auto* director = engine::Director::getInstance();
    for (const auto& c : cases) {
        director->setFrameSize(c.width, c.height);
        StartupSteps::applyScreenPolicy();
        auto* g = GlobalData::sharedGlobalData();
        EXPECT_EQ(g->getResolutionPolicy(), c.policy) << c.width << "x" << c.height;
        EXPECT_EQ(g->getFixedHeightLayout(), c.fixedHeightLayout) << c.width << "x" << c.height;
        EXPECT_EQ(static_cast<int>(director->getResolutionPolicy()), c.policy) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(g->getDesignWidth(), 720.f) << c.width << "x" << c.height;
        // One visible side stays fixed and the other follows the frame's shape. At 1080x1620 the
        // height is 1280 and the width about 853, hence only a lower bound of 720.
        if (c.fixedHeightLayout) {
            EXPECT_FLOAT_EQ(director->getVisibleSize().height, 1280.f) << c.width << "x" << c.height;
            EXPECT_GE(director->getVisibleSize().width, 720.f - 0.01f) << c.width << "x" << c.height;
        } else {
            EXPECT_FLOAT_EQ(director->getVisibleSize().width, 720.f) << c.width << "x" << c.height;
        }
        // Dropped after each case, so the next one cannot pass on values left by the last.
        GlobalData::destroyInstance();
    }
}

TEST_F(Startup, FirstRunWritesTheVolumesOnce) {
    auto* store = engine::UserDefault::getInstance();
    StartupSteps::writeFirstRunSettings();
    EXPECT_TRUE(store->getBoolForKey("FIRST_TIME_VALUE"));
    EXPECT_FLOAT_EQ(store->getFloatForKey("SOUND_VOLUME_PERCENT"), 50.f);
    EXPECT_FLOAT_EQ(store->getFloatForKey("MUSIC_VOLUME_PERCENT"), 50.f);

    // 20 differs from the first-run 50, so a second write would show.
    store->setFloatForKey("SOUND_VOLUME_PERCENT", 20.f);
    // Flushed before the instance is destroyed, because the second launch must find the value in
    // storage.
    store->flush();
    const std::string dir = engine::UserDefault::directory();
    engine::UserDefault::destroyInstance();
    engine::UserDefault::setDirectory(dir);
    StartupSteps::writeFirstRunSettings(); // second launch: nothing is written
    EXPECT_FLOAT_EQ(engine::UserDefault::getInstance()->getFloatForKey("SOUND_VOLUME_PERCENT"), 20.f);
}

} // namespace
