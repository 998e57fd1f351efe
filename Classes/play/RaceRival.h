#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "play/RaceChoice.h"

/// The bot a player races, as the race's lines tell it: what the HUD's second counter and the
/// result dialog show of it. The bot plays the same level on the same race seed somewhere else
/// (on the desktop a child process of the game: bot/RaceRunner, made through the maker the
/// game registers at start-up) and writes one line each time its shots or its goal count
/// change, then one at its end, then its attempt line:
///
///     {"race":"shot","frame":412,"shots":3,"goal":5,"of":14}
///     {"race":"end","frame":2210,"shots":17,"goal":14,"of":14}
///     {"level":3,"won":true,"shots":17,"score":2450,"stars":2,...}
///
/// "frame" is the frame of the bot's attempt, counted as the player's (RaceSide::
/// getAttemptFrames), so the counter shows what the bot had done by the same moment of play:
/// a bot that plays faster than the player is shown at the player's pace, and its result once
/// the player's own attempt has ended or the player's clock has passed the bot's end.
///
/// Every line is outside input and checked: at most MAX_LINE characters, JSON of the shape
/// above, numbers whole and in range, frames and shots never going back, the goal never over
/// its total, the total the level's own. A line that fails, too many lines, or a bot that ends
/// without its result ends the race plainly (state Failed, one sentence in failure()); the
/// player's attempt goes on as if it were no race.
class RaceRival {
public:
    static constexpr size_t MAX_LINE = 1024;
    static constexpr size_t MAX_STANDINGS = 8192;
    static constexpr int64_t MAX_FRAME = 60LL * 60 * 60 * 24; // a day of play
    static constexpr int MAX_SHOTS = 100000;
    static constexpr int MAX_GOAL = 1000000;

    /// What a race is about: the level (its number, or its file for a level of the player's
    /// own), the bot, the seed, and the goal total the player's level has.
    struct Request {
        int level = 0;
        std::string levelFile; ///< "" for a numbered level
        RaceChoice::Rival rival = RaceChoice::Rival::Expert;
        uint32_t seed = 1;
        int goalOf = 0; ///< 0: not checked
    };
    /// What the bot had done by a frame.
    struct Standing {
        int64_t frame = 0;
        int shots = 0;
        int goal = 0;
        int goalOf = 0;
    };
    struct Result {
        bool won = false;
        int shots = 0;
        int score = 0;
        int stars = 0;
        int64_t frames = 0; ///< the frame of its end line
    };
    enum class State { Waiting, Playing, Finished, Failed };

    explicit RaceRival(Request request);
    virtual ~RaceRival();
    RaceRival(const RaceRival&) = delete;
    RaceRival& operator=(const RaceRival&) = delete;

    /// Once a frame: takes in what the bot sent since (never waits). Nothing here.
    virtual void poll() {}
    /// The player's attempt is over and the race no longer needed (the bot may be stopped).
    virtual void stop() {}

    /// One line of the bot's output (without its newline).
    void readLine(const std::string& line);
    /// The bot's output has ended; `how` says how its process ended ("" when cleanly). A bot
    /// that ends before its result fails the race with that.
    void endOfOutput(const std::string& how);
    /// Ends the race now with one sentence (a silent or lost bot).
    void fail(const std::string& why);

    State state() const { return m_state; }
    const Request& request() const { return m_request; }
    const std::string& failure() const { return m_failure; }
    /// The last standing at or before `frame` (all zero before the first one, with the total).
    Standing standingAt(int64_t frame) const;
    /// Finished and its end reached by `frame` (or `playerDone`: the player's attempt is over).
    bool resultShownAt(int64_t frame, bool playerDone) const;
    const Result& result() const { return m_result; }

    /// The HUD's second counter at the player's frame: "7 shots   5 / 14", its end "Won in 17
    /// shots", "Starting..." before its first line, or "Left the race" (why: failure()).
    std::string counterText(int64_t frame, bool playerDone) const;
    /// One column of the result dialog's race: "Won: 25,000\n12 shots in 45.2 s".
    static std::string sideText(bool won, int shots, int score, int64_t frames);
    /// Who won: a win beats a loss; two wins or two losses go to the higher score, then to the
    /// fewer shots. "You won the race!", "The bot won the race.", "A tie."
    static std::string verdict(bool playerWon, int playerShots, int playerScore, const Result& bot);

    /// How the game starts a race's bot (the desktop registers a child-process runner); with
    /// none, or where it gives nothing, a race cannot start.
    using Maker = std::function<std::unique_ptr<RaceRival>(const Request&)>;
    static void setMaker(Maker maker);
    static std::unique_ptr<RaceRival> make(const Request& request);
    /// Whether races can be run here; otherwise why not, in one line (the browser: no process
    /// can start beside the page).
    static bool available(std::string* whyNot = nullptr);

private:
    bool readStanding(const std::string& line, bool end);
    bool readResult(const std::string& line);

    Request m_request;
    State m_state = State::Waiting;
    std::string m_failure;
    std::vector<Standing> m_standings;
    bool m_ended = false; ///< the end line came
    bool m_resultRead = false;
    Result m_result;
    size_t m_lines = 0;
};
