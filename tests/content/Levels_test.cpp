// Every level file as the game reads it: it parses, names only catalogue keys that exist, puts
// its cells and tiles in real grid cells, and its goal, stars and shots make a playable level.
#include <gtest/gtest.h>

#include <map>

#include "ContentFiles.h"
#include "data/GoalTable.h"
#include "data/DownQuorbelCSV.h"
#include "data/KelvoCSVData.h"
#include "data/KelvoJsonData.h"
#include "data/QuorbelCSVData.h"
#include "data/RowCol.h"
#include "data/UiConfigDec.h"
#include "data/UpQuorbelCSV.h"

using namespace content_check;

namespace {

// The six neighbours of a cell, as the board orders them (odd rows are shifted right).
std::vector<RowCol> neighbours(int row, int col) {
    std::vector<RowCol> out;
    // Both diagonals lie in one column, which depends on the parity of the row: for (3,4) they are
    // (2,5) and (4,5), for (2,4) they are (1,3) and (3,3).
    const int d = row % 2 == 1 ? col + 1 : col - 1;
    // A border cell gets fewer than six neighbours: (0,0) keeps just (0,1) and (1,0). The ring
    // check further down therefore asks a main cell at the edge only for parts that fit in the
    // grid.
    for (RowCol c : {RowCol{row, col - 1}, RowCol{row, col + 1}, RowCol{row - 1, col}, RowCol{row + 1, col}, RowCol{row - 1, d}, RowCol{row + 1, d}})
        if (c.inGrid()) out.push_back(c);
    return out;
}

// Counts up from 1 and stops at the first missing number, so a gap hides the files after it: with
// levels 1 to 12 and 14 the result is 12.
int levelFileCount() {
    int n = 0;
    while (exists("LeveMesag/Level_" + std::to_string(n + 1) + ".json")) ++n;
    return n;
}

}  // namespace

TEST(ContentLevels, CountsAgreeAcrossFiles) {
    const int files = levelFileCount();
    EXPECT_GE(files, 12);
    UiConfigDec* cfg = UiConfigDec::getInstance();
    cfg->resetMaxConfigLevel();
    EXPECT_EQ(cfg->getMaxConfigLevel("LeveMesag/Level_%d.json"), files);
    cfg->InitUiConfig("UI/ui_cfg.json");
    // The map may offer fewer levels than there are files, but not more.
    EXPECT_GE(cfg->levelCount, 1);
    EXPECT_LE(cfg->levelCount, files) << "the map offers levels that have no file";
    KelvoCSVData* points = KelvoCSVData::ShareLevelMapData();
    points->initData("DataCSV/Point.csv");
    const auto& rows = points->GetUserLevelData();
    ASSERT_EQ(static_cast<int>(rows.size()), files) << "one map point per level";
    for (size_t i = 0; i < rows.size(); ++i) {
        // Row i must hold level i + 1, so the points are in order without a gap or a repeat.
        EXPECT_EQ(rows[i].level, static_cast<int>(i) + 1);
        EXPECT_GE(rows[i].page, 1);
        EXPECT_GE(rows[i].x, 0.f);
        EXPECT_LE(rows[i].x, 720.f);
        EXPECT_GE(rows[i].y, 0.f);
        EXPECT_LE(rows[i].y, 1280.f);
    }
}

TEST(ContentLevels, EveryLevelUsesKnownKeysAndValidCells) {
    QuorbelCSVData::SharedBubbleDate()->initData();
    DownQuorbelCSV::SharedDownDate()->initData();
    UpQuorbelCSV::SharedUpDate()->initData();
    std::map<std::string, BUBBLE_DATA> bubbleKinds;
    // Indexed by key so that kind and displayMode can be looked up for each cell; if a key is
    // repeated, its last row wins.
    for (const auto& b : QuorbelCSVData::SharedBubbleDate()->GetBubbleDate()) bubbleKinds[b.key] = b;
    std::set<std::string> tileKeys, overlayKeys;
    for (const auto& t : DownQuorbelCSV::SharedDownDate()->GetDownDate()) tileKeys.insert(t.key);
    for (const auto& u : UpQuorbelCSV::SharedUpDate()->GetUpDate()) overlayKeys.insert(u.key);
    ASSERT_FALSE(bubbleKinds.empty());

    // These four gather over all levels and are checked after the loop, so a goal type, kind or
    // overlay has to turn up in just one level.
    std::set<int> goalTypes;
    std::set<int> specialKinds;
    bool overlayUsed = false;
    int deepestRow = 0;
    const int files = levelFileCount();
    for (int level = 1; level <= files; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const std::string name = "LeveMesag/Level_" + std::to_string(level) + ".json";
        rapidjson::Document doc;
        std::string error;
        ASSERT_TRUE(parseJson(name, doc, error)) << error;
        ASSERT_TRUE(doc.IsObject());
        // Checked on the raw document because the reader turns an absent member into an empty list
        // or a zero, which would not tell it from a written one.
        for (const char* member : {"bubble", "tile", "ObjChance", "Star", "LevelType", "BallNumber"}) EXPECT_TRUE(doc.HasMember(member)) << member;

        KelvoJsonData* data = KelvoJsonData::getInstance();
        // On a file that gives no object the reader keeps the previous level, so the raw parse has
        // to succeed first or the checks below could run on the wrong level.
        data->InitLveleData(level);
        ASSERT_FALSE(data->bubbleList.empty());
        std::map<RowCol, LEVELDATA> cells;
        for (const auto& cell : data->bubbleList) {
            // In a level file x is the row and y the column.
            const RowCol rc{cell.x, cell.y};
            ASSERT_TRUE(rc.inGrid()) << cell.key << " at " << cell.x << "," << cell.y;
            EXPECT_TRUE(cells.emplace(rc, cell).second) << "two bubbles in " << cell.x << "," << cell.y;
            // Must stop the test on an unknown key: the operator[] lookups below would otherwise
            // insert a blank row and carry on with it.
            ASSERT_TRUE(bubbleKinds.count(cell.key)) << "unknown bubble key " << cell.key;
            // "N" stands for no overlay and is not looked up in the catalogue.
            if (cell.F != "N") {
                EXPECT_TRUE(overlayKeys.count(cell.F)) << "unknown overlay " << cell.F;
                overlayUsed = true;
            }
            deepestRow = std::max(deepestRow, cell.x);
            specialKinds.insert(bubbleKinds[cell.key].kind);
        }
        // Multi-cell objects: each main cell (part 0) has its ring of parts with the same key
        // and colour, and every part belongs to a main cell beside it.
        for (const auto& [rc, cell] : cells) {
            if (bubbleKinds[cell.key].displayMode != "1") continue;
            if (cell.I == 0) {
                EXPECT_GE(cell.C, 1) << "a gem needs its colour";
                for (const RowCol& n : neighbours(rc.row, rc.col)) {
                    auto it = cells.find(n);
                    // Fatal because the iterator is dereferenced on the next lines.
                    ASSERT_NE(it, cells.end()) << "gem at " << rc.row << "," << rc.col << " lacks a part";
                    EXPECT_EQ(it->second.key, cell.key);
                    EXPECT_EQ(it->second.C, cell.C);
                    EXPECT_NE(it->second.I, 0);
                }
            } else {
                // One neighbour with the same key and part 0 is enough; the colour is compared
                // from the main cell's side.
                bool hasMain = false;
                for (const RowCol& n : neighbours(rc.row, rc.col)) {
                    auto it = cells.find(n);
                    hasMain |= it != cells.end() && it->second.key == cell.key && it->second.I == 0;
                }
                EXPECT_TRUE(hasMain) << "gem part at " << rc.row << "," << rc.col << " without its main cell";
            }
        }
        std::set<RowCol> tiles;
        for (const auto& t : data->tileList) {
            const RowCol rc{t.x, t.y};
            ASSERT_TRUE(rc.inGrid()) << "tile at " << t.x << "," << t.y;
            EXPECT_TRUE(tileKeys.count(t.key)) << "unknown tile key " << t.key;
            EXPECT_TRUE(tiles.insert(rc).second) << "two tiles in one cell";
            // Relies on the cells map being complete, so tiles are checked after the bubbles.
            EXPECT_TRUE(cells.count(rc)) << "a tile with no bubble over it counts as freed at the start";
        }
        ASSERT_FALSE(data->chanceList.empty()) << "the launcher needs kinds to load";
        for (const auto& c : data->chanceList) {
            ASSERT_TRUE(bubbleKinds.count(c.Key)) << "unknown chance key " << c.Key;
            EXPECT_EQ(bubbleKinds[c.Key].kind, 0) << "the launcher loads ordinary bubbles only";
        }
        // Goal.
        goalTypes.insert(data->levelType);
        EXPECT_GT(data->levelNumber, 0);
        // The number means something different for each type: all the tiles for 0, at most the
        // matching bubbles for 1, exactly the gems for 2. Another type passes if GoalTable has a
        // row for it, and then its number is only checked to be above zero.
        if (data->levelType == 0) {
            EXPECT_TRUE(tileKeys.count(data->levelKey));
            EXPECT_EQ(data->levelNumber, static_cast<int>(data->tileList.size()));
        } else if (data->levelType == 1) {
            ASSERT_TRUE(bubbleKinds.count(data->levelKey));
            int onBoard = 0;
            for (const auto& [rc, cell] : cells) onBoard += cell.key == data->levelKey;
            EXPECT_LE(data->levelNumber, onBoard) << "more to collect than the board holds";
        } else if (data->levelType == 2) {
            ASSERT_TRUE(bubbleKinds.count(data->levelKey));
            EXPECT_EQ(bubbleKinds[data->levelKey].kind, 6);
            int gems = 0;
            // Counts main cells only, since a gem away from the edge covers seven cells: two such
            // gems fill 14 cells but give a goal number of 2.
            for (const auto& [rc, cell] : cells) gems += cell.key == data->levelKey && cell.I == 0;
            EXPECT_EQ(data->levelNumber, gems);
        } else if (!GoalTable::find(data->levelType)) {
            ADD_FAILURE() << "goal type " << data->levelType;
        }
        EXPECT_GT(data->star1, 0);
        EXPECT_LT(data->star1, data->star2);
        EXPECT_LT(data->star2, data->star3);
        EXPECT_GE(data->ballNumber, 10) << "fewer shots than that leaves no room to play";
    }
    std::set<int> everyType;
    for (const GoalTypeRow& row : GoalTable::rows()) everyType.insert(row.type);
    // Compares both ways: a type in the table that no level uses fails, and so does a level's type
    // that the table lacks.
    EXPECT_EQ(goalTypes, everyType) << "each goal type appears";
    for (int kind : {1, 2, 3, 4, 6}) EXPECT_TRUE(specialKinds.count(kind)) << "no level uses kind " << kind;
    EXPECT_TRUE(overlayUsed) << "no level uses a cloud cover";
    EXPECT_GT(deepestRow, 60) << "one level reaches below row 60 so that the board scrolls";
}
