// What a player sees of the bot in a race, read from the bot's lines: its standing at the
// player's frame, its result, and every line that makes no sense ending the race plainly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "play/RaceRival.h"

namespace {

// Standing lines for a goal of 6, the total levelThree() asks for. Their frames, shots and goals
// rise from 30 to 90 to 400, because a standing that goes back in frames or shots fails the race.
const char* const SHOT_30 = R"({"race":"shot","frame":30,"shots":1,"goal":0,"of":6})";
const char* const SHOT_90 = R"({"race":"shot","frame":90,"shots":2,"goal":4,"of":6})";
const char* const END_400 = R"({"race":"end","frame":400,"shots":3,"goal":6,"of":6})";
// Carries more members than the race needs, such as fps and bonus, and is still accepted, while a
// shot line with one extra member is refused. Its 399 frames differ on purpose from the end line's
// 400, which shows which of the two is kept.
const char* const RESULT =
    R"({"level":3,"won":true,"shots":3,"score":20105,"stars":2,"frames":399,"fps":900.5,"bonus":14950,"shotsLeft":14,"given":17,"bot":"expert","stock":"record","seed":1})";

RaceRival::Request levelThree() {
    RaceRival::Request r;
    r.level = 3;
    r.goalOf = 6;
    // Differs from the seed of 1 in RESULT, and the race still finishes, so the two need not
    // agree.
    r.seed = 77;
    return r;
}

} // namespace

TEST(RaceRival, TheBotShowsAtThePlayersPaceAndItsResultOnceThePlayerGetsThere) {
    RaceRival race(levelThree());
    EXPECT_EQ(race.state(), RaceRival::State::Waiting);
    EXPECT_EQ(race.counterText(0, false), "Starting...");
    // All three lines are read before any frame is asked for, so what the counter shows later
    // depends on the player's frame and not on when a line came in.
    for (const char* line : {SHOT_30, SHOT_90, END_400}) race.readLine(line);
    EXPECT_EQ(race.state(), RaceRival::State::Playing) << "no result line yet";
    race.readLine(RESULT);
    ASSERT_EQ(race.state(), RaceRival::State::Finished) << race.failure();
    EXPECT_EQ(race.result().score, 20105);
    EXPECT_TRUE(race.result().won);
    EXPECT_EQ(race.result().shots, 3);
    // Taken from the end line, not from the 399 in the result line, so the result appears at the
    // same frame as the bot's last standing.
    EXPECT_EQ(race.result().frames, 400);

    struct Case {
        int64_t frame;
        bool playerDone;
        const char* counter;
    } cases[] = {
        {0, false, "0 shots   0 / 6"},   // before the bot's first line: nothing done, the level's total
        {29, false, "0 shots   0 / 6"},
        {30, false, "1 shot   0 / 6"},
        {200, false, "2 shots   4 / 6"},
        {399, false, "2 shots   4 / 6"},  // the bot's end is still ahead of the player
        {400, false, "Won in 3 shots"},
        {50, true, "Won in 3 shots"},     // the player is done: the bot's result shows at once
    };
    // The counter shows the latest standing at or before the player's frame: frame 200 is past 90
    // but short of 400, so it reads 2 shots and 4 / 6.
    for (const Case& c : cases) EXPECT_EQ(race.counterText(c.frame, c.playerDone), c.counter) << c.frame;
    EXPECT_FALSE(race.resultShownAt(399, false));
    EXPECT_TRUE(race.resultShownAt(400, false));
}

TEST(RaceRival, ALineThatMakesNoSenseEndsTheRacePlainly) {
    // The filler alone is MAX_LINE characters, so the whole line is over the limit.
    const std::string tooLong = std::string(R"({"race":"shot","frame":1,"shots":0,"goal":0,"of":6,"x":")") +
                                std::string(RaceRival::MAX_LINE, 'x') + "\"}";
    struct Case {
        const char* what;
        // Read in order. The last line of each case is the one that must fail; those before it are
        // valid and only set up the state it breaks.
        std::vector<std::string> lines;
    } cases[] = {
        {"not a line of a race", {"hello"}},
        {"not JSON", {R"({"race":"shot","frame":)"}},
        {"a fractional shot count", {R"({"race":"shot","frame":3,"shots":1.5,"goal":0,"of":6})"}},
        {"a negative frame", {R"({"race":"shot","frame":-3,"shots":1,"goal":0,"of":6})"}},
        {"a number too large for any race", {R"({"race":"shot","frame":1e300,"shots":1,"goal":0,"of":6})"}},
        {"a number as text", {R"({"race":"shot","frame":"3","shots":1,"goal":0,"of":6})"}},
        {"a member missing", {R"({"race":"shot","frame":3,"shots":1,"of":6})"}},
        {"a member too many", {R"({"race":"shot","frame":3,"shots":1,"goal":0,"of":6,"extra":1})"}},
        {"the goal over its total", {R"({"race":"shot","frame":3,"shots":1,"goal":7,"of":6})"}},
        {"another level's total", {R"({"race":"shot","frame":3,"shots":1,"goal":0,"of":9})"}},
        {"frames going back", {SHOT_90, SHOT_30}},
        {"shots going back", {SHOT_90, R"({"race":"shot","frame":95,"shots":1,"goal":4,"of":6})"}},
        {"a result before the end", {SHOT_30, RESULT}},
        {"a shot after the end", {SHOT_30, END_400, SHOT_90}},
        {"a result without its numbers", {SHOT_30, END_400, R"({"level":3,"won":true})"}},
        {"stars beyond three", {END_400, R"({"level":3,"won":true,"shots":3,"score":20105,"stars":4})"}},
        {"a score beyond any", {END_400, R"({"level":3,"won":true,"shots":3,"score":1e12,"stars":2})"}},
        {"a bot that could not play", {END_400, R"({"level":3,"won":false,"shots":0,"score":0,"stars":0,"refused":"no file"})"}},
        {"a line too long", {tooLong}},
    };
    for (const Case& c : cases) {
        RaceRival race(levelThree());
        for (const std::string& line : c.lines) race.readLine(line);
        EXPECT_EQ(race.state(), RaceRival::State::Failed) << c.what;
        EXPECT_FALSE(race.failure().empty()) << c.what;
        // Frame 1000 lies past every valid standing in the table, so a failed race shows this text
        // in place of the last counts.
        EXPECT_EQ(race.counterText(1000, false), "Left the race") << c.what;
        // What came before the bad line still stands; nothing after it is read.
        race.readLine(SHOT_30);
        // SHOT_30 is valid by itself, so this shows that Failed is final and a good line does not
        // revive the race.
        EXPECT_EQ(race.state(), RaceRival::State::Failed) << c.what;
    }
}

TEST(RaceRival, TooManyLinesEndTheRace) {
    RaceRival race(levelThree());
    // The index doubles as the frame, so frames keep rising while shots and goal stay level, which
    // is allowed. That leaves the number of lines as the reason to fail. The upper bound ends the
    // loop even if the race never fails.
    for (size_t i = 0; i <= RaceRival::MAX_STANDINGS + 2 && race.state() != RaceRival::State::Failed; ++i)
        race.readLine(R"({"race":"shot","frame":)" + std::to_string(i) + R"(,"shots":1,"goal":0,"of":6})");
    EXPECT_EQ(race.state(), RaceRival::State::Failed);
}

TEST(RaceRival, ABotThatEndsBeforeItsResultSaysHow) {
    RaceRival race(levelThree());
    race.readLine(SHOT_30);
    // The text is set into the failure sentence after "the bot", so it has to be a verb phrase. An
    // empty one gives the general sentence checked below.
    race.endOfOutput("was killed by signal 9");
    EXPECT_EQ(race.state(), RaceRival::State::Failed);
    EXPECT_EQ(race.failure(), "the bot was killed by signal 9 before its result");
    RaceRival quiet(levelThree());
    quiet.endOfOutput("");
    EXPECT_EQ(quiet.failure(), "the bot ended without its result");
    // A finished race stays finished whatever its process does next.
    RaceRival done(levelThree());
    // An end line needs no shot line before it.
    for (const char* line : {END_400, RESULT}) done.readLine(line);
    done.endOfOutput("was stopped");
    EXPECT_EQ(done.state(), RaceRival::State::Finished);
}

TEST(RaceRival, AWinBeatsALossThenTheHigherScoreThenTheFewerShots) {
    // The bot's side for the whole table: a win with 20,000 points in 10 shots. The shots count
    // only when both sides won with equal scores, as in the last three rows.
    RaceRival::Result bot;
    bot.won = true;
    bot.score = 20000;
    bot.shots = 10;
    struct Case {
        bool won;
        int shots, score;
        const char* verdict;
    } cases[] = {
        {false, 5, 90000, "The bot won the race."}, // a loss with more points is still a loss
        {true, 12, 20001, "You won the race!"},
        {true, 9, 19999, "The bot won the race."},
        {true, 9, 20000, "You won the race!"},
        {true, 11, 20000, "The bot won the race."},
        {true, 10, 20000, "A tie."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RaceRival::verdict(c.won, c.shots, c.score, bot), c.verdict) << c.shots << " " << c.score;
    // With the bot's loss, a win of just 100 points in 30 shots is enough, since scores are not
    // compared when only one side won.
    bot.won = false;
    EXPECT_EQ(RaceRival::verdict(true, 30, 100, bot), "You won the race!");
    // Frames become seconds at 60 a second: 2712 / 60 = 45.2. With zero frames, as in the next
    // check, the time is left out, and a single shot is written without the plural.
    EXPECT_EQ(RaceRival::sideText(true, 12, 25000, 2712), "Won: 25,000\n12 shots in 45.2 s");
    EXPECT_EQ(RaceRival::sideText(false, 1, 0, 0), "Lost: 0\n1 shot");
}
