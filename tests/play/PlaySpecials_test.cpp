// Special bubbles and skills on small boards, in the real play scene: a Box2D world, the board,
// the HUD's skill icons and shots fired with touches through the dispatcher.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <vector>

#include "PlayTestSupport.h"
#include "app/CirSetOutScene.h"
#include "board/CircleMapLayer.h"
#include "board/Circles.h"
#include "engine/armature/Armature.h"
#include "engine/base/Ref.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Scene.h"
#include "play/CirsetOutLayer.h"
#include "board/GatherCircle.h"
#include "board/RemoveProb.h"

namespace {

using play_test::PlayTest;

struct Cell {
    const char* key;
    int row, col;
    int part = 0;   // "I"
    int colour = 0; // "C"
};

constexpr int LEVEL = 4; // no tutorial, no rating dialog

class PlaySpecialsTest : public PlayTest {
protected:
    /// Writes the level, opens the play scene and runs until the launcher is loaded.
    void open(const std::vector<Cell>& cells, const char* readyKey = "hong", int shots = 20) {
        std::ostringstream level;
        level << "{\"bubble\":[";
        for (size_t i = 0; i < cells.size(); ++i)
            level << (i ? "," : "") << "{\"key\":\"" << cells[i].key << "\",\"x\":" << cells[i].row
                  << ",\"y\":" << cells[i].col << ",\"T\":0,\"I\":" << cells[i].part << ",\"C\":" << cells[i].colour
                  << ",\"F\":\"N\"}";
        level << "],\"tile\":[],\"ObjChance\":[{\"Key\":\"" << readyKey
              << "\",\"P\":1}],\"Star\":{\"star1\":10,\"star2\":20,\"star3\":30},"
                 "\"LevelType\":{\"Type\":1,\"Number\":99,\"Key\":\"zi\"},\"BallNumber\":"
              << shots << "}";
        writeResource("LeveMesag/Level_" + std::to_string(LEVEL) + ".json", level.str());
        UserData::sharedUserData()->currentLevel = LEVEL;
        UserData::sharedUserData()->setIsYingdaoEnd(true);
        engine::Director::getInstance()->runWithScene(CirSetOutScene::scene());
        for (int f = 0; f < 60 * 20 && !(board() && board()->isBoardReady()); ++f) frame();
        ASSERT_TRUE(board() && board()->isBoardReady());
        frames(60);
        ASSERT_NE(board()->launcher().getReadyBubble(), nullptr);
    }

    CirsetOutLayer* layer() const {
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        auto* scene = running ? dynamic_cast<CirSetOutScene*>(running->getChildByTag(CirSetOutScene::TAG)) : nullptr;
        return scene ? scene->getPlayLayer() : nullptr;
    }
    CircleMapLayer* board() const { return layer() ? layer()->getMapLayer() : nullptr; }
    Circles* at(int row, int col) const { return board()->cells().getBubble(row, col); }

    static void frame() { engine::Director::getInstance()->mainLoop(1.f / 60.f); }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }

    /// A finger on the glass at a design point for a few frames, then lifted there.
    static void touch(const engine::Vec2& p) {
        engine::TouchDispatcher* d = engine::Director::getInstance()->getTouchDispatcher();
        d->touchBegan(0, p);
        frame();
        d->touchMoved(0, p);
        frame();
        d->touchEnded(0, p);
        frame();
    }

    /// Fires at the centre of a cell and lets the board come to rest.
    void fireAt(int row, int col) {
        const engine::Vec2 target = board()->getPosByRowAndCol(row, col);
        touch(board()->convertToWorldSpace(target));
        frames(60 * 4);
    }

    /// Taps skill slot k's icon in the HUD.
    void tapSkill(int k) {
        engine::Widget* icon = layer()->hud()->getWidget("main_skill" + std::to_string(k) + "_pic");
        ASSERT_NE(icon, nullptr);
        touch(icon->convertToWorldSpaceAR(engine::Vec2()));
    }
};

TEST_F(PlaySpecialsTest, SkillIconsSelectSwapAndIgnoreTapsWithoutShots) {
    open({{"shitou", 0, 4}, {"shitou", 0, 5}, {"shitou", 0, 6}});
    GlobalData* globals = GlobalData::sharedGlobalData();
    const int bomb = layer()->skills().skillOf(1), fire = layer()->skills().skillOf(2);
    globals->SetXXSkillNum(bomb, 1);
    globals->SetXXSkillNum(fire, 1);
    frame();

    tapSkill(1);
    ASSERT_TRUE(board()->launcher().getReadyBubble()->flags().IsZhaDan);
    EXPECT_EQ(globals->GetXXSkillNum(bomb), 0);
    // The selected icon again: only the sound, nothing taken.
    frames(10);
    const int sounds = effectCount("selectprop");
    tapSkill(1);
    EXPECT_EQ(effectCount("selectprop"), sounds + 1);
    EXPECT_EQ(globals->GetXXSkillNum(bomb), 0);
    EXPECT_TRUE(layer()->skills().isSelected(1));

    // The fireball replaces the bomb: the bomb's use comes back, the ready bubble burns.
    tapSkill(2);
    EXPECT_TRUE(board()->launcher().getReadyBubble()->flags().IsHuoQiu);
    EXPECT_EQ(globals->GetXXSkillNum(bomb), 1);
    EXPECT_EQ(globals->GetXXSkillNum(fire), 0);
    EXPECT_TRUE(layer()->skills().isSelected(2));
    EXPECT_FALSE(layer()->skills().isSelected(1));

    // Without shots the icons do nothing.
    layer()->referee().setLaveBubbleNum(0);
    tapSkill(1);
    EXPECT_FALSE(layer()->skills().isSelected(1));
    EXPECT_EQ(globals->GetXXSkillNum(bomb), 1);
}

TEST_F(PlaySpecialsTest, TheFluffBallBoosterPlacesTwoBallsWhenTheOpeningScrollEnds) {
    for (bool booster : {false, true}) {
        SCOPED_TRACE(booster ? "with the booster" : "without it");
        SetUp();
        GlobalData::sharedGlobalData()->setSlectedUiSkill({booster, false, false});
        open({{"shitou", 0, 4}, {"shitou", 0, 5}, {"shitou", 0, 6}});
        EXPECT_EQ(layer()->skills().hasBoosterMaoQiu(), booster);
        ASSERT_NE(board()->getGatherCircle(), nullptr);
        int balls = 0;
        for (int slot = 0; slot < GatherCircle::SLOT_COUNT; ++slot)
            if (board()->getGatherCircle()->getSlot(slot)) ++balls;
        // Each ball goes into an empty slot while there is one.
        EXPECT_EQ(balls, booster ? 2 : 0);
        TearDown();
    }
}

TEST_F(PlaySpecialsTest, ThreeShotsBreakABlackHole) {
    open({{"shitou", 0, 4}, {"shitou", 0, 5}, {"shitou", 0, 6}, {"heidong", 1, 5}});
    Circles* hole = at(1, 5);
    ASSERT_NE(hole, nullptr);
    ASSERT_EQ(hole->getKind(), 4);
    const int shots = layer()->referee().getLaveBubbleNum();
    fireAt(1, 5);
    ASSERT_EQ(at(1, 5), hole); // swallowed
    EXPECT_EQ(hole->flags().Lefe, 2);
    fireAt(1, 5);
    ASSERT_EQ(at(1, 5), hole);
    EXPECT_EQ(hole->flags().Lefe, 1);
    const int before = layer()->scoreKeeper().getScore();
    fireAt(1, 5);
    EXPECT_EQ(at(1, 5), nullptr); // the third shot breaks it
    EXPECT_EQ(layer()->scoreKeeper().getScore() - before, 300);
    EXPECT_EQ(layer()->referee().getLaveBubbleNum(), shots - 3);
}

// A gem of seven cells around (4, c) in colour C, hanging from three rows of rocks.
std::vector<Cell> gemBoard(int colour, int c = 2) {
    std::vector<Cell> cells;
    for (int r = 0; r <= 2; ++r)
        for (int col = 0; col < (r % 2 ? 10 : 11); ++col) cells.push_back({"shitou", r, col});
    const Cell gem[] = {{"baoshi", 3, c - 1, 5, colour}, {"baoshi", 3, c, 3, colour}, {"baoshi", 4, c - 1, 1, colour},
                        {"baoshi", 4, c, 0, colour},     {"baoshi", 4, c + 1, 2, colour}, {"baoshi", 5, c - 1, 4, colour},
                        {"baoshi", 5, c, 6, colour}};
    cells.insert(cells.end(), std::begin(gem), std::end(gem));
    return cells;
}

TEST_F(PlaySpecialsTest, AGemHitByItsOwnColourBreaksWithItsRing) {
    open(gemBoard(1)); // colour 1 is the red ("hong") of the ready bubbles
    ASSERT_NE(at(4, 2), nullptr);
    ASSERT_EQ(at(4, 2)->getKind(), 6);
    fireAt(4, 2);
    EXPECT_EQ(at(4, 2), nullptr);
    EXPECT_EQ(at(4, 1), nullptr); // the ring of neighbours goes with it
    EXPECT_EQ(at(4, 3), nullptr);
}

TEST_F(PlaySpecialsTest, AGemHitByAnotherColourTakesTheShotsColour) {
    open(gemBoard(3));
    Circles* gem = at(4, 2);
    ASSERT_NE(gem, nullptr);
    fireAt(4, 2);
    ASSERT_EQ(at(4, 2), gem);
    EXPECT_EQ(gem->getData().cellColor, 1); // recoloured red; the shot settled beside it
}

TEST_F(PlaySpecialsTest, ABombBesideAGemLeavesTheGem) {
    std::vector<Cell> cells = gemBoard(3);
    const RowCol blues[] = {{4, 4}, {5, 3}, {5, 4}};
    for (const RowCol& c : blues) cells.push_back({"lan", c.row, c.col});
    open(cells);
    const int bomb = layer()->skills().skillOf(1);
    GlobalData::sharedGlobalData()->SetXXSkillNum(bomb, 2);
    frame();
    tapSkill(1);
    ASSERT_TRUE(layer()->skills().isSelected(1));
    ASSERT_TRUE(board()->launcher().getReadyBubble()->flags().IsZhaDan);
    EXPECT_EQ(GlobalData::sharedGlobalData()->GetXXSkillNum(bomb), 1); // taken when selected
    Circles* gem = at(4, 2);
    fireAt(6, 3); // lands under the blue bubbles, beside the gem's lower right part
    EXPECT_EQ(at(4, 2), gem);
    EXPECT_NE(at(5, 2), nullptr); // the gem's part beside the landing cell stays too
    EXPECT_EQ(at(5, 3), nullptr);
    EXPECT_EQ(at(6, 3), nullptr); // a bomb does not settle
    EXPECT_FALSE(layer()->skills().isSelected(1)); // spent by the shot, not given back
    EXPECT_EQ(GlobalData::sharedGlobalData()->GetXXSkillNum(bomb), 1);
}

TEST_F(PlaySpecialsTest, ARainbowClearsItsKeyInTheLowestElevenRows) {
    std::vector<Cell> cells;
    for (int r = 0; r <= 15; ++r) cells.push_back({"hong", r, 0});
    open(cells, "lan");
    GlobalData::sharedGlobalData()->SetXXSkillNum(layer()->skills().skillOf(3), 1);
    frame();
    tapSkill(3);
    ASSERT_TRUE(board()->launcher().getReadyBubble()->flags().IsCaiQiu);
    fireAt(15, 0);
    for (int r = 0; r <= 15; ++r) EXPECT_EQ(at(r, 0) != nullptr, r < 5) << "row " << r;
}

TEST_F(PlaySpecialsTest, AFireballBurnsThroughARowUntilAGem) {
    // A line of blue bubbles straight above the launcher (x 360: column 5 of the even rows,
    // columns 4 and 5 of the odd ones), hanging under a gem.
    std::vector<Cell> cells = gemBoard(3, 5);
    const RowCol line[] = {{6, 5}, {7, 4}, {7, 5}, {8, 5}, {9, 4}, {9, 5}, {10, 5}};
    for (const RowCol& c : line) cells.push_back({"lan", c.row, c.col});
    open(cells);
    GlobalData::sharedGlobalData()->SetXXSkillNum(layer()->skills().skillOf(2), 1);
    frame();
    tapSkill(2);
    ASSERT_TRUE(board()->launcher().getReadyBubble()->flags().IsHuoQiu);
    Circles* gem = at(4, 5);
    ASSERT_NE(gem, nullptr);
    fireAt(4, 5);
    for (const RowCol& c : line) EXPECT_EQ(at(c.row, c.col), nullptr) << "row " << c.row << " col " << c.col;
    EXPECT_EQ(at(4, 5), gem); // the gem stopped it
    EXPECT_NE(at(2, 5), nullptr);
}

TEST_F(PlaySpecialsTest, AGoalItemIsFreedOnceItHasReachedTheGoalIcon) {
    // The level's goal is purple bubbles: removing one sends an item flying to the goal icon,
    // where it plays its collect movement and leaves. Nothing may keep it alive after that.
    open({{"zi", 0, 4}, {"shitou", 0, 6}});
    CirsetOutLayer* play = layer();
    const std::vector<engine::Node*> before = play->getChildren();
    play->showRemoveBubble(at(0, 4));
    engine::RefPtr<engine::Node> item;
    for (engine::Node* child : play->getChildren())
        if (std::find(before.begin(), before.end(), child) == before.end()) item = child;
    ASSERT_TRUE(item);
    EXPECT_NE(dynamic_cast<engine::Armature*>(item.get()), nullptr);
    frames(60 * 5);
    EXPECT_EQ(item->getParent(), nullptr);
    EXPECT_EQ(play->referee().getGainGoalNum(), 1);
    EXPECT_EQ(item->getReferenceCount(), 1u) << "only this test still holds the item";
}

} // namespace
