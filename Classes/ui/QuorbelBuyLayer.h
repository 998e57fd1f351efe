#pragma once
#include <functional>

#include "engine/scene/Layer.h"

namespace engine {
enum class TouchEventType;
class Widget;
class ColorLayer;
}

/// The skill purchase dialog: sells the skill `buySkillType` (GlobalData) for coins in three tiers.
/// Opened by the play layer (z-order 20) for a skill whose stock is 0 and by the level map on
/// "selected_addskill_msg". Closing it (close button or a purchase) posts "buy_xn_nnn_msg".
/// While on stage it hides on "create_shop_layer" and shows again on "shop_close_msg" and the
/// five coin-pack notifications.
class QuorbelBuyLayer : public engine::Layer {
public:
    static constexpr int TAG_CLOSE = 20011, TAG_BUY1 = 20012, TAG_BUY3 = 20013, TAG_BUY9 = 20014;
    static constexpr int TAG_COINS = 1982;
    static constexpr int TAG_BACKDROP = 555;

    static QuorbelBuyLayer* create();
    bool init() override;
    const char* typeName() const override { return "QuorbelBuyLayer"; }

    void refresh();
    void show();
    void hide();
    /// Buys tier 1..3 of the shown skill; false (and nothing changed) when the coins do not suffice.
    bool buyTier(int tier);

    bool isBusy() const { return m_busy; }
    bool isShown() const;
    int getLastTag() const { return m_lastTag; }
    engine::Widget* getRoot() const { return m_root; }

    /// Blocks every touch that misses the dialog's widgets while it is shown.
    bool onTouchBegan(engine::Touch* touch) override;
    void onEnter() override;
    void onExit() override;

protected:
    QuorbelBuyLayer() = default;
    ~QuorbelBuyLayer() override;

private:
    void onButton(engine::Widget* widget, engine::TouchEventType type);
    void setInputEnabled(bool on);
    void finish();
    void close();

    engine::Widget* m_root = nullptr;
    engine::ColorLayer* m_backdrop = nullptr;
    int m_lastTag = 2023;
    bool m_busy = false;
    bool m_closing = false;
    engine::Widget* m_buttons[4] = {}; // close, buy 1, buy 3, buy 9
    engine::Widget* m_icons[3] = {};
    std::function<void()> m_onHideEnd, m_onCloseEnd, m_onShowEnd;
};
