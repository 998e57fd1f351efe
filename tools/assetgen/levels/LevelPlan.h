#pragma once
#include <string>

// What one level is made of, before any cell is filled: a shape from the shape catalogue, a colour
// pattern laid over it, the specials, the goal and the rough number of shots. The level builder
// turns a plan into cells, tiles, goal and stars; the tuning table (tuning.csv) may replace the
// shots and star scores with figures measured by the bots.

/// How the colours are laid over the shape's cells.
enum class Pattern {
    Clumps,     ///< seeded same-colour clumps grown cell by cell (`clump` sets their size)
    Stripes,    ///< horizontal bands `band` rows high
    Columns,    ///< vertical bands `band` cells wide
    Checker,    ///< blocks `band` cells wide and `band` rows high, alternating
    Diagonal,   ///< slanting bands
    Rings,      ///< rings around the shape's centre
    Zones,      ///< the letters of a picture template name the colour of each part
};

/// Where the special bubbles of one kind go.
enum class Spread {
    Scatter,  ///< seeded cells over the lower two thirds
    Mirror,   ///< seeded cells over the lower two thirds, each with its mirror image
    Shelf,    ///< a row across the board with a gap every third cell, at `shelfAt` of the height
    Top,      ///< seeded cells over the upper half
    Window,   ///< seeded cells in a window across the middle of the board (the middle five cells, a third to three quarters down)
    Gap,      ///< seeded cells on the rim of the board's gaps: cells beside an empty cell inside the board
};

/// Where the floor tiles go.
enum class TilePlace {
    Bottom,  ///< the lowest rows, spread across the width
    Top,     ///< the upper rows: the board has to be dug out to reach them
    Spread,  ///< spread over the upper three fifths (what lies lower falls with them)
};

struct LevelPlan {
    std::string shape;     ///< name in the shape catalogue (LevelShape.cpp)
    int rows;              ///< rows of the shape (templates repeat to fill them)
    std::string colors;    ///< colour letters (BubbleLetters.h): R O Y G C B P
    unsigned seed;
    int goalType;          ///< 0 tiles, 1 bubbles of one colour, 2 gems
    int shots;             ///< before tuning
    Pattern pattern = Pattern::Clumps;
    int band = 2;          ///< width or height of a pattern's band
    /// Chance that a cell copies a colour already placed next to it (clumps), or keeps its
    /// pattern colour (other patterns): higher gives bigger groups, so an easier level.
    double clump = 0.55;
    char goalColor = 0;    ///< collect goals: the colour letter (0: the first of `colors`)
    /// Collect goals: percent of that colour on the board to remove (popped or cut loose): nearly
    /// all of it, so that little of the board is left to fall in the finishing sequence and the
    /// score comes from the play, but not the last few, which may hang where no shot reaches them.
    int goalShare = 88;
    /// Collect goals: the goal colour lies only in this upper share of the rows.
    double goalRows = 0.5;
    /// Collect goals: this many top rows are all of the goal colour, so the goal is met only
    /// when the shots reach the top, and what hangs from those rows falls in the play.
    int goalTop = 0;
    int air = 0, lightning = 0, rocks = 0, blackHoles = 0, clouds = 0, tiles = 0, gems = 0;
    Spread airSpread = Spread::Scatter, lightningSpread = Spread::Scatter, rockSpread = Spread::Scatter,
           holeSpread = Spread::Scatter, cloudSpread = Spread::Scatter;
    double shelfAt = 0.6;  ///< Spread::Shelf: the row as a share of the height
    TilePlace tilePlace = TilePlace::Spread;
    /// Gems: where the highest one sits, as a share of the height; they step down from there to
    /// `gemsTo` (at least a little below `gemsFrom`), so the board has to be dug out to reach them.
    double gemsFrom = 0.35;
    double gemsTo = 0.5;
    std::string note = {};  ///< what the level teaches or asks, for the plan list
};
