#include "JarShapes.h"

const std::vector<JarKind>& jarKinds() {
    // Widths: purple in the middle, a green and a gold jar on each side; together they span the
    // 720-unit column with small overlaps (wP / 2 + wG + wO = 392).
    static const std::vector<JarKind> jars = {
        {"jar_purple", 164, 150, rgb255(150, 70, 210)},
        {"jar_green", 150, 140, rgb255(60, 180, 80)},
        {"jar_gold", 160, 140, rgb255(236, 170, 30)},
    };
    return jars;
}

std::vector<Polygon> jarBodyPolygons(const JarKind& jar) {
    const double hw = jar.width / 2.0, hh = jar.height / 2.0;
    const double top = hh - jarRimDrop();
    const double bottom = -hh + 4;
    const double topX = hw - jarTopInset();
    const double botX = hw - jarBottomInset();
    const double wall = jarWall();
    const double floorTop = bottom + 16;
    Polygon left = {{-topX, top}, {-botX, bottom}, {-botX + wall, bottom}, {-topX + wall, top}};
    Polygon right = {{topX - wall, top}, {botX - wall, bottom}, {botX, bottom}, {topX, top}};
    Polygon floor = {{-botX + 2, bottom}, {botX - 2, bottom}, {botX - 4, floorTop}, {-botX + 4, floorTop}};
    return {left, right, floor};
}

Polygon jarMouthPolygon(const JarKind& jar) {
    const double hw = jar.width / 2.0, hh = jar.height / 2.0;
    const double top = hh - jarRimDrop();
    const double x = hw - jarTopInset() - jarWall() - 2;
    return {{-x, top - 26}, {x, top - 26}, {x, top - 4}, {-x, top - 4}};
}
