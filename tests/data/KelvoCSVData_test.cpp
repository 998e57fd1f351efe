/*
 * Checks the reader of the map points: how rows become points, what a lookup gives for a level
 * that is not listed, and which file is read. The points live in a shared instance that loads its
 * file when it is first asked for, so a test writes the file or sets the path before that call,
 * and destroys the instance to have a file read afresh.
 */
#include <gtest/gtest.h>

#include "data/KelvoCSVData.h"
#include "data/ShellTestSupport.h"
#include "data/UiConfigDec.h"
#include "engine/storage/UserDefault.h"
#include "progress/GlobalData.h"
#include "progress/UserData.h"

namespace {

// The map points are read from "DataCSV/Point.csv" on each test's temporary resource root; each
// test starts from no shared instance.
class MapPoints : public ::testing::Test {
protected:
    void SetUp() override { destroyAll(); }
    void TearDown() override { destroyAll(); }
    static void destroyAll() {
        shell_test::resetShellSingletons();
        // The path is static and outlives the instance, so it has to be put back separately or it
        // would leak into the next test.
        KelvoCSVData::setFilePath(KelvoCSVData::DEFAULT_FILE);
    }
    shell_test::TempResources res;
};

TEST_F(MapPoints, EveryRowAfterTheHeaderIsAPoint) {
    std::string text = "level,x,y,kept,page\r\n";
    // Twenty levels share a page: level 20 is on page 1 and level 21 on page 2, and level 120
    // gives 119 / 20 + 1 = 6. Lines end in \r\n, so the page, being the last field, also shows
    // that the \r does no harm.
    for (int i = 1; i <= 120; ++i)
        text += std::to_string(i) + "," + std::to_string(i * 10) + ".5," + std::to_string(i) + ",0," +
                std::to_string((i - 1) / 20 + 1) + "\r\n";
    res.write("DataCSV/Point.csv", text);
    auto* points = KelvoCSVData::ShareLevelMapData();
    points->initData(); // already loaded: nothing happens
    const auto& rows = points->GetUserLevelData();
    ASSERT_EQ(rows.size(), 120u);
    EXPECT_EQ(rows[0].level, 1);
    EXPECT_FLOAT_EQ(rows[0].x, 10.5f);
    EXPECT_FLOAT_EQ(rows[119].y, 120.f);
    EXPECT_EQ(rows[119].page, 6);
}

TEST_F(MapPoints, UnknownLevelGivesTheLastRowAndAMissingFileNoPoints) {
    res.write("DataCSV/Point.csv", "level,x,y,kept,page\n1,1,1,0,1\n2,2,2,0,1\n3,3,3,0,1\n4,4,4,0,1\n5,50,5,0,2\n");
    auto* points = KelvoCSVData::ShareLevelMapData();
    // Level 7 is not in the file, so the fifth and last row comes back.
    const UserLevelData last = points->GetUserLevelDataByID(7);
    EXPECT_EQ(last.level, 5);
    EXPECT_FLOAT_EQ(last.x, 50.f);
    EXPECT_EQ(points->GetUserLevelDataByID(2).page, 1);

    KelvoCSVData::destroyInstance();
    res.remove("DataCSV/Point.csv");
    points = KelvoCSVData::ShareLevelMapData();
    EXPECT_TRUE(points->GetUserLevelData().empty());
    // With no rows there is no last one to fall back on, and the level reads 0.
    EXPECT_EQ(points->GetUserLevelDataByID(1).level, 0);
}

TEST_F(MapPoints, TheReaderLoadsTheFileItIsToldAndLeavesThePlayGlobalsAlone) {
    engine::UserDefault::destroyInstance();
    // A new directory gives a store without a record, so the flag checked below can only be set by
    // this test.
    engine::UserDefault::setDirectory(quorbel_test::makeTempDir("quorbel-points-store"));
    res.write("DataCSV/Point.csv", "level,x,y,kept,page\n1,1,1,0,1\n");
    res.write("DataCSV/Other.csv", "level,x,y,kept,page\n1,1,1,0,1\n2,2,2,0,1\n");
    KelvoCSVData::setFilePath("DataCSV/Other.csv");
    EXPECT_EQ(KelvoCSVData::ShareLevelMapData()->GetUserLevelData().size(), 2u);
    // Asking for the points made no play globals: nothing seeded the fresh record.
    EXPECT_FALSE(UserData::sharedUserData()->GetLevelDataInited());

    // A start of the play globals puts the default file back and loads it.
    KelvoCSVData::destroyInstance();
    // Called for its side effects, which the next lines check: the path, the points and the seeded
    // record.
    GlobalData::sharedGlobalData();
    EXPECT_EQ(KelvoCSVData::filePath(), KelvoCSVData::DEFAULT_FILE);
    EXPECT_EQ(KelvoCSVData::ShareLevelMapData()->GetUserLevelData().size(), 1u);
    EXPECT_TRUE(UserData::sharedUserData()->GetLevelDataInited());
}

} // namespace
