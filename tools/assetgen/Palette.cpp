/*
 * Holds the tables of bubble colours and special kinds, built on first use and then shared by
 * reference for the whole run. Lookups walk the table, so the position of a row is free but its id
 * must be unique.
 */
#include "Palette.h"

const std::vector<BubbleColor>& bubbleColors() {
    // Hues are spread round the wheel and each has its own symbol, so no two depend on hue alone.
    static const std::vector<BubbleColor> colors = {
        {1, "hong", "hong", rgb255(226, 38, 48), Symbol::Heart, "red"},
        {2, "cheng", "cheng", rgb255(255, 132, 16), Symbol::Diamond, "orange"},
        {3, "huang", "huang", rgb255(250, 208, 26), Symbol::Star, "yellow"},
        {4, "lv", "lv", rgb255(58, 184, 52), Symbol::Triangle, "green"},
        {5, "qing", "qing", rgb255(30, 196, 214), Symbol::Drop, "cyan"},
        {6, "lan", "lan", rgb255(40, 88, 226), Symbol::Ring, "blue"},
        {7, "zi", "zi", rgb255(150, 60, 206), Symbol::Cross, "purple"},
    };
    return colors;
}

// Returns a pointer into the static table, so it stays valid and must not be freed. Ids run from 1
// to 7; any other, such as 0, gives nullptr, which the caller has to check.
const BubbleColor* colorById(int colorId) {
    for (const auto& c : bubbleColors())
        if (c.colorId == colorId) return &c;
    return nullptr;
}

std::string bubbleArmature(const BubbleColor& c) { return "qev_" + c.pinyin; }

const std::vector<SpecialKind>& specialKinds() {
    static const std::vector<SpecialKind> kinds = {
        {"kongqi", "qev_kongqi", 1, "qev_bubble/kongqi.png", "air"},
        {"shandian", "qev_shandian", 2, "qev_bubble/shandian.png", "lightning"},
        {"shitou", "qev_shitou", 3, "qev_bubble/shitou.png", "rock"},
        {"heidong", "heidong", 4, "qev_bubble/heidong.png", "black hole"},
    };
    return kinds;
}
