#pragma once
#include <string>

/// What the game asks of its host (the app around the game: video ads, store, sharing). The
/// desktop build installs DesktopHost; a phone build would install one that calls its platform.
/// Calls come on the game thread; answers that come later arrive through the two callbacks
/// declared in OpJni.h, on the game thread too.
class HostBridge {
public:
    virtual ~HostBridge() = default;
    /// A rewarded video can be shown now.
    virtual bool isVideoReady() = 0;
    /// Shows a rewarded video; when watched, the host calls Java_com_varnelkit_OpMain_coinsReward.
    virtual void playVideo() = 0;
    /// Opens the game's store page (rating).
    virtual void viewInMarket() = 0;
    /// The game has a store page where it can be rated. Without one (the desktop, the browser)
    /// the game never asks for a rating.
    virtual bool hasStorePage() const { return false; }
    virtual void share() = 0;
    /// The host has a store that sells the coin packs of the configuration's "shop" list (their
    /// purchases come back through Java_com_varnelkit_OpMain_paySucc). Without one the game says
    /// that coin packs cannot be bought here.
    virtual bool hasStore() const { return false; }
    /// How long the loading screen between the level map and a level stays up at least: a phone
    /// host keeps it 2 s; the desktop and the browser go on as soon as the level is built (0).
    virtual float loadingScreenSeconds() const { return 0.f; }
    /// The Back key on the start screen; the answer is ignored by the game.
    virtual bool onBackPressed() = 0;
    /// Once at launch.
    virtual void rewardAwaken() = 0;
    /// 1 s after the start screen enters.
    virtual void startRewardAwaken() = 0;
};
