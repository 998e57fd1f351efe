/*
 * Links the game and its host in both directions. Outgoing calls go to the one installed
 * HostBridge or to Analytics, while the two free functions at the end bring rewards and purchases
 * back through hooks that the game fills in.
 */
#include "platform/OpJni.h"

#include "platform/Analytics.h"
#include "platform/DesktopHost.h"

bool OpJni::_isVideoReady = false;
int OpJni::_coinsReward = 0;

namespace {
// A function-local static is built on first use, so it does not depend on the initialisation order
// of other files.
std::unique_ptr<HostBridge>& hostSlot() {
    static std::unique_ptr<HostBridge> host;
    return host;
}
} // namespace

// Falls back to a DesktopHost when the slot is empty, so the result is never null. That also
// happens on the next call after setHost(nullptr).
HostBridge* OpJni::host() {
    auto& slot = hostSlot();
    if (!slot) slot = std::make_unique<DesktopHost>();
    return slot.get();
}

// The previous host is destroyed here, so a pointer obtained earlier from host() must not be kept
// across this call.
void OpJni::setHost(std::unique_ptr<HostBridge> newHost) { hostSlot() = std::move(newHost); }

// The answer is also stored in _isVideoReady, which is not refreshed until the next call.
bool OpJni::callIsVideoReady() {
    _isVideoReady = host()->isVideoReady();
    return _isVideoReady;
}

void OpJni::callVideoPlay() { host()->playVideo(); }
void OpJni::callToMarket() { host()->viewInMarket(); }
void OpJni::callShare() { host()->share(); }
void OpJni::callOnBackPressed() { host()->onBackPressed(); }
void OpJni::toaWakenCoin() { host()->rewardAwaken(); }
void OpJni::callStartRewardAwaken() { host()->startRewardAwaken(); }

void OpJni::onEvent(const std::string& event, const std::string& label, int value) {
    Analytics::getInstance()->event(event, label, value);
}

void OpJni::startLevel(const std::string& level) { Analytics::getInstance()->startLevel(level); }
void OpJni::finishLevel(const std::string& level) { Analytics::getInstance()->finishLevel(level); }
void OpJni::failLevel(const std::string& level) { Analytics::getInstance()->failLevel(level); }
void OpJni::setUserLevel(int level) { Analytics::getInstance()->setUserLevel(level); }

// Returns the shared instance by reference, so assigning a field installs that handler for later
// callbacks.
OpJni::RewardHandlers& OpJni::rewardHandlers() {
    static RewardHandlers handlers;
    return handlers;
}

OpJni::GlobalsHooks& OpJni::globalsHooks() {
    static GlobalsHooks hooks;
    return hooks;
}

// A free revive takes precedence and ignores `coins`, so even 0 revives. Otherwise an amount below
// 1 ends the call.
void Java_com_varnelkit_OpMain_coinsReward(int coins) {
    auto& handlers = OpJni::rewardHandlers();
    const auto& hooks = OpJni::globalsHooks();
    if (hooks.takeFreeRevive && hooks.takeFreeRevive()) {
        if (handlers.revive) handlers.revive();
        return;
    }
    if (coins < 1) return;
    // Stored before the handler runs, so that the handler can read the amount.
    OpJni::_coinsReward = coins;
    if (handlers.showCoinsReward) handlers.showCoinsReward();
}

// Does nothing while no credit hook is set.
void Java_com_varnelkit_OpMain_paySucc(const std::string& productId) {
    if (const auto& credit = OpJni::globalsHooks().creditPurchase) credit(productId);
}
