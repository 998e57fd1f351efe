/*
 * Checks how name patterns are filled and how refusals are logged. Tables of patterns go through
 * tryFormatPattern, formatPattern and expandArmatureFiles, and the results are compared as whole
 * strings. Refused patterns are remembered between calls, so the logging tests use patterns of
 * their own, and one of them clears that memory with forgetLoggedPatternRefusals.
 */
#include <gtest/gtest.h>

#include "data/NamePattern.h"
#include "data/ShellTestSupport.h"

namespace {

struct FillCase {
    const char* pattern;
    std::vector<PatternArg> args;
    bool ok;
    const char* expected;
};

// Handles tables of up to two values: the default branch reads args[0] and args[1] and would leave
// out a third.
std::string fill(const FillCase& c, bool& ok) {
    // The formatter takes an initializer list; spread the table's vector into one.
    std::string out;
    switch (c.args.size()) {
    case 0: ok = tryFormatPattern(c.pattern, {}, out); break;
    case 1: ok = tryFormatPattern(c.pattern, {c.args[0]}, out); break;
    default: ok = tryFormatPattern(c.pattern, {c.args[0], c.args[1]}, out); break;
    }
    return out;
}

TEST(NamePattern, FillsOnlyDecimalAndTextPlaceholders) {
    // A refused pattern must give an empty text, not the part filled so far. The lowest int is
    // spelled -2147483647 - 1 because 2147483648 alone does not fit an int.
    const std::vector<FillCase> cases = {
        {"qev_%d/qev_%d.ExportJson", {3, 3}, true, "qev_3/qev_3.ExportJson"},
        {"%s_Static", {"bubble_red"}, true, "bubble_red_Static"},
        {"line/%s.png", {"a%n%s%x"}, true, "line/a%n%s%x.png"}, // text is copied, never interpreted
        {"bubble_%d", {-7}, true, "bubble_-7"},
        {"100%%", {}, true, "100%"},
        {"plain.ExportJson", {1, 1}, true, "plain.ExportJson"}, // extra values are ignored
        {"%d%d", {2147483647, -2147483647 - 1}, true, "2147483647-2147483648"},
        {"%x", {1}, false, ""},
        {"%n", {1}, false, ""},
        {"%02d", {1}, false, ""},
        {"%ld", {1}, false, ""},
        {"%s", {}, false, ""},        // a placeholder without a value
        {"%d", {"text"}, false, ""},  // a text where a number belongs
        {"%s", {5}, false, ""},       // a number where a text belongs
        {"dangling%", {}, false, ""},
    };
    for (const auto& c : cases) {
        bool ok = false;
        std::string out = fill(c, ok);
        EXPECT_EQ(ok, c.ok) << c.pattern;
        EXPECT_EQ(out, c.expected) << c.pattern;
    }
}

TEST(NamePattern, LongResultsAreNotCut) {
    // The result has 300 + 7 + 300 + 1 + 200 = 808 characters, so a fixed buffer of a few hundred
    // would show as a cut.
    const std::string pattern = std::string(300, 'a') + "_%d_" + std::string(300, 'b') + "_%s";
    const std::string out = formatPattern(pattern, {12345, std::string(200, 'c')});
    EXPECT_EQ(out, std::string(300, 'a') + "_12345_" + std::string(300, 'b') + "_" + std::string(200, 'c'));
}

TEST(NamePattern, RefusalLogsOneLineNamingThePatternOncePerPattern) {
    shell_test::LogCapture log;
    EXPECT_EQ(formatPattern("once_only_%x_pattern", {1}), "");
    EXPECT_EQ(formatPattern("once_only_%x_pattern", {1}), "");
    EXPECT_EQ(log.count("once_only_%x_pattern"), 1);
    EXPECT_EQ(formatPattern("fine_%d", {1}), "fine_1");
    // Still one line in all: the second refusal and the good pattern add none.
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST(NamePattern, RefusalsRememberedAreCapped) {
    // Every refused pattern is remembered so that it logs once; bad files give endless new ones.
    shell_test::LogCapture log;
    // The number makes each pattern new, so remembering them would grow without end if there were
    // no cap.
    for (int i = 0; i < 5000; ++i) EXPECT_EQ(formatPattern("capped_%x_" + std::to_string(i), {1}), "");
    EXPECT_LT(log.lines().size(), 1000u);
    // Once the cap is reached, a single line says that further refusals are not logged.
    EXPECT_EQ(log.count("not logged"), 1);
    // Forgetting lets a pattern that was already logged, "capped_%x_0", log again. The log is
    // cleared too, so that the count below sees only the new line.
    forgetLoggedPatternRefusals();
    log.clear();
    EXPECT_EQ(formatPattern("capped_%x_0", {1}), "");
    EXPECT_EQ(log.count("capped_%x_0"), 1);
    // Empties the full memory again, so that refusals in later tests are still logged.
    forgetLoggedPatternRefusals();
}

TEST(NamePattern, ArmatureFilesFollowTheRowCount) {
    struct Case {
        const char* pattern;
        int count;
        std::vector<std::string> files;
    };
    // A count above zero gives one file for each number from 1 up to it, with the number put in
    // every %d. Zero or less gives the pattern as it stands, and a pattern that cannot be filled
    // gives no files.
    const std::vector<Case> cases = {
        {"anim/bubble_%d/bubble_%d.ExportJson", 0, {"anim/bubble_%d/bubble_%d.ExportJson"}}, // unformatted
        {"anim/single.ExportJson", -1, {"anim/single.ExportJson"}},
        {"anim/b_%d/b_%d.ExportJson", 3,
         {"anim/b_1/b_1.ExportJson", "anim/b_2/b_2.ExportJson", "anim/b_3/b_3.ExportJson"}},
        {"anim/one_%d.ExportJson", 2, {"anim/one_1.ExportJson", "anim/one_2.ExportJson"}},
        {"anim/bad_%x.ExportJson", 2, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(expandArmatureFiles(c.pattern, c.count), c.files) << c.pattern;
}

} // namespace
