#pragma once
#include <functional>

#include "engine/scene/Layer.h"

class UiDelegate;
namespace engine {
enum class TouchEventType;
class Widget;
}

/// The free-coins dialog: coins for watching a rewarded video. Tag 35. Opened by the menu scene for
/// the level map (z-order 35, the menu scene as delegate), by the skill purchase dialog (as its
/// child at z-order 10000) and by the revive dialog (on the play layer, depth 23, tag 1111).
/// Closing posts "free_coins_close_msg", which this dialog answers by posting "shop_close_msg" and
/// removing itself (or telling its delegate: request 3003).
class InteractiveReward : public engine::Layer {
public:
    static constexpr int TAG = 35;
    static constexpr int TAG_FREE = 3001, TAG_CLOSE = 3003;
    /// The tag under which the revive dialog adds it to the play layer.
    static constexpr int TAG_IN_PLAY = 1111;

    static InteractiveReward* create();
    bool init() override;
    const char* typeName() const override { return "InteractiveReward"; }

    void setDelegate(UiDelegate* delegate) { m_delegate = delegate; }
    /// "btn_free" is enabled only while the host reports a rewarded video ready.
    void refreshShow();

    bool isBusy() const { return m_busy; }
    engine::Widget* getRoot() const { return m_root; }

    /// Blocks every touch that misses the dialog's widgets.
    bool onTouchBegan(engine::Touch* touch) override;
    void onEnter() override;
    void onExit() override;

protected:
    InteractiveReward() = default;
    ~InteractiveReward() override;

private:
    void onButton(engine::Widget* widget, engine::TouchEventType type);
    void onClosed();

    UiDelegate* m_delegate = nullptr; // weak
    engine::Widget* m_root = nullptr;
    engine::Widget* m_btnFree = nullptr;
    engine::Widget* m_btnClose = nullptr;
    bool m_busy = false;
    bool m_removed = false;
    std::function<void()> m_onAddEnd, m_onRemoveEnd;
};
