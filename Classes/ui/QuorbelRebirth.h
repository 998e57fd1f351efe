#pragma once
#include "engine/scene/Layer.h"

namespace engine {
enum class TouchEventType;
class Widget;
}

/// The revive dialog, shown the first time the shots run out: three more shots for 10 coins or for
/// a rewarded video, a way to the free-coins dialog, or closing into the fail screen. The play layer
/// adds it at depth 34 with tag 81111.
class QuorbelRebirth : public engine::Layer {
public:
    static constexpr int TAG = 81111;
    static constexpr int TAG_FREE = 3001, TAG_CLOSE = 3007, TAG_BUY = 3008, TAG_COINS = 3010;
    /// Coins taken by the buy button for three shots.
    static constexpr int REVIVE_PRICE = 10;

    static QuorbelRebirth* create();
    bool init() override;
    const char* typeName() const override { return "QuorbelRebirth"; }

    /// Refreshes the coin label and the buttons (not while closing); the play layer's refreshGold
    /// calls it when coins were credited.
    void shuaxin();

    bool isClosing() const { return m_closing; }
    engine::Widget* getRoot() const { return m_root; }

    /// Blocks every touch that misses the dialog's widgets while it is shown.
    bool onTouchBegan(engine::Touch* touch) override;
    void onExit() override;

protected:
    QuorbelRebirth() = default;
    ~QuorbelRebirth() override;

private:
    void onButton(engine::Widget* widget, engine::TouchEventType type);
    void openVideoOffer();
    void showAgain();

    engine::Widget* m_root = nullptr;
    engine::Widget* m_btnFree = nullptr;
    engine::Widget* m_btnClose = nullptr;
    engine::Widget* m_btnBuy = nullptr;
    engine::Widget* m_btnCoins = nullptr;
    engine::Widget* m_btnAdd = nullptr;
    bool m_busy = false;
    bool m_closing = false;
    bool m_waitingForShop = false;
};
