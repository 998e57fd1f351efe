#pragma once
#include <functional>
#include <memory>
#include <string>

class HostBridge;

/// The game's calls to its host and to analytics, as static operations. On the desktop the host
/// is DesktopHost (installed on first use); setHost replaces it (tests, other platforms).
class OpJni {
public:
    /// Rewarded video ready? The answer is also kept in _isVideoReady.
    static bool callIsVideoReady();
    /// Plays a rewarded video; the reward comes back through Java_com_varnelkit_OpMain_coinsReward.
    static void callVideoPlay();
    static void callToMarket();
    static void callShare();
    static void callOnBackPressed();
    static void toaWakenCoin();
    static void callStartRewardAwaken();
    /// An analytics event, e.g. ("into_level", "level_id", 3) or ("into_pause", "into_pause", 1).
    static void onEvent(const std::string& event, const std::string& label, int value);
    /// Level analytics: a level (its decimal text, "01" at launch) starts, is won, is lost.
    static void startLevel(const std::string& level);
    static void finishLevel(const std::string& level);
    static void failLevel(const std::string& level);
    /// The analytics user level (follows each store of the unlock level).
    static void setUserLevel(int level);

    /// The host in use (created as a DesktopHost on first use).
    static HostBridge* host();
    /// Installs a host (takes ownership); nullptr puts a fresh DesktopHost back.
    static void setHost(std::unique_ptr<HostBridge> host);

    /// What the host's callbacks do to the scenes: revive the play layer, show the coin reward
    /// layer, and (the desktop host's Back on the start screen) open the "Quit?" dialog, true
    /// when it is open. installSceneRewardHandlers() (app/SceneRewardHandlers.h) sets the game's
    /// own; tests may set recording ones. Unset handlers do nothing (no dialog opens).
    struct RewardHandlers {
        std::function<void()> revive;
        std::function<void()> showCoinsReward;
        std::function<bool()> openQuitDialog;
    };
    static RewardHandlers& rewardHandlers();
    /// What the host's callbacks ask of the play globals (progress/, a room above this one):
    /// credit a bought pack, and take the free-revive flag (true when it was set, which clears
    /// it: the video then revives instead of rewarding coins). The start-up handler installs the
    /// game's own (GlobalData::installHostHooks) before the host can call back; unset, a
    /// purchase credits nothing and no video revives.
    struct GlobalsHooks {
        std::function<void(const std::string& productId)> creditPurchase;
        std::function<bool()> takeFreeRevive;
    };
    static GlobalsHooks& globalsHooks();

    static bool _isVideoReady;
    /// Coins of the last video reward, credited by QuorbelGoldsLayer.
    static int _coinsReward;
};

/// The host reports a watched rewarded video: with the free-revive flag set it revives the
/// current level (play layer: running scene child 41, its child 39) and clears the flag;
/// otherwise, for coins >= 1, keeps the amount in OpJni::_coinsReward and adds a coin reward
/// layer to the running scene at z-order 10000, which credits it (see RewardHandlers).
void Java_com_varnelkit_OpMain_coinsReward(int coins);
/// The host reports a purchase: passes the product identifier to
/// OpJni::globalsHooks().creditPurchase (GlobalData::ShopSuccess).
void Java_com_varnelkit_OpMain_paySucc(const std::string& productId);
