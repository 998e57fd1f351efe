#pragma once
#include <string>

#include "platform/HostBridge.h"

/// The desktop stand-in for the phone host. A rewarded video is ready when the setting says so
/// (ready by default; environment QUORBEL_VIDEO_READY=0 turns it off); playing one shows a short
/// overlay on the running scene (a dark colour layer with a label, ~1.5 s) and then calls back
/// coinsReward with the configured amount (environment QUORBEL_VIDEO_COINS, default 50), which
/// revives instead when the free-revive flag is set. Back on the start screen opens the "Quit?"
/// dialog (QuorbelQuit). The store page and the share sheet log and say in a short notice that
/// they belong to the phone app.
class DesktopHost : public HostBridge {
public:
    static constexpr int TAG_VIDEO_OVERLAY = 9090;
    static constexpr int Z_VIDEO_OVERLAY = 20000;
    /// The short notice the store page and the share sheet show here instead ("desktop_notice").
    static constexpr int TAG_NOTICE = 9091;
    static constexpr float NOTICE_SECONDS = 1.6f;
    /// Shows `text` in a strip over the running scene for NOTICE_SECONDS (it takes no touch).
    static void showNotice(const std::string& text);

    /// Reads the two environment settings.
    DesktopHost();

    bool isVideoReady() override { return m_videoReady; }
    void playVideo() override;
    void viewInMarket() override;
    void share() override;
    /// A computer has no store for the coin packs.
    bool hasStore() const override { return false; }
    bool hasStorePage() const override { return false; }
    /// Offers to leave: OpJni::rewardHandlers().openQuitDialog (the game opens "Quit?").
    bool onBackPressed() override;
    void rewardAwaken() override;
    void startRewardAwaken() override;

    /// True while a video overlay is on the running scene (a second playVideo is ignored meanwhile).
    bool isPlaying() const;

private:
    bool m_videoReady = true;
    int m_rewardCoins = 50;
    float m_overlaySeconds = 1.5f;
};
