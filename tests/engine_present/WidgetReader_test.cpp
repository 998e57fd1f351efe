/*
 * Checks the reader that turns JSON layouts into widget trees, from fixture files and from texts
 * the tests supply. A parsed file is cached while each load builds new widgets from it, and the
 * animations it holds go to a separate manager that is asked by file and animation name. Bad input
 * must still give a usable tree, with defaults for bad values and few log lines. The tests
 * therefore compare the widgets with the lines captured, and a capture must exist before the load
 * it watches.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "PresentTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutAnimationManager.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/scene/Scene.h"
#include "engine/ui/WidgetReader.h"

using namespace engine;
using present_test::LogCapture;
using present_test::PresentTest;

namespace {

class WidgetReaderTest : public PresentTest {
protected:
    Widget* load(const std::string& name) { return WidgetReader::getInstance()->widgetFromFile(name); }
};

TEST_F(WidgetReaderTest, BuildsEveryWidgetTypeWithItsMembers) {
    LogCapture log;
    Widget* root = load("layouts/Demo_UI.ExportJson");
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    // The reader returns the base type, so the cast is what proves which widget was built, and the
    // ASSERT protects the calls made through it.
    auto* panel = dynamic_cast<Layout*>(root);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(root->getName(), "root");
    EXPECT_EQ(root->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(root->getContentSize(), Size(720, 1280));
    EXPECT_TRUE(panel->hasBackGroundColor());
    EXPECT_EQ(panel->getBackGroundColor(), Color4B(0, 0, 0, 128));

    auto* inner = dynamic_cast<Layout*>(Helper::seekWidgetByName(root, "panel"));
    ASSERT_NE(inner, nullptr);
    EXPECT_TRUE(inner->isClippingEnabled());
    EXPECT_EQ(inner->getTag(), 12);
    EXPECT_EQ(inner->getPosition(), Vec2(100, 200));

    // Deep look-ups, by name and by tag, from the root and from the member function.
    auto* button = dynamic_cast<Button*>(Helper::seekWidgetByName(root, "btn_play"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(root->seekByName("btn_play"), button);
    EXPECT_EQ(Helper::seekWidgetByTag(root, 12), inner);
    // No match gives null, and so does a null root, so a chain of look-ups needs a check only at
    // its end.
    EXPECT_EQ(Helper::seekWidgetByName(root, "nope"), nullptr);
    EXPECT_EQ(Helper::seekWidgetByName(nullptr, "root"), nullptr);
    EXPECT_EQ(button->getContentSize(), Size(100, 40)); // its picture's
    EXPECT_EQ(button->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_TRUE(button->isTouchEnabled());
    EXPECT_EQ(button->getTitleText(), "Play");

    auto* icon = dynamic_cast<ImageView*>(Helper::seekWidgetByName(root, "icon"));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getContentSize(), Size(80, 60)); // fixed by the file, the picture stretches
    EXPECT_FALSE(icon->isVisible());
    EXPECT_FALSE(icon->isTouchEnabled());
    // A new picture does not change a size fixed by the file, whereas the button above has the
    // size of its picture.
    icon->loadTexture("pics/ball.png");
    EXPECT_EQ(icon->getContentSize(), Size(80, 60));

    auto* box = dynamic_cast<CheckBox*>(Helper::seekWidgetByName(root, "CheckBox_sound"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->getSelectedState());
    EXPECT_EQ(box->getContentSize(), Size(40, 40));

    auto* slider = dynamic_cast<Slider*>(Helper::seekWidgetByName(root, "Slider_music"));
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->getPercent(), 87);
    EXPECT_EQ(slider->getContentSize(), Size(200, 30)); // track width, thumb height

    auto* bar = dynamic_cast<LoadingBar*>(Helper::seekWidgetByName(root, "main_progress_bar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getPercent(), 40.f);
    EXPECT_EQ(bar->getDirection(), LoadingBarDirection::RIGHT);

    auto* coins = dynamic_cast<TextAtlas*>(Helper::seekWidgetByName(root, "AtlasLabel_coins"));
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->getString(), "120");
    // Glyphs are 20 wide: three make 60 and, after the new text, five make 100.
    EXPECT_EQ(coins->getContentSize(), Size(60, 30));
    coins->setString("99999");
    EXPECT_EQ(coins->getContentSize(), Size(100, 30));

    auto* notice = dynamic_cast<Text*>(Helper::seekWidgetByName(root, "guid_notice"));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getString(), "Hello");
    EXPECT_EQ(notice->getColor(), Color3B(160, 82, 45));
    EXPECT_EQ(notice->getLocalZOrder(), 5);
    EXPECT_GT(notice->getContentSize().width, 0.f);
}

TEST_F(WidgetReaderTest, EveryCallBuildsAFreshTreeFromTheCachedFile) {
    writeText("layouts/Temp.json", R"({"root":{"type":"Panel","name":"r","children":[{"type":"Image","name":"a"}]}})");
    Widget* first = load("layouts/Temp.json");
    Widget* second = load("layouts/Temp.json");
    EXPECT_NE(first, second);
    // Different roots could still share children, so a child is renamed in one tree and must keep
    // its name in the other.
    Helper::seekWidgetByName(first, "a")->setName("changed");
    EXPECT_NE(Helper::seekWidgetByName(second, "a"), nullptr);
    // Read once: the file may go and the cache still serves it, until purged.
    std::filesystem::remove(m_root + "/layouts/Temp.json");
    EXPECT_TRUE(WidgetReader::getInstance()->isCached("layouts/Temp.json"));
    EXPECT_NE(Helper::seekWidgetByName(load("layouts/Temp.json"), "a"), nullptr);
    WidgetReader::getInstance()->purge();
    LogCapture log;
    // With cache and file both gone, the load gives an empty panel in which "a" is not found, and
    // one warning.
    EXPECT_EQ(Helper::seekWidgetByName(load("layouts/Temp.json"), "a"), nullptr);
    EXPECT_EQ(log.count("layouts/Temp.json"), 1);
}

TEST_F(WidgetReaderTest, BadFilesGiveAnEmptyPanelAndOneLineNamingTheFile) {
    const char* files[] = {"layouts/bad_json.ExportJson", "layouts/no_root.json", "layouts/root_array.json",
                           "layouts/empty.json", "layouts/not_there.ExportJson"};
    for (const char* file : files) {
        SCOPED_TRACE(file);
        LogCapture log;
        // The second attempt must add no line: a file that failed is not reported again on the
        // next load.
        for (int attempt = 0; attempt < 2; ++attempt) {
            Widget* root = load(file);
            ASSERT_NE(root, nullptr);
            EXPECT_NE(dynamic_cast<Layout*>(root), nullptr);
            // Callers get a panel without children and of zero size, so they can use the result
            // without a null check.
            EXPECT_EQ(root->getChildrenCount(), 0u);
            EXPECT_EQ(root->getContentSize(), Size());
        }
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(file), std::string::npos);
    }
}

TEST_F(WidgetReaderTest, WrongTypedMembersReadAsDefaults) {
    LogCapture log;
    Widget* root = load("layouts/wrong_types.json");
    EXPECT_EQ(root->getContentSize().width, 0.f);
    Widget* image = Helper::seekWidgetByName(root, "pos_text");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getPosition(), Vec2(0, 0));
    EXPECT_TRUE(image->isVisible());
    EXPECT_EQ(dynamic_cast<ImageView*>(image)->getPictureName(), "");
    // An unknown type is a panel, logged once for the file however often it appears.
    Widget* odd = Helper::seekWidgetByName(root, "odd_type");
    ASSERT_NE(dynamic_cast<Layout*>(odd), nullptr);
    EXPECT_EQ(odd->getPositionX(), 10.f);
    EXPECT_NE(Helper::seekWidgetByName(root, "odd_type_again"), nullptr);
    EXPECT_EQ(log.count("Sprite3D"), 1);
    // Besides, the file's first wrong-typed member is named, and no other.
    EXPECT_EQ(log.count("layouts/wrong_types.json"), 2);
    EXPECT_EQ(log.count("member \""), 1);
    Widget* numeric = Helper::seekWidgetByName(root, "numeric_type");
    ASSERT_NE(dynamic_cast<Layout*>(numeric), nullptr);
    EXPECT_EQ(numeric->getChildrenCount(), 0u);
    Widget* button = Helper::seekWidgetByName(root, "btn");
    ASSERT_NE(dynamic_cast<Button*>(button), nullptr);
    EXPECT_TRUE(button->isTouchEnabled());
    EXPECT_EQ(button->getScaleX(), 1.f);
    EXPECT_EQ(button->getTag(), 3);
    EXPECT_EQ(root->getChildrenCount(), 5u); // the string entry is skipped
    // The animation with a wrong-typed body is left out; the other one reads with defaults.
    EXPECT_FALSE(LayoutAnimationManager::getInstance()->hasAnimation("wrong_types.json", "Bad"));
    auto fine = LayoutAnimationManager::getInstance()->getAnimation("wrong_types.json", "Fine");
    ASSERT_NE(fine, nullptr);
    EXPECT_EQ(fine->duration, 0.f);
    // Ends the test before tracks[0] is read from an empty list.
    ASSERT_EQ(fine->tracks.size(), 1u);
    EXPECT_EQ(fine->tracks[0].keys[0].t, 0.f);
}

TEST_F(WidgetReaderTest, DeeplyNestedFileIsCutOffNotACrash) {
    std::string text = R"({"root":)";
    const int depth = 5000;
    // Each panel is the only child of the one before, 5000 deep. A recursive build without a limit
    // would need as many nested calls and could exhaust the stack.
    for (int i = 0; i < depth; ++i) text += R"({"type":"Panel","name":"n","children":[)";
    // Each pair closes the children array and the object of one level, so the text is valid JSON
    // and only its depth is unusual.
    for (int i = 0; i < depth; ++i) text += "]}";
    text += "}";
    writeText("layouts/deep.json", text);
    LogCapture log;
    Widget* root = load("layouts/deep.json");
    int levels = 0;
    // Follows first children and counts the nodes that have any. The result 64 means a chain of 65
    // panels, root included.
    for (Node* n = root; n && !n->getChildren().empty(); n = n->getChildren().front()) ++levels;
    EXPECT_EQ(levels, 64);
    // One line stands for the whole cut, though 5000 - 65 = 4935 panels were left out.
    EXPECT_EQ(log.count("deeper than 64"), 1);
}

// Numbers no widget can use read as their defaults, with one line naming the file; the frames
// after draw (the sanitizer build catches a float that an integer cannot hold).
TEST_F(WidgetReaderTest, NumbersOutOfTheirRangeReadAsDefaults) {
    LogCapture log;
    // Built straight from text; the second argument is the name used in the log and for the
    // animations. The values 1e300 and 1e39 pass the float maximum of about 3.4e38, while -1e20
    // and 1e9 fit a float but are still refused as scale and opacity.
    Widget* root = WidgetReader::getInstance()->widgetFromJsonText(
        R"({"root": {"type": "Panel", "name": "root", "children": [
            {"type": "Label", "name": "label", "text": "wide", "maxWidth": 1e30, "fontSize": 1e30},
            {"type": "Image", "name": "far", "x": 1e300, "scaleX": -1e20, "opacity": 1e9, "width": 1e38}
        ]}, "animations": {"Add": {"duration": 1e300, "tracks": [{"widget": "far", "keys": [{"t": 1e40, "x": 1e39}]}]}}})",
        "layouts/huge.json");
    m_scene->addChild(root);
    frames(2);
    Widget* far = Helper::seekWidgetByName(root, "far");
    ASSERT_NE(far, nullptr);
    // Each member has its own default: 0 for the position, 1 for the scale, 255 for the opacity.
    // Zero for all three would make the widget invisible.
    EXPECT_EQ(far->getPositionX(), 0.f);
    EXPECT_EQ(far->getScaleX(), 1.f);
    EXPECT_EQ(far->getOpacity(), 255);
    // One line for the file, though several of its members were out of range.
    EXPECT_EQ(log.count("layouts/huge.json"), 1);
    auto anim = LayoutAnimationManager::getInstance()->getAnimation("layouts/huge.json", "Add");
    // A bad number inside an animation costs only that number, while an animation whose whole body
    // has the wrong type is dropped, as the test of wrong types shows.
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->duration, 0.f);
}

} // namespace
