// Numbers and counts from data files that no use can take: each reads as its default with one
// line naming the file, and nothing that follows (Box2D, loops, conversions) sees them.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <chrono>
#include <string>

#include "kit/BGMControl.h"
#include "data/DownQuorbelCSV.h"
#include "data/KelvoCSVData.h"
#include "data/KelvoJsonData.h"
#include "data/NamePattern.h"
#include "data/QuorbelCSVData.h"
#include "data/ShellTestSupport.h"
#include "data/UiConfigDec.h"
#include "rules/GB2ShapeCache.h"

namespace {

// The rows under this header must have 14 cells: the file pattern sits in the tenth and the count
// in the eleventh, so a dropped comma moves every later value.
const char* const kCircleHeader = "key,color,arm,e3,e4,e5,e6,e7,mode,file,count,kind,skip,e13\n";

// The singletons read their files through the resource roots that `res` installs. gtest builds the
// members before SetUp and destroys them after TearDown, so both destroyAll calls run while the
// temporary root is in place.
class NumbersFromFiles : public ::testing::Test {
protected:
    void SetUp() override { destroyAll(); }
    void TearDown() override { destroyAll(); }
    // Each class keeps what it loaded for as long as its instance lives, so without this a table
    // read by one test could answer for the file another test wrote.
    static void destroyAll() {
        QuorbelCSVData::destroyInstance();
        DownQuorbelCSV::destroyInstance();
        KelvoCSVData::destroyInstance();
        UiConfigDec::destroyInstance();
        GB2ShapeCache::destroyInstance();
        shell_test::resetShellSingletons();
    }
    shell_test::TempResources res;
};

TEST_F(NumbersFromFiles, AHugeFileCountInABubbleRowLoadsOneFileAndIsNamed) {
    // Capturing starts before the singleton is made, so lines logged while creating it are counted
    // as well.
    shell_test::LogCapture log;
    res.write("DataCSV/Circle.csv", std::string(kCircleHeader) +
                                        "red,1,red,,,,,,0,anim/red_%d_%d.ExportJson,2000000000,0,,x\n"
                                        "blue,2,blue,,,,,,0,anim/blue_%d_%d.ExportJson,2,0,,x\n");
    auto* cat = QuorbelCSVData::SharedBubbleDate();
    cat->initData();
    const auto& rows = cat->GetBubbleDate();
    ASSERT_EQ(rows.size(), 2u);
    // Zero does not mean no files here: the expansion below turns it into one name, while the good
    // row's 2 gives two. The bad row is also kept in its place, so the row after it does not move
    // up.
    EXPECT_EQ(rows[0].armatureFileCount, 0);
    EXPECT_EQ(rows[1].armatureFileCount, 2);
    EXPECT_EQ(log.count("DataCSV/Circle.csv"), 1);
    EXPECT_EQ(log.count("armatureFileCount"), 1);
    // The start-up's expansion of that row: the single pattern file, not two billion names.
    EXPECT_EQ(expandArmatureFiles(rows[0].armatureFile, rows[0].armatureFileCount).size(), 1u);
    EXPECT_EQ(expandArmatureFiles(rows[1].armatureFile, rows[1].armatureFileCount).size(), 2u);
    // And the expansion itself refuses a count no row may hold, at once.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(expandArmatureFiles("a_%d_%d", 2000000000).empty());
    // The time limit is part of the check: a version that built two billion names and then threw
    // them away would also return an empty list, but far too late.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST_F(NumbersFromFiles, HalfOrGarbledCsvFilesLogALineNamingTheFile) {
    // Cutting 20 characters leaves 22 of the last row's 42, "ice,ice,qev_ice,,,,qev", so the row
    // ends inside the file name and its count and value cells are absent.
    const std::string whole = "key,name,arm,e3,e4,e5,file,count,value\n"
                              "star,star,qev_star,,,,qev_star.ExportJson,0,1\n"
                              "ice,ice,qev_ice,,,,qev_ice.ExportJson,0,1\n";
    struct Case {
        const char* what;
        std::string text;
        int lines; // lines naming the file
    } cases[] = {
        {"whole", whole, 0},
        {"cut in its last row", whole.substr(0, whole.size() - 20), 1},
        {"a number garbled", "key,name,arm,e3,e4,e5,file,count,value\nstar,star,qev_star,,,,f,\x01\xff,1\n", 1},
        {"bytes in place of the cells", std::string("key,name,arm,e3,e4,e5,file,count,value\n\x8f\x12\x7f") + "z\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh instance for each case makes initData read the text just written, not answer
        // from the previous case's table.
        DownQuorbelCSV::destroyInstance();
        res.write("DataCSV/CircleDown.csv", c.text);
        shell_test::LogCapture log;
        DownQuorbelCSV::SharedDownDate()->initData();
        EXPECT_EQ(log.count("DataCSV/CircleDown.csv"), c.lines);
        // The total must match too, so a second line that fails to name the file also breaks the
        // test.
        EXPECT_EQ(static_cast<int>(log.lines().size()), c.lines);
    }
}

TEST_F(NumbersFromFiles, MapPointsBeyondFloatRangeReadAsZero) {
    shell_test::LogCapture log;
    // Both bad cells are ordinary doubles, but a float ends near 3.4e38, so 1e300 and -1e39 only
    // fail when narrowed. They share a row and still give one line between them.
    res.write("DataCSV/Point.csv", "level,x,y,spare,page\n1,1e300,-1e39,0,1\n2,200.5,300,0,1\n");
    auto* map = KelvoCSVData::ShareLevelMapData();
    EXPECT_EQ(map->GetUserLevelDataByID(1).x, 0.f);
    EXPECT_EQ(map->GetUserLevelDataByID(1).y, 0.f);
    EXPECT_EQ(map->GetUserLevelDataByID(2).x, 200.5f);
    EXPECT_EQ(log.count("DataCSV/Point.csv"), 1);
}

TEST_F(NumbersFromFiles, AnEmptyConfigurationFileLogsOneLine) {
    // The file exists with no bytes in it, which must be told apart in the log from the missing
    // file tried next.
    res.write("UI/ui_cfg.json", "");
    shell_test::LogCapture log;
    UiConfigDec::getInstance()->InitUiConfig("UI/ui_cfg.json");
    EXPECT_EQ(log.count("UI/ui_cfg.json"), 1);
    EXPECT_EQ(log.count("empty"), 1);
    // A missing one: one line too (not two).
    log.clear();
    res.remove("UI/ui_cfg.json");
    UiConfigDec::getInstance()->InitUiConfig("UI/ui_cfg.json");
    // All lines are counted here, not just those with the name, so a second message from the file
    // reader would show up as 2.
    EXPECT_EQ(log.lines().size(), 1u);
    // A number no float holds.
    log.clear();
    // 1e300 is valid JSON and a valid double, so the parser accepts it and the refusal has to come
    // at the conversion to float. The 5 beside it shows that one bad member does not cost the
    // entry its others.
    res.write("UI/ui_cfg.json", R"({"shop": [{"price": 1e300, "goldnumber": 5}]})");
    UiConfigDec::getInstance()->InitUiConfig("UI/ui_cfg.json");
    ASSERT_EQ(UiConfigDec::getInstance()->shop.size(), 1u);
    EXPECT_EQ(UiConfigDec::getInstance()->shop[0].price, 0.f);
    EXPECT_EQ(UiConfigDec::getInstance()->shop[0].goldnumber, 5);
    EXPECT_EQ(log.count("price"), 1);
}

TEST_F(NumbersFromFiles, CoinAmountsOutsideTheirRangeReadAsNothing) {
    // A negative price would pay the player for buying; a pack of more coins than an int
    // holds would wrap.
    struct Case {
        const char* what;
        const char* number;
        int read;
        int lines;
    } cases[] = {{"a price", "250", 250, 0}, {"below zero", "-500", 0, 1}, {"far too many", "2000000000", 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string n = c.number;
        // The same number goes into the three places that carry a coin amount, a shop pack, the
        // extra-bubble offer and a skill tier, so each of them has to apply the range.
        res.write("UI/ui_cfg.json", R"({"shop": [{"goldnumber": )" + n + R"(}], "mainadd5": {"goldnumber": )" + n +
                                        R"(}, "skillitems": [{"skillth": 1, "param": [{"goldnumber": )" + n + "}]}]}");
        shell_test::LogCapture log;
        UiConfigDec* cfg = UiConfigDec::getInstance();
        cfg->InitUiConfig("UI/ui_cfg.json");
        ASSERT_EQ(cfg->shop.size(), 1u);
        ASSERT_EQ(cfg->skillitems.size(), 1u);
        EXPECT_EQ(cfg->shop[0].goldnumber, c.read);
        EXPECT_EQ(cfg->mainadd5.goldnumber, c.read);
        EXPECT_EQ(cfg->skillitems[0].param[0].goldnumber, c.read);
        EXPECT_EQ(log.count("UI/ui_cfg.json"), c.lines); // the file's first fault only
    }
}

// Arrays nested deeper than any stack could follow in recursion (a level file of this made the
// game fall over on start): read without recursion, refused or read for what they hold.
TEST_F(NumbersFromFiles, NestingDeeperThanTheStackIsReadWithoutRecursion) {
    // 400000 levels at even a few dozen bytes of stack each would need many megabytes, more than a
    // usual thread stack has.
    const size_t depth = 400000;
    const std::string open(depth, '['), close(depth, ']');
    struct Text {
        const char* what;
        std::string text;
        // Whether the root is an object. The first two texts have an array at the root, one
        // unclosed and one well formed, and both must be refused. The third is an object and is
        // accepted although its member is just as deep.
        bool anObject;
    } texts[] = {
        {"cut off", open, false},
        {"closed", open + close, false},
        {"inside an object", "{\"deep\": " + open + close + "}", true},
    };
    for (const Text& t : texts) {
        SCOPED_TRACE(t.what);
        {
            // The blocks keep one capture alive at a time. LogCapture's destructor clears the sink
            // and does not put an earlier one back, so an outer capture would stop hearing
            // anything once an inner one ended.
            shell_test::LogCapture log;
            EXPECT_EQ(KelvoJsonData::getInstance()->loadLevelText(t.text, "LeveMesag/Level_3.json"), t.anObject);
            // The level loader logs one line in all three cases, even for the object it accepts,
            // unlike the two loaders below, which stay silent for an object.
            EXPECT_EQ(log.count("LeveMesag/Level_3.json"), 1);
        }
        {
            shell_test::LogCapture log;
            UiConfigDec::getInstance()->loadConfigText(t.text, "UI/ui_cfg.json");
            EXPECT_EQ(log.count("UI/ui_cfg.json"), t.anObject ? 0 : 1);
        }
        {
            BGMControl* sounds = BGMControl::sharedSoundControl(); // made (and its own file looked for) first
            shell_test::LogCapture log;
            sounds->loadSoundText(t.text, "voice/voice.json");
            EXPECT_EQ(log.count("voice/voice.json"), t.anObject ? 0 : 1);
        }
    }
}

TEST_F(NumbersFromFiles, ALevelsShotsBeyondWhatTheHudCountsReadAsNone) {
    // The play layer adds the gift shots and a booster's five to it: no overflow, no endless
    // bonus throw at the end.
    for (const char* shots : {"2147483647", "1000", "-2147483648"}) {
        SCOPED_TRACE(shots);
        shell_test::LogCapture log;
        auto* level = KelvoJsonData::getInstance();
        // A refused shot count does not fail the level: the load still returns true and only
        // ballNumber falls back to 0.
        ASSERT_TRUE(level->loadLevelText(std::string(R"({"LevelType": {"Type": 1, "Number": 3, "Key": "hong"}, "BallNumber": )") +
                                             shots + "}",
                                         "LeveMesag/Level_3.json"));
        EXPECT_EQ(level->ballNumber, 0);
        EXPECT_EQ(log.count("LeveMesag/Level_3.json"), 1);
    }
    shell_test::LogCapture log;
    // This runs on the instance that just refused three counts, so it also shows that a refusal
    // leaves nothing behind.
    ASSERT_TRUE(KelvoJsonData::getInstance()->loadLevelText(
        R"({"LevelType": {"Type": 1, "Number": 3, "Key": "hong"}, "BallNumber": 999})", "LeveMesag/Level_3.json"));
    EXPECT_EQ(KelvoJsonData::getInstance()->ballNumber, 999);
    EXPECT_TRUE(log.lines().empty());
}

// Wraps one fixture in the smallest shape file these tests load. The body is called "b", and the
// test must ask addFixturesToBody for that same name.
std::string shapeFile(const std::string& fixture) {
    return R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>
<key>bodies</key><dict><key>b</key><dict><key>anchorpoint</key><string>{0.5,0.5}</string>
<key>fixtures</key><array>)" + fixture + R"(</array></dict></dict>
<key>metadata</key><dict><key>format</key><integer>1</integer><key>ptm_ratio</key><real>32</real></dict>
</dict></plist>)";
}

// The numbers are passed as text so that a case can write what no C++ argument of the right type
// could carry, such as 1e999 or a filter value of 1e300. The points form a single polygon inside
// the list of polygons.
std::string fixture(const std::string& filterBits, const std::string& density, const std::string& polygon) {
    return "<dict><key>filter_categoryBits</key><integer>" + filterBits +
           "</integer><key>filter_maskBits</key><integer>65535</integer>"
           "<key>filter_groupIndex</key><integer>0</integer><key>friction</key><real>0.5</real>"
           "<key>density</key><real>" + density + "</real><key>restitution</key><real>0</real>"
           "<key>isSensor</key><false/><key>fixture_type</key><string>POLYGON</string>"
           "<key>polygons</key><array><array>" + polygon + "</array></array></dict>";
}

// Counter-clockwise, with an area of 512 square units, so cases that use it can fail only through
// the other numbers.
const char* const kTriangle = "<string>{0,0}</string><string>{32,0}</string><string>{0,32}</string>";

// Every case is added to a dynamic body in a real world and stepped: a shape that Box2D cannot
// take would end the process here with its assertion.
TEST_F(NumbersFromFiles, ShapeNumbersBox2DCannotTakeNeverReachIt) {
    // The far-off triangle is well formed, with legs of 100 units, and is refused for where it
    // lies. The sliver's area is only 32 * 0.0000001 / 2. In the concave outline (8,8) lies inside
    // the edge from (32,0) to (0,32). Nine points exceed Box2D's usual 8 and are refused by count,
    // though their hull is a triangle. 65536 would wrap to 0 in 16 bits, so the category falls
    // back to 1, Box2D's default. 3e38 still fits a float, so the cache's own limit refuses it.
    struct Case {
        const char* what;
        std::string fixtures;
        size_t kept;
        const char* logged; // "" = nothing logged
        uint16_t category;  // of the kept fixture
    } cases[] = {
        {"a proper triangle", fixture("2", "1", kTriangle), 1, "", 2},
        {"a point beyond float range", fixture("2", "1", "<string>{0,0}</string><string>{1e39,0}</string><string>{0,32}</string>"), 0, "degenerate polygon", 0},
        {"a point beyond double range", fixture("2", "1", "<string>{0,0}</string><string>{1e999,0}</string><string>{0,32}</string>"), 0, "degenerate polygon", 0},
        {"a point far off the board", fixture("2", "1", "<string>{1e7,1e7}</string><string>{1.00001e7,1e7}</string><string>{1e7,1.00001e7}</string>"), 0, "degenerate polygon", 0},
        {"a sliver of area", fixture("2", "1", "<string>{0,0}</string><string>{32,0}</string><string>{16,0.0000001}</string>"), 0, "degenerate polygon", 0},
        {"a concave outline loads as its hull", fixture("2", "1", "<string>{0,0}</string><string>{32,0}</string><string>{8,8}</string><string>{0,32}</string>"), 1, "polygon not convex", 2},
        {"a point on an edge is no dent", fixture("2", "1", "<string>{0,0}</string><string>{16,0}</string><string>{32,0}</string><string>{0,32}</string>"), 1, "", 2},
        {"nine points", fixture("2", "1", "<string>{0,0}</string><string>{4,0}</string><string>{8,0}</string><string>{12,0}</string><string>{16,0}</string><string>{20,0}</string><string>{24,0}</string><string>{32,0}</string><string>{0,32}</string>"), 0, "polygon of 9 points", 0},
        {"a huge filter value", fixture("1e300", "1", kTriangle), 1, "filter_categoryBits out of range", 1},
        {"a filter value past 16 bits", fixture("65536", "1", kTriangle), 1, "filter_categoryBits out of range", 1},
        {"a huge density", fixture("2", "3e38", kTriangle), 1, "density out of range", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GB2ShapeCache::destroyInstance();
        shell_test::LogCapture log;
        // Loading succeeds even when the only fixture is dropped; the body stays known under its
        // name with nothing to add.
        ASSERT_TRUE(GB2ShapeCache::sharedGB2ShapeCache()->addShapesWithText(shapeFile(c.fixtures), "shapes/test.plist"));
        if (*c.logged) {
            EXPECT_EQ(log.count(c.logged), 1);
            EXPECT_EQ(log.count("shapes/test.plist"), 1);
        } else {
            EXPECT_TRUE(log.lines().empty());
        }
        b2World world(b2Vec2(0.f, -10.f));
        b2BodyDef def;
        // Box2D works out mass from density and area only for dynamic bodies, so a static one
        // would let a bad density or sliver pass unnoticed.
        def.type = b2_dynamicBody;
        b2Body* body = world.CreateBody(&def);
        GB2ShapeCache::sharedGB2ShapeCache()->addFixturesToBody(body, "b");
        size_t n = 0;
        // When nothing is kept the loop does not run, so the category of 0 in those cases is not
        // compared.
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext(), ++n)
            EXPECT_EQ(f->GetFilterData().categoryBits, c.category);
        EXPECT_EQ(n, c.kept);
        for (int i = 0; i < 10; ++i) world.Step(1.f / 60.f, 8, 3);
        // An overflow in mass or position can pass without an assertion and surface as infinity or
        // NaN after stepping. A body left without fixtures still falls normally.
        EXPECT_TRUE(std::isfinite(body->GetPosition().y));
    }
}

} // namespace
