/*
 * Checks the player record, which keeps its integers in the key-value store as Base64 of their
 * decimal text and falls back to defaults when an entry cannot be read. record() goes through the
 * getters and setters, while store() reaches the raw entries beneath, so a test can look at the
 * stored form or plant damaged text. restart() drops both and re-opens the same directory, which
 * shows what was really saved.
 */
#include <gtest/gtest.h>

#include <climits>

#include "data/ShellTestSupport.h"
#include "engine/storage/UserDefault.h"
#include "progress/UserData.h"

namespace {

class PlayerRecord : public ::testing::Test {
protected:
    void SetUp() override {
        shell_test::resetShellSingletons();
        m_dir = quorbel_test::makeTempDir("quorbel-record");
        engine::UserDefault::destroyInstance();
        engine::UserDefault::setDirectory(m_dir);
    }
    void TearDown() override { shell_test::resetShellSingletons(); }
    /// Simulates a restart: the record and the store are dropped and re-opened on the same directory.
    void restart() {
        UserData::destroyInstance();
        engine::UserDefault::destroyInstance();
        engine::UserDefault::setDirectory(m_dir);
    }
    UserData* record() { return UserData::sharedUserData(); }
    engine::UserDefault* store() { return engine::UserDefault::getInstance(); }
    std::string m_dir;
};

// Nothing here creates the play globals, so no seeding happens and the getters show their own
// defaults. For the unlock level that is 1, not 0.
TEST_F(PlayerRecord, AFreshStoreGivesTheDefaults) {
    EXPECT_EQ(record()->GetUserGold(), 0);
    EXPECT_EQ(record()->GetUnlockLevel(), 1);
    EXPECT_EQ(record()->GetLevelStarNum(3), 0);
    EXPECT_EQ(record()->GetLevelScore(3), 0);
    EXPECT_EQ(record()->GetLevelHighScore(3), 0);
    EXPECT_EQ(record()->GetXXSkillNum(2), 0);
    EXPECT_EQ(record()->GetDesignLevelNum(), 0);
    EXPECT_TRUE(record()->GetIsSoundOn());
    EXPECT_TRUE(record()->GetIsMusicOn());
    EXPECT_FALSE(record()->GetLevelDataInited());
    EXPECT_EQ(record()->currentLevel, 1);
    EXPECT_FALSE(record()->getIsYingdaoEnd());
}

TEST_F(PlayerRecord, Base64EncodesTheDecimalText) {
    struct Case {
        std::string plain;
        std::string encoded;
    };
    // Texts of one, two and three bytes cover both paddings and none. The last case needs an
    // explicit length, since its zero byte would end a C string; it also checks bytes above 127.
    const std::vector<Case> cases = {
        {"", ""}, {"0", "MA=="}, {"150", "MTUw"}, {"-5", "LTU="}, {"2147483647", "MjE0NzQ4MzY0Nw=="},
        {std::string("\xff\xfe\x00", 3), "//4A"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UserData::encryptStr(c.plain), c.encoded) << c.plain;
        EXPECT_EQ(UserData::parseStr(c.encoded), c.plain) << c.encoded;
    }
}

TEST_F(PlayerRecord, DecodingStopsAtPaddingOrTheFirstStrangeCharacter) {
    struct Case {
        const char* text;
        std::string decoded;
    };
    // Leftover bits are dropped: MTU holds 18 bits, which give the two bytes of 15, while a lone M
    // holds 6 bits and gives no byte.
    const std::vector<Case> cases = {
        {"MTUw!garbage", "150"}, {"MTUw=MTUw", "150"}, {"MA", "0"},  {"MTU", "15"},
        {"M", ""},               {"!!!", ""},          {"%s%n", ""}, {"LTU=", "-5"},
    };
    for (const auto& c : cases) EXPECT_EQ(UserData::parseStr(c.text), c.decoded) << c.text;
}

TEST_F(PlayerRecord, IntegersRoundTripThroughTheStore) {
    // INT_MIN matters because its digits without the sign exceed INT_MAX, so reading them into an
    // int and negating afterwards would overflow.
    for (int v : {0, 1, -5, 150, INT_MAX, INT_MIN}) {
        record()->SetUserGold(v);
        EXPECT_EQ(record()->GetUserGold(), v) << v;
    }
    record()->SetUserGold(0);
    EXPECT_EQ(store()->getStringForKey("USER_GOLD"), "MA=="); // 0 is a real, non-empty entry
    record()->SetLevelStarNum(7, -2);
    EXPECT_EQ(record()->GetLevelStarNum(7), -2);
    EXPECT_EQ(store()->getStringForKey("LEVEL_STAR_7"), UserData::encryptStr("-2"));
}

TEST_F(PlayerRecord, GarbageEntriesReadAsTheDefaultOrTheLeadingNumber) {
    struct Case {
        const char* key;
        std::string stored;
        int expected;
    };
    // In the last case the zero byte and the 5 are separate literals, because together they would
    // be read as one octal escape. The decoded text then starts with a zero byte instead of a
    // digit, so the default 1 is expected.
    const std::vector<Case> cases = {
        {"UNLOCK_LEVEL", "%%%", 1},                        // nothing decodes: the default
        {"UNLOCK_LEVEL", "", 1},
        {"USER_GOLD", UserData::encryptStr("abc"), 0},     // decodes, but holds no digits
        {"USER_GOLD", UserData::encryptStr("12xy"), 12},   // the number at the start
        {"USER_GOLD", UserData::encryptStr("  -7"), -7},
        {"USER_GOLD", UserData::encryptStr("99999999999999"), INT_MAX}, // clamped, never wrapped
        {"UNLOCK_LEVEL", UserData::encryptStr(std::string("\0" "5", 2)), 1},
    };
    for (const auto& c : cases) {
        // Written past the setters and read back without a restart, so these getters must look at
        // the store again and not keep an earlier value.
        store()->setStringForKey(c.key, c.stored);
        const int value = std::string(c.key) == "USER_GOLD" ? record()->GetUserGold() : record()->GetUnlockLevel();
        EXPECT_EQ(value, c.expected) << c.stored;
    }
}

TEST_F(PlayerRecord, TheHighScoreOnlyRisesButTheScoreIsAlwaysStored) {
    record()->SetLevelHighScore(3, 900);
    record()->SetLevelScore(3, 900);
    EXPECT_EQ(record()->GetLevelHighScore(3), 900);
    record()->SetLevelHighScore(3, 1000);
    record()->SetLevelScore(3, 900);
    EXPECT_EQ(record()->GetLevelScore(3), 900);
    EXPECT_EQ(record()->GetLevelHighScore(3), 1000);
    // SetLevelHighScore() is not called here: storing a score above the high score raises that
    // too, from 1000 to 1200.
    record()->SetLevelScore(3, 1200);
    EXPECT_EQ(record()->GetLevelHighScore(3), 1200);
}

TEST_F(PlayerRecord, ValuesSurviveARestart) {
    record()->SetUserGold(345);
    record()->SetUnlockLevel(9, true);
    record()->SetLevelStarNum(4, 3);
    record()->SetLevelScore(4, 5100);
    record()->SetXXSkillNum(1, 6);
    // Both switches default to true, so reading false after the restart proves that they were
    // stored.
    record()->SetIsSoundOn(false);
    record()->SetIsMusicOn(false);
    record()->currentLevel = 8;
    restart();
    EXPECT_EQ(record()->GetUserGold(), 345);
    EXPECT_EQ(record()->GetUnlockLevel(), 9);
    EXPECT_EQ(record()->GetLevelStarNum(4), 3);
    EXPECT_EQ(record()->GetLevelHighScore(4), 5100);
    EXPECT_EQ(record()->GetXXSkillNum(1), 6);
    EXPECT_FALSE(record()->GetIsSoundOn());
    EXPECT_FALSE(record()->GetIsMusicOn());
    EXPECT_EQ(record()->currentLevel, 1); // per-run value
}

TEST_F(PlayerRecord, StoringTheUnlockLevelIsReportedToAnalytics) {
    // Set first, since the level event is expected to hold the current level 4 while the unlock
    // event holds the new value 5.
    record()->currentLevel = 4;
    record()->SetUnlockLevel(5, false);
    const std::string lines = shell_test::readWholeFile(Analytics::getInstance()->getFilePath());
    EXPECT_NE(lines.find(R"("event":"max_unlock_level","label":"max_unlock_level","value":5)"), std::string::npos);
    EXPECT_NE(lines.find(R"("type":"user_level","level":4)"), std::string::npos);
}

} // namespace
