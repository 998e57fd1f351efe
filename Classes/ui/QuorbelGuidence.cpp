/*
 * Leads the player through a level's tutorial pages and reports when the tutorial is over. init()
 * builds the dialog and shows page 0; each accepted press on the skip button asks showPage() for
 * the next one. An index outside the list starts the closing animation, whose end calls finish(),
 * while the first shot calls finish() directly. m_closing shuts out further input once closing has
 * begun, and m_finished makes the final step run once. The finger page is special: it strips the
 * dialog away and leaves only an animated finger over the board.
 */
#include "ui/QuorbelGuidence.h"

#include <set>

#include "data/UiConfigDec.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/events/NotificationCenter.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Director.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutAnimationManager.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/Widget.h"
#include "progress/UserData.h"
#include "kit/UIUtil.h"

using namespace engine;

namespace {

const char* const LAYOUT = "UI/guidUi_1.json";
const char* const ANIMATIONS = "guidUi_1.json";
const char* const FINGER_FILE = "UI/UI/Guid/tutorialFinger/qev_tutorialFinger.ExportJson";
const char* const FINGER_PAGE = "guid_finger";
constexpr int Z_TREE = 10;
constexpr float PRESS_TIME = 0.03f;
const Color3B TEXT_COLOR(160, 82, 45);

} // namespace

QuorbelGuidence* QuorbelGuidence::create() { return UIUtil::initOrDrop(new QuorbelGuidence()); }

QuorbelGuidence::~QuorbelGuidence() = default;

bool QuorbelGuidence::init() {
    if (!Layer::init()) return false;
    UserData* user = UserData::sharedUserData();
    // The tutorial counts as unfinished from here on; finish() sets the flag back to true.
    user->setIsYingdaoEnd(false);
    addChild(ColorLayer::create(Color4B(0, 0, 0, 50)));
    m_root = UIUtil::loadLayout(LAYOUT);
    // The page panel's own shade covers only the 720 x 1280 design area: it moves to a full-window
    // layer under the widgets, which the finger page takes away with the panel's touches.
    auto* panel = dynamic_cast<Layout*>(UIUtil::seek(m_root, "guid_main_pannel"));
    if (panel && panel->hasBackGroundColor()) {
        // The colour is read before removeBackGroundColor() takes it off the panel; the other
        // order would lose it.
        m_pageShade = ColorLayer::create(panel->getBackGroundColor());
        addChild(m_pageShade);
        panel->removeBackGroundColor();
    }
    // The panels take the touches they cover; the finger page lets them through to the board.
    UIUtil::addWidgetLayer(this, m_root, Z_TREE, UIUtil::PRIORITY_TUTORIAL);
    m_label = UIUtil::seek(m_root, "guid_notice");
    if (Widget* skip = UIUtil::seek(m_root, "guid_skip_pic")) {
        // The layout may give the button a scale other than 1, so the press animation works
        // relative to this one.
        m_skipScale = skip->getScale();
        skip->setTouchEnabled(true);
        skip->setMinTouchSize(Widget::kFingerUnits);
        skip->addTouchEventListener([this](Widget* w, TouchEventType type) { onSkip(w, type); });
    }
    // Read once, so that all pages come from the same level's tutorial even if currentLevel
    // changes later.
    m_level = user->currentLevel;
    // Must come before showPage(0), because the first page may already be the finger page, which
    // creates its armature from this data.
    ArmatureDataManager::getInstance()->addArmatureFileInfo(FINGER_FILE);
    showPage(0);
    return true;
}

void QuorbelGuidence::onEnter() {
    Layer::onEnter();
    NotificationCenter::getInstance()->addObserver(this, "shoot_the_first_bubble", [this]() { onFirstShot(); });
    // With no pages, showPage(0) in init() has already started the "Remove" animation, and "Add"
    // must not be played over it.
    if (!m_closing) LayoutAnimationManager::getInstance()->playAnimation(ANIMATIONS, "Add", m_root);
    // A tutorial without pages closed before it was shown: it leaves on the next frame.
    if (m_finished) scheduleOnce([this](float) { removeFromParent(); }, 0.f, "leave");
}

void QuorbelGuidence::onExit() {
    // The observer's lambda holds a plain this pointer, so it must not outlive the layer's time on
    // the stage.
    NotificationCenter::getInstance()->removeAllObservers(this);
    Layer::onExit();
}

// Either closes the dialog, turns it into the finger page, or fills in the text and picture of a
// normal page. Does nothing once closing has begun.
void QuorbelGuidence::showPage(int index) {
    if (m_closing) return;
    m_page = index;
    const GUIDPARAM guide = UiConfigDec::getInstance()->getGuidPicArray(m_level);
    // With three pages the indices 0 to 2 are shown and 3 closes; with none, 0 closes at once. The
    // negative test comes first, so the cast only sees values that fit.
    if (index < 0 || static_cast<size_t>(index) >= guide.picarray.size()) {
        // Set before the animation starts, so a press or a first shot during it is ignored and
        // finish() is left to the end callback.
        m_closing = true;
        // The callback holds a counted reference, which keeps the layer alive until the animation
        // has ended.
        RefPtr<QuorbelGuidence> self(this);
        LayoutAnimationManager* animations = LayoutAnimationManager::getInstance();
        animations->stopAnimations(m_root);
        animations->playAnimation(ANIMATIONS, "Remove", m_root, [self]() { self->finish(); });
        return;
    }
    const GUIDITEM& page = guide.picarray[static_cast<size_t>(index)];
    if (page.picname == FINGER_PAGE) {
        UIUtil::setVisible(UIUtil::seek(m_root, "guid_main_pannel_pic"), false);
        UIUtil::setVisible(UIUtil::seek(m_root, "guid_skip_pic"), false);
        UIUtil::setVisible(UIUtil::seek(m_root, "guid_finger_flag"), false);
        Widget* panel = UIUtil::seek(m_root, "guid_main_pannel");
        UIUtil::setTouch(panel, false);
        // Both the panel and the root widget must stop taking touches, or the shot the finger asks
        // for would not reach the board.
        UIUtil::setTouch(UIUtil::seek(m_root, "guid_pannal_root"), false);
        if (auto* layout = dynamic_cast<Layout*>(panel)) layout->removeBackGroundColor();
        UIUtil::setVisible(m_pageShade, false);
        // Showing the finger page a second time keeps the finger that is already there.
        if (!m_finger) {
            const Size visible = Director::getInstance()->getVisibleSize();
            Armature* finger = Armature::create("qev_tutorialFinger");
            finger->setPosition(visible.width / 2.f, visible.height / 2.f);
            addChild(finger, Z_TREE + 1);
            finger->getAnimation()->play("qev_tutorialFinger_add");
            m_finger = finger;
        }
        return;
    }
    if (auto* label = dynamic_cast<Text*>(m_label)) {
        label->setString(page.noticestr);
        label->setColor(TEXT_COLOR);
        // A size of zero or less in the configuration leaves the label at the size it already has.
        if (page.fontsize > 0) label->setFontSize(static_cast<float>(page.fontsize));
    }
    // Only this page's picture: every picture any tutorial names is hidden first.
    std::set<std::string> pictures;
    // The set drops duplicates, so a picture used by several tutorials is looked up and hidden
    // once. The finger page's name is left out because it stands for an animation, not a widget.
    for (const GUIDPARAM& g : UiConfigDec::getInstance()->guid_param)
        for (const GUIDITEM& item : g.picarray)
            if (item.picname != FINGER_PAGE && !item.picname.empty()) pictures.insert(item.picname);
    for (const std::string& name : pictures) UIUtil::setVisible(UIUtil::seek(m_root, name), false);
    // Has to follow the hiding loop, since this page's own picture is in the set as well.
    UIUtil::setVisible(UIUtil::seek(m_root, page.picname), true);
}

void QuorbelGuidence::onSkip(Widget* widget, TouchEventType type) {
    if (m_closing) return;
    // Goes on only when pressFeedback() accepts the press. The button shrinks to 0.8 of its layout
    // scale: one that rests at 0.5 goes to 0.4 and back.
    if (!UIUtil::pressFeedback(widget, type, PRESS_TIME, 0.8f * m_skipScale, m_skipScale)) return;
    UIUtil::scaleTo(widget, PRESS_TIME, m_skipScale);
    UIUtil::playEffect("btn");
    // No check for the last page is needed here: showPage() closes on an index past the end.
    showPage(m_page + 1);
}

// The player has understood, so the dialog goes at once: running layout animations are stopped and
// finish() is called without the "Remove" animation.
void QuorbelGuidence::onFirstShot() {
    if (m_closing) return;
    LayoutAnimationManager::getInstance()->stopAnimations(m_root);
    if (m_finger) {
        m_finger->getAnimation()->stop();
        m_finger->removeFromParent();
        // Cleared because the removal may have destroyed the finger, and hasFinger() reads this
        // pointer.
        m_finger = nullptr;
    }
    finish();
}

void QuorbelGuidence::finish() {
    // Reached from the end of the "Remove" animation and from the first shot; the second call
    // changes nothing.
    if (m_finished) return;
    m_finished = true;
    m_closing = true;
    // removeFromParent() may drop the last reference held by the scene, so the layer holds itself
    // until the function returns.
    RefPtr<QuorbelGuidence> keep(this);
    removeFromParent();
    UserData::sharedUserData()->setIsYingdaoEnd(true);
}
