/*
 * Drives the play globals through simulated restarts and checks what the first start seeds, what a
 * later start keeps, and how shop purchases are credited. The tests read state both through
 * GlobalData, which caches coins and skills, and through UserData, so a cached value and its
 * stored counterpart can be compared. Configuration, map points and level files are written to
 * temporary resources, and a changed file is followed by a fresh start before its effect is
 * checked. Sounds, notifications and the analytics file serve as evidence of a purchase's side
 * effects.
 */
#include <gtest/gtest.h>

#include <climits>

#include "data/ShellTestSupport.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/storage/UserDefault.h"
#include "progress/GlobalData.h"

namespace {

// The text in extra lands just before the closing brace, so a non-empty value must begin with a
// comma. Skill 1 is left out of "initskill" on purpose: tests rely on it starting at 0. The order
// of the shop entries matters, because products are matched to them by position.
std::string configText(bool debug, int initgold, const std::string& extra = "") {
    return std::string("{\"debug\": ") + (debug ? "true" : "false") + ", \"initgold\": " + std::to_string(initgold) +
           R"(, "levelCount": 3, "initskill": [{"skillth": 0, "num": 3}, {"skillth": 2, "num": 1}],
           "shop": [{"goldnumber": 100}, {"goldnumber": 550}, {"goldnumber": 1200}, {"goldnumber": 2500},
                    {"goldnumber": 6500}])" +
           extra + "}";
}

// Makes a header and one line per map point, numbered from 1. The number of rows is what the tests
// later expect as the design level count and as one bound of the debug unlock.
std::string pointsText(int rows) {
    std::string text = "level,x,y,kept,page\n";
    for (int i = 1; i <= rows; ++i) text += std::to_string(i) + ",100,200,0,1\n";
    return text;
}

// The play globals on a temporary resource root and a temporary store: each "start" drops every
// singleton and re-opens the same store directory, as a new run of the game would.
class PlayGlobals : public ::testing::Test {
protected:
    void SetUp() override {
        m_storeDir = quorbel_test::makeTempDir("quorbel-globals");
        res.write("UI/ui_cfg.json", configText(false, 200));
        res.write("DataCSV/Point.csv", pointsText(40));
        for (int n = 1; n <= 3; ++n) res.write("LeveMesag/Level_" + std::to_string(n) + ".json", "{}");
        res.write("voice/voice.json", R"({"soundUrl": [
            {"open": true, "name": "bgm", "path": "voice/bgm.mp3", "timepiece": 60},
            {"open": true, "name": "btn", "path": "voice/btn.mp3", "timepiece": 0.2},
            {"open": true, "name": "buy", "path": "voice/buy.mp3", "timepiece": 0.5}]})");
        freshStart();
    }
    void TearDown() override {
        shell_test::resetShellSingletons();
        engine::NotificationCenter::getInstance()->clear();
    }
    // The store directory stays the same, so saved values outlive the restart while in-memory
    // state does not. The old store instance is destroyed before the directory is set, so the next
    // access opens a new one there. Clearing the recorded calls makes sound counts begin again at
    // 0.
    void freshStart() {
        shell_test::resetShellSingletons();
        engine::UserDefault::destroyInstance();
        engine::UserDefault::setDirectory(m_storeDir);
        engine::AudioEngine::getInstance()->clearRecordedCalls();
    }
    // The first call after a fresh start creates the object and with it does the seeding or the
    // debug unlock, which is why several tests call this and ignore the result.
    GlobalData* globals() { return GlobalData::sharedGlobalData(); }
    UserData* record() { return UserData::sharedUserData(); }
    // Counts since the last fresh start, not since the last purchase, so callers compare a count
    // taken before with one taken after.
    int playedEffects(const std::string& path) {
        int n = 0;
        for (const auto& call : engine::AudioEngine::getInstance()->recordedCalls())
            if (call.op == "playEffect" && call.path == path) ++n;
        return n;
    }

    shell_test::TempResources res;
    std::string m_storeDir;
};

TEST_F(PlayGlobals, TheFirstStartSeedsTheRecord) {
    globals();
    EXPECT_EQ(record()->GetUserGold(), 200);
    EXPECT_EQ(globals()->GetUserGold(), 200);
    EXPECT_EQ(record()->GetXXSkillNum(0), 3);
    EXPECT_EQ(record()->GetXXSkillNum(1), 0);
    EXPECT_EQ(record()->GetXXSkillNum(2), 1);
    EXPECT_EQ(record()->GetUnlockLevel(), 1);
    EXPECT_EQ(record()->GetDesignLevelNum(), 40);
    auto* store = engine::UserDefault::getInstance();
    // Samples both ends of the seeded range: with 40 map points, keys exist for levels 0 to 40,
    // and 41 is the first without one.
    for (int level : {0, 1, 40}) {
        EXPECT_TRUE(store->hasKey(("LEVEL_SCORE_" + std::to_string(level)).c_str())) << level;
        EXPECT_TRUE(store->hasKey(("LEVEL_STAR_" + std::to_string(level)).c_str())) << level;
    }
    EXPECT_FALSE(store->hasKey("LEVEL_SCORE_41"));
    EXPECT_TRUE(record()->GetLevelDataInited());
    EXPECT_TRUE(record()->GetIsSoundOn());
    EXPECT_TRUE(record()->GetIsMusicOn());
    EXPECT_EQ(globals()->getLevelFileCount(), 3);
    EXPECT_EQ(globals()->getLevelPointFilePath(), "DataCSV/Point.csv");
}

TEST_F(PlayGlobals, TheFirstStartWritesTheStoreOnceAndARestartReadsItAll) {
    int replaces = 0;
    // The hook counts file replacements and returns true on each call. A single replacement shows
    // that the many seeded keys are written together.
    engine::UserDefault::setBeforeReplaceHook([&replaces](const std::string&) { return ++replaces > 0; });
    globals();
    // The hook holds a reference to a local variable, so it is removed before the test goes on.
    engine::UserDefault::setBeforeReplaceHook(nullptr);
    EXPECT_EQ(replaces, 1);

    freshStart();
    EXPECT_TRUE(record()->GetLevelDataInited());
    EXPECT_EQ(record()->GetUserGold(), 200);
    EXPECT_EQ(record()->GetXXSkillNum(0), 3);
    EXPECT_TRUE(engine::UserDefault::getInstance()->hasKey("LEVEL_STAR_40"));
    // A write after the seeding flushes at once again.
    record()->SetUserGold(5);
    freshStart();
    EXPECT_EQ(record()->GetUserGold(), 5);
}

TEST_F(PlayGlobals, ALaterStartKeepsProgressAndAppliesTheDebugUnlock) {
    globals()->SetUserGold(777);
    record()->SetUnlockLevel(2, true);
    freshStart();
    globals();
    EXPECT_EQ(record()->GetUserGold(), 777); // not seeded again
    EXPECT_EQ(record()->GetUnlockLevel(), 2);

    res.write("UI/ui_cfg.json", configText(true, 200));
    freshStart();
    globals();
    EXPECT_EQ(record()->GetUnlockLevel(), 3); // min(level files 3, map points 40)

    // With two map points the debug unlock is min(3, 2) = 2, so it also lowers the 3 stored by the
    // previous start.
    res.write("DataCSV/Point.csv", pointsText(2));
    freshStart();
    globals();
    EXPECT_EQ(record()->GetUnlockLevel(), 2);
    EXPECT_EQ(record()->GetDesignLevelNum(), 40); // only ever raised
}

TEST_F(PlayGlobals, WithoutLevelFilesTheFirstStartUnlocksNothing) {
    for (int n = 1; n <= 3; ++n) res.remove("LeveMesag/Level_" + std::to_string(n) + ".json");
    freshStart();
    globals();
    EXPECT_EQ(record()->GetUnlockLevel(), 0);
}

// Coins and skills come from the configuration and stay 0, but the unlock is still 1 because the
// level files are present.
TEST_F(PlayGlobals, AMissingConfigurationSeedsNothing) {
    res.remove("UI/ui_cfg.json");
    freshStart();
    globals();
    EXPECT_EQ(record()->GetUserGold(), 0);
    EXPECT_EQ(record()->GetXXSkillNum(0), 0);
    EXPECT_EQ(record()->GetUnlockLevel(), 1);
}

// The expected 255 is the seeded 200 plus 55. Skill 0 is not touched and must keep its seeded 3
// beside the changed skill 1.
TEST_F(PlayGlobals, CoinsSkillsStarsAndUnlockSurviveARestart) {
    globals()->SetUserGold(globals()->GetUserGold() + 55);
    globals()->SetXXSkillNum(1, 4);
    record()->SetLevelStarNum(2, 3);
    record()->SetUnlockLevel(3, true);
    freshStart();
    EXPECT_EQ(globals()->GetUserGold(), 255);
    EXPECT_EQ(globals()->GetXXSkillNum(1), 4);
    EXPECT_EQ(globals()->GetXXSkillNum(0), 3);
    EXPECT_EQ(record()->GetLevelStarNum(2), 3);
    EXPECT_EQ(record()->GetUnlockLevel(), 3);
}

TEST_F(PlayGlobals, TheCachesWriteThroughAndKeepOneEntryPerSkill) {
    EXPECT_EQ(globals()->GetXXSkillNum(2), 1);
    globals()->SetXXSkillNum(2, 9);
    EXPECT_EQ(globals()->GetXXSkillNum(2), 9);
    EXPECT_EQ(record()->GetXXSkillNum(2), 9);
    globals()->SetXXSkillNum(5, 1);
    // Skill 2 was read and then set, so a setter that appended instead of replacing would leave
    // two entries here.
    int entriesFor2 = 0;
    for (const auto& s : globals()->getUserSkills()) entriesFor2 += s.skill == 2 ? 1 : 0;
    EXPECT_EQ(entriesFor2, 1);

    // Coins are cached while positive; an outside write shows once the cache is 0 or less.
    globals()->SetUserGold(0);
    record()->SetUserGold(40);
    EXPECT_EQ(globals()->GetUserGold(), 40);
    // The read above cached 40, which is positive, so this direct write of 10 stays hidden from
    // the globals.
    record()->SetUserGold(10);
    EXPECT_EQ(globals()->GetUserGold(), 40);
}

TEST_F(PlayGlobals, ShopSuccessCreditsThePackOfTheProduct) {
    // A null notification means the product is unknown: no coins, no message and no sound.
    struct Case {
        const char* product;
        int credited;
        const char* notification;
    };
    // The digit picks the shop entry, so coins3 credits the third one, 1200. The last three rows
    // cover a number past the packs, a different letter case and an empty name.
    const std::vector<Case> cases = {
        {"tovrelline.coins1", 100, "shop_099_msg"},   {"tovrelline.coins2", 550, "shop_499_msg"},
        {"tovrelline.coins3", 1200, "shop_999_msg"},  {"tovrelline.coins4", 2500, "shop_1999_msg"},
        {"tovrelline.coins5", 6500, "shop_4999_msg"}, {"tovrelline.coins6", 0, nullptr},
        {"TOVRELLINE.COINS1", 0, nullptr},            {"", 0, nullptr},
    };
    auto* center = engine::NotificationCenter::getInstance();
    for (const auto& c : cases) {
        globals()->SetUserGold(100);
        std::map<std::string, int> posted;
        // All five names are observed, not just the expected one, so a wrong or additional message
        // shows up in the size of the map.
        for (const char* name : {"shop_099_msg", "shop_499_msg", "shop_999_msg", "shop_1999_msg", "shop_4999_msg"})
            center->addObserver(this, name, [&posted, name] { ++posted[name]; });
        const int buysBefore = playedEffects("voice/buy.mp3");
        globals()->ShopSuccess(c.product);
        // The observers write to a map local to this pass, so they must go before it ends.
        center->removeAllObservers(this);
        EXPECT_EQ(globals()->GetUserGold(), 100 + c.credited) << c.product;
        EXPECT_EQ(record()->GetUserGold(), 100 + c.credited) << c.product;
        if (c.notification) {
            EXPECT_EQ(posted.size(), 1u) << c.product;
            EXPECT_EQ(posted[c.notification], 1) << c.product;
            EXPECT_EQ(playedEffects("voice/buy.mp3"), buysBefore + 1) << c.product;
        } else {
            EXPECT_TRUE(posted.empty()) << c.product;
            EXPECT_EQ(playedEffects("voice/buy.mp3"), buysBefore) << c.product;
        }
        engine::Clock::advanceMs(100); // past the sound throttle
    }
    const std::string analytics = shell_test::readWholeFile(Analytics::getInstance()->getFilePath());
    EXPECT_NE(analytics.find(R"("event":"shop_2","label":"shop_2","value":1)"), std::string::npos);
}

// The shop has one entry here: coins3 finds no third entry and leaves 10, while coins1 gives 10 +
// 100 = 110.
TEST_F(PlayGlobals, APackWithoutItsShopEntryCreditsNothing) {
    res.write("UI/ui_cfg.json", R"({"shop": [{"goldnumber": 100}]})");
    freshStart();
    globals()->SetUserGold(10);
    globals()->ShopSuccess("tovrelline.coins3");
    EXPECT_EQ(globals()->GetUserGold(), 10);
    globals()->ShopSuccess("tovrelline.coins1");
    EXPECT_EQ(globals()->GetUserGold(), 110);
}

TEST_F(PlayGlobals, APurchaseOnAnEditedBalanceStaysInTheIntRange) {
    // The store holds whatever a player wrote into it; the credit stops at the end of the int
    // range instead of wrapping round, and is exact below it. A pack's "goldnumber" outside
    // [0, 10,000,000] credits nothing.
    struct Case {
        // In the first row 2147483000 + 10000000 passes 2147483647, so the balance stops there.
        // Packs of 2147483647 and -600 are outside the allowed range and change nothing, whereas
        // -50 + 20 = -30 shows a negative balance is credited normally.
        int balance, pack, expected;
    } cases[] = {
        {2147483000, 10000000, INT_MAX},
        {2147483000, 2147483647, 2147483000},
        {-2147483000, -2147483647, -2147483000},
        {-50, 20, -30},
        {-2147483000, -600, -2147483000},
    };
    for (const Case& c : cases) {
        res.write("UI/ui_cfg.json", R"({"shop": [{"goldnumber": )" + std::to_string(c.pack) + "}]}");
        // The new pack size is picked up only by a new start; the balance left by the previous row
        // is then overwritten.
        freshStart();
        globals()->SetUserGold(c.balance);
        globals()->ShopSuccess("tovrelline.coins1");
        EXPECT_EQ(globals()->GetUserGold(), c.expected) << c.balance << " + " << c.pack;
        EXPECT_EQ(record()->GetUserGold(), c.expected) << c.balance << " + " << c.pack;
    }
}

TEST_F(PlayGlobals, PickedSkillsAreHandedOverOnce) {
    globals()->setSlectedUiSkill({true, false, true});
    EXPECT_EQ(globals()->getSlectedUiSkill(), (GlobalData::BoosterPicks{true, false, true}));
    // The read above also reset the picks, so a second read yields the default value.
    EXPECT_EQ(globals()->getSlectedUiSkill(), GlobalData::BoosterPicks{}) << "handed over once";

    globals()->setCurrentGainScoreandStar(4200, 2);
    int score = 0, stars = 0;
    globals()->getCurrentGainScoreandStar(score, stars);
    EXPECT_EQ(score, 4200);
    EXPECT_EQ(stars, 2);
    EXPECT_EQ(globals()->getResolutionPolicy(), 5);
    EXPECT_FLOAT_EQ(globals()->getDesignWidth(), 720.f);
    EXPECT_FALSE(globals()->getFixedHeightLayout());
}

} // namespace
