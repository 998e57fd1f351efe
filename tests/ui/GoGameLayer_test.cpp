// The level map: its list's opening offset, its level buttons, the drag tolerance of their menu,
// the top bar without a rewarded video, and its notifications.
#include "UiTestSupport.h"

#include <functional>
#include <set>
#include <string>

#include "ui/UiDelegate.h"

#include "data/UiConfigDec.h"
#include "engine/armature/Armature.h"
#include "engine/events/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/input/KeyDispatcher.h"
#include "engine/input/KeyEvent.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/text/LabelAtlas.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/Widget.h"
#include "progress/GlobalData.h"
#include "progress/UserData.h"
#include "ui/ChallengeSprite.h"
#include "ui/GoGameLayer.h"
#include "ui/MenuEx.h"
#include "ui/QuorbelActing.h"
#include "ui/QuorbelBuyLayer.h"
#include "ui/QuorbelChoose.h"
#include "ui/QuorbelGiftBox.h"

using namespace engine;

namespace ui_test {
namespace {

/// Records the requests a screen sends to the menu scene.
class RecordingDelegate : public UiDelegate {
public:
    // Only the code is kept; the node is ignored and stays where it is, so a test can tap several
    // buttons on the same map and then compare the codes in the order they came.
    void removeThisNode(int requestCode, Node*) override { codes.push_back(requestCode); }
    void addVideoLoadFailLayer() override {}
    std::vector<int> codes;
};

// Fixture for the level map. gtest builds a new one for each test, so the recorded codes start
// empty. The map gets a pointer to m_delegate, so the delegate has to live for as long as a map
// may report to it.
class LevelMap : public UiTest {
protected:
    // Builds the map in a new empty scene, so a test may call it again to see the map under other
    // progress. Level count, unlock level and current level are set before the call, because the
    // opening offset and the level nodes are worked out from them. One frame runs before the map
    // is handed back.
    GoGameLayer* showMap() {
        Scene* scene = runEmptyScene();
        GoGameLayer* map = GoGameLayer::create();
        map->setDelegate(&m_delegate);
        scene->addChild(map);
        runFrames(1);
        return map;
    }
    /// Pictures drawn on a node's children, by name.
    static int countPictures(const Node* node, const std::string& picture) {
        // Looks at direct children only and leaves out the node's own picture, so a node face with
        // a star on it counts the star but not the face. The cast skips children that are not
        // sprites, such as the number.
        int n = 0;
        for (const Node* child : node->getChildren())
            if (auto* s = dynamic_cast<const Sprite*>(child); s && s->getPictureName() == picture) ++n;
        return n;
    }
    /// The first node named `name` under `node` (depth first), or null.
    static Node* findNamed(Node* node, const std::string& name) {
        // The node itself is tested before its children, so a search may start at the node it is
        // looking for. `node` must not be null.
        if (node->getName() == name) return node;
        for (Node* child : node->getChildren())
            if (Node* found = findNamed(child, name)) return found;
        return nullptr;
    }
    /// The level node built in row `idx` of the list, or null.
    static ChallengeSprite* nodeInRow(GoGameLayer* map, int idx) {
        // Null has two causes here: the table has not built the row because it is far from the
        // window, or the row is a chapter header, whose cell holds no level node. Rows count from
        // zero, so with one header above it level 1 is row 1.
        TableViewCell* cell = map->getTableView()->cellAtIndex(idx);
        if (!cell) return nullptr;
        for (Node* child : cell->getChildren())
            if (auto* b = dynamic_cast<ChallengeSprite*>(child)) return b;
        return nullptr;
    }
    /// The texts of the labels right under `node`, in order.
    static std::vector<std::string> labels(const Node* node) {
        // The order is that of the children, and the chapter test relies on it: name, then idea,
        // then stars.
        std::vector<std::string> out;
        for (const Node* child : node->getChildren())
            if (auto* l = dynamic_cast<const Label*>(child)) out.push_back(l->getString());
        return out;
    }
    // Gives an empty string when the node has no number, so a comparison with the expected level
    // fails cleanly instead of reading through null.
    static std::string atlasText(const Node* node) {
        for (const Node* child : node->getChildren())
            if (auto* a = dynamic_cast<const LabelAtlas*>(child)) return a->getString();
        return "";
    }
    // Sends the release right after the press, so that no key is still held when the next step of
    // a test begins.
    static void key(const char* name) {
        Director::getInstance()->getKeyDispatcher()->dispatch(KeyEvent{KeyEvent::Kind::KeyDown, name, 0.f, false});
        Director::getInstance()->getKeyDispatcher()->dispatch(KeyEvent{KeyEvent::Kind::KeyUp, name, 0.f, false});
    }
    RecordingDelegate m_delegate;
};

// Checks the offset rule on its own, without a map. An offset is a negative number of rows plus
// half a row, and the rule has three parts: a fixed top for the first three rows, one row of
// movement per row in between, and a fixed bottom for the last ones.
TEST_F(LevelMap, OpeningOffsetFollowsTheLevelToShow) {
    const float h = 155.f;
    struct Case {
        int levels, k;
        float expected;
    };
    // With 60 rows of 155, k = 3 gives -54 * 155 + 77.5 = -8292.5 and k = 4 gives -53 * 155 + 77.5
    // = -8137.5, exactly one row further. At k = 57 the row part reaches zero, leaving 77.5, and
    // larger k stay there. The two limits therefore join the middle part without a jump.
    const Case cases[] = {
        {60, 1, (6 - 60) * h + h / 2},  // the top of the list
        {60, 3, (6 - 60) * h + h / 2},
        {60, 4, (4 - 57) * h + h / 2},
        {60, 30, (30 - 57) * h + h / 2},
        {60, 57, (57 - 57) * h + h / 2},
        {60, 58, h / 2},                // the bottom of the list
        {60, 59, h / 2},
        {60, 60, h / 2},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(GoGameLayer::initialOffsetY(c.levels, c.k, h), c.expected) << "k = " << c.k;
}

TEST_F(LevelMap, TheListOpensAtTheCurrentLevelOrElseAtTheUnlockLevel) {
    UiConfigDec::getInstance()->levelCount = 60;
    UserData* user = UserData::sharedUserData();
    // The height of a row as laid out on this screen. The unscaled constant would give wrong
    // offsets wherever the layout scale is not 1.
    const float h = GoGameLayer::ROW_HEIGHT * GoGameLayer::layoutScale();
    struct Case {
        int current, unlock;
        float expected;
    };
    // The rule counts rows, and every chapter of ten opens with its header's row: 60 levels make
    // 66 rows, and level 30 is row 33 (three headers above it).
    const Case cases[] = {
        {0, 1, (6 - 66) * h + h / 2},   // fresh player: the first chapter's header and level 1 at the top
        {30, 1, (33 - 63) * h + h / 2}, // the level just played wins over the unlock level
        {59, 1, h / 2},                 // row 65 of 66
        {0, 30, (33 - 63) * h + h / 2}, // back from the start screen: the unlock level
    };
    // A current level of 0 stands for no level just played, and then the unlock level decides. For
    // level 59 there are six headers above, so it is row 65; that is past 66 - 3 = 63, and the
    // list rests at its bottom.
    for (const Case& c : cases) {
        user->currentLevel = c.current;
        user->SetUnlockLevel(c.unlock);
        GoGameLayer* map = showMap();
        EXPECT_FLOAT_EQ(map->getTableView()->getContentOffset().y, c.expected)
            << "current " << c.current << ", unlock " << c.unlock;
        EXPECT_EQ(map->getTableView()->getNumberOfCells(), 66);
        // rowOfLevel counts from zero while the offset rule counts from one: level 30 with three
        // headers above it is the 33rd row, index 32.
        EXPECT_EQ(map->rowOfLevel(30), 32);
    }
}

TEST_F(LevelMap, LevelNodesShowTheirNumberAndStarsOrTheirLock) {
    const int last = UiConfigDec::getInstance()->levelCount;
    // Guarantees that the last level is a different one from level 3, so the table checks both the
    // first locked level and the far end of the list.
    ASSERT_GE(last, 4);
    UserData* user = UserData::sharedUserData();
    user->SetUnlockLevel(2);
    // Level 1 gets two stars of three, which gives two full and one empty. Level 2 is open but has
    // no result, so it shows three empty ones, while a locked level shows no star of either kind.
    user->SetLevelStarNum(1, 2);
    runEmptyScene();
    struct Case {
        int level;
        bool locked;
        int full, empty; // stars on each look
    };
    const Case cases[] = {
        {1, false, 2, 1},
        {2, false, 0, 3},
        {3, true, 0, 0},
        {last, true, 0, 0},
    };
    for (const Case& c : cases) {
        ChallengeSprite* button = ChallengeSprite::create(c.level, nullptr, nullptr);
        auto* item = dynamic_cast<MenuItemSprite*>(button->getItem());
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->getTag(), 6000 + c.level);
        EXPECT_EQ(button->isLocked(), c.locked) << c.level;
        EXPECT_FLOAT_EQ(item->getPositionX(), GoGameLayer::nodeX(c.level)) << "on the winding path";
        // The menu item swaps its normal image for the selected one while pressed. Both must carry
        // the same stars, lock and number, or these would change under the finger.
        for (const Node* look : {item->getNormalImage(), item->getSelectedImage()}) {
            EXPECT_EQ(dynamic_cast<const Sprite*>(look)->getPictureName(),
                      c.locked ? "MasterMap/map_node_lock.png" : "MasterMap/map_node.png");
            EXPECT_EQ(countPictures(look, "MasterMap/level_star1.png"), c.full) << c.level;
            EXPECT_EQ(countPictures(look, "MasterMap/level_star2.png"), c.empty) << c.level;
            EXPECT_EQ(countPictures(look, "MasterMap/map_lock.png"), c.locked ? 1 : 0) << c.level;
            // Locked or not, the node says which level it is.
            EXPECT_EQ(atlasText(look), std::to_string(c.level));
        }
    }
}

TEST_F(LevelMap, ThreeDigitsFitInsideTheNode) {
    UiConfigDec::getInstance()->levelCount = 100;
    UserData::sharedUserData()->SetUnlockLevel(100);
    runEmptyScene();
    // One, two and three digits, the last being the widest number in a list of 100 levels.
    for (int level : {7, 99, 100}) {
        ChallengeSprite* button = ChallengeSprite::create(level, nullptr, nullptr);
        const Node* look = dynamic_cast<MenuItemSprite*>(button->getItem())->getNormalImage();
        for (const Node* child : look->getChildren())
            if (auto* a = dynamic_cast<const LabelAtlas*>(child)) {
                // The content size is the width before scaling, so the scale has to be multiplied
                // in to get the width seen on the node. The limit of 84 leaves 8 units of the
                // 92-unit face free.
                const float width = a->getContentSize().width * a->getScaleX();
                EXPECT_LE(width, 84.f) << level << ": inside the 92-unit face";
            }
    }
}

TEST_F(LevelMap, ALevelWithoutItsFileGetsALockedButtonThatCannotBeTapped) {
    // The first level number without a file, with one more level after it in the list.
    const int missing = UiConfigDec::getInstance()->getMaxConfigLevel("LeveMesag/Level_%d.json") + 1;
    // At least one level file must exist, because level missing - 1 serves below as the playable
    // neighbour. If the files ran up to 100, missing would be 101, the list would have 102 levels,
    // and progress would have reached 102.
    ASSERT_GE(missing, 2);
    UiConfigDec::getInstance()->levelCount = missing + 1;
    UserData::sharedUserData()->SetUnlockLevel(missing + 1); // progress alone would open it
    runEmptyScene();
    ChallengeSprite* soon = ChallengeSprite::create(missing, nullptr, nullptr);
    ChallengeSprite* playable = ChallengeSprite::create(missing - 1, nullptr, nullptr);
    EXPECT_TRUE(soon->isComingSoon());
    EXPECT_TRUE(soon->isLocked());
    auto* item = dynamic_cast<MenuItemSprite*>(soon->getItem());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(dynamic_cast<const Sprite*>(item->getNormalImage())->getPictureName(), "MasterMap/map_node_lock.png");
    EXPECT_EQ(countPictures(item->getNormalImage(), "MasterMap/level_star2.png"), 0) << "no stars to win on a level still to come";
    EXPECT_FALSE(playable->isComingSoon());
    EXPECT_FALSE(playable->isLocked());

    // A tap on it starts nothing.
    GoGameLayer* map = showMap();
    // The row has to be scrolled near the window first, since the table builds no cells for rows
    // far away and there would be no node to tap.
    map->getTableView()->setContentOffset(Vec2(0.f, map->offsetForLevel(missing)), false);
    runFrames(1);
    ChallengeSprite* shown = nullptr;
    for (Node* cell : map->getTableView()->getContainer()->getChildren())
        for (Node* child : cell->getChildren())
            if (auto* b = dynamic_cast<ChallengeSprite*>(child); b && b->getLevel() == missing) shown = b;
    ASSERT_NE(shown, nullptr);
    // Starting a level writes its number to currentLevel, so a value of 0 that survives the tap
    // shows that nothing was started.
    UserData::sharedUserData()->currentLevel = 0;
    tap(shown->getItem());
    EXPECT_EQ(UserData::sharedUserData()->currentLevel, 0);
    EXPECT_EQ(running()->getChildByTag(GoGameLayer::TAG), map);
    // It says no: the node shakes, then rests where it was.
    EXPECT_TRUE(shown->isShaking());
    // The place on the winding path is the resting place. Were the second shake to start from
    // wherever the first had pushed the node, the node would come to rest beside its path.
    const float x = GoGameLayer::nodeX(missing);
    tap(shown->getItem()); // a second tap starts the shake again from the rest
    runSeconds(1.f);
    EXPECT_FALSE(shown->isShaking());
    EXPECT_FLOAT_EQ(shown->getItem()->getPositionX(), x);
}

TEST_F(LevelMap, HardLevelsWearTheBadgeOnBothLooksLockedOrNot) {
    // Levels 1 and 3 are hard and progress stands at 2, so the table has a hard level that is
    // open, a plain one, and a hard one that is locked. The badge must not depend on the lock.
    UiConfigDec::getInstance()->hardLevels = {1, 3};
    UserData::sharedUserData()->SetUnlockLevel(2);
    runEmptyScene();
    const char* badge = "MasterMap/level_hard.png";
    struct Case {
        int level;
        bool hard, locked;
    };
    const Case cases[] = {{1, true, false}, {2, false, false}, {3, true, true}};
    for (const Case& c : cases) {
        ChallengeSprite* button = ChallengeSprite::create(c.level, nullptr, nullptr);
        auto* item = dynamic_cast<MenuItemSprite*>(button->getItem());
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(button->isHard(), c.hard) << c.level;
        EXPECT_EQ(countPictures(item->getNormalImage(), badge), c.hard ? 1 : 0) << c.level;
        EXPECT_EQ(countPictures(item->getSelectedImage(), badge), c.hard ? 1 : 0) << c.level;
        EXPECT_EQ(button->isLocked(), c.locked) << c.level;
    }
}

TEST_F(LevelMap, OverAHundredLevelsOnlyTheRowsNearTheWindowAreBuilt) {
    UiConfigDec::getInstance()->levelCount = 100;
    UserData::sharedUserData()->SetUnlockLevel(100);
    GoGameLayer* map = showMap();
    TableView* table = map->getTableView();
    ASSERT_EQ(table->getNumberOfCells(), 110); // ten chapter headers
    const float row = GoGameLayer::ROW_HEIGHT * GoGameLayer::layoutScale();
    // The window shows six rows; one more may be cut at each end, plus the row kept above.
    const int most = static_cast<int>(table->getViewSize().height / row) + 2 + 2 * table->getOverscanRows();
    // Collects the row indexes met at any check, to show at the end that the scrolling covered the
    // list from its first row to its last.
    std::set<int> seen;
    auto check = [&](const std::string& when) {
        const auto& cells = table->getContainer()->getChildren();
        // The limit depends on the window and not on the length of the list. With a window of
        // exactly six rows and one overscan row it is 6 + 2 + 2 * 1 = 10 cells out of 110.
        EXPECT_LE(static_cast<int>(cells.size()), most) << when;
        EXPECT_GE(cells.size(), 6u) << when;
        // Every built row is within a row of the window.
        const float low = -table->getContentOffset().y, high = low + table->getViewSize().height;
        // The container moves down by a negative offset, so the window's lower edge in container
        // coordinates is the offset with its sign turned. With an offset of -1000 and a view 900
        // high, the window covers 1000 to 1900.
        for (Node* n : cells) {
            auto* cell = dynamic_cast<TableViewCell*>(n);
            // A failed ASSERT leaves the lambda, not the test, so the flicks that follow still
            // run.
            ASSERT_NE(cell, nullptr);
            seen.insert(cell->getIdx());
            const float bottom = cell->getPositionY();
            // A cell's position is its lower edge, so its upper edge is one row higher. The upper
            // edge is held against the window's low end and the lower edge against its high end,
            // each with one row of overscan and half a point for rounding.
            EXPECT_GT(bottom + row, low - row - 0.5f) << when << ": row " << cell->getIdx();
            EXPECT_LT(bottom, high + row + 0.5f) << when << ": row " << cell->getIdx();
        }
    };
    check("at the top");
    // Flick the list down to its end with the finger, a screen at a time.
    const Vec2 centre(360.f, 640.f);
    // The finger goes from y 340 to y 940, which raises the content and brings in lower rows.
    // Thirty drags make 18,000 points of travel, and the frames in between let the table move on
    // before its cells are counted.
    for (int i = 0; i < 30; ++i) {
        drag(centre - Vec2(0.f, 300.f), centre + Vec2(0.f, 300.f), 6);
        runFrames(10);
        check("flick " + std::to_string(i));
    }
    runSeconds(2.f);
    check("at rest");
    EXPECT_NEAR(table->getContentOffset().y, table->maxContainerOffset().y, 1.f) << "the flicks reach the last row";
    // Row 0 is the first chapter's header. Row 109 is level 100, which has ten headers above it:
    // 100 + 10 - 1.
    EXPECT_TRUE(seen.count(0) && seen.count(109)) << "every row is reached while scrolling";
}

TEST_F(LevelMap, ChaptersOpenWithTheirNameIdeaAndStars) {
    UiConfigDec::getInstance()->levelCount = 100;
    UserData* user = UserData::sharedUserData();
    user->SetUnlockLevel(25);
    for (int level = 1; level <= 12; ++level) user->SetLevelStarNum(level, level % 4); // 1+2+3+0 ... = 18, then 11: 3, 12: 0
    GoGameLayer* map = showMap();
    const auto& chapters = map->getChapters();
    ASSERT_EQ(chapters.size(), 10u) << "the shipped chapters";
    EXPECT_EQ(map->getStarTotalLabel()->getString(), "18 / 300");
    EXPECT_EQ(map->getStarTotalLabel()->getName(), "map_star_total");
    struct Case {
        int chapter;  // index
        std::string stars;
    };
    // Levels 1 to 8 give 6 + 6 stars and levels 9 and 10 give 1 + 2, so the first chapter has 15.
    // The second has the 3 stars of level 11. Ten levels of three stars make the 30.
    const Case cases[] = {{0, "15/30"}, {1, "3/30"}, {2, "0/30"}, {9, "0/30"}};
    for (const Case& c : cases) {
        const MapChapter& chapter = chapters[static_cast<size_t>(c.chapter)];
        // The header is the row just above the chapter's first level.
        const int row = map->rowOfLevel(chapter.first) - 1;
        ASSERT_GE(row, 0);
        // Level 0 marks a row as a header. For the second chapter, level 11 is row 12 and its
        // header is row 11.
        EXPECT_EQ(map->getRows()[static_cast<size_t>(row)].level, 0);
        map->getTableView()->setContentOffset(Vec2(0.f, map->offsetForLevel(chapter.first)), false);
        runFrames(1);
        Node* header = findNamed(map->getTableView()->getContainer(), GoGameLayer::chapterNodeName(c.chapter));
        ASSERT_NE(header, nullptr) << c.chapter;
        // The chapter index counts from zero but the name in the node counts from one, so index 9
        // is found as map_chapter_10.
        EXPECT_EQ(header->getName(), "map_chapter_" + std::to_string(c.chapter + 1));
        const std::vector<std::string> texts = labels(header);
        ASSERT_EQ(texts.size(), 3u);
        EXPECT_EQ(texts[0], chapter.name);
        EXPECT_EQ(texts[1], chapter.idea);
        // Checked apart from the comparison above, which would also hold if both texts were empty.
        EXPECT_FALSE(texts[1].empty());
        EXPECT_EQ(texts[2], c.stars) << chapter.name;
        // Built only while near the window: the first chapter's header is gone down in the deep.
        if (c.chapter == 9) {
            EXPECT_EQ(findNamed(map->getTableView()->getContainer(), "map_chapter_1"), nullptr);
        }
    }
}

TEST_F(LevelMap, TheMarkerStandsOnTheUnlockLevelAndItsButtonScrollsBackToIt) {
    UiConfigDec::getInstance()->levelCount = 100;
    UserData* user = UserData::sharedUserData();
    user->SetUnlockLevel(47);
    user->currentLevel = 3; // the level just replayed: the map opens there, far from the marker
    GoGameLayer* map = showMap();
    // The marker's level is known to the map even while the row that would show it is not built.
    EXPECT_EQ(map->getMarkerLevel(), 47);
    TableView* table = map->getTableView();
    EXPECT_EQ(findNamed(table->getContainer(), GoGameLayer::NAME_MARKER), nullptr) << "its row is not built";
    Node* button = findNamed(map, GoGameLayer::NAME_TO_MARKER);
    ASSERT_NE(button, nullptr);
    tap(button);
    // Time for the scroll to arrive. The marker's row is built on the way, so the marker can be
    // looked up only afterwards.
    runSeconds(1.f);
    EXPECT_NEAR(table->getContentOffset().y, map->offsetForLevel(47), 0.5f);
    Node* marker = findNamed(table->getContainer(), GoGameLayer::NAME_MARKER);
    ASSERT_NE(marker, nullptr);
    // On the marker level's own row, over its node.
    auto* cell = dynamic_cast<TableViewCell*>(marker->getParent());
    // The marker must be a direct child of the cell. It then scrolls with its row and goes away
    // with it when the row leaves the window.
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->getIdx(), map->rowOfLevel(47));
    EXPECT_NEAR(marker->getPositionX(), GoGameLayer::nodeX(47), 60.f);
    EXPECT_GT(marker->getPositionY(), 50.f);
    EXPECT_EQ(UserData::sharedUserData()->currentLevel, 3) << "scrolling starts nothing";

    // Past the last level the marker stays on the last one.
    user->SetUnlockLevel(101);
    // Unlock level 101 in a list of 100 has no row to stand on, so the marker's level is held at
    // 100.
    EXPECT_EQ(showMap()->getMarkerLevel(), 100);
}

TEST_F(LevelMap, TheWheelAndThePageKeysScrollWithinTheEnds) {
    UiConfigDec::getInstance()->levelCount = 100;
    UserData::sharedUserData()->SetUnlockLevel(1);
    GoGameLayer* map = showMap();
    TableView* table = map->getTableView();
    const float h = GoGameLayer::ROW_HEIGHT * GoGameLayer::layoutScale();
    const float top = map->offsetForLevel(1), bottom = h / 2.f;
    ASSERT_FLOAT_EQ(table->getContentOffset().y, top);
    TouchDispatcher* touches = Director::getInstance()->getTouchDispatcher();
    const Vec2 pointer(360.f, 640.f);
    // The steps run on one map, each from where the one before ended, so their order matters.
    // `expected` is the offset to arrive at and not the distance moved.
    struct Step {
        const char* what;
        std::function<void()> act;
        float expected;
    };
    // A negative wheel value goes down the list. The two single notches come with no frame between
    // them, so the second must add to the target of the first and not to the offset on screen: 2
    // notches, then 4, then back to 3. Both directions are also pushed far past their end to show
    // that the offset stops there.
    const Step steps[] = {
        {"two notches down", [&] { touches->wheel(pointer, -2.f); }, top + 2 * GoGameLayer::WHEEL_ROWS * h},
        {"notches in a row add up", [&] { touches->wheel(pointer, -1.f), touches->wheel(pointer, -1.f); },
         top + 4 * GoGameLayer::WHEEL_ROWS * h},
        {"one notch up", [&] { touches->wheel(pointer, 1.f); }, top + 3 * GoGameLayer::WHEEL_ROWS * h},
        {"past the top stops at the top", [&] { touches->wheel(pointer, 40.f); }, top},
        {"Page Down: five rows", [&] { key("PageDown"); }, top + 5 * h},
        {"Page Up", [&] { key("PageUp"); }, top},
        {"End: the last level whole", [&] { key("End"); }, bottom},
        {"past the end stops there", [&] { touches->wheel(pointer, -30.f); }, bottom},
        {"Home", [&] { key("Home"); }, top},
    };
    for (const Step& s : steps) {
        s.act();
        runSeconds(0.5f);
        EXPECT_NEAR(table->getContentOffset().y, s.expected, 0.5f) << s.what;
    }
    // With the level start dialog open the map stays put.
    map->addSelectedLayer();
    // The last step left the list at the top, where both a wheel notch down and Page Down would
    // move it if the dialog did not hold them back.
    touches->wheel(pointer, -2.f);
    key("PageDown");
    runSeconds(0.5f);
    EXPECT_NEAR(table->getContentOffset().y, top, 0.5f);
}

TEST_F(LevelMap, TheTopBarRunsEdgeToEdgeWithItsButtonsInTheMiddleColumn) {
    // A 720 x 1280 phone and a 3:4 tablet (fixed height: 960 points visible).
    struct Case {
        // On the tablet the height is fixed at 1280, so the visible width is 1080 * 1280 / 1440 =
        // 960. The phone shows exactly the design width of 720.
        float frameWidth, frameHeight;
        bool wide;
    } cases[] = {{720, 1280, false}, {1080, 1440, true}};
    for (const Case& c : cases) {
        // The layout flag and the resolution policy describe the same screen and must agree, and
        // both are set before the map is built.
        GlobalData::sharedGlobalData()->setFixedHeightLayout(c.wide);
        Director* director = Director::getInstance();
        director->setFrameSize(c.frameWidth, c.frameHeight);
        const ResolutionPolicy policy = c.wide ? ResolutionPolicy::FixedHeight : ResolutionPolicy::FixedWidth;
        director->setDesignResolutionSize(720, 1280, policy);
        const float visible = director->getVisibleSize().width;
        GoGameLayer* map = showMap();
        Widget* bar = widget(map->getTopBar(), "top_bg");
        const Vec2 left = bar->convertToWorldSpace(Vec2(0, 0));
        const Vec2 right = bar->convertToWorldSpace(Vec2(bar->getContentSize().width, 0));
        EXPECT_NEAR(left.x, 0.f, 0.5f) << visible;
        EXPECT_NEAR(right.x, visible, 0.5f) << visible;
        // The back button keeps its place in the 720-point column.
        const float back = worldCenter(widget(map->getTopBar(), "btn_back")).x;
        // The column is centred, so half of the extra width lies to its left: (960 - 720) / 2 + 62
        // = 182 on the tablet, and 62 on the phone.
        EXPECT_NEAR(back, (visible - 720.f) / 2.f + 62.f, 0.5f) << visible;
    }
}

TEST_F(LevelMap, OnlyAFingerThatStaysWithinTwentyPointsStartsALevel) {
    struct Case {
        Vec2 move;
        bool tap;
    };
    // The limit holds for each axis by itself and leaves out 20: a move of (-19, 19) is about 27
    // points long and is still a tap, while (20, 0) is not.
    const Case cases[] = {
        {{0, 0}, true}, {{19, 0}, true}, {{0, 19}, true}, {{-19, 19}, true},
        {{20, 0}, false}, {{0, -20}, false}, {{25, 0}, false}, {{0, 25}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(MenuEx::isTap({100, 100}, Vec2(100, 100) + c.move), c.tap) << c.move.x << "," << c.move.y;
}

TEST_F(LevelMap, ADragOfTwentyFivePointsStartsNothingButNineteenStartsTheLevel) {
    m_host->loadingSeconds = 2.f; // held as on a phone, to see where the map went
    GoGameLayer* map = showMap();
    ChallengeSprite* button = nodeInRow(map, map->rowOfLevel(1));
    ASSERT_NE(button, nullptr);
    const Vec2 start = worldCenter(button->getItem());

    // The refused drag comes first, because the accepted one takes the map away and there would be
    // nothing left to drag on.
    drag(start, start + Vec2(25, 0));
    runFrames(2);
    EXPECT_EQ(running()->getChildByTag(GoGameLayer::TAG), map) << "a drag must not leave the map";

    drag(start, start + Vec2(19, 0));
    runFrames(2);
    EXPECT_EQ(UserData::sharedUserData()->currentLevel, 1);
    // A single child means the loading screen has taken the map's place and does not lie on top of
    // it.
    ASSERT_EQ(running()->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<QuorbelActing*>(running()->getChildren()[0]), nullptr) << "level 1 goes to the loading screen";
}

TEST_F(LevelMap, LevelsAboveFiveOpenTheGiftBoxOnce) {
    GoGameLayer* map = showMap();
    // Six is the first level above five. Starting it twice in a row, as a double tap would, must
    // not stack a second box on the first.
    UserData::sharedUserData()->currentLevel = 6;
    map->startCurrentLevel();
    map->startCurrentLevel();
    int boxes = 0;
    for (Node* child : running()->getChildren()) boxes += child->getTag() == QuorbelGiftBox::TAG ? 1 : 0;
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(running()->getChildByTag(QuorbelGiftBox::TAG)->getLocalZOrder(), QuorbelGiftBox::Z_ORDER);
}

TEST_F(LevelMap, WithoutARewardedVideoTheFreeCoinsButtonsAreOff) {
    m_host->videoReady = false;
    GoGameLayer* map = showMap();
    Widget* freeCoins = widget(map->getTopBar(), "btn_FreeCoins");
    Widget* coinsButton = widget(map->getTopBar(), "btn_coins");
    EXPECT_FALSE(freeCoins->isVisible());
    EXPECT_FALSE(freeCoins->isEnabled());
    EXPECT_FALSE(widget(map->getTopBar(), "btn_add")->isVisible());
    EXPECT_FALSE(coinsButton->isEnabled());
    // The button is still on screen here but disabled, so the tap must send no request to the
    // delegate.
    tap(coinsButton);
    EXPECT_TRUE(m_delegate.codes.empty());

    m_host->videoReady = true;
    // flushShow brings the buttons in line with the video's present state on the same map, with no
    // need to build a new one.
    map->flushShow();
    EXPECT_TRUE(coinsButton->isEnabled());
    EXPECT_TRUE(widget(map->getTopBar(), "btn_add")->isVisible());
    tap(coinsButton);
    tap(widget(map->getTopBar(), "btn_back"));
    // The whole list is compared, so this checks the order, coins before back, and that neither
    // button sent a second request.
    EXPECT_EQ(m_delegate.codes, (std::vector<int>{199982, 1981}));
}

TEST_F(LevelMap, CoinPacksRefreshTheCoinsWithTheCoinAnimation) {
    setCoins(120);
    GoGameLayer* map = showMap();
    // The balance changes without the map being told. The label must follow when the notification
    // arrives, which shows that the map reads the new balance then and does not keep the one it
    // opened with.
    setCoins(1120);
    const size_t before = map->getChildrenCount();
    NotificationCenter::getInstance()->postNotification("shop_999_msg");
    EXPECT_EQ(dynamic_cast<TextAtlas*>(widget(map->getTopBar(), "AtlasLabel_coins"))->getString(), "1120");
    ASSERT_EQ(map->getChildrenCount(), before + 1);
    // The animation was added last, so it is the last child of the map.
    auto* coins = dynamic_cast<Armature*>(map->getChildren().back());
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->getArmatureName(), "qev_coin");
}

TEST_F(LevelMap, ItAnswersTheLevelStartDialogAndForgetsItsObserversWhenItLeaves) {
    GoGameLayer* map = showMap();
    map->addSelectedLayer();
    ASSERT_NE(map->getSelectedLayer(), nullptr);
    // The result tells whether a dialog was there to close, so a second call is harmless and
    // returns false.
    EXPECT_TRUE(map->closelayer(nullptr));
    EXPECT_EQ(map->getSelectedLayer(), nullptr);
    EXPECT_FALSE(map->closelayer(nullptr)) << "nothing left to close";

    NotificationCenter::getInstance()->postNotification("selected_addskill_msg");
    bool shop = false;
    for (Node* child : map->getChildren()) shop = shop || dynamic_cast<QuorbelBuyLayer*>(child);
    EXPECT_TRUE(shop);
    NotificationCenter::getInstance()->postNotification("buy_xn_nnn_msg");
    EXPECT_NE(map->getSelectedLayer(), nullptr);

    const char* names[] = {"selected_play_msg", "selected_addskill_msg", "buy_xn_nnn_msg", "shop_099_msg",
                           "shop_499_msg",      "shop_999_msg",          "shop_1999_msg",  "shop_4999_msg"};
    map->removeFromParent();
    // The frame lets the removal finish. An observer left behind would be called for a map that is
    // gone the next time one of these notifications is posted.
    runFrames(1);
    for (const char* name : names) EXPECT_EQ(NotificationCenter::getInstance()->observerCount(name), 0u) << name;
}

} // namespace
} // namespace ui_test
