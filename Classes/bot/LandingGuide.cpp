/*
 * Turns the aim angle into the cell a shot would settle in and its path length, by refreshing the
 * grid copy and flying the shot over it.
 */
#include "bot/LandingGuide.h"

#include "board/Circles.h"

AimLine::Landing LandingGuide::predict(const CircleMapLayer& board, const Circles* shot, const engine::Vec2& from,
                                       float angleDeg) {
    AimLine::Landing out;
    BotGrid::Skill skill = BotGrid::Skill::None;
    if (shot && shot->flags().IsHuoQiu) return out; // a fireball burns through: it settles nowhere
    if (shot && shot->flags().IsZhaDan) skill = BotGrid::Skill::Bomb;
    // Tested after the bomb, so rainbow wins if both flags are set.
    if (shot && shot->flags().IsCaiQiu) skill = BotGrid::Skill::Rainbow;
    m_grid.readBoard(board, false);
    const BotGrid::Flight f = m_grid.fly(from, angleDeg, BotGrid::MAX_BOUNCES, skill);
    if (f.event == BotGrid::Event::None || !f.cell.inGrid()) return out;
    out.found = true;
    out.length = BotGrid::flightLength(f);
    out.cell = f.cell;
    return out;
}
