#include <gtest/gtest.h>

#include <filesystem>

#include "TestEnvironment.h"
#include "engine/storage/UserDefault.h"
#include "progress/PlayResume.h"

namespace {

// The store as a new start of the game reads it: from its file on disk.
engine::UserDefault* reopenedStore(const std::string& dir) {
    engine::UserDefault::destroyInstance();
    engine::UserDefault::setDirectory(dir);
    return engine::UserDefault::getInstance();
}

class PlayResumeTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = quorbel_test::makeTempDir("quorbel-resume");
        reopenedStore(m_dir);
        PlayResume::setEnabled(true);
    }
    void TearDown() override {
        PlayResume::setEnabled(false);
        engine::UserDefault::destroyInstance();
        std::filesystem::remove_all(m_dir);
    }
    std::string m_dir;
};

} // namespace

TEST_F(PlayResumeTest, AGameCutOffInALevelReopensAtItOnce) {
    PlayResume::enteredLevel(7);
    // The page went away: no leftLevel. The next start finds the level, once.
    reopenedStore(m_dir);
    EXPECT_EQ(PlayResume::takeLevel(), 7);
    EXPECT_FALSE(reopenedStore(m_dir)->hasKey(PlayResume::kKey));
    EXPECT_EQ(PlayResume::takeLevel(), 0);
}

TEST_F(PlayResumeTest, ALevelLeftOrOfOnesOwnIsNotKept) {
    PlayResume::enteredLevel(3);
    PlayResume::leftLevel();
    reopenedStore(m_dir);
    EXPECT_EQ(PlayResume::takeLevel(), 0);
    PlayResume::enteredLevel(0); // a level of one's own
    EXPECT_EQ(PlayResume::takeLevel(), 0);
    PlayResume::setEnabled(false); // a desktop
    PlayResume::enteredLevel(5);
    EXPECT_FALSE(reopenedStore(m_dir)->hasKey(PlayResume::kKey));
}

TEST_F(PlayResumeTest, ANumberThatIsNoLevelStartsAtTheStartScreen) {
    for (int stored : {-4, 100001, 2147483647}) {
        SCOPED_TRACE(stored);
        engine::UserDefault* store = reopenedStore(m_dir);
        store->setIntegerForKey(PlayResume::kKey, stored);
        store->flush();
        reopenedStore(m_dir);
        EXPECT_EQ(PlayResume::takeLevel(), 0);
        EXPECT_FALSE(reopenedStore(m_dir)->hasKey(PlayResume::kKey));
    }
}
