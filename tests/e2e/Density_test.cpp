// The game on screens of different pixel density: level 1 played headless at 720 x 1280 and at
// 1440 x 2560 lays out exactly the same in design units, while on the larger screen every
// picture comes from the 2x set, so a bubble's outline is a sharp edge rather than a stretched one.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "E2eDriver.h"
#include "TestEnvironment.h"
#include "board/CircleMapLayer.h"
#include "board/Circles.h"
#include "engine/base/Ref.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

using namespace e2e;

/// What one run of level 1 saw once the board was ready for the first shot.
struct Look {
    float density = 0.f;             ///< of the set the pictures came from
    float pixelsPerUnit = 0.f;       ///< the screen's
    engine::Vec2 bubbleCentre;       ///< the launcher's bubble, design units
    float bubbleSize = 0.f;          ///< its picture's width, design units
    int bubblePixels = 0;            ///< its texture's width, pixels
    std::string bubbleDump;          ///< its sprite's scene-dump members
    std::vector<engine::Vec2> board; ///< every bubble picture on the board, design units
    engine::RefPtr<engine::Texture> shot;
};

/// The sprite that draws a bubble's own picture ("qev_bubble/<colour>.png", 66 units), somewhere
/// under the bubble (its armature's bone).
engine::Sprite* bubblePicture(engine::Node* bubble) {
    if (!bubble) return nullptr;
    for (engine::Node* child : bubble->getChildren()) {
        auto* s = dynamic_cast<engine::Sprite*>(child);
        if (s && s->getPictureName().rfind("qev_bubble/", 0) == 0 && s->getContentSize().width == 66.f) return s;
        if (engine::Sprite* below = bubblePicture(child)) return below;
    }
    return nullptr;
}

engine::Vec2 centreOf(const engine::Node* n) {
    return n->convertToWorldSpace(engine::Vec2(n->getContentSize().width / 2, n->getContentSize().height / 2));
}

void collectBoard(engine::Node* node, std::vector<engine::Vec2>& out) {
    for (engine::Node* child : node->getChildren()) {
        if (auto* bubble = dynamic_cast<Circles*>(child)) {
            if (engine::Sprite* s = bubblePicture(bubble)) out.push_back(centreOf(s));
            continue;
        }
        collectBoard(child, out);
    }
}

Look playLevelOneAt(int width, int height) {
    Look look;
    Driver d;
    d.options.width = width;
    d.options.height = height;
    d.directLevel = 1;
    d.add(Step{"the board of level 1 is ready for the first shot", boardReadyToShoot, [&] {
                   engine::Director* director = engine::Director::getInstance();
                   look.density = engine::TextureCache::getInstance()->getDensity();
                   look.pixelsPerUnit = director->getContentScale();
                   engine::Sprite* s = bubblePicture(board()->launcher().getReadyBubble());
                   ASSERT_NE(s, nullptr);
                   look.bubbleCentre = centreOf(s);
                   look.bubbleSize = s->getContentSize().width;
                   look.bubblePixels = s->getTexture()->getPixelWidth();
                   s->describe(look.bubbleDump);
                   collectBoard(board(), look.board);
                   // The headless runner's screenshot: SDL's software renderer, offscreen.
                   auto renderer = engine::SdlRenderer::createOffscreen(width, height);
                   ASSERT_TRUE(renderer);
                   director->drawScene(*renderer);
                   const std::string path =
                       quorbel_test::makeTempDir("quorbel-density") + "/level1.png";
                   ASSERT_TRUE(renderer->saveScreenshot(path));
                   look.shot = engine::Texture::createFromFile(path);
               },
               900, 30});
    EXPECT_EQ(d.run(), "");
    return look;
}

/// Width, in design units, of the edge where the bubble's outline meets the background, along
/// the row through its centre going in from the left: the distance over which the colour goes
/// from 10% to 90% of the way from the background to the outline (the first peak of the colour's
/// difference from the background), found between pixels by linear interpolation.
float edgeWidthInUnits(const Look& look) {
    const engine::Texture* t = look.shot.get();
    const float s = look.pixelsPerUnit;
    const int row = static_cast<int>(std::lround(t->getHeight() - look.bubbleCentre.y * s));
    auto colourAt = [&](int x) {
        const uint8_t* p = t->getPixels().data() + (static_cast<size_t>(row) * t->getWidth() + x) * 4;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    const float r = look.bubbleSize / 2.f;
    const int outside = static_cast<int>(std::lround((look.bubbleCentre.x - 1.25f * r) * s));
    const int inside = static_cast<int>(std::lround((look.bubbleCentre.x - 0.8f * r) * s));
    const auto background = colourAt(outside);
    std::vector<float> d;
    for (int x = outside; x <= inside; ++x) {
        const auto c = colourAt(x);
        d.push_back(static_cast<float>(std::abs(c[0] - background[0]) + std::abs(c[1] - background[1]) +
                                       std::abs(c[2] - background[2])));
    }
    const float most = *std::max_element(d.begin(), d.end());
    size_t start = 0;
    while (start < d.size() && d[start] < 0.25f * most) ++start;
    if (start == 0 || start >= d.size()) return 0.f;
    size_t top = start;
    while (top + 1 < d.size() && d[top + 1] >= d[top]) ++top;
    const float peak = d[top];
    // Where the colour crosses `level`, between pixel i - 1 (below it) and pixel i.
    auto crossing = [&](size_t i, float level) {
        return static_cast<float>(i - 1) + (level - d[i - 1]) / (d[i] - d[i - 1]);
    };
    size_t low = start;
    while (low > 1 && d[low - 1] >= 0.1f * peak) --low;
    size_t high = start;
    while (d[high] < 0.9f * peak) ++high;
    if (d[low - 1] >= 0.1f * peak || d[high - 1] >= 0.9f * peak) return 0.f;
    return (crossing(high, 0.9f * peak) - crossing(low, 0.1f * peak)) / s;
}

class DensityTest : public GameTest {};

}  // namespace

TEST_F(DensityTest, ALargerScreenDrawsTheSameLayoutFromDenserPictures) {
    const Look small = playLevelOneAt(720, 1280);
    const Look large = playLevelOneAt(1440, 2560);
    ASSERT_TRUE(small.shot && large.shot);
    EXPECT_TRUE(complaints().empty()) << complaintText();

    EXPECT_EQ(small.density, 1.f);
    EXPECT_EQ(large.density, 2.f);
    // Design sizes and positions do not depend on the screen.
    EXPECT_EQ(small.bubbleSize, 66.f);
    EXPECT_EQ(large.bubbleSize, small.bubbleSize);
    EXPECT_EQ(large.bubbleCentre, small.bubbleCentre);
    ASSERT_GT(small.board.size(), 10u);
    EXPECT_EQ(large.board, small.board);
    // The texture holds at least two pixels per design unit, and the scene dump says so.
    EXPECT_EQ(small.bubblePixels, 66);
    EXPECT_GE(large.bubblePixels, 2 * 66);
    EXPECT_NE(small.bubbleDump.find("\"texturePixels\":[66,66]"), std::string::npos) << small.bubbleDump;
    EXPECT_NE(large.bubbleDump.find("\"texturePixels\":[132,132]"), std::string::npos) << large.bubbleDump;

    // The 720 x 1280 picture scaled up to 1440 x 2560 shows each edge twice as wide in pixels:
    // the same width in design units (so does the 1x set stretched). The 2x set draws it in
    // about half of that.
    const float smallEdge = edgeWidthInUnits(small), largeEdge = edgeWidthInUnits(large);
    std::printf("outline edge: %.2f units at 720 x 1280, %.2f units at 1440 x 2560\n", smallEdge, largeEdge);
    EXPECT_GT(smallEdge, 0.f);
    EXPECT_GT(largeEdge, 0.f);
    EXPECT_LE(largeEdge, 0.6f * smallEdge);
}
