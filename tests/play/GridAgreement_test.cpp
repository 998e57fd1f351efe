// The bot's prediction of a shot against the board's own outcome: random boards of every kind of
// bubble (colours, rocks, lightning, black holes, air, clouds, gems, floor tiles), random shots
// and skills, each played on the real board (a real Box2D world, the real shot resolver) and
// predicted on the bot's copy of the grid. Where the shot flew the way the bot flew it (the same
// landing cell), what popped, what fell, the goal count and the grid left behind must agree.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "../board/BoardTestSupport.h"
#include "board/BubbleGrid.h"
#include "board/CircleMapLayer.h"
#include "board/Circles.h"
#include "board/MovePlanLayer.h"
#include "data/GameNumbers.h"
#include "data/QuorbelCSVData.h"
#include "engine/base/Random.h"
#include "bot/BotGrid.h"
#include "board/RemoveProb.h"

namespace {

using board_test::BoardGame;
using board_test::LevelDesc;

constexpr int SHOTS_COMPARED = 1000;

/// The colours of the random boards and their colour numbers (a gem takes one of them).
const char* const COLOURS[] = {"hong", "lan", "lv", "huang"};
const int COLOUR_NUMBERS[] = {1, 6, 4, 3};

struct RandomBoard {
    LevelDesc desc;
    int goalType = 0;
};

/// A board of 5 to 9 rows (one in four 12 to 20) hanging from a full top row: mostly colours, a few rocks, lightning,
/// black holes and air bubbles (one board in four full of air), clouds over some colours, a seven-cell gem on one board in
/// two, and floor tiles under some cells. The goal type goes round 0, 1, 2.
RandomBoard randomBoard(std::mt19937& rng, int index) {
    RandomBoard b;
    std::uniform_real_distribution<double> u(0.0, 1.0);
    auto pick = [&](int n) { return static_cast<int>(u(rng) * n) % n; };
    // One board in four is 12 to 20 rows deep: a rainbow then takes only the lowest eleven rows.
    const int rows = index % 4 == 1 ? 12 + pick(9) : 5 + pick(5);
    // One board in four is full of air bubbles, where a shot often meets two in one frame.
    const double air = index % 4 == 3 ? 0.25 : 0.05;
    std::vector<std::vector<LevelDesc::Cell>> grid(static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < gridRowLength(r); ++c) {
            if (r > 0 && u(rng) > 0.85) continue;
            LevelDesc::Cell cell{COLOURS[pick(4)], r, c};
            const double k = u(rng);
            if (k < 0.03) cell.key = "shitou";
            else if (k < 0.05) cell.key = "shandian";
            else if (k < 0.07) cell.key = "heidong";
            else if (k < 0.07 + air) cell.key = "kongqi";
            else if (k < 0.13 + air) cell.F = "yunduo";
            grid[static_cast<size_t>(r)].push_back(cell);
        }
    auto erase = [&](int r, int c) {
        auto& row = grid[static_cast<size_t>(r)];
        row.erase(std::remove_if(row.begin(), row.end(), [&](const LevelDesc::Cell& x) { return x.col == c; }),
                  row.end());
    };
    if (pick(2) == 0 && rows >= 5) {
        const RowCol main(2 + pick(rows - 3), 1 + pick(8));
        const int colour = COLOUR_NUMBERS[pick(4)];
        erase(main.row, main.col);
        grid[static_cast<size_t>(main.row)].push_back({"baoshi", main.row, main.col, 0, colour});
        std::vector<RowCol> parts;
        GetAround(main.row, main.col, parts);
        int i = 1;
        for (const RowCol& p : parts) {
            if (p.row >= rows) continue;
            erase(p.row, p.col);
            grid[static_cast<size_t>(p.row)].push_back({"baoshi", p.row, p.col, i++, colour});
        }
    }
    for (const auto& row : grid)
        for (const auto& cell : row) b.desc.cells.push_back(cell);
    b.goalType = index % 3;
    b.desc.type = b.goalType;
    b.desc.goalKey = b.goalType == GoalType::TILES ? "star" : b.goalType == GoalType::GEMS ? "baoshi" : "hong";
    for (int t = 0; t < 8; ++t) {
        const int r = pick(rows + 2), c = pick(gridRowLength(r));
        const bool taken = std::any_of(b.desc.tiles.begin(), b.desc.tiles.end(),
                                       [&](const LevelDesc::Tile& x) { return x.row == r && x.col == c; });
        if (!taken) b.desc.tiles.push_back({"star", r, c});
    }
    b.desc.chances = {"hong", "lan", "lv", "huang"};
    b.desc.number = 999; // never met: every shot of the board is played
    b.desc.balls = 99;
    return b;
}

engine::Vec2 aimPoint(const CircleMapLayer* board, float angleDeg) {
    const float a = angleDeg * 3.14159265f / 180.f;
    return board->launcher().getReadyPos(1) + engine::Vec2(std::cos(a), std::sin(a)) * 300.f;
}

/// Everything at rest: no shot, the launcher loaded, no pop or fall under way.
bool atRest(const BoardGame& g) {
    for (const engine::Node* child : g.board->getBubbleLayer()->getChildren())
        if (const auto* b = dynamic_cast<const Circles*>(child); b && b->getIsWaitRemove()) return false;
    return !g.board->launcher().getShotBubble() && g.board->launcher().getReadyBubble() && !g.board->launcher().isLauncherBusy() &&
           !g.board->getMovePlan()->scrolling &&
           !g.board->getRemoveProb()->isBoardBusy();
}

int freeTiles(const BoardGame& g) {
    int n = 0;
    for (int r = 0; r < GRID_ROW_COUNT; ++r)
        for (int c = 0; c < gridRowLength(r); ++c)
            n += g.board->cells().getTile(r, c) != nullptr && g.board->cells().getBubble(r, c) == nullptr;
    return n;
}

/// Cells where the two grids differ (key, a gem's colour, a black hole's life, a cloud), as text.
std::string differences(const BotGrid& predicted, const BotGrid& real) {
    std::ostringstream out;
    for (int r = 0; r < GRID_ROW_COUNT; ++r)
        for (int c = 0; c < gridRowLength(r); ++c) {
            const BotGrid::Cell &p = predicted.at(r, c), &q = real.at(r, c);
            if (p.key != q.key || (p.key != BotGrid::EMPTY && (p.colour != q.colour || p.life != q.life ||
                                                               (p.flags & BotGrid::CLOUD) != (q.flags & BotGrid::CLOUD))))
                out << " (" << r << "," << c << ") predicted " << int(p.key) << "/" << int(p.colour) << "/"
                    << int(p.life) << "/" << int(p.flags) << " real " << int(q.key) << "/" << int(q.colour) << "/"
                    << int(q.life) << "/" << int(q.flags);
        }
    return out.str();
}

std::string cellsText(const std::vector<board_test::HostCall>& calls) {
    std::ostringstream out;
    for (const auto& c : calls) out << " (" << c.cell.row << "," << c.cell.col << ")" << c.key;
    return out.str();
}

} // namespace

TEST(GridAgreement, ThousandRandomShotsDoOnTheBoardWhatTheBotPredicts) {
    std::mt19937 rng(25);
    engine::Random::seed(25); // the launcher's draws
    // The launcher's range, less a degree each side: the launcher measures the aim from its
    // bubble's body, which sways a little.
    std::uniform_real_distribution<float> angles(15.5f, 164.5f);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    int compared = 0, flownElsewhere = 0, boards = 0, matches = 0, falls = 0, skills = 0;
    while (compared < SHOTS_COMPARED && boards < 400) {
        const RandomBoard rb = randomBoard(rng, boards++);
        BoardGame g(rb.desc);
        ASSERT_TRUE(g.untilReady());
        BotGrid::Goal goal;
        goal.type = rb.goalType;
        goal.key = BotGrid::keyId(rb.desc.goalKey);
        const std::string goalArmature = rb.goalType == GoalType::BUBBLES ? "qev_hong" : "";
        for (int shotNo = 0; shotNo < 25 && compared < SHOTS_COMPARED; ++shotNo) {
            if (!g.until([&]() { return atRest(g); }, 1500)) break;
            if (g.gridCount() == 0) break;
            BotGrid grid;
            grid.readBoard(*g.board, true);
            const engine::Vec2 from = g.board->launcher().getReadyPos(1);
            BotGrid::Shot shot;
            Circles* ready = g.board->launcher().getReadyBubble();
            shot.key = BotGrid::keyId(ready->getKey());
            shot.colour = ready->getColorNumber();
            const double s = u(rng);
            // (A fireball's path through the field is the flight's business: it has no landing
            // cell to tell a different path by, so it is left to the cases of ShotPlanner_test.)
            shot.skill = s < 0.06 ? BotGrid::Skill::Bomb : s < 0.11 ? BotGrid::Skill::Rainbow : BotGrid::Skill::None;
            const float angle = angles(rng);
            const BotGrid::Flight flight = grid.fly(from, angle, 8, shot.skill);
            if (flight.event == BotGrid::Event::None) continue;
            if (shot.skill == BotGrid::Skill::Bomb) ready->changeToSkill(SkillEffect::Bomb);
            if (shot.skill == BotGrid::Skill::Rainbow) ready->changeToSkill(SkillEffect::Rainbow);
            BotGrid predicted;
            predicted.assign(grid);
            const BotGrid::Outcome o = predicted.play(shot, flight, goal, from, angle);

            const int tilesBefore = freeTiles(g);
            g.layer->clearCalls();
            g.board->setContactCell(engine::Vec2(-1.f, -1.f));
            ASSERT_TRUE(g.shootAndSettle(aimPoint(g.board, angle), 600)) << "board " << boards << " shot " << shotNo;
            // The air bubbles the shot popped on its way: the pops until it settled, before any other
            // (the air queue goes first in the frame the shot lands in).
            std::vector<RowCol> airOnTheWay;
            for (const auto& c : g.layer->callsNamed("sureRemoveBubble")) {
                if (c.key != "kongqi") break;
                airOnTheWay.push_back(c.cell);
            }
            ASSERT_TRUE(g.until([&]() { return atRest(g) || !g.board->launcher().getReadyBubble(); }, 1500));
            const engine::Vec2 cc = g.board->getContactCell();
            const RowCol landed(static_cast<int>(cc.x), static_cast<int>(cc.y));
            // The shot popped the air bubbles the bot's flight popped. (Of two met in the same frame
            // the board pops one, and which one Box2D reports first the bot cannot tell: a shot
            // that popped the other one flew elsewhere too; OfTwoAirBubblesMetInOneFrameOnlyOnePops
            // holds the rule itself.)
            const bool sameAir = static_cast<int>(airOnTheWay.size()) == flight.airCount &&
                                 std::equal(airOnTheWay.begin(), airOnTheWay.end(), flight.air);
            // What the shot met, as the board tells it: a black hole swallows or breaks with its own
            // cue (the one the bot met: of two met in one frame Box2D reports one first), a shot
            // that stays (settles, or recolours a gem) is a combo step.
            const bool plain = shot.skill == BotGrid::Skill::None;
            const bool recolours = flight.gem.inGrid() && !GridModel::breaksGem(shot.colour, grid.at(flight.gem).colour);
            const bool predictedHole = plain && flight.blackHole.inGrid() && !recolours;
            const bool theHoleMet = !predictedHole || !g.board->cells().getBubble(flight.blackHole.row, flight.blackHole.col) ||
                                    g.board->cells().getBubble(flight.blackHole.row, flight.blackHole.col)->flags().Lefe !=
                                        grid.at(flight.blackHole).life;
            const bool metTheSame = !plain || (predictedHole == (g.layer->count("musicBubbleDropInBlackHole") > 0) &&
                                               o.settled == (g.layer->count("gameComb") > 0) && theHoleMet);
            if (landed != flight.cell || !sameAir || !metTheSame) {
                ++flownElsewhere; // the physics took it elsewhere: the flight, not the rules
                continue;
            }
            std::vector<board_test::HostCall> popped;
            for (const auto& c : g.layer->callsNamed("sureRemoveBubble"))
                if (c.cell.inGrid()) popped.push_back(c);
            // A rainbow takes the key of the first bubble Box2D reports it touching; of two
            // touched in the same step the bot cannot tell which that is.
            if (shot.skill == BotGrid::Skill::Rainbow && !popped.empty() && flight.target.inGrid() &&
                BotGrid::keyId(popped.front().key) != grid.at(flight.target).key) {
                ++flownElsewhere;
                continue;
            }
            BotGrid real;
            real.readBoard(*g.board, true);
            const auto cutLoose = g.layer->callsNamed("bubbleCutLoose");
            // The referee's goal count: a popped bubble of the goal's picture, a popped gem's
            // main cell, a floor tile left free.
            int goalCount = 0;
            if (rb.goalType == GoalType::TILES) goalCount = freeTiles(g) - tilesBefore;
            for (const auto& c : popped) {
                const BUBBLE_DATA row = QuorbelCSVData::SharedBubbleDate()->GetBubbleDateByKey(c.key);
                if (rb.goalType == GoalType::BUBBLES && row.armatureName == goalArmature) ++goalCount;
                const BotGrid::Cell& before = grid.at(c.cell);
                if (rb.goalType == GoalType::GEMS && before.kind == BubbleKind::GEM && before.part == 0) ++goalCount;
            }
            std::ostringstream where;
            where << "board " << boards << " shot " << shotNo << " angle " << angle << " skill "
                  << static_cast<int>(shot.skill) << " event " << static_cast<int>(flight.event) << " cell "
                  << flight.cell.row << "," << flight.cell.col << "\n popped:" << cellsText(popped)
                  << "\n cut loose:" << cellsText(cutLoose);
            SCOPED_TRACE(where.str());
            EXPECT_EQ(differences(predicted, real), "");
            EXPECT_EQ(o.popped, static_cast<int>(popped.size()));
            EXPECT_EQ(o.fell, static_cast<int>(cutLoose.size()));
            EXPECT_EQ(o.goal, goalCount);
            ++compared;
            matches += o.matched;
            falls += o.fell > 0;
            skills += shot.skill != BotGrid::Skill::None;
            if (::testing::Test::HasFailure()) return;
        }
    }
    EXPECT_EQ(compared, SHOTS_COMPARED);
    // The shots are worth comparing: many pop a group, many cut bubbles loose, some are skills.
    EXPECT_GT(matches, SHOTS_COMPARED / 10);
    EXPECT_GT(falls, SHOTS_COMPARED / 20);
    EXPECT_GT(skills, SHOTS_COMPARED / 20);
    RecordProperty("flown_elsewhere", flownElsewhere);
    std::printf("compared %d shots on %d boards; %d flew elsewhere\n", compared, boards, flownElsewhere);
}

TEST(GridAgreement, OfTwoAirBubblesMetInOneFrameOnlyOnePops) {
    // Two air bubbles side by side in an odd row, the straight shot passing between them: on the
    // rows where it enters both in the same frame, the board pops the first one reported and the
    // shot passes through the other, which stays; the bot's flight says the same.
    int pairs = 0;
    for (int row = 3; row <= 9; row += 2) {
        LevelDesc d;
        for (int r = 0; r < row; ++r) d.rows.push_back(r % 2 == 0 ? "BBBBBBBBBBB" : "BBBBBBBBBB");
        d.rows.push_back("....AA....");
        d.chances = {"hong"};
        BoardGame g(d);
        ASSERT_TRUE(g.untilReady());
        g.frames(30);
        BotGrid grid;
        grid.readBoard(*g.board, true);
        const BotGrid::Flight flight = grid.fly(g.board->launcher().getReadyPos(1), 90.f);
        ASSERT_EQ(flight.event, BotGrid::Event::Settle);
        ASSERT_EQ(flight.airCount + flight.passedCount, 2) << "row " << row;
        if (flight.passedCount == 0) continue; // met one frame apart: both pop
        ++pairs;
        ASSERT_TRUE(g.shootAndSettle(aimPoint(g.board, 90.f)));
        g.frames(30);
        // (The shot may settle in the cell of the one that popped.)
        auto air = [&](int col) { return g.at(row, col) && g.at(row, col)->getKind() == BubbleKind::AIR; };
        EXPECT_NE(air(4), air(5)) << "row " << row << ": exactly one of the two air bubbles stays";
        EXPECT_EQ(g.layer->callsNamed("sureRemoveBubble").size(), 1u);
        BotGrid predicted;
        predicted.assign(grid);
        const BotGrid::Outcome o = predicted.play(BotGrid::Shot{BotGrid::keyId("hong"), 1}, flight, BotGrid::Goal{},
                                                  g.board->launcher().getReadyPos(1), 90.f);
        EXPECT_EQ(predicted.bubbleCount(), grid.bubbleCount()) << "one air popped, the shot settled";
        EXPECT_EQ(o.popped, 1);
    }
    EXPECT_GE(pairs, 1);
}

TEST(GridAgreement, ARainbowCountsItsRowsFromTheLowestBubbleTheBoardShows) {
    // Two parts of a gem whose main cell is gone hang in row 11: no picture shows them, so the
    // board's lowest row is 10 and a rainbow takes its key from row 0 down; the bot agrees.
    LevelDesc d;
    for (int r = 0; r <= 10; ++r) d.rows.push_back(r % 2 == 0 ? "BBBBBBBBBBB" : "BBBBBBBBBB");
    d.rows[0][2] = 'R';  // a red bubble ten rows above the lowest shown row...
    d.rows[10][5] = 'R'; // ...and the one the rainbow meets, straight above the launcher
    d.cells.push_back({"baoshi", 11, 0, 1, 1});
    d.cells.push_back({"baoshi", 11, 1, 2, 1});
    d.chances = {"lan"};
    BoardGame g(d);
    ASSERT_TRUE(g.untilReady());
    g.frames(30);
    ASSERT_EQ(g.board->getMovePlan()->lowestRow, 10);
    BotGrid grid;
    grid.readBoard(*g.board, true);
    EXPECT_EQ(grid.lowestRow(), 11);
    EXPECT_EQ(grid.lowestSeenRow(), 10);
    const engine::Vec2 from = g.board->launcher().getReadyPos(1);
    BotGrid::Shot shot;
    shot.key = BotGrid::keyId("lan");
    shot.colour = 6;
    shot.skill = BotGrid::Skill::Rainbow;
    const BotGrid::Flight flight = grid.fly(from, 90.f, 8, shot.skill);
    ASSERT_EQ(flight.target, RowCol(10, 5));
    BotGrid predicted;
    predicted.assign(grid);
    predicted.play(shot, flight, BotGrid::Goal{}, from, 90.f);
    EXPECT_FALSE(predicted.occupied(RowCol(0, 2)));

    g.board->launcher().getReadyBubble()->changeToSkill(SkillEffect::Rainbow);
    ASSERT_TRUE(g.shootAndSettle(aimPoint(g.board, 90.f)));
    ASSERT_TRUE(g.until([&]() { return atRest(g); }, 600));
    EXPECT_EQ(g.at(0, 2), nullptr) << "the rainbow took the red bubble of row 0";
    BotGrid real;
    real.readBoard(*g.board, true);
    EXPECT_EQ(differences(predicted, real), "");
}

TEST(GridAgreement, AGemAndLightningMetInOneFrameBothAct) {
    // A red shot meeting a red gem and a lightning bubble in the same frame: the board's gem
    // handler breaks the gem, and its lightning handler, the shot still there, fires the row.
    LevelDesc d;
    d.rows = {"BBBBBBBBBBB", "BBBBBBBBBB", "BBBB...BBBB", "BBBB..L...", "..........."};
    const RowCol main(2, 5);
    d.cells.push_back({"baoshi", main.row, main.col, 0, 1});
    std::vector<RowCol> parts;
    GetAround(main.row, main.col, parts);
    int i = 1;
    for (const RowCol& p : parts) d.cells.push_back({"baoshi", p.row, p.col, i++, 1});
    d.chances = {"hong"};
    BoardGame g(d);
    ASSERT_TRUE(g.untilReady());
    g.frames(30);
    BotGrid grid;
    grid.readBoard(*g.board, true);
    const engine::Vec2 from = g.board->launcher().getReadyPos(1);
    // The middle of the widest run of directions that meet both in one frame.
    float bestLow = 0.f, bestHigh = -1.f, low = -1.f;
    for (float a = 60.f; a <= 120.f; a += 0.25f) {
        const BotGrid::Flight f = grid.fly(from, a);
        const bool both = f.gem.inGrid() && f.lightning.inGrid();
        if (both && low < 0.f) low = a;
        if ((!both || a + 0.25f > 120.f) && low >= 0.f) {
            const float high = both ? a : a - 0.25f;
            if (high - low > bestHigh - bestLow) bestLow = low, bestHigh = high;
            low = -1.f;
        }
    }
    ASSERT_GE(bestHigh, bestLow) << "no direction meets both";
    const float angle = 0.5f * (bestLow + bestHigh);
    const BotGrid::Flight flight = grid.fly(from, angle);
    BotGrid predicted;
    predicted.assign(grid);
    const BotGrid::Outcome o = predicted.play(BotGrid::Shot{BotGrid::keyId("hong"), 1}, flight, BotGrid::Goal{}, from, angle);
    EXPECT_FALSE(predicted.occupied(main));
    EXPECT_FALSE(predicted.occupied(flight.lightning));
    EXPECT_FALSE(o.settled);

    ASSERT_TRUE(g.shootAndSettle(aimPoint(g.board, angle)));
    ASSERT_TRUE(g.until([&]() { return atRest(g); }, 600));
    EXPECT_EQ(g.at(main.row, main.col), nullptr) << "the gem broke, angle " << angle;
    EXPECT_EQ(g.at(flight.lightning.row, flight.lightning.col), nullptr) << "the lightning fired";
    BotGrid real;
    real.readBoard(*g.board, true);
    EXPECT_EQ(differences(predicted, real), "");
}
