// Pictures for the dialogs and the tutorial: insets, coin pill, video and heart icons, selection
// mark, skill slot, tutorial panel and illustrations, gift panel, big play button.
#include "BubbleArt.h"
#include "Manifest.h"

#include <cmath>
#include <string>

namespace {

// Fills the current path with a gradient from y0 to y1; beyond these the end colours carry on. The
// fill uses up the path, so a caller that also wants an edge must either lay the path again or
// stroke it first with the path preserved.
void vertical(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha = 1.0) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, alpha);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// A box that fills a w x h canvas. The 3-pixel inset leaves room for the edge line, which reaches
// 1.5 pixels to either side of the path. alpha applies to the fill only; the edge is opaque.
void framedBox(cairo_t* cr, double w, double h, double radius, Rgb fillTop, Rgb fillBottom, Rgb edge, double alpha) {
    roundedRect(cr, 3, 3, w - 6, h - 6, radius);
    vertical(cr, 3, h - 3, fillTop, fillBottom, alpha);
    roundedRect(cr, 3, 3, w - 6, h - 6, radius);
    setRgb(cr, edge);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

// A small board scene for the tutorial pictures: a few rows of bubbles and a launcher bubble.
void miniBoard(cairo_t* cr, double w, double h, const char* rows[], int count, int shotColor) {
    // Each character in rows is one cell: '1' stands for the first colour and '.' for a gap. The
    // digits are not checked against the colour list, so they must stay within it. shotColor also
    // counts from 1, and 0 leaves out the launcher bubble.
    const auto& cols = bubbleColors();
    const double r = 16;
    for (int row = 0; row < count; ++row) {
        const std::string line = rows[row];
        for (size_t k = 0; k < line.size(); ++k) {
            if (line[k] == '.') continue;
            const int ci = line[k] - '1';
            // Balls touch at 32 pixels, odd rows move half a ball to the right, and rows step by
            // 27.68, close to r times the root of 3. The fourth cell of the second row lies at x =
            // 152, y = 57.68.
            const double x = 40 + k * 2 * r + (row % 2) * r, y = 30 + row * r * 1.73;
            // Half a pixel less than r leaves a thin gap between neighbours.
            paintGlossyBall(cr, x, y, r - 0.5, cols[static_cast<size_t>(ci)].base);
            paintSymbol(cr, cols[static_cast<size_t>(ci)].symbol, x, y, r - 0.5, cols[static_cast<size_t>(ci)].base);
        }
    }
    if (shotColor > 0) {
        const auto& c = cols[static_cast<size_t>(shotColor - 1)];
        paintGlossyBall(cr, w / 2, h - 28, r, c.base);
        paintSymbol(cr, c.symbol, w / 2, h - 28, r, c.base);
    }
}

// Divides the line into n parts and marks only the inner joints, so n = 7 draws six dots and both
// ends stay free for the bubbles there.
void dots(cairo_t* cr, double x0, double y0, double x1, double y1, int n) {
    for (int i = 1; i < n; ++i) {
        const double t = static_cast<double>(i) / n;
        cairo_arc(cr, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, 3.5, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
        cairo_fill(cr);
    }
}

// Each block paints one 360 x 220 scene on its own canvas, so no path or colour carries over to
// the next. w and h repeat the canvas size for the shared frame and must change together with it.
// The frame has to come first, as it covers nearly the whole picture.
void tutorialPictures(Manifest& m) {
    const double w = 360, h = 220;
    auto frame = [&](cairo_t* cr) {
        roundedRect(cr, 2, 2, w - 4, h - 4, 20);
        vertical(cr, 2, h - 2, rgb255(50, 36, 100), rgb255(24, 50, 90));
    };
    {
        Canvas cv(360, 220);
        cairo_t* cr = cv.cr();
        frame(cr);
        const char* rows[] = {"1133223311", "123322311"};
        miniBoard(cr, w, h, rows, 2, 1);
        dots(cr, w / 2, h - 28, 250, 70, 7);
        m.save("tutorial", "UI/UI/Guid/guid_pic_aim.png", cv);
    }
    {
        Canvas cv(360, 220);
        cairo_t* cr = cv.cr();
        frame(cr);
        // The shot has colour 1 and the dots lead up to the empty fifth cell of the third row, at
        // x = 168. That cell touches the 1 in the second row, which touches the two 1s in the
        // first row, so the shot would complete a group of four.
        const char* rows[] = {"2233112233", "233.12233", "33...2233"};
        miniBoard(cr, w, h, rows, 3, 1);
        dots(cr, w / 2, h - 28, 168, 112, 5);
        drawText(cr, "3+", 300, 160, 40, rgb255(255, 220, 60), 5, rgb255(120, 50, 0));
        m.save("tutorial", "UI/UI/Guid/guid_pic_match.png", cv);
    }
    {
        Canvas cv(360, 220);
        cairo_t* cr = cv.cr();
        frame(cr);
        const char* rows[] = {"2233442233", "2.......2"};
        // The 0 leaves out the launcher bubble, since this scene shows only what falls.
        miniBoard(cr, w, h, rows, 2, 0);
        for (int i = 0; i < 3; ++i) {
            // Index 3 is the colour written as 4 in the row above, so the falling balls match the
            // pair still hanging there.
            const auto& c = bubbleColors()[3];
            paintGlossyBall(cr, 150 + i * 34, 110 + i * 22, 15, c.base);
        }
        roundedRect(cr, 130, 170, 110, 44, 8);
        setRgb(cr, rgb255(150, 70, 210));
        cairo_fill(cr);
        // Centred in the box, which spans 130 to 240 across and 170 to 214 down.
        drawText(cr, "1000", 185, 192, 22, rgb255(255, 255, 255), 3, rgb255(60, 20, 90));
        m.save("tutorial", "UI/UI/Guid/guid_pic_drop.png", cv);
    }
    {
        Canvas cv(360, 220);
        cairo_t* cr = cv.cr();
        frame(cr);
        const auto& a = bubbleColors()[0];
        const auto& b = bubbleColors()[5];
        paintGlossyBall(cr, 150, 120, 34, a.base);
        paintSymbol(cr, a.symbol, 150, 120, 34, a.base);
        paintGlossyBall(cr, 240, 150, 24, b.base);
        paintSymbol(cr, b.symbol, 240, 150, 24, b.base);
        cairo_set_line_width(cr, 5);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
        // Two arcs about (195, 135), the midpoint between the balls. Angles grow clockwise because
        // y points down, so this one passes over the top.
        cairo_arc(cr, 195, 135, 75, M_PI * 1.15, M_PI * 1.75);
        cairo_stroke(cr);
        // Runs the other way round, from lower left to lower right beneath the balls. The stroke
        // before it emptied the path, so no line joins the two arcs.
        cairo_arc_negative(cr, 195, 135, 75, M_PI * 0.75, M_PI * 0.15);
        cairo_stroke(cr);
        m.save("tutorial", "UI/UI/Guid/guid_pic_swap.png", cv);
    }
    {
        Canvas cv(360, 220);
        cairo_t* cr = cv.cr();
        frame(cr);
        paintGoldStar(cr, 120, 110, 50, false);
        // The bubble, the gem and its symbol in the next scene use this same colour index.
        const auto& c = bubbleColors()[2];
        paintGlossyBall(cr, 250, 110, 40, c.base);
        paintSymbol(cr, c.symbol, 250, 110, 40, c.base);
        drawText(cr, "->", 185, 110, 36, rgb255(255, 255, 255), 4, rgb255(40, 20, 70));
        m.save("tutorial", "UI/UI/Guid/guid_pic_tile.png", cv);
    }
    {
        Canvas cv(360, 220);
        cairo_t* cr = cv.cr();
        frame(cr);
        const auto& c = bubbleColors()[2];
        paintGem(cr, 200, 100, 70, c.base, false);
        // Half the gem's radius, so that the facets stay visible around the symbol.
        paintSymbol(cr, c.symbol, 200, 100, 35, c.base);
        paintGlossyBall(cr, 70, 180, 24, c.base);
        paintSymbol(cr, c.symbol, 70, 180, 24, c.base);
        dots(cr, 70, 180, 150, 130, 4);
        m.save("tutorial", "UI/UI/Guid/guid_pic_gem.png", cv);
    }
    {
        Canvas cv(360, 220);
        cairo_t* cr = cv.cr();
        frame(cr);
        paintGlossyBall(cr, 90, 120, 36, rgb255(48, 48, 60));
        // Six thin spikes, turned by 0.2 radians, make the spark at the upper right of the dark
        // ball.
        starPath(cr, 118, 84, 10, 3, 6, 0.2);
        setRgb(cr, rgb255(255, 220, 60));
        cairo_fill(cr);
        // A small yellow disc over a larger orange one makes the flame ball.
        cairo_arc(cr, 180, 120, 34, 0, 2 * M_PI);
        setRgb(cr, rgb255(255, 120, 20));
        cairo_fill(cr);
        cairo_arc(cr, 180, 120, 20, 0, 2 * M_PI);
        setRgb(cr, rgb255(255, 230, 100));
        cairo_fill(cr);
        const auto& cols = bubbleColors();
        for (size_t i = 0; i < cols.size(); ++i) {
            cairo_move_to(cr, 270, 120);
            // One equal wedge per colour; six colours would take 60 degrees each. The extra 0.02
            // radians runs under the next wedge and hides the seam that smoothed edges would
            // leave.
            cairo_arc(cr, 270, 120, 34, i * 2 * M_PI / cols.size(), (i + 1) * 2 * M_PI / cols.size() + 0.02);
            cairo_close_path(cr);
            setRgb(cr, cols[i].base);
            cairo_fill(cr);
        }
        m.save("tutorial", "UI/UI/Guid/guid_pic_skill.png", cv);
    }
    Canvas panel(600, 360);
    framedBox(panel.cr(), 600, 360, 34, rgb255(255, 250, 236), rgb255(245, 228, 200), rgb255(150, 90, 210), 0.97);
    m.save("tutorial", "UI/UI/Guid/guid_panel.png", panel);
    Canvas flag(64, 64);
    // A downward arrow: the tip at (32, 56), the shoulders at y = 24 and a shaft 20 pixels wide up
    // to y = 6.
    cairo_move_to(flag.cr(), 32, 56);
    cairo_line_to(flag.cr(), 8, 24);
    cairo_line_to(flag.cr(), 22, 24);
    cairo_line_to(flag.cr(), 22, 6);
    cairo_line_to(flag.cr(), 42, 6);
    cairo_line_to(flag.cr(), 42, 24);
    cairo_line_to(flag.cr(), 56, 24);
    cairo_close_path(flag.cr());
    setRgb(flag.cr(), rgb255(255, 200, 40));
    // Keeps the path so that the outline follows exactly the same shape.
    cairo_fill_preserve(flag.cr());
    setRgb(flag.cr(), rgb255(140, 70, 0));
    cairo_set_line_width(flag.cr(), 3);
    cairo_stroke(flag.cr());
    m.save("tutorial", "UI/UI/Guid/guid_flag.png", flag);
}

}  // namespace

// Paints and saves each dialog picture on a canvas of its own, then hands over to the tutorial
// scenes. The blocks share no drawing state, so one can be changed or moved without touching the
// others. The coordinates are fixed to each canvas size and do not follow if that size changes.
void drawDialogArt(Manifest& m) {
    Canvas inset(520, 150);
    framedBox(inset.cr(), 520, 150, 24, rgb255(236, 214, 186), rgb255(222, 196, 164), rgb255(170, 120, 70), 1.0);
    m.save("panels", "MasterMap/ui/panel_inset.png", inset);
    Canvas gift(640, 900);
    framedBox(gift.cr(), 640, 900, 40, rgb255(120, 70, 190), rgb255(60, 30, 110), rgb255(255, 210, 90), 0.97);
    m.save("panels", "MasterMap/ui/gift_panel.png", gift);
    {   // Coin pill with a plus on the right.
        Canvas cv(200, 64);
        cairo_t* cr = cv.cr();
        // The radius is half the height of 60, which makes both ends full half circles.
        roundedRect(cr, 2, 2, 196, 60, 30);
        // Opaque: the pill is shown over the dimmed HUD, whose labels must not show through it.
        setRgb(cr, rgb255(30, 16, 60));
        cairo_fill_preserve(cr);
        setRgb(cr, rgb255(255, 220, 130));
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        paintCoin(cr, 32, 32, 24);
        cairo_arc(cr, 168, 32, 22, 0, 2 * M_PI);
        setRgb(cr, rgb255(70, 190, 60));
        cairo_fill(cr);
        // Two bars centred on (168, 32), the middle of the green disc. They run in the same
        // direction within one path, so their overlap stays filled under Cairo's default winding
        // rule.
        roundedRect(cr, 165, 18, 6, 28, 3);
        roundedRect(cr, 154, 29, 28, 6, 3);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
        m.save("buttons", "MasterMap/ui/btn_coins.png", cv);
    }
    {   // Big play button.
        for (int pressed = 0; pressed < 2; ++pressed) {
            Canvas cv(300, 110);
            cairo_t* cr = cv.cr();
            const Rgb base = pressed ? rgb255(50, 160, 45) : rgb255(70, 190, 60);
            // The dark base stays in place while the face above it moves. The face ends at y = 98,
            // or 101 when pressed, against 106 for the base, so the visible lip shrinks from 8 to
            // 5 pixels.
            roundedRect(cr, 4, 10, 292, 96, 46);
            setRgb(cr, darken(base, 0.55));
            cairo_fill(cr);
            roundedRect(cr, 4, 4 + pressed * 3, 292, 94, 46);
            vertical(cr, 4, 98, lighten(base, 0.35), darken(base, 0.15));
            // The label moves down by the same 3 pixels as the face, so the two stay together.
            drawText(cr, "PLAY", 150, 52 + pressed * 3, 50, rgb255(255, 255, 255), 6, darken(base, 0.6));
            m.save("buttons", pressed ? "MasterMap/ui/btn_play_big_p.png" : "MasterMap/ui/btn_play_big.png", cv);
        }
    }
    {   // Video and heart icons.
        Canvas cv(120, 100);
        cairo_t* cr = cv.cr();
        roundedRect(cr, 6, 10, 108, 76, 14);
        vertical(cr, 10, 86, rgb255(90, 170, 240), rgb255(40, 90, 200));
        // The gradient fill used up the path, so it is laid again for the edge.
        roundedRect(cr, 6, 10, 108, 76, 14);
        setRgb(cr, rgb255(20, 40, 110));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        cairo_move_to(cr, 48, 30);
        cairo_line_to(cr, 80, 48);
        cairo_line_to(cr, 48, 66);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
        m.save("icons", "MasterMap/ui/icon_video.png", cv);
        Canvas heart(120, 110);
        heartPath(heart.cr(), 60, 58, 104);
        setRgb(heart.cr(), rgb255(150, 20, 40));
        cairo_set_line_width(heart.cr(), 5);
        // Stroked before the fill, which then covers the inner half and leaves a rim of 2.5
        // pixels.
        cairo_stroke_preserve(heart.cr());
        vertical(heart.cr(), 10, 104, rgb255(255, 110, 130), rgb255(210, 30, 60));
        // A small half-transparent heart at the upper left serves as the highlight.
        heartPath(heart.cr(), 44, 40, 30);
        cairo_set_source_rgba(heart.cr(), 1, 1, 1, 0.5);
        cairo_fill(heart.cr());
        m.save("icons", "MasterMap/ui/icon_heart.png", heart);
    }
    {   // Music and sound glyphs alone (white on clear).
        for (int which = 0; which < 2; ++which) {
            Canvas cv(64, 64);
            cairo_t* cr = cv.cr();
            if (which == 0) {
                cairo_arc(cr, 22, 46, 8, 0, 2 * M_PI);
                cairo_arc(cr, 46, 40, 8, 0, 2 * M_PI);
                cairo_fill(cr);
                // The stems and the beam stay in one path for the white fill after the branch. All
                // three run clockwise, so the places where they overlap remain filled.
                cairo_rectangle(cr, 27, 14, 5, 32);
                cairo_rectangle(cr, 51, 8, 5, 32);
                cairo_move_to(cr, 27, 14);
                cairo_line_to(cr, 56, 8);
                cairo_line_to(cr, 56, 16);
                cairo_line_to(cr, 27, 22);
                cairo_close_path(cr);
            } else {
                cairo_move_to(cr, 8, 24);
                cairo_line_to(cr, 20, 24);
                cairo_line_to(cr, 34, 10);
                cairo_line_to(cr, 34, 54);
                cairo_line_to(cr, 20, 40);
                cairo_line_to(cr, 8, 40);
                cairo_close_path(cr);
                // Without a new sub-path, a line would run from the speaker's corner to the start
                // of the arc.
                cairo_new_sub_path(cr);
                // The outer arc goes one way and the inner one comes back, so closing them gives a
                // sound wave 6 pixels thick.
                cairo_arc(cr, 34, 32, 20, -0.7, 0.7);
                cairo_arc_negative(cr, 34, 32, 14, 0.7, -0.7);
                cairo_close_path(cr);
            }
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_fill(cr);
            m.save("icons", which == 0 ? "MasterMap/ui/icon_music.png" : "MasterMap/ui/icon_sound.png", cv);
        }
    }
    {   // Selection mark and skill slot.
        Canvas cv(60, 60);
        cairo_t* cr = cv.cr();
        cairo_arc(cr, 30, 30, 26, 0, 2 * M_PI);
        setRgb(cr, rgb255(70, 190, 60));
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // The tick uses the white source still set from the ring.
        cairo_move_to(cr, 17, 31);
        cairo_line_to(cr, 26, 40);
        cairo_line_to(cr, 43, 21);
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
        m.save("icons", "MasterMap/ui/select_mark.png", cv);
        Canvas slot(150, 150);
        cairo_arc(slot.cr(), 75, 75, 70, 0, 2 * M_PI);
        // The light centre sits up and to the left of the disc's middle, so the slot looks lit
        // from there. The outer circle of 72 reaches just past the disc's radius of 70.
        cairo_pattern_t* p = cairo_pattern_create_radial(60, 55, 0, 75, 75, 72);
        cairo_pattern_add_color_stop_rgb(p, 0, 1, 0.98, 0.93);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.86, 0.78, 0.66);
        cairo_set_source(slot.cr(), p);
        cairo_fill_preserve(slot.cr());
        // The context holds its own reference, so the pattern can be released here.
        cairo_pattern_destroy(p);
        setRgb(slot.cr(), rgb255(170, 110, 50));
        cairo_set_line_width(slot.cr(), 4);
        cairo_stroke(slot.cr());
        m.save("icons", "MasterMap/ui/skill_slot.png", slot);
    }
    {   // "Next" button of the tutorial.
        Canvas cv(200, 80);
        cairo_t* cr = cv.cr();
        // The same layering as the play button: the base ends at y = 76 and the face at 71,
        // leaving a lip of 5 pixels.
        roundedRect(cr, 3, 6, 194, 70, 34);
        setRgb(cr, rgb255(140, 70, 0));
        cairo_fill(cr);
        roundedRect(cr, 3, 3, 194, 68, 34);
        vertical(cr, 3, 71, rgb255(255, 210, 90), rgb255(240, 140, 20));
        drawText(cr, "Next", 100, 38, 34, rgb255(255, 255, 255), 4, rgb255(120, 50, 0));
        m.save("tutorial", "UI/UI/Guid/guid_skip.png", cv);
    }
    tutorialPictures(m);
}
