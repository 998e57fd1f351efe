/*
 * Plays the phone host's part on a desktop by drawing on the running scene. A rewarded video is a
 * touch-blocking overlay whose timer removes it and then reports the coins through the callback in
 * OpJni; store and share requests become a log line and a fading notice. The overlay and the
 * notice are found again by their tags on the scene, so no pointer to them is kept here.
 */
#include "platform/DesktopHost.h"

#include <cstdlib>
#include <string>

#include "data/CsvNumber.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "platform/OpJni.h"

namespace {

// The stand-in for a video: a dark layer that takes every touch while it shows.
class VideoOverlay : public engine::ColorLayer {
public:
    // The layer comes back autoreleased, so the caller has to add it to a parent to keep it beyond
    // the current pool.
    static VideoOverlay* create() {
        auto* layer = new VideoOverlay();
        const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
        layer->initWithColor(engine::Color4B(0, 0, 0, 220), visible.width, visible.height);
        layer->autorelease();
        return layer;
    }
    // Answering true claims the touch for this layer, whatever its position.
    bool onTouchBegan(engine::Touch*) override { return true; }
};

} // namespace

DesktopHost::DesktopHost() {
    // Only the exact text "0" turns videos off; "false" or an empty value leaves them ready. An
    // unset variable keeps the default from the header.
    if (const char* ready = std::getenv("QUORBEL_VIDEO_READY")) m_videoReady = std::string(ready) != "0";
    if (const char* coins = std::getenv("QUORBEL_VIDEO_COINS")) m_rewardCoins = csvToInt(coins);
}

// Looks only at direct children of the current scene, so after a scene change it answers false at
// once.
bool DesktopHost::isPlaying() const {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    return running && running->getChildByTag(TAG_VIDEO_OVERLAY) != nullptr;
}

void DesktopHost::playVideo() {
    // A second overlay would bring a second timer and so a second reward.
    if (isPlaying()) return;
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (!running) {
        ELOG_INFO("desktop host: rewarded video without a scene; rewarding at once");
        // Without a scene nothing could carry the timer, so here the callback runs before
        // playVideo returns.
        Java_com_varnelkit_OpMain_coinsReward(m_rewardCoins);
        return;
    }
    ELOG_INFO("desktop host: playing a rewarded video (%.1f s)", static_cast<double>(m_overlaySeconds));
    VideoOverlay* overlay = VideoOverlay::create();
    const engine::Size size = overlay->getContentSize();
    engine::Label* label = engine::Label::createWithTTF("Rewarded video", "DejaVuSans", 40.f);
    label->setPosition(size.width / 2, size.height / 2);
    overlay->addChild(label);
    // Lower priorities go first, and -100000 lies far below the lowest dialog priority in UIUtil
    // (-1280), so the overlay gets touches ahead of open dialogs.
    overlay->setTouchEnabled(true, -100000, true);
    running->addChild(overlay, Z_VIDEO_OVERLAY, TAG_VIDEO_OVERLAY);
    // The amount is fixed when the video starts; a scene change during the video drops the
    // overlay with its timer, and the reward with it, as closing a real video would.
    const int coins = m_rewardCoins;
    // The overlay leaves the scene before the reward is reported, so isPlaying is already false
    // when the reward handlers run.
    overlay->scheduleOnce(
        [overlay, coins](float) {
            overlay->removeFromParentAndCleanup(true);
            Java_com_varnelkit_OpMain_coinsReward(coins);
        },
        m_overlaySeconds, "desktop_video");
}

void DesktopHost::showNotice(const std::string& text) {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (!running) return;
    // A new notice replaces the one still showing, so two never overlap.
    running->removeChildByTag(TAG_NOTICE);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
    // A strip across the lower third that takes no touch and fades by itself.
    auto* strip = engine::ColorLayer::create(engine::Color4B(20, 10, 40, 210), visible.width, 90.f);
    strip->setName("desktop_notice");
    // With a visible height of 1280 the strip sits 256 points above the bottom of the visible
    // area.
    strip->setPosition(origin.x, origin.y + visible.height * 0.2f);
    // The text wraps 60 points short of the strip, which leaves 30 on each side once centred: 660
    // of 720. The 45 below is half the strip's height.
    engine::Label* label = engine::Label::createWithTTF(text, "DejaVuSans-Bold", 28.f, visible.width - 60.f);
    label->setPosition(visible.width / 2.f, 45.f);
    strip->addChild(label);
    running->addChild(strip, Z_VIDEO_OVERLAY, TAG_NOTICE);
    // The notice lasts 2 s in all, 1.6 s still and 0.4 s fading, and then removes itself from the
    // scene.
    strip->runAction(engine::Sequence::create({engine::DelayTime::create(NOTICE_SECONDS), engine::FadeOut::create(0.4f),
                                               engine::RemoveSelf::create()}));
}

void DesktopHost::viewInMarket() {
    ELOG_INFO("desktop host: would open the game's store page");
    showNotice("Thank you! Rating opens the store page in the phone app.");
}

void DesktopHost::share() {
    ELOG_INFO("desktop host: would open the share sheet");
    showNotice("Sharing opens the share sheet in the phone app.");
}
bool DesktopHost::onBackPressed() {
    // A desktop game offers to leave: the "Quit?" dialog (Back again closes it).
    const auto& open = OpJni::rewardHandlers().openQuitDialog;
    // The first test is needed because calling an empty std::function throws; with no dialog hook
    // set the answer is false.
    return open && open();
}
void DesktopHost::rewardAwaken() { ELOG_INFO("desktop host: reward awaken at launch"); }
void DesktopHost::startRewardAwaken() { ELOG_INFO("desktop host: reward awaken after the start screen"); }
