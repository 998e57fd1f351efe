/*
 * Paints bubbles, gems, skill bubbles and their small effects with cairo, and hands each finished
 * canvas to the manifest under a group and a path. The paint functions take a context, a centre
 * and a radius and scale nearly everything from the radius, so one design serves several sizes,
 * also for callers in other files. The functions that make whole pictures choose the canvas and
 * stack those painters from back to front, usually ball, then symbol or cracks, then highlight.
 * The context carries path, source and line settings from call to call: fills and strokes normally
 * use up the path, while line caps and joins stay set unless a painter saves and restores them.
 * Colours, symbols and part of the file names come from the list returned by bubbleColors, so that
 * list decides how many pictures appear.
 */
#include "BubbleArt.h"

#include "Manifest.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Fills the current path with a gradient that starts at the point (fx, fy) and ends on the circle
// around (cx, cy). Placing the start point off centre is what moves the bright spot and makes a
// flat disc look round. The point should lie inside the circle, and the path is gone afterwards.
void radialFill(cairo_t* cr, double fx, double fy, double cx, double cy, double r,
                std::initializer_list<std::pair<double, Rgb>> stops, double alpha = 1.0) {
    cairo_pattern_t* p = cairo_pattern_create_radial(fx, fy, 0, cx, cy, r);
    for (const auto& s : stops) cairo_pattern_add_color_stop_rgba(p, s.first, s.second.r, s.second.g, s.second.b, alpha);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// Adds the symbol to the current path without painting it, so paintSymbol can use the same shape
// for shadow, outline and fill. It does not clear the path first, so the caller must start with an
// empty one. Sizes are fractions of the ball radius r, and the shapes stay within about half of
// it.
void symbolPath(cairo_t* cr, Symbol s, double cx, double cy, double r) {
    switch (s) {
    case Symbol::Heart: heartPath(cr, cx, cy + r * 0.02, r * 0.92); break;
    case Symbol::Diamond:
        cairo_move_to(cr, cx, cy - r * 0.46);
        cairo_line_to(cr, cx + r * 0.34, cy);
        cairo_line_to(cr, cx, cy + r * 0.46);
        cairo_line_to(cr, cx - r * 0.34, cy);
        cairo_close_path(cr);
        break;
    // A five-pointed star reaches further up than down from its centre, 0.50 r against about 0.40
    // r, so it is lowered a little to look centred.
    case Symbol::Star: starPath(cr, cx, cy + r * 0.03, r * 0.50, r * 0.22, 5, 0); break;
    case Symbol::Triangle:
        cairo_move_to(cr, cx, cy - r * 0.42);
        cairo_line_to(cr, cx + r * 0.43, cy + r * 0.32);
        cairo_line_to(cr, cx - r * 0.43, cy + r * 0.32);
        cairo_close_path(cr);
        break;
    case Symbol::Drop:
        cairo_move_to(cr, cx, cy - r * 0.48);
        // The last control point sits straight above the end point, so the curve arrives
        // vertically and runs into the round bottom without a kink. The arc then goes from the
        // right side through the bottom to the left, where the mirrored curve climbs back to the
        // tip.
        cairo_curve_to(cr, cx + r * 0.12, cy - r * 0.28, cx + r * 0.34, cy - r * 0.06, cx + r * 0.34, cy + r * 0.14);
        cairo_arc(cr, cx, cy + r * 0.14, r * 0.34, 0, M_PI);
        cairo_curve_to(cr, cx - r * 0.34, cy - r * 0.06, cx - r * 0.12, cy - r * 0.28, cx, cy - r * 0.48);
        cairo_close_path(cr);
        break;
    case Symbol::Ring:
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, r * 0.40, 0, 2 * M_PI);
        // Without a new sub-path, cairo would join the two circles with a line. The inner one also
        // runs the opposite way, so the hole stays open under either fill rule.
        cairo_new_sub_path(cr);
        cairo_arc_negative(cr, cx, cy, r * 0.21, 2 * M_PI, 0);
        break;
    case Symbol::Cross: {
        // a is half the thickness of an arm and l is half the full length. The twelve corners go
        // once round the outline, so the cross is one shape with no overlap in the middle that an
        // even-odd fill would punch out.
        const double a = r * 0.14, l = r * 0.44;
        cairo_move_to(cr, cx - a, cy - l);
        cairo_line_to(cr, cx + a, cy - l);
        cairo_line_to(cr, cx + a, cy - a);
        cairo_line_to(cr, cx + l, cy - a);
        cairo_line_to(cr, cx + l, cy + a);
        cairo_line_to(cr, cx + a, cy + a);
        cairo_line_to(cr, cx + a, cy + l);
        cairo_line_to(cr, cx - a, cy + l);
        cairo_line_to(cr, cx - a, cy + a);
        cairo_line_to(cr, cx - l, cy + a);
        cairo_line_to(cr, cx - l, cy - a);
        cairo_line_to(cr, cx - a, cy - a);
        cairo_close_path(cr);
        break;
    }
    }
}

// Six corners form one closed zigzag with its tips 0.62 r above and below the centre. The farthest
// corner is about 0.64 r away, so the bolt and its outline stay well inside a ball of radius r.
void boltPath(cairo_t* cr, double cx, double cy, double r) {
    cairo_move_to(cr, cx + r * 0.10, cy - r * 0.62);
    cairo_line_to(cr, cx - r * 0.30, cy + r * 0.08);
    cairo_line_to(cr, cx - r * 0.02, cy + r * 0.08);
    cairo_line_to(cr, cx - r * 0.14, cy + r * 0.62);
    cairo_line_to(cr, cx + r * 0.32, cy - r * 0.12);
    cairo_line_to(cr, cx + r * 0.04, cy - r * 0.12);
    cairo_close_path(cr);
}

}  // namespace

// Adds the highlight over a ball that is already painted, so it has to come after the body.
// strength multiplies the opacities and is meant to be 0 to 1: glossy balls use 1.0, the black
// hole 0.45.
void paintSpecular(cairo_t* cr, double cx, double cy, double r, double strength) {
    cairo_save(cr);
    cairo_translate(cr, cx - r * 0.36, cy - r * 0.44);
    // The turn of about 34 degrees sets the long axis almost at right angles to the line from the
    // ball's centre, so the highlight follows the curve of the rim. Its centre is 0.57 r out and
    // its longest half is 0.36 r, which keeps it inside the ball.
    cairo_rotate(cr, -0.6);
    cairo_scale(cr, 1.0, 0.58);
    cairo_arc(cr, 0, 0, r * 0.36, 0, 2 * M_PI);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, -r * 0.05, 0, 0, 0, r * 0.36);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.95 * strength);
    cairo_pattern_add_color_stop_rgba(p, 0.55, 1, 1, 1, 0.55 * strength);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    cairo_set_source(cr, p);
    // The fill happens before the restore because the gradient was set under the rotated and
    // squashed coordinates. That way the fade has the same oval shape as the path and reaches zero
    // exactly at its edge.
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
    // A small second glint below the main one.
    cairo_arc(cr, cx - r * 0.62, cy - r * 0.05, r * 0.07, 0, 2 * M_PI);
    // Back in normal coordinates, so the small glint is a true circle near the left rim.
    cairo_set_source_rgba(cr, 1, 1, 1, 0.55 * strength);
    cairo_fill(cr);
}

// Four layers on the same circle: shaded body, bounced light, rim line, highlight. The circle is
// added again before each of the first three because every fill or stroke uses it up.
void paintGlossyBall(cairo_t* cr, double cx, double cy, double r, Rgb base) {
    // Body: lit from the top-left, darker towards the lower-right rim.
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    // The end circle is shifted up and left and is larger than the ball, so the rim is not evenly
    // dark. At the lower right the gradient reaches about 0.98, in the darkest stops, while at the
    // upper left it gets to about 0.6, still between the lightened and the plain colour.
    radialFill(cr, cx - r * 0.34, cy - r * 0.38, cx - r * 0.1, cy - r * 0.12, r * 1.18,
               {{0.0, lighten(base, 0.55)}, {0.38, lighten(base, 0.08)}, {0.72, base},
                {0.92, darken(base, 0.32)}, {1.0, darken(base, 0.5)}});
    // Light bounced back in at the lower-right.
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    // This glow is centred 0.65 r from the middle with a radius of 0.62 r, so it would spill past
    // the ball. The circular path cuts it off at the rim.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx + r * 0.42, cy + r * 0.5, 0, cx + r * 0.42, cy + r * 0.5, r * 0.62);
    Rgb bounce = lighten(base, 0.45);
    cairo_pattern_add_color_stop_rgba(p, 0, bounce.r, bounce.g, bounce.b, 0.45);
    cairo_pattern_add_color_stop_rgba(p, 1, bounce.r, bounce.g, bounce.b, 0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Rim.
    cairo_arc(cr, cx, cy, r - 0.7, 0, 2 * M_PI);
    setRgb(cr, darken(base, 0.55), 0.55);
    // A 1.4 px line on radius r - 0.7 has its outer edge exactly at r, so the rim does not make
    // the ball larger than asked.
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    paintSpecular(cr, cx, cy, r, 1.0);
}

// Expects the ball or gem to be on the canvas already. The symbol is set slightly down and to the
// right of the centre, away from the main highlight. Save and restore keep the fill rule and line
// join from leaking into later drawing.
void paintSymbol(cairo_t* cr, Symbol s, double cx, double cy, double r, Rgb base) {
    const double ox = cx + r * 0.04, oy = cy + r * 0.08;
    cairo_save(cr);
    // Even-odd filling keeps the middle of the Ring symbol open.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Soft shadow towards the lower-right, as the light comes from the top-left.
    symbolPath(cr, s, ox + r * 0.05, oy + r * 0.06, r);
    setRgb(cr, darken(base, 0.7), 0.35);
    cairo_fill(cr);
    symbolPath(cr, s, ox, oy, r);
    setRgb(cr, darken(base, 0.5), 0.9);
    // At r = 31.6 the line is 2.2 px wide. Below a radius of about 17 the 1.2 px minimum takes
    // over, so small symbols do not lose their edge.
    cairo_set_line_width(cr, std::fmax(1.2, r * 0.07));
    // The outline is stroked first and the nearly opaque fill then covers its inner half, so the
    // dark edge shows about half its width and the symbol keeps its full size.
    cairo_stroke_preserve(cr);
    // The gradient spans 0.5 r above and below the symbol's centre, which covers the height of the
    // shapes, so they go from white at the top to a pale tint of the ball at the bottom.
    cairo_pattern_t* p = cairo_pattern_create_linear(ox, oy - r * 0.5, ox, oy + r * 0.5);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.98);
    Rgb low = lighten(base, 0.72);
    cairo_pattern_add_color_stop_rgba(p, 1, low.r, low.g, low.b, 0.95);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

// Builds an eight-sided cut stone from a ring of facets between r and 0.55 r, then a flat table in
// the middle, then the outline and a sparkle. With rainbow set, the facets take their colours from
// the bubble list and the table is near white, and base still colours the outline.
void paintGem(cairo_t* cr, double cx, double cy, double r, Rgb base, bool rainbow) {
    const int n = 8;
    const double rot = M_PI / 8;  // flat top and bottom
    const double inner = r * 0.55;
    // Both lambdas give corner i of an octagon of the chosen radius. Using the same angle for the
    // inner and outer ring keeps the facet edges pointing at the centre.
    auto vx = [&](double rad, int i) { return cx + std::cos(rot + i * 2 * M_PI / n) * rad; };
    auto vy = [&](double rad, int i) { return cy + std::sin(rot + i * 2 * M_PI / n) * rad; };
    // Glow behind the stone.
    cairo_arc(cr, cx, cy, r * 1.06, 0, 2 * M_PI);
    radialFill(cr, cx, cy, cx, cy, r * 1.06, {{0.8, lighten(base, 0.3)}, {1.0, lighten(base, 0.3)}}, 0.0);
    const auto& colors = bubbleColors();
    for (int i = 0; i < n; ++i) {
        // Wraps round so that the last facet, from corner 7, closes against corner 0.
        const int j = (i + 1) % n;
        // Facet shade from the angle of its outward normal against the top-left light.
        const double mid = rot + (i + 0.5) * 2 * M_PI / n;
        // Compares the facet's direction with a light from the top left. Facet 4 faces 225
        // degrees, which is up and left with y down, and gets 1, so it is lightened by 0.42. Facet
        // 0 faces 45 degrees, gets -1 and is darkened by 0.45. Facets 2 and 6 lie side-on, near 0,
        // and keep their colour.
        const double light = (-std::cos(mid) * 0.7071 - std::sin(mid) * 0.7071);  // -1..1
        // The modulo starts the colours over when the list is shorter than eight. The list must
        // not be empty, since that would divide by zero.
        Rgb face = rainbow ? colors[static_cast<size_t>(i) % colors.size()].base : base;
        face = light > 0 ? lighten(face, 0.42 * light) : darken(face, -0.45 * light);
        cairo_move_to(cr, vx(r, i), vy(r, i));
        cairo_line_to(cr, vx(r, j), vy(r, j));
        cairo_line_to(cr, vx(inner, j), vy(inner, j));
        cairo_line_to(cr, vx(inner, i), vy(inner, i));
        cairo_close_path(cr);
        setRgb(cr, face);
        // The path is kept so the thin lighter stroke follows the same facet. It marks the cut
        // edges and covers the hairlines that smoothing leaves between neighbouring fills.
        cairo_fill_preserve(cr);
        setRgb(cr, lighten(face, 0.25), 0.6);
        cairo_set_line_width(cr, 1.0);
        cairo_stroke(cr);
    }
    // The table (flat top face), brighter in its top-left.
    for (int i = 0; i < n; ++i) {
        if (i == 0) cairo_move_to(cr, vx(inner, i), vy(inner, i));
        else cairo_line_to(cr, vx(inner, i), vy(inner, i));
    }
    cairo_close_path(cr);
    Rgb table = rainbow ? rgb255(250, 250, 255) : base;
    // The end circle is 1.3 times the table's radius and the start point lies up and left, so the
    // darkest stop falls outside the table and the face stays fairly bright.
    radialFill(cr, cx - inner * 0.4, cy - inner * 0.45, cx, cy, inner * 1.3,
               {{0.0, lighten(table, 0.6)}, {0.5, lighten(table, 0.15)}, {1.0, darken(table, 0.15)}});
    // Outline.
    for (int i = 0; i < n; ++i) {
        if (i == 0) cairo_move_to(cr, vx(r, i), vy(r, i));
        else cairo_line_to(cr, vx(r, i), vy(r, i));
    }
    cairo_close_path(cr);
    setRgb(cr, darken(base, 0.6), 0.9);
    // The outline is drawn after facets and table so that their strokes do not cover it. The width
    // is 3% of the radius, with 1.5 px as the minimum below a radius of 50.
    cairo_set_line_width(cr, std::fmax(1.5, r * 0.03));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    // Sparkle in the top-left facet.
    starPath(cr, cx - r * 0.48, cy - r * 0.5, r * 0.16, r * 0.04, 4, 0);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_fill(cr);
}

// Draws either a filled gold star or, with empty set, a dim translucent socket on the same
// outline, so both fit the same place. The round line join set here stays on the context after the
// call.
void paintGoldStar(cairo_t* cr, double cx, double cy, double r, bool empty) {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Moved down by 0.06 r because the star reaches r upwards but about 0.81 r downwards. After
    // the shift it spans from 0.94 r above to 0.87 r below the given centre.
    starPath(cr, cx, cy + r * 0.06, r, r * 0.48, 5, 0);
    if (empty) {
        setRgb(cr, rgb255(70, 60, 90), 0.55);
        cairo_fill_preserve(cr);
        setRgb(cr, rgb255(40, 30, 60), 0.8);
        cairo_set_line_width(cr, std::fmax(1.5, r * 0.08));
        cairo_stroke(cr);
        return;
    }
    setRgb(cr, rgb255(150, 80, 0));
    cairo_set_line_width(cr, std::fmax(2.0, r * 0.12));
    cairo_stroke_preserve(cr);
    radialFill(cr, cx - r * 0.3, cy - r * 0.4, cx, cy, r * 1.1,
               {{0.0, rgb255(255, 252, 200)}, {0.4, rgb255(255, 214, 40)}, {1.0, rgb255(232, 140, 10)}});
    // A smaller pale star, shifted up and left, gives a raised centre lit from the same side as
    // the balls.
    starPath(cr, cx - r * 0.05, cy - r * 0.04, r * 0.55, r * 0.26, 5, 0);
    cairo_set_source_rgba(cr, 1, 1, 0.85, 0.35);
    cairo_fill(cr);
}

// Stacks a gold hexagon, its brown edge, a smaller purple hexagon and a gold star. For r = 42 the
// gold body has corners at 40.5 px, the edge line ends at 41.75 px and the purple field has
// corners at about 31 px.
void paintStarTile(cairo_t* cr, double cx, double cy, double r) {
    auto hexagon = [&](double radius) {
        cairo_new_sub_path(cr);
        for (int k = 0; k < 6; ++k) {
            // The same 30 degree start as the honeycomb on the background, so the tile has a
            // corner at the top and its flat sides face left and right. Those sides are 35.1 px
            // out for r = 42, which leaves about 3.5 px showing beside a ball of radius 31.6 at
            // the same scale.
            const double a = M_PI / 6 + k * M_PI / 3;
            cairo_line_to(cr, cx + std::cos(a) * radius, cy + std::sin(a) * radius);
        }
        cairo_close_path(cr);
    };
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    hexagon(r - 1.5);
    radialFill(cr, cx - r * 0.3, cy - r * 0.35, cx, cy, r * 1.1,
               {{0.0, rgb255(255, 250, 190)}, {0.45, rgb255(255, 210, 40)}, {1.0, rgb255(236, 150, 10)}});
    hexagon(r - 1.5);
    setRgb(cr, rgb255(140, 70, 0));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    hexagon(r * 0.74);
    setRgb(cr, rgb255(70, 40, 120));
    cairo_fill(cr);
    paintGoldStar(cr, cx, cy - r * 0.02, r * 0.56, false);
}

// Layers a gold disc, an inner ring at 0.74 r, a flat darker star and last the highlight, which
// must lie over the star to look like polish on the whole coin. The ring is 8% of the radius wide,
// at least 1.2 px, so the minimum applies below r = 15.
void paintCoin(cairo_t* cr, double cx, double cy, double r) {
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    radialFill(cr, cx - r * 0.35, cy - r * 0.4, cx, cy, r * 1.15,
               {{0.0, rgb255(255, 250, 190)}, {0.45, rgb255(255, 204, 40)}, {1.0, rgb255(200, 120, 0)}});
    cairo_arc(cr, cx, cy, r * 0.74, 0, 2 * M_PI);
    setRgb(cr, rgb255(190, 110, 0), 0.8);
    cairo_set_line_width(cr, std::fmax(1.2, r * 0.08));
    cairo_stroke(cr);
    starPath(cr, cx, cy + r * 0.03, r * 0.45, r * 0.2, 5, 0);
    setRgb(cr, rgb255(214, 130, 0));
    cairo_fill(cr);
    paintSpecular(cr, cx, cy, r, 0.7);
}

namespace {

// Makes a ball, a pop burst and an aim-line dot for each entry of the colour list, then one white
// glint shared by them. Ball and burst are named after col.pinyin while the dot uses
// bubbleArmature(col), so renaming one does not rename the other.
void ordinaryBubbles(Manifest& m) {
    // A ball 63.2 px across is slightly smaller than the 65 px column step of the background
    // honeycomb, so neighbours do not touch. The same radius is written out again for the special
    // and skill bubbles, so a change has to be made in all three places.
    const double c = kBubbleSize / 2.0, r = 31.6;
    for (const auto& col : bubbleColors()) {
        Canvas cv(kBubbleSize, kBubbleSize);
        paintGlossyBall(cv.cr(), c, c, r, col.base);
        paintSymbol(cv.cr(), col.symbol, c, c, r, col.base);
        m.save("bubbles", "qev_bubble/" + col.pinyin + ".png", cv);

        // Pop burst: a ring of light with droplets in the bubble's colour.
        Canvas pop(112, 112);
        cairo_t* cr = pop.cr();
        cairo_arc(cr, 56, 56, 46, 0, 2 * M_PI);
        cairo_set_line_width(cr, 7);
        setRgb(cr, lighten(col.base, 0.35), 0.85);
        cairo_stroke(cr);
        cairo_arc(cr, 56, 56, 46, 0, 2 * M_PI);
        // The 2.5 px white line runs along the middle of the 7 px coloured one, which leaves 2.25
        // px of colour on either side. The outer edge is at 46 + 3.5 = 49.5 px, inside the 56 px
        // half size of the canvas.
        cairo_set_line_width(cr, 2.5);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
        cairo_stroke(cr);
        for (int i = 0; i < 8; ++i) {
            const double a = i * M_PI / 4 + 0.3;
            // The eight droplets sit 45 degrees apart, turned by 0.3 so they do not line up with
            // the axes. Their outer edge is at 38.5 px, clear of the ring, which begins at 42.5
            // px.
            cairo_arc(cr, 56 + std::cos(a) * 34, 56 + std::sin(a) * 34, 4.5, 0, 2 * M_PI);
            setRgb(cr, lighten(col.base, 0.2));
            cairo_fill(cr);
        }
        m.save("bubbles", "qev_bubble/pop_" + col.pinyin + ".png", pop);

        // Aim-line dot.
        // Big enough, and ringed in white, to read on the dark field.
        Canvas dot(26, 26);
        cairo_arc(dot.cr(), 13, 13, 10, 0, 2 * M_PI);
        cairo_pattern_t* p = cairo_pattern_create_radial(10.5, 10.5, 0, 13, 13, 10.5);
        Rgb hi = lighten(col.base, 0.7);
        cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
        cairo_pattern_add_color_stop_rgb(p, 0.6, col.base.r, col.base.g, col.base.b);
        Rgb lo = darken(col.base, 0.3);
        cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
        cairo_set_source(dot.cr(), p);
        // The circle is kept for the white ring stroked below. Because the ring comes second, its
        // inner half covers the edge of the coloured fill.
        cairo_fill_preserve(dot.cr());
        cairo_pattern_destroy(p);
        cairo_set_source_rgba(dot.cr(), 1, 1, 1, 0.85);
        cairo_set_line_width(dot.cr(), 2.0);
        cairo_stroke(dot.cr());
        m.save("aim line dots", "line/" + bubbleArmature(col) + ".png", dot);
    }
    // Shared white glint for the idle flourish.
    Canvas shine(30, 30);
    starPath(shine.cr(), 15, 15, 14, 3, 4, 0);
    cairo_set_source_rgba(shine.cr(), 1, 1, 1, 0.95);
    cairo_fill(shine.cr());
    m.save("bubbles", "qev_bubble/shine.png", shine);
}

// Gives a special bubble its aim-line dot in one flat colour. Canvas, radius and white ring match
// the dots in ordinaryBubbles, so the two kinds can stand in for each other, and those sizes
// should be changed together.
void lineDot(Manifest& m, const std::string& armature, Rgb color) {
    Canvas dot(26, 26);
    cairo_arc(dot.cr(), 13, 13, 10, 0, 2 * M_PI);
    setRgb(dot.cr(), color);
    cairo_fill_preserve(dot.cr());
    cairo_set_source_rgba(dot.cr(), 1, 1, 1, 0.85);
    cairo_set_line_width(dot.cr(), 2.0);
    cairo_stroke(dot.cr());
    m.save("aim line dots", "line/" + armature + ".png", dot);
}

// Each block paints one special bubble on its own canvas and saves it, so the blocks do not depend
// on each other. All but the cloud cover also save an aim-line dot.
void specialBubbles(Manifest& m) {
    const double c = kBubbleSize / 2.0, r = 31.6;
    {   // Air: a thin soap bubble with small bubbles inside.
        Canvas cv(kBubbleSize, kBubbleSize);
        cairo_t* cr = cv.cr();
        cairo_arc(cr, c, c, r, 0, 2 * M_PI);
        // The alpha of 0.45 applies to the whole gradient, so whatever lies behind the bubble
        // shows through. The rim and the small bubbles are stroked at higher opacity to keep the
        // shape readable.
        radialFill(cr, c - 8, c - 8, c, c, r, {{0.0, rgb255(230, 250, 255)}, {0.7, rgb255(170, 225, 250)}, {1.0, rgb255(90, 170, 230)}}, 0.45);
        cairo_arc(cr, c, c, r - 1, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        // Each row is x, y and radius of a small inner bubble. They differ in size and lie off
        // centre.
        const double small[][3] = {{c + 6, c + 8, 7}, {c - 8, c + 10, 4.5}, {c + 10, c - 6, 4}};
        for (const auto& s : small) {
            cairo_arc(cr, s[0], s[1], s[2], 0, 2 * M_PI);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.75);
            cairo_set_line_width(cr, 1.4);
            cairo_stroke(cr);
            cairo_arc(cr, s[0] - s[2] * 0.35, s[1] - s[2] * 0.35, s[2] * 0.25, 0, 2 * M_PI);
            // No new source is set, so this glint uses the same translucent white as the small
            // bubble's outline. It sits up and left by 0.35 of the radius, in keeping with the
            // main light.
            cairo_fill(cr);
        }
        paintSpecular(cr, c, c, r, 1.0);
        m.save("bubbles", "qev_bubble/kongqi.png", cv);
        lineDot(m, "qev_kongqi", rgb255(150, 220, 250));
    }
    {   // Lightning: deep indigo ball with a yellow bolt.
        Canvas cv(kBubbleSize, kBubbleSize);
        cairo_t* cr = cv.cr();
        const Rgb base = rgb255(52, 40, 150);
        paintGlossyBall(cr, c, c, r, base);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // The bolt's shadow goes first and is shifted right and down, so the bolt itself, drawn at
        // the true centre, covers most of it.
        boltPath(cr, c + 1.5, c + 2, r);
        cairo_set_source_rgba(cr, 0.1, 0.05, 0.3, 0.45);
        cairo_fill(cr);
        boltPath(cr, c, c, r);
        setRgb(cr, rgb255(200, 90, 0));
        cairo_set_line_width(cr, 2.2);
        // Stroked before filled, so the yellow fill hides the inner half of the orange line and
        // the tips stay sharp.
        cairo_stroke_preserve(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, c - r * 0.6, 0, c + r * 0.6);
        cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 0.75);
        cairo_pattern_add_color_stop_rgb(p, 1, 1, 0.78, 0.1);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        m.save("bubbles", "qev_bubble/shandian.png", cv);
        lineDot(m, "qev_shandian", rgb255(255, 220, 60));
        // The spark drawn across the row when it fires.
        Canvas spark(130, 40);
        cairo_t* s = spark.cr();
        DetRandom rnd(7);
        cairo_move_to(s, 2, 20);
        // Steps 10 px at a time from x = 12 to 122 with a random height of up to 12 px either side
        // of the middle. Even with half of the 8 px glow added, the zigzag stays between y = 4 and
        // 36 on the 40 px canvas.
        for (int x = 12; x <= 128; x += 10) cairo_line_to(s, x, 20 + rnd.range(-12, 12));
        cairo_set_line_join(s, CAIRO_LINE_JOIN_ROUND);
        cairo_set_source_rgba(s, 1, 0.85, 0.2, 0.6);
        cairo_set_line_width(s, 8);
        // The same zigzag is stroked twice, wide and translucent first, then narrow and bright.
        // The path has to be kept because its random heights could not be drawn again.
        cairo_stroke_preserve(s);
        cairo_set_source_rgba(s, 1, 1, 0.9, 1);
        cairo_set_line_width(s, 2.5);
        cairo_stroke(s);
        m.save("bubbles", "qev_bubble/shandian_spark.png", spark);
    }
    {   // Rock: matte grey stone, slightly irregular, with cracks.
        Canvas cv(kBubbleSize, kBubbleSize);
        cairo_t* cr = cv.cr();
        DetRandom rnd(3);
        const int n = 14;
        for (int i = 0; i < n; ++i) {
            const double a = i * 2 * M_PI / n;
            // Each of the 14 corners gets its own distance. A draw of 0 gives 0.92 r, about 29.1
            // px, and a draw of 1 gives the full 31.6 px, so the stone is uneven but no larger
            // than a normal ball.
            const double rr = r * (0.92 + 0.08 * rnd.next());
            if (i == 0) cairo_move_to(cr, c + std::cos(a) * rr, c + std::sin(a) * rr);
            else cairo_line_to(cr, c + std::cos(a) * rr, c + std::sin(a) * rr);
        }
        cairo_close_path(cr);
        // The outline is copied because the fill is about to consume it and the corners came from
        // random draws, so calling the generator again would give a different shape. The copy
        // belongs to this block and is freed below after its last use.
        cairo_path_t* outline = cairo_copy_path(cr);
        radialFill(cr, c - 10, c - 12, c - 2, c - 4, r * 1.25,
                   {{0.0, rgb255(190, 186, 178)}, {0.5, rgb255(132, 128, 122)}, {1.0, rgb255(60, 58, 56)}});
        for (int i = 0; i < 18; ++i) {
            cairo_arc(cr, c + rnd.range(-20, 20), c + rnd.range(-20, 20), rnd.range(1, 2.6), 0, 2 * M_PI);
            cairo_set_source_rgba(cr, 0.25, 0.24, 0.22, 0.35);
            cairo_fill(cr);
        }
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(cr, c - 6, c - 20);
        cairo_line_to(cr, c - 1, c - 8);
        cairo_line_to(cr, c - 7, c + 2);
        cairo_line_to(cr, c + 2, c + 14);
        // This second crack starts at a bend of the first one, so the two look like a single crack
        // that forks.
        cairo_move_to(cr, c - 1, c - 8);
        cairo_line_to(cr, c + 12, c - 4);
        cairo_set_source_rgba(cr, 0.18, 0.17, 0.16, 0.8);
        cairo_set_line_width(cr, 1.8);
        cairo_stroke(cr);
        // Brings back the saved outline after speckles and cracks are painted, so the edge line
        // lies over them.
        cairo_append_path(cr, outline);
        cairo_set_source_rgba(cr, 0.15, 0.14, 0.13, 0.8);
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
        cairo_path_destroy(outline);
        m.save("bubbles", "qev_bubble/shitou.png", cv);
        lineDot(m, "qev_shitou", rgb255(150, 146, 140));
    }
    // Black hole: dark core, violet rim; two damaged looks with growing cracks.
    for (int damage = 0; damage < 3; ++damage) {
        Canvas cv(kBubbleSize, kBubbleSize);
        cairo_t* cr = cv.cr();
        cairo_arc(cr, c, c, r, 0, 2 * M_PI);
        radialFill(cr, c, c, c, c, r, {{0.0, rgb255(0, 0, 0)}, {0.55, rgb255(24, 6, 40)}, {0.85, rgb255(96, 30, 150)}, {1.0, rgb255(190, 110, 255)}});
        cairo_arc(cr, c, c, r - 0.8, 0, 2 * M_PI);
        setRgb(cr, rgb255(230, 190, 255), 0.7);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // Pink for the first damage and orange for the second. With damage 0 the value is not
        // used, since no crack is painted.
        const Rgb crack = damage == 2 ? rgb255(255, 150, 60) : rgb255(255, 120, 230);
        if (damage >= 1) {
            cairo_move_to(cr, c - 24, c - 14);
            cairo_line_to(cr, c - 12, c - 8);
            cairo_line_to(cr, c - 14, c + 2);
            cairo_line_to(cr, c - 4, c + 8);
            cairo_move_to(cr, c + 20, c - 18);
            cairo_line_to(cr, c + 10, c - 10);
            cairo_line_to(cr, c + 14, c - 2);
        }
        if (damage >= 2) {
            cairo_move_to(cr, c + 24, c + 14);
            cairo_line_to(cr, c + 10, c + 10);
            cairo_line_to(cr, c + 8, c + 22);
            cairo_move_to(cr, c - 20, c + 20);
            cairo_line_to(cr, c - 8, c + 14);
            cairo_line_to(cr, c - 2, c + 26);
            cairo_move_to(cr, c - 2, c - 28);
            cairo_line_to(cr, c + 2, c - 14);
        }
        if (damage >= 1) {
            setRgb(cr, crack, 0.45);
            cairo_set_line_width(cr, 5);
            // The crack lines are drawn twice, first 5 px wide and translucent as a glow, then 1.8
            // px wide and nearly white, so they seem lit from within.
            cairo_stroke_preserve(cr);
            setRgb(cr, lighten(crack, 0.6));
            cairo_set_line_width(cr, 1.8);
            cairo_stroke(cr);
        }
        paintSpecular(cr, c, c, r, 0.45);
        // The whole look has no number in its name: heidong.png, then heidong_1.png and
        // heidong_2.png.
        m.save("bubbles", damage == 0 ? "qev_bubble/heidong.png" : "qev_bubble/heidong_" + std::to_string(damage) + ".png", cv);
    }
    {   // The swirl that turns over the black hole.
        Canvas cv(kBubbleSize, kBubbleSize);
        cairo_t* cr = cv.cr();
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // Three equal arms, 120 degrees apart, so the picture repeats every third of a turn.
        for (int arm = 0; arm < 3; ++arm) {
            const double a0 = arm * 2 * M_PI / 3;
            for (int i = 0; i < 20; ++i) {
                // Dividing by 19.0 keeps the fraction and makes the last of the 20 points land
                // exactly on 1. Each arm winds through 2.6 radians, about 149 degrees, while its
                // radius grows from 4 to 26 px, which stays inside the 31.6 px ball.
                const double t = i / 19.0;
                const double a = a0 + t * 2.6;
                const double rr = 4 + t * 22;
                const double x = c + std::cos(a) * rr, y = c + std::sin(a) * rr;
                if (i == 0) cairo_move_to(cr, x, y);
                else cairo_line_to(cr, x, y);
            }
            cairo_set_source_rgba(cr, 0.75, 0.5, 1, 0.65);
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
        }
        m.save("bubbles", "qev_bubble/heidong_swirl.png", cv);
        // The dot's name has no qev_ prefix here, unlike the other special dots, so names should
        // not be derived from a common pattern.
        lineDot(m, "heidong", rgb255(140, 60, 200));
    }
    {   // Cloud cover: soft white puffs over the whole bubble.
        // The canvas is sized to the puffs. The lowest one ends at 42 + 24 + 15 = 81, and its
        // shadow, 1.5 px lower and 1.2 px larger, at 83.7 of 84 px. Larger or wider-set puffs
        // would be cut off.
        Canvas cv(88, 84);
        cairo_t* cr = cv.cr();
        // A round core hides the whole bubble (its colour must not show); a ring of puffs
        // breaks the outline.
        std::vector<std::array<double, 3>> puffs = {{44, 42, 31}};
        for (int i = 0; i < 8; ++i) {
            const double a = -M_PI / 2 + i * M_PI / 4;
            // Puffs start at the top and go round in steps of 45 degrees. Even ones, on the axes,
            // have a radius of 15 and the diagonal ones 13, which keeps the outline from looking
            // like a regular flower.
            puffs.push_back({44 + std::cos(a) * 26, 42 + std::sin(a) * 24, i % 2 == 0 ? 15.0 : 13.0});
        }
        // The shadows are all painted before the first puff, so they show just around the outside
        // of the cloud and not across neighbouring puffs.
        for (const auto& p : puffs) {
            cairo_arc(cr, p[0], p[1] + 1.5, p[2] + 1.2, 0, 2 * M_PI);
            cairo_set_source_rgba(cr, 0.45, 0.52, 0.62, 0.5);
            cairo_fill(cr);
        }
        // Runs from the last puff down to index 0, so the large core is painted last and covers
        // the inner parts of the ring. The test comes before the decrement takes effect in the
        // body, so the unsigned index ends cleanly at 0 instead of wrapping round.
        for (size_t k = puffs.size(); k-- > 0;) {
            const auto& p = puffs[k];
            cairo_arc(cr, p[0], p[1], p[2], 0, 2 * M_PI);
            radialFill(cr, p[0] - p[2] * 0.4, p[1] - p[2] * 0.5, p[0], p[1], p[2] * 1.1,
                       {{0.0, rgb255(255, 255, 255)}, {0.7, rgb255(240, 244, 250)}, {1.0, rgb255(204, 214, 228)}});
        }
        m.save("bubbles", "qev_bubble/yunduo.png", cv);
    }
}

// One gem for each bubble colour, one rainbow gem for any colour, and a splinter. The gems are
// named by colorId, so two entries with the same id would write to the same path.
void gems(Manifest& m) {
    const double c = kGemSize / 2.0;
    for (const auto& col : bubbleColors()) {
        Canvas cv(kGemSize, kGemSize);
        paintGem(cv.cr(), c, c, kGemBodyRadius, col.base, false);
        // Half the body radius is passed as the symbol's size, which keeps the symbol on the flat
        // table that ends at 0.55 of the radius.
        paintSymbol(cv.cr(), col.symbol, c, c, kGemBodyRadius * 0.5, col.base);
        m.save("gems", "qev_baoshi/baoshi_" + std::to_string(col.colorId) + ".png", cv);
    }
    Canvas any(kGemSize, kGemSize);
    // The grey given here shows just in the outline, because a rainbow gem takes its facets from
    // the colour list and its table from a fixed near-white.
    paintGem(any.cr(), c, c, kGemBodyRadius, rgb255(200, 200, 220), true);
    m.save("gems", "qev_baoshi/baoshi_any.png", any);
    // Shards thrown out when a gem breaks.
    Canvas shard(40, 40);
    cairo_move_to(shard.cr(), 20, 2);
    cairo_line_to(shard.cr(), 34, 18);
    cairo_line_to(shard.cr(), 22, 38);
    cairo_line_to(shard.cr(), 8, 20);
    cairo_close_path(shard.cr());
    cairo_set_source_rgba(shard.cr(), 1, 1, 1, 0.9);
    cairo_fill(shard.cr());
    m.save("gems", "qev_baoshi/shard.png", shard);
}

// Like the special bubbles, each skill is a separate block with its own canvas. They share the
// 31.6 px radius, so the pictures fit where an ordinary ball would go.
void skillBubbles(Manifest& m) {
    const double c = kBubbleSize / 2.0, r = 31.6;
    {   // Fireball: hot core, flame tongues.
        Canvas cv(kBubbleSize, kBubbleSize);
        cairo_t* cr = cv.cr();
        for (int i = 0; i < 9; ++i) {
            const double a = i * 2 * M_PI / 9;
            // A tongue starts 0.35 before its direction and ends 0.45 after it. That span of 0.8
            // is wider than the 0.70 between tongues, so neighbours overlap and leave no gaps at
            // the base.
            cairo_move_to(cr, c + std::cos(a - 0.35) * r * 0.7, c + std::sin(a - 0.35) * r * 0.7);
            // Both control points are the same, which pulls the curve into a narrow peak. It does
            // not reach 1.05 r itself but peaks at about 0.95 r, so the flames stay within an
            // ordinary ball's size.
            cairo_curve_to(cr, c + std::cos(a) * r * 1.05, c + std::sin(a) * r * 1.05, c + std::cos(a) * r * 1.05,
                           c + std::sin(a) * r * 1.05, c + std::cos(a + 0.45) * r * 0.7, c + std::sin(a + 0.45) * r * 0.7);
            cairo_close_path(cr);
        }
        setRgb(cr, rgb255(255, 90, 10), 0.9);
        // The nine tongues are filled as one path under the default winding rule. They run in the
        // same direction, so overlaps stay solid and the 0.9 opacity is applied once, without
        // darker patches.
        cairo_fill(cr);
        // The core's radius of 0.8 r is larger than the 0.7 r where the tongues begin, so it hides
        // their roots.
        cairo_arc(cr, c, c, r * 0.8, 0, 2 * M_PI);
        radialFill(cr, c - 4, c - 5, c, c, r * 0.8, {{0.0, rgb255(255, 255, 220)}, {0.35, rgb255(255, 230, 80)}, {0.8, rgb255(255, 130, 20)}, {1.0, rgb255(220, 60, 0)}});
        paintSpecular(cr, c, c, r * 0.8, 0.6);
        m.save("skill bubbles", "qev_skill/fireball.png", cv);
        Canvas tail(44, 90);
        cairo_t* t = tail.cr();
        cairo_move_to(t, 4, 10);
        cairo_curve_to(t, 6, 40, 18, 70, 22, 88);
        cairo_curve_to(t, 26, 70, 38, 40, 40, 10);
        // The third curve returns to the starting point and rounds off the broad head. The tip is
        // at y = 88, where the gradient has almost faded to nothing.
        cairo_curve_to(t, 30, 0, 14, 0, 4, 10);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 90);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.85, 0.3, 0.95);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.25, 0, 0);
        cairo_set_source(t, p);
        cairo_fill(t);
        cairo_pattern_destroy(p);
        m.save("skill bubbles", "qev_skill/fire_tail.png", tail);
    }
    {   // Bomb: black sphere with a burning fuse.
        Canvas cv(kBubbleSize, kBubbleSize);
        cairo_t* cr = cv.cr();
        // The ball is made 3 px smaller and moved down by 3 px, so its lowest point stays where an
        // ordinary ball's is, at c + 31.6, and 6 px come free at the top for cap and fuse.
        paintGlossyBall(cr, c, c + 3, r - 3, rgb255(48, 48, 60));
        cairo_rectangle(cr, c + 8, c - 27, 11, 9);
        setRgb(cr, rgb255(120, 120, 130));
        cairo_fill(cr);
        cairo_move_to(cr, c + 14, c - 27);
        cairo_curve_to(cr, c + 16, c - 33, c + 22, c - 30, c + 24, c - 31);
        cairo_set_source_rgb(cr, 0.55, 0.4, 0.2);
        cairo_set_line_width(cr, 2.2);
        cairo_stroke(cr);
        // The spark is centred 1 px beyond the end of the fuse at (c + 24, c - 31), so it covers
        // the end of the line.
        starPath(cr, c + 25, c - 31, 7, 2.5, 6, 0.2);
        setRgb(cr, rgb255(255, 220, 60));
        cairo_fill(cr);
        m.save("skill bubbles", "qev_skill/zhadan.png", cv);
    }
    {   // Rainbow: seven colour bands round the ball under a glossy coat.
        Canvas cv(kBubbleSize, kBubbleSize);
        cairo_t* cr = cv.cr();
        const auto& cols = bubbleColors();
        // The number of wedges follows the colour list, so a new bubble colour narrows the others
        // and needs no change here.
        const int n = static_cast<int>(cols.size());
        for (int i = 0; i < n; ++i) {
            cairo_move_to(cr, c, c);
            // The first wedge starts at the top. Each one runs 0.02 radians past its end, and the
            // next is painted over that strip, which hides the thin seam that smoothing would
            // leave between them.
            cairo_arc(cr, c, c, r, -M_PI / 2 + i * 2 * M_PI / n, -M_PI / 2 + (i + 1) * 2 * M_PI / n + 0.02);
            cairo_close_path(cr);
            setRgb(cr, cols[static_cast<size_t>(i)].base);
            cairo_fill(cr);
        }
        cairo_arc(cr, c, c, r, 0, 2 * M_PI);
        radialFill(cr, c - 10, c - 12, c, c, r * 1.1, {{0.0, rgb255(255, 255, 255)}, {0.35, rgb255(255, 255, 255)}, {1.0, rgb255(60, 40, 90)}}, 0.0);
        // A white hub of about 11 px covers the centre, where the wedge tips meet.
        cairo_arc(cr, c, c, r * 0.36, 0, 2 * M_PI);
        radialFill(cr, c - 3, c - 3, c, c, r * 0.36, {{0.0, rgb255(255, 255, 255)}, {1.0, rgb255(235, 235, 250)}});
        cairo_arc(cr, c, c, r, 0, 2 * M_PI);
        // One gradient gives both shine and depth. It goes from faint white near the top left to
        // clear at 0.8 and then to black at 0.35 on the rim, laid over the wedges so that the flat
        // colours look round.
        cairo_pattern_t* p = cairo_pattern_create_radial(c - 10, c - 12, 0, c, c, r);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.25);
        cairo_pattern_add_color_stop_rgba(p, 0.8, 1, 1, 1, 0);
        cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0.35);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        paintSpecular(cr, c, c, r, 1.0);
        m.save("skill bubbles", "qev_skill/caiqiu.png", cv);
    }
}

}  // namespace

// The four groups paint on separate canvases and share nothing but the manifest and the colour
// list. Adding one colour to that list therefore adds a ball, a pop burst, an aim-line dot and a
// gem, and also changes the rainbow gem and the rainbow ball.
void drawBubbleArt(Manifest& m) {
    ordinaryBubbles(m);
    specialBubbles(m);
    gems(m);
    skillBubbles(m);
}
