#include "IconArt.h"

#include <cairo-svg.h>
#include <cairo.h>

#include <cstdio>

#include "BubbleArt.h"
#include "Canvas.h"
#include "Palette.h"

namespace {

/// The icon in a square of `size` units (the origin top left).
void paintIcon(cairo_t* cr, double size) {
    cairo_save(cr);
    cairo_scale(cr, size / 512.0, size / 512.0);
    // The tile: a rounded square with a purple to blue gradient, as the game's backgrounds.
    roundedRect(cr, 24, 24, 464, 464, 96);
    cairo_pattern_t* bg = cairo_pattern_create_linear(0, 24, 0, 488);
    cairo_pattern_add_color_stop_rgb(bg, 0.0, 0.36, 0.20, 0.62);
    cairo_pattern_add_color_stop_rgb(bg, 1.0, 0.13, 0.38, 0.62);
    cairo_set_source(cr, bg);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(bg);
    setRgb(cr, rgb255(40, 20, 70), 0.9);
    cairo_set_line_width(cr, 12);
    cairo_stroke(cr);

    // Three bubbles in a cluster: two below, one on top, each with its colour's symbol.
    const auto& colors = bubbleColors();
    struct Ball {
        double x, y;
        size_t color;
    } balls[] = {{178, 330, 0}, {334, 330, 2}, {256, 196, 1}};
    for (const Ball& b : balls) {
        const BubbleColor& c = colors[b.color % colors.size()];
        paintGlossyBall(cr, b.x, b.y, 92, c.base);
        paintSymbol(cr, c.symbol, b.x, b.y, 92, c.base);
    }
    cairo_restore(cr);
}

} // namespace

int drawAppIcons(const std::string& dir, const std::string& appId) {
    int failures = 0;
    for (int size : {16, 32, 48, 64, 128, 192, 256, 512}) {
        Canvas canvas(size, size);
        paintIcon(canvas.cr(), size);
        const std::string name = std::to_string(size) + "x" + std::to_string(size) + "/apps/" + appId + ".png";
        if (!canvas.save(dir, name)) ++failures;
    }
    const std::string svg = dir + "/scalable/apps/" + appId + ".svg";
    if (!makeParentDirs(svg)) return failures + 1;
    cairo_surface_t* surface = cairo_svg_surface_create(svg.c_str(), 512, 512);
    cairo_t* cr = cairo_create(surface);
    paintIcon(cr, 512);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    if (!ok) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", svg.c_str());
        ++failures;
    }
    return failures;
}
