/*
 * Builds the pause dialog from a UI layout, ties its buttons and sliders to handlers and plays its
 * opening and closing animations. init leaves the buttons untouchable; onEnter starts "Add", whose
 * end turns them on unless a way out was already chosen. Menu and restart post a notification and
 * leave at once, while resume plays "Remove" and leaves when that ends. The first accepted choice
 * sets m_busy, which is not cleared again, so one dialog takes one way out.
 */
#include "ui/QuorbelStopGame.h"

#include "kit/BGMControl.h"
#include "engine/events/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/ui/LayoutAnimationManager.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/Widget.h"
#include "platform/OpJni.h"
#include "play/CirsetOutLayer.h"
#include "kit/UIUtil.h"

using namespace engine;

namespace {

const char* const LAYOUT = "UI/Paused_UI.ExportJson";
const char* const ANIMATIONS = "Paused_UI.ExportJson";
constexpr int Z_TREE = 21;
constexpr float PRESS_TIME = 0.03f;

} // namespace

QuorbelStopGame* QuorbelStopGame::create() { return UIUtil::initOrDrop(new QuorbelStopGame()); }

QuorbelStopGame::~QuorbelStopGame() = default;

bool QuorbelStopGame::init() {
    if (!Layer::init()) return false;
    UIUtil::addBackdrop(this, 200);
    UIUtil::playEffect("target");

    m_root = UIUtil::loadLayout(LAYOUT);
    const Size visible = Director::getInstance()->getVisibleSize();
    if (Widget* panel = UIUtil::seek(m_root, "paused_panel")) {
        // The panel sits a little above the middle of the screen.
        const float e = panel->getPositionY() - (1280.f - visible.height) / 2.f;
        // The visible height cancels out of e, so the drop is the panel's y minus 670: a panel
        // laid out at 700 lowers the whole tree by 30.
        m_root->setPositionY(m_root->getPositionY() - (e - visible.height / 2.f - 30.f));
    }
    // The widgets register one priority step ahead of the dialog itself, so a button or slider
    // gets a touch before onTouchBegan claims it.
    UIUtil::addWidgetLayer(this, m_root, Z_TREE, UIUtil::PRIORITY_PAUSE - 1);
    setTouchEnabled(true, UIUtil::PRIORITY_PAUSE, true);

    const char* const names[3] = {"btn_menu", "btn_restart", "btn_resume"};
    for (int i = 0; i < 3; ++i) {
        Widget* button = UIUtil::seek(m_root, names[i]);
        m_buttons[i] = button;
        if (!button) continue;
        // The tags follow the order of names: index 0, 1 and 2 give 2021, 2022 and 2023, which
        // must stay menu, restart and resume.
        button->setTag(TAG_MENU + i);
        button->addTouchEventListener([this](Widget* w, TouchEventType type) { onButton(w, type); });
    }
    // The "sound" switch is the music, the "music" switch the effects.
    BGMControl* sound = BGMControl::sharedSoundControl();
    const std::pair<const char*, bool> sliders[] = {{"Slider_music", sound->GetIsSoundOn()},
                                                    {"Slider_sound", sound->GetIsMusicOn()}};
    for (int i = 0; i < 2; ++i) {
        auto* slider = dynamic_cast<Slider*>(UIUtil::seek(m_root, sliders[i].first));
        if (!slider) continue;
        // Same scheme as the buttons: the order of the sliders array has to match TAG_SLIDER_MUSIC
        // and TAG_SLIDER_SOUND, since onSliderChanged picks the switch by tag.
        slider->setTag(TAG_SLIDER_MUSIC + i);
        // The bars are thin: a finger lands on them within a fingertip's height.
        slider->setMinTouchSize(Widget::kFingerUnits);
        slider->setPercent(sliders[i].second ? SLIDER_ON : SLIDER_OFF);
        slider->addEventListener([this](Slider* s, SliderEventType) { onSliderChanged(s); });
    }
    setButtonsEnabled(false);
    OpJni::onEvent("into_pause", "into_pause", 1);
    return true;
}

void QuorbelStopGame::setButtonsEnabled(bool on) {
    for (Widget* w : m_buttons) UIUtil::setTouch(w, on);
}

bool QuorbelStopGame::onTouchBegan(Touch* touch) {
    (void)touch;
    return UIUtil::isShown(this);
}

void QuorbelStopGame::onEnter() {
    Layer::onEnter();
    UIUtil::focusDefault(UIUtil::seek(m_root, "btn_resume"));
    m_onAddEnd = [this]() {
        // The Back key can call resume() while "Add" still plays; the busy check then keeps the
        // buttons off during the closing animation.
        if (!m_busy) setButtonsEnabled(true);
    };
    RefPtr<QuorbelStopGame> self(this);
    LayoutAnimationManager::getInstance()->playAnimation(ANIMATIONS, "Add", m_root, [self]() {
        // Moved into a local before the call because onExit clears the member, and a function must
        // not be destroyed while it runs.
        auto end = std::move(self->m_onAddEnd);
        self->m_onAddEnd = nullptr;
        if (end) end();
    });
}

void QuorbelStopGame::onExit() {
    // An animation that ends after the dialog left the stage still calls back, finds these empty
    // and does nothing.
    m_onAddEnd = nullptr;
    m_onRemoveEnd = nullptr;
    Layer::onExit();
}

void QuorbelStopGame::leave() {
    // Removal from the parent may drop the last reference, so this one holds the object until the
    // method returns. The play layer's pointer is reset first, while the dialog is still in place.
    RefPtr<QuorbelStopGame> keep(this);
    if (m_gameLayer) m_gameLayer->setStopGameLayer(nullptr);
    removeFromParent();
}

void QuorbelStopGame::onButton(Widget* widget, TouchEventType type) {
    if (m_busy) return;
    if (!UIUtil::pressFeedback(widget, type, PRESS_TIME, 0.8f, 1.f)) return;
    UIUtil::playEffect("btn");
    m_busy = true;
    UIUtil::scaleTo(widget, PRESS_TIME, 1.f);
    const int tag = widget->getTag();
    RefPtr<QuorbelStopGame> keep(this);
    if (tag == TAG_RESUME) {
        closeAndResume();
        return;
    }
    NotificationCenter::getInstance()->postNotification(tag == TAG_MENU ? "pause_menu_msg" : "pause_replay_msg");
    leave();
}

void QuorbelStopGame::resume() {
    if (m_busy) return;
    UIUtil::playEffect("btn");
    m_busy = true;
    setButtonsEnabled(false);
    closeAndResume();
}

void QuorbelStopGame::closeAndResume() {
    m_pressedTag = TAG_RESUME;
    // Leaving waits here until "Remove" ends; the callback's self reference keeps the dialog alive
    // until then.
    m_onRemoveEnd = [this]() { leave(); };
    RefPtr<QuorbelStopGame> self(this);
    LayoutAnimationManager::getInstance()->playAnimation(ANIMATIONS, "Remove", m_root, [self]() {
        auto end = std::move(self->m_onRemoveEnd);
        self->m_onRemoveEnd = nullptr;
        if (end) end();
    });
}

void QuorbelStopGame::onSliderChanged(Widget* widget) {
    auto* slider = dynamic_cast<Slider*>(widget);
    if (!slider) return;
    const int percent = slider->getPercent();
    // Both tests split at the same whole number: 50 snaps to 12 and means off, 51 snaps to 87 and
    // means on.
    slider->setPercent(snapPercent(percent));
    const bool wantOn = percent > 50;
    BGMControl* sound = BGMControl::sharedSoundControl();
    if (slider->getTag() == TAG_SLIDER_MUSIC) {
        // A drag that stays on its side, such as 87 to 60, only snaps back: no switch is set and
        // no click sounds.
        if (wantOn == sound->GetIsSoundOn()) return;
        sound->SetIsSoundOn(wantOn);
    } else if (slider->getTag() == TAG_SLIDER_SOUND) {
        if (wantOn == sound->GetIsMusicOn()) return;
        sound->SetIsMusicOn(wantOn);
    } else {
        return;
    }
    UIUtil::playEffect("btn");
}
