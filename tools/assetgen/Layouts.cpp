// Widget layouts (our "quorbel-layout" JSON, engine/ui/README.md) for the start screen, the level
// map's top bar and the level play HUD, laid out for the 720 x 1280 design screen (y up).
#include "TextContent.h"

#include "data/SkillTable.h"

#include <string>
#include <utility>
#include <vector>

namespace {

using Props = std::vector<std::pair<std::string, Json>>;

// Base of the other builders. The common members come first, then the extra ones in the order
// given, then the children. A widget without children gets no "children" member at all.
Json widget(const std::string& type, const std::string& name, double x, double y, Props extra = {}, std::vector<Json> children = {}) {
    Json w = Json::object({{"type", type}, {"name", name}, {"x", x}, {"y", y}});
    for (auto& p : extra) w.set(p.first, p.second);
    if (!children.empty()) {
        Json c = Json::array();
        for (auto& ch : children) c.push(ch);
        w.set("children", c);
    }
    return w;
}

Json image(const std::string& name, double x, double y, const std::string& pic, Props extra = {}) {
    Props p = {{"image", pic}};
    p.insert(p.end(), extra.begin(), extra.end());
    return widget("Image", name, x, y, p);
}

// The stem is a path without its ending, from which three file names are made: "btn_green" gives
// "btn_green.png", "btn_green_p.png" and "btn_green_d.png". A new stem therefore names a picture
// for each state.
Json button(const std::string& name, double x, double y, const std::string& stem, Props extra = {}) {
    Props p = {{"normal", stem + ".png"}, {"pressed", stem + "_p.png"}, {"disabled", stem + "_d.png"}};
    p.insert(p.end(), extra.begin(), extra.end());
    return widget("Button", name, x, y, p);
}

// glyphWidth and glyphHeight measure one character cell of the picture, not the label. The strip
// starts at "0"; in ASCII ":" comes right after "9", so the goal text "0:0" needs just one cell
// beyond the digits.
Json atlas(const std::string& name, double x, double y, const std::string& text, const std::string& pic, int w, int h, Props extra = {}) {
    Props p = {{"text", text}, {"atlas", pic}, {"glyphWidth", w}, {"glyphHeight", h}, {"startChar", "0"}};
    p.insert(p.end(), extra.begin(), extra.end());
    return widget("AtlasLabel", name, x, y, p);
}

Json panel(const std::string& name, double x, double y, double w, double h, std::vector<Json> children) {
    return widget("Panel", name, x, y, {{"width", w}, {"height", h}}, std::move(children));
}

// One key frame: the time, the values at that time, and an ease only when one is given; a null
// ease leaves the member out.
Json key(double t, Props props, const char* ease = nullptr) {
    Json k = Json::object({{"t", t}});
    for (auto& p : props) k.set(p.first, p.second);
    if (ease) k.set("ease", ease);
    return k;
}

// The widget is found by name, so the text must match a name in the tree of the same layout. Keys
// stay in the order given; nothing here sorts them by time.
Json track(const std::string& w, std::vector<Json> keys) {
    Json arr = Json::array();
    for (auto& k : keys) arr.push(k);
    return Json::object({{"widget", w}, {"keys", arr}});
}

// The duration is not worked out from the keys: the caller gives one that covers the latest key,
// as mainUi does with 0.5 for a last key at 0.5.
Json anim(double duration, std::vector<Json> tracks) {
    Json t = Json::array();
    for (auto& tr : tracks) t.push(tr);
    return Json::object({{"duration", duration}, {"tracks", t}});
}

// Returns 0 on success and 1 on failure, so that callers can add the results up as a failure
// count.
int writeLayout(const std::string& root, const std::string& name, Json tree, Json animations) {
    Json file = Json::object({{"format", "quorbel-layout"}, {"version", 1}, {"designWidth", 720}, {"designHeight", 1280}, {"root", tree}});
    // size() counts the members of an object, so a caller without animations passes an empty
    // Json::object() and the file gets no "animations" member.
    if (animations.size() > 0) file.set("animations", animations);
    return writeTextFile(root, name, file.dump()) ? 0 : 1;
}

int mainUi(const std::string& root) {
    const std::string ui = "MasterMap/ui/";
    Json tree = panel("root", 0, 0, 720, 1280,
                      {image("title", 360, 900, ui + "title.png"),
                       button("btn_play", 360, 560, ui + "btn_green", {{"scaleX", 1.15}, {"scaleY", 1.15}, {"title", "PLAY"}, {"titleSize", 46}, {"titleColor", Json::array({255, 255, 255})}, {"titleFont", "DejaVuSans-Bold.ttf"}}),
                       // "CheckBox_sound" carries the music switch and "CheckBox_music" the sound
                       // effects (checked = off), so each shows the icon of what it switches.
                       widget("CheckBox", "CheckBox_sound", 120, 150, {{"background", ui + "cb_music_on.png"}, {"backgroundSelected", ui + "cb_music_off.png"}, {"cross", ui + "cb_off_slash.png"}}),
                       widget("CheckBox", "CheckBox_music", 240, 150, {{"background", ui + "cb_sound_on.png"}, {"backgroundSelected", ui + "cb_sound_off.png"}, {"cross", ui + "cb_off_slash.png"}}),
                       button("btn_like", 480, 150, ui + "btn_round_like"),
                       button("btn_share", 600, 150, ui + "btn_round_share")});
    // The last keys repeat the rest values of the tree above: y 900 for the title, scale 1.15 for
    // the button. Change both places together, or the animation ends on other values than the
    // layout's own.
    Json animations = Json::object({{"Add", anim(0.5, {track("title", {key(0, {{"y", 1100}, {"opacity", 0}}, "backOut"), key(0.5, {{"y", 900}, {"opacity", 255}})}),
                                                        track("btn_play", {key(0, {{"scaleX", 0.2}, {"scaleY", 0.2}, {"opacity", 0}}, "backOut"),
                                                                           key(0.4, {{"scaleX", 1.15}, {"scaleY", 1.15}, {"opacity", 255}})})})}});
    return writeLayout(root, "UI/Main_UI.ExportJson", tree, animations);
}

int levelUi(const std::string& root) {
    const std::string ui = "MasterMap/ui/";
    // The coin buttons (tag 199982) rest at scale 0.8; the map presses them to 0.6.
    Json tree = panel("root", 0, 0, 720, 1280,
                      {image("top_bg", 360, 1205, ui + "hud_top.png"),
                       button("btn_back", 62, 1212, ui + "btn_round_back", {{"scaleX", 0.85}, {"scaleY", 0.85}}),
                       image("coin_plate", 320, 1212, ui + "plate.png"),
                       image("coin_icon", 242, 1212, ui + "coin.png", {{"scaleX", 0.85}, {"scaleY", 0.85}}),
                       atlas("AtlasLabel_coins", 330, 1212, "200", "MasterMap/font/num_gold.png", 30, 42, {{"scaleX", 0.85}, {"scaleY", 0.85}}),
                       button("btn_coins", 440, 1212, ui + "btn_round_plus", {{"scaleX", 0.8}, {"scaleY", 0.8}}),
                       button("btn_FreeCoins", 590, 1212, ui + "btn_orange_small",
                              {{"scaleX", 0.8}, {"scaleY", 0.8}, {"title", "FREE"}, {"titleSize", 34}, {"titleColor", Json::array({255, 255, 255})}, {"titleFont", "DejaVuSans-Bold.ttf"}}),
                       image("btn_add", 660, 1246, ui + "badge_notice.png", {{"visible", false}})});
    return writeLayout(root, "UI/Level_UI.ExportJson", tree, Json::object());
}

int gameUi(const std::string& root) {
    const std::string ui = "MasterMap/ui/";
    const std::string hud = "MasterMap/font/num_hud.png", small = "MasterMap/font/num_small.png";
    // Star bar: the frame spans x 20..260 at y 1178. The fill runs from 23 to 236, so that the
    // third star slot, at its end, stays inside the frame (a slot is 44 wide); the slots sit at
    // 33 %, 66 % and 100 % of the fill.
    const double barX = 140, barY = 1178, barScale = 0.75;
    // fillWidth / fillPicture becomes the bar's horizontal scale, 213 / 312 or about 0.68, which
    // brings a width of 312 down to the 213 of the fill.
    const double fillLeft = 23, fillWidth = 213, fillPicture = 312;
    // Turns a share of the fill into a screen x: 0.33 gives 23 + 70.29 = 93.29, 0.66 gives 163.58
    // and 1.0 gives 236. Half a slot further, the last star ends at 258, inside the frame's 260.
    auto starAt = [&](double share) { return fillLeft + fillWidth * share; };
    // The bar's x is the middle of the fill, 23 + 106.5 = 129.5, so that it covers the same 23 to
    // 236 that starAt measures along.
    std::vector<Json> stars = {image("bar_bg", barX, barY, ui + "bar_bg.png", {{"scaleX", barScale}}),
                               widget("LoadingBar", "main_progress_bar", fillLeft + fillWidth / 2, barY,
                                      {{"image", ui + "bar_fill.png"}, {"percent", 0}, {"scaleX", fillWidth / fillPicture}})};
    const double shares[] = {0.33, 0.66, 1.0};
    // Each slot gets two pictures in one place, the empty star (_1) and, later in the list, the
    // filled one (_2). The layout itself hides neither.
    for (int n = 1; n <= 3; ++n) {
        stars.push_back(image("main_star" + std::to_string(n) + "_1", starAt(shares[n - 1]), barY, ui + "star_small_empty.png"));
        stars.push_back(image("main_star" + std::to_string(n) + "_2", starAt(shares[n - 1]), barY, ui + "star_small.png"));
    }
    // "main_goal" is the top panel: its height (150) is how far the board may be pulled under the
    // HUD. It sits at the origin and holds the goal box at the centre of the top strip, so the goal
    // icon's place is its position in the box plus (360, 1205).
    Json goal = panel("main_goal", 0, 0, 720, 150,
                      {panel("main_goal_box", 360, 1205, 0, 0,
                             {image("goal_plate", 0, 0, ui + "goal_plate.png"), image("main_goal_pic", 0, 14, ui + "goal_hong.png", {{"scaleX", 0.8}, {"scaleY", 0.8}}),
                              atlas("AtlasLabel_num", 0, -38, "0:0", hud, 26, 36, {{"scaleX", 0.8}, {"scaleY", 0.8}})})});
    std::vector<Json> children = {image("hud_top_bg", 360, 1205, ui + "hud_top.png"),
                                  image("hud_bottom_bg", 360, 60, ui + "hud_bottom.png"),
                                  goal,
                                  panel("star_bar", 0, 0, 0, 0, stars),
                                  image("score_plate", 140, 1238, ui + "plate.png", {{"scaleX", 1.1}}),
                                  atlas("main_score", 140, 1238, "0", hud, 26, 36),
                                  widget("Label", "main_level_l", 545, 1238, {{"text", "LV.1"}, {"fontSize", 30}, {"color", Json::array({255, 240, 200})}}),
                                  button("main_pause_bt", 662, 1236, ui + "btn_round_pause", {{"scaleX", 0.75}, {"scaleY", 0.75}}),
                                  atlas("add5_cornnumber", 545, 1178, "10", "MasterMap/font/num_gold.png", 30, 42, {{"scaleX", 0.7}, {"scaleY", 0.7}, {"visible", false}})};
    // The skill table decides how many slots there are and where they stand. Four widgets carry
    // the slot number in their names: slot 1 gives main_skill1_pic, main_skill1num_pic,
    // main_skill1_num and main_skill1_bt. The second has no underscore before "num".
    for (const SkillSlotRow& slot : SkillTable::HUD) {
        const std::string n = std::to_string(slot.slot);
        const double x = slot.x, y = 56;
        children.push_back(image("main_skill" + n + "_pic", x, y, slot.picture, {{"scaleX", 0.8}, {"scaleY", 0.8}, {"touchEnabled", true}}));
        // Badge, count and plus button share one spot, 34 to the right of the skill picture's
        // position and 32 above it (y 88), so they have to be moved together.
        children.push_back(image("main_skill" + n + "num_pic", x + 34, y + 32, ui + "badge_red.png"));
        children.push_back(atlas("main_skill" + n + "_num", x + 34, y + 32, "0", small, 18, 26));
        // Uses widget() instead of button(), because one picture serves both states and button()
        // would name "_p" and "_d" files.
        children.push_back(widget("Button", "main_skill" + n + "_bt", x + 34, y + 32, {{"normal", ui + "badge_plus.png"}, {"pressed", ui + "badge_plus.png"}}));
    }
    return writeLayout(root, "UI/Game_UI.ExportJson", panel("root", 0, 0, 720, 1280, children), Json::object());
}

}  // namespace

// The sum runs all three, so one failed write does not keep the other layouts from being written.
// The result is 0 to 3.
int writeLayouts(const std::string& root) { return mainUi(root) + levelUi(root) + gameUi(root); }
