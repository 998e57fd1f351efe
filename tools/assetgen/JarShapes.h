#pragma once
#include "Canvas.h"

#include <string>
#include <vector>

// The three jar kinds. The same numbers draw the jar pictures and write the shape files, so the
// physics outline always matches the picture. Shape coordinates are pixels relative to the
// picture's centre (the anchor point {0.5,0.5}) with y upward.
struct JarKind {
    std::string name;  // "jar_purple", "jar_green", "jar_gold"
    int width;
    int height;
    Rgb glass;
};

struct Point2 {
    double x, y;
};
using Polygon = std::vector<Point2>;

const std::vector<JarKind>& jarKinds();
/// The solid parts: left wall, right wall and floor, each a convex polygon (y up).
std::vector<Polygon> jarBodyPolygons(const JarKind& jar);
/// The mouth sensor: a box just inside the opening, above the floor, between the walls.
Polygon jarMouthPolygon(const JarKind& jar);
/// Top width, bottom width and the rim height used by the pictures.
inline double jarTopInset() { return 4.0; }
inline double jarBottomInset() { return 16.0; }
inline double jarWall() { return 12.0; }
inline double jarRimDrop() { return 18.0; }  // from the picture's top edge to the rim's centre line
