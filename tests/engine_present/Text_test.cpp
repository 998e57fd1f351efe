/*
 * Checks labels that draw text in two ways: glyph by glyph from a grid picture, or as one texture
 * rendered from a font. A test makes a label, then checks its size and texture, or visits it with
 * a recording renderer and checks the quads in world units. Font labels also depend on the texture
 * cache's pixels per unit, which is shared, so the tests that change it set it back to 1 at their
 * end. Font fallbacks and cut texts are checked through their log lines.
 */
#include <gtest/gtest.h>

#include "PresentTestSupport.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/text/FontRenderer.h"
#include "engine/text/Label.h"
#include "engine/text/LabelAtlas.h"

using namespace engine;
using present_test::LogCapture;
using present_test::PresentTest;
using present_test::RecordingRenderer;

namespace {

class TextTest : public PresentTest {};

TEST_F(TextTest, AtlasLabelSkipsCharactersTheAtlasDoesNotHold) {
    // pics/digits.png holds 10 glyphs of 20 x 30: "0".."9".
    struct Case {
        const char* text;
        int drawn;
    } cases[] = {{"120", 3}, {"", 0}, {"1:2", 2}, {"0 ", 1}, {"/9", 1}, {"9999999999", 10}};
    // In ASCII '/' comes just before '0' and ':' just after '9', so both ends of the glyph range
    // are tested.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LabelAtlas* label = LabelAtlas::create(c.text, "pics/digits.png", 20, 30, '0');
        EXPECT_EQ(label->getDrawnGlyphCount(), c.drawn);
        // Skipped characters take no room: "1:2" draws two glyphs and is 2 x 20 = 40 wide. The
        // height stays one cell even for an empty text.
        EXPECT_EQ(label->getContentSize(), Size(20.f * c.drawn, 30.f));
        EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
    }
}

TEST_F(TextTest, AtlasLabelDrawsEachGlyphFromItsColumn) {
    LabelAtlas* label = LabelAtlas::create("3:07", "pics/digits.png", 20, 30, '0');
    label->setPosition(100, 100);
    m_scene->addChild(label);
    RecordingRenderer r;
    label->visit(r, AffineTransform::identity(), 255, Color3B::white());
    ASSERT_EQ(r.quads.size(), 3u);
    // The ':' has no glyph, which leaves three quads. A digit times 20 is the left edge of its
    // source, so 7 is read from x = 140.
    const float columns[] = {3, 0, 7};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(r.quads[i].src, Rect(columns[i] * 20, 0, 20, 30));
        // Centred on (100, 100): 60 wide, glyph i starts at 70 + 20 i.
        EXPECT_EQ(r.quads[i].bounds(), Rect(70.f + 20.f * i, 85.f, 20, 30));
    }
    label->setString("12");
    EXPECT_EQ(label->getContentSize().width, 40.f);
}

TEST_F(TextTest, AtlasLabelWithAMissingPictureDrawsNothing) {
    LogCapture log;
    LabelAtlas* label = LabelAtlas::create("42", "pics/none.png", 20, 30, '0');
    RecordingRenderer r;
    label->visit(r, AffineTransform::identity(), 255, Color3B::white());
    EXPECT_TRUE(r.quads.empty());
    // The size comes from the cell size the caller gave, 2 x 20 by 30, so it holds without the
    // picture.
    EXPECT_EQ(label->getContentSize(), Size(40, 30));
    EXPECT_EQ(log.count("pics/none.png"), 1);
}

TEST_F(TextTest, FontLabelSizeFollowsTheText) {
    Label* label = Label::createWithTTF("Score", "DejaVuSans.ttf", 32);
    ASSERT_NE(label->getTexture(), nullptr);
    const Size one = label->getContentSize();
    EXPECT_GT(one.width, 40.f);
    EXPECT_GE(one.height, 32.f);
    label->setString("Score Score");
    // A factor of 1.8 rather than 2 keeps the check free of the font's exact spacing.
    EXPECT_GT(label->getContentSize().width, one.width * 1.8f);
    label->setString("Score\nScore");
    EXPECT_NEAR(label->getContentSize().width, one.width, 1.f);
    EXPECT_GT(label->getContentSize().height, one.height * 1.8f);
    // An empty text has no picture at all, so code that uses getTexture() must expect null.
    label->setString("");
    EXPECT_EQ(label->getContentSize(), Size());
    EXPECT_EQ(label->getTexture(), nullptr);
}

TEST_F(TextTest, FontLabelWrapsAtItsMaximumWidth) {
    // The empty name picks the default font and 200 is the greatest line width. A height over 3 x
    // 28 = 84 shows that the text was broken into several lines.
    Label* label = Label::createWithTTF("Free the tiles before the shots run out", "", 28, 200.f);
    const Size s = label->getContentSize();
    EXPECT_LE(s.width, 200.f);
    EXPECT_GT(s.height, 28.f * 3);
    // A single word longer than the width breaks between letters instead of overflowing.
    label->setString("Supercalifragilisticexpialidocious");
    EXPECT_LE(label->getContentSize().width, 200.f);
    EXPECT_GT(label->getContentSize().height, 28.f * 1.5f);
}

// A text from a file may be of any length or number of lines: its picture stays within 4096
// pixels a side (the rest, far off any screen, cut off) and the text within 8 KiB, with a line.
TEST_F(TextTest, FontLabelOfAHugeTextIsCutToOnePictureOfBoundedSize) {
    std::string lines;
    // Gives 3000 x 5 = 15000 bytes, over the 8192 allowed. Even 8192 bytes still hold about 1638
    // lines, far more than 4096 pixels can show at size 100, so both limits are reached.
    for (int i = 0; i < 3000; ++i) lines += "line\n";
    struct Case {
        const char* what;
        std::string text;
        float size, wrap, density;
    } cases[] = {
        {"one long line", std::string(20000, 'W'), 400.f, 0.f, 1.f},
        {"one long line on a 2x screen", std::string(20000, 'W'), 400.f, 0.f, 2.f},
        {"many lines", lines, 100.f, 0.f, 1.f},
        {"one word wrapped at every letter", std::string(100000, 'W'), 50.f, 1.f, 1.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FontRenderer::destroyInstance(); // forgets what it logged
        // Set before the label is made, because creation already renders the texture for the
        // density in force.
        TextureCache::getInstance()->setPixelsPerUnit(c.density);
        LogCapture log;
        Label* label = Label::createWithTTF(c.text, "", c.size, c.wrap);
        ASSERT_NE(label->getTexture(), nullptr);
        EXPECT_LE(label->getTexture()->getPixelWidth(), 4096);
        EXPECT_LE(label->getTexture()->getPixelHeight(), 4096);
        EXPECT_GT(label->getTexture()->getPixelWidth(), 0);
        // Content size is in design units and becomes pixels when multiplied by the density, so at
        // 2x a side may be at most 2048 units.
        EXPECT_LE(label->getContentSize().width * c.density, 4096.f);
        EXPECT_LE(label->getContentSize().height * c.density, 4096.f);
        EXPECT_GE(log.lines.size(), 1u);
        // Both limits may be reported, but not once for each line or letter that was cut.
        EXPECT_LE(log.lines.size(), 2u);
    }
    TextureCache::getInstance()->setPixelsPerUnit(1.f);
}

TEST_F(TextTest, FontNamesResolveThroughResourcesThenSystemFontsThenTheDefault) {
    LogCapture log;
    struct Case {
        const char* name;
        // True where the name finds no font and the default steps in with a warning. An empty name
        // asks for the default itself, so nothing is logged.
        bool fallsBack;
    } cases[] = {{"DejaVuSans-Bold.ttf", false}, {"DejaVuSerif", false},  {"fonts/DejaVuSansMono.ttf", false},
                 {"Marker Felt", true},          {"../../etc/passwd", true}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The capture lives across all cases, so only the growth of the count belongs to this
        // name.
        const int before = static_cast<int>(log.lines.size());
        Label* label = Label::createWithTTF("Ab", c.name, 20);
        EXPECT_GT(label->getContentSize().width, 0.f);
        EXPECT_EQ(static_cast<int>(log.lines.size()) - before, c.fallsBack ? 1 : 0);
    }
    // The fallback is logged once per name.
    Label::createWithTTF("Ab", "Marker Felt", 20);
    EXPECT_EQ(log.count("Marker Felt"), 1);
}

TEST_F(TextTest, FontLabelColourTintsItsGlyphs) {
    Label* label = Label::createWithTTF("X", "", 20);
    label->setTextColor(Color3B(200, 100, 50));
    label->setColor(Color3B(255, 128, 255));
    label->setOpacity(128);
    m_scene->addChild(label);
    RecordingRenderer r;
    m_scene->visit(r, AffineTransform::identity(), 255, Color3B::white());
    ASSERT_EQ(r.quads.size(), 1u);
    // Text colour and node colour multiply per channel over 255: green is 100 x 128 / 255 = 50,
    // while red and blue meet 255 and stay 200 and 50. The opacity becomes the alpha.
    EXPECT_EQ(r.quads[0].color, Color4B(200, 50, 50, 128));
}

TEST_F(TextTest, FontLabelOnADenserScreenHoldsMorePixelsInTheSameSize) {
    auto* cache = TextureCache::getInstance();
    cache->setPixelsPerUnit(1.f);
    struct Case {
        const char* text;
        float wrap;
    } cases[] = {{"Score", 0.f}, {"Free the tiles before the shots run out", 200.f}, {"LV.1\nGoal", 0.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The case before left the cache at 2, and the reference size must be taken at 1.
        cache->setPixelsPerUnit(1.f);
        Label* label = Label::createWithTTF(c.text, "", 28, c.wrap);
        const Size oneX = label->getContentSize();
        ASSERT_NE(label->getTexture(), nullptr);
        EXPECT_EQ(label->getTexture()->getPixelWidth(), static_cast<int>(oneX.width));

        // A 2x screen: drawn again on its next draw, the same size in design units (the same
        // line breaks), twice the pixels each way.
        cache->setPixelsPerUnit(2.f);
        m_scene->addChild(label);
        RecordingRenderer r;
        m_scene->visit(r, AffineTransform::identity(), 255, Color3B::white());
        EXPECT_EQ(label->getContentSize(), oneX);
        ASSERT_NE(label->getTexture(), nullptr);
        EXPECT_EQ(label->getTexture()->getWidth(), static_cast<int>(oneX.width));
        EXPECT_EQ(label->getTexture()->getHeight(), static_cast<int>(oneX.height));
        EXPECT_EQ(label->getTexture()->getPixelWidth(), static_cast<int>(2 * oneX.width));
        EXPECT_EQ(label->getTexture()->getPixelHeight(), static_cast<int>(2 * oneX.height));
        // One quad even for a text of several lines, as the label draws its whole picture at once.
        // The source rectangle is in design units although the texture now has twice the pixels.
        ASSERT_EQ(r.quads.size(), 1u);
        EXPECT_EQ(r.quads[0].src, Rect(0, 0, oneX.width, oneX.height));
        // A label made on the 2x screen is the same.
        Label* made = Label::createWithTTF(c.text, "", 28, c.wrap);
        EXPECT_EQ(made->getContentSize(), oneX);
        EXPECT_EQ(made->getTexture()->getPixelWidth(), static_cast<int>(2 * oneX.width));
        // Taken out so that the next case's visit draws one label and its quad count stays 1.
        label->removeFromParentAndCleanup(true);
    }
    cache->setPixelsPerUnit(1.f);
}

} // namespace
