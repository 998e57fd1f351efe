#pragma once
#include <functional>

#include "engine/base/Vec2.h"
#include "engine/scene/Layer.h"

namespace engine {
enum class TouchEventType;
class Widget;
}

/// The result dialog: the win or fail screen with the score and the stars, leading to the level
/// map, a replay or the next level. The play layer adds it at depth 34 with tag 7777 and reads the
/// outcome from GlobalData (getGameWin, getCurrentGainScoreandStar).
/// Posts exactly one of "result_menu_msg", "result_replay_msg", "result_next_msg" when the first
/// released button's "Remove" animation ends, then removes itself.
class QuorbelVictory : public engine::Layer {
public:
    static constexpr int TAG = 7777;
    static constexpr int TAG_MENU = 20001, TAG_RESTART = 20002, TAG_CONTINUE = 20003;

    static QuorbelVictory* create();
    bool init() override;
    const char* typeName() const override { return "QuorbelVictory"; }

    bool isWin() const { return m_win; }
    int getStars() const { return m_stars; }
    bool isBusy() const { return m_busy; }
    int getPressedTag() const { return m_pressedTag; }
    engine::Widget* getRoot() const { return m_root; }
    /// "result_share" (a won level): the share dialog with the level's code.
    void shareLevel();
    /// "result_make_challenge" (a won level): the share dialog with a challenge code — the level,
    /// the order its bubbles came in and this score to beat.
    void makeChallenge();

    /// Blocks every touch that misses the dialog's widgets.
    bool onTouchBegan(engine::Touch* touch) override;
    void onEnter() override;
    void onExit() override;

protected:
    QuorbelVictory() = default;
    ~QuorbelVictory() override;

private:
    void onButton(engine::Widget* widget, engine::TouchEventType type);
    void afterEntrance();
    void showStarBurst(int star);
    void restoreMusic();

    engine::Widget* m_root = nullptr;
    engine::Widget* m_panel = nullptr;
    bool m_win = false;
    int m_stars = 0;
    int m_score = 0;
    bool m_savedMusicSwitch = true;
    int m_pressedTag = -1;
    bool m_busy = false;
    float m_shift = 0.f; // downward shift of the widget tree (win screen)
    bool m_musicRestored = false;
    engine::Vec2 m_burstAt[3]; // star anchors in dialog space, at rest
    std::function<void()> m_onAddEnd, m_onStarEnd, m_onOnEnd, m_onRemoveEnd;
};
