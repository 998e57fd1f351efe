// Contact sheets: every generated picture on a checkered ground, scaled into a cell, with its
// name. Several pages of at most 40 pictures: FILE.png becomes FILE_1.png, FILE_2.png, ...
#include "Manifest.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// Together these make a page of 8 * 200 = 1600 by 5 * (200 + 28) = 1140 pixels, each picture cell
// having its own label strip beneath it.
constexpr int kCols = 8, kRowsPerPage = 5, kCell = 200, kLabel = 28;

void checker(cairo_t* cr, double x, double y, double w, double h) {
    for (int i = 0; i * 16 < w; ++i)
        for (int j = 0; j * 16 < h; ++j) {
            // The last square of a row or column is cut to what is left, so the ground never
            // spills over its box: at w = 40 the squares are 16, 16 and 8 wide.
            cairo_rectangle(cr, x + i * 16, y + j * 16, std::min(16.0, w - i * 16), std::min(16.0, h - j * 16));
            const double v = (i + j) % 2 ? 0.62 : 0.5;
            cairo_set_source_rgb(cr, v * 0.8, v * 0.85, v);
            cairo_fill(cr);
        }
}

}  // namespace

// Flattens the manifest's groups into one list of pictures and deals that list out page by page,
// so a group may run on from one page to the next. With no pictures the page loop never starts and
// no file is written.
void drawContactSheet(const Manifest& m, const std::string& outPath) {
    std::vector<std::string> pictures;
    for (const auto& g : m.groups())
        for (const auto& name : g.second)
            if (name.size() > 4 && (name.substr(name.size() - 4) == ".png" || name.substr(name.size() - 4) == ".jpg")) pictures.push_back(name);
    const size_t perPage = kCols * kRowsPerPage;
    // The last four characters go, whatever they are; a path of four or fewer is kept whole.
    const std::string stem = outPath.size() > 4 ? outPath.substr(0, outPath.size() - 4) : outPath;
    // Counting by the first index of each page leaves no empty last page: 40 pictures give one
    // page, 41 give two.
    for (size_t page = 0; page * perPage < pictures.size(); ++page) {
        Canvas sheet(kCols * kCell, kRowsPerPage * (kCell + kLabel));
        cairo_t* cr = sheet.cr();
        cairo_set_source_rgb(cr, 0.12, 0.12, 0.16);
        cairo_paint(cr);
        for (size_t k = 0; k < perPage && page * perPage + k < pictures.size(); ++k) {
            const std::string& name = pictures[page * perPage + k];
            // Picture 10 of a page lands in column 2, row 1, so at x = 400, y = 228.
            const double x = static_cast<double>(k % kCols) * kCell, y = static_cast<double>(k / kCols) * (kCell + kLabel);
            checker(cr, x + 4, y + 4, kCell - 8, kCell - 8);
            cairo_surface_t* pic = cairo_image_surface_create_from_png((m.root() + "/" + name).c_str());
            // A picture that cannot be loaded still gets its checkered ground and its name, so the
            // gap shows on the sheet.
            if (cairo_surface_status(pic) == CAIRO_STATUS_SUCCESS) {
                const double w = cairo_image_surface_get_width(pic), h = cairo_image_surface_get_height(pic);
                // Capped at 1, so small pictures keep their real size. A 376 x 94 picture is
                // limited by its width: 188 / 376 = 0.5.
                const double s = std::min(1.0, std::min((kCell - 12) / w, (kCell - 12) / h));
                cairo_save(cr);
                // The offset uses the scaled size, as the scale is applied after the move: 376 x
                // 94 at 0.5 starts at x + 6, y + 76.5.
                cairo_translate(cr, x + kCell / 2.0 - w * s / 2, y + kCell / 2.0 - h * s / 2);
                cairo_scale(cr, s, s);
                cairo_set_source_surface(cr, pic, 0, 0);
                cairo_paint(cr);
                cairo_restore(cr);
            }
            cairo_surface_destroy(pic);
            // Without a slash, find_last_of gives npos, and npos + 1 wraps to 0, which keeps the
            // whole name.
            std::string label = name.substr(name.find_last_of('/') + 1);
            cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
            cairo_set_font_size(cr, 12);
            cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
            cairo_move_to(cr, x + 6, y + kCell + 16);
            cairo_show_text(cr, label.substr(0, 28).c_str());
        }
        const std::string file = stem + "_" + std::to_string(page + 1) + ".png";
        cairo_surface_write_to_png(sheet.surface(), file.c_str());
        std::printf("assetgen: contact sheet %s\n", file.c_str());
    }
}

// --- mock board: a level drawn the way the board lays it out, to judge the pictures together ---

#include "JarShapes.h"
#include "Palette.h"
#include "TextContent.h"

#include "data/SkillTable.h"

#include <cmath>

namespace {

// Draws a picture centred on (x, yUp) in board units, where y grows upward from the bottom of the
// 1280-unit screen. A picture that fails to load is reported and skipped, and the rest of the
// board is still drawn.
void place(cairo_t* cr, const std::string& root, const std::string& name, double x, double yUp, double scale = 1.0, double alpha = 1.0) {
    cairo_surface_t* pic = cairo_image_surface_create_from_png((root + "/" + name).c_str());
    if (cairo_surface_status(pic) == CAIRO_STATUS_SUCCESS) {
        const double w = cairo_image_surface_get_width(pic), h = cairo_image_surface_get_height(pic);
        cairo_save(cr);
        cairo_translate(cr, x, 1280 - yUp);
        cairo_scale(cr, scale, scale);
        // The shift by half the size is in the picture's own pixels, since the scale is already
        // set; the centre therefore stays on the given point at any scale.
        cairo_set_source_surface(cr, pic, -w / 2, -h / 2);
        cairo_paint_with_alpha(cr, alpha);
        cairo_restore(cr);
    } else {
        std::fprintf(stderr, "assetgen: mock board misses %s\n", name.c_str());
    }
    cairo_surface_destroy(pic);
}

// The colours are searched before the special kinds, so a key found in both would get the colour's
// picture.
std::string bubblePicture(const std::string& key) {
    for (const auto& c : bubbleColors())
        if (c.key == key) return "qev_bubble/" + c.pinyin + ".png";
    for (const auto& s : specialKinds())
        if (s.key == key) return s.picture;
    return "";
}

}  // namespace

// Paints strictly back to front, as each place() covers what came before. The finished canvas is
// then the source for the two extra pictures, so they must stay after the last place().
void drawMockBoard(const std::string& root, int level, const std::string& outPath) {
    Canvas cv(720, 1280);
    cairo_t* cr = cv.cr();
    place(cr, root, "MasterMap/bg_game&level&main.jpg", 360, 640);
    const LevelCells cells = levelCells(level);
    const double pitch = 56.27438956700238;
    // Odd rows shift by half a bubble: row 0, column 0 sits at 35, row 1, column 0 at 67.5.
    auto cellX = [](int row, int col) { return 65.0 * col + 32.5 + 32.5 * (row % 2) + 2.5; };
    // A level without cells keeps this value and ends up with the full scroll of -180.
    double lowest = 9999;
    for (const auto& c : cells.cells) lowest = std::min(lowest, 1280 - (c.row * pitch + 32.5));
    // The board keeps its lowest bubble between 610 and 670, pulled down at most 180 below the HUD.
    double scroll = 0;
    // With row 10 as the last, lowest is about 684.8 and the board moves down by 14.8; with row 12
    // it is about 572.2 and the board moves up by 37.8. Row 11 gives about 628.5 and no scroll.
    if (lowest > 670) scroll = std::max(-180.0, 670 - lowest);
    if (lowest < 610) scroll = 610 - lowest;
    auto cellY = [&](int row) { return 1280 - (row * pitch + 32.5) + scroll; };
    place(cr, root, "MasterMap/top.png", 360, 1280 + 16 + scroll);
    for (const auto& t : cells.tiles) place(cr, root, "qev_star/star_tile.png", cellX(t.first, t.second), cellY(t.first));
    for (const auto& c : cells.cells) {
        if (c.key == kGemKey) {
            // A gem covers several cells but has one picture, drawn at its part 0; the other parts
            // only take up room.
            if (c.part == 0) place(cr, root, "qev_baoshi/baoshi_" + std::to_string(c.color) + ".png", cellX(c.row, c.col), cellY(c.row));
            continue;
        }
        place(cr, root, bubblePicture(c.key), cellX(c.row, c.col), cellY(c.row));
        if (c.cloud) place(cr, root, "qev_bubble/yunduo.png", cellX(c.row, c.col), cellY(c.row));
    }
    // Jars (back), fluff balls, launcher, then the jars' fronts.
    const double H = 140 / 2.0 + 160;
    struct JarAt {
        const char* name;
        double x, y;
    };
    const JarAt jars[] = {{"jar_gold", 78, H - 45}, {"jar_green", 213, H - 45}, {"jar_purple", 360, H - 60}, {"jar_green", 507, H - 55}, {"jar_gold", 642, H - 50}};
    // The jars are drawn in two passes with the bubble between them, which makes it look as if it
    // were inside the glass.
    for (const auto& j : jars) place(cr, root, std::string("crash/") + j.name + ".png", j.x, j.y);
    place(cr, root, "qev_bubble/hong.png", 360, 190);  // a bubble falling into the middle jar
    for (const auto& j : jars) place(cr, root, std::string("crash/") + j.name + "_collide.png", j.x, j.y);
    place(cr, root, "qev_maoqiu/lan.png", 210, 420);
    place(cr, root, "qev_maoqiu/huang.png", 560, 520);
    place(cr, root, "qev_maoqiu/hong.png", 100, 470);
    place(cr, root, "MasterMap/transmit1.png", 360, 410);
    // The aiming dots start one step of 50 from the shot at (365, 460), so none lies under it. The
    // first is at about (381, 507).
    for (int i = 1; i < 12; ++i) place(cr, root, "line/qev_lan.png", 365 + i * 50 * std::cos(1.25), 460 + i * 50 * std::sin(1.25));
    place(cr, root, "qev_bubble/lan.png", 365, 460);
    place(cr, root, "qev_bubble/huang.png", 417, 373, 0.7);
    // HUD.
    place(cr, root, "MasterMap/ui/hud_top.png", 360, 1205);
    place(cr, root, "MasterMap/ui/hud_bottom.png", 360, 60);
    place(cr, root, "MasterMap/ui/goal_plate.png", 360, 1205);
    place(cr, root, "MasterMap/ui/goal_hong.png", 360, 1219, 0.8);
    place(cr, root, "MasterMap/ui/plate.png", 140, 1238);
    place(cr, root, "MasterMap/ui/bar_bg.png", 140, 1178, 0.75);
    // The stars stand at these fractions of a 213-unit stretch starting at x = 23: about 93, 164
    // and 236.
    for (double s : {0.33, 0.66, 1.0}) place(cr, root, "MasterMap/ui/star_small_empty.png", 23 + 213 * s, 1178);
    place(cr, root, "MasterMap/ui/btn_round_pause.png", 662, 1236, 0.75);
    for (const SkillSlotRow& slot : SkillTable::HUD) {
        place(cr, root, slot.picture, slot.x, 56, 0.8);
        place(cr, root, "MasterMap/ui/badge_red.png", slot.x + 34, 88);
    }
    cairo_surface_write_to_png(cv.surface(), outPath.c_str());
    // The same board as a 450 x 800 phone shows it.
    Canvas small(450, 800);
    cairo_scale(small.cr(), 450.0 / 720, 800.0 / 1280);
    cairo_set_source_surface(small.cr(), cv.surface(), 0, 0);
    // The filter belongs to the source pattern, so it has to be set after the source; a new source
    // would bring back the default.
    cairo_pattern_set_filter(cairo_get_source(small.cr()), CAIRO_FILTER_GOOD);
    cairo_paint(small.cr());
    // A 3x close-up of the top-left of the field and of the launcher, to judge edges and shading.
    Canvas zoom(720, 960);
    for (int part = 0; part < 2; ++part) {
        // Clip and transform both add up on the context, so each half needs its own save and
        // restore.
        cairo_save(zoom.cr());
        cairo_rectangle(zoom.cr(), 0, part * 480, 720, 480);
        cairo_clip(zoom.cr());
        cairo_translate(zoom.cr(), 0, part * 480);
        cairo_scale(zoom.cr(), 3, 3);
        // At 3x each 720 x 480 half shows 240 x 160 pixels of the board: from (0, 150) for the
        // field and from (260, 760) for the launcher, whose shot is at (365, 820) counted from the
        // top.
        const double sx = part == 0 ? 0 : 260, sy = part == 0 ? 1280 - 1205 + 75 : 1280 - 520;
        cairo_set_source_surface(zoom.cr(), cv.surface(), -sx, -sy);
        // Nearest keeps every board pixel a hard 3 x 3 block; smoothing would blur the edges to be
        // judged.
        cairo_pattern_set_filter(cairo_get_source(zoom.cr()), CAIRO_FILTER_NEAREST);
        cairo_paint(zoom.cr());
        cairo_restore(zoom.cr());
    }
    cairo_surface_write_to_png(zoom.surface(), (outPath.substr(0, outPath.size() - 4) + "_zoom.png").c_str());
    const std::string smallPath = outPath.substr(0, outPath.size() - 4) + "_450.png";
    cairo_surface_write_to_png(small.surface(), smallPath.c_str());
    std::printf("assetgen: mock board %s and %s\n", outPath.c_str(), smallPath.c_str());
}
