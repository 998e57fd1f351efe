/*
 * Plays the named animations of a layout file and checks the widgets they move. The fixture loads
 * the layout, adds it to the running scene and looks up two widgets by name. The tests then start
 * an animation on the layout's root, advance time in frames of 1/60 s, and compare scale, opacity,
 * position and visibility with values worked out by hand. They also pin down when end callbacks
 * run, including after a failed start or a stop.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PresentTestSupport.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Helper.h"
#include "engine/ui/LayoutAnimationManager.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetReader.h"

using namespace engine;
using present_test::LogCapture;
using present_test::PresentTest;

namespace {

class LayoutAnimationTest : public PresentTest {
protected:
    void SetUp() override {
        // Has to run first: it empties the layout and animation caches and creates the m_scene
        // used below.
        PresentTest::SetUp();
        m_root = WidgetReader::getInstance()->widgetFromFile("layouts/Demo_UI.ExportJson");
        m_scene->addChild(m_root);
        m_panel = Helper::seekWidgetByName(m_root, "panel");
        m_icon = Helper::seekWidgetByName(m_root, "icon");
    }
    // Hides the base fixture's m_root, which is the temporary folder's path. In these tests m_root
    // is the layout's root widget.
    Widget* m_root = nullptr;
    Widget* m_panel = nullptr;
    Widget* m_icon = nullptr;
};

TEST_F(LayoutAnimationTest, KeyframesAreEasedAndTheEndCallbackRunsOnce) {
    int ended = 0;
    // The game names the file without its folder.
    EXPECT_TRUE(LayoutAnimationManager::getInstance()->playAnimation("Demo_UI.ExportJson", "Add", m_root,
                                                                     [&ended] { ++ended; }));
    // The first key holds at once.
    EXPECT_FLOAT_EQ(m_panel->getScaleX(), 0.2f);
    EXPECT_EQ(m_panel->getOpacity(), 0);
    // Frames are counted from the start of an animation that lasts 18. At frame 9, f is 9 / 18 =
    // 0.5 and the sine 0.7071, which gives scale 0.7657 and opacity 180.
    struct Case {
        int frame;
        float scale;
        int opacity;
        int ended;
    } cases[] = {
        // sineOut(f) = sin(f * pi / 2): scale 0.2 + 0.8 s, opacity 255 s.
        {3, 0.2f + 0.8f * std::sin(1.f / 6 * 1.5707964f), static_cast<int>(std::lround(255 * std::sin(1.f / 6 * 1.5707964f))), 0},
        {9, 0.2f + 0.8f * std::sin(0.5f * 1.5707964f), static_cast<int>(std::lround(255 * std::sin(0.5f * 1.5707964f))), 0},
        {17, 0.2f + 0.8f * std::sin(17.f / 18 * 1.5707964f), static_cast<int>(std::lround(255 * std::sin(17.f / 18 * 1.5707964f))), 0},
        {18, 1.f, 255, 1},
        {40, 1.f, 255, 1},
    };
    int at = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        // Runs only the frames since the previous case: 3, 6, 8, 1, then 22.
        frames(c.frame - at);
        at = c.frame;
        EXPECT_NEAR(m_panel->getScaleX(), c.scale, 1e-3f);
        EXPECT_NEAR(m_panel->getScaleY(), c.scale, 1e-3f);
        EXPECT_NEAR(m_panel->getOpacity(), c.opacity, 1);
        // The case at frame 40, well past the end, shows that the callback is not repeated.
        EXPECT_EQ(ended, c.ended);
    }
}

TEST_F(LayoutAnimationTest, PositionsInterpolateAndVisibilitySwitchesAtItsKey) {
    bool ended = false;
    // A different folder in front of the file name still finds the animation.
    LayoutAnimationManager::getInstance()->playAnimation("UI/Demo_UI.ExportJson", "Remove", m_root,
                                                         [&ended] { ended = true; });
    EXPECT_FALSE(m_icon->isVisible());
    frames(5); // 0.083 s
    // The move from 200 to -400 takes 12 frames; after 5 of them y is 200 - 250 = -50.
    EXPECT_NEAR(m_panel->getPositionY(), 200 - 600 * (5 / 12.f), 0.1f);
    EXPECT_EQ(m_panel->getPositionX(), 100.f); // x is not animated
    EXPECT_FALSE(m_icon->isVisible());
    frames(1); // 0.1 s
    EXPECT_TRUE(m_icon->isVisible());
    // Completes the 12 frames: 5 + 1 + 6.
    frames(6);
    EXPECT_TRUE(ended);
    EXPECT_FLOAT_EQ(m_panel->getPositionY(), -400.f);
}

TEST_F(LayoutAnimationTest, EndCallbackMayRemoveTheTreeAndPlayAnother) {
    int removeEnded = 0;
    // The second animation starts inside the first one's end callback, and its own callback takes
    // away the tree being animated. After that m_root may be gone, so the checks below use only
    // the scene.
    LayoutAnimationManager::getInstance()->playAnimation("Demo_UI.ExportJson", "Add", m_root, [&] {
        LayoutAnimationManager::getInstance()->playAnimation("Demo_UI.ExportJson", "Remove", m_root, [&] {
            ++removeEnded;
            m_root->removeFromParent();
        });
    });
    // 18 frames for "Add", 12 for "Remove", and 2 to spare for the handover.
    frames(18 + 12 + 2);
    EXPECT_EQ(removeEnded, 1);
    EXPECT_EQ(m_scene->getChildrenCount(), 0u);
}

TEST_F(LayoutAnimationTest, UnknownAnimationLogsOnceAndStillEnds) {
    LogCapture log;
    int ended = 0;
    for (int i = 0; i < 2; ++i)
        EXPECT_FALSE(LayoutAnimationManager::getInstance()->playAnimation("Demo_UI.ExportJson", "Wobble", m_root,
                                                                          [&ended] { ++ended; }));
    EXPECT_FALSE(LayoutAnimationManager::getInstance()->playAnimation("Other_UI.ExportJson", "Add", m_root, nullptr));
    // A failed start does not call back at once. The callback waits for the next frame, so a
    // caller sees the same order as with a real animation.
    EXPECT_EQ(ended, 0);
    frames(1);
    EXPECT_EQ(ended, 2);
    EXPECT_EQ(log.count("Wobble"), 1);
    EXPECT_EQ(log.count("Other_UI.ExportJson"), 1);
    // Without a root the callback is dropped altogether, unlike for an unknown name.
    EXPECT_FALSE(LayoutAnimationManager::getInstance()->playAnimation("Demo_UI.ExportJson", "Add", nullptr,
                                                                      [&ended] { ++ended; }));
    frames(30);
    EXPECT_EQ(ended, 2);
}

TEST_F(LayoutAnimationTest, StoppedAnimationsDoNotCallBack) {
    int ended = 0;
    LayoutAnimationManager::getInstance()->playAnimation("Demo_UI.ExportJson", "Add", m_root, [&ended] { ++ended; });
    frames(5);
    LayoutAnimationManager::getInstance()->stopAnimations(m_root);
    // Stopped part way, 5 frames into 18, the widget has to keep exactly this scale.
    const float scale = m_panel->getScaleX();
    frames(30);
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(m_panel->getScaleX(), scale);
    // Purging the layout cache keeps the animations.
    WidgetReader::getInstance()->purge();
    EXPECT_TRUE(LayoutAnimationManager::getInstance()->hasAnimation("Demo_UI.ExportJson", "Add"));
}

} // namespace
