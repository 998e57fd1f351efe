#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <algorithm>
#include <limits>

#include "board/BoardTestSupport.h"
#include "board/CircleMapLayer.h"
#include "board/Circles.h"
#include "data/QuorbelCSVData.h"
#include "board/GatherCircle.h"
#include "board/MaoQiuDown.h"
#include "board/RemoveProb.h"

using board_test::BoardGame;
using board_test::LevelDesc;

namespace {

BUBBLE_DATA kind(const std::string& key) { return QuorbelCSVData::SharedBubbleDate()->GetBubbleDateByKey(key); }

/// A ready board of the given rows (no shots fired).
struct Board {
    explicit Board(std::vector<std::string> rows) : game(desc(std::move(rows))) { game.untilReady(); }
    static LevelDesc desc(std::vector<std::string> rows) {
        LevelDesc s;
        s.rows = std::move(rows);
        return s;
    }
    RemoveProb* rules() const { return game.board->getRemoveProb(); }
    Circles* at(int r, int c) const { return game.at(r, c); }
    /// Settles a bubble of `key` at a cell, as a shot would, and runs its match check.
    Circles* settle(const std::string& key, RowCol cell) {
        Circles* b = rules()->fixationNewBubble(kind(key), cell);
        game.board->setContactCell(engine::Vec2(static_cast<float>(cell.row), static_cast<float>(cell.col)));
        rules()->execClearBubble(b);
        rules()->FallBall(rules()->checkFallBubble());
        return b;
    }
    BoardGame game;
};

TEST(RemoveProb, TheGroupSearchIsBreadthFirstInNeighbourOrder) {
    // A red chain: (0,0)-(0,1)-(0,2), then down through (1,1) to (2,1) and (2,2); a blue and a
    // lone red elsewhere.
    Board b({
        "RRRB.....R.",
        ".R........",
        ".RR........",
    });
    const std::vector<RowCol> group = b.rules()->findSameBubble(b.at(0, 1));
    // From (0, 1): its neighbours left, right, below; then (1, 1)'s below-diagonal neighbours.
    const std::vector<RowCol> expected = {{0, 1}, {0, 0}, {0, 2}, {1, 1}, {2, 1}, {2, 2}};
    EXPECT_EQ(group, expected);
    EXPECT_EQ(b.rules()->findSameBubble(b.at(0, 9)), std::vector<RowCol>{RowCol(0, 9)});
}

TEST(RemoveProb, ExactlyThreeMatchTwoDoNot) {
    struct Case {
        std::vector<std::string> rows;
        RowCol shot;
        int popped;
    };
    const Case cases[] = {
        {{"RR.BBBBBBBB"}, {0, 2}, 3},    // itself and two neighbours
        {{"R..BBBBBBBB"}, {0, 1}, 0},    // itself and one
        {{"RR.RBBBBBBB"}, {0, 2}, 4},
    };
    for (const Case& c : cases) {
        Board b(c.rows);
        b.game.layer->clearCalls();
        b.settle("hong", c.shot);
        EXPECT_EQ(b.game.layer->count("sureRemoveBubble"), c.popped) << c.rows[0];
        const auto combos = b.game.layer->callsNamed("gameComb");
        ASSERT_EQ(combos.size(), 1u);
        EXPECT_EQ(combos[0].value, c.popped ? 1 : 0);
        EXPECT_EQ(b.game.layer->count("musicShotNotRemove"), c.popped ? 0 : 1);
        if (!c.popped) {
            EXPECT_NE(b.at(c.shot.row, c.shot.col), nullptr);
        }
    }
}

TEST(RemoveProb, TheComboCountsClearingShotsInARow) {
    Board b({"RR.GG.YY.BB"});
    b.settle("hong", {0, 2});
    b.settle("lv", {0, 5});
    b.settle("lan", {1, 0}); // touches nothing blue: clears nothing
    b.settle("huang", {0, 8});
    std::vector<int> combos;
    for (const auto& c : b.game.layer->callsNamed("gameComb")) combos.push_back(c.value);
    EXPECT_EQ(combos, (std::vector<int>{1, 2, 0, 1}));
}

TEST(RemoveProb, TheSupportSearch) {
    Board b({
        "B.B........",
        "B.........",
        ".G.R......",
        "..........",
    });
    // (2, 1) hangs from (1, 0); (2, 3) hangs from nothing.
    EXPECT_EQ(b.rules()->checkFallBubble(), std::vector<RowCol>{RowCol(2, 3)});
    // A bubble waiting for removal holds nothing up.
    b.at(1, 0)->setIsWaitRemove(true);
    EXPECT_EQ(b.rules()->checkFallBubble(), (std::vector<RowCol>{{1, 0}, {2, 1}, {2, 3}}));
    b.at(1, 0)->setIsWaitRemove(false);
    // With row 0 gone everything live falls.
    b.at(0, 0)->setIsRemoving(true);
    b.at(0, 2)->setIsWaitRemove(true);
    EXPECT_EQ(b.rules()->checkFallBubble(), (std::vector<RowCol>{{1, 0}, {2, 1}, {2, 3}}));
}

/// What no longer hangs, found the plain way: a search from the live bubbles of row 0 over live
/// neighbours; everything live when row 0 has none.
std::vector<RowCol> fallenByFullSearch(const Board& b) {
    auto live = [&](int r, int c) {
        const Circles* x = isGridCell(r, c) ? b.at(r, c) : nullptr;
        return x && !x->getIsWaitRemove() && !x->getIsRemoving();
    };
    std::vector<std::vector<bool>> seen(GRID_ROW_COUNT, std::vector<bool>(GRID_COL_COUNT, false));
    std::vector<RowCol> open;
    for (int c = 0; c < gridRowLength(0); ++c)
        if (live(0, c)) {
            seen[0][static_cast<size_t>(c)] = true;
            open.emplace_back(0, c);
        }
    std::vector<RowCol> fallen;
    if (open.empty()) {
        for (int r = 0; r < GRID_ROW_COUNT; ++r)
            for (int c = 0; c < gridRowLength(r); ++c)
                if (live(r, c)) fallen.emplace_back(r, c);
        return fallen;
    }
    while (!open.empty()) {
        const RowCol at = open.back();
        open.pop_back();
        const int d = at.row % 2 ? at.col + 1 : at.col - 1;
        for (const RowCol n : {RowCol(at.row, at.col - 1), RowCol(at.row, at.col + 1), RowCol(at.row - 1, at.col),
                               RowCol(at.row + 1, at.col), RowCol(at.row - 1, d), RowCol(at.row + 1, d)}) {
            if (!live(n.row, n.col) || seen[static_cast<size_t>(n.row)][static_cast<size_t>(n.col)]) continue;
            seen[static_cast<size_t>(n.row)][static_cast<size_t>(n.col)] = true;
            open.push_back(n);
        }
    }
    for (int r = 0; r < GRID_ROW_COUNT; ++r)
        for (int c = 0; c < gridRowLength(r); ++c)
            if (b.at(r, c) && !seen[static_cast<size_t>(r)][static_cast<size_t>(c)]) fallen.emplace_back(r, c);
    return fallen;
}

TEST(RemoveProb, TheSupportSearchFromADeepFullRowFindsWhatTheWholeSearchFinds) {
    // Full rows with a few holes, then a long run of cells taken away, put back, marked as
    // leaving and let fall at random: the search that starts below a full row must always give
    // the whole search's answer, in the same order; the board's bottom row follows every change.
    std::vector<std::string> rows;
    for (int r = 0; r < 16; ++r) {
        std::string row(static_cast<size_t>(gridRowLength(r)), 'R');
        for (size_t c = 0; c < row.size(); ++c) row[c] = "RBGY"[(c / 2 + static_cast<size_t>(r)) % 4];
        if (r % 5 == 3) row[static_cast<size_t>(r) % row.size()] = '.';
        rows.push_back(row);
    }
    Board b(rows);
    CircleMapLayer* board = b.game.board;
    std::vector<std::pair<RowCol, engine::RefPtr<Circles>>> taken;
    unsigned seed = 12345;
    auto next = [&](unsigned n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    int deepCuts = 0;
    for (int step = 0; step < 400; ++step) {
        const int r = static_cast<int>(next(16));
        const int c = static_cast<int>(next(static_cast<unsigned>(gridRowLength(r))));
        Circles* at = b.at(r, c);
        switch (next(4)) {
        case 0:
        case 1:
            if (at) {
                taken.emplace_back(RowCol(r, c), at);
                board->cells().clearGridCell(r, c);
            }
            break;
        case 2:
            if (!taken.empty()) {
                const size_t i = next(static_cast<unsigned>(taken.size()));
                if (!b.at(taken[i].first.row, taken[i].first.col)) board->cells().placeBubble(taken[i].second.get(), taken[i].first);
                taken.erase(taken.begin() + static_cast<long>(i));
            }
            break;
        default:
            if (at && next(3) == 0) at->setIsWaitRemove(true);
            break;
        }
        const std::vector<RowCol> expected = fallenByFullSearch(b);
        ASSERT_EQ(b.rules()->checkFallBubble(), expected) << "step " << step;
        int bottom = -1;
        for (int row = 0; row < GRID_ROW_COUNT; ++row)
            for (int col = 0; col < gridRowLength(row); ++col)
                if (b.at(row, col)) bottom = row;
        ASSERT_EQ(board->cells().getBottomRow(), bottom) << "step " << step;
        deepCuts += board->cells().getHangingCutRow() > 0;
        // Usually what fell leaves the grid, as it does in play; now and then it stays a while.
        if (next(4) != 0)
            for (const RowCol& cell : expected) {
                taken.emplace_back(cell, b.at(cell.row, cell.col));
                board->cells().clearGridCell(cell.row, cell.col);
            }
    }
    EXPECT_GT(deepCuts, 50); // the search did start below the ceiling
}

TEST(RemoveProb, CutOffSpecialKindsVanishWhileOrdinaryBubblesFall) {
    // Everything below row 0 hangs from the reds at (0, 4), (0, 5).
    Board b({
        "....RR.....",
        "..AKHG....",
    });
    b.game.layer->clearCalls();
    b.settle("hong", {0, 3});
    // The three reds pop; below them: air, rock and black hole vanish (their pops are counted),
    // the green falls as a loose body.
    std::vector<std::string> removed;
    for (const auto& c : b.game.layer->callsNamed("sureRemoveBubble")) removed.push_back(c.key);
    EXPECT_EQ(std::count(removed.begin(), removed.end(), "hong"), 3);
    EXPECT_EQ(std::count(removed.begin(), removed.end(), "kongqi"), 1);
    EXPECT_EQ(std::count(removed.begin(), removed.end(), "shitou"), 1);
    EXPECT_EQ(std::count(removed.begin(), removed.end(), "heidong"), 1);
    EXPECT_EQ(std::count(removed.begin(), removed.end(), "lv"), 0);
    EXPECT_EQ(b.game.gridCount(), 0);
}

TEST(RemoveProb, RocksGoWithOrdinaryPopsOnly) {
    // Rock at (1, 1) hangs on (0, 1) and (0, 2) and touches the reds at (1, 0), (2, 0) and (2,1).
    // A second rock at (1, 8) touches only air bubbles.
    Board b({
        "BBBBBBBBBBB",
        "RK......AK",
        "RR.......A",
    });
    b.game.layer->clearCalls();
    b.settle("hong", {3, 0});
    b.game.frames(40);
    int rockSounds = b.game.layer->count("musicRockRemove");
    EXPECT_EQ(rockSounds, 1);
    EXPECT_EQ(b.at(1, 1), nullptr);
    // Popping the air bubbles (a special kind) leaves their rock.
    b.rules()->removeBubble(b.at(1, 8));
    b.rules()->removeBubble(b.at(2, 9));
    b.game.frames(40);
    EXPECT_NE(b.at(1, 9), nullptr);
    EXPECT_EQ(b.game.layer->count("musicRockRemove"), 1);
}

TEST(RemoveProb, ALongChainPopsFromTheShotOutward007SecondsApart) {
    Board b({"BBBBBBBBBBB", "RRRRR....."});
    b.game.layer->clearCalls();
    b.settle("hong", {1, 5});
    b.game.frames(40);
    const auto pops = b.game.layer->callsNamed("addScore");
    ASSERT_EQ(pops.size(), 6u);
    const std::vector<RowCol> order = {{1, 5}, {1, 4}, {1, 3}, {1, 2}, {1, 1}, {1, 0}};
    for (size_t i = 0; i < pops.size(); ++i) {
        EXPECT_EQ(pops[i].cell, order[i]);
        if (i) {
            EXPECT_NEAR(pops[i].timeMs - pops[0].timeMs, 70.0 * static_cast<double>(i), 1000.0 / 60.0);
        }
    }
}

TEST(RemoveProb, RemovingABubbleTwiceSchedulesOneRemoval) {
    Board b({"RBBBBBBBBBB"});
    b.game.layer->clearCalls();
    Circles* red = b.at(0, 0);
    engine::RefPtr<Circles> keep(red);
    red->flags().IRemoveIndex = 10;
    red->removeBubble();
    red->removeBubble();
    EXPECT_EQ(b.game.layer->count("sureRemoveBubble"), 1);
    b.game.frames(41); // 0.683 s
    EXPECT_EQ(b.game.layer->count("addScore"), 0);
    b.game.frames(2);  // 0.717 s: the pop starts 0.7 s after removeBubble
    EXPECT_EQ(b.game.layer->count("addScore"), 1);
}

TEST(RemoveProb, FluffBallsGrowOnPopsAndShrinkOnMisses) {
    Board b({"RR.GG.YY.BB"});
    GatherCircle* jars = b.game.board->getGatherCircle();
    ASSERT_NE(jars, nullptr);
    // With free slots a popping shot always adds a new blue ball.
    for (int i = 0; i < GatherCircle::SLOT_COUNT; ++i) jars->addMaoQiuBall();
    for (int s = 0; s < GatherCircle::SLOT_COUNT; ++s) {
        ASSERT_NE(jars->getSlot(s), nullptr);
        EXPECT_EQ(jars->getSlot(s)->getlevel(), 1);
    }
    // All red: a pop changes nothing, a miss removes one red ball.
    for (int s = 0; s < GatherCircle::SLOT_COUNT; ++s) jars->getSlot(s)->changeToHong();
    jars->addMaoQiuBall();
    int red = 0;
    for (int s = 0; s < GatherCircle::SLOT_COUNT; ++s) red += jars->getSlot(s)->getlevel() == 3;
    EXPECT_EQ(red, 6);
    jars->deleteMaoQiu();
    int left = 0;
    for (int s = 0; s < GatherCircle::SLOT_COUNT; ++s) left += jars->getSlot(s) != nullptr;
    EXPECT_EQ(left, 5);
    EXPECT_EQ(b.game.layer->count("musicMaoRemove"), 1);
}

TEST(RemoveProb, FluffHitsScoreMoreEachTime) {
    struct Case {
        int level, combo;
        std::vector<int> points; // hits 1..4
    };
    const Case cases[] = {
        {1, 0, {10, 20, 30, 80}},
        {1, 5, {25, 50, 75, 200}},
        {2, 0, {25, 50, 75, 200}},
        {3, 4, {50, 100, 150, 400}},
        {3, 5, {100, 200, 300, 800}},
    };
    for (const Case& c : cases) {
        const int base = MaoQiuDown::basePoints(c.level, c.combo);
        for (int n = 1; n <= 4; ++n)
            EXPECT_EQ(MaoQiuDown::hitPoints(n, base), c.points[n - 1])
                << "level " << c.level << " combo " << c.combo << " hit " << n;
        // A bubble that keeps striking balls (perched on one) is paid for its first hits only.
        const int last = MaoQiuDown::SCORING_HITS;
        EXPECT_EQ(MaoQiuDown::hitPoints(last, base), last * base * 2);
        for (int n : {last + 1, last + 2, 1000000, std::numeric_limits<int>::max()})
            EXPECT_EQ(MaoQiuDown::hitPoints(n, base), 0) << n;
    }

    // The count lives on the bubble: one ball struck four times by the same bubble.
    Board b({"RR.GG.YY.BB"});
    GatherCircle* jars = b.game.board->getGatherCircle();
    jars->addMaoQiuBall();
    MaoQiuDown* ball = nullptr;
    for (int s = 0; s < GatherCircle::SLOT_COUNT && !ball; ++s) ball = jars->getSlot(s);
    b.game.layer->clearCalls();
    for (int i = 0; i < 4; ++i) ball->addScore(b.at(0, 0));
    std::vector<int> got;
    for (const auto& c : b.game.layer->callsNamed("addBigScore")) got.push_back(c.value);
    EXPECT_EQ(got, (std::vector<int>{10, 20, 30, 80}));
}

} // namespace

namespace {

TEST(RemoveProb, LevelCompleteDropsEverythingAndThrowsTheLeftoverShots) {
    Board b({"RRBBGGYYRRB", "BBGGYYRRBB", "GGYYRRBBGG."});
    b.game.layer->shotsLeft = 3;
    b.game.layer->clearCalls();
    b.rules()->completiong();
    EXPECT_TRUE(b.game.board->isLevelComplete());
    EXPECT_TRUE(b.rules()->isCompleted());
    EXPECT_EQ(b.game.layer->count("musicComplete"), 1);
    EXPECT_EQ(b.game.gridCount(), 0); // the top row pops, everything else falls
    EXPECT_FALSE(b.game.board->launcher().getReadyBubble());
    EXPECT_FALSE(b.game.board->launcher().getWaitingBubble());
    b.rules()->completiong(); // once only
    EXPECT_EQ(b.game.layer->count("musicComplete"), 1);

    // One leftover shot every 0.1 s, each costing a shot.
    ASSERT_TRUE(b.game.until([&]() { return b.game.layer->count("musicShotLaveBubble") == 3; }, 120));
    const auto thrown = b.game.layer->callsNamed("reduceBubble");
    ASSERT_EQ(thrown.size(), 3u);
    EXPECT_NEAR(thrown[1].timeMs - thrown[0].timeMs, 100.0, 1000.0 / 60.0);
    EXPECT_NEAR(thrown[2].timeMs - thrown[1].timeMs, 100.0, 1000.0 / 60.0);
    EXPECT_EQ(b.game.layer->shotsLeft, 0);
    // When everything has come down the play layer hears gameOver once.
    ASSERT_TRUE(b.game.until([&]() { return b.game.layer->count("gameOver") > 0; }, 1200));
    b.game.frames(60);
    EXPECT_EQ(b.game.layer->count("gameOver"), 1);
    EXPECT_EQ(b.game.bubbleBodyCount(), 0);
}


// A falling bubble that drops dead centre onto a fluff ball can keep bouncing there, never at
// rest and never in a jar. The level still ends, and the bubble's hits stop paying after a few.
TEST(RemoveProb, ABubblePerchedOnAFluffBallCannotHoldUpTheEndNorScoreWithoutEnd) {
    Board b({"RRBBGGYYRRB", "BBGGYYRRBB"});
    GatherCircle* jars = b.game.board->getGatherCircle();
    for (int i = 0; i < GatherCircle::SLOT_COUNT; ++i) jars->addMaoQiuBall();
    MaoQiuDown* ball = jars->getSlot(0);
    ASSERT_NE(ball, nullptr);
    const engine::Vec2 top = GatherCircle::slotPosition(0);
    // Cut loose as a fall does, then held straight above the ball's centre, at rest.
    engine::RefPtr<Circles> keep(b.at(1, 0));
    Circles* perched = keep.get();
    ASSERT_NE(perched, nullptr);
    b.game.board->cells().removeFromBoardBubbles(perched);
    b.game.board->cells().clearGridCell(1, 0);
    perched->fallBubble();
    b2Body* body = perched->GetBody();
    ASSERT_NE(body, nullptr);
    body->SetTransform(b2Vec2(top.x * PTM_SCALE, top.y * PTM_SCALE + 1.6f), 0.f);
    body->SetLinearVelocity(b2Vec2(0.f, 0.f));
    body->SetAngularVelocity(0.f);
    b.game.layer->shotsLeft = 0;
    b.game.layer->clearCalls();
    b.rules()->completiong();
    // It ends within the time a stuck bubble is given, plus the settle checks.
    EXPECT_TRUE(b.game.until([&]() { return b.game.layer->count("gameOver") > 0; },
                             static_cast<int>(Circles::LOOSE_SECONDS * 60.f) + 240));
    EXPECT_GT(perched->flags().Num, MaoQiuDown::SCORING_HITS) << "the fixture no longer perches a bubble";
    EXPECT_EQ(b.game.bubbleBodyCount(), 0);
    // What it earned on the ball: its first hits only.
    int paid = 0, most = 0;
    for (const auto& c : b.game.layer->callsNamed("addBigScore")) paid += c.value;
    for (int n = 1; n <= MaoQiuDown::SCORING_HITS; ++n) most += MaoQiuDown::hitPoints(n, MaoQiuDown::basePoints(1, 0));
    const int jarsAtMost = 21 * 1000; // every other bubble in the best jar
    EXPECT_LE(paid, most + jarsAtMost);
}

TEST(RemoveProb, TheFinishingSequenceCountsWhatItLetsGoNotWhatWasFalling) {
    // Left, greens hanging from the reds at (0, 0), (0, 1); right, a block only the finishing
    // sequence brings down.
    for (const bool cutFirst : {false, true}) {
        SCOPED_TRACE(cutFirst ? "the last shot cut the greens loose" : "nothing in the air");
        Board b({
            "RR.....BYBY",
            "GGG....YBYB",
        });
        b.game.layer->shotsLeft = 2;
        if (cutFirst) b.settle("hong", {0, 2}); // the reds pop, the greens fall
        b.game.layer->clearCalls();
        b.rules()->completiong();
        ASSERT_TRUE(b.game.until([&]() { return b.game.layer->count("gameOver") > 0; }, 1200));
        int after = 0; // every jar and fluff point from the goal on
        for (const auto& c : b.game.layer->callsNamed("addBigScore")) after += c.value;
        EXPECT_GT(b.rules()->getFinishPoints(), 0);
        if (cutFirst)
            EXPECT_LT(b.rules()->getFinishPoints(), after) << "the greens landed meanwhile: play, not finish";
        else
            EXPECT_EQ(b.rules()->getFinishPoints(), after);
    }
}

TEST(RemoveProb, TheLevelsFinishSaysWhatTheFallingBoardAndTheLeftoverShotsPay) {
    // The same board, finished with shots left, under the finishes a level may give: without
    // one every bubble and thrown ball scores by its jar; "FallPercent" scales what the board's
    // bubbles earn; "ShotPoints" pays each leftover shot as it is thrown, and the ball then
    // earns nothing where it lands.
    struct Case {
        const char* finish;
        int shotsLeft;
        std::vector<int> jarValues; // what a jar pop-up may show
        int shotPoints;             // each thrown shot's own pop-up (0: none)
    };
    const std::vector<Case> cases = {
        {"", 2, {1000, 500, 200}, 0},
        {R"({"FallPercent": 50})", 0, {500, 250, 100}, 0},
        {R"({"ShotPoints": 700, "FallPercent": 0})", 3, {}, 700},
        {R"({"ShotPoints": 300, "FallPercent": 20})", 2, {200, 100, 40}, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(*c.finish ? c.finish : "no finish of its own");
        LevelDesc desc = Board::desc({"RRBBGGYYRRB", "BBGGYYRRBB"});
        desc.finish = c.finish;
        BoardGame game(desc);
        game.untilReady();
        RemoveProb* rules = game.board->getRemoveProb();
        game.layer->shotsLeft = c.shotsLeft;
        game.layer->clearCalls();
        rules->completiong();
        ASSERT_TRUE(game.until([&]() { return game.layer->count("gameOver") > 0; }, 1200));
        EXPECT_EQ(game.layer->shotsLeft, 0);
        EXPECT_GE(game.layer->count("musicBubbleDownToBucket"), 10) << "the board fell into the jars";
        int paid = 0, shotPopUps = 0;
        for (const auto& call : game.layer->callsNamed("addBigScore")) {
            paid += call.value;
            const bool jar = std::find(c.jarValues.begin(), c.jarValues.end(), call.value) != c.jarValues.end();
            if (!jar && c.shotPoints && call.value == c.shotPoints) {
                ++shotPopUps;
            } else {
                EXPECT_TRUE(jar) << call.value << " is no jar's share here";
            }
        }
        EXPECT_EQ(shotPopUps, c.shotPoints ? c.shotsLeft : 0);
        EXPECT_EQ(rules->getFinishPoints(), paid) << "all of it is the finish's";
        if (c.jarValues.empty()) {
            EXPECT_EQ(paid, c.shotsLeft * c.shotPoints);
        }
    }
}

} // namespace
