#pragma once
#include <string_view>

// One letter per bubble key, for boards written as text: the level plans' colour strings
// ("RYBG") and the tests' boards ("RRB.K"). The letters of the seven colours follow the
// catalogue's colour order; the specials have letters for the tests' boards only, a plan's
// colour string takes colours alone. Header-only, so that the content tool and the tests
// share it without linking each other.

struct BubbleLetter {
    char letter;
    std::string_view key;  ///< the bubble catalogue's key ("DataCSV/Circle.csv")
    bool colour;           ///< one of the seven colours (a plan may name it)
};

inline constexpr BubbleLetter BUBBLE_LETTERS[] = {
    {'R', "hong", true},      // red
    {'O', "cheng", true},     // orange
    {'Y', "huang", true},     // yellow
    {'G', "lv", true},        // green
    {'C', "qing", true},      // cyan
    {'B', "lan", true},       // blue
    {'P', "zi", true},        // purple
    {'A', "kongqi", false},   // air
    {'L', "shandian", false}, // lightning
    {'K', "shitou", false},   // rock
    {'H', "heidong", false},  // black hole
};

/// The key a letter stands for, "" for any other character ('.' is an empty cell).
inline std::string_view keyForBubbleLetter(char c) {
    for (const auto& b : BUBBLE_LETTERS)
        if (b.letter == c) return b.key;
    return {};
}

/// The key a plan's colour letter stands for, "" when the letter is no colour.
inline std::string_view keyForColourLetter(char c) {
    for (const auto& b : BUBBLE_LETTERS)
        if (b.letter == c && b.colour) return b.key;
    return {};
}
