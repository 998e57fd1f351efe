// "Ask the bot" of the level editor: one level file played by the real program in child
// processes, ten seeds for each strength, gathered in steps that never wait.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "TestEnvironment.h"
#include "engine/platform/ChildProcesses.h"
#include "engine/platform/CommandLine.h"
#include "bot/AutoPlayer.h"
#include "bot/BalanceRunner.h"
#include "bot/LevelBotJudge.h"

namespace {

/// Polls as the editor does, once a "frame", until the judge is done (or a minute went by).
int pollToTheEnd(LevelBotJudge& judge) {
    int polls = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (judge.poll() && std::chrono::steady_clock::now() < until) {
        ++polls;
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    return polls;
}

} // namespace

TEST(LevelBotJudge, PlaysATinyLevelOnTenSeedsWithBothStrengthsAndSuggestsRisingStars) {
    const std::string level = quorbel_test::fixturePath("report/LeveMesag/Level_1.json");
    LevelBotJudge judge(level, QUORBEL_PROGRAM, 2);
    ASSERT_TRUE(judge.start()) << judge.error();
    EXPECT_FALSE(judge.finished());
    EXPECT_GE(judge.progress(), 0.0);
    EXPECT_GT(pollToTheEnd(judge), 0); // it came back to its caller while the children played
    ASSERT_TRUE(judge.finished());
    EXPECT_DOUBLE_EQ(judge.progress(), 1.0);
    for (const LevelBotJudge::Tally* t : {&judge.expert(), &judge.casual()}) {
        EXPECT_EQ(t->attempts, static_cast<int>(LevelBotJudge::SEEDS));
        EXPECT_EQ(t->lost, 0);
        EXPECT_GE(t->wins, 0);
    }
    // Eleven red bubbles and red shots: the expert wins every seed.
    EXPECT_EQ(judge.expert().wins, static_cast<int>(LevelBotJudge::SEEDS));
    ASSERT_TRUE(judge.hasSuggestion());
    EXPECT_GT(judge.suggestedStar(1), 0);
    EXPECT_LT(judge.suggestedStar(1), judge.suggestedStar(2));
    EXPECT_LT(judge.suggestedStar(2), judge.suggestedStar(3));
    EXPECT_EQ(judge.suggestedStar(1) % 100, 0);
    EXPECT_NE(judge.summary().find("expert 10/10"), std::string::npos) << judge.summary();
}

TEST(LevelBotJudge, SuggestedStarScoresAlwaysRise) {
    struct Case {
        double lowest, casual, expert;
        int one, two, three;
    } cases[] = {
        {12345, 23456, 34567, 12300, 23400, 34500},
        {5000, 5000, 5000, 5000, 5100, 5200},   // every win the same: still one step apart
        {5000, 5050, 5099, 5000, 5100, 5200},   // typical wins within a rounding step
        {40, 80, 90, 100, 200, 300},            // tiny scores: the first star at 100
        {9000, 8000, 20000, 9000, 9100, 20000}, // a casual median under the lowest win of all
    };
    for (const Case& c : cases) {
        int s[3] = {0, 0, 0};
        LevelBotJudge::suggestStars(c.lowest, c.casual, c.expert, s);
        EXPECT_EQ(s[0], c.one) << c.lowest;
        EXPECT_EQ(s[1], c.two) << c.lowest;
        EXPECT_EQ(s[2], c.three) << c.lowest;
    }
}

TEST(LevelBotJudge, AFileThatIsNoLevelGivesLostAttemptsAndNoSuggestion) {
    const std::string dir = quorbel_test::makeTempDir("quorbel-judge");
    LevelBotJudge judge(dir + "/missing.json", QUORBEL_PROGRAM, 2);
    ASSERT_TRUE(judge.start());
    pollToTheEnd(judge);
    ASSERT_TRUE(judge.finished());
    EXPECT_EQ(judge.expert().lost, static_cast<int>(LevelBotJudge::SEEDS));
    EXPECT_FALSE(judge.hasSuggestion());
    // Runs that gave nothing are not games the bot lost.
    EXPECT_EQ(judge.summary(), "The bot could not play it: none of its 20 runs gave a result");
}

TEST(LevelBotJudge, WhereNoProcessCanStartItRefusesAtOnceAndCountsNothingAsLost) {
    const std::string level = quorbel_test::fixturePath("report/LeveMesag/Level_1.json");
    engine::ChildProcesses::setAvailable(false);
    LevelBotJudge judge(level, QUORBEL_PROGRAM, 2);
    const bool started = judge.start();
    engine::ChildProcesses::restore();
    EXPECT_FALSE(started);
    EXPECT_NE(judge.error().find("cannot start"), std::string::npos) << judge.error();
    EXPECT_FALSE(judge.poll());
    EXPECT_EQ(judge.expert().attempts + judge.expert().lost + judge.casual().attempts + judge.casual().lost, 0);
    EXPECT_FALSE(judge.hasSuggestion());
    EXPECT_TRUE(engine::ChildProcesses::available()); // the desktop's own answer is back
}

TEST(LevelBotJudge, CancellingEndsTheChildrenAndKeepsWhatCameBack) {
    const std::string level = quorbel_test::fixturePath("report/LeveMesag/Level_1.json");
    auto judge = std::make_unique<LevelBotJudge>(level, QUORBEL_PROGRAM, 1);
    ASSERT_TRUE(judge->start());
    judge->poll();
    judge->cancel();
    EXPECT_TRUE(judge->finished());
    EXPECT_FALSE(judge->poll());
    EXPECT_LE(judge->expert().attempts + judge->casual().attempts, static_cast<int>(2 * LevelBotJudge::SEEDS));
    judge.reset(); // nothing left to end
}

TEST(BalanceRunnerPlayFile, ALevelFileIsPlayedOnEverySeedAsLevelZero) {
    engine::CommandLine cl;
    AutoPlayer::registerFlags(cl);
    BalanceRunner::registerFlags(cl);
    cl.addFlag("play-file", "FILE", "");
    ASSERT_TRUE(cl.parse({"--headless", "--autoplay", "--play-file", "/levels/mine.json", "--seeds", "3-4", "--bot",
                          "casual", "--jobs", "2"}));
    BalanceRunner::Options o;
    std::string error;
    ASSERT_TRUE(BalanceRunner::readFlags(cl, o, error));
    ASSERT_EQ(error, "");
    EXPECT_EQ(o.playFile, "/levels/mine.json");
    o.executable = "/bin/quorbel";
    EXPECT_EQ(BalanceRunner::childArguments(o, 0, 3, "/tmp/store"),
              (std::vector<std::string>{"/bin/quorbel", "--headless", "--autoplay", "--play-file", "/levels/mine.json",
                                        "--seed", "3", "--bot", "casual", "--savedir", "/tmp/store"}));
}
