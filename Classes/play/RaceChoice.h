#pragma once
#include <cstdint>
#include <string>

/// Whether level attempts are races against the bot, and on which side this game is.
///
/// The player's side (chosen on the level start dialog, or `--race expert|casual`): each attempt
/// races the chosen bot, which plays the same level in the background on the same race seed; a
/// new seed is drawn for each attempt unless one is fixed (`--race-seed S`). The bot's side
/// (`--autoplay --race-seed S`, the child a race starts): its attempt plays that race's seed and
/// races no one. Off unless chosen: an attempt that is no race draws its bubbles as always.
///
/// A race's attempt starts from its seed: the game's random source is seeded with it, and the
/// launcher picks its kinds from a stream of its own seeded with it (LaunchOrder), so both sides
/// get the same bubbles where the same kinds hang.
class RaceChoice {
public:
    enum class Rival { None, Expert, Casual };

    /// The player's side: race `rival` (None: no race), on `seed` (0: a new one each attempt).
    static void choose(Rival rival, uint32_t seed = 0);
    /// The bot's side: every attempt plays race seed `seed` (not 0) and races no one.
    static void playBotSide(uint32_t seed);
    /// No race at all.
    static void clear();

    static Rival rival();
    /// True when attempts are races' (either side).
    static bool isOn();
    static bool isBotSide();
    /// The fixed seed, 0 when each attempt draws its own.
    static uint32_t fixedSeed();

    /// "expert", "casual" ("" for None).
    static const char* rivalName(Rival rival);
    /// "expert" or "casual"; false for anything else.
    static bool parseRival(const std::string& text, Rival& rival);
    /// The rival after `rival` on the start dialog's button: none, expert, casual, none...
    static Rival nextRival(Rival rival);
};
