/*
 * Checks how the UI configuration singleton turns JSON text into typed members and how its lookups
 * answer for keys the file lacks. Most tests write a file into a temporary resource root, load it
 * by name and read the public members; the hard-level test hands over the text directly. The
 * instance outlives each load within a test, so reloading must replace old values, and the counted
 * number of level files stays cached until the instance is destroyed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/ShellTestSupport.h"
#include "data/UiConfigDec.h"

namespace {

class Configuration : public ::testing::Test {
protected:
    void SetUp() override { UiConfigDec::destroyInstance(); }
    // Runs before `res` is destroyed, so the instance is gone by the time the previous resource
    // roots come back.
    void TearDown() override { UiConfigDec::destroyInstance(); }
    // Fetches the instance anew at each call, so tests may destroy it halfway and go on. A pointer
    // kept from before destroyInstance must not be used afterwards.
    UiConfigDec* config() { return UiConfigDec::getInstance(); }
    shell_test::TempResources res;
};

// Several gaps here are relied on below: tutorials exist for levels 1 and 4 only, menu pictures
// for 1 and 3 stars, backgrounds for pages 1 and 2, and there is no "bigscoreparam". The fractions
// 2.9 and -1.5 are there to test truncation.
const char* const kConfig = R"({
  "debug": true, "initgold": 200, "levelCount": 3,
  "initskill": [{"skillth": 0, "num": 3}, {"skillth": 2, "num": 1}],
  "guid_param": [
    {"picarray": [{"picname": "guid_finger", "fontsize": 30, "noticestr": "Tap"}, {"picname": "p2", "fontsize": 20, "noticestr": "Aim"}], "level": 1},
    {"picarray": [{"picname": "p3", "fontsize": 24, "noticestr": "Gems"}], "level": 4}],
  "shop": [{"pricestr": "$0.99", "price": 0.99, "goldstr": "100", "goldnumber": 100, "discountstr": ""}],
  "skillitems": [{"param": [
      {"beishustr": "x1", "beishunumber": 2.9, "goldstr": "10", "goldnumber": 10, "picpath": "a.png", "scal": 0.5},
      {"beishustr": "x3", "beishunumber": 3, "goldstr": "25", "goldnumber": 25, "picpath": "b.png", "scal": 1},
      {"beishustr": "x5", "beishunumber": -1.5, "goldstr": "40", "goldnumber": 40, "picpath": "c.png", "scal": 1}],
    "skillth": 0}],
  "selectedskill": {"first": 0, "fscal": 0.8, "second": 1, "sscal": 0.9, "three": 2, "tscal": 1.0},
  "goalmaps": [{"key": "ice", "name": "goal_ice", "picpath": "g.png", "scal": 1, "armscal": 0.7, "delay": 0.2,
                "static": "idle", "fly": "fly", "collect": "got", "remove": "gone", "armpath": "g.ExportJson"}],
  "mainadd5": {"goldnumber": 10, "addbubblenum": 5},
  "scrollviewbg": [{"page": 1, "bgpath": "bg1.png"}, {"page": 2, "bgpath": "bg2.png"}],
  "scrollmenupic": [{"starnumber": 1, "picpath": "s1.png"}, {"starnumber": 3, "picpath": "s3.png"}],
  "scoreparam": [{"socre": 50, "setcolor": true, "colorr": 255, "colorg": 10, "colorb": 0, "displaytime": 0.8,
                  "ydistance": 40, "scalx": 1, "scaly": 1, "atlaspng": "digits.png", "width": 20, "height": 30}],
  "lavebubblecolor": [{"num": 5, "colorr": 255, "colorg": 0, "colorb": 0, "scalx": 1.2, "scaly": 1.2}],
  "ComboArmParam": [{"num": 3, "current": true, "armname": "combo", "displayname": "play", "persetx": 0.5, "persety": 0.6}]
})";

TEST_F(Configuration, ReadsTheFile) {
    res.write("UI/ui_cfg.json", kConfig);
    config()->InitUiConfig("UI/ui_cfg.json");
    auto* c = config();
    EXPECT_TRUE(c->debug);
    EXPECT_EQ(c->initgold, 200);
    EXPECT_EQ(c->levelCount, 3);
    ASSERT_EQ(c->initskill.size(), 2u);
    EXPECT_EQ(c->initskill[1].skillth, 2);
    ASSERT_EQ(c->skillitems.size(), 1u);
    EXPECT_EQ(c->skillitems[0].param[0].beishunumber, 2);  // truncated toward zero
    EXPECT_EQ(c->skillitems[0].param[2].beishunumber, -1);
    EXPECT_EQ(c->skillitems[0].param[1].picpath, "b.png");
    // Slots count from 1: slot 2 reads "second" and "sscal", slot 3 reads "three".
    EXPECT_FLOAT_EQ(c->selectedskill.scaleOf(2), 0.9f);
    EXPECT_EQ(c->selectedskill.skillOf(3), 2);
    EXPECT_EQ(c->selectedskill.skillOf(4), -1) << "a slot the table does not have";
    ASSERT_EQ(c->goalmaps.size(), 1u);
    // The JSON key is "static", a C++ keyword, so the member has a different name.
    EXPECT_EQ(c->goalmaps[0].staticName, "idle");
    EXPECT_FLOAT_EQ(c->goalmaps[0].armscal, 0.7f);
    EXPECT_EQ(c->mainadd5.goldnumber, 10);
    // The text has no member of this name, and its "addbubblenum" is 5, so the 3 does not come
    // from either.
    EXPECT_EQ(c->addThreeBubbleNum, 3);
    EXPECT_TRUE(c->scoreparam[0].setcolor);
    EXPECT_EQ(c->scoreparam[0].atlaspng, "digits.png");
    EXPECT_TRUE(c->ComboArmParam[0].current);
    // A list the file leaves out reads as empty and does not fail the load.
    EXPECT_TRUE(c->bigscoreparam.empty());
}

TEST_F(Configuration, LookupsFallBackAsTheScreensExpect) {
    res.write("UI/ui_cfg.json", kConfig);
    config()->InitUiConfig("UI/ui_cfg.json");
    EXPECT_TRUE(config()->getHaveGuid(4));
    EXPECT_FALSE(config()->getHaveGuid(2));
    // The lookup goes by the entry's "level", not its position: level 4 is the second entry.
    EXPECT_EQ(config()->getGuidPicArray(4).picarray[0].noticestr, "Gems");
    EXPECT_EQ(config()->getGuidPicArray(2).level, 1); // no tutorial: the first one
    EXPECT_EQ(config()->getScrollViewBg(2), "bg2.png");
    EXPECT_EQ(config()->getScrollViewBg(9), "bg2.png"); // beyond the list: the last page
    EXPECT_EQ(config()->getScrollMenuPic(3), "s3.png");
    // The two picture lookups fall back in opposite directions: a page past the end gets the last
    // background, an unlisted star count gets the first menu picture.
    EXPECT_EQ(config()->getScrollMenuPic(2), "s1.png"); // unlisted: the first entry
}

TEST_F(Configuration, EmptyConfigurationWhenTheRootIsNoObject) {
    // The first text is valid JSON with good members inside an array; they must not be picked up
    // from there.
    for (const char* text : {"[{\"debug\": true, \"initgold\": 5}]", "not json", ""}) {
        res.write("UI/ui_cfg.json", kConfig);
        // A full configuration is loaded first in each round, so the blanks checked below prove
        // that the failed load cleared it.
        config()->InitUiConfig("UI/ui_cfg.json");
        res.write("UI/ui_cfg.json", text);
        config()->InitUiConfig("UI/ui_cfg.json");
        EXPECT_FALSE(config()->debug) << text;
        EXPECT_EQ(config()->initgold, 0) << text;
        EXPECT_TRUE(config()->shop.empty()) << text;
        // With no tutorials at all there is no first entry to fall back on, so the lookup must
        // return a blank one and not index an empty list.
        EXPECT_EQ(config()->getGuidPicArray(1).picarray.size(), 0u) << text;
        EXPECT_EQ(config()->getScrollViewBg(1), "") << text;
    }
    res.remove("UI/ui_cfg.json");
    config()->InitUiConfig("UI/ui_cfg.json");
    EXPECT_EQ(config()->levelCount, 0);
}

TEST_F(Configuration, LoadingTwiceReplacesTheLists) {
    res.write("UI/ui_cfg.json", kConfig);
    config()->InitUiConfig("UI/ui_cfg.json");
    config()->InitUiConfig("UI/ui_cfg.json");
    // Appending instead of replacing would give 4 here, and the nested picture list is checked for
    // the same reason.
    EXPECT_EQ(config()->initskill.size(), 2u);
    EXPECT_EQ(config()->guid_param.size(), 2u);
    EXPECT_EQ(config()->guid_param[0].picarray.size(), 2u);
}

TEST_F(Configuration, WrongTypedMembersReadAsEmptyValuesWithOneLogLine) {
    res.write("UI/ui_cfg.json", R"({
      "debug": 1, "initgold": "200", "levelCount": 2.5, "initskill": {"skillth": 0},
      "shop": [7, {"goldnumber": "550", "price": "cheap", "pricestr": 3}],
      "skillitems": [{"param": [{"beishunumber": "2"}, {"goldnumber": 9}], "skillth": 1},
                     {"param": [{"goldnumber": 1}, {"goldnumber": 2}, {"goldnumber": 3}, {"goldnumber": 4}]}],
      "selectedskill": [1, 2], "mainadd5": {"goldnumber": {}}})");
    shell_test::LogCapture log;
    config()->InitUiConfig("UI/ui_cfg.json");
    auto* c = config();
    EXPECT_FALSE(c->debug);
    EXPECT_EQ(c->initgold, 0);
    // 2.5 is refused here, not cut to 2, while a tier's "beishunumber" of 2.9 reads as 2:
    // whole-number members do not all treat fractions alike.
    EXPECT_EQ(c->levelCount, 0);
    EXPECT_TRUE(c->initskill.empty());
    // The bare 7 is dropped, not kept as a blank pack, so the object after it becomes entry 0.
    ASSERT_EQ(c->shop.size(), 1u);
    EXPECT_EQ(c->shop[0].goldnumber, 0);
    EXPECT_FLOAT_EQ(c->shop[0].price, 0.f);
    EXPECT_EQ(c->shop[0].pricestr, "");
    ASSERT_EQ(c->skillitems.size(), 2u);
    EXPECT_EQ(c->skillitems[0].param[0].beishunumber, 0);
    EXPECT_EQ(c->skillitems[0].param[1].goldnumber, 9);
    EXPECT_EQ(c->skillitems[0].param[2].goldnumber, 0); // fewer tiers: the rest stay blank
    EXPECT_EQ(c->skillitems[1].param[2].goldnumber, 3); // more tiers: the first three
    // Slot 2 exists and holds 0, unlike a slot outside the table, which gives -1. The slots are
    // filled in even when the member has the wrong type.
    EXPECT_EQ(c->selectedskill.skillOf(2), 0) << "a list that is no object reads as zeros";
    EXPECT_EQ(c->selectedskill.slots.size(), static_cast<size_t>(SkillTable::BOOSTER_SLOTS));
    EXPECT_EQ(c->mainadd5.goldnumber, 0);
    // Many members are wrong, but only one line names the file, so a badly damaged file cannot
    // flood the log.
    EXPECT_EQ(log.count("UI/ui_cfg.json"), 1);
}

TEST_F(Configuration, HardLevelsAreDistinctLevelNumbersWithinTheLevelCount) {
    struct Case {
        const char* list; // the "hardLevels" member as written, or "" for none
        // Compared in order: the list keeps the file's order, as [4, 2] shows, and a repeated
        // level keeps its first place.
        std::vector<int> expected;
        bool logged;
    };
    const Case cases[] = {
        {"", {}, false},                            // optional: no list, no hard level
        {"[4, 2]", {4, 2}, false},
        {"[0, 5, 6, -1]", {5}, true},               // outside 1..levelCount (5)
        {"[2, 2, 3]", {2, 3}, true},                // listed twice
        {"[1.5, \"3\", null, 3]", {3}, true},       // not whole numbers
        {"[1, 2, 3, 4, 5, 1, 2, 3, 4, 5, 1]", {1, 2, 3, 4, 5}, true}, // never more than the level count
        {"{\"a\": 1}", {}, true},                   // not a list
    };
    for (const Case& c : cases) {
        std::string text = R"({"levelCount": 5)";
        // The empty string leaves the member out altogether, which must not be logged, unlike a
        // member that is present but not a list.
        if (*c.list) text += std::string(R"(, "hardLevels": )") + c.list;
        text += "}";
        shell_test::LogCapture log;
        // All cases load into one instance, so the last one, which expects nothing, also shows
        // that the five levels of the case before it are gone.
        config()->loadConfigText(text, "UI/ui_cfg.json");
        EXPECT_EQ(config()->hardLevels, c.expected) << c.list;
        // One line for the list however many entries are bad: [0, 5, 6, -1] has three and still
        // logs once.
        EXPECT_EQ(log.count("hardLevels"), c.logged ? 1 : 0) << c.list;
        // Levels 0 and 6 lie just outside the allowed 1 to 5, so both ends are probed.
        for (int level = 0; level <= 6; ++level)
            EXPECT_EQ(config()->isHardLevel(level),
                      std::find(c.expected.begin(), c.expected.end(), level) != c.expected.end())
                << c.list << " level " << level;
    }
}

TEST_F(Configuration, CountsLevelFilesOnceUpToTheFirstGap) {
    EXPECT_EQ(config()->getMaxConfigLevel(), -1); // nothing counted yet, no format
    // Level 4 is left out on purpose: the count goes up from 1 and stops there, so file 5 is not
    // reached and the answer is 3.
    for (int n : {1, 2, 3, 5}) res.write("LeveMesag/Level_" + std::to_string(n) + ".json", "{}");
    EXPECT_EQ(config()->getMaxConfigLevel("LeveMesag/Level_%d.json"), 3);
    res.write("LeveMesag/Level_4.json", "{}");
    EXPECT_EQ(config()->getMaxConfigLevel(), 3); // cached
    // Passing the format again does not recount either; only a new instance sees the added file.
    EXPECT_EQ(config()->getMaxConfigLevel("LeveMesag/Level_%d.json"), 3);

    UiConfigDec::destroyInstance();
    // A count that finds nothing gives 0, which differs from the -1 of a count not yet made.
    EXPECT_EQ(config()->getMaxConfigLevel("Missing/Level_%d.json"), 0);
    UiConfigDec::destroyInstance();
    res.write("LeveMesag/Level.json", "{}");
    EXPECT_EQ(config()->getMaxConfigLevel("LeveMesag/Level.json"), 1); // a name without a number ends the count
    UiConfigDec::destroyInstance();
    // For 1, "%x" would print the same name as "%d", and that file exists, so the 0 shows that
    // only "%d" is accepted as the place for the number.
    EXPECT_EQ(config()->getMaxConfigLevel("LeveMesag/Level_%x.json"), 0);
}

} // namespace
