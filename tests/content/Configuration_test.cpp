// The configuration as the game reads it: every picture it names exists, digit atlases have the
// glyph cells the configuration gives, and the animations and movements it names are defined.
#include <gtest/gtest.h>

#include "ContentFiles.h"
#include "data/GoalTable.h"
#include "data/UiConfigDec.h"

using namespace content_check;

namespace {

// Loads UI/ui_cfg.json through the game's own reader and tests the result against the resource
// tree, the armature list and the compiled-in skill and goal tables. Each test starts with
// config(), which reads the file again into the shared UiConfigDec instance, so no test relies on
// another having run. EXPECT reports single entries and lets the loops go on, while ASSERT guards
// what later lines dereference or index and lists that would pass unseen if empty.
constexpr int kAtlasGlyphs = 11;  // "0123456789:"

// The glyph cells lie side by side in one row, so a cell of 42 x 60 needs a picture of exactly 462
// x 60. The ASSERT leaves only this helper, and the caller goes on to the next atlas.
void expectAtlas(const std::string& picture, int glyphWidth, int glyphHeight) {
    int w = 0, h = 0;
    ASSERT_TRUE(pngSize(picture, w, h)) << picture << " is missing or not a PNG";
    EXPECT_EQ(h, glyphHeight) << picture;
    EXPECT_EQ(w, glyphWidth * kAtlasGlyphs) << picture << ": glyph width " << glyphWidth;
}

UiConfigDec& config() {
    UiConfigDec* cfg = UiConfigDec::getInstance();
    cfg->InitUiConfig("UI/ui_cfg.json");
    return *cfg;
}

}  // namespace

TEST(ContentConfiguration, DigitAtlasesMatchTheirGlyphCells) {
    const UiConfigDec& cfg = config();
    ASSERT_FALSE(cfg.scoreparam.empty());
    ASSERT_FALSE(cfg.bigscoreparam.empty());
    for (const auto& s : cfg.scoreparam) expectAtlas(s.atlaspng, s.width, s.height);
    for (const auto& s : cfg.bigscoreparam) expectAtlas(s.atlaspng, s.width, s.height);
    expectAtlas(cfg.lavebubbleparam.atlaspng, cfg.lavebubbleparam.width, cfg.lavebubbleparam.height);
    ASSERT_FALSE(cfg.ComboFont.empty());
    for (const auto& f : cfg.ComboFont) expectAtlas(f.picpath, f.width, f.heigh);
    // Atlases whose cells the game fixes in code.
    expectAtlas("UI/UI/font/font_game&level_03.png", 42, 60);
    expectAtlas("MasterMap/coins_reward/coins_font.png", 43, 60);
}

TEST(ContentConfiguration, EveryNamedPictureExists) {
    const UiConfigDec& cfg = config();
    // Paths from the different lists are gathered first, so that one loop reports every missing
    // one.
    std::vector<std::string> pictures;
    ASSERT_GE(cfg.skillitems.size(), 3u);
    for (const auto& s : cfg.skillitems)
        for (const auto& tier : s.param) pictures.push_back(tier.picpath);
    for (const auto& g : cfg.goalmaps) pictures.push_back(g.picpath);
    for (const auto& b : cfg.scrollviewbg) pictures.push_back(b.bgpath);
    for (const auto& p : cfg.scrollmenupic) pictures.push_back(p.picpath);
    for (const auto& p : pictures) EXPECT_TRUE(exists(p)) << p;
}

TEST(ContentConfiguration, GoalAndComboAnimationsAreDefined) {
    const UiConfigDec& cfg = config();
    ASSERT_FALSE(cfg.goalmaps.empty());
    for (const auto& g : cfg.goalmaps) {
        SCOPED_TRACE("goal " + g.key);
        EXPECT_TRUE(exists(g.armpath)) << g.armpath;
        // The armature is searched by name with no file given; the existence of armpath is a
        // separate check.
        const ArmatureInfo* a = findArmature(g.name);
        ASSERT_NE(a, nullptr) << g.name;
        for (const auto& m : {g.staticName, g.fly, g.collect, g.remove}) EXPECT_TRUE(a->movements.count(m)) << m;
        // Events are stored as pairs of movement and event, so an "end" raised by another movement
        // does not satisfy this.
        EXPECT_TRUE(a->events.count({g.collect, "end"})) << "the goal item waits for \"end\" to leave";
        EXPECT_GT(g.armscal, 0.f);
    }
    ASSERT_FALSE(cfg.ComboArm.empty());
    for (const auto& c : cfg.ComboArm) EXPECT_TRUE(exists(c.armpath)) << c.armpath;
    ASSERT_FALSE(cfg.ComboFontParam.empty());
    for (const auto& p : cfg.ComboFontParam) {
        const ArmatureInfo* a = findArmature(p.armname);
        ASSERT_NE(a, nullptr) << p.armname;
        EXPECT_TRUE(a->bones.count(p.exchangebone)) << p.exchangebone;
        EXPECT_TRUE(a->movements.count(p.displayname)) << p.displayname;
        // `th` ties a combo text to its font: at least one ComboFont entry must carry the same
        // value.
        bool styled = false;
        for (const auto& f : cfg.ComboFont) styled |= f.th == p.th;
        EXPECT_TRUE(styled) << "no ComboFont of style " << p.th;
    }
    ASSERT_FALSE(cfg.ComboArmParam.empty());
    for (const auto& p : cfg.ComboArmParam) {
        const ArmatureInfo* a = findArmature(p.armname);
        ASSERT_NE(a, nullptr) << p.armname;
        EXPECT_TRUE(a->movements.count(p.displayname)) << p.displayname;
        // Required in addition to displayname. The name is built from the armature's, so an
        // armature "x" must have a movement "x_add".
        EXPECT_TRUE(a->movements.count(p.armname + "_add")) << p.armname << "_add";
    }
}

TEST(ContentConfiguration, EconomyAndTutorialsAreComplete) {
    const UiConfigDec& cfg = config();
    EXPECT_GT(cfg.initgold, 0);
    EXPECT_EQ(cfg.shop.size(), 5u) << "one entry per store product";
    for (const auto& s : cfg.shop) EXPECT_GT(s.goldnumber, 0);
    const int skills = static_cast<int>(cfg.skillitems.size());
    for (int i = 0; i < skills; ++i) {
        // An entry's position must equal its skill number, because the checks below index
        // skillitems directly by a row's skill.
        EXPECT_EQ(cfg.skillitems[static_cast<size_t>(i)].skillth, i);
        for (const auto& tier : cfg.skillitems[static_cast<size_t>(i)].param) {
            EXPECT_GT(tier.beishunumber, 0);
            EXPECT_GT(tier.goldnumber, 0);
            // atoi stops at the first character that is no digit and gives 0 for text that does
            // not start with a number, which cannot match the positive goldnumber expected above.
            EXPECT_EQ(std::atoi(tier.goldstr.c_str()), tier.goldnumber) << "the shop enables a tier by its shown price";
        }
    }
    // The game reads each slot's skill by its row of the skill table, which the content tool
    // wrote it from.
    auto sameAsTable = [&](const SKILLSHOW& show, const auto& rows, const char* list) {
        // A failed ASSERT leaves only the lambda, so a wrong slot count in the first list does not
        // keep the second from being checked.
        ASSERT_EQ(show.slots.size(), std::size(rows)) << list;
        for (const SkillSlotRow& row : rows) {
            SCOPED_TRACE(std::string(list) + " slot " + std::to_string(row.slot));
            EXPECT_EQ(show.skillOf(row.slot), row.skill);
            EXPECT_FLOAT_EQ(show.scaleOf(row.slot), static_cast<float>(row.iconScale));
            // Both bounds are asserted before the skill number is used as an index two lines on.
            ASSERT_GE(row.skill, 0);
            ASSERT_LT(row.skill, skills);
            // The row's picture is compared with that of the skill's first tier.
            EXPECT_EQ(cfg.skillitems[static_cast<size_t>(row.skill)].param[0].picpath, row.picture);
        }
    };
    sameAsTable(cfg.mainskill, SkillTable::HUD, "mainskill");
    sameAsTable(cfg.selectedskill, SkillTable::BOOSTERS, "selectedskill");
    // Skill numbers count from 0, so with three skills the highest one allowed is 2.
    for (const auto& i : cfg.initskill) EXPECT_LT(i.skillth, skills);
    for (const auto& n : cfg.buy_notice) EXPECT_LT(n.skillth, skills);
    // As sets, several notices for one goal type count once. The comparison fails both for a goal
    // without a notice and for a notice whose type is not in the goal table.
    std::set<int> noticed;
    for (const auto& n : cfg.selected_notice) noticed.insert(n.leveltype);
    std::set<int> goalTypes;
    for (const GoalTypeRow& row : GoalTable::rows()) goalTypes.insert(row.type);
    EXPECT_EQ(noticed, goalTypes) << "the level start dialog has a notice for each goal";
    ASSERT_FALSE(cfg.lavebubblecolor.empty());
    // Only the last entry is tested, and back() needs the list to be non-empty, as asserted just
    // above.
    EXPECT_GT(cfg.lavebubblecolor.back().num, 1000) << "the last shots-left colour covers any count";
    EXPECT_TRUE(cfg.getHaveGuid(1)) << "the first level teaches aiming";
    for (const auto& g : cfg.guid_param) {
        EXPECT_FALSE(g.picarray.empty()) << "level " << g.level;
        for (const auto& page : g.picarray) EXPECT_FALSE(page.picname.empty());
    }
}
