#pragma once
#include <functional>

#include "engine/scene/Layer.h"

class CirsetOutLayer;
namespace engine {
enum class TouchEventType;
class Widget;
}

/// The pause dialog over the play screen: back to the map, restart, resume, and two two-position
/// sliders for music and sound effects. It pauses nothing; it only lies over the play screen.
/// The play layer creates it, gives itself with setGameLayer and adds it at depth 21.
/// Posts "pause_menu_msg" or "pause_replay_msg".
class QuorbelStopGame : public engine::Layer {
public:
    static constexpr int TAG_MENU = 2021, TAG_RESTART = 2022, TAG_RESUME = 2023;
    static constexpr int TAG_SLIDER_MUSIC = 2024, TAG_SLIDER_SOUND = 2025;
    /// The two slider positions (percent) and the snapping boundary: below it is "off".
    static constexpr int SLIDER_OFF = 12, SLIDER_ON = 87, SLIDER_SNAP = 51;

    static QuorbelStopGame* create();
    bool init() override;
    const char* typeName() const override { return "QuorbelStopGame"; }

    void setGameLayer(CirsetOutLayer* layer) { m_gameLayer = layer; }
    CirsetOutLayer* getGameLayer() const { return m_gameLayer; }

    /// The slider handler, with the slider's new percent already set (tests call it directly).
    void onSliderChanged(engine::Widget* slider);

    /// What "btn_resume" does (the Back key too): the closing animation, then play goes on.
    /// Ignored while a press is being handled.
    void resume();

    bool isBusy() const { return m_busy; }
    int getPressedTag() const { return m_pressedTag; }
    engine::Widget* getRoot() const { return m_root; }

    /// Blocks every touch that misses the dialog's widgets.
    bool onTouchBegan(engine::Touch* touch) override;
    void onEnter() override;
    void onExit() override;

    /// The slider position a dragged percent snaps to.
    static int snapPercent(int percent) { return percent < SLIDER_SNAP ? SLIDER_OFF : SLIDER_ON; }

protected:
    QuorbelStopGame() = default;
    ~QuorbelStopGame() override;

private:
    void onButton(engine::Widget* widget, engine::TouchEventType type);
    void setButtonsEnabled(bool on);
    void closeAndResume();

    CirsetOutLayer* m_gameLayer = nullptr; // weak: the play layer owns this dialog
    void leave();

    engine::Widget* m_root = nullptr;
    engine::Widget* m_buttons[3] = {};
    bool m_busy = false;
    int m_pressedTag = -1;
    std::function<void()> m_onAddEnd, m_onRemoveEnd;
};
