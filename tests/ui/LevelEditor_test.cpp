// The level editor: its model's painting rules and undo history, and the screen as a player
// uses it — the palette, painting by drag and by keys, saving into the save folder, Try and Back.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

#include "UiTestSupport.h"
#include "app/SoleScene.h"
#include "board/BubbleGrid.h"
#include "data/DownQuorbelCSV.h"
#include "data/KelvoJsonData.h"
#include "data/LevelWriter.h"
#include "data/QuorbelCSVData.h"
#include "data/UpQuorbelCSV.h"
#include "engine/platform/ChildProcesses.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Widget.h"
#include "play/CirsetOutLayer.h"
#include "progress/CustomLevels.h"
#include "editor/LevelEditorModel.h"
#include "editor/LevelEditorScene.h"
#include "ui/MyLevelsLayer.h"
#include "ui/EnterCodeDialog.h"
#include "ui/ShareCodeDialog.h"
#include "data/LevelCode.h"
#include "engine/platform/Clipboard.h"
#include "board/LaunchOrder.h"
#include "engine/text/Label.h"
#include "progress/GlobalData.h"
#include "progress/UserData.h"
#include "kit/UIUtil.h"

using ui_test::UiTest;
using Brush = LevelEditorModel::Brush;

namespace {

// A brush is a layer and a key, and the layer decides where the key is stored. Painting RED leaves
// a cell whose key is "hong", CLOUD goes into the F field of a bubble already there, and TILE goes
// into the separate list of tiles.
const Brush RED{Brush::Layer::Bubble, "hong"};
const Brush YELLOW{Brush::Layer::Bubble, "huang"};
const Brush GEM{Brush::Layer::Bubble, "baoshi"};
const Brush CLOUD{Brush::Layer::Overlay, "yunduo"};
const Brush TILE{Brush::Layer::Tile, "star"};

// Fixture for both the model and the screen. Model tests make their own LevelEditorModel, while
// the screen works on the shared one, which outlives its scene and so has to be cleared between
// tests.
class LevelEditorTest : public UiTest {
protected:
    // Drops the shared model, so that no level, undo history, brush or saved number is carried
    // over from the test before.
    void SetUp() override {
        UiTest::SetUp();
        LevelEditorModel::destroyInstance();
    }
    // One test declares child processes unavailable. Restoring them here puts that right even when
    // the test stops early at a failed ASSERT.
    void TearDown() override {
        engine::ChildProcesses::restore();
        UiTest::TearDown();
    }
    // The saved text serves as the fingerprint of a level. What is not part of the level, such as
    // the cursor, plays no part in a comparison.
    static std::string text(const LevelEditorModel& m) { return LevelWriter::toText(m.level()); }

    /// The editor running as the only scene, on a new level.
    LevelEditorScene* openEditor() {
        // Begins a new session and so gives up the level being edited. A test that has loaded a
        // level itself calls showEditor instead.
        LevelEditorScene::startNew();
        return showEditor();
    }
    /// The editor running as the only scene, on the session's level.
    LevelEditorScene* showEditor() {
        engine::Director* d = engine::Director::getInstance();
        // The director can be started with a scene once; with a scene already running, the new one
        // has to replace it. The frames that follow let the change take effect before the editor
        // is looked up.
        if (d->getRunningScene())
            d->replaceScene(LevelEditorScene::scene());
        else
            d->runWithScene(LevelEditorScene::scene());
        runFrames(2);
        return editor();
    }
    // Looks the editor up in the running scene, and gives null when another scene runs. Leaving
    // for a play ends the old scene, so after coming back the editor must be fetched again and an
    // earlier pointer no longer used.
    static LevelEditorScene* editor() {
        engine::Scene* s = running();
        return s ? dynamic_cast<LevelEditorScene*>(s->getChildByTag(LevelEditorScene::TAG)) : nullptr;
    }
    // Searches below the editor's own controls, so a button of the same name in a dialog or
    // another layer is not picked up.
    static engine::Widget* control(const std::string& name) {
        return engine::Helper::seekWidgetByName(dynamic_cast<engine::Widget*>(findNamed(running(), "editor_controls")),
                                                name);
    }
    static engine::Node* findNamed(engine::Node* node, const std::string& name) {
        // The null check lets callers pass running() as it is, and ends the search with null when
        // there is no scene.
        if (!node) return nullptr;
        if (node->getName() == name) return node;
        for (engine::Node* child : node->getChildren())
            if (engine::Node* found = findNamed(child, name)) return found;
        return nullptr;
    }
};

} // namespace

// ---------------------------------------------------------------------------- the model

TEST_F(LevelEditorTest, UndoAndRedoWalkBackAndForthOverATableOfEdits) {
    LevelEditorModel m;
    struct Edit {
        const char* what;
        std::function<void(LevelEditorModel&)> apply;
    };
    // Each edit builds on the ones before: the repaint and the cover need the bubble the drag left
    // at (0, 1), and the erase needs the one from the first entry. Entries cannot be reordered
    // freely.
    const Edit edits[] = {
        {"paint a bubble", [](LevelEditorModel& e) { e.paint(RowCol(0, 0), RED); }},
        {"a drag over three cells is one step",
         [](LevelEditorModel& e) {
             // What is painted between beginStroke and endStroke is one entry in the history, so
             // one undo must take back all three cells.
             e.beginStroke();
             for (int c = 1; c <= 3; ++c) e.paint(RowCol(0, c), RED);
             e.endStroke();
         }},
        {"repaint a bubble", [](LevelEditorModel& e) { e.paint(RowCol(0, 1), YELLOW); }},
        {"a cover on it", [](LevelEditorModel& e) { e.paint(RowCol(0, 1), CLOUD); }},
        {"a floor tile", [](LevelEditorModel& e) { e.paint(RowCol(1, 4), TILE); }},
        {"a gem", [](LevelEditorModel& e) { e.paint(RowCol(4, 4), GEM); }},
        {"fill a row", [](LevelEditorModel& e) { e.fillRow(2, YELLOW); }},
        {"erase a bubble", [](LevelEditorModel& e) { e.erase(RowCol(0, 0)); }},
        {"the shots", [](LevelEditorModel& e) { e.setShots(12); }},
        {"a star score", [](LevelEditorModel& e) { e.setStar(2, 7777); }},
        {"the goal", [](LevelEditorModel& e) { e.setGoalType(GoalType::GEMS); }},
        {"a launcher kind out", [](LevelEditorModel& e) { e.setLauncherKind("hong", false); }},
        {"a chance", [](LevelEditorModel& e) { e.setChance("huang", 55); }},
    };
    // states[i] is the level after i edits, with the untouched level at index 0. Thirteen edits
    // therefore make fourteen states.
    std::vector<std::string> states = {text(m)};
    for (const Edit& e : edits) {
        e.apply(m);
        // An edit that left the text as it was would make the undo and redo comparisons below pass
        // without proving a thing.
        EXPECT_NE(text(m), states.back()) << e.what << " changed nothing";
        states.push_back(text(m));
    }
    // Undoing edit i - 1 leads from states[i] back to states[i - 1]. The loop stops above index 0,
    // as the first state has no edit to undo.
    for (size_t i = states.size() - 1; i > 0; --i) {
        ASSERT_TRUE(m.undo()) << edits[i - 1].what;
        EXPECT_EQ(text(m), states[i - 1]) << "undo of " << edits[i - 1].what;
    }
    EXPECT_FALSE(m.undo());
    for (size_t i = 1; i < states.size(); ++i) {
        ASSERT_TRUE(m.redo()) << edits[i - 1].what;
        EXPECT_EQ(text(m), states[i]) << "redo of " << edits[i - 1].what;
    }
    EXPECT_FALSE(m.redo());

    // A new edit after an undo forgets what could have been redone.
    m.undo();
    // The undo has just taken back the last edit, the chance. Setting the shots from 12 to 40
    // takes its place, so the history is again thirteen steps long.
    m.setShots(40);
    EXPECT_FALSE(m.canRedo());
    // An edit that changes nothing is no step.
    const size_t before = states.size();
    m.setShots(40);
    // The drag left a red bubble at (0, 2) and no later edit touched it, so painting it red again
    // changes nothing, just like setting 40 shots a second time.
    m.paint(RowCol(0, 2), RED);
    int steps = 0;
    while (m.undo()) ++steps;
    // Twelve edits of the table and the 40 shots make 13 steps, one less than the 14 states. Had
    // either empty edit been recorded, the count would be higher.
    EXPECT_EQ(static_cast<size_t>(steps), before - 1);
}

TEST_F(LevelEditorTest, TheHistoryKeepsItsLastStepsOnly) {
    LevelEditorModel m;
    // Neighbouring values differ, so no call is dropped as an edit without effect, and the number
    // itself tells how far back a state lies.
    for (size_t i = 0; i < LevelEditorModel::HISTORY_LIMIT + 20; ++i) m.setShots(static_cast<int>(i) + 100);
    size_t steps = 0;
    while (m.undo()) ++steps;
    EXPECT_EQ(steps, LevelEditorModel::HISTORY_LIMIT);
    // The 20 oldest steps were forgotten. Undoing the rest leads back to the level after the first
    // 20 edits, whose last one had i = 19 and set 100 + 19 shots.
    EXPECT_EQ(m.level().ballNumber, 119);
}

TEST_F(LevelEditorTest, GemsCoversAndTilesFollowTheBoardsRules) {
    LevelEditorModel m;
    m.setGemColor(5);
    // A gem fills its cell and the six around it, in the board's neighbour order.
    ASSERT_TRUE(m.paint(RowCol(5, 2), GEM));
    std::vector<RowCol> around;
    GetAround(5, 2, around);
    // The cell lies well inside the grid, so it has all six neighbours. The comparisons below use
    // this list's order.
    ASSERT_EQ(around.size(), 6u);
    ASSERT_NE(m.bubbleAt(RowCol(5, 2)), nullptr);
    EXPECT_EQ(m.bubbleAt(RowCol(5, 2))->I, 0);
    EXPECT_EQ(m.bubbleAt(RowCol(5, 2))->C, 5);
    for (size_t i = 0; i < around.size(); ++i) {
        const LEVELDATA* part = m.bubbleAt(around[i]);
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->key, "baoshi");
        EXPECT_EQ(part->I, static_cast<int>(i + 1));
    }
    // Erasing any part takes the whole gem; painting over a part replaces the whole gem.
    ASSERT_TRUE(m.erase(around[3]));
    EXPECT_TRUE(m.level().bubbleList.empty());
    m.paint(RowCol(5, 2), GEM);
    // One red bubble on part 1 removes all seven parts of the gem, which is why a single cell is
    // left in the list.
    m.paint(around[0], RED);
    ASSERT_EQ(m.level().bubbleList.size(), 1u);
    EXPECT_EQ(m.level().bubbleList[0].key, "hong");
    // No gem where its cells would leave the grid.
    EXPECT_FALSE(m.paint(RowCol(0, 5), GEM));
    // Row 8 has room above and below, but column 0 has no neighbours on its left. At (0, 5) it is
    // the row above that is missing.
    EXPECT_FALSE(m.paint(RowCol(8, 0), GEM));

    // A cover needs a bubble and stays when the bubble is repainted.
    EXPECT_FALSE(m.paint(RowCol(2, 2), CLOUD));
    m.paint(RowCol(2, 2), RED);
    m.paint(RowCol(2, 2), CLOUD);
    // The repaint replaces the bubble's key and keeps its F field, so the player does not have to
    // put the cover back on.
    m.paint(RowCol(2, 2), YELLOW);
    ASSERT_NE(m.bubbleAt(RowCol(2, 2)), nullptr);
    EXPECT_EQ(m.bubbleAt(RowCol(2, 2))->key, "huang");
    EXPECT_EQ(m.bubbleAt(RowCol(2, 2))->F, "yunduo");
    // A tile lies under a cell; erase takes the bubble first, then the tile.
    m.paint(RowCol(2, 2), TILE);
    // The first erase takes the bubble together with its cover, the second the tile, and the third
    // finds an empty cell and returns false.
    ASSERT_TRUE(m.erase(RowCol(2, 2)));
    EXPECT_EQ(m.bubbleAt(RowCol(2, 2)), nullptr);
    EXPECT_NE(m.tileAt(RowCol(2, 2)), nullptr);
    ASSERT_TRUE(m.erase(RowCol(2, 2)));
    EXPECT_EQ(m.tileAt(RowCol(2, 2)), nullptr);
    EXPECT_FALSE(m.erase(RowCol(2, 2)));
    // Cells outside the grid are never painted.
    EXPECT_FALSE(m.paint(RowCol(1, 10), RED));
    // Rows run from 0 to 199. In the line before, the row exists but the column does not: row 1 is
    // one of the shorter rows, with columns 0 to 9.
    EXPECT_FALSE(m.paint(RowCol(200, 0), RED));
    // A row fill covers the row's own length.
    m.fillRow(1, RED);
    int inRow = 0;
    // The field x holds the row of a cell, so this counts the bubbles in row 1. Row 0 would have
    // given 11.
    for (const LEVELDATA& c : m.level().bubbleList) inRow += c.x == 1 ? 1 : 0;
    EXPECT_EQ(inRow, 10);
}

// ---------------------------------------------------------------------------- the screen

TEST_F(LevelEditorTest, ThePaletteHasEveryKindCoverAndTileOfTheCatalogues) {
    openEditor();
    ASSERT_NE(editor(), nullptr);
    // The expected keys come from the three catalogues themselves, so a kind, cover or tile added
    // there is checked with no change to this test.
    std::vector<std::string> keys;
    for (const BUBBLE_DATA& b : QuorbelCSVData::SharedBubbleDate()->GetBubbleDate()) keys.push_back(b.key);
    for (const Up_Ddata& u : UpQuorbelCSV::SharedUpDate()->GetUpDate()) keys.push_back(u.key);
    for (const Down_Ddata& d : DownQuorbelCSV::SharedDownDate()->GetDownDate()) keys.push_back(d.key);
    ASSERT_GE(keys.size(), 3u);
    for (const std::string& key : keys) {
        engine::Widget* button = control("palette_" + key);
        ASSERT_NE(button, nullptr) << key;
        // Being in the tree is not enough: the button also has to be shown for a player to reach
        // it.
        EXPECT_TRUE(UIUtil::isShown(button)) << key;
    }
    for (const char* name : {"editor_undo", "editor_redo", "editor_save", "editor_try"})
        EXPECT_NE(control(name), nullptr) << name;
    screenshot("editor_new");
}

TEST_F(LevelEditorTest, ADragPaintsEveryCellItCrossesAsOneStep) {
    LevelEditorScene* e = openEditor();
    tap(control("palette_lan"));
    // Row 0 has eleven cells, columns 0 to 10, so the drag crosses the whole row from edge to
    // edge.
    drag(e->cellWorldPosition(RowCol(0, 0)), e->cellWorldPosition(RowCol(0, 10)), 20);
    LevelEditorModel* m = e->model();
    for (int c = 0; c <= 10; ++c) {
        ASSERT_NE(m->bubbleAt(RowCol(0, c)), nullptr) << c;
        EXPECT_EQ(m->bubbleAt(RowCol(0, c))->key, "lan");
    }
    EXPECT_NE(findNamed(running(), "cell_0_5"), nullptr);
    tap(control("editor_undo"));
    // A single undo empties the level again, because the editor records the whole drag as one
    // stroke.
    EXPECT_TRUE(m->level().bubbleList.empty());
    tap(control("editor_redo"));
    EXPECT_EQ(m->level().bubbleList.size(), 11u);
    // The eraser, then a row fill.
    tap(control("editor_erase"));
    tapAt(e->cellWorldPosition(RowCol(0, 3)));
    EXPECT_EQ(m->bubbleAt(RowCol(0, 3)), nullptr);
    tap(control("palette_zi"));
    // The fill works on the cursor's row, so the cursor is brought to row 1 first. Column 9,
    // checked below, is that row's last cell.
    e->moveCursor(1, 0);
    tap(control("editor_fill"));
    EXPECT_EQ(m->bubbleAt(RowCol(1, 9))->key, "zi");
}

TEST_F(LevelEditorTest, KeysMoveTheCursorPaintEraseUndoAndRedo) {
    LevelEditorScene* e = openEditor();
    e->chooseBrush(RED);
    LevelEditorModel* m = e->model();
    EXPECT_TRUE(e->onKey("Right", false));
    EXPECT_TRUE(e->onKey("Right", false));
    EXPECT_TRUE(e->onKey("Down", false));
    // Two steps right and one down from the top left cell. The row is named first in RowCol.
    EXPECT_EQ(m->cursor, RowCol(1, 2));
    EXPECT_TRUE(e->onKey("Return", false));
    ASSERT_NE(m->bubbleAt(RowCol(1, 2)), nullptr);
    EXPECT_TRUE(e->onKey("Delete", false));
    EXPECT_EQ(m->bubbleAt(RowCol(1, 2)), nullptr);
    // With the second argument true, Z undoes and Y redoes. The undo brings back the erased bubble
    // and the redo erases it again.
    EXPECT_TRUE(e->onKey("Z", true));
    EXPECT_NE(m->bubbleAt(RowCol(1, 2)), nullptr);
    EXPECT_TRUE(e->onKey("Y", true));
    EXPECT_EQ(m->bubbleAt(RowCol(1, 2)), nullptr);
    // The cursor stays in its row's length and takes the view with it down the grid.
    for (int i = 0; i < 20; ++i) e->onKey("Right", false);
    // Twenty steps from column 2 would lead to 22. The cursor stops at 9, the last column of row
    // 1.
    EXPECT_EQ(m->cursor.col, 9);
    for (int i = 0; i < 30; ++i) e->onKey("Down", false);
    // Thirty steps down from row 1. None is lost at the lower edge of the view, since the view
    // moves along with the cursor.
    EXPECT_EQ(m->cursor.row, 31);
    // Together with the next check this says that the cursor's row lies inside the window, which
    // shows the rows from topRow to topRow + VISIBLE_ROWS - 1.
    EXPECT_GT(m->topRow, 31 - LevelEditorScene::VISIBLE_ROWS);
    EXPECT_LE(m->topRow, 31);
    // False tells the caller that the editor has no use for the key.
    EXPECT_FALSE(e->onKey("F7", false));
}

TEST_F(LevelEditorTest, TheGridScrollsToItsLastRow) {
    LevelEditorScene* e = openEditor();
    for (int i = 0; i < 60; ++i) tap(control("editor_down"));
    LevelEditorModel* m = e->model();
    // The view stops when the last row is the lowest one shown, so no empty rows appear below the
    // grid however often the button is tapped.
    EXPECT_EQ(m->topRow, GRID_ROW_COUNT - LevelEditorScene::VISIBLE_ROWS);
    EXPECT_NE(findNamed(running(), "cell_199_9"), nullptr);
    e->chooseBrush(YELLOW);
    // Painting here shows that a position on the screen is turned into the right cell while the
    // view is scrolled, and not just at the top.
    tapAt(e->cellWorldPosition(RowCol(199, 4)));
    ASSERT_NE(m->bubbleAt(RowCol(199, 4)), nullptr);
    screenshot("editor_bottom");
}

TEST_F(LevelEditorTest, SavingChecksTheLevelThenWritesIntoTheSaveFolderOnly) {
    LevelEditorScene* e = openEditor();
    // Read before anything is saved and compared at the very end, to show that saving as my level
    // 1 does not touch the campaign's Level_1.
    const std::string shipped = engine::FileUtils::getInstance()->getStringFromFile("LeveMesag/Level_1.json");
    // An empty grid: the first check's message, nothing written.
    tap(control("editor_save"));
    // The message counts rows from one for the player: its row 1 is row 0 of the model.
    EXPECT_EQ(e->statusText(), "Not saved: Nothing hangs from the top row: put bubbles in row 1.");
    CustomLevels* custom = CustomLevels::sharedCustomLevels();
    EXPECT_TRUE(custom->savedLevels().empty());

    // A row of the first colour: the new level's own goal (one bubble of that colour) is met as
    // it stands, so the first save goes through.
    e->chooseBrush(RED);
    // The whole top row is filled, which meets the check that has just refused the empty grid.
    for (int c = 0; c < 11; ++c) tapAt(e->cellWorldPosition(RowCol(0, c)));
    tap(control("editor_save"));
    EXPECT_EQ(e->statusText(), "Saved as my level 1");
    e->chooseBrush(TILE);
    tapAt(e->cellWorldPosition(RowCol(0, 5)));
    tap(control("editor_save"));
    // The model remembers the number from the first save, so saving again overwrites that file and
    // does not add my level 2.
    EXPECT_EQ(e->statusText(), "Saved as my level 1");
    ASSERT_EQ(custom->savedLevels(), std::vector<int>{1});
    EXPECT_EQ(std::filesystem::path(custom->pathOf(1)).parent_path(),
              std::filesystem::path(engine::UserDefault::directory()) / "levels");
    LevelContent back;
    // Read back from the disk and not from the model, so the check covers the writer and the
    // reader together.
    ASSERT_TRUE(KelvoJsonData::readLevelFile(custom->pathOf(1), back));
    EXPECT_EQ(back.bubbleList.size(), 11u);
    EXPECT_EQ(back.tileList.size(), 1u);
    // Saved again: the same number, the same file.
    e->chooseBrush(YELLOW);
    tapAt(e->cellWorldPosition(RowCol(1, 0)));
    tap(control("editor_save"));
    EXPECT_EQ(custom->savedLevels(), std::vector<int>{1});
    EXPECT_EQ(engine::FileUtils::getInstance()->getStringFromFile("LeveMesag/Level_1.json"), shipped);
}

TEST_F(LevelEditorTest, TheSteppersStopWhereTheReaderStopsSoASavedLevelReadsBackAsSaved) {
    // 1,004 shots once read back as 0 (a level lost at its first frame); a star score stepped past
    // the largest number wrapped round.
    constexpr long long BIG = std::numeric_limits<int>::max();
    struct Case {
        const char* what;
        std::function<void(LevelEditorModel&)> set;
        std::function<int(const LevelContent&)> get;
        int expected;
    };
    // The large values are long long sums, so BIG + 1 and BIG * 2 reach the setter whole and it is
    // the setter that limits them. The cases run on one model one after another, so the goal, star
    // and chance at INT_MAX also end up in the file saved below.
    const std::vector<Case> cases = {
        {"shots 1004", [](LevelEditorModel& m) { m.setShots(1004); }, [](const LevelContent& l) { return l.ballNumber; }, 999},
        {"shots -3", [](LevelEditorModel& m) { m.setShots(-3); }, [](const LevelContent& l) { return l.ballNumber; }, 0},
        {"goal past the top", [](LevelEditorModel& m) { m.setGoalNumber(BIG + 1); }, [](const LevelContent& l) { return l.levelNumber; }, INT_MAX},
        {"star past the top", [](LevelEditorModel& m) { m.setStar(3, BIG + 500); }, [](const LevelContent& l) { return l.star3; }, INT_MAX},
        {"chance past the top", [](LevelEditorModel& m) { m.setChance(m.level().chanceList[0].Key, BIG * 2); },
         [](const LevelContent& l) { return l.chanceList[0].P; }, INT_MAX},
    };
    LevelEditorScene* e = openEditor();
    e->chooseBrush(RED);
    // A full top row and one tile make a level that passes the checks, so that the save further
    // down is not refused.
    for (int c = 0; c < 11; ++c) tapAt(e->cellWorldPosition(RowCol(0, c)));
    e->chooseBrush(TILE);
    tapAt(e->cellWorldPosition(RowCol(0, 5)));
    for (const Case& c : cases) {
        c.set(*e->model());
        EXPECT_EQ(c.get(e->model()->level()), c.expected) << c.what;
    }
    // The shots stepper's "+" at the top stays at the top.
    e->model()->setShots(LevelEditorModel::MAX_SHOTS);
    // Both ends of the round trip at once: the highest number of shots, 999, and the largest star
    // score an int can hold.
    e->model()->setStar(3, BIG);
    std::string error;
    int number = 0;
    ASSERT_TRUE(CustomLevels::sharedCustomLevels()->save(e->model()->level(), number, error)) << error;
    LevelContent back;
    ASSERT_TRUE(KelvoJsonData::readLevelFile(CustomLevels::sharedCustomLevels()->pathOf(number), back));
    // Compares the whole level and not just the fields from the table, so a value cut down by the
    // reader shows up wherever it is.
    EXPECT_TRUE(back == e->model()->level());
    EXPECT_EQ(back.ballNumber, 999);
}

TEST_F(LevelEditorTest, AShippedLevelIsEditedAsACopyAndSavedUnchangedAsTheSameLevel) {
    // What `quorbel --edit 7` opens: the shipped level, saved as one of the player's own.
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string shipped = files->getStringFromFile("LeveMesag/Level_7.json");
    LevelContent original;
    // A second, independent reading of the shipped level, to compare with once the editor has
    // worked on its own copy.
    ASSERT_TRUE(KelvoJsonData::parseLevel(shipped, "Level_7", original));
    ASSERT_TRUE(LevelEditorScene::startFromShippedLevel(7));
    // A level that does not exist is refused and leaves the session alone: the editor opened next
    // still holds level 7, as the saved text shows.
    EXPECT_FALSE(LevelEditorScene::startFromShippedLevel(100000));
    LevelEditorScene* e = showEditor();
    ASSERT_NE(e, nullptr);
    // Zero means not saved yet. The copy does not take over the campaign's number, so the save
    // gives it the first number of the player's own levels.
    EXPECT_EQ(e->model()->savedNumber(), 0);
    ASSERT_TRUE(e->save()) << e->statusText();
    CustomLevels* custom = CustomLevels::sharedCustomLevels();
    ASSERT_EQ(custom->savedLevels(), std::vector<int>{1});
    // Saved without a change: the same cells, tiles, goal, shots, stars and chances, in the
    // writer's own form; the shipped file is as it was.
    std::ifstream saved(custom->pathOf(1), std::ios::binary);
    // Compared with the text the writer makes of the original, and not with the shipped file,
    // whose layout may differ while its content is the same. The binary stream keeps line ends
    // from being changed on reading.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}), LevelWriter::toText(original));
    EXPECT_EQ(files->getStringFromFile("LeveMesag/Level_7.json"), shipped);

    // What `quorbel --edit FILE` opens on the player's own file: it keeps its number.
    ASSERT_TRUE(LevelEditorScene::startFromFile(custom->pathOf(1)));
    // A file from the player's own folder keeps its number, so saving it replaces that file,
    // unlike the copy of a shipped level.
    EXPECT_EQ(LevelEditorModel::sharedEditorModel()->savedNumber(), 1);
    EXPECT_FALSE(LevelEditorScene::startFromFile(custom->pathOf(1) + ".missing"));
}

TEST_F(LevelEditorTest, TryPlaysTheLevelAndBackReturnsWithTheEditsKept) {
    LevelEditorScene* e = openEditor();
    e->chooseBrush(RED);
    for (int c = 0; c < 11; ++c) tapAt(e->cellWorldPosition(RowCol(0, c)));
    e->chooseBrush(TILE);
    tapAt(e->cellWorldPosition(RowCol(0, 5)));
    // A number picked to be recognised: finding 7 shots in the running play shows that it is the
    // edited level that was started.
    e->model()->setShots(7);
    // Kept as text, because the editor behind `e` is gone once the play has started.
    const std::string edited = LevelWriter::toText(e->model()->level());

    tap(control("editor_try"));
    runSeconds(3.f);
    CirsetOutLayer* play = CirsetOutLayer::running();
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->referee().getLaveBubbleNum(), 7);
    EXPECT_TRUE(CustomLevels::sharedCustomLevels()->isPlaying());

    // Back from the level (the pause dialog's menu does this) leads to the editor again.
    play->gotoLevelScrollLayer();
    runFrames(3);
    LevelEditorScene* again = editor();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(LevelWriter::toText(again->model()->level()), edited);
    EXPECT_EQ(again->statusText(), "Back from trying it: every edit is kept");
    // The history lives in the shared model and not in the scene, so it survives the change of
    // scenes along with the level.
    EXPECT_TRUE(again->model()->canUndo());
    EXPECT_FALSE(CustomLevels::sharedCustomLevels()->isPlaying());
    // Nothing was recorded for a level being tried, in either record.
    EXPECT_TRUE(CustomLevels::sharedCustomLevels()->savedLevels().empty());
    // The brush in hand before Try is still the one: a floor tile.
    tapAt(again->cellWorldPosition(RowCol(2, 2)));
    EXPECT_NE(again->model()->tileAt(RowCol(2, 2)), nullptr);
    EXPECT_EQ(again->model()->bubbleAt(RowCol(2, 2)), nullptr);
}

TEST_F(LevelEditorTest, TryRefusesALevelThatCannotBePlayedToAnEnd) {
    LevelEditorScene* e = openEditor();
    tap(control("editor_try"));
    EXPECT_EQ(e->statusText(), "Cannot try it yet: Nothing hangs from the top row: put bubbles in row 1.");
    // The very same editor object is still running, so the refusal did not even rebuild the scene.
    EXPECT_EQ(editor(), e);
}

TEST_F(LevelEditorTest, MyLevelsListsTheSavedLevelsAndPlaysThemApartFromTheCampaign) {
    LevelEditorScene* e = openEditor();
    e->chooseBrush(RED);
    for (int c = 0; c < 11; ++c) tapAt(e->cellWorldPosition(RowCol(0, c)));
    e->chooseBrush(TILE);
    tapAt(e->cellWorldPosition(RowCol(0, 5)));
    ASSERT_TRUE(e->save());
    CustomLevels::sharedCustomLevels()->recordResult(1, 4321, 2);

    engine::Director::getInstance()->replaceScene(SoleScene::scene(SoleScene::MODE_MY_LEVELS));
    runSeconds(1.f);
    engine::Node* list = findNamed(running(), "MyLevelsLayer");
    ASSERT_NE(list, nullptr);
    // Nodes of the list carry the level's number in their name, so level 1 has the entry mylevel_1
    // and the button mylevel_play_1.
    EXPECT_NE(findNamed(list, "mylevel_1"), nullptr);
    engine::Node* play = findNamed(list, "mylevel_play_1");
    ASSERT_NE(play, nullptr);
    screenshot("my_levels");
    tap(play);
    runSeconds(3.f);
    CirsetOutLayer* layer = CirsetOutLayer::running();
    ASSERT_NE(layer, nullptr);
    // The number says which of the saved levels is played, and leaving sets the playing state
    // back.
    EXPECT_EQ(CustomLevels::sharedCustomLevels()->playingNumber(), 1);
    // The same call that returns to the editor after Try leads to My Levels here, because the way
    // back depends on where the play was started.
    layer->gotoLevelScrollLayer();
    runSeconds(1.f);
    EXPECT_NE(findNamed(running(), "MyLevelsLayer"), nullptr);
    EXPECT_FALSE(CustomLevels::sharedCustomLevels()->isPlaying());
}

TEST_F(LevelEditorTest, TheBotIsNotAskedAboutALevelThatCannotBePlayed) {
    LevelEditorScene* e = openEditor();
    EXPECT_NE(control("editor_bot"), nullptr);
    tap(control("editor_bot"));
    EXPECT_EQ(e->statusText(),
              "The bot cannot play it yet: Nothing hangs from the top row: put bubbles in row 1.");
    EXPECT_FALSE(e->isBotPlaying());
    EXPECT_FALSE(e->useBotStars()); // nothing to use before the bot has played
    // The button that takes over the bot's stars stays hidden until there is a result to take
    // over.
    EXPECT_FALSE(UIUtil::isShown(control("editor_bot_use")));
}

TEST_F(LevelEditorTest, WithoutChildProcessesTheBotButtonIsGreyedAndATapSaysWhy) {
    // As in the browser build: the platform starts no processes.
    engine::ChildProcesses::setAvailable(false);
    // Opened after the platform has been declared without processes, so the editor builds its
    // button for that case.
    LevelEditorScene* e = openEditor();
    ASSERT_NE(control("editor_bot"), nullptr);
    // Greyed, but still open to taps: the tap below must explain the reason, which a disabled
    // button could not do.
    EXPECT_FALSE(control("editor_bot")->isBright());
    EXPECT_TRUE(control("editor_try")->isBright());
    // A level the bot could play anywhere else.
    e->chooseBrush(RED);
    // The level itself is sound, so a refusal can come only from the platform and not from the
    // level check of the test before.
    for (int c = 0; c < 11; ++c) tapAt(e->cellWorldPosition(RowCol(0, c)));
    e->chooseBrush(TILE);
    tapAt(e->cellWorldPosition(RowCol(0, 5)));
    const std::string judged = (std::filesystem::path(engine::UserDefault::directory()) / "editor_bot.json").string();
    for (int press = 0; press < 2; ++press) {
        tap(control("editor_bot"));
        EXPECT_EQ(e->statusText(), "The bot cannot play in the browser");
        EXPECT_FALSE(e->isBotPlaying());
        // Frames run after the tap to show that nothing started in the background replaces the
        // message later. The second press must behave like the first.
        runFrames(3);
        EXPECT_EQ(e->statusText(), "The bot cannot play in the browser");
        EXPECT_FALSE(UIUtil::isShown(findNamed(running(), "editor_bot_progress")));
        EXPECT_FALSE(UIUtil::isShown(control("editor_bot_use")));
        EXPECT_FALSE(e->useBotStars());
    }
    EXPECT_FALSE(std::filesystem::exists(judged)); // nothing was written for it to play
    // The rest of the editor goes on: Try still plays the level.
    tap(control("editor_try"));
    runSeconds(3.f);
    EXPECT_NE(CirsetOutLayer::running(), nullptr);
}

TEST_F(LevelEditorTest, ALevelSharedFromMyLevelsComesBackThroughEnterACode) {
    LevelEditorScene* e = openEditor();
    e->chooseBrush(RED);
    for (int c = 0; c < 11; ++c) tapAt(e->cellWorldPosition(RowCol(0, c)));
    e->chooseBrush(TILE);
    tapAt(e->cellWorldPosition(RowCol(0, 5)));
    ASSERT_TRUE(e->save());
    // The editor's Share: the same dialog, with the level as it stands.
    ASSERT_TRUE(e->share());
    ASSERT_NE(findNamed(running(), "share_dialog"), nullptr);
    // Sharing has put the code on the clipboard. It is kept for comparison with the code that My
    // Levels makes from the saved file.
    const std::string fromEditor = engine::Clipboard::getText();
    LevelContent saved;
    ASSERT_TRUE(KelvoJsonData::readLevelFile(CustomLevels::sharedCustomLevels()->pathOf(1), saved));

    engine::Director::getInstance()->replaceScene(SoleScene::scene(SoleScene::MODE_MY_LEVELS));
    runSeconds(1.f);
    // Emptied so that the code found afterwards must come from the share button of My Levels and
    // cannot be left over from the editor.
    engine::Clipboard::setText("");
    tap(findNamed(running(), "mylevel_share_1"));
    runSeconds(0.5f);
    auto* dialog = dynamic_cast<ShareCodeDialog*>(findNamed(running(), "share_dialog"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(engine::Clipboard::getText(), dialog->code());
    // The same level gives the same code, whether it comes from the open editor or from the file.
    EXPECT_EQ(dialog->code(), fromEditor);
    LevelCode::Contents back;
    std::string error;
    ASSERT_TRUE(LevelCode::read(dialog->code(), back, error)) << error;
    EXPECT_TRUE(back.level == saved);
    screenshot("share_dialog");
    tap(findNamed(running(), "share_close"));
    runSeconds(0.5f);
    EXPECT_EQ(findNamed(running(), "share_dialog"), nullptr);

    // Enter a code: a broken one says why and adds nothing; level 3's code joins the list.
    tap(findNamed(running(), "mylevels_enter_code"));
    runSeconds(0.5f);
    auto* enter = dynamic_cast<EnterCodeDialog*>(findNamed(running(), "code_dialog"));
    ASSERT_NE(enter, nullptr);
    // The first 30 characters of a good code. The dialog must notice that the rest is missing, say
    // so, and stay open for another try.
    engine::Clipboard::setText(dialog == nullptr ? "" : fromEditor.substr(0, 30));
    tap(findNamed(running(), "code_paste"));
    EXPECT_EQ(enter->status(), "This code is cut short: copy all of it.");
    screenshot("enter_code_refused");
    LevelContent level3;
    // The reader takes a path on the disk, so the resource name is resolved to a full path first.
    ASSERT_TRUE(KelvoJsonData::readLevelFile(engine::FileUtils::getInstance()->fullPathForFilename("LeveMesag/Level_3.json"), level3));
    std::string code3;
    ASSERT_TRUE(LevelCode::make(level3, code3, error)) << error;
    engine::Clipboard::setText(code3);
    tap(findNamed(running(), "code_paste"));
    runSeconds(0.5f);
    // A code that is accepted closes the dialog by itself, unlike the refused one.
    EXPECT_EQ(findNamed(running(), "code_dialog"), nullptr);
    // The new level gets number 2, so the broken code neither added a level nor used up a number.
    EXPECT_EQ(CustomLevels::sharedCustomLevels()->savedLevels(), (std::vector<int>{1, 2}));
    // A level from a code has no name of its own and is listed under the first six characters of
    // the code.
    EXPECT_EQ(CustomLevels::sharedCustomLevels()->nameOf(2), "Code " + code3.substr(0, 6));
    ASSERT_NE(findNamed(running(), "mylevel_play_2"), nullptr);
    screenshot("my_levels_from_a_code");
}

TEST_F(LevelEditorTest, AChallengeShowsTheScoreToBeatAndTheResultSaysWhoWon) {
    LevelContent level3;
    ASSERT_TRUE(KelvoJsonData::readLevelFile(engine::FileUtils::getInstance()->fullPathForFilename("LeveMesag/Level_3.json"), level3));
    std::string code, error;
    // The challenge carries the level, the score to beat and the kinds the launcher is to load
    // first, here lan, hong, lan.
    ASSERT_TRUE(LevelCode::makeChallenge(level3, 5, 23840, {"lan", "hong", "lan"}, code, error)) << error;
    int number = 0;
    ASSERT_TRUE(CustomLevels::sharedCustomLevels()->addFromCode(code, number, error)) << error;
    ASSERT_TRUE(MyLevelsLayer::playLevel(number));
    runSeconds(3.f);
    CirsetOutLayer* layer = CirsetOutLayer::running();
    ASSERT_NE(layer, nullptr);
    auto* beat = dynamic_cast<engine::Label*>(findNamed(running(), "level_card_beat"));
    ASSERT_NE(beat, nullptr);
    EXPECT_EQ(beat->getString(), "Beat 23,840");
    // The launcher loads the challenge's kinds first.
    const std::vector<std::string> loaded = LaunchOrder::record();
    // Two bubbles must have been loaded by now, or the indexes below would reach past the end.
    ASSERT_GE(loaded.size(), 2u);
    EXPECT_EQ(loaded[0], "lan");
    EXPECT_EQ(loaded[1], "hong");
    screenshot("challenge_card");

    // A win above the score: the result says so, and Challenge makes the next challenge.
    GlobalData::sharedGlobalData()->setGameWin(true);
    // The outcome is set directly in place of playing the level through, and before the result
    // screen is built from it. The margin shown there is 25,000 - 23,840 = 1,160.
    GlobalData::sharedGlobalData()->setCurrentGainScoreandStar(25000, 2);
    layer->toWinlayer();
    runSeconds(1.f);
    auto* words = dynamic_cast<engine::Label*>(findNamed(running(), "result_challenge"));
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(words->getString(), "You beat 23,840 by 1,160!");
    screenshot("challenge_result");
    tap(findNamed(running(), "result_make_challenge"));
    runSeconds(0.5f);
    auto* dialog = dynamic_cast<ShareCodeDialog*>(findNamed(running(), "share_dialog"));
    ASSERT_NE(dialog, nullptr);
    LevelCode::Contents next;
    ASSERT_TRUE(LevelCode::read(dialog->code(), next, error)) << error;
    EXPECT_TRUE(next.challenge);
    // The score just reached becomes the one to beat in the next challenge, in place of the old
    // 23,840.
    EXPECT_EQ(next.score, 25000);
    // The next challenger gets the same opening bubbles as in this play, so both scores start from
    // equal terms.
    EXPECT_EQ(std::vector<std::string>(next.order.begin(), next.order.begin() + 2), (std::vector<std::string>{"lan", "hong"}));
    EXPECT_TRUE(next.level == level3);
    // The challenge's record is its own: the campaign's level 3 has none.
    EXPECT_EQ(UserData::sharedUserData()->GetLevelScore(3), 0);
}
