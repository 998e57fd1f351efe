/*
 * Runs a dialog whose buttons work only between its two layout animations. init loads the layout
 * and locks the buttons, onEnter plays "Add" and unlocks them at its end, and a tap on close plays
 * "Remove" before the dialog goes. Removal runs through the "free_coins_close_msg" notification,
 * which onClosed also hears when other code posts it. The end callbacks sit in members so that
 * onExit can cancel them.
 */
#include "ui/InteractiveReward.h"

#include "ui/UiDelegate.h"
#include "engine/events/NotificationCenter.h"
#include "engine/ui/LayoutAnimationManager.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/Widget.h"
#include "platform/HostBridge.h"
#include "platform/OpJni.h"
#include "kit/UIUtil.h"

using namespace engine;

namespace {

const char* const LAYOUT = "UI/VideoOffer_UI.ExportJson";
const char* const ANIMATIONS = "VideoOffer_UI.ExportJson";
constexpr int Z_TREE = 35;
constexpr float PRESS_TIME = 0.1f;

} // namespace

InteractiveReward* InteractiveReward::create() { return UIUtil::initOrDrop(new InteractiveReward()); }

InteractiveReward::~InteractiveReward() = default;

bool InteractiveReward::init() {
    if (!Layer::init()) return false;
    setTag(TAG);
    UIUtil::addBackdrop(this, 200);
    UIUtil::playEffect("target");
    m_root = UIUtil::loadLayout(LAYOUT);
    UIUtil::addWidgetLayer(this, m_root, Z_TREE, UIUtil::PRIORITY_TOP_DIALOG);
    // One above the widget layer's priority, so the buttons get a touch before this layer stops
    // it.
    setTouchEnabled(true, UIUtil::PRIORITY_TOP_DIALOG + 1, true);
    m_btnFree = UIUtil::seek(m_root, "btn_free");
    m_btnClose = UIUtil::seek(m_root, "btn_close");
    const std::pair<Widget*, int> buttons[] = {{m_btnFree, TAG_FREE}, {m_btnClose, TAG_CLOSE}};
    for (const auto& [button, tag] : buttons) {
        if (!button) continue;
        button->setTag(tag);
        button->addTouchEventListener([this](Widget* w, TouchEventType type) { onButton(w, type); });
        // Stays off until m_onAddEnd runs, so a tap during the opening animation does nothing.
        button->setTouchEnabled(false);
    }
    refreshShow();
    return true;
}

void InteractiveReward::refreshShow() {
    UIUtil::setEnabled(m_btnFree, UIUtil::isVideoReady());
    // Coin packs are the store's; where there is none, one plain line says so.
    UIUtil::setVisible(UIUtil::seek(m_root, "offer_store"), !OpJni::host()->hasStore());
}

bool InteractiveReward::onTouchBegan(Touch* touch) {
    (void)touch;
    // A hidden dialog does not claim touches.
    return UIUtil::isShown(this);
}

void InteractiveReward::onEnter() {
    Layer::onEnter();
    UIUtil::focusDefault(m_btnClose);
    // The lambda holds a bare `this`, so onExit must remove the observer.
    NotificationCenter::getInstance()->addObserver(this, "free_coins_close_msg", [this]() { onClosed(); });
    m_onAddEnd = [this]() {
        UIUtil::setTouch(m_btnFree, true);
        UIUtil::setTouch(m_btnClose, true);
    };
    // Keeps the dialog alive until the animation reports back. If it has left the scene by then,
    // onExit has emptied m_onAddEnd and nothing runs.
    RefPtr<InteractiveReward> self(this);
    LayoutAnimationManager::getInstance()->playAnimation(ANIMATIONS, "Add", m_root, [self]() {
        auto end = std::move(self->m_onAddEnd);
        self->m_onAddEnd = nullptr;
        if (end) end();
    });
}

void InteractiveReward::onExit() {
    NotificationCenter::getInstance()->removeAllObservers(this);
    m_onAddEnd = nullptr;
    m_onRemoveEnd = nullptr;
    Layer::onExit();
}

void InteractiveReward::onClosed() {
    // Set before posting, so a second close message finds the work done and returns.
    if (m_removed) return;
    m_removed = true;
    RefPtr<InteractiveReward> keep(this);
    NotificationCenter::getInstance()->postNotification("shop_close_msg");
    removeFromParent();
}

void InteractiveReward::onButton(Widget* widget, TouchEventType type) {
    // Ignores further taps while "Remove" is playing.
    if (m_busy) return;
    if (!UIUtil::pressFeedback(widget, type, PRESS_TIME, 0.8f, 1.f)) return;
    UIUtil::playEffect("btn");
    UIUtil::scaleTo(widget, PRESS_TIME, 1.f);
    if (widget->getTag() == TAG_FREE) {
        // The video branch leaves the dialog open.
        m_busy = false;
        OpJni::callVideoPlay(); // the coins come later, through the coin reward layer
        return;
    }
    if (widget->getTag() != TAG_CLOSE) return;
    m_busy = true;
    m_onRemoveEnd = [this]() {
        // The message may lead to onClosed and removal from the parent, so this reference keeps
        // the members valid for the lines after it.
        RefPtr<InteractiveReward> keep(this);
        NotificationCenter::getInstance()->postNotification("free_coins_close_msg");
        m_busy = false;
        if (m_delegate)
            m_delegate->removeThisNode(UI_REQUEST_FREE_COINS_CLOSED, this);
        else
            removeFromParent();
    };
    RefPtr<InteractiveReward> self(this);
    LayoutAnimationManager::getInstance()->playAnimation(ANIMATIONS, "Remove", m_root, [self]() {
        // Moved out before the call, because closing reaches onExit, which clears m_onRemoveEnd
        // and would destroy the function while it runs.
        auto end = std::move(self->m_onRemoveEnd);
        self->m_onRemoveEnd = nullptr;
        if (end) end();
    });
}
