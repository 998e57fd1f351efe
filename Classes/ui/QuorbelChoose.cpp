/*
 * Prepares the start of a level: it shows the level's number, stars and goal and lets the player
 * mark boosters to take along. init copies each slot's skill and stock into the members, and
 * refresh draws the slots from those copies. Marking a picture changes only m_selected; the stock
 * is charged and the picks handed to GlobalData when play is pressed. An empty slot instead leads
 * through requestPurchase to the purchase message and closes the dialog. All three ways out set
 * m_closing first, which makes the button handlers ignore later presses.
 */
#include "ui/QuorbelChoose.h"

#include "data/KelvoJsonData.h"
#include "data/UiConfigDec.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/events/NotificationCenter.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutAnimationManager.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/Widget.h"
#include "progress/GlobalData.h"
#include "progress/UserData.h"
#include "ui/GoGameLayer.h"
#include "ui/RaceButton.h"
#include "ui/UiDelegate.h"
#include "kit/UIUtil.h"


using namespace engine;

namespace {

const char* const LAYOUT = "UI/LevelSelectUi_1.json";
const char* const ANIMATIONS = "LevelSelectUi_1.json";
constexpr int Z_TREE = 18;
constexpr float PRESS_TIME = 0.1f;
/// Between "LEVEL" and the level number.
constexpr float LEVEL_GAP = 16.f;

// Slot k's widgets: "skillK_bt" (buy), "selected_skillK_pic", "skillK_bt_pannel", "skillK_data"
// (stock) and "skillK_selected" (the mark that shows it is taken into the level).
std::string slotWidget(const char* before, int i, const char* after) { return SkillTable::widget(before, i + 1, after); }

// Gives null for an index outside the configured skills, so a slot with an unknown skill keeps the
// picture the layout gave it.
const SKILLITEMS* skillItem(int skill) {
    const auto& items = UiConfigDec::getInstance()->skillitems;
    if (skill < 0 || static_cast<size_t>(skill) >= items.size()) return nullptr;
    return &items[static_cast<size_t>(skill)];
}

} // namespace

QuorbelChoose* QuorbelChoose::create() { return UIUtil::initOrDrop(new QuorbelChoose()); }

QuorbelChoose::~QuorbelChoose() = default;

bool QuorbelChoose::init() {
    if (!Layer::init()) return false;
    UIUtil::addBackdrop(this, 200);
    m_root = UIUtil::loadLayout(LAYOUT);
    // The widgets get a priority one below the dialog's own, so they are offered a touch before
    // onTouchBegan swallows it.
    UIUtil::addWidgetLayer(this, m_root, Z_TREE, UIUtil::PRIORITY_CHOOSE - 1);
    setTouchEnabled(true, UIUtil::PRIORITY_CHOOSE, true);

    m_play = UIUtil::seek(m_root, "level_start_bt");
    m_close = UIUtil::seek(m_root, "level_start_close_bt");
    for (Widget* button : {m_play, m_close}) {
        if (!button) continue;
        // Both buttons share one handler, which tells them apart by this tag alone.
        button->setTag(button == m_play ? TAG_PLAY : TAG_CLOSE);
        button->addTouchEventListener([this](Widget* w, TouchEventType type) { onButton(w, type); });
    }
    // The layout may give the close button a scale other than 1, so its resting size is remembered
    // here for the press effect to return to.
    if (m_close) m_closeScale = m_close->getScale();
    for (int i = 0; i < SLOTS; ++i) {
        // The pointer is stored even when the widget is not found; later uses of the array have to
        // cope with null.
        if (Widget* button = m_buyButtons[i] = UIUtil::seek(m_root, slotWidget("skill", i, "_bt"))) {
            button->setTag(TAG_BUY1 + i);
            button->addTouchEventListener([this, i](Widget* w, TouchEventType type) { onBuyButton(i, w, type); });
        }
        if (Widget* picture = m_pictures[i] = UIUtil::seek(m_root, slotWidget("selected_skill", i, "_pic"))) {
            picture->setTag(TAG_PIC1 + i);
            picture->addTouchEventListener([this, i](Widget* w, TouchEventType type) { onSkillPicture(i, w, type); });
        }
    }

    // The skills on offer, with their stocks as they stand now.
    UiConfigDec* config = UiConfigDec::getInstance();
    GlobalData* globals = GlobalData::sharedGlobalData();
    for (int i = 0; i < SLOTS; ++i) {
        // The configuration counts slots from 1 while the arrays here count from 0.
        m_skill[i] = config->selectedskill.skillOf(i + 1);
        m_picScale[i] = config->selectedskill.scaleOf(i + 1);
        // The stock is read once, here, and a negative number is treated as 0. Later changes in
        // GlobalData do not reach an open dialog, and onButton writes back a value based on this
        // copy.
        const int stock = globals->GetXXSkillNum(m_skill[i]);
        m_stock[i] = stock > 0 ? stock : 0;
        auto* picture = dynamic_cast<ImageView*>(m_pictures[i]);
        const SKILLITEMS* item = skillItem(m_skill[i]);
        if (picture && item) {
            // The first tier's picture stands for the skill, at the scale set for this slot rather
            // than the tier's own.
            picture->loadTexture(item->param[0].picpath);
            picture->setScale(m_picScale[i]);
        }
    }

    // The level's goal: its notice and its picture with the goal animation.
    KelvoJsonData* level = KelvoJsonData::getInstance();
    // This has to come before levelType and levelKey are read below, as both are taken from the
    // level loaded here.
    level->InitLveleData(UserData::sharedUserData()->currentLevel);
    if (auto* notice = dynamic_cast<Text*>(UIUtil::seek(m_root, "clear_label"))) {
        for (const SELECTEDNOTICE& n : config->selected_notice) {
            // The loop runs to the end, so the last row with a matching type wins. The goal search
            // below differs: it stops at the first matching key.
            if (n.leveltype != level->levelType) continue;
            notice->setString(n.noticestr);
            if (n.fontsize > 0) notice->setFontSize(static_cast<float>(n.fontsize));
        }
    }
    if (auto* goal = dynamic_cast<ImageView*>(UIUtil::seek(m_root, "selected_pic"))) {
        for (const GOALMAP& g : config->goalmaps) {
            if (g.key != level->levelKey) continue;
            goal->loadTexture(g.picpath);
            goal->setScale(g.scal);
            // The armature's data must be registered before Armature::create looks it up by name.
            // An empty path skips this step and uses what is already registered.
            if (!g.armpath.empty()) ArmatureDataManager::getInstance()->addArmatureFileInfo(g.armpath);
            Armature* arm = Armature::create(g.name);
            // If the armature cannot be built, the goal picture is still shown, without its
            // animation.
            if (arm->isValid()) {
                const Size size = goal->getContentSize();
                // Places the armature at the picture's centre: a picture of 100 by 80 puts it at
                // (50, 40).
                arm->setPosition(size.width / 2.f, size.height / 2.f);
                arm->setScale(g.armscal);
                goal->addChild(arm);
                arm->getAnimation()->play(g.staticName);
            }
            break;
        }
    }

    // Race the bot, below the dialog where the map has it (greyed, with its line, where no bot
    // can run).
    Widget* extras = Widget::create();
    extras->setName("level_start_extras");
    // The extras lie one z-step above the dialog's tree and come one step earlier in touch order,
    // so the tree cannot take their touches.
    UIUtil::addWidgetLayer(this, extras, Z_TREE + 1, UIUtil::PRIORITY_CHOOSE - 2);
    RaceButton::addAtMapPlace(extras, RACE_BUTTON);

    refresh();
    // The buttons wait for the "Add" animation that onEnter starts.
    setInputEnabled(false);
    return true;
}


void QuorbelChoose::setInputEnabled(bool on) {
    UIUtil::setTouch(m_play, on);
    UIUtil::setTouch(m_close, on);
    for (Widget* w : m_buyButtons) UIUtil::setTouch(w, on);
    for (Widget* w : m_pictures) UIUtil::setTouch(w, on);
}

// Draws from m_stock and m_selected and never changes them, so it can be called again after a
// change to either.
void QuorbelChoose::refresh() {
    UserData* user = UserData::sharedUserData();
    const int current = user->currentLevel;
    UIUtil::setText(UIUtil::seek(m_root, "level_data"), UIUtil::decimal(current > 0 ? current : 0));
    // Comes after the number has been set, since its place depends on the width of the text.
    UIUtil::placeSideBySide(UIUtil::seek(m_root, "level_title"), UIUtil::seek(m_root, "level_data"), LEVEL_GAP);
    const int stars = user->GetLevelStarNum(current);
    const char* const starNames[3] = {"level_start_star1_2", "level_start_star2_2", "level_start_star3_2"};
    // With 2 stars the first two marks are shown (2 >= 1, 2 >= 2) and the third is hidden.
    for (int k = 0; k < 3; ++k) UIUtil::setVisible(UIUtil::seek(m_root, starNames[k]), stars >= k + 1);

    for (int i = 0; i < SLOTS; ++i) {
        const int n = m_stock[i];
        Widget* stock = UIUtil::seek(m_root, slotWidget("skill", i, "_data"));
        UIUtil::setText(stock, UIUtil::decimal(n));
        // Each slot shows one of two faces: the buy button when the stock is 0, or the count on
        // its panel when it is 1 or more.
        UIUtil::setVisible(m_buyButtons[i], n < 1);
        if (m_buyButtons[i]) m_buyButtons[i]->setEnabled(n < 1);
        UIUtil::setVisible(UIUtil::seek(m_root, slotWidget("skill", i, "_bt_pannel")), n >= 1);
        UIUtil::setVisible(stock, n >= 1);
        UIUtil::setVisible(UIUtil::seek(m_root, slotWidget("skill", i, "_selected")), m_selected[i]);
    }
}

bool QuorbelChoose::onTouchBegan(Touch* touch) {
    (void)touch;
    return UIUtil::isShown(this);
}

void QuorbelChoose::onEnter() {
    Layer::onEnter();
    UIUtil::focusDefault(UIUtil::seek(m_root, "level_start_bt"));
    // m_closing is checked at the end of the animation, so a dialog already on its way out does
    // not become touchable again.
    m_onAddEnd = [this]() { setInputEnabled(!m_closing); };
    RefPtr<QuorbelChoose> self(this);
    LayoutAnimationManager::getInstance()->playAnimation(ANIMATIONS, "Add", m_root, [self]() {
        // Emptying the member before the call lets the function replace or clear m_onAddEnd
        // without destroying itself while it runs.
        auto end = std::move(self->m_onAddEnd);
        self->m_onAddEnd = nullptr;
        if (end) end();
    });
}

void QuorbelChoose::onExit() {
    NotificationCenter::getInstance()->removeAllObservers(this);
    // The animation callbacks keep the layer alive but run only what these members hold, so
    // clearing them turns a late end into a no-op.
    m_onAddEnd = nullptr;
    m_onRemoveEnd = nullptr;
    Layer::onExit();
}

void QuorbelChoose::closelayer(Ref* sender) {
    (void)sender;
    // The map is taken from the main scene if one was set, otherwise from the parent. If the map
    // reports that it closed the dialog nothing more is done; in the other cases the dialog
    // removes itself.
    GoGameLayer* map = m_mainScene ? m_mainScene->getMapLayer() : nullptr;
    if (!map) map = dynamic_cast<GoGameLayer*>(getParent());
    if (map && map->closelayer(this)) return;
    removeFromParent();
}

void QuorbelChoose::requestPurchase(int slot) {
    // The skill must be set before the message goes out, because the purchase dialog reads
    // buySkillType to know what to sell.
    GlobalData::sharedGlobalData()->setBuySkillType(m_skill[slot]);
    m_closing = true;
    // The message and closelayer may both drop the last reference to the dialog, so one is held
    // until the end.
    RefPtr<QuorbelChoose> keep(this);
    NotificationCenter::getInstance()->postNotification("selected_addskill_msg");
    closelayer(this);
}

void QuorbelChoose::finishPlay() {
    // Posted while the dialog is still attached; it is removed only afterwards.
    NotificationCenter::getInstance()->postNotification("selected_play_msg");
    closelayer(this);
}

void QuorbelChoose::onButton(Widget* widget, TouchEventType type) {
    if (m_closing) return;
    const int tag = widget->getTag();
    // The close button shrinks by 0.2 from its own scale, so one resting at 0.9 goes to 0.7 and
    // back, while play goes from 1 to 0.8.
    const float rest = tag == TAG_CLOSE ? m_closeScale : 1.f;
    if (!UIUtil::pressFeedback(widget, type, PRESS_TIME, tag == TAG_CLOSE ? m_closeScale - 0.2f : 0.8f, rest)) return;
    UIUtil::scaleTo(widget, PRESS_TIME, rest);
    UIUtil::playEffect("btn");
    m_closeTag = tag;
    m_closing = true;
    RefPtr<QuorbelChoose> self(this);
    if (tag == TAG_PLAY) {
        GlobalData* globals = GlobalData::sharedGlobalData();
        GlobalData::BoosterPicks picks{};
        for (int i = 0; i < SLOTS; ++i) {
            // Only a slot with stock can be marked, so the result is at least 0: a stock of 3
            // becomes 2. Unmarked slots are not written at all.
            if (m_selected[i]) globals->SetXXSkillNum(m_skill[i], m_stock[i] - 1);
            // Unmarked slots are recorded as false, so the picks handed over describe the whole
            // row and leave nothing from an earlier level.
            picks[static_cast<size_t>(i)] = m_selected[i];
        }
        globals->setSlectedUiSkill(picks);
        m_onRemoveEnd = [this]() { finishPlay(); };
    } else {
        GoGameLayer* map = m_mainScene ? m_mainScene->getMapLayer() : nullptr;
        if (!map) map = dynamic_cast<GoGameLayer*>(getParent());
        // When the map closes the dialog itself, the removal animation below is skipped.
        if (map && map->closelayer(this)) return;
        m_onRemoveEnd = [this]() { removeFromParent(); };
    }
    LayoutAnimationManager::getInstance()->playAnimation(ANIMATIONS, "Remove", m_root, [self]() {
        auto end = std::move(self->m_onRemoveEnd);
        self->m_onRemoveEnd = nullptr;
        if (end) end();
    });
}

void QuorbelChoose::onBuyButton(int slot, Widget* widget, TouchEventType type) {
    if (m_closing) return;
    if (!UIUtil::pressFeedback(widget, type, PRESS_TIME, 0.8f, 1.f)) return;
    UIUtil::scaleTo(widget, PRESS_TIME, 1.f);
    UIUtil::playEffect("btn");
    requestPurchase(slot);
}

void QuorbelChoose::onSkillPicture(int slot, Widget* widget, TouchEventType type) {
    if (m_closing) return;
    // The press effect works relative to the slot's picture scale: at 0.5 the picture shrinks to
    // 0.4 and returns to 0.5.
    if (!UIUtil::pressFeedback(widget, type, PRESS_TIME, 0.8f * m_picScale[slot], m_picScale[slot])) return;
    UIUtil::scaleTo(widget, PRESS_TIME, m_picScale[slot]);
    if (m_stock[slot] > 0) {
        // A second tap takes the mark off again. No stock is spent here, so closing the dialog
        // without playing costs nothing.
        m_selected[slot] = !m_selected[slot];
        UIUtil::playEffect("selectprop");
        refresh();
        return;
    }
    UIUtil::playEffect("btn");
    // With no stock the picture does the same as the slot's buy button.
    requestPurchase(slot);
}
