#pragma once
#include <functional>
#include <map>

#include "engine/scene/Layer.h"

class UiDelegate;
namespace engine {
enum class TouchEventType;
class Widget;
}

/// The start screen: background, play button, music and sound switches, rate and share buttons.
/// The menu scene builds it for mode 0 and when the player leaves the level map.
/// Observes "free_coins_close_msg" (clears the busy flag) while on stage.
class QuorbelStart : public engine::Layer {
public:
    static constexpr int TAG_PLAY = 19991, TAG_LIKE = 19993, TAG_SHARE = 19995;
    /// "CheckBox_music" switches the sound effects, "CheckBox_sound" the music.
    static constexpr int TAG_CHECK_MUSIC = 19997, TAG_CHECK_SOUND = 19998;
    /// "btn_create": a new level in the level editor.
    static constexpr int TAG_CREATE = 19999;

    static QuorbelStart* create();
    bool init() override;
    const char* typeName() const override { return "QuorbelStart"; }

    void setDelegate(UiDelegate* delegate) { m_delegate = delegate; }
    bool isBusy() const { return m_busy; }
    engine::Widget* getRoot() const { return m_root; }

    void onEnter() override;
    void onExit() override;

protected:
    QuorbelStart() = default;
    ~QuorbelStart() override;

private:
    void onButton(engine::Widget* widget, engine::TouchEventType type);
    void act(int tag);
    /// The share dialog with the code of the level the player is up to.
    void shareCurrentLevel();
    void setButtonsEnabled(bool on);

    UiDelegate* m_delegate = nullptr; // weak
    engine::Widget* m_root = nullptr;
    engine::Widget* m_buttons[4] = {}; // play, rate, share, create
    /// Scales as laid out: the press goes to 0.8 of it and back.
    std::map<const engine::Widget*, float> m_restScale;
    bool m_busy = false;
    std::function<void()> m_enableButtons;
};
