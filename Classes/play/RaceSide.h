#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "play/RaceRival.h"

class AttemptReferee;
class PlayHud;

/// The play layer's side of a race against the bot: the attempt's race seed, the bot that plays
/// the same level on it (RaceRival), the race's clock (frames of this attempt), the shots the
/// player fired before the goal was met, and the HUD's second counter. RaceChoice says whether
/// an attempt is a race's; without one only the clock runs.
///
/// Owned by the play layer (a member); the layer calls it from its set-up and every frame.
class RaceSide {
public:
    /// Before the board is built: a race's attempt starts from its seed (returned; 0: no race).
    static uint32_t beginAttempt();
    /// Once the HUD is up: the bot starts on `seed` and its counter shows on `hud`.
    void start(uint32_t seed, int level, int goalNumber, PlayHud* hud);
    /// Each frame: the clock, the player's shots (their drops until the goal is met), the bot's
    /// lines and the counter.
    void update(const AttemptReferee& referee, PlayHud* hud);
    /// The result is shown: the race's counter shows the bot's end from now on.
    void endAttempt(PlayHud* hud);

    /// The bot this attempt races; null when it is no race.
    RaceRival* getRace() const { return m_race.get(); }
    /// Frames this attempt has run (the race's clock, the same on the bot's side).
    int64_t getAttemptFrames() const { return m_attemptFrames; }
    /// Shots the player fired before the goal was met (bonus throws are none).
    int getRaceShots() const { return m_raceShots; }
    bool isAttemptEnded() const { return m_raceEnded; }
    /// What the level card says of the race: "Racing the expert bot" ("" when it is no race).
    std::string rivalWords() const;

private:
    std::unique_ptr<RaceRival> m_race;
    int64_t m_attemptFrames = 0;
    int m_raceShots = 0;
    int m_raceBalls = -1; // shots left at the last frame (-1: not yet seen)
    bool m_raceEnded = false;
};
