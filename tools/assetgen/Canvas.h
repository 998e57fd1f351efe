#pragma once
#include <cairo.h>

#include <string>

// Pixels per design unit of the pictures drawn on the calling thread: 1 for the game's own set,
// 1.5, 2 or 3 for the sets of denser screens. Each drawing thread sets it before it draws.
void setDrawingDensity(double density);
double drawingDensity();

// A Canvas laid out as a row of equal cells (digit atlases): every cell becomes the same whole
// number of pixels at any density, so a glyph's pixel rectangle is its design cell times the
// texture's pixel-per-unit ratio, with no glyph bleeding into the next.
struct CellRow {
    int cellWidth;   ///< design units
    int cellHeight;  ///< design units
    int cells;
};

// A Cairo image surface with its drawing context, saved as a PNG under the output root.
// Coordinates are design units with y downward, as in the 1x picture file: the surface holds
// width x height design units at the thread's drawing density (rounded to whole pixels) and
// the context is scaled to match, so the same drawing code paints every density.
class Canvas {
public:
    Canvas(int width, int height);
    explicit Canvas(CellRow row);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return m_cr; }
    cairo_surface_t* surface() const { return m_surface; }
    /// Size in design units (the 1x picture's pixels).
    int width() const { return m_width; }
    int height() const { return m_height; }
    /// Size of the surface in pixels.
    int pixelWidth() const { return m_pixelWidth; }
    int pixelHeight() const { return m_pixelHeight; }

    /// Writes the picture to root/name (folders are made); false and one message on failure.
    bool save(const std::string& root, const std::string& name) const;

private:
    Canvas(int width, int height, int pixelWidth, int pixelHeight);
    bool writePng(const std::string& path) const;

    int m_width;
    int m_height;
    int m_pixelWidth;
    int m_pixelHeight;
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
