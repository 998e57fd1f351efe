/*
 * Wraps an ARGB image surface and its drawing context for one picture, and supplies colour, path
 * and text helpers that work on a Cairo context. The path helpers only lay down an outline, so the
 * caller sets a source and then fills or strokes it. The text helper paints by itself and puts the
 * graphics state back afterwards. Saving makes the folders first and then writes the PNG.
 */
#include "Canvas.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

Canvas::Canvas(int width, int height)
    : m_width(width), m_height(height),
      m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      m_cr(cairo_create(m_surface)) {
    cairo_set_antialias(m_cr, CAIRO_ANTIALIAS_BEST);
}

Canvas::~Canvas() {
    // Reverse order of creation: the context goes before the surface it draws on.
    cairo_destroy(m_cr);
    cairo_surface_destroy(m_surface);
}

bool Canvas::save(const std::string& root, const std::string& name) const {
    const std::string path = root + "/" + name;
    if (!makeParentDirs(path)) {
        std::fprintf(stderr, "assetgen: cannot make the folder for %s\n", path.c_str());
        return false;
    }
    cairo_surface_flush(m_surface);
    if (cairo_surface_write_to_png(m_surface, path.c_str()) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

bool makeParentDirs(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A bare file name has no parent, so there is no folder to make.
    if (parent.empty()) return true;
    std::filesystem::create_directories(parent, ec);
    // create_directories also returns false when the folder already exists, so only ec tells a
    // real failure.
    return !ec;
}

// Linear in each channel: t = 0 gives a and t = 1 gives b, with no clamping. Lightening a channel
// of 0.2 by 0.35 gives 0.48.
Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb lighten(Rgb c, double t) { return mix(c, {1, 1, 1}, t); }
Rgb darken(Rgb c, double t) { return mix(c, {0, 0, 0}, t); }
Rgb rgb255(int r, int g, int b) { return {r / 255.0, g / 255.0, b / 255.0}; }

void setRgb(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
    // Half the shorter side is the limit, or opposite corner arcs would overlap.
    const double r = std::fmin(radius, std::fmin(w, h) / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // Outer and inner corners alternate in equal steps, 36 degrees for five points. The
        // quarter turn back puts the first tip at the top when rotation is 0.
        const double a = rotation - M_PI / 2 + i * M_PI / points;
        const double rad = (i % 2 == 0) ? outer : inner;
        const double x = cx + std::cos(a) * rad;
        const double y = cy + std::sin(a) * rad;
        if (i == 0) cairo_move_to(cr, x, y);
        else cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void heartPath(cairo_t* cr, double cx, double cy, double s) {
    // s is the heart's width; the point sits at the bottom.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + s * 0.45);
    cairo_curve_to(cr, cx - s * 0.15, cy + s * 0.30, cx - s * 0.55, cy + s * 0.10, cx - s * 0.50, cy - s * 0.15);
    cairo_curve_to(cr, cx - s * 0.45, cy - s * 0.45, cx - s * 0.05, cy - s * 0.45, cx, cy - s * 0.18);
    cairo_curve_to(cr, cx + s * 0.05, cy - s * 0.45, cx + s * 0.45, cy - s * 0.45, cx + s * 0.50, cy - s * 0.15);
    cairo_curve_to(cr, cx + s * 0.55, cy + s * 0.10, cx + s * 0.15, cy + s * 0.30, cx, cy + s * 0.45);
    cairo_close_path(cr);
}

void drawText(cairo_t* cr, const std::string& text, double cx, double cy, double size, Rgb fill,
              double outline, Rgb outlineColor, bool bold) {
    cairo_save(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    // Centres the inked box, not the advance width; the bearings are the box's offset from the
    // text origin.
    const double x = cx - ext.width / 2 - ext.x_bearing;
    const double y = cy - ext.height / 2 - ext.y_bearing;
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, text.c_str());
    if (outline > 0) {
        setRgb(cr, outlineColor);
        cairo_set_line_width(cr, outline);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // Stroked before the fill, which covers the inner half of the line, so about outline / 2
        // stays visible around the glyphs.
        cairo_stroke_preserve(cr);
    }
    // Top-lit fill: lighter at the top of the glyphs.
    cairo_pattern_t* grad = cairo_pattern_create_linear(0, cy - size / 2, 0, cy + size / 2);
    Rgb top = lighten(fill, 0.35);
    cairo_pattern_add_color_stop_rgb(grad, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(grad, 1, fill.r, fill.g, fill.b);
    cairo_set_source(cr, grad);
    cairo_fill(cr);
    cairo_pattern_destroy(grad);
    cairo_restore(cr);
}

double DetRandom::next() {
    m_state = m_state * 1664525u + 1013904223u;
    // Dropping the low 8 of 32 bits leaves 24, and dividing by 2^24 keeps the result below 1.
    return (m_state >> 8) / 16777216.0;
}
