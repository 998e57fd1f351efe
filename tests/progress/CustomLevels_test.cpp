/*
 * Checks the store of levels saved by the player: how they are numbered and named, how their
 * results are kept, how one is played and how one is added from a code. The fixture points
 * UserDefault at a new temporary folder, and the level files go into its "levels" subfolder.
 * Singletons are dropped before and after each test, because they would carry state from one to
 * the next. Tests save a small level, then look at it through the store or read its file back with
 * KelvoJsonData.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "data/KelvoJsonData.h"
#include "data/LevelCode.h"
#include "data/ShellTestSupport.h"
#include "engine/storage/UserDefault.h"
#include "progress/CustomLevels.h"
#include "progress/UserData.h"

namespace {

class PlayersLevels : public ::testing::Test {
protected:
    // The old UserDefault instance is destroyed before the directory is set, so that the next
    // access starts from the new folder instead of values already loaded.
    void SetUp() override {
        shell_test::resetShellSingletons();
        CustomLevels::destroyInstance();
        m_dir = quorbel_test::makeTempDir("quorbel-custom");
        engine::UserDefault::destroyInstance();
        engine::UserDefault::setDirectory(m_dir);
    }
    void TearDown() override {
        CustomLevels::destroyInstance();
        shell_test::resetShellSingletons();
    }
    // Looked up on each use and not kept in a member, since SetUp and TearDown destroy the
    // instance and a stored pointer would dangle.
    CustomLevels* levels() { return CustomLevels::sharedCustomLevels(); }
    // One bubble and one kind of shot are enough here. The shot count serves as a mark by which a
    // test recognises the level it reads back.
    static LevelContent level(int shots) {
        LevelContent l;
        LEVELDATA c;
        c.key = "hong";
        l.bubbleList = {c};
        l.chanceList = {ObjChance{"hong", 100, false}};
        l.ballNumber = shots;
        return l;
    }
    std::string m_dir;
};

} // namespace

TEST_F(PlayersLevels, SavesUnderTheirOwnNumbersInTheSaveFolder) {
    EXPECT_EQ(levels()->folder(), (std::filesystem::path(m_dir) / "levels").string());
    EXPECT_TRUE(levels()->savedLevels().empty());
    EXPECT_EQ(levels()->nextNumber(), 1);

    std::string error;
    // Zero asks save for a new number, which it writes back into the variable. Passing that
    // variable again, now 1, rewrites the same level.
    int first = 0, second = 0;
    ASSERT_TRUE(levels()->save(level(10), first, error)) << error;
    ASSERT_TRUE(levels()->save(level(20), second, error)) << error;
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    // Saved again under its number: the same file, rewritten.
    ASSERT_TRUE(levels()->save(level(15), first, error));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(levels()->savedLevels(), (std::vector<int>{1, 2}));
    LevelContent back;
    ASSERT_TRUE(KelvoJsonData::readLevelFile(levels()->pathOf(1), back));
    EXPECT_EQ(back.ballNumber, 15);
    EXPECT_EQ(levels()->nextNumber(), 3);
}

TEST_F(PlayersLevels, OnlyOurOwnFileNamesCount) {
    std::filesystem::create_directories(levels()->folder());
    // Just the first name counts. A leading zero, a non-number, another file type, the number 1000
    // and a trailing .tmp each keep a file off the list.
    for (const char* name : {"Level_4.json", "Level_04.json", "Level_x.json", "notes.txt", "Level_1000.json", "Level_7.json.tmp"})
        std::ofstream(std::filesystem::path(levels()->folder()) / name) << "{}";
    EXPECT_EQ(levels()->savedLevels(), (std::vector<int>{4}));
    // The lowest free number is 1, not 5: level 4 being there does not push the numbering on.
    EXPECT_EQ(levels()->nextNumber(), 1);
    // Numbers outside our numbering name no file at all.
    EXPECT_EQ(levels()->pathOf(0), "");
    EXPECT_EQ(levels()->pathOf(-1), "");
    EXPECT_EQ(levels()->pathOf(CustomLevels::MAX_LEVELS + 1), "");
}

TEST_F(PlayersLevels, ResultsAreKeptApartFromTheCampaignAndAResaveStartsAfresh) {
    std::string error;
    int n = 0;
    ASSERT_TRUE(levels()->save(level(10), n, error));
    levels()->recordResult(n, 5000, 2);
    levels()->recordResult(n, 3000, 1); // worse: the best stays
    EXPECT_EQ(levels()->bestScore(n), 5000);
    EXPECT_EQ(levels()->stars(n), 2);
    levels()->recordResult(n, 9000, 9); // stars are clamped to three
    EXPECT_EQ(levels()->stars(n), 3);
    // The campaign is asked about the same number n and must know nothing of it: no score, no
    // stars, and still only level 1 unlocked.
    EXPECT_EQ(UserData::sharedUserData()->GetLevelScore(n), 0);
    EXPECT_EQ(UserData::sharedUserData()->GetLevelStarNum(n), 0);
    EXPECT_EQ(UserData::sharedUserData()->GetUnlockLevel(), 1);
    // Kept across a restart.
    UserData::destroyInstance();
    engine::UserDefault::destroyInstance();
    engine::UserDefault::setDirectory(m_dir);
    EXPECT_EQ(levels()->bestScore(n), 9000);
    // A save under the existing number clears the best score and the stars, 9000 and 3 until now.
    ASSERT_TRUE(levels()->save(level(12), n, error));
    EXPECT_EQ(levels()->bestScore(n), 0);
    EXPECT_EQ(levels()->stars(n), 0);
}

TEST_F(PlayersLevels, PlayingOneReadsItsFileInsteadOfTheNumberedLevels) {
    std::string error;
    int n = 0;
    ASSERT_TRUE(levels()->save(level(33), n, error));
    // Set to 7 first, so that the 0 read after beginPlay shows that the call reset it.
    UserData::sharedUserData()->currentLevel = 7;
    levels()->beginPlay(levels()->pathOf(n), n, CustomLevels::Return::Map);
    EXPECT_TRUE(levels()->isPlaying());
    EXPECT_EQ(UserData::sharedUserData()->currentLevel, 0);
    // Level 5 is asked for, yet 33 shots come back: while a play file is set, it wins over the
    // number passed in. endPlay must empty that path, or later loads would go on reading the
    // player's file.
    KelvoJsonData::getInstance()->InitLveleData(5);
    EXPECT_EQ(KelvoJsonData::getInstance()->ballNumber, 33);
    levels()->endPlay();
    EXPECT_TRUE(KelvoJsonData::playFile().empty());
}

TEST_F(PlayersLevels, ANewLevelTakesTheLowestFreeNumber) {
    struct Case {
        std::vector<int> saved;
        int next; ///< 0: all are taken
    };
    std::vector<int> all;
    for (int n = 1; n <= CustomLevels::MAX_LEVELS; ++n) all.push_back(n);
    // {1, 2, 4} gives 3 because the gap is filled first, and the highest number alone still gives
    // 1. With every number taken the answer is 0, which also means that save must fail.
    const std::vector<Case> cases = {
        {{}, 1}, {{1, 2, 4}, 3}, {{CustomLevels::MAX_LEVELS}, 1}, {{2, 3}, 1}, {all, 0},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(levels()->folder());
        std::filesystem::create_directories(levels()->folder());
        // A file holding only "{}" is enough, as numbers are judged taken by file name.
        for (int n : c.saved) std::ofstream(levels()->pathOf(n)) << "{}";
        EXPECT_EQ(levels()->nextNumber(), c.next) << c.saved.size() << " saved";
        std::string error;
        int number = 0;
        EXPECT_EQ(levels()->save(level(10), number, error), c.next != 0) << error;
        EXPECT_EQ(number, c.next);
        if (c.next == 0) {
            EXPECT_NE(error.find("all are taken"), std::string::npos) << error;
        }
    }
}

TEST_F(PlayersLevels, ALevelCodeIsAddedOnceNamedByItsCodeAndWhereItCameFrom) {
    LevelContent l = level(25);
    l.levelType = 1, l.levelKey = "hong", l.levelNumber = 1;
    std::string code, message;
    ASSERT_TRUE(LevelCode::make(l, code, message)) << message;
    std::string challenge;
    // The first code is already made with 25 shots. From here on l is the challenge's level with
    // 20, which the comparison with the file of level 3 relies on.
    l.ballNumber = 20;
    ASSERT_TRUE(LevelCode::makeChallenge(l, 7, 1500, {"hong"}, challenge, message)) << message;
    // This save takes number 1, so the levels added from codes start at 2.
    int mine = 0;
    ASSERT_TRUE(levels()->save(level(30), mine, message)) << message; // the player's own, unnamed

    struct Case {
        std::string text;
        bool added;
        int number;
        std::string message;
    };
    const std::string name = "Code " + code.substr(0, 6);
    // The cases share one store and must run in this order. The second finds the level added by
    // the first, so it reports number 2 without adding anything; the half code gives 0, and the
    // challenge then takes 3.
    const std::vector<Case> cases = {
        {"quorbel.html#level=" + code, true, 2, "Added to My levels: " + name + ", from a link."},
        {code, false, 2, "This level is in My levels already, as " + name + "."},
        {code.substr(0, code.size() / 2), false, 0, "This code is cut short: copy all of it."},
        {challenge, true, 3, "Added to My levels: Code " + challenge.substr(0, 6) + ", from a challenge."},
    };
    for (const Case& c : cases) {
        int number = 0;
        EXPECT_EQ(levels()->addFromCode(c.text, number, message), c.added) << c.text;
        EXPECT_EQ(number, c.number) << c.text;
        EXPECT_EQ(message, c.message) << c.text;
    }
    EXPECT_EQ(levels()->savedLevels(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(levels()->nameOf(1), "");
    EXPECT_EQ(levels()->nameOf(2), name);
    EXPECT_EQ(levels()->originOf(2), "from a link");
    // The added level is the code's, on disk, and its name outlives a restart of the store.
    LevelContent back;
    ASSERT_TRUE(KelvoJsonData::readLevelFile(levels()->pathOf(3), back));
    EXPECT_TRUE(back == l);
    // Dropping the instance makes the origin come from what was stored on disk, not from memory.
    engine::UserDefault::destroyInstance();
    EXPECT_EQ(levels()->originOf(3), "from a challenge");
}
