/*
 * Drives a menu with simulated touches and checks which item is activated, how items look
 * meanwhile, and whether the touch reaches layers behind. The fixture builds two items, each with
 * a callback that bumps its own counter. Touches go straight through the dispatcher, so a began,
 * moved, ended sequence takes effect without running frames. The last test adds a subclass that
 * filters releases through the menu's touch hooks.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PresentTestSupport.h"
#include "engine/input/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "engine/ui/MenuItemSprite.h"

using namespace engine;
using present_test::PresentTest;

namespace {

class MenuTest : public PresentTest {
protected:
    /// Two 100 x 40 items centred at (200, 300) and (200, 400) in a menu at priority 20.
    void SetUp() override {
        // Has to come first: it writes the button pictures and creates m_scene.
        PresentTest::SetUp();
        m_menu = Menu::create(20);
        m_a = MenuItemImage::create("pics/btn_n.png", "pics/btn_p.png", [this](Ref*) { ++m_activatedA; });
        m_b = MenuItemImage::create("pics/btn_n.png", "pics/btn_p.png", [this](Ref*) { ++m_activatedB; });
        m_a->setPosition(200, 300);
        m_b->setPosition(200, 400);
        m_menu->addChild(m_a);
        m_menu->addChild(m_b);
        m_scene->addChild(m_menu);
    }
    Menu* m_menu = nullptr;
    MenuItemImage* m_a = nullptr;
    MenuItemImage* m_b = nullptr;
    int m_activatedA = 0, m_activatedB = 0;
};

TEST_F(MenuTest, ActivationRules) {
    // Item A covers x 150..250 and y 280..320, so a release at (250, 320) is on its corner and
    // still counts as inside.
    struct Step {
        char kind; // b = began, m = moved, e = ended
        float x, y;
    };
    // Once a touch has begun on an item, the selection follows the finger, even to the other item.
    // A touch that begins outside all items is never picked up later.
    struct Case {
        const char* name;
        std::vector<Step> steps;
        bool disableA;
        int activatedA, activatedB;
    } cases[] = {
        {"tap inside", {{'b', 200, 300}, {'e', 205, 305}}, false, 1, 0},
        {"release on the edge", {{'b', 200, 300}, {'e', 250, 320}}, false, 1, 0},
        {"release outside", {{'b', 200, 300}, {'m', 400, 300}, {'e', 400, 300}}, false, 0, 0},
        {"out and back in", {{'b', 200, 300}, {'m', 400, 300}, {'m', 210, 300}, {'e', 210, 300}}, false, 1, 0},
        {"slide onto the other item", {{'b', 200, 300}, {'m', 200, 400}, {'e', 200, 400}}, false, 0, 1},
        {"begins outside every item", {{'b', 500, 300}, {'m', 200, 300}, {'e', 200, 300}}, false, 0, 0},
        {"disabled item", {{'b', 200, 300}, {'e', 200, 300}}, true, 0, 0},
        {"slide from the other item onto a disabled one", {{'b', 200, 400}, {'m', 200, 300}, {'e', 200, 300}}, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one menu, so the counters and the enabled state are set afresh for each.
        m_activatedA = m_activatedB = 0;
        m_a->setEnabled(!c.disableA);
        for (const Step& s : c.steps) {
            if (s.kind == 'b') touchBegan(s.x, s.y);
            else if (s.kind == 'm') touchMoved(s.x, s.y);
            else touchEnded(s.x, s.y);
        }
        EXPECT_EQ(m_activatedA, c.activatedA);
        EXPECT_EQ(m_activatedB, c.activatedB);
        // However the touch ended, no item may stay highlighted.
        EXPECT_FALSE(m_a->isSelected());
        EXPECT_FALSE(m_b->isSelected());
    }
}

TEST_F(MenuTest, SelectedLookFollowsTheFinger) {
    Node* normal = m_a->getNormalImage();
    Node* pressed = m_a->getSelectedImage();
    touchBegan(200, 300);
    EXPECT_TRUE(m_a->isSelected());
    // Exactly one of the two pictures is visible at a time.
    EXPECT_TRUE(pressed->isVisible());
    EXPECT_FALSE(normal->isVisible());
    touchMoved(600, 300);
    EXPECT_FALSE(m_a->isSelected());
    EXPECT_TRUE(normal->isVisible());
    // Ends the touch so that the dispatcher is not left with an open one.
    touchEnded(600, 300);
}

TEST_F(MenuTest, HiddenOrDisabledMenuDoesNotClaimTheTouch) {
    // A layer under the menu (later priority) tells whether the touch passed through.
    struct Catcher : Layer {
        int began = 0;
        // Counts the touch and claims it by returning true.
        bool onTouchBegan(Touch*) override { return ++began, true; }
    };
    auto* catcher = new Catcher();
    catcher->init();
    // Gives up the reference from new; the scene's addChild below then keeps the layer alive.
    catcher->autorelease();
    // Lower priorities are asked first, so the menu at 20 comes before this layer at 100.
    catcher->setTouchEnabled(true, 100);
    m_scene->addChild(catcher);

    touchBegan(200, 300);
    touchEnded(200, 300);
    EXPECT_EQ(catcher->began, 0); // claimed and swallowed by the menu
    EXPECT_EQ(m_activatedA, 1);

    m_menu->setVisible(false);
    touchBegan(200, 300);
    touchEnded(200, 300);
    // Shown again before it is disabled, so that each state is tested alone. Each lets one touch
    // through, which makes the count 2.
    m_menu->setVisible(true);
    m_menu->setEnabled(false);
    touchBegan(200, 300);
    touchEnded(200, 300);
    EXPECT_EQ(catcher->began, 2);
    EXPECT_EQ(m_activatedA, 1);
}

TEST_F(MenuTest, CallbackMayRemoveTheMenu) {
    // Replaces the callback from SetUp, so it has to bump the counter itself. The sender is
    // compared before the menu, and perhaps the item with it, goes away.
    m_a->setCallback([this](Ref* sender) {
        ++m_activatedA;
        EXPECT_EQ(sender, m_a);
        m_menu->removeFromParent();
    });
    touchBegan(200, 300);
    touchEnded(200, 300);
    frames(2);
    EXPECT_EQ(m_activatedA, 1);
    EXPECT_EQ(m_scene->getChildrenCount(), 0u);
}

/// The game's kind of subclass: a release after a drag of 20 units or more activates nothing.
class DragTolerantMenu : public Menu {
public:
    // The menu comes back autoreleased, so the caller has to add it to a parent to keep it.
    static DragTolerantMenu* create(int priority) {
        auto* m = new DragTolerantMenu();
        m->initWithItems({}, priority);
        m->autorelease();
        return m;
    }
    bool onTouchBegan(Touch* touch) override {
        m_start = touch->getLocation();
        return Menu::onTouchBegan(touch);
    }
    void onTouchEnded(Touch* touch) override {
        const Vec2 d = touch->getLocation() - m_start;
        // Each axis is tested alone and 20 itself is refused: a drag of (19, 19) passes although
        // it is about 27 units long.
        if (std::fabs(d.x) < 20.f && std::fabs(d.y) < 20.f) {
            Menu::onTouchEnded(touch);
        } else {
            // The finger may be off every item, so the selection can be null. Cancelling in place
            // of ending finishes the touch without activating.
            if (getSelectedItem()) getSelectedItem()->unselected();
            Menu::onTouchCancelled(touch);
        }
    }

private:
    Vec2 m_start;
};

TEST_F(MenuTest, SubclassHooksCanAddADragTolerance) {
    DragTolerantMenu* menu = DragTolerantMenu::create(10);
    int activated = 0;
    Sprite* look = Sprite::create("pics/btn_n.png");
    MenuItemSprite* item = MenuItemSprite::create(look, nullptr, [&activated](Ref*) { ++activated; });
    item->setPosition(500, 700);
    menu->addChild(item);
    m_scene->addChild(menu);
    // The item covers y 680..720. A release 20 units up is on its edge, where a plain menu would
    // activate it, so that case tests the tolerance itself.
    struct Case {
        float dy;
        int activated;
    } cases[] = {{0, 1}, {19, 1}, {-19, 1}, {20, 0}, {25, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dy);
        activated = 0;
        touchBegan(500, 700);
        touchMoved(500, 700 + c.dy * 0.5f);
        touchEnded(500, 700 + c.dy * 0.5f + c.dy * 0.5f);
        EXPECT_EQ(activated, c.activated);
    }
}

} // namespace
