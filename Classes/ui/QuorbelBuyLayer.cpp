/*
 * Sells one skill, the one GlobalData names in buySkillType, in three tiers priced by the
 * UiConfigDec tables. init builds the widget tree with input off, and onEnter subscribes to the
 * shop messages and calls show, whose animation end turns input on. A press runs through onButton
 * to buyTier and then close, which plays the removal animation before finish takes the layer off
 * its parent. hide and show swap the dialog with the shop without destroying it. m_closing, once
 * set, makes show, hide and onButton return at once, and it is not cleared again.
 */
#include "ui/QuorbelBuyLayer.h"

#include "data/UiConfigDec.h"
#include "engine/events/NotificationCenter.h"
#include "engine/scene/ColorLayer.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutAnimationManager.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/Widget.h"
#include "progress/GlobalData.h"
#include "ui/InteractiveReward.h"
#include "kit/UIUtil.h"

using namespace engine;

namespace {

const char* const LAYOUT = "UI/Prop_UI.ExportJson";
const char* const ANIMATIONS = "Prop_UI.ExportJson";
constexpr int Z_TREE = 20;
constexpr int Z_FREE_COINS = 10000;
constexpr float PRESS_TIME = 0.03f;

// The order matters: entry i gets the tag TAG_CLOSE + i, and refresh reaches the button of tier
// index t as entry t + 1.
const char* const BUTTON_NAMES[4] = {"item_btn_close", "btn_buy_1", "btn_buy_3", "btn_buy_9"};
const char* const ICON_NAMES[3] = {"item_a", "item_b", "item_c"};
const char* const PRICE_NAMES[3] = {"AtlasLabel_1", "AtlasLabel_3", "AtlasLabel_9"};
/// The quantities as the configuration shows them, under the tier icons.
const char* const AMOUNT_NAMES[3] = {"tier_1_amount", "tier_2_amount", "tier_3_amount"};
const char* const SHOW_MESSAGES[] = {"shop_close_msg", "shop_099_msg",  "shop_499_msg",
                                     "shop_999_msg",   "shop_1999_msg", "shop_4999_msg"};

// Looks the skill up afresh on each call, since buySkillType lives in GlobalData. An index outside
// skillitems gives null, which refresh and buyTier both handle.
const SKILLITEMS* shownSkill() {
    const int s = GlobalData::sharedGlobalData()->getBuySkillType();
    const auto& items = UiConfigDec::getInstance()->skillitems;
    if (s < 0 || static_cast<size_t>(s) >= items.size()) return nullptr;
    return &items[static_cast<size_t>(s)];
}

} // namespace

QuorbelBuyLayer* QuorbelBuyLayer::create() { return UIUtil::initOrDrop(new QuorbelBuyLayer()); }

QuorbelBuyLayer::~QuorbelBuyLayer() = default;

bool QuorbelBuyLayer::init() {
    if (!Layer::init()) return false;
    m_backdrop = UIUtil::addBackdrop(this, 200);
    m_backdrop->setTag(TAG_BACKDROP);
    UIUtil::playEffect("target");
    m_root = UIUtil::loadLayout(LAYOUT);
    UIUtil::addWidgetLayer(this, m_root, Z_TREE, UIUtil::PRIORITY_BUY - 1);
    setTouchEnabled(true, UIUtil::PRIORITY_BUY, true);

    for (int i = 0; i < 4; ++i) {
        Widget* button = UIUtil::seek(m_root, BUTTON_NAMES[i]);
        m_buttons[i] = button;
        if (!button) continue;
        // Entry 2, "btn_buy_3", becomes 20011 + 2 = 20013, which is TAG_BUY3. onButton relies on
        // this spacing to turn a tag back into a tier.
        button->setTag(TAG_CLOSE + i);
        button->addTouchEventListener([this](Widget* w, TouchEventType type) { onButton(w, type); });
    }
    if (Widget* coins = UIUtil::seek(m_root, "btn_coins")) {
        coins->setTag(TAG_COINS);
        coins->addTouchEventListener([this](Widget* w, TouchEventType type) { onButton(w, type); });
    }
    for (int i = 0; i < 3; ++i) m_icons[i] = UIUtil::seek(m_root, ICON_NAMES[i]);
    refresh();
    // Input stays off until the "Add" animation started by show has ended.
    setInputEnabled(false);
    return true;
}

void QuorbelBuyLayer::setInputEnabled(bool on) {
    for (Widget* w : m_buttons) UIUtil::setTouch(w, on);
    for (Widget* w : m_icons) UIUtil::setTouch(w, on);
}

// After hide the root is invisible, so this turns false and onTouchBegan stops claiming touches
// although the layer is still on stage.
bool QuorbelBuyLayer::isShown() const { return m_root && m_root->isVisible() && UIUtil::isShown(this); }

bool QuorbelBuyLayer::onTouchBegan(Touch* touch) {
    (void)touch;
    return isShown();
}

// Reads the coins and the configuration anew, so it must run after either may have changed.
// Without a valid skill the price and amount texts become empty and the three buy buttons are
// disabled, while the icons keep their last texture.
void QuorbelBuyLayer::refresh() {
    const SKILLITEMS* skill = shownSkill();
    const int coins = GlobalData::sharedGlobalData()->GetUserGold();
    for (int t = 0; t < 3; ++t) {
        const SKILLIT* tier = skill ? &skill->param[static_cast<size_t>(t)] : nullptr;
        if (auto* icon = dynamic_cast<ImageView*>(m_icons[t]); icon && tier) {
            icon->loadTexture(tier->picpath);
            icon->setScale(tier->scal);
        }
        UIUtil::setText(UIUtil::seek(m_root, PRICE_NAMES[t]), tier ? tier->goldstr : std::string());
        UIUtil::setText(UIUtil::seek(m_root, AMOUNT_NAMES[t]), tier ? tier->beishustr : std::string());
        // The buttons follow the price as shown; the purchase itself charges "goldnumber".
        UIUtil::setEnabled(m_buttons[t + 1], tier && coins >= UIUtil::leadingInt(tier->goldstr));
    }
    const bool video = UIUtil::isVideoReady();
    UIUtil::setEnabled(UIUtil::seek(m_root, "btn_coins"), video);
    UIUtil::setVisible(UIUtil::seek(m_root, "btn_add"), video);
    UIUtil::setDigitsWithin(UIUtil::seek(m_root, "AtlasLabel_coins"), UIUtil::decimal(coins),
                            UIUtil::COIN_PILL_DIGITS_WIDTH);
    if (auto* text = dynamic_cast<Text*>(UIUtil::seek(m_root, "item_text"))) {
        const int s = GlobalData::sharedGlobalData()->getBuySkillType();
        for (const BUYNOTICE& n : UiConfigDec::getInstance()->buy_notice) {
            // There is no break after a match, so if several rows name the same skill the last one
            // decides the text.
            if (n.skillth != s) continue;
            text->setString(n.noticestr);
            if (n.fontsize > 0) text->setFontSize(static_cast<float>(n.fontsize));
        }
    }
}

void QuorbelBuyLayer::show() {
    if (m_closing) return;
    UIUtil::setVisible(m_root, true);
    UIUtil::setVisible(m_backdrop, true);
    refresh();
    // m_closing is read when the animation ends, not when it starts, so a close begun meanwhile
    // keeps the input off.
    m_onShowEnd = [this]() { setInputEnabled(!m_closing); };
    // The animation callback holds a reference, so the layer outlives an animation that ends after
    // its parent has let go of it.
    RefPtr<QuorbelBuyLayer> self(this);
    LayoutAnimationManager::getInstance()->playAnimation(ANIMATIONS, "Add", m_root, [self]() {
        // The function is moved out and its member cleared before the call. It can then start
        // another animation or trigger onExit without destroying the function that is running.
        auto end = std::move(self->m_onShowEnd);
        self->m_onShowEnd = nullptr;
        if (end) end();
    });
}

void QuorbelBuyLayer::hide() {
    if (m_closing) return;
    // The root and backdrop vanish only when the animation has ended. The layer keeps its
    // observers, which is how a later shop message can bring it back through show.
    m_onHideEnd = [this]() {
        UIUtil::setVisible(m_root, false);
        UIUtil::setVisible(m_backdrop, false);
        refresh();
    };
    RefPtr<QuorbelBuyLayer> self(this);
    LayoutAnimationManager::getInstance()->playAnimation(ANIMATIONS, "Remove", m_root, [self]() {
        auto end = std::move(self->m_onHideEnd);
        self->m_onHideEnd = nullptr;
        if (end) end();
    });
}

bool QuorbelBuyLayer::buyTier(int tier) {
    const SKILLITEMS* skill = shownSkill();
    if (!skill || tier < 1 || tier > 3) return false;
    const SKILLIT& t = skill->param[static_cast<size_t>(tier - 1)];
    GlobalData* globals = GlobalData::sharedGlobalData();
    const int coins = globals->GetUserGold();
    // The test uses goldnumber, the amount deducted below. With 500 coins and a goldnumber of 300
    // the purchase passes and leaves 200; with 299 coins it returns before anything is changed.
    if (coins < t.goldnumber) return false;
    // Nothing in this class resets the flag, so onButton accepts no further press after a
    // purchase.
    m_busy = true;
    UIUtil::playEffect("buy");
    globals->SetXXSkillNum(globals->getBuySkillType(), t.beishunumber);
    globals->SetUserGold(coins - t.goldnumber);
    return true;
}

void QuorbelBuyLayer::close() {
    // Once closing, no second close: the closing message goes out exactly once.
    m_closing = true;
    setInputEnabled(false);
    // finish has to wait for the animation, because it removes the layer that is being animated.
    m_onCloseEnd = [this]() { finish(); };
    RefPtr<QuorbelBuyLayer> self(this);
    LayoutAnimationManager::getInstance()->playAnimation(ANIMATIONS, "Remove", m_root, [self]() {
        auto end = std::move(self->m_onCloseEnd);
        self->m_onCloseEnd = nullptr;
        if (end) end();
    });
}

void QuorbelBuyLayer::finish() {
    RefPtr<QuorbelBuyLayer> keep(this);
    // m_lastTag starts at 2023, outside 20011 to 20014, and TAG_COINS is outside too, so the
    // message needs a close or buy press as the last one. It is posted while the layer is still
    // attached.
    if (m_lastTag >= TAG_CLOSE && m_lastTag <= TAG_BUY9)
        NotificationCenter::getInstance()->postNotification("buy_xn_nnn_msg");
    removeFromParent();
}

void QuorbelBuyLayer::onButton(Widget* widget, TouchEventType type) {
    if (m_busy || m_closing) return;
    if (!UIUtil::pressFeedback(widget, type, PRESS_TIME, 0.8f, 1.f)) return;
    UIUtil::scaleTo(widget, PRESS_TIME, 1.f);
    const int tag = widget->getTag();
    m_lastTag = tag;
    // Posting and closing below can lead to the layer's removal, so a local reference keeps it
    // valid until the handler returns.
    RefPtr<QuorbelBuyLayer> keep(this);
    if (tag == TAG_COINS) {
        // This layer observes the message itself and answers it with hide, so the dialog makes way
        // for the shop.
        NotificationCenter::getInstance()->postNotification("create_shop_layer");
        addChild(InteractiveReward::create(), Z_FREE_COINS);
        return;
    }
    if (tag == TAG_CLOSE) {
        UIUtil::playEffect("btn");
        close();
        return;
    }
    // TAG_BUY9 gives 20014 - 20011 = 3, the third tier. A refused purchase leaves the dialog open
    // and usable.
    if (buyTier(tag - TAG_CLOSE)) close();
}

void QuorbelBuyLayer::onEnter() {
    Layer::onEnter();
    NotificationCenter* nc = NotificationCenter::getInstance();
    // The observers capture a bare this, which is valid only because onExit removes them all.
    nc->addObserver(this, "create_shop_layer", [this]() { hide(); });
    for (const char* name : SHOW_MESSAGES) nc->addObserver(this, name, [this]() { show(); });
    show();
}

void QuorbelBuyLayer::onExit() {
    NotificationCenter::getInstance()->removeAllObservers(this);
    // An animation may still end after the exit. Its callback then finds an empty function and
    // does nothing, so finish cannot run on a layer that has already left.
    m_onHideEnd = nullptr;
    m_onCloseEnd = nullptr;
    m_onShowEnd = nullptr;
    Layer::onExit();
}
