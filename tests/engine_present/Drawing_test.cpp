/*
 * Checks the pixels that drawing really produces. Each test puts nodes into the running scene,
 * calls shoot() to render one frame offscreen and load the saved PNG back as a texture, then
 * samples it with at(). Colours are mostly compared with loose limits, so that edges and blending
 * do not decide a result. The fixture is also the data source of the table it draws.
 */
#include <gtest/gtest.h>

#include <memory>

#include "PresentTestSupport.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "engine/text/LabelAtlas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"
#include "engine/ui/TableViewDataSource.h"

using namespace engine;
using present_test::PresentTest;

namespace {

/// Draws the running scene with the offscreen software renderer at the design size (1 pixel per
/// unit) and reads the picture back from the PNG it writes.
class DrawingTest : public PresentTest, public TableViewDataSource {
protected:
    // Returns null when there is no renderer or the PNG cannot be saved, so callers assert on the
    // result before sampling. Every call writes the same file, so a second shot replaces the first
    // on disk.
    RefPtr<Texture> shoot() {
        std::unique_ptr<SdlRenderer> renderer = SdlRenderer::createOffscreen(720, 1280);
        if (!renderer) return RefPtr<Texture>();
        Director::getInstance()->drawScene(*renderer);
        const std::string path = m_root + "/shot.png";
        if (!renderer->saveScreenshot(path)) return RefPtr<Texture>();
        return RefPtr<Texture>(Texture::createFromFile(path));
    }
    /// The pixel at design point (x, y) (bottom-left origin).
    static Color4B at(Texture* t, int x, int y) {
        // Pixel rows are stored top first, 4 bytes per pixel, so y is flipped: in a picture 1280
        // high, y = 0 reads row 1279. Nothing checks the range; x and y must lie inside the
        // picture.
        const size_t i = (static_cast<size_t>(t->getHeight() - 1 - y) * t->getWidth() + x) * 4;
        const auto& p = t->getPixels();
        return Color4B(p[i], p[i + 1], p[i + 2], p[i + 3]);
    }
    int numberOfCellsInTableView(TableView*) override { return 10; }
    Size tableCellSizeForIndex(TableView*, int) override { return Size(300, 100); }
    TableViewCell* tableCellAtIndex(TableView*, int idx) override {
        TableViewCell* cell = TableViewCell::create();
        // Rows alternate red and green; each cell's colour layer is taller than its row, so only
        // clipping keeps it inside the view.
        ColorLayer* fill = ColorLayer::create(idx % 2 ? Color4B(0, 255, 0, 255) : Color4B(255, 0, 0, 255), 300, 400);
        // The layer is 300 units taller than its 100-unit row; moving it down by 150 makes it
        // overhang equally below and above.
        fill->setPosition(0, -150);
        cell->addChild(fill);
        return cell;
    }
};

TEST_F(DrawingTest, TableViewDrawsOnlyInsideItsRectangle) {
    TableView* table = TableView::create(this, Size(300, 200));
    // The view covers x 100..400 and y 500..700. The outside samples lie 20 units below and above
    // it and 10 units to its left and right.
    table->setPosition(100, 500);
    m_scene->addChild(table);
    table->reloadData();
    RefPtr<Texture> shot = shoot();
    ASSERT_TRUE(shot) << "offscreen renderer unavailable";
    EXPECT_EQ(at(shot.get(), 250, 650).a, 255);
    // Red plus green is 255 for either row colour, so the check does not depend on which row is
    // here.
    EXPECT_GT(at(shot.get(), 250, 550).r + at(shot.get(), 250, 550).g, 200); // inside: a row colour
    const Color4B outside[] = {at(shot.get(), 250, 480), at(shot.get(), 250, 720), at(shot.get(), 90, 600),
                               at(shot.get(), 410, 600)};
    for (const Color4B& c : outside) EXPECT_LT(c.r + c.g, 40);
}

TEST_F(DrawingTest, LoadingBarDrawsItsPercentOfThePicture) {
    LoadingBar* bar = LoadingBar::create("pics/bar.png", 25.f); // 200 x 20, blue
    bar->setPosition(360, 300);                                  // x 260..460, y 290..310
    m_scene->addChild(bar);
    RefPtr<Texture> shot = shoot();
    ASSERT_TRUE(shot);
    // 25 percent of 200 is 50, so the filled part is x 260..310: 270 and 305 are lit, 320 is not.
    EXPECT_GT(at(shot.get(), 270, 300).b, 200);
    EXPECT_GT(at(shot.get(), 305, 300).b, 200);
    EXPECT_LT(at(shot.get(), 320, 300).b, 40);
    bar->setDirection(LoadingBarDirection::RIGHT);
    // A shot is a fixed picture, so the change needs a new one. The filled 50 units are now x
    // 410..460.
    shot = shoot();
    EXPECT_LT(at(shot.get(), 270, 300).b, 40);
    EXPECT_GT(at(shot.get(), 450, 300).b, 200);
}

TEST_F(DrawingTest, LabelsAndPanelsShowUpInTheScreenshot) {
    Layout* panel = Layout::create();
    panel->setBackGroundColor(Color4B(0, 0, 255, 255));
    panel->setContentSize(Size(200, 100));
    panel->setPosition(50, 50);
    m_scene->addChild(panel);
    Label* label = Label::createWithTTF("HELLO", "", 48);
    label->setPosition(360, 640);
    m_scene->addChild(label);
    // The atlas starts at '0' with cells 20 wide, so '7' is the cell at x 140 of the 200-wide
    // picture. That picture is solid white, so a digit shows as a bright block.
    LabelAtlas* digits = LabelAtlas::create("77", "pics/digits.png", 20, 30, '0');
    digits->setPosition(600, 1000);
    m_scene->addChild(digits);
    RefPtr<Texture> shot = shoot();
    ASSERT_TRUE(shot);
    EXPECT_EQ(at(shot.get(), 100, 100), Color4B(0, 0, 255, 255));
    EXPECT_GT(at(shot.get(), 600, 1000).r, 200);
    // Some bright glyph pixels inside the label's box, none just outside it.
    const Rect box = label->getBoundingBox();
    // Counts lit pixels because the exact glyph shapes depend on the font.
    int lit = 0;
    for (int y = static_cast<int>(box.getMinY()); y < box.getMaxY(); ++y)
        for (int x = static_cast<int>(box.getMinX()); x < box.getMaxX(); ++x) lit += at(shot.get(), x, y).r > 128;
    EXPECT_GT(lit, 100);
    EXPECT_LT(at(shot.get(), static_cast<int>(box.getMaxX()) + 5, 640).r, 40);
}

} // namespace
