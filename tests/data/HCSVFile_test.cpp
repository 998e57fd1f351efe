/*
 * Exercises the CSV reader from single lines up to whole files. Splitting a line, breaking text
 * into rows, reading cells and searching a column are tested on in-memory strings; the last test
 * goes through resource files in a temporary root. Rows keep their carriage returns and the header
 * counts as row 0, so indices and expected strings throughout depend on both rules.
 */
#include <gtest/gtest.h>

#include "data/HCSVFile.h"
#include "data/ShellTestSupport.h"

namespace {

using Fields = std::vector<std::string>;

TEST(HCSVFile, SplitsLinesIntoFields) {
    struct Case {
        const char* line;
        Fields fields;
    };
    // A quote is special only at the start of a field. There it protects separators, and a doubled
    // quote inside stands for one quote character.
    const std::vector<Case> cases = {
        {"a,b", {"a", "b"}},
        {"a,", {"a", ""}},
        {",a", {"", "a"}},
        {"a,,b", {"a", "", "b"}},
        {",", {"", ""}},
        {"\"x,y\",z", {"x,y", "z"}},
        {"\"say \"\"hi\"\"\",2", {"say \"hi\"", "2"}},
        {"\"ab\"cd,e", {"abcd", "e"}},          // text after the closing quote joins the field
        {"\"no closing,quote", {"no closing,quote"}},
        {"a\"b,c", {"a\"b", "c"}},               // quotes inside a plain field are plain
        {"\"\",x", {"", "x"}},
        {"last\r", {"last\r"}},                  // CR is not a line end
    };
    HCSVFile csv(",");
    for (const auto& c : cases) {
        Fields out;
        csv.split(out, c.line);
        EXPECT_EQ(out, c.fields) << c.line;
    }
}

TEST(HCSVFile, EverySeparatorOfTheSetSplits) {
    HCSVFile csv(",;");
    Fields out;
    csv.split(out, "a;b,c");
    EXPECT_EQ(out, (Fields{"a", "b", "c"}));
}

TEST(HCSVFile, LinesBreakAtLineFeedsOnlyAndBlankLinesMakeNoRows) {
    HCSVFile csv;
    // Row numbers count kept rows, not source lines: "red" is on the fifth line of the text but in
    // row 1.
    csv.parseText("\n\nkey,value\r\n\nred,1\r\n\n\nblue,2,extra\n");
    ASSERT_EQ(csv.getRowCount(), 3u);
    EXPECT_EQ(csv.getData(0, 1), "value\r");
    EXPECT_EQ(csv.getData(1, 0), "red");
    EXPECT_EQ(csv.getData(1, 1), "1\r");
    EXPECT_EQ(csv.getData(2, 2), "extra");
    // The rows hold 2, 2 and 3 fields, so the count isn't simply the header's width.
    EXPECT_EQ(csv.getColumnCount(), 3);
}

TEST(HCSVFile, ALineHoldingOnlyACarriageReturnIsARow) {
    HCSVFile csv;
    // The middle line still holds one character, so it isn't blank and pushes "red" from row 1 to
    // row 2.
    csv.parseText("h\r\n\r\nred\r\n");
    ASSERT_EQ(csv.getRowCount(), 3u);
    EXPECT_EQ(csv.getData(1, 0), "\r");
}

TEST(HCSVFile, TextEndsAtTheFirstNulByte) {
    HCSVFile csv;
    // The explicit length 11 carries the NUL and the text after it into the string; building from
    // the literal alone would stop there.
    csv.parseText(std::string("h\nr1\0r2\nr3\n", 11));
    ASSERT_EQ(csv.getRowCount(), 2u);
    EXPECT_EQ(csv.getData(1, 0), "r1");
}

TEST(HCSVFile, OutOfRangeCellsReadEmpty) {
    HCSVFile csv;
    csv.parseText("a,b,c\nshort\n");
    EXPECT_EQ(csv.getData(1, 0), "short");
    EXPECT_EQ(csv.getData(1, 1), "");
    EXPECT_EQ(csv.getData(2, 0), "");
    // The largest 32-bit index catches a bounds test that adds one first, since that sum would
    // wrap to 0.
    EXPECT_EQ(csv.getData(0xFFFFFFFFu, 0xFFFFFFFFu), "");
}

TEST(HCSVFile, FindsTheFirstMatchingRowHeaderIncluded) {
    HCSVFile csv;
    csv.parseText("key,name\nA,x\nB,y\nA,z\n");
    EXPECT_EQ(csv.findColsData(0, "key"), 0);
    EXPECT_EQ(csv.findColsData(0, "A"), 1);
    EXPECT_EQ(csv.findColsData(1, "z"), 3);
    EXPECT_EQ(csv.findColsData(0, "a"), -1); // case-sensitive
    EXPECT_EQ(csv.findColsData(5, "A"), -1);
    EXPECT_EQ(csv.findColsData(-1, "A"), -1);
}

TEST(HCSVFile, StringSplitDropsEmptyRuns) {
    Fields out;
    // Five bars cut the text into six pieces, four of them empty; only the other two are kept,
    // unlike in split().
    HCSVFile::StringSplit("||a||b|", out, '|');
    EXPECT_EQ(out, (Fields{"a", "b"}));
}

TEST(HCSVFile, OpenFileAppendsAndAMissingFileChangesNothing) {
    shell_test::TempResources res;
    res.write("DataCSV/one.csv", "h\nr1\n");
    res.write("DataCSV/two.csv", "h2\nr2\n");
    HCSVFile csv;
    EXPECT_TRUE(csv.openFile("DataCSV/one.csv"));
    EXPECT_TRUE(csv.openFile("DataCSV/two.csv"));
    ASSERT_EQ(csv.getRowCount(), 4u);
    // Rows of both files share one numbering, h, r1, h2, r2, so the second header is an ordinary
    // row 2.
    EXPECT_EQ(csv.getData(2, 0), "h2");

    shell_test::LogCapture log;
    EXPECT_FALSE(csv.openFile("DataCSV/missing.csv"));
    EXPECT_EQ(csv.getRowCount(), 4u);
    EXPECT_EQ(log.count("DataCSV/missing.csv"), 1);

    // A file that is there but gives nothing says so once, too.
    res.write("DataCSV/empty.csv", "");
    // An empty file counts as opened and returns true, whereas a missing one returns false; both
    // log one line.
    EXPECT_TRUE(csv.openFile("DataCSV/empty.csv"));
    EXPECT_EQ(csv.getRowCount(), 4u);
    EXPECT_EQ(log.count("DataCSV/empty.csv"), 1);
}

} // namespace
