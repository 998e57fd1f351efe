#pragma once
#include <string>

#include "engine/scene/Node.h"

class CirsetOutLayer;
namespace engine {
class Label;
}

/// The result dialog's race: the player's result and the bot's side by side, and who won
/// ("You won the race!"). A bot still playing when the player's result comes shows how far it
/// got, and its column fills in when it ends (the play layer keeps reading it under the dialog);
/// a bot that left the race says why. Made by QuorbelVictory when the attempt was a race; the
/// play layer (and its rival) outlive it, since the dialog is the play layer's child.
class RaceResultPanel : public engine::Node {
public:
    static constexpr const char* NAME = "result_race";
    static constexpr const char* VERDICT_NAME = "result_race_verdict";
    static constexpr const char* PLAYER_NAME = "result_race_you";
    static constexpr const char* BOT_NAME = "result_race_bot";

    /// Null when `layer` raced no bot. `won`, `score` are the player's result.
    static RaceResultPanel* create(CirsetOutLayer* layer, bool won, int score);
    void update(float dt) override;
    void onEnter() override;
    void onExit() override;

private:
    bool setUp(CirsetOutLayer* layer, bool won, int score);
    /// The bot's column and the verdict, made again only when the bot's state changed.
    void refresh();

    CirsetOutLayer* m_layer = nullptr; // weak: this panel's dialog is its child
    bool m_won = false;
    int m_score = 0;
    int m_shots = 0;
    engine::Label* m_verdict = nullptr;
    engine::Label* m_bot = nullptr;
    int m_shownState = -1;
    int m_shownShots = -1, m_shownGoal = -1;
};
