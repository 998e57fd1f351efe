/*
 * Sends made-up touches into a tree of widgets held by a TouchGroup and checks which listener
 * hears which events, and in what order. The fixture builds the tree anew for each test, and its
 * listeners append strings such as "low:began" to m_events, which tests compare with an expected
 * list. Tests that need another control hang it under the same panel and record its events in
 * m_events or in a local list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PresentTestSupport.h"
#include "engine/input/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TouchGroup.h"

using namespace engine;
using present_test::PresentTest;

namespace {

const char* name(TouchEventType t) {
    switch (t) {
    case TouchEventType::BEGAN: return "began";
    case TouchEventType::MOVED: return "moved";
    case TouchEventType::ENDED: return "ended";
    case TouchEventType::CANCELED: return "canceled";
    }
    return "?";
}

/// A widget layer holding: a full-screen panel "back" (touch-enabled, so it blocks what lies
/// under the layer), and in it two 100 x 40 buttons "low" and "high" overlapping around (300, 300)
/// ("high" added later, so drawn on top).
class WidgetTouchTest : public PresentTest {
protected:
    void SetUp() override {
        PresentTest::SetUp();
        // The group has to be asked before the Catcher layer further down, which registers with 0;
        // the counts expected there rest on that order.
        m_group = TouchGroup::create(-10);
        m_back = Layout::create();
        m_back->setName("back");
        m_back->setContentSize(Size(720, 1280));
        m_low = Button::create("pics/btn_n.png", "pics/btn_p.png");
        m_low->setName("low");
        m_low->setPosition(300, 300);
        m_high = Button::create("pics/btn_n.png");
        m_high->setName("high");
        m_high->setPosition(340, 300);
        m_back->addChild(m_low);
        m_back->addChild(m_high);
        m_group->addWidget(m_back);
        m_scene->addChild(m_group);
        // The casts give the braced list a single element type; from a mix of Layout* and Button*
        // the loop could not deduce one.
        for (Widget* w : {static_cast<Widget*>(m_back), static_cast<Widget*>(m_low), static_cast<Widget*>(m_high)})
            w->addTouchEventListener([this](Widget* sender, TouchEventType type) {
                m_events.push_back(sender->getName() + ":" + name(type));
            });
    }
    // The move is sent even when start and end are the same point, so a plain tap yields began,
    // moved, ended in the expected lists.
    void tap(float x, float y, float endX, float endY) {
        touchBegan(x, y);
        touchMoved(endX, endY);
        touchEnded(endX, endY);
    }

public:
    // Public because the setup lambdas reach these through a WidgetTouchTest*; the class TEST_F
    // derives from the fixture could not use protected members through a pointer to its base.
    TouchGroup* m_group = nullptr;
    Layout* m_back = nullptr;
    Button* m_low = nullptr;
    Button* m_high = nullptr;
    std::vector<std::string> m_events;
};

TEST_F(WidgetTouchTest, TouchGoesToTheTopmostEnabledVisibleWidget) {
    // Taps are made at y 300. "low" covers x 250..350 and "high" 290..390, so 320 is on both, 260
    // on "low" alone and 600 on neither. A null setup leaves the default flags as they are.
    struct Case {
        const char* name;
        std::function<void(WidgetTouchTest*)> setup;
        float x, endX;
        std::vector<std::string> events;
    } cases[] = {
        {"overlap goes to the one on top", nullptr, 320, 320, {"high:began", "high:moved", "high:ended"}},
        {"only the lower one there", nullptr, 260, 260, {"low:began", "low:moved", "low:ended"}},
        {"released outside is cancelled", nullptr, 260, 600, {"low:began", "low:moved", "low:canceled"}},
        {"hidden one is skipped", [](WidgetTouchTest* t) { t->m_high->setVisible(false); }, 320, 320,
         {"low:began", "low:moved", "low:ended"}},
        {"disabled one is skipped", [](WidgetTouchTest* t) { t->m_high->setEnabled(false); }, 320, 320,
         {"low:began", "low:moved", "low:ended"}},
        {"not touch-enabled passes to the one beneath", [](WidgetTouchTest* t) { t->m_high->setTouchEnabled(false); },
         320, 320, {"low:began", "low:moved", "low:ended"}},
        {"a disabled panel shields its children", [](WidgetTouchTest* t) { t->m_back->setEnabled(false); }, 320,
         320, {}},
        {"no button: the panel", [](WidgetTouchTest* t) { t->m_back->setTouchEnabled(true); }, 600, 600,
         {"back:began", "back:moved", "back:ended"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_events.clear();
        // The cases share one tree, so the flags an earlier case changed are put back before setup
        // runs; otherwise "high", once hidden, would stay hidden for the rest of the table.
        for (Widget* w : {static_cast<Widget*>(m_back), static_cast<Widget*>(m_low), static_cast<Widget*>(m_high)}) {
            w->setVisible(true);
            w->setEnabled(true);
        }
        m_low->setTouchEnabled(true);
        m_high->setTouchEnabled(true);
        m_back->setTouchEnabled(false);
        if (c.setup) c.setup(this);
        tap(c.x, 300, c.endX, 300);
        EXPECT_EQ(m_events, c.events);
    }
}

// A small control scaled down in its layout (the HUD's pause button, 66 units drawn) takes a
// fingertip's touch around it; without the minimum, only its drawn rectangle.
TEST_F(WidgetTouchTest, ASmallControlTakesAFingertipAroundIt) {
    m_low->setVisible(false);
    m_high->setVisible(false);
    Button* small = Button::create("pics/btn_n.png");
    small->setName("small");
    small->setPosition(600, 1000);
    small->setScale(0.3f);
    small->setTouchEnabled(true);
    small->addTouchEventListener([this](Widget* sender, TouchEventType type) {
        // Only the release is recorded, so a tap that is taken leaves exactly one entry and one
        // that is not leaves none.
        if (type == TouchEventType::ENDED) m_events.push_back(sender->getName());
    });
    m_back->addChild(small);
    const Size drawn(small->getContentSize().width * 0.3f, small->getContentSize().height * 0.3f);
    // The rows with a minimum show something only if the button is drawn lower than a fingertip;
    // at 0.3 the 40 units of height become 12.
    ASSERT_LT(drawn.height, Widget::kFingerUnits);
    // Two units to either side of the edge of the widened area. The sideways rows take the larger
    // of this and half the drawn width, so they hold whichever of the two is wider.
    const float inside = Widget::kFingerUnits / 2.f - 2.f, outside = Widget::kFingerUnits / 2.f + 2.f;
    struct Case {
        float minimum, dx, dy;
        bool taken;
    } cases[] = {
        {0.f, 0.f, 0.f, true},
        {0.f, 0.f, drawn.height / 2.f + 2.f, false}, // just above the drawn button
        {Widget::kFingerUnits, 0.f, inside, true},
        {Widget::kFingerUnits, 0.f, -inside, true},
        {Widget::kFingerUnits, 0.f, outside, false},
        {Widget::kFingerUnits, std::max(drawn.width / 2.f, inside), 0.f, true},
        {Widget::kFingerUnits, std::max(drawn.width / 2.f, outside) + 2.f, 0.f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.minimum) + " " + std::to_string(c.dx) + "," + std::to_string(c.dy));
        small->setMinTouchSize(c.minimum);
        m_events.clear();
        tap(600 + c.dx, 1000 + c.dy, 600 + c.dx, 1000 + c.dy);
        EXPECT_EQ(m_events, c.taken ? std::vector<std::string>{"small"} : std::vector<std::string>{});
    }
}

TEST_F(WidgetTouchTest, UnclaimedTouchesPassToLaterHandlers) {
    struct Catcher : Layer {
        int began = 0;
        // Counts the touch, then returns true to claim it.
        bool onTouchBegan(Touch*) override { return ++began, true; }
    };
    auto* catcher = new Catcher();
    catcher->init();
    catcher->autorelease();
    catcher->setTouchEnabled(true, 0);
    m_scene->addChild(catcher);
    tap(600, 600, 600, 600); // on no widget
    EXPECT_EQ(catcher->began, 1);
    tap(260, 300, 260, 300); // on a button: claimed and swallowed
    EXPECT_EQ(catcher->began, 1);
    // The same point as the tap before, but a hidden group claims nothing, so the layer behind now
    // hears it.
    m_group->setVisible(false);
    tap(260, 300, 260, 300);
    EXPECT_EQ(catcher->began, 2);
}

TEST_F(WidgetTouchTest, PressedLookWhileTheFingerIsOnTheButton) {
    // x 260 and 265 are on "low" and left of "high", which starts at 290; x 600 is off both.
    touchBegan(260, 300);
    EXPECT_TRUE(m_low->isHighlighted());
    // Leaving the button drops the pressed look but not the touch: coming back lights it again
    // without a new began.
    touchMoved(600, 300);
    EXPECT_FALSE(m_low->isHighlighted());
    touchMoved(265, 305);
    EXPECT_TRUE(m_low->isHighlighted());
    touchEnded(265, 305);
    EXPECT_FALSE(m_low->isHighlighted());
}

TEST_F(WidgetTouchTest, ClippingPanelHidesWhatLiesOutside) {
    m_back->setContentSize(Size(280, 1280)); // the right part of "low" (x 250..350) is cut off at 280
    m_back->setClippingEnabled(true);
    tap(270, 300, 270, 300);
    // x 300 is within the shapes of both buttons but beyond the panel's edge at 280, so this tap
    // adds nothing to the list.
    tap(300, 300, 300, 300);
    EXPECT_EQ(m_events, (std::vector<std::string>{"low:began", "low:moved", "low:ended"}));
}

TEST_F(WidgetTouchTest, ListenerMayRemoveTheTreeMidTouch) {
    // Takes the place of the fixture's listener on "low"; if both were kept, "low:began" would be
    // listed twice.
    m_low->addTouchEventListener([this](Widget*, TouchEventType type) {
        m_events.push_back(std::string("low:") + name(type));
        if (type == TouchEventType::BEGAN) m_group->removeFromParent();
    });
    tap(260, 300, 260, 300);
    // The tap's move and release have already come after the removal; the extra frames would bring
    // out any event delivered late.
    frames(2);
    // Taken off the stage, the layer cancels the widget's touch once and hears no more.
    EXPECT_EQ(m_events, (std::vector<std::string>{"low:began", "low:canceled"}));
}

TEST_F(WidgetTouchTest, CheckBoxTogglesAfterTheTouchListenerOnReleaseInside) {
    CheckBox* box = CheckBox::create("pics/box.png", "", "pics/tick.png");
    box->setName("box");
    box->setPosition(500, 900);
    m_back->addChild(box);
    std::vector<std::string> seen;
    box->addTouchEventListener([&](Widget*, TouchEventType type) {
        // The sign is the box's state while the touch listener runs. "ended-" followed by
        // "selected" therefore shows that the state flips only after that listener has returned.
        seen.push_back(std::string(name(type)) + (box->getSelectedState() ? "+" : "-"));
    });
    box->addEventListener([&](CheckBox*, CheckBoxEventType type) {
        seen.push_back(type == CheckBoxEventType::SELECTED ? "selected" : "unselected");
    });
    tap(500, 900, 500, 900);
    tap(500, 900, 700, 900); // released outside: no change
    tap(505, 895, 505, 895);
    EXPECT_EQ(seen, (std::vector<std::string>{"began-", "moved-", "ended-", "selected", "began+", "moved+", "canceled+",
                                              "began+", "moved+", "ended+", "unselected"}));
    box->setSelectedState(true); // silent
    // The first and third taps give four entries each and the cancelled one three, 11 in all, so
    // the call above added none.
    EXPECT_EQ(seen.size(), 11u);
}

TEST_F(WidgetTouchTest, SliderFollowsTheFingerAlongItsTrack) {
    Slider* slider = Slider::create();
    slider->loadBarTexture("pics/bar.png");
    slider->loadSlidBallTextures("pics/ball.png");
    slider->setPosition(360, 700); // track x 260..460
    m_back->addChild(slider);
    std::vector<int> changes;
    slider->addEventListener([&](Slider* s, SliderEventType) { changes.push_back(s->getPercent()); });
    // The percent is (x - 260) / 200 of the track, so 310 gives 25. The press alone already moves
    // the ball and reports a change.
    touchBegan(310, 700);
    touchMoved(312, 702); // 26 %
    touchMoved(900, 702); // clamped to 100
    touchMoved(901, 702); // no change, no event
    touchMoved(100, 690);
    touchEnded(100, 690);
    EXPECT_EQ(changes, (std::vector<int>{25, 26, 100, 0}));
    // Clamped to 100 as a drag is, but a value set from code calls no listener: the list keeps its
    // four entries although the percent went from 0 to 100.
    slider->setPercent(150);
    EXPECT_EQ(slider->getPercent(), 100);
    EXPECT_EQ(changes.size(), 4u);
}

} // namespace
