/*
 * Draws vector pictures through cairo at a chosen pixel density and saves them as PNG files. The
 * density is set first, because a Canvas reads it once, in its constructor, to size its surface
 * and scale its context. Drawing code then works in design units through that context, using the
 * path, colour and text helpers below. Saving makes the folders, flushes cairo and converts the
 * surface row by row for libpng. The path helpers only add to the current path and leave filling
 * or stroking to the caller.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include <png.h>

namespace {

thread_local double t_density = 1.0;

// Whole pixels for `units` design units at the thread's density (at least one).
int toPixels(int units) {
    // Halves round away from zero: 25 units at density 1.5 give 37.5, so 38 pixels.
    return std::max(1, static_cast<int>(std::lround(units * t_density)));
}

}  // namespace

// Zero, negative and NaN densities fall back to 1. Canvases that already exist keep the size and
// scale they were made with.
void setDrawingDensity(double density) { t_density = density > 0 ? density : 1.0; }
double drawingDensity() { return t_density; }

Canvas::Canvas(int width, int height) : Canvas(width, height, toPixels(width), toPixels(height)) {}

// Rounds one cell first and multiplies afterwards, so cell borders fall on whole pixels. Ten cells
// 25 units wide at density 1.5 give 38 * 10 = 380 pixels, where rounding the whole row would give
// 375. The horizontal scale is then 1.52, so it can differ slightly from the vertical one.
Canvas::Canvas(CellRow row)
    : Canvas(row.cellWidth * row.cells, row.cellHeight, toPixels(row.cellWidth) * row.cells,
             toPixels(row.cellHeight)) {}

// The surface must be declared before the context in the class, since members are initialised in
// declaration order and m_cr is created from m_surface.
Canvas::Canvas(int width, int height, int pixelWidth, int pixelHeight)
    : m_width(width), m_height(height), m_pixelWidth(pixelWidth), m_pixelHeight(pixelHeight),
      m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelWidth, pixelHeight)),
      m_cr(cairo_create(m_surface)) {
    cairo_set_antialias(m_cr, CAIRO_ANTIALIAS_BEST);
    // Each axis maps exactly onto the whole pixels, so design rectangles (atlas cells, the full
    // picture) land on the same fraction of the texture at every density.
    if (width > 0 && height > 0)
        cairo_scale(m_cr, static_cast<double>(pixelWidth) / width, static_cast<double>(pixelHeight) / height);
}

Canvas::~Canvas() {
    // The context holds its own reference to the surface, so the pixels are released only once
    // both references are dropped.
    cairo_destroy(m_cr);
    cairo_surface_destroy(m_surface);
}

bool Canvas::save(const std::string& root, const std::string& name) const {
    const std::string path = root + "/" + name;
    if (!makeParentDirs(path)) {
        std::fprintf(stderr, "assetgen: cannot make the folder for %s\n", path.c_str());
        return false;
    }
    // Cairo must finish pending drawing before writePng reads the pixel memory directly.
    cairo_surface_flush(m_surface);
    if (!writePng(path)) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

bool Canvas::writePng(const std::string& path) const {
    // libpng at zlib's fastest level with one fixed row filter: the denser sets hold about fifteen
    // times the 1x pixels, and cairo's own writer (default level, adaptive filters) spent most of
    // the build's drawing time compressing them. The files come out about a fifth larger.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Built before setjmp on purpose: a longjmp past the construction of a vector would skip its
    // destructor. The locals used after a jump are likewise left unchanged between setjmp and the
    // libpng calls.
    std::vector<unsigned char> row(static_cast<size_t>(m_pixelWidth) * 4);
    bool ok = png && info;
    if (ok && setjmp(png_jmpbuf(png))) ok = false;  // libpng reports errors by longjmp
    if (ok) {
        png_init_io(png, f);
        png_set_IHDR(png, info, static_cast<png_uint_32>(m_pixelWidth), static_cast<png_uint_32>(m_pixelHeight), 8,
                     PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_set_compression_level(png, 1);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
        png_write_info(png, info);
        const unsigned char* data = cairo_image_surface_get_data(m_surface);
        // Rows are stride bytes apart, which cairo chooses, so the step isn't computed from the
        // width.
        const int stride = cairo_image_surface_get_stride(m_surface);
        for (int y = 0; y < m_pixelHeight; ++y) {
            // Cairo keeps native-endian 0xAARRGGBB with premultiplied colour; PNG wants straight RGBA.
            const auto* src = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
            for (int x = 0; x < m_pixelWidth; ++x) {
                const uint32_t p = src[x];
                const unsigned a = p >> 24;
                unsigned char* d = &row[static_cast<size_t>(x) * 4];
                if (a == 0 || a == 255) {  // most pixels: nothing to divide
                    d[0] = static_cast<unsigned char>(p >> 16);
                    d[1] = static_cast<unsigned char>(p >> 8);
                    d[2] = static_cast<unsigned char>(p);
                    d[3] = static_cast<unsigned char>(a);
                    if (a == 0) d[0] = d[1] = d[2] = 0;
                    continue;
                }
                // Undoes the premultiplication, with a / 2 added to round to nearest. For a = 128
                // and c = 64 this is (16320 + 64) / 128 = 128. Premultiplied colour never exceeds
                // alpha, so the result stays within 255.
                auto straight = [a](unsigned c) { return static_cast<unsigned char>((c * 255 + a / 2) / a); };
                d[0] = straight((p >> 16) & 0xff);
                d[1] = straight((p >> 8) & 0xff);
                d[2] = straight(p & 0xff);
                d[3] = static_cast<unsigned char>(a);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    // The file is closed even after an error, and a failed close counts as failure because
    // buffered data may not have reached the disk.
    return std::fclose(f) == 0 && ok;
}

// The last component is taken as the file name and isn't created. A bare name has no parent and
// succeeds. Success is judged by ec, since create_directories also returns false when the folder
// already exists.
bool makeParentDirs(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (parent.empty()) return true;
    std::filesystem::create_directories(parent, ec);
    return !ec;
}

// Linear blend: t = 0 gives a, t = 1 gives b, and t isn't clamped. Lightening a channel of 0.2 by
// 0.35 gives 0.2 + 0.8 * 0.35 = 0.48.
Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb lighten(Rgb c, double t) { return mix(c, {1, 1, 1}, t); }
Rgb darken(Rgb c, double t) { return mix(c, {0, 0, 0}, t); }
Rgb rgb255(int r, int g, int b) { return {r / 255.0, g / 255.0, b / 255.0}; }

void setRgb(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
    // Limits the radius to half the shorter side so corners can't overlap: a 40 x 20 box with
    // radius 15 gets 10, making its short ends semicircles.
    const double r = std::fmin(radius, std::fmin(w, h) / 2);
    // Without a new sub-path, cairo_arc would draw a line from the current point to the first
    // corner. Between the corners that same behaviour supplies the straight sides.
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
        // Outer and inner corners alternate, half a point apart: 5 points make 10 corners at 36
        // degree steps. The -M_PI / 2 puts the first tip straight up, and with y downward a
        // positive rotation turns the star clockwise.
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
    // Runs from the bottom tip up the left side to the notch, then down the mirrored right side.
    // For s = 100 the tip is 45 below cy and the notch 18 above it.
    cairo_move_to(cr, cx, cy + s * 0.45);
    cairo_curve_to(cr, cx - s * 0.15, cy + s * 0.30, cx - s * 0.55, cy + s * 0.10, cx - s * 0.50, cy - s * 0.15);
    cairo_curve_to(cr, cx - s * 0.45, cy - s * 0.45, cx - s * 0.05, cy - s * 0.45, cx, cy - s * 0.18);
    cairo_curve_to(cr, cx + s * 0.05, cy - s * 0.45, cx + s * 0.45, cy - s * 0.45, cx + s * 0.50, cy - s * 0.15);
    cairo_curve_to(cr, cx + s * 0.55, cy + s * 0.10, cx + s * 0.15, cy + s * 0.30, cx, cy + s * 0.45);
    cairo_close_path(cr);
}

void drawText(cairo_t* cr, const std::string& text, double cx, double cy, double size, Rgb fill,
              double outline, Rgb outlineColor, bool bold) {
    // Restores the caller's font, source and line settings at the end. The path isn't part of that
    // saved state, so one left pending by the caller would be painted along with the text.
    cairo_save(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    // Centres the visible ink, not the advance width. With cx = 50, width 20 and x_bearing 2 the
    // origin is 38, so the ink spans 40 to 60.
    const double x = cx - ext.width / 2 - ext.x_bearing;
    const double y = cy - ext.height / 2 - ext.y_bearing;
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, text.c_str());
    if (outline > 0) {
        setRgb(cr, outlineColor);
        cairo_set_line_width(cr, outline);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // Stroked before the fill and centred on the glyph edge, so the fill covers the inner
        // half: an outline of 4 shows about 2 outside the letters. Preserving the path leaves it
        // for the fill.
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
    // Unsigned arithmetic wraps, so equal seeds repeat the same sequence.
    m_state = m_state * 1664525u + 1013904223u;
    // Drops the 8 low bits, the least random ones in this kind of generator, and divides the
    // remaining 24 by 2^24, so the result stays below 1.
    return (m_state >> 8) / 16777216.0;
}
