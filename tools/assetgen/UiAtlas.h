#pragma once
#include "Canvas.h"

#include <string>
#include <vector>

// Digit atlases: one row of glyphs "0123456789:" (consecutive characters from "0", so a label
// may also show the ":" of "3:10"), each in a cell of glyphWidth x glyphHeight pixels.
struct DigitAtlas {
    std::string name;
    int glyphWidth;
    int glyphHeight;
    Rgb fill;
    Rgb outline;
    std::string use;
};

const std::vector<DigitAtlas>& digitAtlases();
const DigitAtlas& digitAtlas(const std::string& name);
inline const char* kAtlasGlyphs = "0123456789:";
