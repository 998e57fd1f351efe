// A race against the bot: the attempt's seed, the bot that plays the same level on it, and the
// HUD's second counter (PlayHud::addRaceCounter). RaceChoice says whether an attempt is a race's.
#include "play/CirsetOutLayer.h"

#include "board/LaunchOrder.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "play/RaceChoice.h"
#include "play/RaceRival.h"
#include "progress/CustomLevels.h"

uint32_t CirsetOutLayer::beginRaceAttempt() {
    if (!RaceChoice::isOn()) return 0;
    // The player's side races only where a bot can run beside the game; else it is no race.
    if (!RaceChoice::isBotSide() && !RaceRival::available()) return 0;
    uint32_t seed = RaceChoice::fixedSeed();
    while (seed == 0) seed = static_cast<uint32_t>(engine::Random::nextInt31());
    engine::Random::seed(seed);
    LaunchOrder::beginAttempt();
    LaunchOrder::drawFromOwnStream(seed);
    return seed;
}

void CirsetOutLayer::startRace(uint32_t seed) {
    if (RaceChoice::isBotSide() || RaceChoice::rival() == RaceChoice::Rival::None || m_levelFileMissing) return;
    RaceRival::Request request;
    request.level = m_level;
    if (const CustomLevels* custom = CustomLevels::sharedCustomLevels(); custom->isPlaying())
        request.levelFile = custom->playingPath();
    request.rival = RaceChoice::rival();
    request.seed = seed;
    request.goalOf = m_referee.getGoalNumber();
    m_race = RaceRival::make(request);
    if (!m_race) return;
    ELOG_INFO("race: level %d against the %s bot on seed %u", m_level, RaceChoice::rivalName(request.rival), seed);
    if (m_hud) m_hud->addRaceCounter(m_race.get(), request.rival == RaceChoice::Rival::Expert ? "BOT: EXPERT" : "BOT: CASUAL");
}

void CirsetOutLayer::updateRace() {
    ++m_attemptFrames;
    if (!m_race) return;
    // The player's shots: the counter's drops until the goal is met (bonus throws are none).
    const int balls = m_referee.getLaveBubbleNum();
    if (m_raceBalls >= 0 && balls < m_raceBalls && !m_referee.isGoalMetOrFinishing()) m_raceShots += m_raceBalls - balls;
    m_raceBalls = balls;
    m_race->poll();
    if (m_hud) m_hud->refreshRace(m_attemptFrames, m_raceEnded);
}

void CirsetOutLayer::endRaceAttempt() {
    m_raceEnded = true;
    if (m_hud) m_hud->refreshRace(m_attemptFrames, true);
}
