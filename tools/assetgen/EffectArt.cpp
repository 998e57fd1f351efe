// Effect pictures: pop puffs, lightning, glows, tube sparks, coins, goal and win stars, the gift
// chest, the tutorial finger and the combo pictures.
#include "BubbleArt.h"
#include "Manifest.h"

#include <cmath>
#include <string>

namespace {

// Fades from alpha at the centre through half of it at 45% of the radius to nothing at the rim, so
// the disc shows no edge. The arc joins any path already open on the context, so call it with none
// pending; it leaves the path empty and the source changed.
void glow(cairo_t* cr, double x, double y, double r, Rgb c, double alpha) {
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, r);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 0.45, c.r, c.g, c.b, alpha * 0.5);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The context holds its own reference while the pattern is its source, so only the local one
    // is dropped here.
    cairo_pattern_destroy(p);
}

// The halo comes first, so the white star stays crisp on top of it.
void sparkle(cairo_t* cr, double x, double y, double r, double alpha) {
    glow(cr, x, y, r, rgb255(255, 250, 210), alpha * 0.6);
    starPath(cr, x, y, r, r * 0.18, 4, 0);
    cairo_set_source_rgba(cr, 1, 1, 1, alpha);
    cairo_fill(cr);
}

// Only lays down the path; the caller strokes it, as often as it likes. Both ends stay exactly at
// y and only the points between, 18 apart, jump by up to amp: 39 of them for a width of 720.
void bolt(cairo_t* cr, double x0, double x1, double y, double amp, unsigned seed) {
    DetRandom rnd(seed);
    cairo_move_to(cr, x0, y);
    for (double x = x0 + 18; x < x1; x += 18) cairo_line_to(cr, x, y + rnd.range(-amp, amp));
    cairo_line_to(cr, x1, y);
}

// Both states share the same box, so the open and closed pictures line up when one replaces the
// other. The box outline comes last because the bands, the glow and the lid all paint over its
// edge.
void chest(cairo_t* cr, bool open) {
    // 220 x 190, box at the bottom, lid on top (tilted back when open).
    const Rgb wood = rgb255(190, 100, 40), band = rgb255(255, 200, 60);
    roundedRect(cr, 20, 86, 180, 96, 14);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 86, 0, 182);
    // The shading scales the wood colour: its red of 190 becomes 209 at the top and 114 at the
    // bottom.
    cairo_pattern_add_color_stop_rgb(p, 0, wood.r * 1.1, wood.g * 1.1, wood.b * 1.1);
    cairo_pattern_add_color_stop_rgb(p, 1, wood.r * 0.6, wood.g * 0.6, wood.b * 0.6);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // The bands run from 44 to 60 and from 160 to 176, mirrored about the chest's middle at 110.
    for (double x : {44.0, 160.0}) {
        cairo_rectangle(cr, x, 86, 16, 96);
        setRgb(cr, band);
        cairo_fill(cr);
    }
    if (open) {
        // The light is centred on the box's upper edge and painted before the lid, so the lid
        // stands in front of it.
        glow(cr, 110, 86, 90, rgb255(255, 240, 150), 0.9);
        cairo_move_to(cr, 24, 86);
        cairo_line_to(cr, 46, 20);
        cairo_line_to(cr, 174, 20);
        cairo_line_to(cr, 196, 86);
        cairo_close_path(cr);
        setRgb(cr, darken(wood, 0.35));
        cairo_fill(cr);
    } else {
        cairo_move_to(cr, 20, 90);
        // The curve's top is at y = 45, not at the control points' 30: a quarter of 90 plus three
        // quarters of 30.
        cairo_curve_to(cr, 20, 30, 200, 30, 200, 90);
        cairo_close_path(cr);
        cairo_pattern_t* q = cairo_pattern_create_linear(0, 40, 0, 90);
        cairo_pattern_add_color_stop_rgb(q, 0, wood.r * 1.25, wood.g * 1.2, wood.b * 1.2);
        cairo_pattern_add_color_stop_rgb(q, 1, wood.r * 0.85, wood.g * 0.85, wood.b * 0.85);
        cairo_set_source(cr, q);
        cairo_fill(cr);
        cairo_pattern_destroy(q);
        for (double x : {44.0, 160.0}) {
            cairo_rectangle(cr, x, 46, 16, 44);
            setRgb(cr, band);
            cairo_fill(cr);
        }
        // The clasp reaches from 76 to 110 and so bridges the seam between lid and box.
        roundedRect(cr, 96, 76, 28, 34, 6);
        setRgb(cr, band);
        cairo_fill(cr);
        cairo_arc(cr, 110, 90, 5, 0, 2 * M_PI);
        setRgb(cr, rgb255(90, 50, 10));
        cairo_fill(cr);
    }
    roundedRect(cr, 20, 86, 180, 96, 14);
    setRgb(cr, rgb255(80, 36, 10));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

}  // namespace

// Each block paints its own canvases and saves them under the group "effects"; the blocks share no
// drawing state, so one can be changed or moved alone. The random generators are made anew with a
// fixed seed where they are used, which keeps one picture's numbers out of another's.
void drawEffectArt(Manifest& m) {
    {   // "lightball": the puff shown where a shot cleared nothing.
        Canvas cv(100, 100);
        glow(cv.cr(), 50, 50, 48, rgb255(200, 230, 255), 0.8);
        for (int i = 0; i < 6; ++i) {
            const double a = i * M_PI / 3;
            // Six sparkles 60 degrees apart; 30 + 8 = 38 keeps them inside the 50-pixel half
            // width.
            sparkle(cv.cr(), 50 + std::cos(a) * 30, 50 + std::sin(a) * 30, 8, 0.9);
        }
        m.save("effects", "qev_effect/qev_lightball/lightball.png", cv);
    }
    {   // The lightning sweep along the top row when a level is complete.
        Canvas cv(720, 110);
        cairo_t* cr = cv.cr();
        // The zigzag has sharp corners, and the default mitre joins would grow spikes there under
        // the 14-pixel stroke.
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        for (unsigned k = 0; k < 3; ++k) {
            // A jitter of 26 around y = 55 plus half the wide stroke reaches from 22 to 88, inside
            // the 110 pixels. Each pass has another seed, so the three bolts differ.
            bolt(cr, 0, 720, 55, 26, 40 + k);
            cairo_set_source_rgba(cr, 0.6, 0.8, 1, 0.35);
            cairo_set_line_width(cr, 14);
            // Keeps the path so the thin white core follows the very same zigzag; the last stroke
            // then clears it for the next bolt.
            cairo_stroke_preserve(cr);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
        }
        m.save("effects", "qev_effect/qev_shandianEnd/bolt.png", cv);
    }
    {   // Glow round the launcher while the leftover shots are thrown.
        Canvas cv(180, 180);
        glow(cv.cr(), 90, 90, 88, rgb255(255, 220, 120), 0.9);
        cairo_arc(cv.cr(), 90, 90, 60, 0, 2 * M_PI);
        cairo_set_source_rgba(cv.cr(), 1, 1, 0.8, 0.7);
        cairo_set_line_width(cv.cr(), 5);
        cairo_stroke(cv.cr());
        m.save("effects", "qev_effect/qev_glowEnd/glow.png", cv);
    }
    {   // Tube burst over a jar when a bubble drops in.
        Canvas cv(130, 230);
        cairo_t* cr = cv.cr();
        cairo_rectangle(cr, 20, 0, 90, 230);
        // Runs from the bottom up: offset 0 is y = 230, so the light is strongest at the foot and
        // gone at the top.
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 230, 0, 0);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.95, 0.6, 0.7);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.95, 0.6, 0);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        DetRandom rnd(5);
        // The ranges leave room for the largest radius of 12: x stays within 13 to 117 of 130, y
        // within 8 to 212 of 230.
        for (int i = 0; i < 9; ++i) sparkle(cr, rnd.range(25, 105), rnd.range(20, 200), rnd.range(6, 12), 0.9);
        m.save("effects", "qev_effect/qev_tube/tube_glow.png", cv);
        Canvas spark(40, 40);
        sparkle(spark.cr(), 20, 20, 18, 1.0);
        m.save("effects", "qev_effect/sparkle.png", spark);
    }
    {   // Coins.
        Canvas cv(70, 70);
        paintCoin(cv.cr(), 35, 35, 30);
        m.save("effects", "qev_effect/qev_coin/coin.png", cv);
    }
    {   // Goal star and its glow.
        Canvas cv(70, 70);
        paintGoldStar(cv.cr(), 35, 35, 32, false);
        m.save("effects", "qev_effect/qev_GoalStar/star.png", cv);
        Canvas g(120, 120);
        glow(g.cr(), 60, 60, 58, rgb255(255, 230, 120), 0.9);
        m.save("effects", "qev_effect/qev_GoalStar/star_glow.png", g);
    }
    {   // Win star burst.
        Canvas cv(260, 260);
        cairo_t* cr = cv.cr();
        glow(cr, 130, 130, 128, rgb255(255, 230, 140), 0.8);
        for (int i = 0; i < 12; ++i) {
            // Without the save and restore the move and the turn of each ray would add to the
            // previous ones. Every ray is the same triangle, pointing right, turned by 30 degrees
            // more; its tip ends 10 pixels short of the canvas edge.
            cairo_save(cr);
            cairo_translate(cr, 130, 130);
            cairo_rotate(cr, i * M_PI / 6);
            cairo_move_to(cr, 0, -10);
            cairo_line_to(cr, 120, 0);
            cairo_line_to(cr, 0, 10);
            cairo_close_path(cr);
            cairo_set_source_rgba(cr, 1, 1, 0.8, 0.55);
            cairo_fill(cr);
            cairo_restore(cr);
        }
        m.save("effects", "qev_effect/qev_win_star/burst.png", cv);
    }
    {   // Gift chest.
        Canvas closed(220, 190);
        chest(closed.cr(), false);
        m.save("effects", "qev_effect/qev_libaohe1/chest_closed.png", closed);
        Canvas open(220, 190);
        chest(open.cr(), true);
        m.save("effects", "qev_effect/qev_libaohe1/chest_open.png", open);
        Canvas lizi(160, 160);
        DetRandom rnd(9);
        for (int i = 0; i < 14; ++i) sparkle(lizi.cr(), rnd.range(20, 140), rnd.range(20, 140), rnd.range(6, 14), 1.0);
        m.save("effects", "qev_effect/qev_libaohe1/lizi.png", lizi);
    }
    {   // Tutorial finger: a pointing hand and the tap ring.
        Canvas cv(110, 140);
        cairo_t* cr = cv.cr();
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // One closed outline, starting at the left of the fingertip and going clockwise: finger,
        // knuckles, wrist, thumb and back. The finger is 18 wide and points up, its tip near (49,
        // 6).
        cairo_move_to(cr, 40, 14);
        cairo_curve_to(cr, 40, 4, 58, 4, 58, 14);
        cairo_line_to(cr, 58, 60);
        cairo_curve_to(cr, 70, 54, 82, 58, 84, 66);
        cairo_curve_to(cr, 96, 62, 104, 70, 102, 80);
        cairo_line_to(cr, 100, 108);
        cairo_curve_to(cr, 98, 124, 86, 134, 70, 134);
        cairo_line_to(cr, 52, 134);
        cairo_curve_to(cr, 40, 134, 32, 128, 26, 118);
        cairo_line_to(cr, 10, 88);
        cairo_curve_to(cr, 6, 80, 16, 72, 24, 78);
        cairo_line_to(cr, 40, 94);
        cairo_close_path(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 110, 0);
        cairo_pattern_add_color_stop_rgb(p, 0, 1, 0.9, 0.8);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.93, 0.74, 0.6);
        cairo_set_source(cr, p);
        // The path is kept for the dark outline, which then matches the filled shape exactly.
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        setRgb(cr, rgb255(120, 70, 40));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        m.save("effects", "UI/UI/Guid/tutorialFinger/finger.png", cv);
        Canvas ring(120, 120);
        cairo_arc(ring.cr(), 60, 60, 50, 0, 2 * M_PI);
        cairo_set_source_rgba(ring.cr(), 1, 1, 1, 0.9);
        cairo_set_line_width(ring.cr(), 6);
        cairo_stroke(ring.cr());
        m.save("effects", "UI/UI/Guid/tutorialFinger/tap_ring.png", ring);
    }
    {   // Combo pictures.
        Canvas word(260, 80);
        drawText(word.cr(), "COMBO", 130, 40, 56, rgb255(255, 200, 40), 7, rgb255(140, 30, 0));
        m.save("effects", "qev_effect/qev_combo/combo_text.png", word);
        Canvas slot(140, 76);  // transparent: its size places the number label
        m.save("effects", "qev_effect/qev_combo/num_slot.png", slot);
        // Side flames: tongues rising from the bottom, fading away from the screen edge.
        Canvas tongues(140, 420);
        cairo_t* cr = tongues.cr();
        // One generator feeds all tongues in turn, four draws each, so an added or removed draw
        // reshapes every tongue after it.
        DetRandom rnd(17);
        for (int i = 0; i < 7; ++i) {
            // The bases are 16 apart and 26 to 40 wide, so neighbours overlap into one body of
            // fire. On the left they can start as far out as -16 and are cut by the canvas; on the
            // right they end by 128 of 140.
            const double x = 8 + i * 16 + rnd.range(-4, 4), w = rnd.range(26, 40), tip = rnd.range(30, 220);
            cairo_move_to(cr, x - w / 2, 420);
            // Two curves rise from the foot and meet at the tip, which is pushed sideways by up to
            // 8 so the tongues lean differently.
            cairo_curve_to(cr, x - w / 2, 330, x - w * 0.1, tip + 90, x + rnd.range(-8, 8), tip);
            cairo_curve_to(cr, x + w * 0.3, tip + 90, x + w / 2, 330, x + w / 2, 420);
            cairo_close_path(cr);
            // The gradient starts at the tongue's own tip, so tall and short ones dissolve alike:
            // with the tip at 220 the 0.35 stop falls at y = 290, with the tip at 30 at about 167.
            cairo_pattern_t* p = cairo_pattern_create_linear(0, tip, 0, 420);
            cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.25, 0.05, 0.0);
            cairo_pattern_add_color_stop_rgba(p, 0.35, 1, 0.4, 0.05, 0.8);
            cairo_pattern_add_color_stop_rgba(p, 0.8, 1, 0.8, 0.2, 0.95);
            cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.95, 0.6, 1);
            cairo_set_source(cr, p);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
        }
        // The pillar stands in the middle of the screen: no edge of it may end in a straight
        // line. Its foot fades out over the lowest 130 pixels, its outer side over 14 (the
        // tongues are cut there), its inner side towards the board.
        auto fadeBy = [](cairo_t* c, cairo_pattern_t* p) {
            cairo_save(c);
            // DEST_IN multiplies what is already painted by the pattern's alpha and ignores its
            // colour, which is why the stops below are plain black. It acts on the whole canvas,
            // so all tongues must be finished first; the restore brings back normal painting.
            cairo_set_operator(c, CAIRO_OPERATOR_DEST_IN);
            cairo_set_source(c, p);
            cairo_paint(c);
            cairo_restore(c);
            // The helper takes over the pattern; the caller must not use or destroy it afterwards.
            cairo_pattern_destroy(p);
        };
        cairo_pattern_t* across = cairo_pattern_create_linear(0, 0, 140, 0);
        cairo_pattern_add_color_stop_rgba(across, 0, 0, 0, 0, 0);
        // Offsets are parts of the 140-pixel width: 0.1 is x = 14, where the outer fade ends, and
        // 0.6 is x = 84, from where the inner side drops to nothing.
        cairo_pattern_add_color_stop_rgba(across, 0.1, 0, 0, 0, 1);
        cairo_pattern_add_color_stop_rgba(across, 0.6, 0, 0, 0, 0.8);
        cairo_pattern_add_color_stop_rgba(across, 1, 0, 0, 0, 0);
        fadeBy(cr, across);
        cairo_pattern_t* foot = cairo_pattern_create_linear(0, 0, 0, 420);
        cairo_pattern_add_color_stop_rgba(foot, 0, 0, 0, 0, 1);
        // 0.69 of 420 is y = 290, the start of the 130-pixel fade.
        cairo_pattern_add_color_stop_rgba(foot, 0.69, 0, 0, 0, 1);
        cairo_pattern_add_color_stop_rgba(foot, 0.84, 0, 0, 0, 0.55);
        cairo_pattern_add_color_stop_rgba(foot, 0.94, 0, 0, 0, 0.15);
        cairo_pattern_add_color_stop_rgba(foot, 1, 0, 0, 0, 0);
        // The two fades multiply: at x = 84 and y = 353 the tongues keep 0.8 * 0.55 = 0.44 of
        // their alpha.
        fadeBy(cr, foot);
        m.save("effects", "qev_effect/qev_combo/flame.png", tongues);
        Canvas pop(320, 320);
        glow(pop.cr(), 160, 160, 158, rgb255(255, 200, 90), 0.85);
        for (int i = 0; i < 10; ++i) {
            const double a = i * M_PI / 5;
            // The sparkles reach 110 + 18 = 128 from the centre, well inside the glow's 158.
            sparkle(pop.cr(), 160 + std::cos(a) * 110, 160 + std::sin(a) * 110, 18, 1.0);
        }
        m.save("effects", "qev_effect/qev_combo/pop.png", pop);
    }
    {   // Skill bursts: bomb blast and rainbow ring.
        Canvas blast(200, 200);
        glow(blast.cr(), 100, 100, 98, rgb255(255, 140, 40), 0.95);
        starPath(blast.cr(), 100, 100, 92, 40, 12, 0.1);
        cairo_set_source_rgba(blast.cr(), 1, 0.9, 0.4, 0.8);
        cairo_fill(blast.cr());
        m.save("effects", "qev_skill/blast.png", blast);
        Canvas ring(200, 200);
        const auto& cols = bubbleColors();
        for (size_t i = 0; i < cols.size(); ++i) {
            // The radius grows by the line width, so the bands touch without a gap: 57.5 to 62.5,
            // then 62.5 to 67.5. Eight colours end at 97.5 and still fit the half width of 100; a
            // ninth would be cut.
            cairo_arc(ring.cr(), 100, 100, 60 + i * 5.0, 0, 2 * M_PI);
            setRgb(ring.cr(), cols[i].base, 0.8);
            cairo_set_line_width(ring.cr(), 5);
            cairo_stroke(ring.cr());
        }
        m.save("effects", "qev_skill/rainbow_ring.png", ring);
        // The bomb's reach: a bright ring over the outer edge of the six cells around the landing
        // cell (one pitch, 65, plus a bubble's radius: 97.5 units from the centre).
        Canvas reach(220, 220);
        cairo_t* cr = reach.cr();
        cairo_arc(cr, 110, 110, 97.5, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 0.75, 0.3, 0.28);
        cairo_fill(cr);
        glow(cr, 110, 110, 60, rgb255(255, 240, 200), 0.6);
        // The circle is laid down again for each layer, since fill and stroke clear the path; one
        // kept across glow() would be filled with the glow as well.
        cairo_arc(cr, 110, 110, 97.5, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 0.55, 0.1, 0.95);
        // The wide orange stroke covers 91.5 to 103.5 from the centre, inside the half width of
        // 110; the bright one of 4 then runs along its middle.
        cairo_set_line_width(cr, 12);
        cairo_stroke(cr);
        cairo_arc(cr, 110, 110, 97.5, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 0.95, 0.7, 1);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        m.save("effects", "qev_skill/blast_ring.png", reach);
    }
}
