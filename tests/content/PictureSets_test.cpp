// The pictures for denser screens: every set the texture cache can pick holds every picture of
// the 1x set, drawn at the set's density (whole pixels, rounded), and the digit atlases keep
// whole-pixel glyph cells so a glyph's rectangle scales without cutting into its neighbour.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ContentFiles.h"
#include "engine/storage/DensitySets.h"

using namespace content_check;

namespace {

// The digit atlases and their glyph cells in design units (tools/assetgen/README.md).
struct AtlasCell {
    const char* name;
    int glyphWidth, glyphHeight;
};
const AtlasCell kAtlases[] = {
    {"UI/UI/font/font_game&level_03.png", 42, 60}, {"MasterMap/coins_reward/coins_font.png", 43, 60},
    {"MasterMap/font/num_score.png", 24, 34},      {"MasterMap/font/num_bigscore.png", 34, 48},
    {"MasterMap/font/num_shots.png", 32, 46},      {"MasterMap/font/num_combo.png", 50, 70},
    {"MasterMap/font/num_hud.png", 26, 36},        {"MasterMap/font/num_gold.png", 30, 42},
    {"MasterMap/font/num_result.png", 44, 62},     {"MasterMap/font/num_small.png", 18, 26},
};
constexpr int kAtlasGlyphs = 11;  // "0123456789:"

std::vector<std::string> oneXPictures() {
    std::vector<std::string> out;
    for (const char* suffix : {".png", ".jpg"})
        for (const auto& name : listResources("", suffix))
            if (name.rfind("density/", 0) != 0) out.push_back(name);
    return out;
}

int scaled(int units, float density) { return static_cast<int>(std::lround(units * density)); }

}  // namespace

TEST(PictureSets, EverySetHoldsEveryPictureInProportion) {
    const std::vector<std::string> pictures = oneXPictures();
    ASSERT_GT(pictures.size(), 200u);
    for (const auto& set : engine::DensitySets::all()) {
        if (!set.folder[0]) continue;
        SCOPED_TRACE(set.folder);
        int checked = 0;
        for (const auto& name : pictures) {
            int w = 0, h = 0, pw = 0, ph = 0;
            ASSERT_TRUE(pngSize(name, w, h)) << name;
            const std::string dense = std::string(set.folder) + "/" + name;
            ASSERT_TRUE(pngSize(dense, pw, ph)) << dense << " is missing or no PNG";
            int wantW = scaled(w, set.density), wantH = scaled(h, set.density);
            for (const AtlasCell& a : kAtlases)
                if (name == a.name) {
                    ASSERT_EQ(w, a.glyphWidth * kAtlasGlyphs) << name;
                    wantW = scaled(a.glyphWidth, set.density) * kAtlasGlyphs;
                    wantH = scaled(a.glyphHeight, set.density);
                }
            EXPECT_EQ(pw, wantW) << dense << " for " << w << " x " << h;
            EXPECT_EQ(ph, wantH) << dense << " for " << w << " x " << h;
            ++checked;
        }
        EXPECT_EQ(checked, static_cast<int>(pictures.size()));
    }
}

TEST(PictureSets, NoDenseSetHoldsAPictureThe1xSetLacks) {
    for (const auto& set : engine::DensitySets::all()) {
        if (!set.folder[0]) continue;
        for (const char* suffix : {".png", ".jpg"})
            for (const auto& dense : listResources(set.folder, suffix))
                EXPECT_TRUE(exists(dense.substr(std::string(set.folder).size() + 1))) << dense;
    }
}
