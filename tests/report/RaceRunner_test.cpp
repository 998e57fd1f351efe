// The bot of a race in a real child process: the game itself playing a level on the race's
// seed, and children that die, talk nonsense or fall silent, each ending the race plainly.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "TestEnvironment.h"
#include "bot/RaceRunner.h"
#include "data/KelvoJsonData.h"

namespace {

/// Polls as the play layer does, once a "frame", until the race is decided (or a minute went by).
int pollUntilDecided(RaceRunner& race) {
    int polls = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while ((race.state() == RaceRival::State::Waiting || race.state() == RaceRival::State::Playing) &&
           std::chrono::steady_clock::now() < until) {
        race.poll();
        ++polls;
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    return polls;
}

RaceRunner::Options shell(const std::string& script, int silentSeconds = 60) {
    RaceRunner::Options o;
    o.argvOverride = {"/bin/sh", "-c", script};
    o.silentSeconds = silentSeconds;
    return o;
}

} // namespace

TEST(RaceRunner, TheGameItselfPlaysTheBotsSideAndItsLinesComeBackAsTheRace) {
    const std::string level = quorbel_test::fixturePath("report/LeveMesag/Level_1.json");
    LevelContent content;
    ASSERT_TRUE(KelvoJsonData::readLevelFile(level, content));
    RaceRival::Request request;
    request.levelFile = level;
    request.rival = RaceChoice::Rival::Expert;
    request.seed = 4242;
    RaceRunner::Options options;
    options.program = QUORBEL_PROGRAM;
    // The child is the game on that file, the bot's side of this race's seed.
    const std::vector<std::string> argv = RaceRunner::childArguments(request, options, "/tmp/store");
    const std::vector<std::string> expected = {QUORBEL_PROGRAM, "--headless", "--autoplay", "--play-file", level,
                                               "--bot", "expert", "--race-seed", "4242", "--savedir", "/tmp/store"};
    EXPECT_EQ(argv, expected);

    RaceRunner race(request, options);
    ASSERT_TRUE(race.start()) << race.failure();
    EXPECT_GT(pollUntilDecided(race), 0);
    ASSERT_EQ(race.state(), RaceRival::State::Finished) << race.failure();
    // Eleven red bubbles and red shots: the expert wins it.
    const RaceRival::Result& r = race.result();
    EXPECT_TRUE(r.won);
    EXPECT_GT(r.shots, 0);
    EXPECT_GT(r.score, 0);
    EXPECT_GT(r.frames, 0);
    // Its progress at the player's pace: nothing at the start, rising, the whole goal at its end.
    const RaceRival::Standing start = race.standingAt(0);
    EXPECT_EQ(start.shots, 0);
    EXPECT_EQ(start.goal, 0);
    int lastShots = 0, lastGoal = 0;
    for (int64_t f = 0; f <= r.frames; f += 10) {
        const RaceRival::Standing s = race.standingAt(f);
        EXPECT_GE(s.shots, lastShots);
        EXPECT_GE(s.goal, lastGoal);
        lastShots = s.shots;
        lastGoal = s.goal;
    }
    const RaceRival::Standing end = race.standingAt(r.frames);
    EXPECT_EQ(end.goal, end.goalOf);
    EXPECT_EQ(end.shots, r.shots);
    EXPECT_FALSE(race.resultShownAt(r.frames - 1, false));
    EXPECT_TRUE(race.resultShownAt(r.frames, false));
}

TEST(RaceRunner, AChildThatDiesTalksNonsenseOrFallsSilentEndsTheRacePlainly) {
    const std::string shot = R"(printf '{"race":"shot","frame":5,"shots":1,"goal":0,"of":6}\n'; )";
    struct Case {
        const char* what;
        std::string script;
        int silentSeconds;
        const char* failure;
    } cases[] = {
        {"killed before its result", shot + "kill -9 $$", 60, "the bot was killed by signal 9 before its result"},
        {"ends cleanly without a result", shot + "exit 0", 60, "the bot ended without its result"},
        {"exits with an error", shot + "exit 3", 60, "the bot exited with status 3 before its result"},
        {"garbage", "echo 'hello, player'; sleep 5", 60, "the bot sent something that is no race"},
        {"an endless line", "head -c 200000 /dev/zero | tr '\\0' x; sleep 5", 60,
         "the bot sent a line too long to be its progress"},
        {"silent", shot + "sleep 30", 1, "the bot said nothing for 1 s"},
    };
    for (const Case& c : cases) {
        RaceRival::Request request;
        request.level = 3;
        request.goalOf = 6;
        RaceRunner race(request, shell(c.script, c.silentSeconds));
        ASSERT_TRUE(race.start()) << c.what;
        const auto began = std::chrono::steady_clock::now();
        pollUntilDecided(race);
        EXPECT_EQ(race.state(), RaceRival::State::Failed) << c.what;
        EXPECT_EQ(race.failure(), c.failure) << c.what;
        // Decided long before the child's own sleep would have ended: it was stopped.
        EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(20)) << c.what;
    }
}

TEST(RaceRunner, AProgramThatCannotStartIsARaceThatFailsWithItsReason) {
    RaceRival::Request request;
    RaceRunner::Options options;
    options.argvOverride = {"/nonexistent/quorbel"};
    RaceRunner race(request, options);
    EXPECT_FALSE(race.start());
    EXPECT_EQ(race.state(), RaceRival::State::Failed);
    EXPECT_NE(race.failure().find("could not start /nonexistent/quorbel"), std::string::npos) << race.failure();
}
