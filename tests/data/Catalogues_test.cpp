/*
 * Feeds small CSV texts to three catalogues and checks how lines become records, how a key is
 * looked up and when a file is read. A test writes its files through res, fetches the shared
 * instance, calls initData and then inspects the rows. The order matters: a catalogue counts as
 * loaded after its first initData even if the file was missing, so the text has to be written
 * before that. The instances outlive a test unless destroyed, so the fixture removes them on both
 * sides of each one.
 */
#include <gtest/gtest.h>

#include "data/DownQuorbelCSV.h"
#include "data/QuorbelCSVData.h"
#include "data/ShellTestSupport.h"
#include "data/UpQuorbelCSV.h"

namespace {

// Destroying before a test clears what other tests in the same program may have left, and
// destroying afterwards keeps these small catalogues from reaching them. GoogleTest builds a new
// fixture object for each test, so each has its own res.
class Catalogues : public ::testing::Test {
protected:
    void SetUp() override { destroyAll(); }
    void TearDown() override { destroyAll(); }
    static void destroyAll() {
        QuorbelCSVData::destroyInstance();
        DownQuorbelCSV::destroyInstance();
        UpQuorbelCSV::destroyInstance();
    }
    shell_test::TempResources res;
};

// A header with a blank line before it, CR LF line ends, a short row and a non-numeric count.
// (The blank lines are bare line feeds: a line holding only a CR would be a row of its own.)
const char* const kCircle =
    "\n"
    "key,color,arm,e3,e4,e5,e6,e7,mode,file,count,kind,skip,e13\r\n"
    "red,1,bubble_red,a,b,c,d,e,0,anim/red.ExportJson,0,0,x,note\r\n"
    "\n"
    "gem,6,gem_%d,,,,,,1,anim/gem_%d/gem_%d.ExportJson,3,6,,last\r\n"
    "rock,9,rock\r\n"
    "odd,2,odd,,,,,,0,f,12abc,zz,,\r\n";

TEST_F(Catalogues, BubbleRowsKeepTheirCellsAndEndInCrWithCrLf) {
    res.write("DataCSV/Circle.csv", kCircle);
    auto* cat = QuorbelCSVData::SharedBubbleDate();
    cat->initData();
    const auto& rows = cat->GetBubbleDate();
    // The text has a header, four data lines and two blank lines; neither the header nor the
    // blanks may become rows.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].key, "red");
    EXPECT_EQ(rows[0].colorId, "1");
    EXPECT_EQ(rows[0].armatureName, "bubble_red");
    EXPECT_EQ(rows[0].extra7, "e");
    EXPECT_EQ(rows[0].displayMode, "0");
    // Lines are split at the line feed alone, so the CR stays at the end of the last cell. Code
    // that compares a last column as text has to allow for it.
    EXPECT_EQ(rows[0].extra13, "note\r");
    // Placeholders are stored unexpanded; the count beside them is a separate field.
    EXPECT_EQ(rows[1].armatureFile, "anim/gem_%d/gem_%d.ExportJson");
    EXPECT_EQ(rows[1].armatureFileCount, 3);
    EXPECT_EQ(rows[1].kind, 6);
    EXPECT_EQ(rows[1].partIndex, 0);
    EXPECT_EQ(rows[1].cellColor, 0);
    // The short row: missing cells are "" and 0 (its last cell keeps the CR).
    EXPECT_EQ(rows[2].armatureName, "rock\r");
    EXPECT_EQ(rows[2].displayMode, "");
    EXPECT_EQ(rows[2].kind, 0);
    EXPECT_EQ(rows[2].extra13, "");
    // Numbers are the leading digits of their text.
    EXPECT_EQ(rows[3].armatureFileCount, 12);
    EXPECT_EQ(rows[3].kind, 0);
}

TEST_F(Catalogues, NineColumnRowsConvertTheirLastNumberDespiteTheCr) {
    const char* text = "key,e1,arm,e3,e4,e5,file,count,v8\r\n"
                       "ice,,ice_arm,,,,anim/ice.ExportJson,0,7\r\n"
                       "cloud,,cloud_arm,,,,anim/cloud_%d.ExportJson,2,-3\r\n";
    // Both catalogues get the same text, so they are held to the same nine-column layout.
    res.write("DataCSV/CircleDown.csv", text);
    res.write("DataCSV/CircleUp.csv", text);
    auto* down = DownQuorbelCSV::SharedDownDate();
    auto* up = UpQuorbelCSV::SharedUpDate();
    down->initData();
    up->initData();
    ASSERT_EQ(down->GetDownDate().size(), 2u);
    ASSERT_EQ(up->GetUpDate().size(), 2u);
    // The cell is "7" followed by a CR; conversion stops at the CR, and the sign of "-3" in the
    // next row survives.
    EXPECT_EQ(down->GetDownDate()[0].value8, 7);
    EXPECT_EQ(down->GetDownDate()[1].value8, -3);
    EXPECT_EQ(down->GetDownDate()[1].armatureFileCount, 2);
    EXPECT_EQ(up->GetUpDate()[1].armatureName, "cloud_arm");
    EXPECT_EQ(up->GetUpDateByKey("ice").armatureFile, "anim/ice.ExportJson");
}

TEST_F(Catalogues, LookupByKeyFallsBackToTheLastRowOrABlankRecord) {
    auto* emptyCat = DownQuorbelCSV::SharedDownDate();
    emptyCat->initData(); // no file: loaded, empty
    EXPECT_TRUE(emptyCat->isLoaded());
    const Down_Ddata blank = emptyCat->GetDownDateByKey("anything");
    EXPECT_EQ(blank.key, "");
    EXPECT_EQ(blank.value8, 0);

    res.write("DataCSV/Circle.csv", kCircle);
    auto* cat = QuorbelCSVData::SharedBubbleDate();
    cat->initData();
    EXPECT_EQ(cat->GetBubbleDateByKey("gem").kind, 6);
    EXPECT_EQ(cat->GetBubbleDateByKey("red").armatureName, "bubble_red");
    // A miss on a filled catalogue returns the last row, here "odd", and not an error. A caller
    // that must know whether the key exists has to compare the key of the result.
    EXPECT_EQ(cat->GetBubbleDateByKey("nope").key, "odd");
    EXPECT_EQ(cat->GetBubbleDateByKey("").key, "odd");
}

TEST_F(Catalogues, TheFileIsReadOnceEvenWhenItWasMissing) {
    auto* cat = QuorbelCSVData::SharedBubbleDate();
    cat->initData();
    res.write("DataCSV/Circle.csv", kCircle);
    cat->initData(); // no retry: the catalogue counts as loaded
    EXPECT_TRUE(cat->GetBubbleDate().empty());

    // The old pointer is invalid after this call, so cat has to be fetched again before it is
    // used.
    QuorbelCSVData::destroyInstance();
    cat = QuorbelCSVData::SharedBubbleDate();
    cat->initData();
    res.write("DataCSV/Circle.csv", "key\nonly\n");
    cat->initData();
    // The rewritten file holds one data row, so 4 shows that the second initData did not read it.
    EXPECT_EQ(cat->GetBubbleDate().size(), 4u);
}

} // namespace
