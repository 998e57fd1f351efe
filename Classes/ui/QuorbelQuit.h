#pragma once
#include <functional>

#include "engine/scene/Layer.h"

namespace engine {
enum class TouchEventType;
class Widget;
}

/// The "Quit?" dialog over the start screen, opened by the Back key there (the desktop host's
/// answer to Back). "YES" ends the game loop — the store is written at every change, so nothing
/// is lost — and "NO" or Back again closes the dialog. Added to the running scene at z-order
/// Z_ORDER with tag TAG; one at a time.
class QuorbelQuit : public engine::Layer {
public:
    static constexpr int TAG = 9191;
    static constexpr int Z_ORDER = 15000;
    static constexpr int TAG_YES = 9192, TAG_NO = 9193;

    static QuorbelQuit* create();
    /// Opens the dialog on the running scene unless one is open there; the open one otherwise.
    static QuorbelQuit* openOnRunningScene();

    bool init() override;
    const char* typeName() const override { return "QuorbelQuit"; }

    /// "NO": the closing animation, then the dialog leaves. Ignored while an answer runs.
    void stay();
    /// "YES": asks the loop to end after this frame.
    void leaveGame();
    bool isBusy() const { return m_busy; }
    engine::Widget* getRoot() const { return m_root; }

    /// Blocks every touch that misses the dialog's widgets.
    bool onTouchBegan(engine::Touch* touch) override;
    void onBackKey() override;
    void onEnter() override;
    void onExit() override;

protected:
    QuorbelQuit() = default;
    ~QuorbelQuit() override;

private:
    void onButton(engine::Widget* widget, engine::TouchEventType type);

    engine::Widget* m_root = nullptr;
    engine::Widget* m_buttons[2] = {};
    bool m_busy = false;
    std::function<void()> m_onAddEnd, m_onRemoveEnd;
};
