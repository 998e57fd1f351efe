#pragma once
#include "Canvas.h"

#include <string>
#include <vector>

// The game's colours and bubble kinds in one place: the pictures, the catalogues, the levels and
// the animation files are all generated from these tables, so a kind is added or recoloured here.

enum class Symbol { Heart, Diamond, Star, Triangle, Drop, Ring, Cross };

/// One ordinary bubble colour. `colorId` is the catalogue's colour number (also a gem's colour).
struct BubbleColor {
    int colorId;
    std::string key;      // catalogue key, e.g. "hong"
    std::string pinyin;   // picture stem, e.g. "hong"
    Rgb base;
    Symbol symbol;
    std::string english;  // for the README and the contact sheet
};

const std::vector<BubbleColor>& bubbleColors();
const BubbleColor* colorById(int colorId);

/// Armature name of an ordinary bubble: "qev_" + pinyin.
std::string bubbleArmature(const BubbleColor& c);

/// One special bubble kind (catalogue row); `kind` as in the catalogue.
struct SpecialKind {
    std::string key;
    std::string armature;
    int kind;
    std::string picture;  // body picture of the armature
    std::string english;
};

const std::vector<SpecialKind>& specialKinds();

// Catalogue keys used by levels and configuration.
inline const char* kGemKey = "baoshi";
inline const char* kGemArmaturePattern = "qev_baoshi_%d";
inline const char* kGemFilePattern = "qev_baoshi/qev_baoshi_%d/qev_baoshi_%d.ExportJson";
inline const char* kTileKey = "star";
inline const char* kTileArmature = "qev_star";
inline const char* kCloudKey = "yunduo";
inline const char* kCloudArmature = "qev_yunduo";

/// Picture size of one bubble (the grid's cell pitch is 65 px, radius 32.5).
inline constexpr int kBubbleSize = 66;
/// Picture size of a gem, which covers its cell and the ring of six around it.
inline constexpr int kGemSize = 196;
/// Radius in pixels of the gem's physics outline (a regular octagon).
inline constexpr double kGemBodyRadius = 90.0;
