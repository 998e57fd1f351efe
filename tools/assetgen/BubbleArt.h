#pragma once
#include "Canvas.h"
#include "Palette.h"

// Shared bubble painting, also used by the UI and effect pictures (icons, goal items).

/// A glossy ball of radius r lit from the top-left.
void paintGlossyBall(cairo_t* cr, double cx, double cy, double r, Rgb base);
/// The colour's own symbol, white with a dark edge, about 0.9 r across.
void paintSymbol(cairo_t* cr, Symbol s, double cx, double cy, double r, Rgb base);
/// Specular highlight only (top-left), for bubbles painted by other means.
void paintSpecular(cairo_t* cr, double cx, double cy, double r, double strength);
/// A faceted octagonal gem of radius r in colour `base`; `rainbow` colours the facets in turn.
void paintGem(cairo_t* cr, double cx, double cy, double r, Rgb base, bool rainbow);
/// A five-pointed glossy gold star.
void paintGoldStar(cairo_t* cr, double cx, double cy, double r, bool empty);
/// The gold-star floor tile as the goal shows it: a solid bright gold hexagon of radius `r`
/// around a dark plate holding the gold star (the same picture on the board and as the icon).
void paintStarTile(cairo_t* cr, double cx, double cy, double r);
/// A gold coin.
void paintCoin(cairo_t* cr, double cx, double cy, double r);
