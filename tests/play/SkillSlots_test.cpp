// The skill slots alone, over the real play globals and store (no scene).
#include <gtest/gtest.h>

#include "PlayTestSupport.h"
#include "play/SkillSlots.h"
#include "progress/GlobalData.h"

namespace {

using play_test::PlayTest;

class SkillSlotsTest : public PlayTest {
protected:
    /// Slots read from the configuration with these stocks for slots 1..3.
    SkillSlots slotsWith(int s1, int s2, int s3) {
        SkillSlots slots;
        slots.readSlots();
        GlobalData* globals = GlobalData::sharedGlobalData();
        globals->SetXXSkillNum(slots.skillOf(1), s1);
        globals->SetXXSkillNum(slots.skillOf(2), s2);
        globals->SetXXSkillNum(slots.skillOf(3), s3);
        slots.refreshStocks();
        return slots;
    }
};

TEST_F(SkillSlotsTest, SelectingTakesAUseAndAReplacedSelectionGivesItsUseBack) {
    SkillSlots slots = slotsWith(2, 1, 0);
    GlobalData* globals = GlobalData::sharedGlobalData();
    // With one skill in both slots the two counts would share a single stock, and the sums below
    // would mean nothing.
    ASSERT_NE(slots.skillOf(1), slots.skillOf(2)) << "the configuration gives each slot its own skill";

    slots.select(1);
    EXPECT_TRUE(slots.isSelected(1));
    EXPECT_EQ(slots.stockOf(1), 1);
    EXPECT_EQ(globals->GetXXSkillNum(slots.skillOf(1)), 1) << "written through at once";

    // The use taken for slot 1 goes back (1 to 2) and slot 2 pays its own (1 to 0).
    slots.select(2); // the fireball replaces the bomb
    EXPECT_FALSE(slots.isSelected(1));
    EXPECT_TRUE(slots.isSelected(2));
    EXPECT_EQ(globals->GetXXSkillNum(slots.skillOf(1)), 2);
    EXPECT_EQ(globals->GetXXSkillNum(slots.skillOf(2)), 0);

    // Clearing differs from replacing: no use is given back, so slot 2 stays at 0 even after the
    // stocks are read again.
    slots.clearSelection(); // the shot spent it
    EXPECT_FALSE(slots.isSelected(2));
    slots.refreshStocks();
    EXPECT_EQ(slots.stockOf(2), 0);
    EXPECT_EQ(slots.stockOf(1), 2);

    slots.select(0); // none: nothing selected, nothing given back
    EXPECT_EQ(globals->GetXXSkillNum(slots.skillOf(2)), 0);
}

TEST_F(SkillSlotsTest, AStockBelowNothingReadsAsNothingAndSlotsOutsideTheHudAreEmpty) {
    SkillSlots slots = slotsWith(-4, 3, 0);
    EXPECT_EQ(slots.stockOf(1), 0);
    EXPECT_EQ(slots.stockOf(2), 3);
    // One number on each side of the valid range, plus a negative one. The answers are -1 for the
    // skill and 0 for the stock, with no selection.
    for (int k : {0, -1, SkillSlots::COUNT + 1}) {
        EXPECT_EQ(slots.skillOf(k), -1) << k;
        EXPECT_EQ(slots.stockOf(k), 0) << k;
        EXPECT_FALSE(slots.isSelected(k)) << k;
    }
}

TEST_F(SkillSlotsTest, TheBoostersAreTheLevelStartDialogsChoice) {
    GlobalData::sharedGlobalData()->setSlectedUiSkill({true, false, true});
    SkillSlots slots;
    slots.readBoosters();
    EXPECT_TRUE(slots.hasBoosterMaoQiu());
    EXPECT_FALSE(slots.hasBoosterAddBubble());
    EXPECT_TRUE(slots.hasBoosterDoubleScore());
}

} // namespace
