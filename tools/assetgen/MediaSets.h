#pragma once
#include "Manifest.h"

#include <vector>

// The picture sets for screens of different pixel density. The 1x set is drawn at the design
// size straight under the output root, under the names the game asks for; every denser set holds
// the same names under its own folder, drawn by the same code at `density` pixels per design
// unit. The game's texture cache knows the same table (engine/storage/DensitySets).
struct PictureSet {
    double density;     ///< pixels per design unit
    const char* folder; ///< under the output root; "" for the 1x set
};

const std::vector<PictureSet>& pictureSets();

/// Draws the pictures of the 1x set and synthesizes the sounds into `oneX` (its root); with
/// `denserSets`, also every denser set under its folder. The work is spread over the machine's
/// cores (each part on its own Cairo surfaces). Returns the failures of the denser sets; the 1x
/// set's are counted in `oneX`.
int drawMediaSets(Manifest& oneX, bool denserSets);
