/*
 * Offers a way on when the shots have run out: pay with coins, watch a video, get free coins, or
 * give up. init() wires the buttons by tag to onButton(), and shuaxin() brings label and buttons
 * in line with the balance and the video's readiness. Buying and closing set m_closing for good
 * and remove the dialog, while the video leaves it standing for the play layer to remove. The way
 * to free coins only hides it: openVideoOffer() listens for the shop messages, and showAgain()
 * undoes both on the first one that arrives.
 */
#include "ui/QuorbelRebirth.h"

#include "engine/events/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/Widget.h"
#include "platform/OpJni.h"
#include "play/CirsetOutLayer.h"
#include "progress/GlobalData.h"
#include "ui/InteractiveReward.h"
#include "ui/QuorbelVictory.h"
#include "kit/UIUtil.h"

using namespace engine;

namespace {

const char* const LAYOUT = "UI/Revive_UI.ExportJson";
constexpr int Z_TREE = 38;
constexpr int Z_RESULT = 34;
constexpr int Z_VIDEO_OFFER = 23;
constexpr float PRESS_TIME = 0.1f;

/// What brings the dialog back after the free-coins dialog: its closing or a bought coin pack.
const char* const SHOW_AGAIN_MESSAGES[] = {"shop_close_msg", "shop_999_msg",  "shop_499_msg",
                                           "shop_1999_msg",  "shop_099_msg", "shop_4999_msg"};

} // namespace

QuorbelRebirth* QuorbelRebirth::create() { return UIUtil::initOrDrop(new QuorbelRebirth()); }

QuorbelRebirth::~QuorbelRebirth() = default;

bool QuorbelRebirth::init() {
    if (!Layer::init()) return false;
    UIUtil::addBackdrop(this, 200);
    m_root = UIUtil::loadLayout(LAYOUT);
    // One step ahead of the layer's own priority on the next line, so the buttons are asked before
    // the layer swallows the touch.
    UIUtil::addWidgetLayer(this, m_root, Z_TREE, UIUtil::PRIORITY_RESULT - 1);
    setTouchEnabled(true, UIUtil::PRIORITY_RESULT, true);

    m_btnFree = UIUtil::seek(m_root, "btn_free");
    m_btnClose = UIUtil::seek(m_root, "btn_close");
    m_btnBuy = UIUtil::seek(m_root, "reborn_btn_buy");
    m_btnCoins = UIUtil::seek(m_root, "btn_coins");
    m_btnAdd = UIUtil::seek(m_root, "btn_add");
    const std::pair<Widget*, int> buttons[] = {
        {m_btnFree, TAG_FREE}, {m_btnClose, TAG_CLOSE}, {m_btnBuy, TAG_BUY}, {m_btnCoins, TAG_COINS}};
    for (const auto& [button, tag] : buttons) {
        if (!button) continue;
        button->setTag(tag);
        button->addTouchEventListener([this](Widget* w, TouchEventType type) { onButton(w, type); });
    }
    // Visibility of the free button is settled here, once; later shuaxin() calls only switch it
    // between enabled and disabled.
    if (UIUtil::isVideoReady()) {
        UIUtil::setVisible(m_btnFree, true);
        UIUtil::setEnabled(m_btnFree, true);
    }
    shuaxin();
    // The way out is the default: a stray Enter spends no coins.
    UIUtil::focusDefault(m_btnClose);
    return true;
}

// Can be called at any time after the widgets are looked up: it reads the current state afresh,
// and does nothing once the dialog is closing.
void QuorbelRebirth::shuaxin() {
    if (m_closing) return;
    const int coins = UIUtil::coinsForDisplay();
    UIUtil::setDigitsWithin(UIUtil::seek(m_root, "AtlasLabel_coins"), UIUtil::decimal(coins),
                            UIUtil::COIN_PILL_DIGITS_WIDTH);
    // The exact price is enough: 10 coins enable the button, 9 do not.
    UIUtil::setEnabled(m_btnBuy, coins >= REVIVE_PRICE);
    const bool video = UIUtil::isVideoReady();
    UIUtil::setEnabled(m_btnFree, video);
    UIUtil::setEnabled(m_btnCoins, video);
    UIUtil::setVisible(m_btnAdd, video);
}

bool QuorbelRebirth::onTouchBegan(Touch* touch) {
    (void)touch;
    // While the dialog is hidden behind the free-coins offer it must not block that offer's
    // touches.
    return UIUtil::isShown(this);
}

void QuorbelRebirth::onButton(Widget* widget, TouchEventType type) {
    if (m_busy || m_closing) return;
    const int tag = widget->getTag();
    // The free button rests at 0.75 instead of full size, so it shrinks to 0.55 where the others
    // go from 1 to 0.8. Restoring it to 1 would leave it too large.
    const float rest = tag == TAG_FREE ? 0.75f : 1.f;
    if (!UIUtil::pressFeedback(widget, type, PRESS_TIME, tag == TAG_FREE ? 0.55f : 0.8f, rest)) return;
    UIUtil::playEffect("btn");
    UIUtil::scaleTo(widget, PRESS_TIME, rest);
    // Guards the switch against a second press arriving from inside one of its calls; it is
    // released at the end.
    m_busy = true;
    // Two branches remove the dialog, yet m_busy is still written after the switch, so the layer
    // must outlive its removal.
    RefPtr<QuorbelRebirth> keep(this);
    switch (tag) {
    case TAG_FREE:
        // The host's reward revives (the free-revive flag), and the play layer removes this dialog.
        GlobalData::sharedGlobalData()->setfreeFuhuo(true);
        OpJni::callVideoPlay();
        break;
    case TAG_CLOSE: {
        // Set before the result screen is added; from here on presses and shuaxin() are ignored.
        m_closing = true;
        if (Scene* running = Director::getInstance()->getRunningScene())
            running->addChild(QuorbelVictory::create(), Z_RESULT, QuorbelVictory::TAG);
        removeFromParent();
        break;
    }
    case TAG_BUY:
        // Checked again at the press, because the balance may have changed since shuaxin() last
        // enabled the button. With too few coins the dialog stays open and usable.
        if (GlobalData::sharedGlobalData()->GetUserGold() < REVIVE_PRICE) break;
        m_closing = true;
        if (CirsetOutLayer* play = CirsetOutLayer::running()) play->add3Bubble(false);
        UIUtil::playEffect("buy");
        removeFromParent();
        break;
    case TAG_COINS:
        openVideoOffer();
        break;
    default:
        break;
    }
    m_busy = false;
}

void QuorbelRebirth::openVideoOffer() {
    CirsetOutLayer* play = CirsetOutLayer::running();
    // Without a running play layer the offer goes to this dialog's own parent.
    Node* host = play ? static_cast<Node*>(play) : getParent();
    // One offer at a time: if the host already has one, the dialog stays as it is.
    if (!host || host->getChildByTag(InteractiveReward::TAG_IN_PLAY)) return;
    UIUtil::playEffect("btn");
    // The offer is added at z-order 23, which is below this dialog's depth, so the dialog has to
    // be out of sight.
    setVisible(false);
    m_waitingForShop = true;
    NotificationCenter* nc = NotificationCenter::getInstance();
    // Registered only while the dialog waits. Each of the six messages leads to showAgain().
    for (const char* name : SHOW_AGAIN_MESSAGES) nc->addObserver(this, name, [this]() { showAgain(); });
    host->addChild(InteractiveReward::create(), Z_VIDEO_OFFER, InteractiveReward::TAG_IN_PLAY);
}

void QuorbelRebirth::showAgain() {
    // The first message wins. If a coin pack message is followed by "shop_close_msg", the second
    // one finds the flag cleared and changes nothing.
    if (!m_waitingForShop) return;
    m_waitingForShop = false;
    NotificationCenter* nc = NotificationCenter::getInstance();
    for (const char* name : SHOW_AGAIN_MESSAGES) nc->removeObserver(this, name);
    setVisible(true);
    // Coins may have been added while the dialog was hidden, which can make the buy button usable.
    shuaxin();
}

void QuorbelRebirth::onExit() {
    // Covers leaving while still waiting for the shop; the observers hold a plain this pointer.
    NotificationCenter::getInstance()->removeAllObservers(this);
    Layer::onExit();
}
