// The balance report's figures from hand-written attempt lines: what a line may carry, the
// medians, the table per level and the summary per chapter.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "bot/BalanceReport.h"

namespace {

using Attempt = BalanceReport::Attempt;

TEST(BalanceReportLine, ReadsTheFieldsItFindsAndRefusesBrokenLines) {
    struct Case {
        const char* line;
        int level, shots, score, stars, bonus, shotsLeft, given;
        int64_t seed;
        bool won;
    };
    const Case cases[] = {
        // every field the bot prints
        {R"({"level":3,"won":true,"shots":17,"score":2450,"stars":2,"frames":3120,"fps":2210.5,"bonus":1800,)"
         R"("shotsLeft":9,"given":26,"bot":"expert","seed":4})",
         3, 17, 2450, 2, 1800, 9, 26, 4, true},
        // the older line: the newer fields are missing
        {R"({"level":1,"won":true,"shots":3,"score":39410,"stars":3,"frames":616,"fps":5282.9})", 1, 3, 39410, 3,
         -1, -1, -1, -1, true},
        // a timed-out attempt is a loss like any other
        {R"({"level":9,"won":false,"shots":0,"score":0,"stars":0,"frames":54001,"fps":56593.3,"timeout":true})", 9,
         0, 0, 0, -1, -1, -1, -1, false},
        // a level file played with --play-file is level 0
        {R"({"level":0,"won":true,"shots":5,"score":15420,"stars":3,"frames":648,"fps":5060.3,"bonus":14765,)"
         R"("shotsLeft":25,"given":30,"bot":"casual","seed":2})",
         0, 5, 15420, 3, 14765, 25, 30, 2, true},
        // a whole number written as a real one counts; a field of another type is missing
        {R"({"level":2,"won":false,"shots":4.0,"score":10,"stars":0,"given":"12","bonus":-5,"seed":"x"})", 2, 4, 10,
         0, -1, -1, -1, -1, false},
    };
    for (const Case& c : cases) {
        Attempt a;
        ASSERT_TRUE(BalanceReport::parseLine(c.line, a)) << c.line;
        EXPECT_EQ(a.level, c.level) << c.line;
        EXPECT_EQ(a.won, c.won) << c.line;
        EXPECT_EQ(a.shots, c.shots) << c.line;
        EXPECT_EQ(a.score, c.score) << c.line;
        EXPECT_EQ(a.stars, c.stars) << c.line;
        EXPECT_EQ(a.bonus, c.bonus) << c.line;
        EXPECT_EQ(a.shotsLeft, c.shotsLeft) << c.line;
        EXPECT_EQ(a.given, c.given) << c.line;
        EXPECT_EQ(a.seed, c.seed) << c.line;
        EXPECT_FALSE(a.lost);
        EXPECT_EQ(a.line, c.line);
    }
    // The player and the stock the attempt began with, when the line names them.
    Attempt named;
    ASSERT_TRUE(BalanceReport::parseLine(
        R"({"level":4,"won":true,"shots":3,"score":1,"stars":1,"bot":"random","stock":"empty","seed":3})", named));
    EXPECT_EQ(named.bot, "random");
    EXPECT_EQ(named.stock, "empty");
    Attempt unnamed;
    ASSERT_TRUE(BalanceReport::parseLine(R"({"level":4,"won":true,"shots":3,"score":1,"stars":1,"bot":7})", unnamed));
    EXPECT_EQ(unnamed.bot, "");
    EXPECT_EQ(unnamed.stock, "");
    const char* refused[] = {
        "",
        "not a line",
        "[1,2,3]",
        R"({"level":1,"won":true,"shots":3,"score":1,"stars":1)",   // cut short
        R"({"level":1,"shots":3,"score":1,"stars":1})",              // no "won"
        R"({"level":1,"won":"yes","shots":3,"score":1,"stars":1})",  // "won" not a boolean
        R"({"level":-1,"won":true,"shots":3,"score":1,"stars":1})",  // no level below 0
        R"({"level":1,"won":true,"shots":-3,"score":1,"stars":1})",  // negative count
        R"({"level":1,"won":true,"shots":2.5,"score":1,"stars":1})", // half a shot
        R"({"level":1,"won":true,"score":1,"stars":1})",             // no "shots"
    };
    for (const char* line : refused) {
        Attempt a;
        a.level = -7; // untouched on refusal
        EXPECT_FALSE(BalanceReport::parseLine(line, a)) << line;
        EXPECT_EQ(a.level, -7) << line;
    }
}

TEST(BalanceReportMedian, MiddleValueOrMeanOfTheMiddleTwo) {
    EXPECT_TRUE(std::isnan(BalanceReport::median({})));
    EXPECT_DOUBLE_EQ(BalanceReport::median({4.0}), 4.0);
    EXPECT_DOUBLE_EQ(BalanceReport::median({3.0, 1.0, 2.0}), 2.0);
    EXPECT_DOUBLE_EQ(BalanceReport::median({4.0, 1.0, 3.0, 2.0}), 2.5);
    EXPECT_DOUBLE_EQ(BalanceReport::median({0.0, 0.0, 3.0, 3.0}), 1.5);
    EXPECT_DOUBLE_EQ(BalanceReport::median({5.0, 5.0, 5.0, 1.0, 9.0}), 5.0);
}

// Wilson's score interval at 90 %: never outside [0, 1], closed at the end the wins reach, and
// narrowing as the attempts grow.
TEST(BalanceReportInterval, WilsonScoreAtNinetyPercent) {
    struct Case {
        int wins, attempts;
        double low, high;
    };
    const Case cases[] = {
        {5, 10, 0.2693, 0.7307},  // symmetric about one half
        {0, 10, 0.0, 0.2129},     // z^2/n / (1 + z^2/n)
        {10, 10, 0.7871, 1.0},
        {27, 30, 0.7745, 0.9593}, // 90 % of 30 seeds: the true rate may still be 77 %
        {1, 12, 0.0188, 0.3012},
        {1, 1, 0.2699, 1.0},
    };
    for (const Case& c : cases) {
        double low = -1, high = -1;
        BalanceReport::winInterval(c.wins, c.attempts, low, high);
        EXPECT_NEAR(low, c.low, 1e-4) << c.wins << "/" << c.attempts;
        EXPECT_NEAR(high, c.high, 1e-4) << c.wins << "/" << c.attempts;
    }
    for (auto [wins, attempts] : {std::pair{0, 0}, std::pair{3, 2}, std::pair{-1, 4}}) {
        double low = 0, high = 0;
        BalanceReport::winInterval(wins, attempts, low, high);
        EXPECT_TRUE(std::isnan(low) && std::isnan(high)) << wins << "/" << attempts;
    }
}

class BalanceReportTables : public ::testing::Test {
protected:
    void SetUp() override {
        // Level 1 says its shots in the lines; level 2's come from its level file (40 here);
        // level 3's are unknown.
        const char* lines[] = {
            R"({"level":1,"won":true,"shots":5,"score":1000,"stars":3,"bonus":500,"given":20})",
            R"({"level":1,"won":true,"shots":10,"score":1000,"stars":2,"bonus":100,"given":20})",
            R"({"level":1,"won":true,"shots":15,"score":800,"stars":1,"given":20})",
            R"({"level":1,"won":false,"shots":20,"score":300,"stars":1,"given":20})",
            R"({"level":2,"won":true,"shots":10,"score":2000,"stars":2,"bonus":1000})",
            R"({"level":2,"won":true,"shots":30,"score":3000,"stars":3,"bonus":0})",
            R"({"level":2,"won":false,"shots":40,"score":100,"stars":0})",
            R"({"level":3,"won":false,"shots":9,"score":100,"stars":0})",
            R"({"level":3,"won":false,"shots":9,"score":100,"stars":0})",
            R"({"level":3,"won":false,"shots":9,"score":100,"stars":0})",
            R"({"level":3,"won":true,"shots":7,"score":500,"stars":1})",
            R"({"level":12,"won":true,"shots":3,"score":900,"stars":3,"given":30})",
        };
        for (const char* line : lines) {
            Attempt a;
            ASSERT_TRUE(BalanceReport::parseLine(line, a)) << line;
            report.add(a);
        }
        for (int level : {2, 13}) {
            Attempt lost;
            lost.level = level;
            lost.seed = 5;
            lost.lost = true;
            report.add(lost);
        }
    }
    BalanceReport report{[](int level) { return level == 2 ? 40 : 0; }};
};

TEST_F(BalanceReportTables, OneRowPerLevel) {
    const std::vector<BalanceReport::LevelRow> rows = report.levelRows();
    ASSERT_EQ(rows.size(), 5u);
    const double NA = std::nan("");
    struct Want {
        int level, attempts, wins, lost, given;
        double winRate, shots, shotShare, stars, bonusShare, threeStars;
        bool hard;
    };
    const Want want[] = {
        // a loss has 0 stars whatever its line says; a win without "bonus" has a share of 0
        {1, 4, 3, 0, 20, 0.75, 10.0, 0.5, 1.5, 0.1, 0.25, false},
        {2, 3, 2, 1, 40, 2.0 / 3.0, 20.0, 0.5, 2.0, 0.25, 1.0 / 3.0, false},
        // shots given unknown: no shots share; under 35 % wins: hard
        {3, 4, 1, 0, 0, 0.25, 7.0, NA, 0.0, 0.0, 0.0, true},
        {12, 1, 1, 0, 30, 1.0, 3.0, 0.1, 3.0, 0.0, 1.0, false},
        // nothing but a lost attempt: no figures, and not hard
        {13, 0, 0, 1, 0, NA, NA, NA, NA, NA, NA, false},
    };
    auto same = [](double got, double expected) {
        return std::isnan(expected) ? std::isnan(got) : std::fabs(got - expected) < 1e-9;
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& r = rows[i];
        const Want& w = want[i];
        SCOPED_TRACE("level " + std::to_string(w.level));
        EXPECT_EQ(r.level, w.level);
        EXPECT_EQ(r.attempts, w.attempts);
        EXPECT_EQ(r.wins, w.wins);
        EXPECT_EQ(r.lost, w.lost);
        EXPECT_EQ(r.given, w.given);
        EXPECT_TRUE(same(r.winRate, w.winRate)) << r.winRate;
        EXPECT_TRUE(same(r.shots, w.shots)) << r.shots;
        EXPECT_TRUE(same(r.shotShare, w.shotShare)) << r.shotShare;
        EXPECT_TRUE(same(r.stars, w.stars)) << r.stars;
        EXPECT_TRUE(same(r.bonusShare, w.bonusShare)) << r.bonusShare;
        EXPECT_TRUE(same(r.threeStars, w.threeStars)) << r.threeStars;
        double low = NA, high = NA;
        BalanceReport::winInterval(w.wins, w.attempts, low, high);
        EXPECT_TRUE(same(r.winLow, low) && same(r.winHigh, high)) << r.winLow << " " << r.winHigh;
        EXPECT_EQ(r.hard, w.hard);
    }
    EXPECT_EQ(report.lostCount(), 2);
}

TEST_F(BalanceReportTables, ChaptersOfTenLevelsPoolTheirAttempts) {
    const std::vector<BalanceReport::ChapterRow> rows = report.chapterRows();
    ASSERT_EQ(rows.size(), 2u);
    const auto& first = rows[0];
    EXPECT_EQ(first.chapter, 1);
    EXPECT_EQ(first.firstLevel, 1);
    EXPECT_EQ(first.lastLevel, 10);
    EXPECT_EQ(first.levels, 3);
    EXPECT_EQ(first.attempts, 11);
    EXPECT_EQ(first.wins, 6);
    EXPECT_EQ(first.lost, 1);
    EXPECT_DOUBLE_EQ(first.winRate, 6.0 / 11.0);
    // stars of the eleven attempts: 0 0 0 0 0 1 1 2 2 3 3
    EXPECT_DOUBLE_EQ(first.stars, 1.0);
    // bonus shares of the six wins: 0 0 0 0.1 0.5 0.5
    EXPECT_DOUBLE_EQ(first.bonusShare, 0.05);
    // three-star wins: one on level 1, one on level 2
    EXPECT_DOUBLE_EQ(first.threeStars, 2.0 / 11.0);
    EXPECT_NEAR(first.winLow, 0.3151, 1e-4);
    EXPECT_NEAR(first.winHigh, 0.7579, 1e-4);
    EXPECT_EQ(first.hardLevels, 1);

    const auto& second = rows[1];
    EXPECT_EQ(second.chapter, 2);
    EXPECT_EQ(second.firstLevel, 11);
    EXPECT_EQ(second.lastLevel, 20);
    EXPECT_EQ(second.levels, 2);
    EXPECT_EQ(second.attempts, 1);
    EXPECT_EQ(second.lost, 1);
    EXPECT_DOUBLE_EQ(second.winRate, 1.0);
    EXPECT_DOUBLE_EQ(second.stars, 3.0);
    EXPECT_EQ(second.hardLevels, 0);
}

TEST_F(BalanceReportTables, PrintedTablesMarkHardLevelsAndMissingFigures) {
    std::istringstream text(report.tablesText());
    std::vector<std::string> rows;
    for (std::string line; std::getline(text, line);) {
        std::istringstream words(line);
        std::string first;
        words >> first;
        if (!first.empty() && std::isdigit(static_cast<unsigned char>(first[0]))) rows.push_back(line);
    }
    // five level rows, then two chapter rows
    ASSERT_EQ(rows.size(), 7u) << report.tablesText();
    auto words = [](const std::string& line) {
        std::vector<std::string> w;
        std::istringstream in(line);
        for (std::string s; in >> s;) w.push_back(s);
        return w;
    };
    using W = std::vector<std::string>;
    EXPECT_EQ(words(rows[0]),
              (W{"1", "4", "3", "0", "75", "%", "36-94", "%", "10.0", "20", "50", "%", "1.5", "25", "%", "10", "%"}));
    EXPECT_EQ(words(rows[2]),
              (W{"3", "4", "1", "0", "25", "%", "6-64", "%", "7.0", "-", "-", "0.0", "0", "%", "0", "%", "hard"}));
    EXPECT_EQ(words(rows[4]), (W{"13", "0", "0", "1", "-", "-", "-", "-", "-", "-", "-", "-"}));
    EXPECT_EQ(words(rows[5]),
              (W{"1", "(1-10)", "3", "11", "6", "1", "55", "%", "32-76", "%", "1.0", "18", "%", "5", "%", "1"}));
    EXPECT_EQ(words(rows[6]).at(1), "(11-20)");
}

// Lines of several strengths: rows kept apart by strength (strongest first, whatever order the
// lines came in), hard levels judged by the casual bot, and the three-star comparison.
TEST(BalanceReportStrengths, RowsPerStrengthAndHardByTheCasualBot) {
    BalanceReport report;
    struct Line {
        int level;
        const char* bot;
        bool won;
        int stars;
    };
    const Line lines[] = {
        // level 1: casual 1 of 4 (hard), expert 4 of 4 with two three-star wins
        {1, "casual", false, 0}, {1, "casual", false, 0}, {1, "casual", false, 0}, {1, "casual", true, 3},
        {1, "expert", true, 3}, {1, "expert", true, 3}, {1, "expert", true, 2}, {1, "expert", true, 1},
        // level 2: the random bot wins nothing (very hard for it, but it does not judge)
        {2, "random", false, 0}, {2, "random", false, 0}, {2, "casual", true, 2}, {2, "casual", true, 3},
        {2, "expert", true, 3}, {2, "expert", true, 2},
    };
    for (const Line& l : lines) {
        Attempt a;
        const std::string text = "{\"level\":" + std::to_string(l.level) + ",\"won\":" + (l.won ? "true" : "false") +
                                 ",\"shots\":5,\"score\":100,\"stars\":" + std::to_string(l.stars) + ",\"bot\":\"" +
                                 l.bot + "\"}";
        ASSERT_TRUE(BalanceReport::parseLine(text, a)) << text;
        report.add(a);
    }
    EXPECT_EQ(report.bots(), (std::vector<std::string>{"expert", "casual", "random"}));
    EXPECT_EQ(report.judgeBot(), "casual");
    struct Want {
        int level;
        const char* bot;
        int attempts, wins;
        double threeStars;
        bool hard, veryHard;
    };
    const Want want[] = {
        {1, "expert", 4, 4, 0.5, false, false}, {1, "casual", 4, 1, 0.25, true, false},
        {2, "expert", 2, 2, 0.5, false, false}, {2, "casual", 2, 2, 0.5, false, false},
        {2, "random", 2, 0, 0.0, true, true},
    };
    const std::vector<BalanceReport::LevelRow> rows = report.levelRows();
    ASSERT_EQ(rows.size(), 5u);
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(std::to_string(want[i].level) + " " + want[i].bot);
        EXPECT_EQ(rows[i].level, want[i].level);
        EXPECT_EQ(rows[i].bot, want[i].bot);
        EXPECT_EQ(rows[i].attempts, want[i].attempts);
        EXPECT_EQ(rows[i].wins, want[i].wins);
        EXPECT_DOUBLE_EQ(rows[i].threeStars, want[i].threeStars);
        EXPECT_EQ(rows[i].hard, want[i].hard);
        EXPECT_EQ(rows[i].veryHard, want[i].veryHard);
    }
    const std::vector<BalanceReport::ChapterRow> chapters = report.chapterRows();
    ASSERT_EQ(chapters.size(), 3u);
    EXPECT_EQ(chapters[1].bot, "casual");
    EXPECT_EQ(chapters[1].attempts, 6);
    EXPECT_DOUBLE_EQ(chapters[1].threeStars, 2.0 / 6.0);
    EXPECT_EQ(chapters[1].hardLevels, 1);
    EXPECT_EQ(chapters[2].veryHardLevels, 1);

    const std::string text = report.tablesText();
    // side by side: each strength's win rate, three-star share and bonus share, then the casual
    // bot's hard and very hard levels
    EXPECT_TRUE(std::regex_search(text, std::regex(R"(\n1 \(1-10\)\s+100 %\s+50 %\s+0 %\s+50 %\s+33 %\s+0 %\s+0 %)"
                                                   R"(\s+0 %\s+- +1 +0\n)")))
        << text;
    EXPECT_NE(text.find("more often than the casual bot on 1 of 2 levels"), std::string::npos) << text;
    EXPECT_NE(text.find("Hard levels (casual): 1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Very hard levels (casual): none\n"), std::string::npos) << text;
}

} // namespace
