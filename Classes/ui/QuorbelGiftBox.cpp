/*
 * Offers a chest whose prize in extra shots is stored in GlobalData as giftBubbleNum. The first
 * onEnter calls build, which resets the stored prize and lays out the dialog, the closed chest and
 * a tap area over it. Each tap runs openChest, which draws a prize from odds that depend on
 * click_time and keeps the better of the new and stored values. Both buttons close the box, and
 * play then replaces the scene.
 */
#include "ui/QuorbelGiftBox.h"

#include <algorithm>

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/Random.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/Widget.h"
#include "progress/GlobalData.h"
#include "progress/UserData.h"
#include "ui/QuorbelActing.h"
#include "kit/UIUtil.h"

using namespace engine;

// Both statics outlive the box, so the odds reached in one gift box carry over to the next one.
bool QuorbelGiftBox::Can_click_refresh = true;
int QuorbelGiftBox::click_time = 0;

namespace {

const char* const LAYOUT = "UI/Gift_UI.ExportJson";
const char* const CHEST_FILE = "qev_effect/qev_libaohe1/qev_libaohe1.ExportJson";
const char* const CHEST_ARMATURE = "qev_libaohe1";
constexpr int Z_TREE = 23;
constexpr int Z_CHEST_AREA = 50;
constexpr int Z_CHEST_MENU = 20;
/// Between "LEVEL" and the level number.
constexpr float LEVEL_GAP = 16.f;
constexpr int Z_SPARKS = 600;
constexpr int Z_PRIZE = 500;
constexpr float PRESS_TIME = 0.03f;

} // namespace

QuorbelGiftBox* QuorbelGiftBox::create() { return UIUtil::initOrDrop(new QuorbelGiftBox()); }

// Nothing is built here; the contents are created on the first onEnter.
bool QuorbelGiftBox::init() { return Layer::init(); }

// A value of 0.5 gives 49.5 and so 49. The clamp matters at the edges: 1.0 would give 99 and is
// brought down to 98.
int QuorbelGiftBox::drawFor(double r) {
    const int c = static_cast<int>(r * 99.0);
    return c < 0 ? 0 : (c > 98 ? 98 : c);
}

int QuorbelGiftBox::prizeFor(int c, int clickTime) {
    // Each chest opened this run makes the small prize rarer; from the fifth on it never comes.
    const int k = clickTime < 0 ? 0 : (clickTime > 4 ? 4 : clickTime);
    // For the first chest one is 20 and three is 80: draws 0 to 19 give 1, 20 to 79 give 3 and 80
    // to 98 give 5. With two chests opened the limits are 10 and 70. From four on they are 0 and
    // 60, so the prize is 3 or 5.
    const int one = 20 - 5 * k;
    const int three = one > 0 ? 80 - 5 * k : 60;
    if (c < one) return 1;
    if (c < three) return 3;
    return 5;
}

bool QuorbelGiftBox::onTouchBegan(Touch* touch) {
    (void)touch;
    return UIUtil::isShown(this);
}

void QuorbelGiftBox::onEnter() {
    Layer::onEnter();
    // Entering the stage again must not build a second set of children or reset a prize already
    // drawn.
    if (!m_built) build();
}

void QuorbelGiftBox::build() {
    m_built = true;
    ArmatureDataManager::getInstance()->addArmatureFileInfo(CHEST_FILE);
    GlobalData* globals = GlobalData::sharedGlobalData();
    // Has to be cleared before the first chest is opened, because openChest never goes below the
    // stored number and would carry an old prize over.
    globals->setGiftBubbleNum(0);
    globals->setGiftShow(false);
    UIUtil::addBackdrop(this, 200);
    setTouchEnabled(true, TOUCH_PRIORITY + 1, true);

    m_root = UIUtil::loadLayout(LAYOUT);
    UIUtil::addWidgetLayer(this, m_root, Z_TREE, TOUCH_PRIORITY);
    const std::pair<const char*, int> buttons[] = {{"btn_close", TAG_CLOSE}, {"btn_ADplay", TAG_PLAY}};
    for (const auto& [name, tag] : buttons) {
        Widget* button = UIUtil::seek(m_root, name);
        if (!button) continue;
        button->setTag(tag);
        button->addTouchEventListener([this](Widget* w, TouchEventType type) { onButton(w, type); });
    }
    m_playButton = UIUtil::seek(m_root, "btn_ADplay");
    UIUtil::setVisible(m_playButton, true);
    UIUtil::setEnabled(m_playButton, true);
    UIUtil::focusDefault(m_playButton);
    UIUtil::setText(UIUtil::seek(m_root, "AtlasLabel_level"), UIUtil::decimal(UserData::sharedUserData()->currentLevel));
    UIUtil::placeSideBySide(UIUtil::seek(m_root, "gift_level_title"), UIUtil::seek(m_root, "AtlasLabel_level"), LEVEL_GAP);

    // The chest line, where the chest and the prize sit.
    const Size visible = Director::getInstance()->getVisibleSize();
    Widget* panel = UIUtil::seek(m_root, "play_panel");
    // The fallback numbers keep the chest placed sensibly when the layout has no "play_panel".
    const float panelY = panel ? panel->getPositionY() : 640.f;
    const float panelH = panel ? panel->getContentSize().height : 400.f;
    // Shifts the panel's height by half the difference between 1280 and the visible height: at
    // 1136 the shift is 72, so a panel at 640 puts the chest line at 568.
    m_chestY = panelY - (1280.f - visible.height) / 2.f;

    const Size area(visible.width, panelH / 2.f - 100.f);
    // A sprite without a picture serves as a sized holder, so that one tag removes the chest
    // together with its armature.
    Sprite* chest = Sprite::create();
    chest->setContentSize(area);
    chest->setPosition(visible.width / 2.f, m_chestY + 30.f);
    Armature* closed = Armature::create(CHEST_ARMATURE);
    closed->setPosition(area.width / 2.f, area.height / 2.f);
    chest->addChild(closed);
    closed->getAnimation()->play("qev_libaohe_Static");
    addChild(chest, Z_CHEST_AREA, TAG_CHEST);

    // The tap area is separate from the chest and remains after the chest is gone, which is what
    // allows another tap to draw again.
    MenuItem* tap = MenuItem::create([this](Ref*) { openChest(); });
    tap->setContentSize(area);
    Menu* menu = Menu::create(TOUCH_PRIORITY);
    menu->addChild(tap);
    tap->setPosition(visible.width / 2.f, m_chestY);
    // With the menu at the origin, the item's position is in the layer's own coordinates.
    menu->setPosition(0.f, 0.f);
    addChild(menu, Z_CHEST_MENU);
}

void QuorbelGiftBox::openChest() {
    if (!Can_click_refresh) return;
    // The closed chest and the prize picture share TAG_CHEST, so this clears whichever is there
    // and only one is shown at a time.
    removeChildByTag(TAG_CHEST);
    Can_click_refresh = false;
    UIUtil::setVisible(m_playButton, true);
    UIUtil::setEnabled(m_playButton, true);
    UIUtil::playEffect("ui_open_chest");

    const Size visible = Director::getInstance()->getVisibleSize();
    Armature* sparks = Armature::create(CHEST_ARMATURE);
    sparks->setPosition(visible.width / 2.f, m_chestY);
    addChild(sparks, Z_SPARKS);
    // The burst of sparks goes when its movement reports its end.
    sparks->getAnimation()->setMovementEventCallFunc([](Armature* a, MovementEventType type, const std::string&) {
        // Any event but the start removes the armature, so repeated openings do not pile up spent
        // bursts.
        if (type != MovementEventType::START) a->removeFromParent();
    });
    sparks->getAnimation()->play("qev_libaohe_Lizi");

    // Opening again draws anew but never takes away what the chest already gave.
    GlobalData* globals = GlobalData::sharedGlobalData();
    // click_time still counts only the earlier chests here. If the stored prize is 5 and the new
    // draw gives 1, the result stays 5.
    const int prize = std::max(prizeFor(drawFor(Random::next01()), click_time), globals->getGiftBubbleNum());
    globals->setGiftBubbleNum(prize);
    Sprite* picture = Sprite::create("MasterMap/" + UIUtil::decimal(prize) + ".png");
    picture->setPosition(visible.width / 2.f, m_chestY + 20.f);
    addChild(picture, Z_PRIZE, TAG_CHEST);
    Armature* shine = Armature::create(CHEST_ARMATURE);
    shine->setScale(1.5f);
    // The shine is a child of the picture, so its place is relative to it (a width of 200 gives x
    // = 164) and it goes when the picture is removed.
    shine->setPosition(picture->getContentSize().width * 0.82f, 30.f);
    picture->addChild(shine);
    shine->getAnimation()->play("qev_libaohe_Shuaxin");

    Can_click_refresh = true;
    // Raised after the draw, so that the first chest gets the odds for 0 opened chests.
    ++click_time;
}

void QuorbelGiftBox::closeGiftBox() {
    UIUtil::playEffect("btn");
    removeFromParent();
}

void QuorbelGiftBox::onButton(Widget* widget, TouchEventType type) {
    if (!UIUtil::pressFeedback(widget, type, PRESS_TIME, 0.8f, 1.f)) return;
    // The flag is not reset, so only the first completed press closes the box or starts the level.
    if (m_busy) return;
    m_busy = true;
    UIUtil::playEffect("btn");
    const int tag = widget->getTag();
    // closeGiftBox removes the layer from its parent, which may hold the last other reference.
    RefPtr<QuorbelGiftBox> keep(this);
    closeGiftBox();
    if (tag == TAG_PLAY) Director::getInstance()->replaceScene(QuorbelActing::scene());
}
