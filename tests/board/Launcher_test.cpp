#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "BoardTestSupport.h"
#include "board/AimLine.h"
#include "board/CircleMapLayer.h"
#include "board/Circles.h"
#include "board/LaunchOrder.h"
#include "engine/base/Random.h"
#include "board/MovePlanLayer.h"
#include "engine/armature/Armature.h"
#include "engine/scene/Sprite.h"

using board_test::BoardGame;
using board_test::LevelDesc;

namespace {

LevelDesc smallLevel() {
    LevelDesc desc;
    desc.rows = {"RRBBGGRRBBG", "BBGGRRBBGG"};
    return desc;
}

engine::Vec2 launcherPoint(const BoardGame& game) {
    const b2Vec2 p = game.board->launcher().getReadyBubble()->GetBody()->GetPosition();
    return engine::Vec2(p.x * 32.f, p.y * 32.f);
}

TEST(Launcher, TheAimTestAndTheFiringLimits) {
    struct Case {
        const char* what;
        float dx, dy; // touch relative to the ready bubble
        bool aims, fires;
    };
    const float s96 = std::sqrt(1.f - 0.96f * 0.96f), s98 = std::sqrt(1.f - 0.98f * 0.98f);
    const Case cases[] = {
        {"straight up, 50 px", 0.f, 50.f, true, false},
        {"straight up, 51 px", 0.f, 51.f, true, true},
        {"steepness 0.96", -300.f * 0.96f, 300.f * s96, true, true},
        {"steepness 0.98", -300.f * 0.98f, 300.f * s98, false, false},
        {"below the launcher", 0.f, -10.f, false, false},
    };
    for (const Case& c : cases) {
        BoardGame game(smallLevel());
        ASSERT_TRUE(game.untilReady()) << c.what;
        const engine::Vec2 l = launcherPoint(game);
        const engine::Vec2 t(l.x + c.dx, l.y + c.dy);
        // The aim test needs the finger at least 30 px above the launcher to follow a move, so
        // it is checked on touch began.
        game.touchBegan(t);
        EXPECT_EQ(game.board->getAimLine()->getDrawing(), c.aims) << c.what;
        game.touchEnded(t);
        EXPECT_FALSE(game.board->getAimLine()->getDrawing()) << c.what;
        EXPECT_EQ(game.layer->count("reduceBubble"), c.fires ? 1 : 0) << c.what;
        EXPECT_EQ(static_cast<bool>(game.board->launcher().getShotBubble()), c.fires) << c.what;
    }
}

TEST(Launcher, WithoutAGuideTheAimLineRunsStraightUpToTheField) {
    // A board hosted without a play layer has no landing guide: the line walks its straight
    // points up to the first that is not clear of the field. On a tall screen with the bubbles
    // far up that is more dots than a short line of 19 would show, one after the other.
    LevelDesc desc;
    desc.rows = {"RRBBGGRRBBG"};
    BoardGame game(desc, 9001, 2600.f);
    ASSERT_TRUE(game.untilReady());
    const engine::Vec2 l = launcherPoint(game);
    game.touchBegan(engine::Vec2(l.x, l.y + 400.f));
    game.frames(3);
    const AimLine* line = game.board->getAimLine();
    ASSERT_TRUE(line->getDrawing());
    const auto& dots = line->getDots();
    ASSERT_EQ(static_cast<int>(dots.size()), AimLine::DOT_COUNT);
    EXPECT_GT(line->getShownDots(), 19);
    float lowestBubble = 1e9f;
    for (int c = 0; c < 11; ++c)
        if (game.board->cells().getBubble(0, c)) {
            lowestBubble = std::min(lowestBubble, game.board->getPosByRowAndCol(0, c).y);
        }
    for (int i = 0; i < AimLine::DOT_COUNT; ++i) {
        EXPECT_EQ(dots[static_cast<size_t>(i)]->isVisible(), i < line->getShownDots()) << "dot " << i;
        if (i < line->getShownDots()) {
            EXPECT_LT(dots[static_cast<size_t>(i)]->getPosition().y, lowestBubble) << "dot " << i;
        }
    }
    EXPECT_TRUE(line->getLanding().inGrid());
    game.touchEnded(engine::Vec2(l.x, l.y + 400.f));
}

TEST(Launcher, TheAimLineStopsThirtyFivePixelsBelowTheTopPanel) {
    // A shot aimed straight up at a field far above: the dots climb until the next one would be
    // higher than 35 pixels below the HUD's top panel, whatever the panel's height, every frame
    // of the creeping offset.
    const float panels[] = {1400.f, 1700.f, 1900.f};
    for (float panel : panels) {
        LevelDesc desc;
        desc.rows = {"RRBBGGRRBBG"};
        BoardGame game(desc, 9001, 2600.f);
        game.layer->topPanelHeight = panel;
        ASSERT_TRUE(game.untilReady()) << panel;
        const engine::Vec2 l = launcherPoint(game);
        game.touchBegan(engine::Vec2(l.x, l.y + 400.f));
        const AimLine* line = game.board->getAimLine();
        const float limit = 2600.f - panel - 35.f;
        for (int frame = 0; frame < 30; ++frame) {
            game.frames(1);
            ASSERT_TRUE(line->getDrawing()) << panel;
            ASSERT_GT(line->getShownDots(), 0) << panel;
            float highest = -1e9f;
            for (int i = 0; i < line->getShownDots(); ++i)
                highest = std::max(highest, line->getDots()[static_cast<size_t>(i)]->getPosition().y);
            EXPECT_LE(highest, limit + 0.01f) << panel << " frame " << frame;
            EXPECT_GT(highest, limit - AimLine::DOT_SPACING - 0.01f) << panel << " frame " << frame;
        }
        game.touchEnded(engine::Vec2(l.x, l.y + 400.f));
    }
}

TEST(Launcher, AShotsCentreIsReflectedAtEveryWallItMeets) {
    // The play column is 720 wide and a shot's body 18 pixels in radius: its centre turns at 18
    // and 702, as often as the line needs (the aim line shows the first turn).
    struct Case {
        float x, expected;
        int bounces;
    } cases[] = {
        {360.f, 360.f, 0}, {18.f, 18.f, 0},   {712.f, 692.f, 1},   {8.f, 28.f, 1},
        {1390.f, 22.f, 2}, {-670.f, 698.f, 2}, {2080.f, 692.f, 3},
    };
    for (const Case& c : cases) {
        int bounces = -1;
        EXPECT_NEAR(AimLine::reflectAll(c.x, bounces), c.expected, 1e-3f) << c.x;
        EXPECT_EQ(bounces, c.bounces) << c.x;
        if (c.bounces <= 1) {
            EXPECT_NEAR(AimLine::reflectOnce(c.x), c.expected, 1e-3f) << c.x;
        }
    }
}

TEST(Launcher, ASecondFingerNeverAimsOrFires) {
    BoardGame game(smallLevel());
    ASSERT_TRUE(game.untilReady());
    const engine::Vec2 l = launcherPoint(game);
    game.touchBegan(l + engine::Vec2(0.f, 300.f), 1);
    EXPECT_FALSE(game.board->getAimLine()->getDrawing());
    game.touchEnded(l + engine::Vec2(0.f, 300.f), 1);
    EXPECT_EQ(game.layer->count("reduceBubble"), 0);
    // The first finger still works meanwhile.
    game.tap(l + engine::Vec2(0.f, 300.f), 0);
    EXPECT_EQ(game.layer->count("reduceBubble"), 1);
}

TEST(Launcher, ReloadMakesAWaitingBubbleOnlyWhileMoreThanOneShotIsLeft) {
    struct Case {
        int shotsBefore;
        bool waitingAfter;
    };
    const Case cases[] = {{3, true}, {2, false}};
    for (const Case& c : cases) {
        BoardGame game(smallLevel());
        ASSERT_TRUE(game.untilReady());
        game.layer->shotsLeft = c.shotsBefore;
        Circles* waiting = game.board->launcher().getWaitingBubble();
        game.fireAt(launcherPoint(game) + engine::Vec2(0.f, 300.f));
        EXPECT_EQ(game.board->launcher().getReadyBubble(), waiting) << c.shotsBefore;
        EXPECT_TRUE(game.board->launcher().isLauncherBusy());
        ASSERT_TRUE(game.until([&]() { return !game.board->launcher().isLauncherBusy(); }, 120));
        EXPECT_EQ(static_cast<bool>(game.board->launcher().getWaitingBubble()), c.waitingAfter) << c.shotsBefore;
        EXPECT_TRUE(game.board->launcher().getReadyBubble()->isJointed());
    }
}

TEST(Launcher, TheLastShotLeavesNoReadyBubbleAndStartsTheSettleCheck) {
    BoardGame game(smallLevel());
    ASSERT_TRUE(game.untilReady());
    game.layer->shotsLeft = 2;
    game.shootAndSettle(launcherPoint(game) + engine::Vec2(0.f, 300.f));
    ASSERT_TRUE(game.until([&]() { return !game.board->launcher().isLauncherBusy(); }, 120));
    EXPECT_FALSE(game.board->launcher().getWaitingBubble());
    game.fireAt(launcherPoint(game) + engine::Vec2(0.f, 300.f));
    EXPECT_EQ(game.layer->shotsLeft, 0);
    EXPECT_FALSE(game.board->launcher().getReadyBubble());
    // Once everything is at rest the play layer hears gameOver exactly once.
    ASSERT_TRUE(game.until([&]() { return game.layer->count("gameOver") > 0; }, 600));
    game.frames(120);
    EXPECT_EQ(game.layer->count("gameOver"), 1);
}

// The field can hang down onto the launcher. A bubble of the grid touching the ready bubble
// there (no shot yet) settles nothing and takes nothing from the launcher: the bubble keeps its
// body and its picture and can still be fired.
TEST(Launcher, AGridBubbleTouchingTheLauncherIsNoShotLanding) {
    BoardGame game(smallLevel());
    ASSERT_TRUE(game.untilReady());
    game.frames(60);
    Circles* ready = game.board->launcher().getReadyBubble();
    Circles* waiting = game.board->launcher().getWaitingBubble();
    ASSERT_TRUE(ready && waiting);
    const int grid = game.gridCount(), shots = game.layer->shotsLeft;
    // A bubble of the lowest row brought down onto it.
    Circles* low = game.at(1, 0);
    ASSERT_NE(low, nullptr);
    const b2Vec2 p = ready->GetBody()->GetPosition();
    low->GetBody()->SetTransform(b2Vec2(p.x, p.y + 1.3f), 0.f);
    game.frames(30);
    EXPECT_EQ(game.board->launcher().getReadyBubble(), ready);
    EXPECT_EQ(game.board->launcher().getWaitingBubble(), waiting);
    EXPECT_NE(ready->GetBody(), nullptr);
    EXPECT_TRUE(ready->getArmature() && ready->getArmature()->isVisible());
    EXPECT_EQ(game.gridCount(), grid);
    EXPECT_EQ(game.layer->shotsLeft, shots);
    // The launcher still fires it.
    game.frames(60);
    EXPECT_TRUE(game.shootAndSettle(launcherPoint(game) + engine::Vec2(0.f, 300.f)));
    EXPECT_EQ(game.layer->shotsLeft, shots - 1);
}

TEST(Launcher, TappingTheBaseSwapsTheReadyBubblesUnlessTheReadyOneIsASkill) {
    for (const bool fireball : {false, true}) {
        LevelDesc desc = smallLevel();
        desc.chances = {"hong", "lan"};
        BoardGame game(desc);
        ASSERT_TRUE(game.untilReady());
        Circles* ready = game.board->launcher().getReadyBubble();
        Circles* waiting = game.board->launcher().getWaitingBubble();
        if (fireball) ready->changeToSkill(SkillEffect::Fireball);
        game.frames(40); // the ready bubble's first half second: no swap starts
        game.tap(game.board->launcher().getLauncherSprite()->getPosition() + engine::Vec2(-40.f, 0.f));
        game.frames(40);
        if (fireball) {
            EXPECT_EQ(game.board->launcher().getReadyBubble(), ready);
            EXPECT_EQ(game.layer->count("musicSwitchBubble"), 0);
            continue;
        }
        EXPECT_EQ(game.layer->count("musicSwitchBubble"), 1);
        EXPECT_EQ(game.board->launcher().getReadyBubble(), waiting);
        EXPECT_EQ(game.board->launcher().getWaitingBubble(), ready);
        EXPECT_FALSE(game.board->launcher().isLauncherBusy());
        EXPECT_NEAR(waiting->getArmature()->getPositionX(), game.board->launcher().getReadyPos(1).x, 0.5f);
        EXPECT_FLOAT_EQ(waiting->getArmature()->getScale(), 1.0f);
        EXPECT_FLOAT_EQ(ready->getArmature()->getScale(), 0.7f);
    }
}

// A HUD slot whose effect loads nothing would take a use and fire a plain bubble.
TEST(Launcher, EveryHudSkillLoadsItsSpecialIntoTheReadyBubble) {
    for (const SkillSlotRow& slot : SkillTable::HUD) {
        SCOPED_TRACE("HUD slot " + std::to_string(slot.slot));
        BoardGame game(smallLevel());
        ASSERT_TRUE(game.untilReady());
        Circles* ready = game.board->launcher().getReadyBubble();
        ASSERT_TRUE(ready->changeToSkill(slot.effect));
        EXPECT_TRUE(ready->flags().IsSkill);
        const int specials = ready->flags().IsZhaDan + ready->flags().IsHuoQiu + ready->flags().IsCaiQiu;
        EXPECT_LE(specials, 1) << "one special at a time";
    }
    for (const SkillSlotRow& booster : SkillTable::BOOSTERS) {
        BoardGame game(smallLevel());
        ASSERT_TRUE(game.untilReady());
        EXPECT_FALSE(game.board->launcher().getReadyBubble()->changeToSkill(booster.effect)) << "booster " << booster.slot;
        EXPECT_FALSE(game.board->launcher().getReadyBubble()->flags().IsSkill);
    }
}

TEST(Launcher, ATouchSpeedsTheOpeningScrollUpUntilTheFingerLifts) {
    LevelDesc desc;
    desc.firstRow = 25;
    desc.rows = {"RRBBGGRRBB"};
    desc.cells = {{"hong", 0, 0}};
    BoardGame game(desc);
    game.frames(2);
    ASSERT_FALSE(game.board->getMovePlan()->introDone);
    EXPECT_FLOAT_EQ(game.board->getMovePlan()->step, 0.3f);
    game.touchBegan(engine::Vec2(360.f, 900.f));
    EXPECT_FLOAT_EQ(game.board->getMovePlan()->step, 0.3f * 5.5f);
    game.touchEnded(engine::Vec2(360.f, 900.f));
    EXPECT_FLOAT_EQ(game.board->getMovePlan()->step, MovePlanLayer::BASE_STEP);
    EXPECT_EQ(game.layer->count("reduceBubble"), 0);
}

} // namespace

namespace {

TEST(Launcher, ReadyBubblesComeEvenWithoutAUsableChanceList) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        std::vector<std::string> chances;
        std::string expected;
    };
    const Case cases[] = {
        {"empty list: a kind hanging on the board", {"GGGGGGGGGGG"}, {}, "lv"},
        {"no existing kind: a kind hanging on the board", {"GGGGGGGGGGG"}, {"nosuchkind"}, "lv"},
        {"empty list, empty board: the first ordinary kind", {}, {}, "hong"},
        {"unknown entries are left out", {"GGGGGGGGGGG"}, {"nosuchkind", "lan"}, "lan"},
    };
    for (const Case& c : cases) {
        LevelDesc desc;
        desc.rows = c.rows;
        desc.chances = c.chances;
        BoardGame game(desc);
        ASSERT_TRUE(game.untilReady()) << c.what;
        EXPECT_EQ(game.board->launcher().getReadyBubble()->getKey(), c.expected) << c.what;
        EXPECT_EQ(game.board->launcher().getWaitingBubble()->getKey(), c.expected) << c.what;
    }
}

TEST(Launcher, NewReadyKindsPreferTheKindsHangingNearTheBottom) {
    // Blue only in row 0; red in the eight rows above the first empty row (row 10).
    LevelDesc desc;
    desc.rows = {"BBBBBBBBBBB"};
    for (int r = 1; r < 10; ++r) desc.rows.push_back(r % 2 ? "RRRRRRRRRR" : "RRRRRRRRRRR");
    desc.chances = {"lan", "hong"};
    for (int attempt = 0; attempt < 3; ++attempt) {
        BoardGame game(desc);
        ASSERT_TRUE(game.untilReady());
        EXPECT_EQ(game.board->launcher().getReadyBubble()->getKey(), "hong");
        EXPECT_EQ(game.board->launcher().getWaitingBubble()->getKey(), "hong");
    }
}

} // namespace

TEST(Launcher, AChallengesOrderBringsTheSameBubblesWhateverTheRandomSourceSays) {
    // Three kinds hang in the rows the launcher draws from; each reload draws two bubbles.
    LevelDesc desc;
    desc.rows = {"RRBBGGRRBBG", "BBGGRRBBGG"};
    auto loads = [&](uint32_t seed, std::vector<std::string> replay, uint32_t& after) {
        engine::Random::seed(seed);
        LaunchOrder::beginAttempt(std::move(replay));
        BoardGame game(desc);
        EXPECT_TRUE(game.untilReady());
        std::vector<std::string> kinds;
        for (int i = 0; i < 12; ++i) {
            game.board->launcher().initReadyBubble();
            kinds.push_back(game.board->launcher().getReadyBubble()->getKey());
            kinds.push_back(game.board->launcher().getWaitingBubble()->getKey());
        }
        after = engine::Random::nextInt31();
        return kinds;
    };
    uint32_t afterFirst = 0, afterOther = 0, afterReplay = 0;
    const std::vector<std::string> first = loads(1, {}, afterFirst);
    const std::vector<std::string> recorded = LaunchOrder::record();
    const std::vector<std::string> other = loads(77, {}, afterOther);
    ASSERT_NE(first, other) << "two seeds, two orders: the test would show nothing";
    // The recorded order, played back on another seed: the same bubbles (after the two the board
    // drew before the reloads), and the random source drawn exactly as often as without it.
    const std::vector<std::string> replayed = loads(77, recorded, afterReplay);
    EXPECT_EQ(replayed, first);
    EXPECT_EQ(afterReplay, afterOther);
    // A kind the launcher may not load now is left to the draw.
    std::vector<std::string> foreign(recorded.size(), "zi");
    uint32_t afterForeign = 0;
    EXPECT_EQ(loads(77, foreign, afterForeign), other);
    LaunchOrder::beginAttempt();
}

TEST(Launcher, InARaceBothSidesLoadTheRacesBubblesWhateverElseTheirGamesDraw) {
    // The player's game and the bot's draw from the game's source for other things too (falling
    // bubbles, fluff balls): here one side draws a few numbers more between its reloads.
    LevelDesc desc;
    desc.rows = {"RRBBGGRRBBG", "BBGGRRBBGG"};
    auto loads = [&](uint32_t sourceSeed, uint32_t raceSeed, int extraDraws, uint32_t& after) {
        engine::Random::seed(sourceSeed);
        LaunchOrder::beginAttempt();
        if (raceSeed != 0) LaunchOrder::drawFromOwnStream(raceSeed);
        BoardGame game(desc);
        EXPECT_TRUE(game.untilReady());
        std::vector<std::string> kinds;
        for (int i = 0; i < 12; ++i) {
            for (int d = 0; d < extraDraws; ++d) engine::Random::nextInt31();
            game.board->launcher().initReadyBubble();
            kinds.push_back(game.board->launcher().getReadyBubble()->getKey());
            kinds.push_back(game.board->launcher().getWaitingBubble()->getKey());
        }
        after = engine::Random::nextInt31();
        return kinds;
    };
    uint32_t a = 0, b = 0, c = 0, plain = 0;
    const std::vector<std::string> player = loads(5, 4242, 0, a);
    const std::vector<std::string> bot = loads(9, 4242, 3, b);
    EXPECT_EQ(player, bot);
    EXPECT_NE(loads(5, 4243, 0, c), player) << "another race, other bubbles";
    // Without a race the same source draws the old way; the race draws from the source exactly
    // as often (its stream replaces the pick, not the draw).
    const std::vector<std::string> unraced = loads(5, 0, 0, plain);
    EXPECT_NE(unraced, player);
    EXPECT_EQ(plain, a);
    LaunchOrder::beginAttempt();
}
