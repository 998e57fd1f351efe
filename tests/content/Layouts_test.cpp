// The layouts the game code reads by widget name: every name it looks up is there, every
// picture exists, and every digit-atlas label's glyph cell matches its atlas picture.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <functional>

#include "ContentFiles.h"

using namespace content_check;

namespace {

// What one layout tree refers to, gathered by readLayout. Names are a set because they are just
// looked up; pictures may hold the same path several times.
struct Widgets {
    std::set<std::string> names;
    std::vector<std::string> pictures;
    std::vector<std::tuple<std::string, std::string, int, int>> atlases;  // name, picture, glyph w, h
};

// Failures are recorded with EXPECT because the ASSERT macros need a function returning void. For
// a missing file doc stays null, so the caller gets empty lists on top of the recorded failure.
Widgets readLayout(const std::string& file) {
    Widgets out;
    rapidjson::Document doc;
    std::string error;
    EXPECT_TRUE(parseJson(file, doc, error)) << file << ": " << error;
    if (!doc.IsObject() || !doc.HasMember("root")) return out;
    EXPECT_STREQ(doc["format"].GetString(), "quorbel-layout");
    // The lambda has to call itself for the children, so it is held in a named std::function and
    // captured by reference. Parents are recorded before their children.
    std::function<void(const rapidjson::Value&)> walk = [&](const rapidjson::Value& w) {
        if (!w.IsObject()) return;
        const std::string name = w.HasMember("name") && w["name"].IsString() ? w["name"].GetString() : "";
        // Widgets without a name all share the entry "", so they neither fail here nor satisfy a
        // lookup of a real name.
        out.names.insert(name);
        // These are the keys under which a widget can name a picture. A new picture property has
        // to be added here, or its files go unchecked. "atlas" is in the list too, so an atlas
        // picture is tested for existence as well as for its glyph size.
        for (const char* key : {"image", "normal", "pressed", "disabled", "background", "backgroundSelected", "cross", "bar", "progressBar", "ball", "atlas"})
            if (w.HasMember(key) && w[key].IsString() && w[key].GetStringLength() > 0) out.pictures.push_back(w[key].GetString());
        if (w.HasMember("type") && w["type"].IsString() && std::string(w["type"].GetString()) == "AtlasLabel")
            out.atlases.emplace_back(name, w["atlas"].GetString(), w["glyphWidth"].GetInt(), w["glyphHeight"].GetInt());
        if (w.HasMember("children") && w["children"].IsArray())
            for (const auto& c : w["children"].GetArray()) walk(c);
    };
    walk(doc["root"]);
    return out;
}

}  // namespace

// One case per layout, listing names that must occur somewhere in the tree; depth and parent don't
// matter, and extra widgets are allowed.
TEST(ContentLayouts, WidgetsTheGameLooksUpExist) {
    struct Case {
        const char* file;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"UI/Main_UI.ExportJson", {"btn_play", "CheckBox_sound", "CheckBox_music", "btn_like", "btn_share"}},
        {"UI/Level_UI.ExportJson", {"btn_coins", "btn_back", "btn_FreeCoins", "AtlasLabel_coins", "btn_add"}},
        {"UI/Game_UI.ExportJson",
         {"main_progress_bar", "main_star1_1", "main_star2_1", "main_star3_1", "main_star1_2", "main_star2_2", "main_star3_2", "main_goal",
          "main_goal_pic", "AtlasLabel_num", "main_score", "main_skill1_pic", "main_skill2_pic", "main_skill3_pic", "main_skill1num_pic",
          "main_skill2num_pic", "main_skill3num_pic", "main_skill1_num", "main_skill2_num", "main_skill3_num", "main_skill1_bt",
          "main_skill2_bt", "main_skill3_bt", "main_pause_bt", "add5_cornnumber", "main_level_l"}},
    };
    for (const auto& c : cases) {
        // The trace is set before readLayout so that failures recorded inside it also carry the
        // file name.
        SCOPED_TRACE(c.file);
        const Widgets w = readLayout(c.file);
        for (const auto& n : c.names) EXPECT_TRUE(w.names.count(n)) << n;
    }
}

TEST(ContentLayouts, PicturesExistAndAtlasLabelsMatchTheirAtlas) {
    std::vector<std::string> files;
    // The suffix test is case-sensitive, so "Main_UI.ExportJson" does not end in ".json" and no
    // file is collected twice.
    for (const auto& f : listResources("UI", ".ExportJson")) files.push_back(f);
    for (const auto& f : listResources("UI", ".json")) files.push_back(f);
    int layouts = 0;
    for (const auto& file : files) {
        rapidjson::Document doc;
        std::string error;
        // The folder also holds JSON that is no layout, such as UI/ui_cfg.json, so the format
        // string decides. readLayout then parses the file a second time for itself.
        if (!parseJson(file, doc, error) || !doc.IsObject() || !doc.HasMember("format") || !doc["format"].IsString() ||
            std::string(doc["format"].GetString()) != "quorbel-layout")
            continue;
        ++layouts;
        SCOPED_TRACE(file);
        const Widgets w = readLayout(file);
        for (const auto& p : w.pictures) EXPECT_TRUE(exists(p)) << p;
        for (const auto& [name, picture, gw, gh] : w.atlases) {
            int pw = 0, ph = 0;
            // An ASSERT, because the comparisons below need a real size; it ends the whole test,
            // so later layouts are not looked at in that run.
            ASSERT_TRUE(pngSize(picture, pw, ph)) << name << ": " << picture;
            // The glyphs must form a single row. With 14 by 20 glyphs a 140 by 20 picture passes,
            // as 20 == 20 and 140 % 14 == 0; a width of 145 leaves 5 and fails.
            EXPECT_EQ(ph, gh) << name;
            EXPECT_EQ(pw % gw, 0) << name << ": the atlas is not a row of " << gw << "-pixel glyphs";
        }
    }
    // Files of other formats are skipped silently, so this count keeps the test from passing when
    // no layout was found at all.
    EXPECT_GE(layouts, 3);
}

TEST(ContentLayouts, PicturesTheGameNamesInCodeExist) {
    const char* names[] = {"MasterMap/bg_game&level&main.jpg", "MasterMap/bg_main.jpg", "MasterMap/top.png", "MasterMap/transmit1.png",
                           "MasterMap/loading.png", "MasterMap/load_imge.png", "MasterMap/level_lock.png", "MasterMap/level_unlock.png",
                           "MasterMap/level_star1.png", "MasterMap/level_star2.png", "MasterMap/1.png", "MasterMap/3.png", "MasterMap/5.png",
                           "MasterMap/coins_reward/coins.png", "MasterMap/coins_reward/coins_font.png", "MasterMap/coins_reward/coins_reward_bottom.png",
                           "crash/jar_purple.png", "crash/jar_green.png", "crash/jar_gold.png", "crash/jar_purple_collide.png",
                           "crash/jar_green_collide.png", "crash/jar_gold_collide.png", "line/qev_hong.png", "UI/UI/font/font_game&level_03.png"};
    // Decoded as the texture loader does: by content, so the ".jpg" backgrounds may hold PNG data.
    for (const char* n : names) {
        SDL_Surface* s = IMG_Load((resourceRoot() + "/" + n).c_str());
        EXPECT_NE(s, nullptr) << n << ": " << IMG_GetError();
        // A failed load has already been recorded, and the loop goes on to report the other
        // pictures. A loaded surface belongs to this loop and is freed here.
        if (s) {
            EXPECT_GT(s->w, 0);
            SDL_FreeSurface(s);
        }
    }
    // The level button keeps room for its three stars at 0.65 w + 0, 80, 160.
    int w = 0, h = 0;
    ASSERT_TRUE(pngSize("MasterMap/level_unlock.png", w, h));
    int sw = 0, sh = 0;
    ASSERT_TRUE(pngSize("MasterMap/level_star1.png", sw, sh));
    // The last star is centred at 0.65 w + 160, so half its width must still fit to the right.
    // With a 60 px star, a 600 px button passes (390 + 160 + 30 = 580), while a 500 px one fails
    // (325 + 160 + 30 = 515).
    EXPECT_LE(0.65 * w + 160 + sw / 2.0, w);
}
