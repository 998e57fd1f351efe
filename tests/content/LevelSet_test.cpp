// The level set as a whole: every goal and every special has enough levels to be learnt and
// used again, some boards are long enough to scroll a long way, no two levels are the same
// board, and the map offers every level and marks only real ones as hard.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "ContentFiles.h"
#include "data/GoalTable.h"
#include "data/KelvoJsonData.h"
#include "data/QuorbelCSVData.h"
#include "data/UiConfigDec.h"

using namespace content_check;

namespace {

int levelFiles() {
    int n = 0;
    while (exists("LeveMesag/Level_" + std::to_string(n + 1) + ".json")) ++n;
    return n;
}

}  // namespace

TEST(ContentLevelSet, CoversEveryGoalAndSpecialAndNoTwoAreAlike) {
    QuorbelCSVData::SharedBubbleDate()->initData();
    std::map<std::string, int> kindOfKey;
    for (const auto& b : QuorbelCSVData::SharedBubbleDate()->GetBubbleDate()) kindOfKey[b.key] = b.kind;

    const int files = levelFiles();
    ASSERT_EQ(files, 100);
    std::map<int, int> goalLevels;           // goal type -> levels
    std::map<std::string, int> featureLevels;  // feature -> levels
    int tall = 0;
    std::map<std::string, int> boards;  // cells and tiles -> first level with them
    for (int level = 1; level <= files; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        KelvoJsonData* data = KelvoJsonData::getInstance();
        data->InitLveleData(level);
        ++goalLevels[data->levelType];
        std::set<std::string> features;
        int deepest = 0;
        std::string board;
        for (const auto& cell : data->bubbleList) {
            deepest = std::max(deepest, cell.x);
            switch (kindOfKey[cell.key]) {
            case 1: features.insert("air"); break;
            case 2: features.insert("lightning"); break;
            case 3: features.insert("rock"); break;
            case 4: features.insert("black hole"); break;
            case 6: features.insert("gem"); break;
            default: break;
            }
            if (cell.F != "N") features.insert("cloud");
            board += std::to_string(cell.x) + "," + std::to_string(cell.y) + cell.key + std::to_string(cell.I) + cell.F + ";";
        }
        board += "|";
        for (const auto& t : data->tileList) board += std::to_string(t.x) + "," + std::to_string(t.y) + ";";
        if (!data->tileList.empty()) features.insert("tiles");
        for (const auto& f : features) ++featureLevels[f];
        tall += deepest + 1 >= 60;
        auto [it, fresh] = boards.emplace(board, level);
        EXPECT_TRUE(fresh) << "the same board as level " << it->second;
    }
    for (const GoalTypeRow& row : GoalTable::rows())
        EXPECT_GE(goalLevels[row.type], 15) << "levels with goal type " << row.type;
    for (const char* f : {"air", "lightning", "rock", "black hole", "gem", "cloud", "tiles"}) EXPECT_GE(featureLevels[f], 5) << "levels with " << f;
    EXPECT_GE(tall, 10) << "levels of 60 rows or more";
}

TEST(ContentLevelSet, MapCoversEveryLevelAndMarksOnlyRealLevelsHard) {
    const int files = levelFiles();
    UiConfigDec* cfg = UiConfigDec::getInstance();
    cfg->InitUiConfig("UI/ui_cfg.json");
    EXPECT_EQ(cfg->levelCount, files) << "every level file has its button";

    // "hardLevels" is read by the map; the configuration reader passes over it.
    rapidjson::Document doc;
    std::string error;
    ASSERT_TRUE(parseJson("UI/ui_cfg.json", doc, error)) << error;
    ASSERT_TRUE(doc.HasMember("hardLevels"));
    ASSERT_TRUE(doc["hardLevels"].IsArray());
    int previous = 0;
    for (const auto& v : doc["hardLevels"].GetArray()) {
        ASSERT_TRUE(v.IsInt());
        EXPECT_GT(v.GetInt(), previous) << "in rising order, each once";
        EXPECT_LE(v.GetInt(), files);
        previous = v.GetInt();
    }
}
