/*
 * Puts the player's attempt on the seed the bot will also play, then keeps score of the race frame
 * by frame. The seed has to be set before the board is built, and the same value is handed on when
 * the bot is made. If no bot was made, m_race stays null and each frame just advances the clock.
 */
#include "play/RaceSide.h"

#include "board/LaunchOrder.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "play/AttemptReferee.h"
#include "play/PlayHud.h"
#include "play/RaceChoice.h"
#include "play/RaceRival.h"
#include "progress/CustomLevels.h"

uint32_t RaceSide::beginAttempt() {
    if (!RaceChoice::isOn()) return 0;
    // The player's side races only where a bot can run beside the game; else it is no race.
    if (!RaceChoice::isBotSide() && !RaceRival::available()) return 0;
    // A fixed seed of 0 means none was given. The loop draws again on 0, because the caller reads
    // 0 as no race.
    uint32_t seed = RaceChoice::fixedSeed();
    while (seed == 0) seed = static_cast<uint32_t>(engine::Random::nextInt31());
    // Seeding follows the draw above, so a drawn seed and the same seed given as fixed leave the
    // generator in the same state.
    engine::Random::seed(seed);
    LaunchOrder::beginAttempt();
    LaunchOrder::drawFromOwnStream(seed);
    return seed;
}

void RaceSide::start(uint32_t seed, int level, int goalNumber, PlayHud* hud) {
    if (RaceChoice::isBotSide() || RaceChoice::rival() == RaceChoice::Rival::None) return;
    RaceRival::Request request;
    request.level = level;
    if (const CustomLevels* custom = CustomLevels::sharedCustomLevels(); custom->isPlaying())
        request.levelFile = custom->playingPath();
    request.rival = RaceChoice::rival();
    request.seed = seed;
    request.goalOf = goalNumber;
    m_race = RaceRival::make(request);
    if (!m_race) return;
    ELOG_INFO("race: level %d against the %s bot on seed %u", level, RaceChoice::rivalName(request.rival), seed);
    if (hud) hud->addRaceCounter(m_race.get(), request.rival == RaceChoice::Rival::Expert ? "BOT: EXPERT" : "BOT: CASUAL");
}

void RaceSide::update(const AttemptReferee& referee, PlayHud* hud) {
    ++m_attemptFrames;
    if (!m_race) return;
    // The player's shots: the counter's drops until the goal is met (bonus throws are none).
    const int balls = referee.getLaveBubbleNum();
    // A fall from 12 to 10 adds two shots; a rise adds none and becomes the new base. At -1, the
    // first frame, the count is just recorded.
    if (m_raceBalls >= 0 && balls < m_raceBalls && !referee.isGoalMetOrFinishing()) m_raceShots += m_raceBalls - balls;
    m_raceBalls = balls;
    m_race->poll();
    if (hud) hud->refreshRace(m_attemptFrames, m_raceEnded);
}

void RaceSide::endAttempt(PlayHud* hud) {
    m_raceEnded = true;
    if (hud) hud->refreshRace(m_attemptFrames, true);
}

std::string RaceSide::rivalWords() const {
    if (!m_race) return std::string();
    return std::string("Racing the ") + RaceChoice::rivalName(m_race->request().rival) + " bot";
}
