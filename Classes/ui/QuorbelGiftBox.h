#pragma once
#include "engine/scene/Layer.h"

namespace engine {
enum class TouchEventType;
class Widget;
class Sprite;
}

/// The gift box before every level above 5: a chest granting 1, 3 or 5 extra shots for the next
/// level (GlobalData giftBubbleNum), which may be re-rolled, and the play button. The level map adds
/// it to the running scene at z-order 500 with tag 5001; the menu scene's Back key calls closeGiftBox.
class QuorbelGiftBox : public engine::Layer {
public:
    static constexpr int TAG = 5001;
    static constexpr int Z_ORDER = 500;
    static constexpr int TAG_CLOSE = 99, TAG_PLAY = 100;
    static constexpr int TAG_CHEST = 888;
    static constexpr int TOUCH_PRIORITY = -1260;

    /// Shared by every gift box of a run: the chest may be opened; chests opened so far.
    static bool Can_click_refresh;
    static int click_time;

    /// The prize in shots (1, 3 or 5) for a draw c in 0..98 after `clickTime` chests this run.
    static int prizeFor(int c, int clickTime);
    /// The draw c for a random value r in [0, 1): the integer part of r x 99.
    static int drawFor(double r);

    static QuorbelGiftBox* create();
    bool init() override;
    const char* typeName() const override { return "QuorbelGiftBox"; }

    /// Opens (or re-rolls) the chest; ignored while Can_click_refresh is false.
    void openChest();
    /// Plays "btn" and removes the box; the drawn prize stays in giftBubbleNum.
    void closeGiftBox();

    /// The chest line y (design units) and the chest area's size.
    float getChestY() const { return m_chestY; }
    bool isBusy() const { return m_busy; }
    engine::Widget* getRoot() const { return m_root; }

    /// Blocks every touch that misses the box's widgets and chest.
    bool onTouchBegan(engine::Touch* touch) override;
    void onEnter() override;

protected:
    QuorbelGiftBox() = default;

private:
    void build();
    void onButton(engine::Widget* widget, engine::TouchEventType type);

    engine::Widget* m_root = nullptr;
    engine::Widget* m_playButton = nullptr;
    float m_chestY = 0.f;
    bool m_busy = false;
    bool m_built = false;
};
