// Board pictures: backgrounds, ceiling, launcher base, jars and their mouths, fluff balls, tiles.
#include "BubbleArt.h"
#include "JarShapes.h"
#include "Manifest.h"

#include <cmath>
#include <string>

namespace {

// Fills whatever path is current with a gradient along the axis (x0, y0) to (x1, y1), read in the
// coordinate system in force at the call. One alpha is used for the whole stop list. The fill
// consumes the path, so a caller that also wants an outline must build the shape again afterwards.
void linear(cairo_t* cr, double x0, double y0, double x1, double y1,
            std::initializer_list<std::pair<double, Rgb>> stops, double alpha = 1.0) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    for (const auto& s : stops) cairo_pattern_add_color_stop_rgba(p, s.first, s.second.r, s.second.g, s.second.b, alpha);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The context took its own reference in cairo_set_source, so this gives up just the reference
    // held here. Leaving it out would leak a pattern per call.
    cairo_pattern_destroy(p);
}

// The colour stays the same in the three stops and the opacity falls, which gives the blurred
// edge. With alpha 0.10 the disc has 0.10 at its centre, 0.06 at 70% of the radius and 0 at the
// rim.
void softDisc(cairo_t* cr, double x, double y, double r, Rgb c, double alpha) {
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, r);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 0.7, c.r, c.g, c.b, alpha * 0.6);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
}

// Paints in layers from back to front: gradient, honeycomb, lights, vignette. The order matters
// because the vignette has to darken the layers under it. The seed sets where the lights fall, and
// bright raises the opacity of the honeycomb and the upper limit for the lights.
void background(Manifest& m, const std::string& name, Rgb top, Rgb bottom, unsigned seed, bool bright) {
    Canvas cv(720, 1280);
    cairo_t* cr = cv.cr();
    cairo_rectangle(cr, 0, 0, 720, 1280);
    linear(cr, 0, 0, 0, 1280, {{0.0, top}, {0.55, mix(top, bottom, 0.6)}, {1.0, bottom}});
    // Faint honeycomb: the grid the bubbles hang in.
    cairo_set_line_width(cr, 1.0);
    // Columns are 65 px apart, odd rows shift by half of that, and rows are 56.27 px apart, close
    // to 65 * sqrt(3) / 2. The counts overrun the canvas on purpose of coverage: the last row is
    // centred at y = 25 * 56.27 + 20 = 1426.75, so no bare strip is left at the bottom.
    for (int row = 0; row < 26; ++row) {
        for (int col = 0; col < 12; ++col) {
            const double x = 65 * col + 32.5 * (row % 2) + 2.5, y = row * 56.27 + 20;
            // Starts a separate hexagon. After cairo_close_path the current point is the first
            // corner of the previous cell, so without this call the first cairo_line_to would draw
            // a line across from it.
            cairo_new_sub_path(cr);
            for (int k = 0; k < 6; ++k) {
                // Starting at 30 degrees puts a corner at the top and bottom. The flat sides lie
                // 36 * cos(30°) = 31.2 px from the centre, so cells 65 px apart leave a gap of
                // about 2.6 px.
                const double a = M_PI / 6 + k * M_PI / 3;
                cairo_line_to(cr, x + std::cos(a) * 36, y + std::sin(a) * 36);
            }
            cairo_close_path(cr);
        }
    }
    cairo_set_source_rgba(cr, 1, 1, 1, bright ? 0.05 : 0.035);
    // The whole grid is one path stroked once, so the faint line keeps an even opacity where
    // strokes meet or overlap.
    cairo_stroke(cr);
    // Out-of-focus lights.
    DetRandom rnd(seed);
    for (int i = 0; i < 38; ++i) {
        // Each light takes its draws in a fixed sequence: x, y, radius, colour mix, opacity.
        // Adding, removing or reordering a draw changes the lights that follow, even with the same
        // seed.
        const double x = rnd.range(0, 720), y = rnd.range(0, 1280), r = rnd.range(14, 70);
        const Rgb c = mix(lighten(top, 0.5), rgb255(255, 230, 250), rnd.next());
        softDisc(cr, x, y, r, c, rnd.range(0.04, bright ? 0.16 : 0.10));
    }
    // Vignette so the edges stay quiet under the HUD and the jars.
    cairo_rectangle(cr, 0, 0, 720, 1280);
    // Clear within 300 px of the centre and darkest at 900 px. A corner is about 734 px away, so
    // it gets (734 - 300) / 600 = 0.72 of the ramp, an opacity near 0.33, while the middle of a
    // side edge at 360 px gets about 0.05.
    cairo_pattern_t* v = cairo_pattern_create_radial(360, 640, 300, 360, 640, 900);
    cairo_pattern_add_color_stop_rgba(v, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(v, 1, 0, 0, 0.05, 0.45);
    cairo_set_source(cr, v);
    cairo_fill(cr);
    cairo_pattern_destroy(v);
    m.save("backgrounds", name, cv);
}

void ceiling(Manifest& m) {
    // The ceiling body spans 710 px and sits just above the window; the picture hangs below it
    // so that its lower fringe shows when the board is pulled down.
    Canvas cv(720, 72);
    cairo_t* cr = cv.cr();
    roundedRect(cr, 2, 6, 716, 40, 14);
    linear(cr, 0, 6, 0, 46, {{0.0, rgb255(150, 120, 200)}, {0.5, rgb255(96, 70, 150)}, {1.0, rgb255(56, 38, 96)}});
    // The gradient fill used up the first rounded rectangle, so the same shape is built again for
    // its outline.
    roundedRect(cr, 2, 6, 716, 40, 14);
    setRgb(cr, rgb255(30, 18, 60), 0.9);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_rectangle(cr, 12, 12, 696, 6);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
    cairo_fill(cr);
    for (int i = 0; i < 24; ++i) {
        // Centres run from 15 to 705 in steps of 30, which leaves 15 px at both ends of the 720 px
        // canvas. Scallops of radius 13 therefore stand 4 px apart.
        const double x = 15 + i * 30;
        cairo_arc(cr, x, 28, 3.2, 0, 2 * M_PI);
        setRgb(cr, rgb255(230, 210, 255), 0.85);
        cairo_fill(cr);
        // Scalloped fringe.
        cairo_arc(cr, x, 46, 13, 0, M_PI);
        setRgb(cr, rgb255(80, 56, 130), 0.95);
        // With y pointing down, the arc from 0 to pi is the lower half circle, reaching y = 59.
        // Filling closes it with a straight top edge, but the stroke of the kept path follows just
        // the curve, so no line is drawn along the seam with the bar.
        cairo_fill_preserve(cr);
        setRgb(cr, rgb255(30, 18, 60), 0.8);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    m.save("board", "MasterMap/top.png", cv);
}

void launcher(Manifest& m) {
    // 200 x 130: the ready bubble sits 50 px above the centre, the waiting bubble at
    // (+57, -37) and the shots-left counter at (-52, -24) from the centre (y up).
    Canvas cv(200, 130);
    cairo_t* cr = cv.cr();
    // The offsets in the comment above count y upwards while the canvas counts it downwards, so
    // their y is subtracted from cy. The counter at (-52, -24) lands on (48, 89) and the waiting
    // bubble at (+57, -37) on (157, 102).
    const double cx = 100, cy = 65;
    // Platform.
    cairo_save(cr);
    cairo_translate(cr, cx, cy + 30);
    // The squash applies while the arc is added and is undone before the fill. Cairo keeps the
    // points already transformed, so the path stays an ellipse while the gradient below is given
    // in plain pixels. The half height is 96 * 0.36 = 34.6 px, which ends at y = 129.6, just
    // inside the 130 px canvas.
    cairo_scale(cr, 1.0, 0.36);
    cairo_arc(cr, 0, 0, 96, 0, 2 * M_PI);
    cairo_restore(cr);
    linear(cr, 0, cy + 2, 0, cy + 66, {{0.0, rgb255(140, 110, 200)}, {1.0, rgb255(50, 30, 90)}});
    cairo_save(cr);
    cairo_translate(cr, cx, cy + 22);
    cairo_scale(cr, 1.0, 0.34);
    cairo_arc(cr, 0, 0, 92, 0, 2 * M_PI);
    cairo_restore(cr);
    // This top face is centred 8 px higher than the ellipse under it and is slightly smaller, so
    // the darker one shows below as the thickness of the platform.
    linear(cr, 0, cy - 10, 0, cy + 54, {{0.0, rgb255(210, 190, 250)}, {1.0, rgb255(110, 80, 170)}});
    // Cradle column under the ready bubble.
    roundedRect(cr, cx - 24, cy - 30, 58, 60, 12);
    // The column spans x = 76 to 134, so its middle is 105, the same cx + 5 the golden cup is
    // centred on. Moving one means moving the other.
    linear(cr, cx - 24, 0, cx + 34, 0, {{0.0, rgb255(200, 180, 240)}, {0.5, rgb255(130, 100, 190)}, {1.0, rgb255(70, 46, 120)}});
    cairo_save(cr);
    cairo_translate(cr, cx + 5, cy - 30);
    cairo_scale(cr, 1.0, 0.4);
    cairo_arc(cr, 0, 0, 36, 0, 2 * M_PI);
    cairo_restore(cr);
    linear(cr, 0, cy - 45, 0, cy - 15, {{0.0, rgb255(255, 240, 180)}, {1.0, rgb255(210, 150, 40)}});
    // Seat of the waiting bubble.
    cairo_save(cr);
    cairo_translate(cr, cx + 57, cy + 56);
    cairo_scale(cr, 1.0, 0.35);
    cairo_arc(cr, 0, 0, 28, 0, 2 * M_PI);
    cairo_restore(cr);
    // The seat is centred 19 px below the waiting bubble's centre, so the bubble rests over it.
    // The gradient covers the height of the flattened ellipse, 28 * 0.35 = 9.8 px either side of
    // its centre.
    linear(cr, 0, cy + 46, 0, cy + 66, {{0.0, rgb255(255, 230, 160)}, {1.0, rgb255(190, 130, 30)}});
    // Plaque behind the shots-left counter.
    roundedRect(cr, cx - 52 - 34, cy + 24 - 22, 68, 44, 14);
    // The plaque runs from (14, 67) to (82, 111), so its middle is (48, 89), exactly the counter's
    // place.
    setRgb(cr, rgb255(40, 24, 80), 0.85);
    cairo_fill_preserve(cr);
    setRgb(cr, rgb255(255, 220, 120), 0.9);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    m.save("board", "MasterMap/transmit1.png", cv);
}

// Makes two pictures of equal size for each jar kind, one to go behind the falling bubbles and one
// in front. Both use the same outline and rim position, so they line up when laid over each other
// at the same spot.
void jars(Manifest& m) {
    for (const auto& jar : jarKinds()) {
        const double w = jar.width, h = jar.height;
        const double cx = w / 2, rimY = jarRimDrop();
        // Half widths at the mouth and at the base, measured from the centre line. botHalf must
        // stay above 18, because the rounded corners take 18 px from each end of the base line.
        const double topHalf = w / 2 - jarTopInset();
        const double botHalf = w / 2 - jarBottomInset();
        // The 4 px margin keeps the lower half of the outline stroke inside the canvas.
        const double bottomY = h - 4;
        // The context is a parameter because both canvases use this outline, and it is called
        // again before each use because filling, clipping and stroking consume the path.
        auto bodyPath = [&](cairo_t* cr) {
            cairo_move_to(cr, cx - topHalf, rimY);
            cairo_line_to(cr, cx - botHalf, bottomY - 14);
            cairo_curve_to(cr, cx - botHalf, bottomY, cx - botHalf + 10, bottomY, cx - botHalf + 18, bottomY);
            cairo_line_to(cr, cx + botHalf - 18, bottomY);
            cairo_curve_to(cr, cx + botHalf - 10, bottomY, cx + botHalf, bottomY, cx + botHalf, bottomY - 14);
            cairo_line_to(cr, cx + topHalf, rimY);
            cairo_close_path(cr);
        };
        {   // The jar behind the falling bubbles: glass body and dark inside.
            Canvas cv(jar.width, jar.height);
            cairo_t* cr = cv.cr();
            bodyPath(cr);
            linear(cr, 0, 0, w, 0, {{0.0, lighten(jar.glass, 0.25)}, {0.3, jar.glass}, {0.75, darken(jar.glass, 0.3)}, {1.0, darken(jar.glass, 0.55)}});
            // Inner back wall, darker.
            cairo_move_to(cr, cx - topHalf + jarWall(), rimY + 4);
            // The dark inside is inset by the wall thickness at the sides and stops 18 px above
            // the base, so the glass colour left around it reads as walls and a thick floor.
            cairo_line_to(cr, cx - botHalf + jarWall(), bottomY - 18);
            cairo_line_to(cr, cx + botHalf - jarWall(), bottomY - 18);
            cairo_line_to(cr, cx + topHalf - jarWall(), rimY + 4);
            cairo_close_path(cr);
            linear(cr, 0, rimY, 0, bottomY, {{0.0, darken(jar.glass, 0.75)}, {1.0, darken(jar.glass, 0.45)}});
            // Opening.
            cairo_save(cr);
            cairo_translate(cr, cx, rimY);
            // The mouth is a circle flattened to 22%. It rises topHalf * 0.22 above rimY, for
            // instance 22 px for a half width of 100, so the rim drop must leave at least that
            // much room above.
            cairo_scale(cr, 1.0, 0.22);
            cairo_arc(cr, 0, 0, topHalf, 0, 2 * M_PI);
            cairo_restore(cr);
            setRgb(cr, darken(jar.glass, 0.82));
            cairo_fill(cr);
            bodyPath(cr);
            setRgb(cr, darken(jar.glass, 0.65), 0.9);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            m.save("jars", "crash/" + jar.name + ".png", cv);
        }
        {   // The front of the jar, drawn over the bubbles: rim, front glass and a label band.
            Canvas cv(jar.width, jar.height);
            cairo_t* cr = cv.cr();
            cairo_save(cr);
            cairo_translate(cr, cx, rimY);
            cairo_scale(cr, 1.0, 0.22);
            cairo_arc(cr, 0, 0, topHalf + 2, 0, M_PI);
            // The outer arc runs along the front half of the rim and this one comes back along the
            // inside, which closes a crescent band. It is 11 px thick at the sides and, after the
            // squash, about 2.4 px at the front. The back half stays open because the picture lies
            // over the bubbles.
            cairo_arc_negative(cr, 0, 0, topHalf - 9, M_PI, 0);
            cairo_close_path(cr);
            cairo_restore(cr);
            linear(cr, 0, 0, w, 0, {{0.0, lighten(jar.glass, 0.65)}, {0.5, lighten(jar.glass, 0.3)}, {1.0, jar.glass}});
            // Front glass, mostly clear so the bubbles inside show.
            bodyPath(cr);
            cairo_save(cr);
            // The clip lets the glass, the streak and the label be plain rectangles, some larger
            // than the jar, and trims them to the slanted sides.
            cairo_clip(cr);
            cairo_rectangle(cr, 0, rimY + 2, w, h);
            linear(cr, 0, 0, w, 0, {{0.0, lighten(jar.glass, 0.4)}, {0.5, jar.glass}, {1.0, darken(jar.glass, 0.2)}}, 0.35);
            cairo_rectangle(cr, cx - topHalf + 12, rimY + 10, 9, h - rimY - 30);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
            cairo_fill(cr);
            // Label band.
            cairo_rectangle(cr, 0, h * 0.58, w, 26);
            // The band is filled at full opacity, so bubbles vanish behind it while they show
            // through the glass at 0.35.
            linear(cr, 0, h * 0.58, 0, h * 0.58 + 26, {{0.0, lighten(jar.glass, 0.5)}, {1.0, darken(jar.glass, 0.2)}});
            // The clip has to go before the outline is stroked, or it would cut away the outer
            // half of the 2.5 px line.
            cairo_restore(cr);
            bodyPath(cr);
            setRgb(cr, darken(jar.glass, 0.6));
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
            // The value is chosen by jar name, and a name other than these two gets "200". A new
            // jar kind worth something else needs its own case. The text is centred 13 px below
            // the top of the 26 px band, which is its middle.
            const char* points = jar.name == "jar_purple" ? "1000" : jar.name == "jar_green" ? "500" : "200";
            drawText(cr, points, cx, h * 0.58 + 13, 18, rgb255(255, 255, 255), 3, darken(jar.glass, 0.7));
            m.save("jars", "crash/" + jar.name + "_collide.png", cv);
        }
    }
}

// Saves two looks for one colour, name.png at rest and name_hit.png when struck. Later layers hide
// the roots of earlier ones: hairs, then the body disc, then the face.
void fluffBall(Manifest& m, const std::string& name, Rgb base) {
    // Fluff balls: fuzzy, with a face; 48 px across around a 12 px physics core.
    for (int look = 0; look < 2; ++look) {
        Canvas cv(52, 52);
        cairo_t* cr = cv.cr();
        const double c = 26;
        // The seed comes from the length of the name, so "lan" uses 33 and 34, "hong" 44 and 45,
        // "huang" 55 and 56. Two names of equal length would get the same fur.
        DetRandom rnd(name.size() * 11 + static_cast<unsigned>(look));
        for (int i = 0; i < 70; ++i) {
            // Hairs are about 5.1 degrees apart and the jitter is at most 1.7 degrees either way,
            // so neighbours cannot swap places or leave a bald patch.
            const double a = i * 2 * M_PI / 70 + rnd.range(-0.03, 0.03);
            const double len = rnd.range(20, 25);
            cairo_move_to(cr, c + std::cos(a) * 10, c + std::sin(a) * 10);
            // Hairs start 10 px from the centre, under the 19 px body disc painted later, so just
            // the outer 1 to 6 px stay visible as fuzz.
            cairo_line_to(cr, c + std::cos(a) * len, c + std::sin(a) * len);
        }
        setRgb(cr, darken(base, 0.25), 0.9);
        cairo_set_line_width(cr, 2.2);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        cairo_arc(cr, c, c, 19, 0, 2 * M_PI);
        cairo_pattern_t* p = cairo_pattern_create_radial(c - 6, c - 7, 0, c, c, 20);
        Rgb hi = lighten(base, 0.55);
        cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
        cairo_pattern_add_color_stop_rgb(p, 1, base.r, base.g, base.b);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        // Face: open eyes at rest, squeezed eyes when struck.
        for (int side = -1; side <= 1; side += 2) {
            const double ex = c + side * 6.5, ey = c - 1;
            if (look == 0) {
                cairo_arc(cr, ex, ey, 4.2, 0, 2 * M_PI);
                cairo_set_source_rgb(cr, 1, 1, 1);
                cairo_fill(cr);
                // The pupil offset is not multiplied by side, so both eyes look the same way,
                // slightly right and down.
                cairo_arc(cr, ex + 0.8, ey + 0.6, 2.3, 0, 2 * M_PI);
                cairo_set_source_rgb(cr, 0.1, 0.08, 0.15);
                cairo_fill(cr);
            } else {
                cairo_move_to(cr, ex - 3.5, ey - 2.5);
                cairo_line_to(cr, ex + 1.5 * side, ey);
                cairo_line_to(cr, ex - 3.5, ey + 2.5);
                if (side > 0) {
                    // Drops the chevron built above before drawing the mirrored one. Without this
                    // the right eye would be stroked with both shapes, giving a cross instead of a
                    // squeezed eye that points inwards.
                    cairo_new_path(cr);
                    cairo_move_to(cr, ex + 3.5, ey - 2.5);
                    cairo_line_to(cr, ex - 1.5, ey);
                    cairo_line_to(cr, ex + 3.5, ey + 2.5);
                }
                cairo_set_source_rgb(cr, 0.1, 0.08, 0.15);
                cairo_set_line_width(cr, 1.8);
                cairo_stroke(cr);
            }
        }
        // Angles between 0 and pi lie below the centre, so this is the lower part of a circle and
        // reads as a smile.
        cairo_arc(cr, c, c + 7, 3, 0.15 * M_PI, 0.85 * M_PI);
        cairo_set_source_rgb(cr, 0.1, 0.08, 0.15);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        m.save("fluff balls", "qev_maoqiu/" + name + (look == 0 ? ".png" : "_hit.png"), cv);
    }
}

void tiles(Manifest& m) {
    // Floor tile: a solid gold hexagon with the gold star, larger than a bubble so that a bright
    // gold rim shows round the bubble that covers it; the goal icon is the same picture.
    Canvas cv(86, 86);
    cairo_t* cr = cv.cr();
    paintStarTile(cr, 43, 43, 42);
    m.save("tiles", "qev_star/star_tile.png", cv);
    Canvas glow(96, 96);
    // The soft disc goes first and the thin rays are laid over it. A radius of 47 around the
    // middle of the 96 px canvas leaves a 1 px margin, so the fade is not cut off.
    softDisc(glow.cr(), 48, 48, 47, rgb255(255, 240, 150), 0.9);
    starPath(glow.cr(), 48, 48, 46, 8, 8, 0);
    cairo_set_source_rgba(glow.cr(), 1, 1, 0.85, 0.6);
    cairo_fill(glow.cr());
    m.save("tiles", "qev_star/star_glow.png", glow);
}

}  // namespace

// Each step paints on canvases of its own, and the manifest is the one thing they share. The two
// backgrounds have different seeds, so their lights do not fall in the same places.
void drawBoardArt(Manifest& m) {
    background(m, "MasterMap/bg_game&level&main.jpg", rgb255(40, 30, 92), rgb255(18, 70, 110), 11, false);
    background(m, "MasterMap/bg_main.jpg", rgb255(70, 40, 140), rgb255(30, 130, 170), 23, true);
    ceiling(m);
    launcher(m);
    jars(m);
    fluffBall(m, "lan", rgb255(70, 140, 240));
    fluffBall(m, "huang", rgb255(250, 200, 40));
    fluffBall(m, "hong", rgb255(235, 60, 60));
    tiles(m);
}
