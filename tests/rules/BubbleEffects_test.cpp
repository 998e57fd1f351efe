/*
 * Plays single shots on small boards drawn as text and checks what special bubbles and skill shots
 * do to the cells around them. A test describes a level, waits until the board is ready, fires
 * straight up or calls the rules directly, and then reads two things: the cells still on the board
 * and the calls recorded by the game's layer. Removals, scores and sounds are seen through those
 * recorded calls, so many tests clear the record after the setup. Some effects show up later than
 * the shot itself, which is why extra frames are run before they are checked.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <box2d/box2d.h>

#include "board/BoardTestSupport.h"
#include "board/CircleMapLayer.h"
#include "board/Circles.h"
#include "board/MovePlanLayer.h"
#include "data/QuorbelCSVData.h"
#include "board/RemoveProb.h"

using board_test::BoardGame;
using board_test::LevelDesc;

namespace {

// A point 400 above the ready bubble with the same x, so the shot flies vertically and touches no
// side wall.
engine::Vec2 straightUp(const BoardGame& g) { return g.board->launcher().getReadyPos(1) + engine::Vec2(0.f, 400.f); }

// Lists the key of each recorded removal in the order of the calls, counting from the last
// clearCalls.
std::vector<std::string> removedKeys(const BoardGame& g) {
    std::vector<std::string> keys;
    for (const auto& c : g.layer->callsNamed("sureRemoveBubble")) keys.push_back(c.key);
    return keys;
}

int countKey(const std::vector<std::string>& keys, const std::string& key) {
    return static_cast<int>(std::count(keys.begin(), keys.end(), key));
}

/// A seven-cell red gem (colour 1) around (2, 5) hanging from a blue field; the launcher's
/// straight-up shot meets the gem's body from below.
LevelDesc gemLevel(const std::vector<std::string>& chances) {
    // The dots leave two, three and two cells free in rows 1 to 3, exactly the hole that the gem's
    // centre and its six neighbours fill.
    LevelDesc desc;
    desc.rows = {
        "BBBBBBBBBBB",
        "BBBB..BBBB",
        "BBBB...BBBB",
        "BBBB..BBBB",
    };
    const RowCol main(2, 5);
    // The centre is part 0, and the neighbours take 1 to 6 in the order GetAround returns them.
    // All seven share colour 1.
    desc.cells.push_back({"baoshi", main.row, main.col, 0, 1});
    std::vector<RowCol> parts;
    GetAround(main.row, main.col, parts);
    int i = 1;
    for (const RowCol& p : parts) desc.cells.push_back({"baoshi", p.row, p.col, i++, 1});
    desc.chances = chances;
    return desc;
}

TEST(SpecialBubbles, ThreeShotsIntoABlackHole) {
    LevelDesc desc;
    desc.rows = {"BBBBBHBBBBB"};
    desc.chances = {"hong"};
    BoardGame game(desc);
    ASSERT_TRUE(game.untilReady());
    Circles* hole = game.at(0, 5);
    // Holds a reference, so the raw pointer stays valid even when the board lets go of the hole.
    engine::RefPtr<Circles> keep(hole);
    // The lives left after the first and the second shot, so the hole starts with three.
    const int lives[] = {2, 1};
    for (int shot = 0; shot < 3; ++shot) {
        ASSERT_TRUE(game.shootAndSettle(straightUp(game))) << shot;
        EXPECT_EQ(game.layer->count("musicBubbleDropInBlackHole"), shot + 1);
        if (shot < 2) {
            // Swallowed: nothing settles, the hole loses a life.
            EXPECT_EQ(hole->flags().Lefe, lives[shot]);
            EXPECT_EQ(game.at(0, 5), hole);
            EXPECT_EQ(game.at(1, 5), nullptr);
            EXPECT_EQ(game.at(1, 4), nullptr);
            EXPECT_EQ(game.layer->count("gameComb"), 0);
        }
        // The next shot has to wait until the launcher is free again, which can be later than the
        // end of the last shot.
        ASSERT_TRUE(game.until([&]() { return !game.board->launcher().isLauncherBusy(); }, 120));
    }
    // The third shot breaks it: its pop scores 300.
    EXPECT_EQ(game.at(0, 5), nullptr);
    // The record was never cleared in this test, so one addScore after these frames also proves
    // that the two swallowed shots scored nothing.
    game.frames(20);
    const auto scores = game.layer->callsNamed("addScore");
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_EQ(scores[0].value, 300);
    EXPECT_EQ(game.layer->count("musicBlackHoleBlast"), 1);
}

TEST(SpecialBubbles, AShotOfTheGemsColourBreaksItWithItsRing) {
    BoardGame game(gemLevel({"hong"}));
    ASSERT_TRUE(game.untilReady());
    ASSERT_EQ(game.at(2, 5)->getKind(), 6);
    // Drops what was recorded during the setup, so the counts below belong to this shot alone.
    game.layer->clearCalls();
    ASSERT_TRUE(game.shootAndSettle(straightUp(game)));
    const auto keys = removedKeys(game);
    EXPECT_EQ(countKey(keys, "baoshi"), 7); // the gem and its six parts
    EXPECT_EQ(countKey(keys, "hong"), 1);   // the shot
    EXPECT_EQ(game.at(2, 5), nullptr);
    game.frames(30);
    EXPECT_EQ(game.layer->count("musicGemBreak"), 1);
}

TEST(SpecialBubbles, AShotOfAnotherColourRecoloursTheGemAndSettles) {
    BoardGame game(gemLevel({"lan"}));
    ASSERT_TRUE(game.untilReady());
    game.layer->clearCalls();
    ASSERT_TRUE(game.shootAndSettle(straightUp(game)));
    Circles* gem = game.at(2, 5);
    ASSERT_NE(gem, nullptr);
    // The gem started with colour 1 and takes the number of the shot's colour; the armature's name
    // ends in the same number.
    EXPECT_EQ(gem->getData().cellColor, 6); // lan's colour number
    EXPECT_EQ(gem->getDrawnArmatureName(), "qev_baoshi_6");
    EXPECT_EQ(countKey(removedKeys(game), "baoshi"), 0);
    // The shot settled just below the gem.
    int blueBelow = 0;
    // The level fills rows 0 to 3 only, so a blue bubble in row 4 can only be the shot.
    for (int c = 0; c < 11; ++c)
        if (Circles* b = game.at(4, c)) blueBelow += b->getKey() == "lan";
    EXPECT_EQ(blueBelow, 1);
}

TEST(SpecialBubbles, ABombBesideAGemClearsTheOthersAndLeavesTheGem) {
    LevelDesc desc = gemLevel({"hong"});
    // The yellow pair leaves (4, 5) open between them, so the bomb comes to rest touching both of
    // them and the gem above.
    desc.cells.push_back({"huang", 4, 4});
    desc.cells.push_back({"huang", 4, 6});
    BoardGame game(desc);
    ASSERT_TRUE(game.untilReady());
    game.board->launcher().getReadyBubble()->changeToSkill(SkillEffect::Bomb);
    game.layer->clearCalls();
    ASSERT_TRUE(game.shootAndSettle(straightUp(game)));
    const auto keys = removedKeys(game);
    EXPECT_EQ(countKey(keys, "huang"), 2);
    EXPECT_EQ(countKey(keys, "baoshi"), 0);
    EXPECT_NE(game.at(2, 5), nullptr);
    // This cell is one of the gem's parts, so the gem is shown to be whole there and not just at
    // its centre.
    EXPECT_NE(game.at(3, 5), nullptr);
    EXPECT_EQ(game.layer->count("musicBombExplode"), 1);
}

TEST(SpecialBubbles, ABombsRingStandsOnItsLandingCellAndHoldsWhatItClears) {
    // Under a flat field a bomb lands in the row below it: of its six neighbours only the two
    // above hold bubbles, and those two go. The ring (reach 97.5: one pitch and a bubble's radius)
    // holds them whole and no other bubble's centre.
    LevelDesc desc;
    desc.rows = {"BBBBBBBBBBB", "BBBBBBBBBB", "BBBBBBBBBBB", "BBBBBBBBBB"};
    BoardGame game(desc);
    ASSERT_TRUE(game.untilReady());
    game.board->launcher().getReadyBubble()->changeToSkill(SkillEffect::Bomb);
    game.layer->clearCalls();
    // Fires without waiting for the board to settle, because the ring has to be caught while it is
    // still a child of the board.
    game.fireAt(straightUp(game));
    ASSERT_TRUE(game.until([&] { return game.layer->count("musicBombExplode") > 0; }, 240));
    engine::Node* ring = nullptr;
    for (engine::Node* child : game.board->getChildren())
        if (child->getName() == "blast_ring") ring = child;
    ASSERT_NE(ring, nullptr);
    // On a cell of the row under the field.
    const engine::Vec2 centre = ring->getPosition();
    // Looks for the closest of the eleven cells of row 4. Less than half a unit away means the
    // ring is centred on that cell, with room for rounding.
    float nearest = 1e9f;
    for (int c = 0; c < 11; ++c) nearest = std::min(nearest, centre.distance(game.board->getPosByRowAndCol(4, c)));
    EXPECT_LT(nearest, 0.5f);
    const auto removed = game.layer->callsNamed("sureRemoveBubble");
    EXPECT_EQ(removed.size(), 2u);
    // With a radius of 32.5 the pitch is 65, and 65 + 32.5 gives 97.5. A removed bubble one pitch
    // away therefore just fits inside the ring, and the extra 0.5 below absorbs rounding.
    constexpr float REACH = 97.5f, RADIUS = 32.5f;
    for (const auto& c : removed)
        EXPECT_LE(centre.distance(game.board->getPosByRowAndCol(c.cell.row, c.cell.col)) + RADIUS, REACH + 0.5f);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 11; ++c)
            if (Circles* b = game.at(r, c); b && !b->flags().IsRemove) {
                EXPECT_GT(centre.distance(game.board->getPosByRowAndCol(r, c)), REACH) << r << "," << c;
            }
    game.frames(60);
    for (engine::Node* child : game.board->getChildren()) EXPECT_NE(child->getName(), "blast_ring") << "it fades away";
}

TEST(SpecialBubbles, ARainbowClearsItsKeyInTheLowestElevenRowsOnly) {
    LevelDesc desc;
    // Even rows have eleven cells and odd rows ten, as in the other levels here.
    for (int r = 0; r < 16; ++r) desc.rows.push_back(r % 2 ? "BBBBBBBBBB" : "BBBBBBBBBBB");
    desc.rows[2][3] = 'R';  // row 2: above the band
    desc.rows[4][0] = 'R';  // row 4: just above it
    desc.rows[5][0] = 'R';  // row 5 = 15 - 10: inside
    desc.rows[15][4] = 'R'; // the lowest row, where the shot touches
    desc.rows[15][5] = 'R';
    BoardGame game(desc);
    ASSERT_TRUE(game.untilReady());
    // The band is counted from this row: 15 - 10 = 5, so rows 5 to 15 are the eleven that the
    // rainbow reaches.
    ASSERT_EQ(game.board->getMovePlan()->lowestRow, 15);
    game.board->launcher().getReadyBubble()->changeToSkill(SkillEffect::Rainbow);
    game.layer->clearCalls();
    ASSERT_TRUE(game.shootAndSettle(straightUp(game)));
    // These are (5, 0), (15, 4) and (15, 5); the red bubbles in rows 2 and 4 stay.
    EXPECT_EQ(countKey(removedKeys(game), "hong"), 3);
    EXPECT_EQ(countKey(removedKeys(game), "lan"), 0);
    ASSERT_NE(game.at(2, 3), nullptr);
    ASSERT_NE(game.at(4, 0), nullptr);
    EXPECT_EQ(game.at(2, 3)->getKey(), "hong");
    EXPECT_EQ(game.at(4, 0)->getKey(), "hong");
    EXPECT_EQ(game.at(5, 0), nullptr);
}

TEST(SpecialBubbles, AFireballBurnsThroughBubblesUntilItMeetsAGem) {
    LevelDesc desc = gemLevel({"hong"});
    // A blue column under the gem, in the fireball's way.
    desc.rows.push_back("....GG.....");
    // G stands for the key "lv", counted below. Rows 4 to 6 hold two each, so burning a way up to
    // the gem takes at least one from each row, three in all.
    desc.rows.push_back("....GG....");
    desc.rows.push_back("....GG.....");
    BoardGame game(desc);
    ASSERT_TRUE(game.untilReady());
    game.board->launcher().getReadyBubble()->changeToSkill(SkillEffect::Fireball);
    game.layer->clearCalls();
    game.fireAt(straightUp(game));
    // Waits for the shot bubble to be gone, since the fireball ends at the gem and does not settle
    // in a cell.
    ASSERT_TRUE(game.until([&]() { return !game.board->launcher().getShotBubble(); }, 240));
    const auto keys = removedKeys(game);
    EXPECT_GE(countKey(keys, "lv"), 3);
    EXPECT_EQ(countKey(keys, "baoshi"), 0);
    EXPECT_EQ(countKey(keys, "lan"), 0);
    EXPECT_NE(game.at(2, 5), nullptr);
    game.frames(30);
    EXPECT_GE(game.layer->count("musicFlameBubble"), 1);
}

TEST(SpecialBubbles, LightningFiresWhenABubbleSettlesBesideIt) {
    LevelDesc desc;
    desc.rows = {"BBBBBBBBBBB", "BBLBBBBBBB"};
    BoardGame game(desc);
    ASSERT_TRUE(game.untilReady());
    game.layer->clearCalls();
    RemoveProb* rules = game.board->getRemoveProb();
    // No shot is fired, so the cell a shot would have touched is set by hand before the bubble is
    // fixed there. Cell (2, 2) touches the lightning bubble at (1, 2).
    game.board->setContactCell(engine::Vec2(2.f, 2.f));
    rules->fixationNewBubble(QuorbelCSVData::SharedBubbleDate()->GetBubbleDateByKey("hong"), RowCol(2, 2));
    // The whole row of the lightning bubble goes, itself included.
    EXPECT_EQ(game.layer->count("sureRemoveBubble"), 10);
    // Row 1 has ten cells, matching the ten removals. No frames run in between, so this is the
    // board straight after the call.
    for (int c = 0; c < 10; ++c) EXPECT_EQ(game.at(1, c), nullptr) << c;
    EXPECT_NE(game.at(2, 2), nullptr);
}

TEST(SpecialBubbles, AShotPassesThroughAnAirBubbleAndPopsItForTwentyPoints) {
    LevelDesc desc;
    desc.rows = {"BBBBBBBBBBB", "BBBBBBBBBB", "BBBBBBBBBBB", "BBBBAABBBB"};
    desc.chances = {"hong"};
    BoardGame game(desc);
    ASSERT_TRUE(game.untilReady());
    game.layer->clearCalls();
    ASSERT_TRUE(game.shootAndSettle(straightUp(game)));
    // Two air bubbles lie in the way, at (3, 4) and (3, 5), and the shot may touch one or both.
    // The number found here is used for the scores below.
    const int airPopped = countKey(removedKeys(game), "kongqi");
    EXPECT_GE(airPopped, 1);
    // Each air bubble's pop scores 20, and nothing else scores (the red shot pops no blue).
    game.frames(30);
    const auto scores = game.layer->callsNamed("addScore");
    ASSERT_EQ(static_cast<int>(scores.size()), airPopped);
    for (const board_test::HostCall& call : scores) EXPECT_EQ(call.value, 20);
    // The shot flew on and settled in a freed cell of row 3, under the blue row.
    int settled = 0;
    for (int c = 0; c < 10; ++c)
        if (Circles* b = game.at(3, c)) settled += b->getKey() == "hong";
    EXPECT_EQ(settled, 1);
}

} // namespace
