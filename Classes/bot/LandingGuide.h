#pragma once
#include "board/AimLine.h"
#include "bot/BotGrid.h"

/// Where the aim guide ends: the shot flown over a copy of the board's grid by the same flight
/// the bot plans its shots with (`BotGrid::fly`), so the dots, the ghost and the bot agree on
/// the landing cell. The play layer owns one and installs it on its board's aim line; it reads
/// the board afresh at each call (the line asks once a frame while it shows).
class LandingGuide : public AimLine::Predictor {
public:
    AimLine::Landing predict(const CircleMapLayer& board, const Circles* shot, const engine::Vec2& from,
                             float angleDeg) override;

private:
    BotGrid m_grid;
};
