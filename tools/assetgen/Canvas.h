#pragma once
#include <cairo.h>

#include <string>

// A Cairo image surface with its drawing context, saved as a PNG under the output root.
// Coordinates are pixels with y downward, as in the picture file.
class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return m_cr; }
    cairo_surface_t* surface() const { return m_surface; }
    int width() const { return m_width; }
    int height() const { return m_height; }

    /// Writes the picture to root/name (folders are made); false and one message on failure.
    bool save(const std::string& root, const std::string& name) const;

private:
    int m_width;
    int m_height;
    cairo_surface_t* m_surface;
    cairo_t* m_cr;
};

// Small drawing helpers shared by the art files.
struct Rgb {
    double r, g, b;
};

Rgb mix(Rgb a, Rgb b, double t);
Rgb lighten(Rgb c, double t);
Rgb darken(Rgb c, double t);
Rgb rgb255(int r, int g, int b);

void setRgb(cairo_t* cr, Rgb c, double alpha = 1.0);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation);
void heartPath(cairo_t* cr, double cx, double cy, double size);
/// Centred bold text in DejaVu Sans with an optional dark outline.
void drawText(cairo_t* cr, const std::string& text, double cx, double cy, double size, Rgb fill,
              double outline, Rgb outlineColor, bool bold = true);
/// Makes every folder on the way to root/name.
bool makeParentDirs(const std::string& path);
/// Deterministic pseudo-random numbers for texture details (not the game's random source).
class DetRandom {
public:
    explicit DetRandom(unsigned seed) : m_state(seed * 2654435761u + 12345u) {}
    double next();  // in [0, 1)
    double range(double lo, double hi) { return lo + (hi - lo) * next(); }

private:
    unsigned m_state;
};
