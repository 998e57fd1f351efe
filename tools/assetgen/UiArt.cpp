// UI kit: buttons, panels, check boxes, sliders, bars, badges, stars, icons, digit atlases and the
// level-map, loading, gift and coin-reward pictures.
#include "BubbleArt.h"
#include "Manifest.h"
#include "UiAtlas.h"

#include <cmath>
#include <cstring>
#include <string>

// Draws the game's interface pictures with cairo and hands each finished canvas to the manifest
// under a group label and a relative path. drawUiArt is the entry point and runs one painter per
// family of pictures; the painters share nothing but the manifest and read-only tables, while
// linear, buttonFace, roundFace and paintIcon do the repeated work. Digit strips come from the
// table below, which digitAtlas also lets other code search by path. A plain cairo fill or stroke
// clears the current path, so shapes that need both a gradient and an outline are built twice or
// kept with a preserve call.
const std::vector<DigitAtlas>& digitAtlases() {
    // Built on the first call and kept until the program ends, so references returned here and by
    // digitAtlas stay valid. The first row has a second role, being the one digitAtlas falls back
    // to, so a new row belongs further down.
    static const std::vector<DigitAtlas> atlases = {
        {"UI/UI/font/font_game&level_03.png", 42, 60, rgb255(255, 236, 170), rgb255(120, 60, 10), "level-map numbers and best scores"},
        {"MasterMap/coins_reward/coins_font.png", 43, 60, rgb255(255, 220, 60), rgb255(130, 70, 0), "coin reward amount (\":%d\")"},
        {"MasterMap/font/num_score.png", 24, 34, rgb255(255, 255, 255), rgb255(40, 30, 70), "ordinary score pop-ups (tinted)"},
        {"MasterMap/font/num_bigscore.png", 34, 48, rgb255(255, 214, 50), rgb255(140, 60, 0), "big score pop-ups"},
        {"MasterMap/font/num_shots.png", 32, 46, rgb255(255, 255, 255), rgb255(30, 20, 60), "shots-left counter (tinted)"},
        {"MasterMap/font/num_combo.png", 50, 70, rgb255(255, 160, 30), rgb255(120, 20, 0), "combo numbers"},
        {"MasterMap/font/num_hud.png", 26, 36, rgb255(255, 255, 255), rgb255(50, 30, 90), "HUD score, goal count, stocks"},
        {"MasterMap/font/num_gold.png", 30, 42, rgb255(255, 214, 60), rgb255(110, 50, 0), "coins and prices"},
        {"MasterMap/font/num_result.png", 44, 62, rgb255(255, 245, 200), rgb255(120, 50, 20), "result score, level numbers in dialogs"},
        {"MasterMap/font/num_small.png", 18, 26, rgb255(255, 255, 255), rgb255(120, 20, 20), "badge numbers"},
    };
    return atlases;
}

// Looks a strip up by its full relative path with an exact, case-sensitive comparison, walking the
// table from the top; with two rows of the same name the earlier one would win.
const DigitAtlas& digitAtlas(const std::string& name) {
    for (const auto& a : digitAtlases())
        if (a.name == name) return a;
    // An unknown name is not reported: the caller gets the first row, with its 42 by 60 cells. A
    // misspelt path therefore shows up as wrong glyph sizes and not as an error.
    return digitAtlases().front();
}

namespace {

// Fills the current path with a gradient running from (x0, y0) to (x1, y1), one alpha for all
// stops. The fill consumes the path, so a caller that also wants an outline must build the shape
// again. The gradient stays behind as the context's source, so the next stroke has to set its own
// colour first. Beyond the two end points cairo goes on with the end colours.
void linear(cairo_t* cr, double x0, double y0, double x1, double y1,
            std::initializer_list<std::pair<double, Rgb>> stops, double alpha = 1.0) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    for (const auto& s : stops) cairo_pattern_add_color_stop_rgba(p, s.first, s.second.r, s.second.g, s.second.b, alpha);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The context took its own reference in cairo_set_source, so dropping ours here frees nothing
    // that is still in use.
    cairo_pattern_destroy(p);
}

// Writes each table row as one strip of equal cells, with glyph i centred in cell i. In the 42 by
// 60 strip, glyph 2 is centred at x = 42 * 2.5 = 105 and y = 30, at size 60 * 0.78 = 46.8. Whoever
// picks cells by index depends on the order of kAtlasGlyphs.
void atlases(Manifest& m) {
    for (const auto& a : digitAtlases()) {
        // One byte is one cell: the length counts bytes, and the loop cuts the string byte by
        // byte. A multi-byte character in kAtlasGlyphs would be split over several cells.
        const int n = static_cast<int>(std::strlen(kAtlasGlyphs));
        Canvas cv(CellRow{a.glyphWidth, a.glyphHeight, n});
        for (int i = 0; i < n; ++i) {
            const std::string g(1, kAtlasGlyphs[i]);
            // The outline is 9 percent of the glyph height but at least 2 pixels. The 60-high
            // strips get 5.4 and the 26-high one gets 2.34; the floor would take over below a
            // height of about 22.
            drawText(cv.cr(), g, a.glyphWidth * (i + 0.5), a.glyphHeight * 0.5, a.glyphHeight * 0.78, a.fill,
                     std::fmax(2.0, a.glyphHeight * 0.09), a.outline);
        }
        m.save("digit atlases", a.name, cv);
    }
}

// A pill-shaped button face; `state` 0 normal, 1 pressed (darker, shifted down), 2 disabled (grey).
void buttonFace(cairo_t* cr, double w, double h, Rgb base, int state) {
    // Disabled replaces the base colour before anything is derived from it, so the disabled
    // pictures of all button colours of one size look the same.
    if (state == 2) base = rgb255(150, 150, 158);
    if (state == 1) base = darken(base, 0.15);
    // Pressing moves the face, its gloss and its outline down by 3 but leaves the dark shape
    // beneath where it is. That shape ends at h - 3 and the face at h - 9, so the visible lip
    // shrinks from 6 pixels to 3 and the picture size does not change.
    const double off = state == 1 ? 3 : 0;
    roundedRect(cr, 3, 7, w - 6, h - 10, (h - 10) / 2);
    setRgb(cr, darken(base, 0.55), 0.9);
    cairo_fill(cr);
    roundedRect(cr, 3, 3 + off, w - 6, h - 12, (h - 12) / 2);
    linear(cr, 0, 3 + off, 0, h - 9 + off, {{0.0, lighten(base, 0.35)}, {0.5, base}, {1.0, darken(base, 0.2)}});
    // The gloss covers the upper 38 percent of the face height, with a radius of half that (0.19)
    // to make it a pill too. For the 96-high button it is 84 * 0.38 = 31.9 pixels tall.
    roundedRect(cr, 12, 7 + off, w - 24, (h - 12) * 0.38, (h - 12) * 0.19);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.32);
    cairo_fill(cr);
    // The face path is long gone, so it is built a third time for the outline, which comes last so
    // that it lies over both the gradient and the gloss.
    roundedRect(cr, 3, 3 + off, w - 6, h - 12, (h - 12) / 2);
    setRgb(cr, darken(base, 0.5), 0.9);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
}

// Round counterpart of buttonFace for an s by s picture, with the same state numbers. It also
// serves as slider thumb, skill plate, check box face and map button. At s = 96 the radius is 44;
// the dark disc is centred at y = 51 and the face at 47, or at 49 when pressed, which halves the
// lip from 4 pixels to 2.
void roundFace(cairo_t* cr, double s, Rgb base, int state) {
    if (state == 2) base = rgb255(150, 150, 158);
    if (state == 1) base = darken(base, 0.15);
    const double c = s / 2, r = s / 2 - 4, off = state == 1 ? 2 : 0;
    cairo_arc(cr, c, c + 3, r, 0, 2 * M_PI);
    setRgb(cr, darken(base, 0.55), 0.9);
    cairo_fill(cr);
    cairo_arc(cr, c, c - 1 + off, r, 0, 2 * M_PI);
    // The inner point sits up and to the left of the centre, so the ball-like shading appears lit
    // from there. The outer circle is 10 percent larger than the face, which keeps the whole face
    // inside the gradient. The gradient itself does not move with the pressed offset.
    cairo_pattern_t* p = cairo_pattern_create_radial(c - r * 0.3, c - r * 0.4, 0, c, c, r * 1.1);
    Rgb hi = lighten(base, 0.45), lo = darken(base, 0.25);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 0.6, base.r, base.g, base.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, p);
    // Filled with preserve, unlike in linear, so that the same circle can take the outline below
    // without being built again.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setRgb(cr, darken(base, 0.5));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
}

// Play and Resume share one shape. Share, Replay and Coins get separate treatment in paintIcon, so
// a new symbol needs a case in iconPath, and a branch in paintIcon if a plain white silhouette is
// not enough.
enum class Icon { Pause, Close, Back, Play, Replay, Home, Next, Plus, Like, Share, Coins, Music, Sound, Resume };

// Adds the symbol's outline to the current path and paints nothing. All positions are fractions of
// s around the point (c, c), so one number serves as both x and y and the icon must sit on the
// diagonal of its canvas. The round caps and joins set here stay on the context until the caller
// restores it.
void iconPath(cairo_t* cr, Icon icon, double c, double s) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    switch (icon) {
    case Icon::Pause:
        roundedRect(cr, c - s * 0.28, c - s * 0.32, s * 0.2, s * 0.64, 3);
        roundedRect(cr, c + s * 0.08, c - s * 0.32, s * 0.2, s * 0.64, 3);
        break;
    case Icon::Close: {
        const double a = s * 0.1, l = s * 0.34;
        // The cross is a plus turned by 45 degrees. Cairo transforms points as they are added and
        // restore does not touch the path, so the turned bars survive the return to the old
        // matrix.
        cairo_save(cr);
        cairo_translate(cr, c, c);
        cairo_rotate(cr, M_PI / 4);
        roundedRect(cr, -a, -l, 2 * a, 2 * l, a);
        roundedRect(cr, -l, -a, 2 * l, 2 * a, a);
        cairo_restore(cr);
        break;
    }
    case Icon::Back:
        cairo_move_to(cr, c - s * 0.34, c);
        cairo_line_to(cr, c + s * 0.02, c - s * 0.32);
        cairo_line_to(cr, c + s * 0.02, c - s * 0.14);
        cairo_line_to(cr, c + s * 0.32, c - s * 0.14);
        cairo_line_to(cr, c + s * 0.32, c + s * 0.14);
        cairo_line_to(cr, c + s * 0.02, c + s * 0.14);
        cairo_line_to(cr, c + s * 0.02, c + s * 0.32);
        cairo_close_path(cr);
        break;
    case Icon::Play:
    case Icon::Resume:
        cairo_move_to(cr, c - s * 0.2, c - s * 0.32);
        cairo_line_to(cr, c + s * 0.34, c);
        cairo_line_to(cr, c - s * 0.2, c + s * 0.32);
        cairo_close_path(cr);
        break;
    case Icon::Next:
        cairo_move_to(cr, c - s * 0.32, c - s * 0.3);
        cairo_line_to(cr, c + s * 0.05, c);
        cairo_line_to(cr, c - s * 0.32, c + s * 0.3);
        cairo_close_path(cr);
        cairo_move_to(cr, c - s * 0.02, c - s * 0.3);
        cairo_line_to(cr, c + s * 0.36, c);
        cairo_line_to(cr, c - s * 0.02, c + s * 0.3);
        cairo_close_path(cr);
        break;
    case Icon::Replay:
        cairo_new_sub_path(cr);
        cairo_arc(cr, c, c, s * 0.3, -M_PI * 0.35, M_PI * 1.45);
        cairo_arc_negative(cr, c, c, s * 0.16, M_PI * 1.45, -M_PI * 0.35);
        cairo_close_path(cr);
        cairo_move_to(cr, c + s * 0.1, c - s * 0.42);
        cairo_line_to(cr, c + s * 0.36, c - s * 0.3);
        cairo_line_to(cr, c + s * 0.12, c - s * 0.1);
        cairo_close_path(cr);
        break;
    case Icon::Home:
        cairo_move_to(cr, c, c - s * 0.36);
        cairo_line_to(cr, c + s * 0.36, c - s * 0.02);
        cairo_line_to(cr, c + s * 0.24, c - s * 0.02);
        cairo_line_to(cr, c + s * 0.24, c + s * 0.32);
        cairo_line_to(cr, c + s * 0.07, c + s * 0.32);
        cairo_line_to(cr, c + s * 0.07, c + s * 0.12);
        cairo_line_to(cr, c - s * 0.07, c + s * 0.12);
        cairo_line_to(cr, c - s * 0.07, c + s * 0.32);
        cairo_line_to(cr, c - s * 0.24, c + s * 0.32);
        cairo_line_to(cr, c - s * 0.24, c - s * 0.02);
        cairo_line_to(cr, c - s * 0.36, c - s * 0.02);
        cairo_close_path(cr);
        break;
    // The two bars overlap in the middle. They run in the same direction, so under the winding
    // rule the overlap stays filled; an even-odd rule would punch a square hole there.
    case Icon::Plus: {
        const double a = s * 0.11, l = s * 0.34;
        roundedRect(cr, c - a, c - l, 2 * a, 2 * l, a);
        roundedRect(cr, c - l, c - a, 2 * l, 2 * a, a);
        break;
    }
    case Icon::Like:
        heartPath(cr, c, c + s * 0.02, s * 0.72);
        break;
    case Icon::Share:
        // Starting a new subpath before each circle keeps cairo from drawing a line from the end
        // of the previous circle to the start of the next. The links between the three nodes are
        // stroked separately in paintIcon.
        cairo_new_sub_path(cr);
        cairo_arc(cr, c + s * 0.22, c - s * 0.22, s * 0.1, 0, 2 * M_PI);
        cairo_new_sub_path(cr);
        cairo_arc(cr, c - s * 0.22, c, s * 0.1, 0, 2 * M_PI);
        cairo_new_sub_path(cr);
        cairo_arc(cr, c + s * 0.22, c + s * 0.22, s * 0.1, 0, 2 * M_PI);
        break;
    case Icon::Coins:
        cairo_new_sub_path(cr);
        cairo_arc(cr, c, c, s * 0.3, 0, 2 * M_PI);
        break;
    case Icon::Music:
        cairo_new_sub_path(cr);
        cairo_arc(cr, c - s * 0.14, c + s * 0.22, s * 0.11, 0, 2 * M_PI);
        cairo_new_sub_path(cr);
        cairo_arc(cr, c + s * 0.2, c + s * 0.14, s * 0.11, 0, 2 * M_PI);
        // Stems and beam form one closed outline that runs clockwise, as the two note heads do.
        // Where a stem crosses a head the windings add up, so the fill has no holes; reversing the
        // point order would cut the overlap out.
        cairo_move_to(cr, c - s * 0.05, c + s * 0.22);
        cairo_line_to(cr, c - s * 0.05, c - s * 0.3);
        cairo_line_to(cr, c + s * 0.29, c - s * 0.38);
        cairo_line_to(cr, c + s * 0.29, c + s * 0.14);
        cairo_line_to(cr, c + s * 0.23, c + s * 0.14);
        cairo_line_to(cr, c + s * 0.23, c - s * 0.24);
        cairo_line_to(cr, c + s * 0.01, c - s * 0.18);
        cairo_line_to(cr, c + s * 0.01, c + s * 0.22);
        cairo_close_path(cr);
        break;
    case Icon::Sound:
        cairo_move_to(cr, c - s * 0.34, c - s * 0.12);
        cairo_line_to(cr, c - s * 0.16, c - s * 0.12);
        cairo_line_to(cr, c + s * 0.06, c - s * 0.32);
        cairo_line_to(cr, c + s * 0.06, c + s * 0.32);
        cairo_line_to(cr, c - s * 0.16, c + s * 0.12);
        cairo_line_to(cr, c - s * 0.34, c + s * 0.12);
        cairo_close_path(cr);
        cairo_new_sub_path(cr);
        // The sound wave has to be a closed area because icons are filled. It goes out along
        // radius 0.3 s and back along 0.22 s, which gives a band 0.08 s thick reaching 0.7 radians
        // (about 40 degrees) above and below the axis.
        cairo_arc(cr, c + s * 0.06, c, s * 0.3, -0.7, 0.7);
        cairo_arc_negative(cr, c + s * 0.06, c, s * 0.22, 0.7, -0.7);
        cairo_close_path(cr);
        break;
    }
}

// Paints a white symbol with a dark rim, centred at (c, c). The save and restore pair keeps line
// widths, caps, joins and the fill rule from leaking into the caller's drawing, so each early
// return below has to restore as well.
void paintIcon(cairo_t* cr, Icon icon, double c, double s) {
    cairo_save(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // The links go down before the nodes, so the nodes painted by the common code at the end cover
    // their ends. The same path is stroked twice: at s = 96 a dark line of 9.6 and a white one of
    // 5.76, leaving a rim of about 1.9 pixels on either side.
    if (icon == Icon::Share) {
        cairo_move_to(cr, c + s * 0.22, c - s * 0.22);
        cairo_line_to(cr, c - s * 0.22, c);
        cairo_line_to(cr, c + s * 0.22, c + s * 0.22);
        cairo_set_source_rgba(cr, 0.15, 0.1, 0.2, 0.6);
        cairo_set_line_width(cr, s * 0.1);
        cairo_stroke_preserve(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_set_line_width(cr, s * 0.06);
        cairo_stroke(cr);
    }
    if (icon == Icon::Replay) {
        // A circular arrow: a thick open ring and its head.
        for (int pass = 0; pass < 2; ++pass) {
            // Pass 0 lays down the dark ring and head, pass 1 the white ones. Finishing the whole
            // dark shape first keeps its rim from crossing the white where the head meets the
            // ring.
            cairo_new_path(cr);
            // The ring runs clockwise from -54 to 243 degrees. That is 297 degrees, leaving a gap
            // of 63 degrees at the upper right for the arrow head.
            cairo_arc(cr, c, c, s * 0.23, -M_PI * 0.3, M_PI * 1.35);
            if (pass == 0) cairo_set_source_rgba(cr, 0.15, 0.1, 0.2, 0.55);
            else cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_set_line_width(cr, pass == 0 ? s * 0.15 : s * 0.1);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
            // The head points along the ring, against the way the arc was drawn.
            const double th = -M_PI * 0.3;
            // The head is anchored where the ring starts. With c = 48 and s = 96 the ring radius
            // is 22.08, so this point is about (61.0, 30.1).
            const double px = c + std::cos(th) * s * 0.23, py = c + std::sin(th) * s * 0.23;
            // (tx, ty) is the unit tangent against the arc's direction and (nx, ny) the unit
            // vector pointing outwards. In the example the tangent is (-0.81, -0.59), which puts
            // the tip 15.36 pixels further on at about (48.6, 21.1); the two back corners lie
            // 13.44 pixels to either side of the ring.
            const double tx = std::sin(th), ty = -std::cos(th), nx = std::cos(th), ny = std::sin(th);
            cairo_move_to(cr, px + tx * s * 0.16, py + ty * s * 0.16);
            cairo_line_to(cr, px + nx * s * 0.14 - tx * s * 0.04, py + ny * s * 0.14 - ty * s * 0.04);
            cairo_line_to(cr, px - nx * s * 0.14 - tx * s * 0.04, py - ny * s * 0.14 - ty * s * 0.04);
            cairo_close_path(cr);
            // The filled head is the same size in both passes, so the dark one needs this extra
            // stroke to stick out 2 pixels around the white one. Round joins keep the tip from
            // growing a spike. The width is in pixels and does not scale with s.
            if (pass == 0) {
                cairo_set_line_width(cr, 4);
                cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
                cairo_stroke_preserve(cr);
            }
            cairo_fill(cr);
        }
        cairo_restore(cr);
        return;
    }
    // The coin has colours of its own, so it skips the white silhouette and its rim.
    if (icon == Icon::Coins) {
        paintCoin(cr, c, c, s * 0.3);
        cairo_restore(cr);
        return;
    }
    iconPath(cr, icon, c + 1.5, c + 2);
    cairo_new_path(cr);
    iconPath(cr, icon, c, s);
    cairo_set_source_rgba(cr, 0.15, 0.1, 0.2, 0.55);
    cairo_set_line_width(cr, 4);
    // The stroke is centred on the edge, 2 pixels in and 2 out. The white fill that follows hides
    // the inner half, so the order of the two gives a clean 2-pixel rim; the other way round would
    // thin the symbol.
    cairo_stroke_preserve(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    cairo_restore(cr);
}

struct ButtonColor {
    const char* name;
    Rgb base;
};
// The name becomes part of the file names, so renaming a row renames pictures. Each row yields six
// files: two sizes in three states.
const ButtonColor kButtonColors[] = {
    {"green", rgb255(70, 190, 60)}, {"orange", rgb255(250, 150, 30)}, {"blue", rgb255(50, 140, 230)},
    {"red", rgb255(225, 60, 60)},   {"purple", rgb255(150, 80, 210)},
};

// Writes 30 pill buttons (5 colours, 2 sizes, 3 states), 42 round ones (14 icons in 3 states) and
// the 7 check box pictures.
void buttons(Manifest& m) {
    // Indexed by the state number that buttonFace and roundFace take, so the order must stay
    // normal, pressed, disabled. The small red button in state 1 becomes
    // MasterMap/ui/btn_red_small_p.png.
    const char* suffix[] = {"", "_p", "_d"};
    for (const auto& bc : kButtonColors) {
        for (int state = 0; state < 3; ++state) {
            Canvas cv(260, 96);
            buttonFace(cv.cr(), 260, 96, bc.base, state);
            m.save("buttons", std::string("MasterMap/ui/btn_") + bc.name + suffix[state] + ".png", cv);
            Canvas sm(180, 76);
            buttonFace(sm.cr(), 180, 76, bc.base, state);
            m.save("buttons", std::string("MasterMap/ui/btn_") + bc.name + "_small" + suffix[state] + ".png", sm);
        }
    }
    struct RoundIcon {
        const char* name;
        Icon icon;
        Rgb base;
    };
    const RoundIcon rounds[] = {
        {"pause", Icon::Pause, rgb255(150, 80, 210)},  {"close", Icon::Close, rgb255(225, 60, 60)},
        {"back", Icon::Back, rgb255(150, 80, 210)},    {"play", Icon::Play, rgb255(70, 190, 60)},
        {"replay", Icon::Replay, rgb255(250, 150, 30)}, {"home", Icon::Home, rgb255(50, 140, 230)},
        {"next", Icon::Next, rgb255(70, 190, 60)},     {"plus", Icon::Plus, rgb255(70, 190, 60)},
        {"like", Icon::Like, rgb255(240, 80, 120)},    {"share", Icon::Share, rgb255(50, 140, 230)},
        {"coins", Icon::Coins, rgb255(250, 150, 30)},  {"resume", Icon::Resume, rgb255(70, 190, 60)},
        {"music", Icon::Music, rgb255(150, 80, 210)},  {"sound", Icon::Sound, rgb255(150, 80, 210)},
    };
    for (const auto& r : rounds) {
        for (int state = 0; state < 3; ++state) {
            Canvas cv(96, 96);
            roundFace(cv.cr(), 96, r.base, state);
            // The icon gets no state: it stays white and centred at 48 while the face beneath it
            // darkens, greys or shifts by 2 pixels.
            paintIcon(cv.cr(), r.icon, 48, 96);
            m.save("buttons", std::string("MasterMap/ui/btn_round_") + r.name + suffix[state] + ".png", cv);
        }
    }
    // Check boxes for the two sound switches: the plain face means on, the selected face (the
    // box checked) means off and carries a red slash.
    for (const char* which : {"music", "sound"}) {
        // The loop variable is a plain char pointer, so it is wrapped in a string to compare the
        // text and not the address.
        const Icon icon = std::string(which) == "music" ? Icon::Music : Icon::Sound;
        Canvas on(96, 96);
        roundFace(on.cr(), 96, rgb255(70, 170, 230), 0);
        paintIcon(on.cr(), icon, 48, 96);
        m.save("check boxes", std::string("MasterMap/ui/cb_") + which + "_on.png", on);
        Canvas off(96, 96);
        // The off picture differs from the on picture in its grey face alone. The slash is saved
        // as a separate picture of the same 96 by 96 size, so the two can be stacked without an
        // offset.
        roundFace(off.cr(), 96, rgb255(120, 120, 140), 0);
        paintIcon(off.cr(), icon, 48, 96);
        m.save("check boxes", std::string("MasterMap/ui/cb_") + which + "_off.png", off);
    }
    Canvas slash(96, 96);
    cairo_set_line_cap(slash.cr(), CAIRO_LINE_CAP_ROUND);
    cairo_move_to(slash.cr(), 24, 24);
    cairo_line_to(slash.cr(), 72, 72);
    cairo_set_source_rgba(slash.cr(), 0.3, 0, 0, 0.7);
    cairo_set_line_width(slash.cr(), 13);
    // Preserve keeps the line for the narrower red stroke on top: 13 minus 8 leaves a dark rim of
    // 2.5 pixels on each side. The tick below is built the same way with 12 and 7.
    cairo_stroke_preserve(slash.cr());
    setRgb(slash.cr(), rgb255(235, 50, 50));
    cairo_set_line_width(slash.cr(), 8);
    cairo_stroke(slash.cr());
    m.save("check boxes", "MasterMap/ui/cb_off_slash.png", slash);
    Canvas tick(60, 60);
    cairo_set_line_cap(tick.cr(), CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(tick.cr(), CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(tick.cr(), 12, 30);
    cairo_line_to(tick.cr(), 25, 44);
    cairo_line_to(tick.cr(), 49, 16);
    cairo_set_source_rgba(tick.cr(), 0, 0.25, 0, 0.7);
    cairo_set_line_width(tick.cr(), 12);
    cairo_stroke_preserve(tick.cr());
    setRgb(tick.cr(), rgb255(110, 230, 80));
    cairo_set_line_width(tick.cr(), 7);
    cairo_stroke(tick.cr());
    m.save("check boxes", "MasterMap/ui/tick.png", tick);
    // Same 60 by 60 size as the tick, whose points from (12, 16) to (49, 44) lie inside this box,
    // so the tick can be placed over it directly.
    Canvas box(60, 60);
    roundedRect(box.cr(), 4, 4, 52, 52, 12);
    setRgb(box.cr(), rgb255(255, 248, 230));
    cairo_fill_preserve(box.cr());
    setRgb(box.cr(), rgb255(160, 100, 40));
    cairo_set_line_width(box.cr(), 3);
    cairo_stroke(box.cr());
    m.save("check boxes", "MasterMap/ui/check_box.png", box);
}

// Stacks a shadow, a frame and an inner sheet. The shadow has the frame's size but sits 6 pixels
// lower, so it shows as a lip at the bottom. The inner sheet starts at 22 and the frame at 4, and
// the bottoms are at h - 26 and h - 8, which leaves a border of 18 pixels on all four sides. Sizes
// must leave room for the inner corners of radius 24, so w needs at least 92 and h at least 96.
void panel(Manifest& m, const std::string& name, int w, int h, Rgb frame, Rgb inner) {
    Canvas cv(w, h);
    cairo_t* cr = cv.cr();
    roundedRect(cr, 4, 10, w - 8, h - 12, 36);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_fill(cr);
    roundedRect(cr, 4, 4, w - 8, h - 12, 36);
    linear(cr, 0, 4, 0, h - 8, {{0.0, lighten(frame, 0.3)}, {1.0, darken(frame, 0.25)}});
    // linear consumed the frame's path, so it is repeated with the same numbers for the outline;
    // change both together, and likewise the inner pair below.
    roundedRect(cr, 4, 4, w - 8, h - 12, 36);
    setRgb(cr, darken(frame, 0.55));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    roundedRect(cr, 22, 22, w - 44, h - 48, 24);
    linear(cr, 0, 22, 0, h - 26, {{0.0, lighten(inner, 0.2)}, {1.0, inner}});
    roundedRect(cr, 22, 22, w - 44, h - 48, 24);
    setRgb(cr, darken(inner, 0.3), 0.8);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    m.save("panels", name, cv);
}

void panels(Manifest& m) {
    const Rgb frame = rgb255(150, 90, 210), inner = rgb255(255, 244, 226);
    panel(m, "MasterMap/ui/panel_big.png", 620, 760, frame, inner);
    panel(m, "MasterMap/ui/panel_mid.png", 600, 520, frame, inner);
    panel(m, "MasterMap/ui/panel_small.png", 520, 360, frame, inner);
    panel(m, "MasterMap/ui/panel_item.png", 170, 210, rgb255(240, 170, 60), rgb255(255, 250, 236));
    {   // Title ribbon.
        Canvas cv(500, 110);
        cairo_t* cr = cv.cr();
        // The two swallow tails are painted first because the band, from x = 40 to 460, has to
        // cover their inner ends at 70 and 430. The right tail mirrors the left about x = 250, so
        // a change on one side needs its twin: 6 and 494, 30 and 470.
        cairo_move_to(cr, 6, 30);
        cairo_line_to(cr, 70, 30);
        cairo_line_to(cr, 70, 96);
        cairo_line_to(cr, 6, 96);
        cairo_line_to(cr, 30, 63);
        cairo_close_path(cr);
        cairo_move_to(cr, 494, 30);
        cairo_line_to(cr, 430, 30);
        cairo_line_to(cr, 430, 96);
        cairo_line_to(cr, 494, 96);
        cairo_line_to(cr, 470, 63);
        cairo_close_path(cr);
        setRgb(cr, rgb255(170, 40, 60));
        cairo_fill(cr);
        roundedRect(cr, 40, 10, 420, 80, 16);
        linear(cr, 0, 10, 0, 90, {{0.0, rgb255(255, 110, 120)}, {1.0, rgb255(210, 40, 70)}});
        roundedRect(cr, 40, 10, 420, 80, 16);
        setRgb(cr, rgb255(120, 20, 40));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        m.save("panels", "MasterMap/ui/ribbon.png", cv);
    }
    {   // HUD top bar: holds score, stars, goal and level number.
        Canvas cv(720, 150);
        cairo_t* cr = cv.cr();
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, 720, 0);
        cairo_line_to(cr, 720, 118);
        // The lower edge is two mirrored curves meeting at (360, 124). The control points next to
        // the meeting point share its height, so the edge is level there and shows no kink.
        cairo_curve_to(cr, 600, 140, 500, 124, 360, 124);
        cairo_curve_to(cr, 220, 124, 120, 140, 0, 118);
        cairo_close_path(cr);
        linear(cr, 0, 0, 0, 140, {{0.0, rgb255(120, 70, 190)}, {1.0, rgb255(70, 36, 130)}}, 0.96);
        // Only the lower edge gets the gold line, so the same two curves are drawn again as an
        // open path, this time from left to right. They must match the outline above or the line
        // will drift off the panel's edge.
        cairo_move_to(cr, 0, 118);
        cairo_curve_to(cr, 120, 140, 220, 124, 360, 124);
        cairo_curve_to(cr, 500, 124, 600, 140, 720, 118);
        setRgb(cr, rgb255(255, 210, 90));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        m.save("panels", "MasterMap/ui/hud_top.png", cv);
    }
    {   // Bottom strip behind the skill buttons.
        Canvas cv(720, 120);
        cairo_t* cr = cv.cr();
        // Larger than the canvas on purpose of shape: it spans x from -30 to 750 and y from 20 to
        // 160, so the sides and the lower corners are cut off and the strip reaches the picture's
        // edges. At x = 0 just the last 10 pixels of the corner curve remain, a drop of little
        // more than a pixel.
        roundedRect(cr, -30, 20, 780, 140, 40);
        linear(cr, 0, 20, 0, 120, {{0.0, rgb255(90, 50, 150)}, {1.0, rgb255(40, 20, 80)}}, 0.85);
        m.save("panels", "MasterMap/ui/hud_bottom.png", cv);
    }
    {   // Small rounded plates for numbers (score, coins, goal count).
        Canvas cv(200, 56);
        roundedRect(cv.cr(), 2, 2, 196, 52, 26);
        setRgb(cv.cr(), rgb255(30, 16, 60), 0.7);
        cairo_fill_preserve(cv.cr());
        setRgb(cv.cr(), rgb255(255, 220, 130), 0.9);
        cairo_set_line_width(cv.cr(), 2.5);
        cairo_stroke(cv.cr());
        m.save("panels", "MasterMap/ui/plate.png", cv);
        Canvas goal(150, 130);
        roundedRect(goal.cr(), 4, 4, 142, 122, 26);
        linear(goal.cr(), 0, 4, 0, 126, {{0.0, rgb255(255, 250, 235)}, {1.0, rgb255(240, 220, 190)}});
        roundedRect(goal.cr(), 4, 4, 142, 122, 26);
        setRgb(goal.cr(), rgb255(160, 100, 40));
        cairo_set_line_width(goal.cr(), 3);
        cairo_stroke(goal.cr());
        m.save("panels", "MasterMap/ui/goal_plate.png", goal);
    }
}

void barsAndSliders(Manifest& m) {
    // Paints a pill inset by 2 pixels, shaded from light at the top to dark at the bottom. Grooves
    // and fillings both come from it, so their shapes match.
    auto track = [](cairo_t* cr, double w, double h, Rgb c, double alpha) {
        roundedRect(cr, 2, 2, w - 4, h - 4, (h - 4) / 2);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 2, 0, h - 2);
        Rgb hi = lighten(c, 0.35), lo = darken(c, 0.2);
        cairo_pattern_add_color_stop_rgba(p, 0, hi.r, hi.g, hi.b, alpha);
        cairo_pattern_add_color_stop_rgba(p, 1, lo.r, lo.g, lo.b, alpha);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    };
    Canvas bg(320, 30);
    track(bg.cr(), 320, 30, rgb255(40, 20, 70), 0.85);
    roundedRect(bg.cr(), 2, 2, 316, 26, 13);
    setRgb(bg.cr(), rgb255(255, 220, 130));
    cairo_set_line_width(bg.cr(), 2);
    cairo_stroke(bg.cr());
    m.save("bars and sliders", "MasterMap/ui/bar_bg.png", bg);
    // The filling is 8 pixels smaller than the background both ways, which leaves a margin of 4
    // all round when it is centred.
    Canvas fill(312, 22);
    track(fill.cr(), 312, 22, rgb255(255, 190, 40), 1.0);
    roundedRect(fill.cr(), 10, 4, 292, 5, 2.5);
    cairo_set_source_rgba(fill.cr(), 1, 1, 1, 0.45);
    cairo_fill(fill.cr());
    m.save("bars and sliders", "MasterMap/ui/bar_fill.png", fill);
    Canvas sTrack(240, 30);
    track(sTrack.cr(), 240, 30, rgb255(120, 110, 140), 1.0);
    m.save("bars and sliders", "MasterMap/ui/slider_track.png", sTrack);
    // Track and filling have the same size, so the filling lines up with the track when both are
    // placed at the same spot. The loading bar pair further down follows the same rule.
    Canvas sFill(240, 30);
    track(sFill.cr(), 240, 30, rgb255(80, 200, 90), 1.0);
    m.save("bars and sliders", "MasterMap/ui/slider_fill.png", sFill);
    Canvas thumb(56, 56);
    roundFace(thumb.cr(), 56, rgb255(255, 200, 60), 0);
    m.save("bars and sliders", "MasterMap/ui/slider_thumb.png", thumb);
    // Loading bar for the loading screens.
    Canvas lbg(420, 36);
    track(lbg.cr(), 420, 36, rgb255(30, 20, 60), 0.8);
    m.save("bars and sliders", "MasterMap/ui/loading_bar_bg.png", lbg);
    Canvas lfill(420, 36);
    track(lfill.cr(), 420, 36, rgb255(90, 200, 250), 1.0);
    m.save("bars and sliders", "MasterMap/ui/loading_bar.png", lfill);
}

// The HUD's marker of a star not yet earned: it sits on the star bar over the dark purple top
// panel, so it is a pale lilac star with a dark rim and a white edge inside it.
void paintHudStarMarker(cairo_t* cr, double cx, double cy, double r) {
    // The dark stroke goes first and the gradient then covers its inner half. With r = 19.36, as
    // used for the small star, the stroke is 3.87 wide and about 1.9 pixels of it stay visible.
    // The floors of 2.5 and 1.0 keep both lines from vanishing at small radii.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    starPath(cr, cx, cy + r * 0.06, r, r * 0.48, 5, 0);
    setRgb(cr, rgb255(40, 20, 70));
    cairo_set_line_width(cr, std::fmax(2.5, r * 0.2));
    cairo_stroke_preserve(cr);
    linear(cr, 0, cy - r, 0, cy + r, {{0.0, rgb255(246, 240, 255)}, {1.0, rgb255(190, 176, 226)}});
    // The gradient fill used up the first star, so a smaller one is built here; at 0.8 r its white
    // line runs inside the body, clear of the dark rim.
    starPath(cr, cx, cy + r * 0.06, r * 0.8, r * 0.38, 5, 0);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
    cairo_set_line_width(cr, std::fmax(1.0, r * 0.06));
    cairo_stroke(cr);
}

void badgesAndStars(Manifest& m) {
    Canvas red(46, 46);
    cairo_arc(red.cr(), 23, 23, 20, 0, 2 * M_PI);
    setRgb(red.cr(), rgb255(230, 40, 40));
    cairo_fill_preserve(red.cr());
    cairo_set_source_rgb(red.cr(), 1, 1, 1);
    cairo_set_line_width(red.cr(), 3);
    cairo_stroke(red.cr());
    m.save("badges", "MasterMap/ui/badge_red.png", red);
    Canvas plus(46, 46);
    cairo_arc(plus.cr(), 23, 23, 20, 0, 2 * M_PI);
    setRgb(plus.cr(), rgb255(70, 190, 60));
    cairo_fill_preserve(plus.cr());
    cairo_set_source_rgb(plus.cr(), 1, 1, 1);
    cairo_set_line_width(plus.cr(), 3);
    cairo_stroke(plus.cr());
    // The source is still the white set for the ring, so no colour is set here. Both bars are
    // centred on 23: 20 to 26 across and 11 to 35 along.
    roundedRect(plus.cr(), 20, 11, 6, 24, 3);
    roundedRect(plus.cr(), 11, 20, 24, 6, 3);
    cairo_fill(plus.cr());
    m.save("badges", "MasterMap/ui/badge_plus.png", plus);
    Canvas note(46, 46);
    cairo_arc(note.cr(), 23, 23, 20, 0, 2 * M_PI);
    setRgb(note.cr(), rgb255(230, 40, 40));
    cairo_fill_preserve(note.cr());
    cairo_set_source_rgb(note.cr(), 1, 1, 1);
    cairo_set_line_width(note.cr(), 3);
    cairo_stroke(note.cr());
    drawText(note.cr(), "!", 23, 23, 28, rgb255(255, 255, 255), 0, rgb255(0, 0, 0));
    m.save("badges", "MasterMap/ui/badge_notice.png", note);
    Canvas num(60, 40);
    roundedRect(num.cr(), 2, 2, 56, 36, 18);
    setRgb(num.cr(), rgb255(230, 40, 40));
    cairo_fill_preserve(num.cr());
    cairo_set_source_rgb(num.cr(), 1, 1, 1);
    cairo_set_line_width(num.cr(), 2.5);
    cairo_stroke(num.cr());
    m.save("badges", "MasterMap/ui/badge_num.png", num);
    Canvas sale(110, 56);
    roundedRect(sale.cr(), 2, 2, 106, 52, 12);
    setRgb(sale.cr(), rgb255(240, 60, 90));
    cairo_fill(sale.cr());
    m.save("badges", "MasterMap/ui/badge_sale.png", sale);

    // The flag picks between a won and an empty star of the same size. The two level-map pictures
    // follow the same pairing, although their names say 1 and 2.
    struct StarPic {
        const char* name;
        int size;
        bool empty;
    };
    const StarPic stars[] = {
        {"MasterMap/ui/star_big.png", 130, false},   {"MasterMap/ui/star_big_empty.png", 130, true},
        {"MasterMap/ui/star_mid.png", 80, false},    {"MasterMap/ui/star_mid_empty.png", 80, true},
        {"MasterMap/ui/star_small.png", 44, false},  {"MasterMap/ui/star_small_empty.png", 44, true},
        {"MasterMap/level_star1.png", 58, false},    {"MasterMap/level_star2.png", 58, true},
    };
    for (const auto& s : stars) {
        Canvas cv(s.size, s.size);
        // One entry is singled out by its path, so renaming it in the table without changing this
        // string would quietly bring back the ordinary empty star. The radius is 0.44 of the size
        // and not 0.46, leaving 2.64 pixels at 44 for a rim drawn outside the star.
        if (std::strcmp(s.name, "MasterMap/ui/star_small_empty.png") == 0)
            paintHudStarMarker(cv.cr(), s.size / 2.0, s.size / 2.0, s.size * 0.44);
        else
            paintGoldStar(cv.cr(), s.size / 2.0, s.size / 2.0, s.size * 0.46, s.empty);
        m.save("stars", s.name, cv);
    }
    Canvas coin(60, 60);
    paintCoin(coin.cr(), 30, 30, 27);
    m.save("icons", "MasterMap/ui/coin.png", coin);
}

void icons(Manifest& m) {
    // Skill icons: the special bubble on a round plate.
    struct Skill {
        const char* name;
        const char* picture;
        Rgb plate;
    };
    const Skill skills[] = {{"bomb", "zhadan", rgb255(230, 90, 60)}, {"fire", "fireball", rgb255(250, 160, 40)}, {"rainbow", "caiqiu", rgb255(90, 160, 240)}};
    for (const auto& s : skills) {
        Canvas cv(110, 110);
        roundFace(cv.cr(), 110, s.plate, 0);
        // The skill's bubble, small, on the plate.
        cairo_t* cr = cv.cr();
        // The name selects the drawing and also ends up in the file name. Anything other than bomb
        // and fire falls through to the colour wheel, so a further skill needs a branch of its
        // own.
        if (std::string(s.name) == "bomb") {
            paintGlossyBall(cr, 53, 59, 26, rgb255(48, 48, 60));
            cairo_rectangle(cr, 62, 28, 10, 8);
            setRgb(cr, rgb255(120, 120, 130));
            cairo_fill(cr);
            starPath(cr, 76, 25, 9, 3, 6, 0.2);
            setRgb(cr, rgb255(255, 220, 60));
            cairo_fill(cr);
        } else if (std::string(s.name) == "fire") {
            cairo_move_to(cr, 55, 16);
            cairo_curve_to(cr, 80, 40, 86, 62, 78, 78);
            cairo_curve_to(cr, 70, 96, 40, 96, 32, 78);
            cairo_curve_to(cr, 26, 62, 36, 50, 42, 40);
            cairo_curve_to(cr, 44, 52, 50, 54, 52, 50);
            cairo_curve_to(cr, 50, 40, 50, 28, 55, 16);
            cairo_pattern_t* p = cairo_pattern_create_linear(0, 16, 0, 96);
            cairo_pattern_add_color_stop_rgb(p, 0, 1, 0.35, 0.05);
            cairo_pattern_add_color_stop_rgb(p, 0.6, 1, 0.7, 0.1);
            cairo_pattern_add_color_stop_rgb(p, 1, 1, 0.95, 0.6);
            cairo_set_source(cr, p);
            // The flame's last curve ends at its starting point (55, 16), so the outline needs no
            // closing line. Preserve keeps it for the stroke, and releasing the pattern in between
            // is fine because the context holds a reference.
            cairo_fill_preserve(cr);
            cairo_pattern_destroy(p);
            setRgb(cr, rgb255(160, 40, 0));
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
        } else {
            const auto& cols = bubbleColors();
            for (size_t i = 0; i < cols.size(); ++i) {
                cairo_move_to(cr, 55, 55);
                // Sectors start at the top and go clockwise, each 2 pi / n wide. With seven
                // colours that is about 51.4 degrees, so sector 1 starts at -38.6. The extra 0.02
                // radians run under the next sector and hide the hairline that antialiasing would
                // leave between neighbours.
                cairo_arc(cr, 55, 55, 30, -M_PI / 2 + i * 2 * M_PI / cols.size(), -M_PI / 2 + (i + 1) * 2 * M_PI / cols.size() + 0.02);
                cairo_close_path(cr);
                setRgb(cr, cols[i].base);
                cairo_fill(cr);
            }
            // Painted after the sectors so that the white hub hides the point where they all meet.
            cairo_arc(cr, 55, 55, 11, 0, 2 * M_PI);
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_fill(cr);
            paintSpecular(cr, 55, 55, 30, 1.0);
        }
        m.save("icons", std::string("MasterMap/ui/skill_") + s.name + ".png", cv);
    }
    // Goal icons: one per goal kind.
    for (const auto& col : bubbleColors()) {
        Canvas cv(90, 90);
        paintGlossyBall(cv.cr(), 45, 45, 38, col.base);
        paintSymbol(cv.cr(), col.symbol, 45, 45, 38, col.base);
        // The colour's pinyin is the only part of the path that varies, so it has to be unique in
        // the colour table or a later picture would take the same path as an earlier one.
        m.save("icons", "MasterMap/ui/goal_" + col.pinyin + ".png", cv);
    }
    Canvas gem(90, 90);
    paintGem(gem.cr(), 45, 45, 40, rgb255(200, 200, 220), true);
    m.save("icons", "MasterMap/ui/goal_gem.png", gem);
    Canvas tile(90, 90);
    paintStarTile(tile.cr(), 45, 45, 43);
    m.save("icons", "MasterMap/ui/goal_tile.png", tile);
    // Extra shots icon (+5 shots booster, gift prizes).
    Canvas shots(100, 100);
    paintGlossyBall(shots.cr(), 44, 54, 34, rgb255(50, 140, 230));
    drawText(shots.cr(), "+", 76, 26, 40, rgb255(120, 240, 90), 5, rgb255(20, 80, 10));
    m.save("icons", "MasterMap/ui/shots_plus.png", shots);
    Canvas fluff(100, 100);
    cairo_arc(fluff.cr(), 50, 50, 34, 0, 2 * M_PI);
    setRgb(fluff.cr(), rgb255(70, 140, 240));
    cairo_fill(fluff.cr());
    drawText(fluff.cr(), "x2", 50, 52, 30, rgb255(255, 255, 255), 4, rgb255(20, 40, 110));
    m.save("icons", "MasterMap/ui/booster_fluff.png", fluff);
    Canvas dbl(100, 100);
    paintGoldStar(dbl.cr(), 50, 50, 44, false);
    drawText(dbl.cr(), "x2", 50, 54, 28, rgb255(255, 255, 255), 4, rgb255(140, 60, 0));
    m.save("icons", "MasterMap/ui/booster_double.png", dbl);
}

void levelMap(Manifest& m) {
    // Level buttons: 600 x 140; stars sit at 0.65 w + 0, 80, 160 and the number at 0.08 w.
    for (int locked = 0; locked < 2; ++locked) {
        Canvas cv(600, 140);
        cairo_t* cr = cv.cr();
        // The same geometry serves both pictures; the flag switches the colours, the content of
        // the disc and the file name.
        const Rgb base = locked ? rgb255(120, 110, 140) : rgb255(150, 80, 210);
        roundedRect(cr, 6, 14, 588, 120, 60);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
        cairo_fill(cr);
        roundedRect(cr, 6, 8, 588, 120, 60);
        linear(cr, 0, 8, 0, 128, {{0.0, lighten(base, 0.3)}, {1.0, darken(base, 0.2)}});
        roundedRect(cr, 6, 8, 588, 120, 60);
        setRgb(cr, darken(base, 0.5));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        // Number disc at the left.
        cairo_arc(cr, 48, 70, 44, 0, 2 * M_PI);
        linear(cr, 0, 26, 0, 114, {{0.0, locked ? rgb255(170, 170, 180) : rgb255(255, 210, 80)},
                                    {1.0, locked ? rgb255(100, 100, 110) : rgb255(230, 130, 20)}});
        cairo_arc(cr, 48, 70, 44, 0, 2 * M_PI);
        setRgb(cr, darken(base, 0.5));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        if (locked) {
            // Padlock in the number disc (a locked level shows no number and no score).
            cairo_t* c = cr;
            cairo_new_sub_path(c);
            // Angles from pi to 2 pi give the upper half circle, since y grows downwards. The
            // shackle's feet end at y = 58, where the body starts, and the body is painted
            // afterwards to cover the round of the line.
            cairo_arc(c, 48, 58, 14, M_PI, 2 * M_PI);
            cairo_set_line_width(c, 6);
            setRgb(c, rgb255(80, 80, 92));
            cairo_stroke(c);
            roundedRect(c, 28, 58, 40, 32, 7);
            linear(c, 0, 58, 0, 90, {{0.0, rgb255(250, 210, 90)}, {1.0, rgb255(200, 140, 30)}});
            cairo_arc(c, 48, 72, 4.5, 0, 2 * M_PI);
            setRgb(c, rgb255(90, 60, 20));
            cairo_fill(c);
        } else {
            // Plate behind the best score.
            roundedRect(cr, 150, 36, 190, 52, 26);
            cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
            cairo_fill(cr);
            paintSpecular(cr, 48, 70, 44, 0.6);
        }
        m.save("level map", locked ? "MasterMap/level_lock.png" : "MasterMap/level_unlock.png", cv);
    }
    {   // "Hard" badge: a small flame with a dark rim, worn at the top right of the number disc.
        Canvas cv(56, 64);
        cairo_t* cr = cv.cr();
        // Builds a closed flame standing on (cx, base), with its tip h above and slightly to the
        // right. All points scale with w and h, so the outer flame and its bright core are the
        // same shape in two sizes. The caller paints it.
        auto flame = [cr](double cx, double base, double w, double h) {
            cairo_move_to(cr, cx, base);
            cairo_curve_to(cr, cx - w * 0.62, base, cx - w * 0.6, base - h * 0.42, cx - w * 0.3, base - h * 0.62);
            cairo_curve_to(cr, cx - w * 0.22, base - h * 0.45, cx - w * 0.08, base - h * 0.5, cx - w * 0.1, base - h * 0.66);
            cairo_curve_to(cr, cx - w * 0.12, base - h * 0.82, cx + w * 0.02, base - h * 0.94, cx + w * 0.08, base - h);
            cairo_curve_to(cr, cx + w * 0.1, base - h * 0.8, cx + w * 0.3, base - h * 0.72, cx + w * 0.36, base - h * 0.56);
            cairo_curve_to(cr, cx + w * 0.42, base - h * 0.62, cx + w * 0.44, base - h * 0.7, cx + w * 0.42, base - h * 0.78);
            cairo_curve_to(cr, cx + w * 0.66, base - h * 0.5, cx + w * 0.62, base, cx, base);
            cairo_close_path(cr);
        };
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        flame(28, 60, 44, 56);
        setRgb(cr, rgb255(110, 14, 10));
        cairo_set_line_width(cr, 4);
        cairo_stroke_preserve(cr);
        // The gradient runs from 4 to 60, exactly the flame's tip and foot (60 - 56 = 4). The core
        // does the same with 26 to 56, so a change of size has to be carried over to its gradient.
        linear(cr, 0, 4, 0, 60, {{0.0, rgb255(255, 150, 40)}, {0.55, rgb255(240, 70, 30)}, {1.0, rgb255(200, 30, 20)}});
        flame(28, 56, 22, 30);
        linear(cr, 0, 26, 0, 56, {{0.0, rgb255(255, 240, 150)}, {1.0, rgb255(255, 190, 40)}});
        m.save("level map", "MasterMap/level_hard.png", cv);
    }
    // The map's level nodes (discs the number is written on), the path's dots, the marker of the
    // level the player is up to, the chapter banner and the button that scrolls to the marker.
    for (int locked = 0; locked < 2; ++locked) {
        Canvas cv(120, 120);
        cairo_t* cr = cv.cr();
        const Rgb rim = locked ? rgb255(90, 88, 104) : rgb255(110, 50, 170);
        // The shadow is the rim disc moved down by 6; its lower edge at 64 + 54 = 118 just fits
        // the 120-pixel picture. The face has radius 46 against the rim's 54, which leaves a ring
        // of 8.
        cairo_arc(cr, 60, 64, 54, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
        cairo_fill(cr);
        cairo_arc(cr, 60, 58, 54, 0, 2 * M_PI);
        setRgb(cr, rim);
        cairo_fill(cr);
        cairo_arc(cr, 60, 58, 46, 0, 2 * M_PI);
        linear(cr, 0, 12, 0, 104, {{0.0, locked ? rgb255(175, 172, 186) : rgb255(255, 214, 90)},
                                   {1.0, locked ? rgb255(112, 110, 124) : rgb255(236, 132, 24)}});
        paintSpecular(cr, 60, 58, 46, locked ? 0.3 : 0.6);
        m.save("level map", locked ? "MasterMap/map_node_lock.png" : "MasterMap/map_node.png", cv);
    }
    {   // A small padlock worn at the foot of a locked node.
        Canvas cv(40, 44);
        cairo_t* cr = cv.cr();
        cairo_new_sub_path(cr);
        cairo_arc(cr, 20, 18, 10, M_PI, 2 * M_PI);
        cairo_set_line_width(cr, 5);
        setRgb(cr, rgb255(70, 70, 82));
        cairo_stroke(cr);
        roundedRect(cr, 5, 17, 30, 24, 6);
        linear(cr, 0, 17, 0, 41, {{0.0, rgb255(250, 210, 90)}, {1.0, rgb255(200, 140, 30)}});
        roundedRect(cr, 5, 17, 30, 24, 6);
        setRgb(cr, rgb255(90, 60, 20));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        cairo_arc(cr, 20, 28, 3.5, 0, 2 * M_PI);
        setRgb(cr, rgb255(90, 60, 20));
        cairo_fill(cr);
        m.save("level map", "MasterMap/map_lock.png", cv);
    }
    {
        Canvas cv(22, 22);
        cairo_arc(cv.cr(), 11, 11, 8, 0, 2 * M_PI);
        setRgb(cv.cr(), rgb255(255, 236, 180), 0.85);
        cairo_fill_preserve(cv.cr());
        setRgb(cv.cr(), rgb255(120, 70, 30), 0.6);
        cairo_set_line_width(cv.cr(), 2);
        cairo_stroke(cv.cr());
        m.save("level map", "MasterMap/map_dot.png", cv);
    }
    {   // The marker: a red pin pointing down at the node.
        Canvas cv(76, 96);
        cairo_t* cr = cv.cr();
        cairo_move_to(cr, 38, 92);
        cairo_curve_to(cr, 24, 66, 6, 54, 6, 36);
        // The curve before it ends at (6, 36), which is exactly where this half circle begins, and
        // the circle ends at (70, 36), where the next curve takes over. Any mismatch would show up
        // as a straight joining line.
        cairo_arc(cr, 38, 36, 32, M_PI, 2 * M_PI);
        cairo_curve_to(cr, 70, 54, 52, 66, 38, 92);
        cairo_close_path(cr);
        // linear clears the path, so a copy is taken for the outline and appended again
        // afterwards. The copy belongs to this code and has to be destroyed here.
        cairo_path_t* pin = cairo_copy_path(cr);
        linear(cr, 0, 4, 0, 92, {{0.0, rgb255(255, 110, 100)}, {1.0, rgb255(200, 30, 40)}});
        cairo_append_path(cr, pin);
        setRgb(cr, rgb255(110, 10, 20));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        cairo_path_destroy(pin);
        cairo_arc(cr, 38, 36, 14, 0, 2 * M_PI);
        setRgb(cr, rgb255(255, 250, 240));
        cairo_fill(cr);
        m.save("level map", "MasterMap/map_marker.png", cv);
    }
    {   // The chapter banner: the name, the idea and the chapter's stars are written on it.
        Canvas cv(640, 132);
        cairo_t* cr = cv.cr();
        roundedRect(cr, 4, 10, 632, 118, 28);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
        cairo_fill(cr);
        roundedRect(cr, 4, 4, 632, 118, 28);
        linear(cr, 0, 4, 0, 122, {{0.0, rgb255(92, 56, 170)}, {1.0, rgb255(52, 28, 110)}});
        roundedRect(cr, 4, 4, 632, 118, 28);
        setRgb(cr, rgb255(255, 200, 80));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        roundedRect(cr, 470, 34, 148, 58, 29);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
        cairo_fill(cr);
        m.save("level map", "MasterMap/map_chapter.png", cv);
    }
    {   // The button that scrolls the map to the marker: the pin on a round face.
        Canvas cv(110, 110);
        cairo_t* cr = cv.cr();
        roundFace(cr, 110, rgb255(60, 150, 230), 0);
        cairo_move_to(cr, 55, 84);
        cairo_curve_to(cr, 46, 68, 34, 60, 34, 48);
        cairo_arc(cr, 55, 48, 21, M_PI, 2 * M_PI);
        cairo_curve_to(cr, 76, 60, 64, 68, 55, 84);
        cairo_close_path(cr);
        setRgb(cr, rgb255(255, 255, 255));
        cairo_fill(cr);
        cairo_arc(cr, 55, 48, 8, 0, 2 * M_PI);
        // The eye is painted in the face's own base colour, so it looks like a hole in the white
        // pin; change both colours together.
        setRgb(cr, rgb255(60, 150, 230));
        cairo_fill(cr);
        m.save("level map", "MasterMap/map_to_current.png", cv);
    }
    // Loading screen.
    Canvas loading(360, 70);
    drawText(loading.cr(), "Loading...", 180, 35, 44, rgb255(255, 255, 255), 5, rgb255(60, 30, 110));
    m.save("loading", "MasterMap/loading.png", loading);
    Canvas spin(72, 72);
    // Eight balls stand 45 degrees apart on a circle of radius 26. Their outer edge is at 34 and
    // so inside the half width of 36, and neighbouring centres are about 19.9 apart, so balls of
    // radius 8 do not touch.
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4;
        // The remainder repeats colours from the start when the table has fewer than eight; the
        // table must not be empty.
        const BubbleColor& col = bubbleColors()[static_cast<size_t>(i) % bubbleColors().size()];
        paintGlossyBall(spin.cr(), 36 + std::cos(a) * 26, 36 + std::sin(a) * 26, 8, col.base);
    }
    m.save("loading", "MasterMap/load_imge.png", spin);
    // Gift prizes: a bubble with the number of extra shots.
    for (int n : {1, 3, 5}) {
        Canvas cv(170, 170);
        paintGlossyBall(cv.cr(), 80, 90, 66, n == 1 ? rgb255(50, 140, 230) : n == 3 ? rgb255(70, 190, 60) : rgb255(250, 150, 30));
        drawText(cv.cr(), "+" + std::to_string(n), 82, 94, 64, rgb255(255, 255, 255), 7, rgb255(40, 30, 80));
        m.save("gift", "MasterMap/" + std::to_string(n) + ".png", cv);
    }
    // Coin reward panel.
    Canvas bottom(440, 180);
    roundedRect(bottom.cr(), 4, 4, 432, 172, 40);
    linear(bottom.cr(), 0, 4, 0, 176, {{0.0, rgb255(255, 230, 140)}, {1.0, rgb255(240, 150, 40)}});
    roundedRect(bottom.cr(), 4, 4, 432, 172, 40);
    setRgb(bottom.cr(), rgb255(140, 70, 10));
    cairo_set_line_width(bottom.cr(), 4);
    cairo_stroke(bottom.cr());
    m.save("coin reward", "MasterMap/coins_reward/coins_reward_bottom.png", bottom);
    Canvas coins(110, 100);
    paintCoin(coins.cr(), 40, 60, 30);
    paintCoin(coins.cr(), 68, 56, 30);
    // The top coin is painted last so that it lies over the two beneath it.
    paintCoin(coins.cr(), 54, 36, 30);
    m.save("coin reward", "MasterMap/coins_reward/coins.png", coins);
}

void title(Manifest& m) {
    Canvas cv(640, 220);
    cairo_t* cr = cv.cr();
    const char* word = "QUORBEL";
    const auto& cols = bubbleColors();
    // The count of 7 has to equal the word's length, and the colour table needs at least seven
    // entries, because the index is not wrapped here as it is for the spinner.
    for (int i = 0; i < 7; ++i) {
        // Balls are 88 apart, twice their radius, and alternate between y = 96 and y = 112, so
        // they nearly touch without overlapping. The row spans x from 12 to 628 on the 640-wide
        // canvas.
        const double x = 56 + i * 88, y = 104 + (i % 2 == 0 ? -8 : 8);
        paintGlossyBall(cr, x, y, 44, cols[static_cast<size_t>(i)].base);
        drawText(cr, std::string(1, word[i]), x + 1, y + 2, 58, rgb255(255, 255, 255), 6, darken(cols[static_cast<size_t>(i)].base, 0.55));
    }
    drawText(cr, "bubble drop", 320, 190, 30, rgb255(255, 240, 200), 4, rgb255(70, 30, 120));
    m.save("titles", "MasterMap/ui/title.png", cv);
}

// The level editor: an empty cell's ring, the keyboard cursor, the palette's slot (plain and
// chosen) and the grid panels' backing.
void editorArt(Manifest& m) {
    {
        Canvas cv(65, 65);
        cairo_t* cr = cv.cr();
        cairo_arc(cr, 32.5, 32.5, 29, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.08);
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.28);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        m.save("editor", "MasterMap/ui/editor_cell.png", cv);
    }
    {
        // The cursor is 10 pixels larger than the cell picture. Centred on it, the yellow ring
        // covers radii 31.5 to 36.5 and so surrounds the cell's ring, which ends at 30.
        Canvas cv(75, 75);
        cairo_t* cr = cv.cr();
        cairo_arc(cr, 37.5, 37.5, 34, 0, 2 * M_PI);
        setRgb(cr, rgb255(255, 230, 60));
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
        cairo_arc(cr, 37.5, 37.5, 30, 0, 2 * M_PI);
        setRgb(cr, rgb255(120, 60, 10), 0.8);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        m.save("editor", "MasterMap/ui/editor_cursor.png", cv);
    }
    for (int chosen = 0; chosen < 2; ++chosen) {
        Canvas cv(84, 84);
        cairo_t* cr = cv.cr();
        roundedRect(cr, 4, 4, 76, 76, 16);
        linear(cr, 0, 4, 0, 80, {{0.0, rgb255(255, 250, 240)}, {1.0, rgb255(226, 214, 240)}});
        roundedRect(cr, 4, 4, 76, 76, 16);
        setRgb(cr, chosen ? rgb255(255, 200, 30) : rgb255(120, 80, 170));
        // The thicker border grows to both sides of the same rectangle, reaching to 1 pixel from
        // the edge. Both pictures keep their 84 by 84 size, so swapping them does not move the
        // slot.
        cairo_set_line_width(cr, chosen ? 6 : 3);
        cairo_stroke(cr);
        m.save("editor", chosen ? "MasterMap/ui/editor_slot_on.png" : "MasterMap/ui/editor_slot.png", cv);
    }
    {
        Canvas cv(720, 64);
        cairo_t* cr = cv.cr();
        cairo_rectangle(cr, 0, 0, 720, 64);
        linear(cr, 0, 0, 0, 64, {{0.0, rgb255(96, 48, 150)}, {1.0, rgb255(60, 26, 104)}});
        m.save("editor", "MasterMap/ui/editor_bar.png", cv);
    }
}

}  // namespace

// Writes the whole kit. No painter reads what another has drawn, so the order affects nothing but
// the sequence in which pictures reach the manifest.
void drawUiArt(Manifest& m) {
    editorArt(m);
    atlases(m);
    buttons(m);
    panels(m);
    barsAndSliders(m);
    badgesAndStars(m);
    icons(m);
    levelMap(m);
    title(m);
}
