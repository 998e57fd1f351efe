// The three catalogues as the game reads them: every row's animation files exist and define the
// animations and movements the board plays; every ordinary kind has its aim-line dots.
#include <gtest/gtest.h>

#include "ContentFiles.h"
#include "data/DownQuorbelCSV.h"
#include "data/NamePattern.h"
#include "data/QuorbelCSVData.h"
#include "data/UpQuorbelCSV.h"

using namespace content_check;

namespace {

// The files a row registers at loading: the single file, or the pattern filled with 1..count.
std::vector<std::string> exportFiles(const std::string& file, int count) {
    // Without a count the name is taken as it stands and no pattern is filled in.
    if (count < 1) return {file};
    std::vector<std::string> out;
    // The number is passed twice so that a pattern can use it in two places, such as the folder
    // and the file name. A count of 3 gives three paths, numbered from 1.
    for (int j = 1; j <= count; ++j) out.push_back(formatPattern(file, {j, j}));
    return out;
}

// One file that defines the armature is enough; the others in the list may hold other colours.
bool registered(const std::string& armature, const std::vector<std::string>& files) {
    for (const auto& f : files)
        if (findArmature(armature, f)) return true;
    return false;
}

}  // namespace

// Walks the bubble catalogue row by row, first the files, then the armatures in them, then the
// movements. Kinds and keys are collected on the way, for the checks that concern the catalogue as
// a whole.
TEST(ContentCatalogues, BubbleRowsNameExistingAnimationsWithEveryMovement) {
    QuorbelCSVData* bubbles = QuorbelCSVData::SharedBubbleDate();
    bubbles->initData();
    const auto rows = bubbles->GetBubbleDate();
    ASSERT_FALSE(rows.empty());
    std::set<int> kinds;
    std::set<std::string> keys;
    int ordinary = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE("bubble row " + row.key);
        EXPECT_TRUE(keys.insert(row.key).second) << "duplicate key";
        kinds.insert(row.kind);
        const auto files = exportFiles(row.armatureFile, row.armatureFileCount);
        for (const auto& f : files) EXPECT_TRUE(exists(f)) << f;
        // displayMode "1": the name is filled with each colour the cells may carry.
        std::vector<std::string> names;
        if (row.displayMode == "1") {
            // A count of 3 gives the names for colours 1, 2 and 3. With no count the name is still
            // filled once, with colour 1, so the row is not skipped.
            for (int c = 1; c <= std::max(1, row.armatureFileCount); ++c) names.push_back(formatPattern(row.armatureName, {c}));
        } else {
            names.push_back(row.armatureName);
        }
        for (const auto& name : names) {
            // Must come before the lookup by name alone, whose result is used without a null test.
            // It also ties the armature to this row's own files.
            ASSERT_TRUE(registered(name, files)) << name << " is in none of its files";
            const ArmatureInfo* a = findArmature(name);
            // Movement names are the armature name plus a fixed ending, so renaming an armature
            // means renaming its movements too.
            for (const char* m : {"_Static", "_Round", "_Moving", "_Remove", "_Add"}) EXPECT_TRUE(a->movements.count(name + m)) << name << m;
            // Having the movement is not enough here; it must also carry a frame event.
            EXPECT_TRUE(a->movementsWithEvents.count(name + "_Remove")) << name << "_Remove raises no frame event";
        }
        if (row.kind == 0) {
            ++ordinary;
            // Empty or non-numeric text turns into 0 and fails here as well.
            EXPECT_GT(std::atoi(row.colorId.c_str()), 0) << "an ordinary bubble needs a colour number";
            // The dot's path comes from the armature name, not from the row's key: qev_hong needs
            // line/qev_hong.png.
            EXPECT_TRUE(exists(formatPattern("line/%s.png", {row.armatureName}))) << "aim-line dot";
        }
        if (row.displayMode == "1") {
            EXPECT_EQ(row.kind, 6);
        }
    }
    EXPECT_GE(ordinary, 7);
    // Kind 5 is not asked for, so a catalogue without it passes.
    for (int kind : {0, 1, 2, 3, 4, 6}) EXPECT_TRUE(kinds.count(kind)) << "no row of kind " << kind;
    EXPECT_TRUE(exists("line/qev_hong.png"));
    // The black hole's hit and damaged looks.
    const ArmatureInfo* hole = findArmature("heidong");
    ASSERT_NE(hole, nullptr);
    for (const char* m : {"heidong_Hit", "heidong_Static01", "heidong_Hit01", "heidong_Static02"}) EXPECT_TRUE(hole->movements.count(m)) << m;
}

TEST(ContentCatalogues, TileAndOverlayRowsNameExistingAnimations) {
    struct Case {
        const char* what;
        std::vector<CatalogueRow9> rows;
        std::vector<std::string> extraMovements;  // besides "%s_Static"
    };
    DownQuorbelCSV::SharedDownDate()->initData();
    UpQuorbelCSV::SharedUpDate()->initData();
    // Both catalogues are copied into vectors of the same row type, so one loop can check tiles
    // and overlays alike. Both initData calls have to come first.
    std::vector<CatalogueRow9> down(DownQuorbelCSV::SharedDownDate()->GetDownDate().begin(), DownQuorbelCSV::SharedDownDate()->GetDownDate().end());
    std::vector<CatalogueRow9> up(UpQuorbelCSV::SharedUpDate()->GetUpDate().begin(), UpQuorbelCSV::SharedUpDate()->GetUpDate().end());
    const Case cases[] = {{"tile", down, {"qev_star_Hit"}}, {"overlay", up, {"qev_yunduo_Remove"}}};
    for (const auto& c : cases) {
        ASSERT_FALSE(c.rows.empty()) << c.what;
        // Collects the movements of the whole catalogue, because an extra movement such as
        // qev_star_Hit belongs to one particular row and need not exist in the others.
        std::set<std::string> movements;
        for (const auto& row : c.rows) {
            SCOPED_TRACE(std::string(c.what) + " row " + row.key);
            const auto files = exportFiles(row.armatureFile, row.armatureFileCount);
            for (const auto& f : files) EXPECT_TRUE(exists(f)) << f;
            ASSERT_TRUE(registered(row.armatureName, files));
            const ArmatureInfo* a = findArmature(row.armatureName);
            EXPECT_TRUE(a->movements.count(formatPattern("%s_Static", {row.armatureName})));
            movements.insert(a->movements.begin(), a->movements.end());
        }
        for (const auto& m : c.extraMovements) EXPECT_TRUE(movements.count(m)) << m;
    }
}
