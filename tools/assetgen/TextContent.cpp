// Catalogues, configuration, map chapters, sound list, map points and shape files.
#include "TextContent.h"

#include "JarShapes.h"
#include "Palette.h"
#include "SoundList.h"
#include "levels/Chapters.h"

#include "data/SkillTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// Joins the cells with commas and does no quoting, so a cell must not hold a comma or a line
// break; the gem's comment text uses a semicolon for that reason. An empty cell still keeps its
// column: "a", "", "b" gives "a,,b".
std::string csvLine(const std::vector<std::string>& cells) {
    std::string s;
    for (size_t i = 0; i < cells.size(); ++i) s += (i ? "," : "") + cells[i];
    return s + "\n";
}

// Writes the three catalogue tables and returns how many of them failed, 0 to 3. Every row has to
// give its cells in the order and number of its header, since csvLine checks neither.
int catalogues(const std::string& root) {
    // Circle.csv: key, colorId, armatureName, name, score, shape, spare, spare, displayMode,
    // armatureFile, armatureFileCount, kind, spare, comment.
    std::string bubbles = csvLine({"key", "colorId", "armatureName", "name", "score", "shape", "spare6", "spare7",
                                   "displayMode", "armatureFile", "armatureFileCount", "kind", "spare12", "comment"});
    // Ordinary bubbles: 5 points and kind 0. The armature name also serves as folder and file
    // name, so the path follows from the colour's entry alone.
    for (const auto& c : bubbleColors()) {
        const std::string arm = bubbleArmature(c);
        bubbles += csvLine({c.key, std::to_string(c.colorId), arm, c.english, "5", "circle", "", "", "0",
                            "qev_bubble/" + arm + "/" + arm + ".ExportJson", "0", "0", "", c.english + " bubble"});
    }
    // Special kinds have colorId 0 and bring their own kind number. The score depends on that
    // number: kind 1 gives 20, kind 4 gives 300 and the others give 0.
    for (const auto& s : specialKinds()) {
        const std::string score = s.kind == 1 ? "20" : s.kind == 4 ? "300" : "0";
        bubbles += csvLine({s.key, "0", s.armature, s.english, score, "circle", "", "", "0",
                            "qev_bubble/" + s.armature + "/" + s.armature + ".ExportJson", "0", std::to_string(s.kind), "",
                            s.english + " bubble"});
    }
    // The gem: one numbered animation file per colour, the cell colour picks the animation.
    bubbles += csvLine({kGemKey, "0", kGemArmaturePattern, "gem", "0", "gem", "", "", "1", kGemFilePattern,
                        std::to_string(bubbleColors().size()), "6", "", "gem over seven cells; its colour is the cell colour"});
    int failures = writeTextFile(root, "DataCSV/Circle.csv", bubbles) ? 0 : 1;

    // The tile and cloud tables share this header, so a column added here has to be filled in both
    // rows below.
    const std::string tileHeader = csvLine({"key", "name", "armatureName", "spare3", "spare4", "spare5", "armatureFile", "armatureFileCount", "value"});
    std::string down = tileHeader + csvLine({kTileKey, "star tile", kTileArmature, "", "", "", "qev_star/qev_star.ExportJson", "0", "1"});
    failures += writeTextFile(root, "DataCSV/CircleDown.csv", down) ? 0 : 1;
    std::string up = tileHeader + csvLine({kCloudKey, "cloud cover", kCloudArmature, "", "", "", "qev_bubble/qev_yunduo/qev_yunduo.ExportJson", "0", "1"});
    failures += writeTextFile(root, "DataCSV/CircleUp.csv", up) ? 0 : 1;
    return failures;
}

// Places the levels on a winding path up each page, from positions that repeat every eight levels.
// The number of rows follows the level plans, so added levels get their points without a change
// here.
int mapPoints(const std::string& root) {
    // One row per level: x and y on a 1280-high page (y downward), a spare column, the page.
    std::string s = csvLine({"level", "x", "y", "spare", "page"});
    const int perPage = 8;
    for (int level = 1; level <= levelFileCount(); ++level) {
        // i is the place on the page, 0 to 7, and pages count from 1: level 8 gives i 7 on page 1,
        // level 9 gives i 0 on page 2.
        const int i = (level - 1) % perPage;
        const int page = (level - 1) / perPage + 1;
        // Even places lie on the left, odd ones on the right, and i % 4 shifts them so that the
        // path is not a plain zigzag: x runs 200, 490, 280, 430 and then repeats.
        const int x = i % 2 == 0 ? 200 + (i % 4) * 40 : 520 - (i % 4) * 30;
        // Since y counts downward, the first level of a page is at the bottom: i 0 gives 1160 and
        // i 7 gives 180. More than eight steps of 140 would run off the top of the page.
        const int y = 1160 - i * 140;
        s += csvLine({std::to_string(level), std::to_string(x), std::to_string(y), "0", std::to_string(page)});
    }
    return writeTextFile(root, "DataCSV/Point.csv", s) ? 0 : 1;
}

// Turns the sound list into rows under "soundUrl", each switched on by "open". The length in
// seconds goes into "timepiece".
int soundTable(const std::string& root) {
    Json list = Json::array();
    for (const auto& e : soundList()) {
        list.push(Json::object({{"open", true}, {"name", e.name}, {"path", e.path}, {"timepiece", e.seconds}}));
    }
    return writeTextFile(root, "voice/voice.json", Json::object({{"soundUrl", list}}).dump()) ? 0 : 1;
}

// One shop offer for a skill. The price is written as text and as a number from the same argument,
// so the two agree; qty and n are separate, and the caller keeps them in step, as in "x3" and 3.
Json skillTier(const std::string& qty, int n, int price, const std::string& pic, double scale) {
    return Json::object({{"beishustr", qty}, {"beishunumber", n}, {"goldstr", std::to_string(price)}, {"goldnumber", price},
                         {"picpath", pic}, {"scal", scale}});
}

// One row of score text style. The limit goes into the member spelled "socre", and the single
// scale fills both "scalx" and "scaly", so the text is not stretched. w and h are written as the
// size that goes with the atlas picture.
Json scoreStyle(int upTo, bool tint, int r, int g, int b, double time, double rise, double scale,
                const std::string& atlas, int w, int h) {
    return Json::object({{"socre", upTo}, {"setcolor", tint}, {"colorr", r}, {"colorg", g}, {"colorb", b},
                         {"displaytime", time}, {"ydistance", rise}, {"scalx", scale}, {"scaly", scale},
                         {"atlaspng", atlas}, {"width", w}, {"height", h}});
}

/// Three lines of the longest tutorial text at this size fit between the page's picture and the
/// top of its panel.
constexpr int TUTORIAL_TEXT_SIZE = 27;

// One tutorial page: the picture's widget name, the text size and the text. configuration() puts
// such pages into a "picarray" in the order in which they are listed.
Json guidePage(const std::string& pic, int size, const std::string& text) {
    return Json::object({{"picname", pic}, {"fontsize", size}, {"noticestr", text}});
}

// The map's chapters: name, idea and level range of each, in map order.
int mapChapters(const std::string& root) {
    Json list = Json::array();
    for (const ChapterPlan& c : chapterPlans())
        list.push(Json::object({{"name", c.name}, {"idea", c.idea}, {"first", c.first}, {"last", c.last}}));
    return writeTextFile(root, "UI/map_chapters.json", Json::object({{"chapters", list}}).dump()) ? 0 : 1;
}

// Builds the whole of ui_cfg.json as one object, whose members appear in the order of the set
// calls. Parts of it are derived from the skill table, the bubble colours and the level plans, so
// a change in those tables changes this file too.
int configuration(const std::string& root) {
    Json cfg = Json::object();
    cfg.set("debug", false);
    cfg.set("initgold", 200);
    cfg.set("levelCount", levelFileCount());
    // The hard levels come from the win rates in the tuning table, so new tuning results can
    // change this list without any change to the plans.
    Json hard = Json::array();
    for (int level : hardLevels()) hard.push(level);
    cfg.set("hardLevels", hard);
    // Every skill slot's row, by skill number (its index in "skillitems").
    std::vector<const SkillSlotRow*> slotRows;
    // The list holds the addresses of the table's own rows. The loop variable has to stay a
    // reference: with a copy, the pointers would outlive what they point to.
    for (const SkillSlotRow& r : SkillTable::HUD) slotRows.push_back(&r);
    for (const SkillSlotRow& r : SkillTable::BOOSTERS) slotRows.push_back(&r);
    // HUD and booster rows are joined in table order first; the sort puts them in order of skill
    // number. Position and number then agree as long as the numbers run from 0 without gaps or
    // repeats, which nothing here checks.
    std::sort(slotRows.begin(), slotRows.end(), [](const SkillSlotRow* a, const SkillSlotRow* b) { return a->skill < b->skill; });
    Json initskill = Json::array();
    // Starting stock of each skill. The rows carry the skill number themselves, in addition to
    // standing in its order.
    for (const SkillSlotRow* r : slotRows) initskill.push(Json::object({{"skillth", r->skill}, {"num", r->startStock}}));
    cfg.set("initskill", initskill);

    // Tutorial pages: the picture names are Image widgets of "UI/guidUi_1.json";
    // "guid_finger" shows the pointing finger and waits for the first shot.
    Json guides = Json::array();
    // Each entry ties a list of pages to one level number. Levels 1 and 2 end on "guid_finger", so
    // their text pages come before the wait for the shot.
    guides.push(Json::object({{"picarray", Json::array({guidePage("guid_pic_aim", TUTORIAL_TEXT_SIZE, "Touch above the launcher and drag to aim. Lift your finger to shoot!"),
                                                         guidePage("guid_finger", TUTORIAL_TEXT_SIZE, "")})},
                              {"level", 1}}));
    guides.push(Json::object({{"picarray", Json::array({guidePage("guid_pic_match", TUTORIAL_TEXT_SIZE, "Hit bubbles of the same colour: three or more in a group pop!"),
                                                         guidePage("guid_pic_drop", TUTORIAL_TEXT_SIZE, "Bubbles cut loose from the top drop into the jars for big points."),
                                                         guidePage("guid_finger", TUTORIAL_TEXT_SIZE, "")})},
                              {"level", 2}}));
    guides.push(Json::object({{"picarray", Json::array({guidePage("guid_pic_swap", TUTORIAL_TEXT_SIZE, "Tap the launcher to swap your bubble with the waiting one.")})},
                              {"level", 3}}));
    // The star and gem pages open the first level with that goal.
    guides.push(Json::object({{"picarray", Json::array({guidePage("guid_pic_tile", TUTORIAL_TEXT_SIZE, "Pop the bubbles over the gold stars to free every star!")})},
                              {"level", firstLevelWithGoal(0)}}));
    // Goal type 2 is the gem goal and 0 the star goal, the same numbers as "leveltype" in
    // "selected_notice" below. If no plan has the goal, firstLevelWithGoal returns 0, which is no
    // level's number, as levels count from 1.
    guides.push(Json::object({{"picarray", Json::array({guidePage("guid_pic_gem", TUTORIAL_TEXT_SIZE, "Shoot the gem with its own colour to break it. Another colour repaints it.")})},
                              {"level", firstLevelWithGoal(2)}}));
    guides.push(Json::object({{"picarray", Json::array({guidePage("guid_pic_skill", TUTORIAL_TEXT_SIZE, "Stuck? Tap a skill below: bomb, fireball or rainbow bubble.")})},
                              {"level", 6}}));
    cfg.set("guid_param", guides);

    Json shop = Json::array();
    // The price stands here twice, as text and as a number, and both have to be changed together.
    // The percentage is the gain in coins over the first pack's rate of about 100 a dollar: $4.99
    // would give 500, the pack gives 600, hence +20%; $19.99 gives 2800 instead of 2000, hence
    // +40%.
    const struct { const char* price; double value; int coins; const char* discount; } packs[] = {
        {"$0.99", 0.99, 100, ""}, {"$4.99", 4.99, 600, "+20%"}, {"$9.99", 9.99, 1300, "+30%"},
        {"$19.99", 19.99, 2800, "+40%"}, {"$49.99", 49.99, 7500, "+50%"}};
    for (const auto& p : packs)
        shop.push(Json::object({{"pricestr", p.price}, {"price", p.value}, {"goldstr", std::to_string(p.coins)},
                                {"goldnumber", p.coins}, {"discountstr", p.discount}}));
    cfg.set("shop", shop);

    // The skills of the HUD's slots and of the level start dialog's (the boosters), from the
    // skill table: each with its three shop tiers.
    Json items = Json::array();
    // Goes through the sorted rows again, so that an entry's index here is its skill number. The
    // three tiers sell 1, 3 and 9 pieces with the same picture, drawn larger for the larger packs
    // (0.8, 0.9, 1.0).
    for (const SkillSlotRow* r : slotRows)
        items.push(Json::object({{"param", Json::array({skillTier("x1", 1, r->price1, r->picture, 0.8), skillTier("x3", 3, r->price3, r->picture, 0.9),
                                                       skillTier("x9", 9, r->price9, r->picture, 1.0)})},
                                 {"skillth", r->skill}}));
    cfg.set("skillitems", items);
    // Flattens the rows into one object: each row adds two members, the skill number and the icon
    // scale, under key names taken from the row itself. Those key names must therefore differ
    // between the rows of one table.
    auto slotList = [](const auto& rows) {
        Json o = Json::object();
        for (const SkillSlotRow& r : rows) {
            o.set(r.skillKey, r.skill);
            o.set(r.scaleKey, r.iconScale);
        }
        return o;
    };
    cfg.set("selectedskill", slotList(SkillTable::BOOSTERS));
    cfg.set("mainskill", slotList(SkillTable::HUD));

    Json goals = Json::array();
    // Adds one goal entry and derives its four animation names from the armature name: "qev_star"
    // gives "qev_star_Static", "qev_star_Fly", "qev_star_Collect" and "qev_star_Remove".
    auto goal = [&](const std::string& key, const std::string& arm, const std::string& pic, double scal, double armscal,
                    const std::string& armpath) {
        goals.push(Json::object({{"key", key}, {"name", arm}, {"picpath", pic}, {"scal", scal}, {"armscal", armscal},
                                 {"delay", 0.5}, {"static", arm + "_Static"}, {"fly", arm + "_Fly"},
                                 {"collect", arm + "_Collect"}, {"remove", arm + "_Remove"}, {"armpath", armpath}}));
    };
    goal(kTileKey, kTileArmature, "MasterMap/ui/goal_tile.png", 0.8, 0.9, "qev_star/qev_star.ExportJson");
    // One goal for each ordinary colour, with the key and the animation path that catalogues()
    // writes to Circle.csv. A colour added to the palette gets its goal here by itself, but it
    // also needs a "goal_" picture named after its pinyin stem.
    for (const auto& c : bubbleColors()) {
        const std::string arm = bubbleArmature(c);
        goal(c.key, arm, "MasterMap/ui/goal_" + c.pinyin + ".png", 0.8, 0.9, "qev_bubble/" + arm + "/" + arm + ".ExportJson");
    }
    // A gem goal flies the catalogue's animation name itself, which the first gem file defines.
    goal(kGemKey, kGemArmaturePattern, "MasterMap/ui/goal_gem.png", 0.8, 0.42, "qev_baoshi/qev_baoshi_1/qev_baoshi_1.ExportJson");
    cfg.set("goalmaps", goals);

    cfg.set("mainadd5", Json::object({{"goldnumber", 10}, {"addbubblenum", 3}}));
    cfg.set("scrollviewbg", Json::array({Json::object({{"page", 1}, {"bgpath", "MasterMap/bg_game&level&main.jpg"}}),
                                         Json::object({{"page", 2}, {"bgpath", "MasterMap/bg_main.jpg"}})}));
    Json menuPics = Json::array();
    // One row for each star count from 0 to 3. level_star2.png is the picture for no stars, and
    // level_star1.png serves one, two and three.
    for (int s = 0; s <= 3; ++s)
        menuPics.push(Json::object({{"starnumber", s}, {"picpath", s == 0 ? "MasterMap/level_star2.png" : "MasterMap/level_star1.png"}}));
    cfg.set("scrollmenupic", menuPics);

    const std::string small = "MasterMap/font/num_score.png", big = "MasterMap/font/num_bigscore.png";
    // The rows go from the lowest limit to the highest: 10, 40, 200, then 1000000, which lies far
    // above the others so that large scores have a row as well. Text grows, rises further and
    // turns from white to red along the way.
    cfg.set("scoreparam", Json::array({scoreStyle(10, true, 255, 255, 255, 0.8, 40, 1.0, small, 24, 34),
                                       scoreStyle(40, true, 255, 236, 120, 0.8, 50, 1.1, small, 24, 34),
                                       scoreStyle(200, true, 255, 170, 60, 0.9, 60, 1.2, small, 24, 34),
                                       scoreStyle(1000000, true, 255, 90, 90, 1.0, 70, 1.35, small, 24, 34)}));
    // Same layout for the big scores, but with the tint switched off: the colour numbers are still
    // written because scoreStyle writes them for each row.
    cfg.set("bigscoreparam", Json::array({scoreStyle(300, false, 255, 255, 255, 0.9, 60, 0.8, big, 34, 48),
                                          scoreStyle(600, false, 255, 255, 255, 1.0, 70, 0.95, big, 34, 48),
                                          scoreStyle(1000000, false, 255, 255, 255, 1.1, 80, 1.1, big, 34, 48)}));
    Json encourage = Json::array();
    // Praise words with the number each belongs to, rising from 3 over 5 to 8. Only number, word
    // and colour differ; time, rise, size and font are the same for all three.
    const struct { int num; const char* word; int r, g, b; } words[] = {{3, "Good!", 120, 230, 90}, {5, "Great!", 255, 200, 60}, {8, "Amazing!", 255, 110, 160}};
    for (const auto& w : words)
        encourage.push(Json::object({{"colorr", w.r}, {"colorg", w.g}, {"colorb", w.b}, {"displaytime", 1.2}, {"ydistance", 80.0},
                                     {"num", w.num}, {"str", w.word}, {"size", 56}, {"scalx", 1.0}, {"scaly", 1.0},
                                     {"fonttype", "DejaVuSans-Bold.ttf"}}));
    cfg.set("encourage", encourage);
    cfg.set("lavebubbleparam", Json::object({{"atlaspng", "MasterMap/font/num_shots.png"}, {"width", 32}, {"height", 46}, {"scal", 0.8}}));
    // Shots-left colours: red below 4, orange below 8, white otherwise.
    cfg.set("lavebubblecolor", Json::array({Json::object({{"num", 4}, {"colorr", 255}, {"colorg", 70}, {"colorb", 70}, {"scalx", 1.0}, {"scaly", 1.0}}),
                                            Json::object({{"num", 8}, {"colorr", 255}, {"colorg", 176}, {"colorb", 60}, {"scalx", 0.9}, {"scaly", 0.9}}),
                                            Json::object({{"num", 100000}, {"colorr", 255}, {"colorg", 255}, {"colorb", 255}, {"scalx", 0.8}, {"scaly", 0.8}})}));
    // The position in this array is the skill number, so the order must follow the skill table:
    // index 0 is the bomb, index 3 the fluff balls.
    const char* notices[] = {
        "Bomb: blasts every bubble around the cell where it lands.",
        "Fireball: burns straight through every bubble in its path.",
        "Rainbow: pops all the bubbles of the colour it touches near the bottom.",
        "Fluff balls: start the level with two fluff balls for bonus bounces.",
        "Five more shots for the next level.",
        "Double score: every popped bubble counts twice."};
    Json buy = Json::array();
    // The count of 6 is the length of the array above. Adding a notice means raising it too, and a
    // larger count than there are texts would read past the end.
    for (int s = 0; s < 6; ++s) buy.push(Json::object({{"skillth", s}, {"fontsize", 26}, {"noticestr", notices[s]}}));
    cfg.set("buy_notice", buy);
    cfg.set("selected_notice", Json::array({Json::object({{"leveltype", 0}, {"fontsize", 28}, {"noticestr", "Free every gold star under the bubbles!"}}),
                                            Json::object({{"leveltype", 1}, {"fontsize", 28}, {"noticestr", "Pop the bubbles shown to reach the goal!"}}),
                                            Json::object({{"leveltype", 2}, {"fontsize", 28}, {"noticestr", "Break the gems: hit them with their own colour!"}})}));
    // The same size 30 and colour 255, 240, 200 that gameUi in Layouts.cpp gives the
    // "main_level_l" label; change both for one look.
    cfg.set("mainlvparam", Json::object({{"fontsize", 30}, {"colorr", 255}, {"colorg", 240}, {"colorb", 200}, {"fonttype", "DejaVuSans-Bold.ttf"}}));
    // "th" is the number by which "ComboFontParam" names this font: the rows that comboNumber
    // makes below carry the same 1.
    cfg.set("ComboFont", Json::array({Json::object({{"th", 1}, {"width", 50}, {"heigh", 70}, {"picpath", "MasterMap/font/num_combo.png"}})}));
    // Makes one row for the combo count. Everything but the limit is fixed, so the rows for 2 and
    // 9999 look the same and differ in "num" alone.
    auto comboNumber = [](int num) {
        return Json::object({{"num", num}, {"armname", "qev_combo_num"}, {"exchangebone", "num"}, {"scalx", 1.0}, {"scaly", 1.0},
                             {"addstr", ""}, {"th", 1}, {"displayname", "qev_combo_num_show"}, {"persetx", 0.5}, {"persety", 0.6}});
    };
    cfg.set("ComboFontParam", Json::array({comboNumber(2), comboNumber(9999)}));
    cfg.set("ComboArm", Json::array({Json::object({{"th", 1}, {"armpath", "qev_effect/qev_combo/qev_combo.ExportJson"}})}));
    // The shown animation's name is derived from the armature: "qev_combo_flame" gives
    // "qev_combo_flame_hit". x and y are written as "persetx" and "persety", with values between 0
    // and 1 in the rows below.
    auto comboArm = [](int num, bool current, const std::string& arm, double x, double y) {
        return Json::object({{"num", num}, {"current", current}, {"armname", arm}, {"displayname", arm + "_hit"}, {"persetx", x}, {"persety", y}});
    };
    // A burst on the third clearing shot in a row, then side flames that grow with the combo.
    cfg.set("ComboArmParam", Json::array({comboArm(3, true, "qev_comboFX_pop", 0.5, 0.55), comboArm(4, false, "qev_combo_flame", 0.5, 0.5),
                                          comboArm(9999, false, "qev_combo_flame2", 0.5, 0.5)}));
    return writeTextFile(root, "UI/ui_cfg.json", cfg.dump()) ? 0 : 1;
}

// --- shape files (XML property lists) ---

std::string pt(double x, double y) {
    // Writes a point with one decimal, so (83.1, 34.4) becomes "{83.1,34.4}". Finer coordinates
    // are rounded here, and snprintf cuts an overlong text off instead of writing past the buffer.
    char buf[64];
    std::snprintf(buf, sizeof buf, "{%.1f,%.1f}", x, y);
    return buf;
}

// Physics values of one fixture, with defaults that shapes() overrides where needed. The mask has
// all sixteen low bits set, so by default no category is left out. When circle is true the radius
// counts and the polygons are ignored; otherwise it is the other way round.
struct FixtureDef {
    int category = 1;
    int mask = 0xFFFF;
    int group = 0;
    double friction = 0.3;
    double density = 1.0;
    double restitution = 0.1;
    bool sensor = false;
    bool circle = false;
    double radius = 0;
    std::vector<Polygon> polygons;
};

// Writes one fixture as a property list dictionary: first the values common to all fixtures, then
// either the circle or the polygons. The indentation fits the place where writeShapeFile inserts
// it.
std::string fixtureXml(const FixtureDef& f) {
    std::string s = "        <dict>\n";
    auto key = [&](const std::string& k, const std::string& v) { s += "          <key>" + k + "</key>" + v + "\n"; };
    char buf[64];
    // The comma expression first fills buf and then passes it on. key() takes its value as a
    // string, which copies the text, so the same buffer can be used again for friction and
    // restitution. %g drops needless zeros: 1.0 is written as 1, and 0.15 stays 0.15.
    key("density", (std::snprintf(buf, sizeof buf, "<real>%g</real>", f.density), buf));
    key("filter_categoryBits", "<integer>" + std::to_string(f.category) + "</integer>");
    key("filter_groupIndex", "<integer>" + std::to_string(f.group) + "</integer>");
    key("filter_maskBits", "<integer>" + std::to_string(f.mask) + "</integer>");
    key("fixture_type", f.circle ? "<string>CIRCLE</string>" : "<string>POLYGON</string>");
    key("friction", (std::snprintf(buf, sizeof buf, "<real>%g</real>", f.friction), buf));
    key("isSensor", f.sensor ? "<integer>1</integer>" : "<integer>0</integer>");
    key("restitution", (std::snprintf(buf, sizeof buf, "<real>%g</real>", f.restitution), buf));
    key("userdataCbValue", "<integer>0</integer>");
    // A circle is centred on the body's origin, which is the centre of the picture.
    if (f.circle) {
        s += "          <key>circle</key>\n          <dict>\n";
        s += "            <key>position</key><string>" + pt(0, 0) + "</string>\n";
        std::snprintf(buf, sizeof buf, "<real>%g</real>", f.radius);
        s += std::string("            <key>radius</key>") + buf + "\n          </dict>\n";
    } else {
        s += "          <key>polygons</key>\n          <array>\n";
        // One inner array for each polygon, so a shape made of several parts stays a single
        // fixture. The points keep the order in which they were given.
        for (const auto& poly : f.polygons) {
            s += "            <array>\n";
            for (const auto& p : poly) s += "              <string>" + pt(p.x, p.y) + "</string>\n";
            s += "            </array>\n";
        }
        s += "          </array>\n";
    }
    return s + "        </dict>\n";
}

// Wraps the fixtures in a complete property list with exactly one body. The body name goes into
// the XML unescaped, so it must not contain characters such as & or <. The ratio of 32 stands both
// in the generated comment and in the metadata and has to be the same in both.
bool writeShapeFile(const std::string& root, const std::string& file, const std::string& body, const std::vector<FixtureDef>& fixtures) {
    std::string s =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<!-- Generated by tools/assetgen. Pixels relative to the picture's centre, y up; 32 pixels per metre. -->\n"
        "<plist version=\"1.0\">\n<dict>\n  <key>bodies</key>\n  <dict>\n";
    s += "    <key>" + body + "</key>\n    <dict>\n";
    s += "      <key>anchorpoint</key><string>{0.5,0.5}</string>\n";
    s += "      <key>fixtures</key>\n      <array>\n";
    for (const auto& f : fixtures) s += fixtureXml(f);
    s += "      </array>\n    </dict>\n  </dict>\n";
    s += "  <key>metadata</key>\n  <dict>\n    <key>format</key><integer>1</integer>\n"
         "    <key>ptm_ratio</key><real>32</real>\n  </dict>\n</dict>\n</plist>\n";
    return writeTextFile(root, "crash/" + file, s);
}

// Writes the bubble, the gem and two files for each kind of jar, and returns the number of failed
// writes. A failure does not stop the files after it.
int shapes(const std::string& root) {
    int failures = 0;
    // Plain bubble (not asked for by name; kept so the set of shape files is complete).
    FixtureDef bubble;
    // Bubble and gem share category 2, while the jars keep the default 1, so a collision filter
    // can tell the two sides apart.
    bubble.category = 2;
    bubble.friction = 0;
    bubble.density = 1.2;
    bubble.restitution = 0;
    bubble.circle = true;
    // In pixels; at 32 pixels per metre this is a radius of exactly one metre.
    bubble.radius = 32;
    failures += writeShapeFile(root, "bubble.plist", "bubble", {bubble}) ? 0 : 1;
    // Gem: a regular octagon matching the gem picture (flat top and bottom).
    FixtureDef gem;
    gem.category = 2;
    gem.friction = 0;
    gem.density = 1.2;
    gem.restitution = 0;
    Polygon oct;
    // Starting at 22.5 degrees puts edges, not corners, at the top and bottom. The first corner is
    // 90 * cos 22.5 = 83.1 and 90 * sin 22.5 = 34.4; the next two are (34.4, 83.1) and (-34.4,
    // 83.1), which make the flat top.
    for (int i = 0; i < 8; ++i) {
        const double a = M_PI / 8 + i * M_PI / 4;  // counter-clockwise with y up
        // Rounded to tenths, the precision that pt() prints.
        oct.push_back({std::round(std::cos(a) * kGemBodyRadius * 10) / 10, std::round(std::sin(a) * kGemBodyRadius * 10) / 10});
    }
    gem.polygons = {oct};
    failures += writeShapeFile(root, "gem.plist", "gem", {gem}) ? 0 : 1;
    // Each jar gives two files: the solid body under its own name and the mouth under that name
    // plus "_collide". Both the file name and the body name inside it follow from the jar's name.
    for (const auto& jar : jarKinds()) {
        FixtureDef body;
        body.friction = 0.4;
        body.density = 1.0;
        body.restitution = 0.15;
        body.polygons = jarBodyPolygons(jar);
        failures += writeShapeFile(root, jar.name + ".plist", jar.name, {body}) ? 0 : 1;
        FixtureDef mouth;
        // The mouth is a sensor: it is there to notice what passes through, not to push it away,
        // so friction and restitution are 0.
        mouth.sensor = true;
        mouth.friction = 0;
        mouth.density = 0.1;
        mouth.restitution = 0;
        mouth.polygons = {jarMouthPolygon(jar)};
        failures += writeShapeFile(root, jar.name + "_collide.plist", jar.name + "_collide", {mouth}) ? 0 : 1;
    }
    return failures;
}

// Resources/README.md: says that the files beside it are written by this tool, how to run it,
// and lists them by folder (a folder of many files as its first and last name, in the order written).
int contentReadme(const std::string& root, size_t firstWritten) {
    const auto& all = textFilesWritten();
    std::map<std::string, std::vector<std::string>> folders;
    for (size_t i = firstWritten; i < all.size(); ++i) {
        const size_t slash = all[i].rfind('/');
        // Splits at the last slash: "UI/ui_cfg.json" gives the folder "UI" and the name
        // "ui_cfg.json". A name without a slash goes under the empty folder name, which is shown
        // as "(top)".
        const std::string folder = slash == std::string::npos ? "" : all[i].substr(0, slash);
        folders[folder].push_back(slash == std::string::npos ? all[i] : all[i].substr(slash + 1));
    }
    std::string md =
        "# Text content: generated\n\n"
        "The files listed below are written by the content tool, tools/assetgen (its README says what\n"
        "each table holds). Never edit them here: change the tool's tables and plans, then from the\n"
        "source root run\n\n"
        "    cmake --build build --target assetgen && ./build/tools/assetgen --text Resources\n\n"
        "and commit the result. `make test` fails while a committed file differs from what the tool\n"
        "writes now (ContentGenerator.WritesTheCommittedTextContentOnEveryRun); this README is written\n"
        "by the same run. Files here that the list does not name (the dialog layouts in UI/) are kept\n"
        "by hand. The pictures and sounds are not committed: the build draws them into its own\n"
        "Resources folder (`assetgen --media`).\n\n";
    // The map lists the folders by name, while the files within a folder keep the order of
    // writing. A folder enters the map together with its first file, so front() and back() always
    // have something to return.
    for (const auto& [folder, names] : folders) {
        md += "- " + (folder.empty() ? std::string("(top)") : "`" + folder + "/`") + ": ";
        // Up to eight names are listed in full; from nine on, just the first, the last and the
        // number of files are shown.
        if (names.size() > 8) {
            md += "`" + names.front() + "` … `" + names.back() + "` (" + std::to_string(names.size()) + " files)";
        } else {
            for (size_t k = 0; k < names.size(); ++k) md += (k ? ", `" : "`") + names[k] + "`";
        }
        md += "\n";
    }
    return writeTextFile(root, "README.md", md) ? 0 : 1;
}

}  // namespace

// Writes the whole text content and returns the total of all failures. Each step runs even if an
// earlier one failed, so one run reports as much as possible.
int writeTextContent(const std::string& root) {
    // Has to be taken before the first write, or the README would miss the files written before
    // it.
    const size_t firstWritten = textFilesWritten().size();
    int failures = catalogues(root);
    failures += mapPoints(root);
    failures += soundTable(root);
    failures += configuration(root);
    failures += mapChapters(root);
    failures += shapes(root);
    // This count also includes the level checks, such as twin levels or a shape used too often, so
    // the total can be higher than the number of files that could not be written.
    failures += writeLevels(root);
    failures += writeArmatures(root);
    failures += writeLayouts(root);
    // Has to stay last, because it lists just the files written up to this point.
    failures += contentReadme(root, firstWritten);
    std::printf("assetgen: text content written to %s (%d failures)\n", root.c_str(), failures);
    return failures;
}
