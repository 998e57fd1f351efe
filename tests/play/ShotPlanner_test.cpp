// The bot's look at the board: shots flown and played forward on a copy of the grid (BotGrid)
// against what the real board (real Box2D world, real shot resolver) does with the same shot.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../board/BoardTestSupport.h"
#include "board/BubbleGrid.h"
#include "board/CircleMapLayer.h"
#include "board/Circles.h"
#include "data/GameNumbers.h"
#include "bot/BotGrid.h"
#include "bot/ShotPlanner.h"

namespace {

using board_test::BoardGame;
using board_test::LevelDesc;

/// A board point on the line from the launcher at `angleDeg` (the touch the bot makes).
engine::Vec2 aimPoint(const CircleMapLayer* board, float angleDeg) {
    const float a = angleDeg * 3.14159265f / 180.f;
    return board->launcher().getReadyPos(1) + engine::Vec2(std::cos(a), std::sin(a)) * 300.f;
}

BotGrid::Shot readyShot(const CircleMapLayer* board) {
    BotGrid::Shot shot;
    shot.key = BotGrid::keyId(board->launcher().getReadyBubble()->getKey());
    shot.colour = board->launcher().getReadyBubble()->getColorNumber();
    return shot;
}

/// Fires at `angle` and waits until the shot, its pops, rocks, rows and falls are all over.
bool fireAndRest(BoardGame& g, float angle) {
    if (!g.shootAndSettle(aimPoint(g.board, angle))) return false;
    g.frames(90);
    return true;
}

/// Cells where the two grids differ, as text ("" when they agree).
std::string differences(const BotGrid& predicted, const BotGrid& real) {
    std::string out;
    for (int r = 0; r < GRID_ROW_COUNT; ++r)
        for (int c = 0; c < gridRowLength(r); ++c)
            if (predicted.at(r, c).key != real.at(r, c).key)
                out += " (" + std::to_string(r) + "," + std::to_string(c) + ")";
    return out;
}

TEST(ShotPlanner, ShotsSettleInTheCellsTheBotPredicts) {
    // Shots of kinds the field does not hold (nothing pops): each settles in the predicted cell,
    // straight ones, bank shots and shots into a cavity behind an overhang.
    const std::vector<std::vector<std::string>> fields = {
        {"RBGRBGRBGRB", "GRB.GRBGRB", "BGRB..GRBG", "RB...G.RB", "G.....R.B", ".R.......", "B.........."},
        {"RRBBGGRRBBG", "BB..GG..RR", "G....R....B", "..B....G..", "...R..."},
    };
    int checked = 0, banked = 0;
    for (const auto& rows : fields) {
        LevelDesc d;
        d.rows = rows;
        d.chances = {"zi", "qing", "cheng", "huang"};
        BoardGame g(d);
        ShotPlanner planner;
        for (int shot = 0; shot < 10; ++shot) {
            ASSERT_TRUE(g.untilReady());
            g.frames(20);
            BotGrid grid;
            grid.readBoard(*g.board, true);
            std::vector<ShotPlanner::Candidate> candidates;
            planner.sweep(grid, g.board->launcher().getReadyPos(1), readyShot(g.board), 0.5f, 8, candidates);
            // Every third well-aimed ending, a different one each shot.
            std::vector<const ShotPlanner::Candidate*> wide;
            for (const auto& c : candidates)
                if (c.angleHigh - c.angleLow >= 1.5f && c.flight.event == BotGrid::Event::Settle)
                    wide.push_back(&c);
            ASSERT_FALSE(wide.empty());
            const ShotPlanner::Candidate& c = *wide[static_cast<size_t>(shot * 3) % wide.size()];
            const float angle = 0.5f * (c.angleLow + c.angleHigh);
            ASSERT_TRUE(g.shootAndSettle(aimPoint(g.board, angle))) << angle;
            g.frames(5);
            BotGrid after;
            after.readBoard(*g.board, true);
            RowCol got;
            int added = 0;
            for (int r = 0; r < GRID_ROW_COUNT; ++r)
                for (int col = 0; col < gridRowLength(r); ++col)
                    if (after.occupied(RowCol(r, col)) && !grid.occupied(RowCol(r, col))) {
                        got = RowCol(r, col);
                        ++added;
                    }
            if (added != 1) continue; // three of a kind met and popped: not a settling test
            EXPECT_EQ(got, c.flight.cell)
                << "angle " << angle << " bounces " << c.flight.bounces << ": predicted " << c.flight.cell.row
                << "," << c.flight.cell.col << ", settled " << got.row << "," << got.col;
            ++checked;
            banked += c.flight.bounces > 0;
        }
    }
    EXPECT_GE(checked, 12);
    EXPECT_GE(banked, 2);
}

TEST(ShotPlanner, TheGridCopyFindsTheBoardsNearestFreeCell) {
    // Points all over the field and below it, on a scrolled board: the same cell, ties included
    // (points half way between two cells).
    LevelDesc d;
    d.rows = {"RBGRBGRBGRB", "GRB.GRBGRB", "BGRB..GRBG", "RB...G.RB", "G.....R.B"};
    d.firstRow = 0;
    BoardGame g(d);
    ASSERT_TRUE(g.untilReady());
    g.board->setScrollY(37.f);
    BotGrid grid;
    grid.readBoard(*g.board, true);
    int checked = 0;
    for (int y = 300; y <= 1300; y += 13)
        for (int x = -20; x <= 740; x += 17) {
            EXPECT_EQ(grid.nearestFree(x, y), g.board->nearestFreeCell(x, y)) << x << "," << y;
            ++checked;
        }
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c + 1 < gridRowLength(r); ++c) {
            const engine::Vec2 a = g.board->getPosByRowAndCol(r, c), b = g.board->getPosByRowAndCol(r, c + 1);
            const int x = static_cast<int>((a.x + b.x) / 2), y = static_cast<int>(a.y);
            EXPECT_EQ(grid.nearestFree(x, y), g.board->nearestFreeCell(x, y)) << x << "," << y;
        }
    g.board->setScrollY(0.f);
    EXPECT_GT(checked, 1000);
}

/// A seven-cell red gem (colour 1) around (2, 5) in a blue field, met from below by a
/// straight shot.
LevelDesc gemLevel(const std::string& shotKey) {
    LevelDesc d;
    d.rows = {"BBBBBBBBBBB", "BBBB..BBBB", "BBBB...BBBB", "BBBB..BBBB"};
    const RowCol main(2, 5);
    d.cells.push_back({"baoshi", main.row, main.col, 0, 1});
    std::vector<RowCol> parts;
    GetAround(main.row, main.col, parts);
    int i = 1;
    for (const RowCol& p : parts)
        d.cells.push_back({"baoshi", p.row, p.col, i++, 1});
    d.chances = {shotKey};
    return d;
}

TEST(ShotPlanner, ForwardPlayAgreesWithTheShotResolver) {
    struct Case {
        const char* name;
        LevelDesc desc;
        float angle;
        int goalItems; ///< red bubbles popped (the goal counted by the referee), -1: not checked
        BotGrid::Skill skill = BotGrid::Skill::None;
    };
    using Skill = BotGrid::Skill;
    auto level = [](std::vector<std::string> rows, std::string shot,
                    std::vector<LevelDesc::Cell> cells = {}) {
        LevelDesc d;
        d.rows = std::move(rows);
        d.chances = {std::move(shot)};
        d.cells = std::move(cells);
        d.goalKey = "hong";
        return d;
    };
    const Case cases[] = {
        {"a match pops", level({"BBBBBRBBBBB", "BBBBRBBBBB", "....R......"}, "hong"), 90.f, 4},
        {"no match settles", level({"BBBBBRBBBBB", "BBBBGBBBBB"}, "hong"), 90.f, 0},
        {"a holder's match drops what it held",
         level({"BBBBBRBBBBB", "....RR....", "...GGYGG...", "...YGGY...", "....GY....."}, "hong"), 60.f, -1},
        {"a rock beside a popped bubble is released, and what hung from it falls",
         level({"BBBBBBBBBBB", "BBBBKRBBBB", "....GKR....", "....GG....."}, "hong"), 80.f, -1},
        {"a bubble settling beside lightning clears its row",
         level({"BBBBBBBBBBB", "GGGGLGGGGG", "..........."}, "hong"), 90.f, 0},
        {"a shot into a black hole is swallowed", level({"BBBBBHBBBBB"}, "hong"), 90.f, 0},
        {"air lets the shot through and pops", level({"BBBBBBBBBBB", "BBBBBBBBBB", "....AA....."}, "hong"),
         90.f, 0},
        {"a gem met by its own colour breaks with its ring", gemLevel("hong"), 90.f, -1},
        {"a gem met by another colour takes it", gemLevel("lv"), 90.f, -1},
        {"a bomb clears around where it lands",
         level({"BBBBBBBBBBB", "RRRRRRRRRR", "GGGGGGGGGGG", "....Y......"}, "lan"), 95.f, -1, Skill::Bomb},
        {"a bomb goes off at the first air bubble it meets",
         level({"BBBBBBBBBBB", "RRRRRRRRRR", "GGGGGGGGGGG", "....AA....."}, "lan"), 90.f, -1, Skill::Bomb},
        {"a fireball burns through everything on its line",
         level({"BBBBBBBBBBB", "RRRRRRRRRR", "GGGGLGGGGGG", "YYYYYYYYYY", "BBBBBBBBBBB"}, "lan"), 100.f, -1,
         Skill::Fireball},
        {"a gem stops a fireball", gemLevel("lan"), 90.f, -1, Skill::Fireball},
        {"a gem's side stops a fireball", gemLevel("lan"), 98.6f, -1, Skill::Fireball},
        {"a rainbow takes the key it touches",
         level({"BBBBBRBBBBB", "RBBBRBBBBR", "BBRBBBRBBBR", "....R......"}, "lan"), 90.f, 8, Skill::Rainbow},
        {"a rainbow that touches air takes the air",
         level({"BBBBBBBBBBB", "BBABBBBABB", "....A.A...."}, "lan"), 90.f, 0, Skill::Rainbow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardGame g(c.desc);
        ASSERT_TRUE(g.untilReady());
        g.frames(20);
        BotGrid grid;
        grid.readBoard(*g.board, true);
        const engine::Vec2 from = g.board->launcher().getReadyPos(1);
        BotGrid::Shot shot = readyShot(g.board);
        shot.skill = c.skill;
        Circles* ready = g.board->launcher().getReadyBubble();
        if (c.skill == Skill::Bomb) ready->changeToSkill(SkillEffect::Bomb);
        if (c.skill == Skill::Fireball) ready->changeToSkill(SkillEffect::Fireball);
        if (c.skill == Skill::Rainbow) ready->changeToSkill(SkillEffect::Rainbow);
        const BotGrid::Flight flight = grid.fly(from, c.angle, 8, c.skill);
        ASSERT_TRUE(c.skill == Skill::Fireball || flight.event != BotGrid::Event::None);
        BotGrid predicted;
        predicted.assign(grid);
        BotGrid::Goal goal;
        goal.type = 1;
        goal.key = BotGrid::keyId("hong");
        const BotGrid::Outcome o = predicted.play(shot, flight, goal, from, c.angle);

        ASSERT_TRUE(fireAndRest(g, c.angle));
        BotGrid real;
        real.readBoard(*g.board, true);
        EXPECT_EQ(differences(predicted, real), "");
        // The referee counts removals of grid bubbles (a shot removed in flight is none).
        int redsPopped = 0, popped = 0;
        for (const auto& call : g.layer->callsNamed("sureRemoveBubble")) {
            if (!call.cell.inGrid()) continue;
            ++popped;
            redsPopped += call.key == "hong";
        }
        if (c.goalItems >= 0) {
            EXPECT_EQ(o.goal, c.goalItems);
            EXPECT_EQ(redsPopped, c.goalItems);
        }
        EXPECT_EQ(o.popped, popped);
    }
}

TEST(ShotPlanner, TheExpertCutsAClusterLooseThroughItsHolder) {
    // A red pair holds a green and yellow cluster; elsewhere a red pair waits on its own. The
    // expert with a red bubble pops the holder, the cluster falls, the board agrees.
    LevelDesc d;
    d.rows = {"BBBBBBRBBBB", "RR...R....", ".....GG....", "....GYYG..", "....YGGY...", ".....GY...."};
    d.chances = {"hong"};
    BoardGame g(d);
    ASSERT_TRUE(g.untilReady());
    g.frames(20);
    BotGrid grid;
    grid.readBoard(*g.board, true);
    ShotPlanner planner;
    ShotPlanner::Situation s;
    s.grid = &grid;
    s.from = g.board->launcher().getReadyPos(1);
    s.ready = readyShot(g.board);
    s.shotsLeft = 20;
    s.goal.type = 0; // no tiles: the worth of a shot is what it clears
    const ShotPlanner::Plan plan = planner.choose(s, 0.0);
    EXPECT_FALSE(plan.swap);
    EXPECT_GE(plan.fell, 10) << "the plan aims at " << plan.cell.row << "," << plan.cell.col;
    const int before = grid.bubbleCount();
    ASSERT_TRUE(fireAndRest(g, plan.angle));
    BotGrid real;
    real.readBoard(*g.board, true);
    EXPECT_EQ(before + 1 - plan.popped - plan.fell, real.bubbleCount());
    for (int r = 2; r <= 5; ++r)
        for (int c = 0; c < gridRowLength(r); ++c)
            EXPECT_FALSE(real.occupied(RowCol(r, c))) << r << "," << c;
}

// The expert does not go round in circles: a shot that gains nothing for the goal and brings
// back a grid the attempt has already come back to once is shunned. Here the goal's red is gone
// from the board and only blues come, so no shot gains anything: the best-looking one (a pop)
// is played while its grid is new or has come back once, and given up the second time.
TEST(ShotPlanner, TheExpertDoesNotGoRoundInCircles) {
    LevelDesc d;
    d.rows = {"BB.......GG", "B........G"};
    d.chances = {"lan"};
    BoardGame g(d);
    ASSERT_TRUE(g.untilReady());
    g.frames(20);
    BotGrid grid;
    grid.readBoard(*g.board, true);
    ShotPlanner planner;
    ShotPlanner::Situation s;
    s.grid = &grid;
    s.from = g.board->launcher().getReadyPos(1);
    s.ready = readyShot(g.board);
    s.shotsLeft = 10;
    s.goal.type = GoalType::BUBBLES;
    s.goal.key = BotGrid::keyId("hong");
    s.goalLeft = 1;
    auto after = [&](const ShotPlanner::Plan& p) {
        BotGrid next;
        next.assign(grid);
        next.play(p.shot, p.flight, s.goal, s.from, p.angle);
        return next.signature();
    };
    std::vector<uint64_t> seen = {grid.signature()};
    s.seen = &seen;
    const ShotPlanner::Plan first = planner.choose(s, 0.0);
    ASSERT_EQ(first.goal, 0);
    const uint64_t circle = after(first);
    ASSERT_NE(circle, grid.signature());
    struct Case {
        int times; ///< the grid the best shot leaves was seen this often
        bool played;
    };
    for (const Case c : {Case{0, true}, Case{1, true}, Case{2, false}, Case{3, false}}) {
        seen.assign(1, grid.signature());
        seen.insert(seen.end(), static_cast<size_t>(c.times), circle);
        const ShotPlanner::Plan p = planner.choose(s, 0.0);
        EXPECT_EQ(after(p) == circle, c.played) << c.times;
    }
    // The casual bot, a person, does not keep count.
    ShotPlanner casual(ShotPlanner::Strength::Casual);
    const ShotPlanner::Plan p = casual.choose(s, 0.0);
    seen.assign(4, after(p));
    EXPECT_EQ(after(casual.choose(s, 0.0)), after(p));
}

} // namespace
