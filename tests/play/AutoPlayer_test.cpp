// Whole levels from the content pack, played headless by the bot through the real scenes
// (start-up handler, menu scene, loading screen, play scene, board, dialogs).
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <iterator>
#include <fstream>
#include <functional>
#include <sstream>

#include "PlayTestSupport.h"
#include "app/AppDelegate.h"
#include "engine/platform/CommandLine.h"
#include "engine/platform/HeadlessLoop.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/RunOptions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "bot/AutoPlayer.h"
#include "play/CirsetOutLayer.h"

namespace {

using play_test::PlayTest;

class AutoPlayerTest : public PlayTest {
  protected:
    std::vector<AutoPlayer::Attempt> play(int first, int last, uint32_t seed, bool revive,
                                          std::string* lines = nullptr, int shotsLimit = -1,
                                          AutoPlayer::Strength strength = AutoPlayer::Strength::Expert,
                                          AutoPlayer::Stock stock = AutoPlayer::Stock::Record,
                                          std::function<void()> everyFrame = {}) {
        engine::RunOptions options;
        options.headless = true;
        options.mute = true;
        options.seed = seed;
        options.seedGiven = true;
        AutoPlayer::Options bot;
        bot.firstLevel = first;
        bot.lastLevel = last;
        bot.revive = revive;
        bot.seed = seed;
        bot.strength = strength;
        bot.stock = stock;
        std::ostringstream out;
        AutoPlayer player(bot, out);
        engine::HeadlessLoop loop(options);
        loop.setPrintSummary(false);
        loop.setFrameHook([&](engine::FrameControl& c) {
            // A loss on demand: the attempt gets only `shotsLimit` shots.
            if (shotsLimit >= 0)
                if (CirsetOutLayer* layer = currentPlayLayer())
                    if (layer->referee().getLaveBubbleNum() > shotsLimit && !layer->isAllInited())
                        layer->referee().setLaveBubbleNum(shotsLimit);
            if (everyFrame) everyFrame();
            player.onFrame(c);
        });
        loop.runUntilStopped(60 * 60 * 20);
        {
            AppDelegate app;
            EXPECT_EQ(loop.run(app), 0);
        }
        if (lines) *lines = out.str();
        return player.attempts();
    }

    static CirsetOutLayer* currentPlayLayer() {
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        engine::Node* scene = running ? running->getChildByTag(41) : nullptr;
        engine::Node* layer = scene ? scene->getChildByTag(39) : nullptr;
        return dynamic_cast<CirsetOutLayer*>(layer);
    }
};

TEST(AutoPlayerFlags, LevelRanges) {
    using S = AutoPlayer::Strength;
    using K = AutoPlayer::Stock;
    struct Case {
        std::vector<std::string> args;
        bool autoplay;
        bool ok;
        int first, last;
        bool revive;
        S strength = S::Expert;
        uint32_t seed = 1;
        K stock = K::Record;
    } cases[] = {
        {{"--headless"}, false, true, 0, 0, false},
        {{"--headless", "--autoplay"}, true, true, 1, 0, false}, // 0: every level file
        {{"--autoplay", "--levels", "2-5", "--revive"}, true, true, 2, 5, true},
        {{"--autoplay", "--levels=7"}, true, true, 7, 7, false},
        {{"--autoplay", "--level", "4"}, true, true, 4, 4, false},
        {{"--autoplay", "--levels", "5-2"}, true, false, 0, 0, false},
        {{"--autoplay", "--levels", "0-3"}, true, false, 0, 0, false},
        {{"--autoplay", "--levels", "2-x"}, true, false, 0, 0, false},
        {{"--autoplay", "--bot", "casual", "--seed", "9"}, true, true, 1, 0, false, S::Casual, 9},
        {{"--autoplay", "--bot", "expert"}, true, true, 1, 0, false, S::Expert},
        {{"--autoplay", "--bot", "clever"}, true, false, 0, 0, false},
        {{"--autoplay", "--bot", "random", "--stock", "empty"}, true, true, 1, 0, false, S::Random, 1, K::Empty},
        {{"--autoplay", "--stock", "start"}, true, true, 1, 0, false, S::Expert, 1, K::Start},
        {{"--autoplay", "--stock", "full"}, true, true, 1, 0, false, S::Expert, 1, K::Full},
        {{"--autoplay", "--stock", "record"}, true, true, 1, 0, false, S::Expert, 1, K::Record},
        {{"--autoplay", "--stock", "lots"}, true, false, 0, 0, false},
        {{"--autoplay", "--stock", ""}, true, false, 0, 0, false},
    };
    for (const Case& c : cases) {
        engine::CommandLine cl;
        AutoPlayer::registerFlags(cl);
        cl.addFlag("level", "N", "open level N");      // main's flag
        const std::vector<std::string>& args = c.args; // the arguments after the program name
        ASSERT_TRUE(cl.parse(args)) << cl.error();
        AutoPlayer::Options o;
        std::string error;
        EXPECT_EQ(AutoPlayer::readFlags(cl, o, error), c.autoplay) << args.back();
        if (!c.autoplay) continue;
        EXPECT_EQ(error.empty(), c.ok) << error;
        if (!c.ok) continue;
        EXPECT_EQ(o.firstLevel, c.first);
        EXPECT_EQ(o.lastLevel, c.last);
        EXPECT_EQ(o.revive, c.revive);
        EXPECT_EQ(o.strength, c.strength);
        EXPECT_EQ(o.seed, c.seed);
        EXPECT_EQ(o.stock, c.stock) << args.back();
    }
}

// Every stock but the record's own is written into the record before each attempt; the record's
// own is left as it is. "Start" follows the configuration's first-start stock, whatever it holds.
TEST_F(AutoPlayerTest, EachStockSetsTheThreePlaySkills) {
    UiConfigDec::getInstance()->loadConfigText(R"({"levelCount": 3,
        "initskill": [{"skillth": 0, "num": 3}, {"skillth": 2, "num": 1}, {"skillth": 4, "num": 5}],
        "mainskill": {"first": 0, "second": 1, "three": 2}})", "ui_cfg.json");
    ASSERT_EQ(UiConfigDec::getInstance()->initskill.size(), 3u);
    using K = AutoPlayer::Stock;
    struct Case {
        K stock;
        int expected[3];
    } cases[] = {
        {K::Full, {2, 2, 2}},
        {K::Empty, {0, 0, 0}},
        {K::Start, {3, 0, 1}},
        {K::Record, {3, 0, 1}}, // what the case before left
    };
    GlobalData* globals = GlobalData::sharedGlobalData();
    globals->SetXXSkillNum(4, 9);
    for (const Case& c : cases) {
        AutoPlayer::applyStock(c.stock);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(globals->GetXXSkillNum(k), c.expected[k]) << AutoPlayer::stockName(c.stock) << k;
        EXPECT_EQ(globals->GetXXSkillNum(4), 9); // not a skill of the play screen
    }
}

// The floor player: random directions, never a swap nor a skill, and its line says so.
TEST_F(AutoPlayerTest, TheRandomBotFiresEverythingItHoldsAndNoSkill) {
    writeLevel(2, 1, 10, "hong", 100, 200, 300, 30);
    std::string lines;
    const auto attempts = play(2, 2, 5, false, &lines, 6, AutoPlayer::Strength::Random, AutoPlayer::Stock::Full);
    ASSERT_EQ(attempts.size(), 1u) << lines;
    EXPECT_FALSE(attempts[0].won) << lines;
    EXPECT_EQ(attempts[0].shots, 6) << lines; // every shot it was given
    for (int k = 0; k < 3; ++k) EXPECT_EQ(GlobalData::sharedGlobalData()->GetXXSkillNum(k), AutoPlayer::FULL_STOCK);
    EXPECT_NE(lines.find("\"bot\":\"random\",\"stock\":\"full\",\"seed\":5}"), std::string::npos) << lines;
}

TEST_F(AutoPlayerTest, AimPointsArePulledOntoTheScreenAlongTheirLine) {
    engine::Director::getInstance()->setFrameSize(720, 1280);
    engine::Director::getInstance()->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::FixedWidth);
    const engine::Vec2 from(360, 300);
    struct Case {
        engine::Vec2 target, expected;
    } cases[] = {
        {{500, 700}, {500, 700}},    // on screen: kept
        {{929, 665}, {712, 525.8f}}, // a bank shot off the right wall
        {{-200, 500}, {8, 425.7f}},  // off the left
        {{360, 2000}, {360, 1272}},  // above the top
    };
    for (const Case& c : cases) {
        const engine::Vec2 p = AutoPlayer::pointOnScreen(from, c.target);
        EXPECT_NEAR(p.x, c.expected.x, 0.1f) << c.target.x;
        EXPECT_NEAR(p.y, c.expected.y, 0.1f) << c.target.x;
        // Same direction from the launcher.
        const engine::Vec2 a = (c.target - from).normalized(), b = (p - from).normalized();
        EXPECT_NEAR(a.x, b.x, 1e-4f);
        EXPECT_NEAR(a.y, b.y, 1e-4f);
    }
}

TEST_F(AutoPlayerTest, PlaysAShortLevelToAWin) {
    // Level 1 is the teaching level: the bot pages through its tutorial, then plays. Its finish
    // here is the plain one (the fall and the thrown shots score by their jars).
    writeShippedLevelWithFinish(1, FinishRule());
    std::string lines;
    auto attempts = play(1, 1, 7, false, &lines);
    ASSERT_EQ(attempts.size(), 1u) << lines;
    EXPECT_TRUE(attempts[0].won) << lines;
    EXPECT_GE(attempts[0].stars, 1);
    EXPECT_GT(attempts[0].shots, 0);
    EXPECT_FALSE(attempts[0].timedOut);
    // The win was stored like a player's.
    EXPECT_GE(UserData::sharedUserData()->GetLevelStarNum(1), 1);
    EXPECT_EQ(UserData::sharedUserData()->GetUnlockLevel(), 2);
    EXPECT_NE(lines.find("{\"level\":1,\"won\":true,"), std::string::npos) << lines;
    // The finishing sequence's share and the shots it had left, after the fields that came first.
    const AutoPlayer::Attempt& a = attempts[0];
    EXPECT_GT(a.bonus, 0);
    EXPECT_LT(a.bonus, a.score);
    EXPECT_GT(a.shotsLeft, 0);
    EXPECT_EQ(a.given, a.shots + a.shotsLeft);
    const std::string fps = lines.substr(lines.find(",\"fps\":"));
    EXPECT_EQ(fps.substr(fps.find(",\"bonus\"")),
              ",\"bonus\":" + std::to_string(a.bonus) + ",\"shotsLeft\":" + std::to_string(a.shotsLeft) +
                  ",\"given\":" + std::to_string(a.given) + ",\"bot\":\"expert\",\"stock\":\"record\",\"seed\":7}\n");
}

TEST_F(AutoPlayerTest, ATapDuringTheFinishingSequenceEndsItAtOnceWithTheSameScoreAndRecord) {
    // The same seeded win of level 1, once watched to its end and once with a tap as soon as the
    // field starts to fall: the tap brings the result dialog in the next frame, and the score, the stars,
    // the bonus of the thrown shots and what the record keeps are the same. Level 1's finish here
    // pays each leftover shot 250 as it is thrown and half of the fall's jar points.
    const FinishRule finish{250, 50};
    struct Run {
        AutoPlayer::Attempt attempt;
        int stars = 0, score = 0, highScore = 0, unlock = 0;
        int64_t finishingFrames = 0; // frames of the loop from the goal met (or the tap) to the dialog
    };
    auto run = [&](bool tap) {
        writeShippedLevelWithFinish(1, finish);
        Run r;
        bool tapped = false, dialogSeen = false;
        int64_t sinceGoal = -1;
        auto attempts = play(1, 1, 7, false, nullptr, -1, AutoPlayer::Strength::Expert, AutoPlayer::Stock::Record, [&] {
            CirsetOutLayer* layer = currentPlayLayer();
            if (!layer || dialogSeen) return;
            if (layer->isFinishing()) {
                if (sinceGoal < 0) sinceGoal = 0;
                ++sinceGoal;
                // Once the finishing sequence is under way (the bot has seen it start), as a
                // player taps on seeing the field fall.
                if (tap && !tapped && layer->referee().isGameWinStarted()) {
                    sinceGoal = 0;
                    tapped = true;
                    auto* touches = engine::Director::getInstance()->getTouchDispatcher();
                    touches->touchBegan(0, engine::Vec2(360.f, 700.f));
                    touches->touchEnded(0, engine::Vec2(360.f, 700.f));
                }
            } else if (sinceGoal >= 0 && (layer->getChildByTag(CirsetOutLayer::TAG_RESULT_DIALOG) ||
                                          layer->getChildByTag(CirsetOutLayer::TAG_REVIVE_DIALOG))) {
                dialogSeen = true;
                r.finishingFrames = sinceGoal;
            }
        });
        EXPECT_EQ(attempts.size(), 1u);
        if (!attempts.empty()) r.attempt = attempts[0];
        EXPECT_TRUE(dialogSeen) << (tap ? "with" : "without") << " a tap";
        UserData* user = UserData::sharedUserData();
        r.stars = user->GetLevelStarNum(1);
        r.score = user->GetLevelScore(1);
        r.highScore = user->GetLevelHighScore(1);
        r.unlock = user->GetUnlockLevel();
        return r;
    };
    const Run watched = run(false);
    TearDown();
    SetUp(); // a fresh record for the second run
    const Run skipped = run(true);
    ASSERT_TRUE(watched.attempt.won);
    EXPECT_GT(watched.finishingFrames, 60);
    EXPECT_EQ(skipped.finishingFrames, 0); // no frame after the tap is still finishing
    EXPECT_EQ(skipped.attempt.won, watched.attempt.won);
    EXPECT_EQ(skipped.attempt.score, watched.attempt.score);
    EXPECT_EQ(skipped.attempt.stars, watched.attempt.stars);
    EXPECT_EQ(skipped.attempt.bonus, watched.attempt.bonus);
    EXPECT_EQ(skipped.attempt.shots, watched.attempt.shots);
    EXPECT_EQ(skipped.attempt.shotsLeft, watched.attempt.shotsLeft);
    EXPECT_GE(watched.attempt.bonus, finish.shotPoints * watched.attempt.shotsLeft);
    EXPECT_GT(watched.attempt.shotsLeft, 0);
    EXPECT_EQ(skipped.stars, watched.stars);
    EXPECT_EQ(skipped.score, watched.score);
    EXPECT_EQ(skipped.highScore, watched.highScore);
    EXPECT_EQ(skipped.unlock, watched.unlock);
    EXPECT_GE(watched.stars, 1);
}

TEST_F(AutoPlayerTest, RunsOutOfShotsToALoss) {
    // An empty level asking for ten reds: no two shots can meet it.
    writeLevel(2, 1, 10, "hong", 100, 200, 300, 30);
    std::string lines;
    auto attempts = play(2, 2, 7, false, &lines, 2);
    ASSERT_EQ(attempts.size(), 1u) << lines;
    EXPECT_FALSE(attempts[0].won) << lines;
    EXPECT_LE(attempts[0].shots, 2);
    EXPECT_EQ(attempts[0].stars, 0) << lines;
    EXPECT_EQ(attempts[0].bonus, 0);
    EXPECT_EQ(attempts[0].shotsLeft, 0);
    EXPECT_EQ(attempts[0].given, 2);
    EXPECT_FALSE(attempts[0].belowFirstStar); // its goal was never met
    EXPECT_EQ(lines.find("underStar"), std::string::npos) << lines;
    EXPECT_EQ(UserData::sharedUserData()->GetLevelStarNum(2), 0);
}

// A goal met under the first star's score is a loss, and its line says the goal was met.
TEST_F(AutoPlayerTest, AGoalMetUnderTheFirstStarIsALossThatSaysSo) {
    std::ifstream in(std::string(QUORBEL_DEFAULT_RESOURCE_ROOT) + "/LeveMesag/Level_1.json");
    std::string level((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    level = std::regex_replace(level, std::regex(R"re("star([123])"\s*:\s*[0-9]+)re"), "\"star$1\":99999999");
    ASSERT_NE(level.find("\"star1\":99999999"), std::string::npos);
    writeResource("LeveMesag/Level_2.json", level);
    std::string lines;
    const auto attempts = play(2, 2, 7, false, &lines);
    ASSERT_EQ(attempts.size(), 1u) << lines;
    EXPECT_FALSE(attempts[0].won) << lines;
    EXPECT_TRUE(attempts[0].belowFirstStar) << lines;
    EXPECT_NE(lines.find(",\"underStar\":true}"), std::string::npos) << lines;
    EXPECT_EQ(UserData::sharedUserData()->GetLevelStarNum(2), 0);
}

TEST_F(AutoPlayerTest, AcceptsTheReviveOfferWhenAskedTo) {
    // With --revive the bot buys three more shots for coins at the first shortage; the second
    // shortage ends the attempt. It is still one attempt, one line.
    GlobalData::sharedGlobalData()->SetUserGold(50);
    writeLevel(2, 1, 10, "hong", 100, 200, 300, 30);
    std::string lines;
    auto attempts = play(2, 2, 7, true, &lines, 2);
    ASSERT_EQ(attempts.size(), 1u) << lines;
    EXPECT_FALSE(attempts[0].won) << lines;
    EXPECT_GT(attempts[0].shots, 2) << lines;
    EXPECT_LE(attempts[0].shots, 5) << lines;
    EXPECT_EQ(attempts[0].given, 5) << lines; // the revive's three shots count as given
    EXPECT_EQ(GlobalData::sharedGlobalData()->GetUserGold(), 40);
}

TEST_F(AutoPlayerTest, ASeededRunRepeatsExactly) {
    auto withoutSpeed = [](const std::vector<AutoPlayer::Attempt>& attempts) {
        std::string s;
        for (AutoPlayer::Attempt a : attempts) {
            a.fps = 0.0; // wall-clock speed is the only thing allowed to differ
            s += a.json() + "\n";
        }
        return s;
    };
    const std::string first = withoutSpeed(play(1, 2, 11, false));
    TearDown();
    SetUp();
    const std::string second = withoutSpeed(play(1, 2, 11, false));
    EXPECT_EQ(first, second);
    EXPECT_NE(first.find("\"level\":2"), std::string::npos) << first;
    // The casual bot's aim errors and choices come from the same seeded source.
    const auto casual = AutoPlayer::Strength::Casual;
    TearDown();
    SetUp();
    const std::string third = withoutSpeed(play(2, 2, 11, false, nullptr, -1, casual));
    TearDown();
    SetUp();
    EXPECT_EQ(withoutSpeed(play(2, 2, 11, false, nullptr, -1, casual)), third);
    EXPECT_NE(third.find("\"bot\":\"casual\""), std::string::npos) << third;
}

} // namespace
