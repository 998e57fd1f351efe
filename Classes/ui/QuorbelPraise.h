#pragma once
#include "engine/scene/Layer.h"

namespace engine {
enum class TouchEventType;
class Widget;
}

/// The rating dialog, after a won level or in place of the revive offer. Rating after a loss
/// revives with three free shots. Every answer grows "HAVE_RATE_LEVEL" (doubled on rating, + 5 on
/// closing; absent reads as 6). The play layer adds it at depth 34 with tag 81111.
class QuorbelPraise : public engine::Layer {
public:
    static constexpr int TAG = 81111;
    static constexpr int TAG_RATE = 55, TAG_CLOSE = 56;
    static constexpr int DEFAULT_RATE_LEVEL = 6;

    static QuorbelPraise* create();
    bool init() override;
    const char* typeName() const override { return "QuorbelPraise"; }

    bool isBusy() const { return m_busy; }
    engine::Widget* getRoot() const { return m_root; }

    /// Blocks every touch that misses the dialog's widgets.
    bool onTouchBegan(engine::Touch* touch) override;
    void onEnter() override;

    /// "HAVE_RATE_LEVEL" after rating (doubled) or closing (+ 5), from the stored value.
    static int rateLevelAfterRating(int stored);
    static int rateLevelAfterClosing(int stored);

protected:
    QuorbelPraise() = default;

private:
    void onButton(engine::Widget* widget, engine::TouchEventType type);
    void act(int tag);

    engine::Widget* m_root = nullptr;
    bool m_busy = false;
    bool m_built = false;
    bool m_win = false;
    bool m_answered = false;
};
