#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

/// The balance report's figures: the bot's attempt lines of many levels and seeds, gathered into
/// a table per level and a summary per chapter of ten levels. It only reads lines; playing them
/// is BalanceRunner's part.
///
/// Which attempts a median counts is part of its column's name in the printed table:
///   - win rate: won / reported attempts (a lost attempt — a child that printed no line — counts
///     in no rate, only in the "lost" column);
///   - shots used of the shots given: over won attempts (how much of the level a win needed);
///   - stars: over every reported attempt, 0 for a loss;
///   - three stars: attempts won with three stars / reported attempts;
///   - bonus share (finishing-sequence points / score): over won attempts.
/// Every win rate comes with its 90 % interval (Wilson's score interval).
///
/// Lines of several strengths ("bot") are kept apart: a row per level and strength, a row per
/// chapter and strength, and then the strengths side by side per chapter, where a level is hard
/// by the casual bot's rate (by the first strength's without a casual one).
class BalanceReport {
public:
    /// A level whose win rate is below this is "hard".
    static constexpr double HARD_WIN_RATE = 0.35;
    /// Below this a level is "very hard".
    static constexpr double VERY_HARD_WIN_RATE = 0.15;
    /// The normal quantile of a two-sided 90 % interval.
    static constexpr double INTERVAL_Z = 1.6448536269514722;
    static constexpr int CHAPTER_LEVELS = 10;

    /// One attempt, read from a line such as
    ///     {"level":3,"won":true,"shots":17,"score":2450,"stars":2,"frames":3120,"fps":2210.5,
    ///      "bonus":1800,"shotsLeft":9,"given":26,"bot":"expert","seed":4}
    /// The fields after "fps" may be missing; -1 then stands for "not in the line".
    struct Attempt {
        int level = 0;
        int64_t seed = -1;
        bool lost = false; ///< no line came (only level and seed are known), or it says "refused":
                           ///< the bot could not play the level; either counts in no rate
        bool won = false;
        int shots = 0;
        int score = 0;
        int stars = 0;
        int bonus = -1;
        int shotsLeft = -1;
        int given = -1;
        std::string bot;   ///< "bot" of the line; empty when missing
        std::string stock; ///< "stock" of the line; empty when missing
        std::string line; ///< the line as it came, without its end of line
    };

    struct LevelRow {
        int level = 0;
        std::string bot;  ///< the strength of its attempts ("" for lines that name none)
        int attempts = 0; ///< reported ones
        int wins = 0;
        int lost = 0;
        double winRate = 0.0;    ///< NaN without a reported attempt
        double winLow = 0.0, winHigh = 0.0; ///< its 90 % interval; NaN without a reported attempt
        double threeStars = 0.0; ///< share of the reported attempts won with three stars; NaN without one
        double shots = 0.0;      ///< median shots used by the won attempts; NaN without a win
        int given = 0;           ///< shots the level gives (the first known); 0 when unknown
        double shotShare = 0.0;  ///< median shots / given of the won attempts; NaN when none is known
        double stars = 0.0;      ///< median over reported attempts; NaN without one
        double bonusShare = 0.0; ///< median of the won attempts; NaN without a win
        bool hard = false;
        bool veryHard = false;
    };

    struct ChapterRow {
        int chapter = 0;     ///< 1: levels 1-10, 2: levels 11-20, ...
        std::string bot;     ///< as LevelRow::bot
        int firstLevel = 0;  ///< the chapter's bounds, not only the levels played
        int lastLevel = 0;
        int levels = 0;      ///< levels of the chapter in the report
        int attempts = 0;
        int wins = 0;
        int lost = 0;
        double winRate = 0.0;    ///< over the chapter's reported attempts
        double winLow = 0.0, winHigh = 0.0; ///< its 90 % interval
        double threeStars = 0.0; ///< share of its reported attempts won with three stars
        double stars = 0.0;      ///< median over the chapter's reported attempts
        double bonusShare = 0.0; ///< median over the chapter's won attempts
        int hardLevels = 0;
        int veryHardLevels = 0;
    };

    /// Parses one of the bot's lines: a JSON object with at least "level" (>= 1, or 0 for a level
    /// file played with --play-file), "won", "shots",
    /// "score" and "stars". Returns false (attempt untouched) otherwise. A field of the wrong
    /// type counts as missing; negative counts are refused.
    static bool parseLine(const std::string& line, Attempt& attempt);
    /// Wilson's score interval of `wins` in `attempts` at INTERVAL_Z (90 %): `low` and `high`
    /// in [0, 1]; both NaN for no attempt.
    static void winInterval(int wins, int attempts, double& low, double& high);
    /// The median; the mean of the middle two for an even count; NaN for none.
    static double median(std::vector<double> values);

    /// `givenFor(level)` tells the shots a level gives, for lines without "given" (a value of 0
    /// or less: unknown, and such attempts drop out of the shots median).
    explicit BalanceReport(std::function<int(int level)> givenFor = {});

    void add(const Attempt& attempt) { m_attempts.push_back(attempt); }
    const std::vector<Attempt>& attempts() const { return m_attempts; }
    int lostCount() const;

    /// The strengths of the attempts: expert, casual, random, then other names, then "" (lines
    /// naming none).
    std::vector<std::string> bots() const;
    /// One row per level and strength that has an attempt, lost ones included, by level then
    /// strength (in the order of bots()).
    std::vector<LevelRow> levelRows() const;
    /// One row per chapter and strength that has a level in the report, by chapter then strength.
    std::vector<ChapterRow> chapterRows() const;
    /// The strength that decides which levels are hard: "casual" when it played, else the first.
    std::string judgeBot() const;

    /// The tables as printed: a header line, a row per level (a hard level marked "hard", a very
    /// hard one "very hard"), then the chapter summary; with several strengths each row names
    /// its strength, and a table of the strengths side by side per chapter follows. Last, the
    /// hard levels by number.
    std::string tablesText() const;

private:
    /// Shots the attempt was given: its own "given", else the level's; 0 when unknown.
    int givenOf(const Attempt& attempt) const;
    /// Finishing-sequence points / score; a line without "bonus" has none.
    static double bonusShareOf(const Attempt& attempt);

    std::function<int(int)> m_givenFor;
    std::vector<Attempt> m_attempts;
};
