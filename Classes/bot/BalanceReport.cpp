/*
 * Turns the JSON lines of level attempts into win rates, medians and plain text tables. parseLine
 * makes one Attempt of a line; the other methods read the collected m_attempts and keep no results
 * between calls, so each call computes its rows afresh. bots() fixes the order of the strengths,
 * which levelRows and chapterRows use as part of their map keys and tablesText as its column
 * order. chapterRows adds up the counts of levelRows but goes back to the attempts for its
 * medians. A value with nothing to compute it from is NaN and ends up as "-" in the text.
 */
#include "bot/BalanceReport.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <limits>
#include <map>
#include <utility>

#include <rapidjson/document.h>

namespace {

// Marks a value without data, as distinct from a true 0. NaN compares false even with itself, so
// it has to be tested with std::isnan.
constexpr double NONE = std::numeric_limits<double>::quiet_NaN();

/// A whole number field in [0, INT32_MAX]; false when missing or of another type.
bool readCount(const rapidjson::Value& obj, const char* key, int& out) {
    // `out` is written only on success, so after a false the caller still has its old value, or
    // sets its own mark for a missing field.
    const auto it = obj.FindMember(key);
    if (it == obj.MemberEnd()) return false;
    const rapidjson::Value& v = it->value;
    if (v.IsInt()) {
        if (v.GetInt() < 0) return false;
        out = v.GetInt();
        return true;
    }
    // 12.0 is a count too; 12.5 is not.
    if (v.IsDouble()) {
        const double d = v.GetDouble();
        // The negated comparison turns down NaN as well. The range test has to come before the
        // cast, since converting a double that does not fit an int is undefined.
        if (!(d >= 0.0) || d > std::numeric_limits<int>::max() || d != std::floor(d)) return false;
        out = static_cast<int>(d);
        return true;
    }
    // Whole numbers too large for an int end here too: 3000000000 is neither IsInt nor IsDouble to
    // RapidJSON, so it is refused rather than wrapped.
    return false;
}

// One side is cast before dividing, otherwise 3 of 4 would give 0. An empty whole gives NONE, so a
// level without attempts does not read as 0 % wins.
double ratio(int part, int whole) { return whole > 0 ? static_cast<double>(part) / whole : NONE; }

// Rounds for display only: a share of 0.348 prints as "35 %", while the hard and very hard marks
// compare the unrounded rate.
std::string percentText(double share) {
    if (std::isnan(share)) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.0f %%", share * 100.0);
    return text;
}

/// "52-79 %": an interval in whole percents.
std::string intervalText(double low, double high) {
    if (std::isnan(low) || std::isnan(high)) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.0f-%.0f %%", low * 100.0, high * 100.0);
    return text;
}

std::string numberText(double value, int decimals) {
    if (std::isnan(value)) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// The attribute makes the compiler check the arguments against the format. It stands on a separate
// declaration because GCC does not accept it there on a definition.
std::string row(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string row(const char* format, ...) {
    // vsnprintf cuts a longer row at 511 characters. The newline is added afterwards, so even a
    // cut row ends its line.
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return std::string(text) + "\n";
}

} // namespace

// Needs "won", "level", "shots", "score" and "stars"; the other fields are optional. The fields
// gather in a local Attempt that is copied out last, so a refused line leaves `attempt` untouched.
bool BalanceReport::parseLine(const std::string& line, Attempt& attempt) {
    rapidjson::Document doc;
    // The iterative parser keeps its state off the call stack, so deeply nested input cannot
    // exhaust it. Text after the closing brace counts as a parse error.
    doc.Parse<rapidjson::kParseIterativeFlag>(line.c_str(), line.size());
    if (doc.HasParseError() || !doc.IsObject()) return false;
    Attempt a;
    const auto won = doc.FindMember("won");
    if (won == doc.MemberEnd() || !won->value.IsBool()) return false;
    a.won = won->value.GetBool();
    if (!readCount(doc, "level", a.level) || a.level < 0 || !readCount(doc, "shots", a.shots) ||
        !readCount(doc, "score", a.score) || !readCount(doc, "stars", a.stars))
        return false;
    // -1 keeps a missing field apart from a real 0.
    if (!readCount(doc, "bonus", a.bonus)) a.bonus = -1;
    if (!readCount(doc, "shotsLeft", a.shotsLeft)) a.shotsLeft = -1;
    if (!readCount(doc, "given", a.given)) a.given = -1;
    // A missing name, or one that is not a string, leaves the field at its default; the line is
    // still accepted.
    for (auto [key, field] : {std::pair{"bot", &a.bot}, std::pair{"stock", &a.stock}}) {
        const auto it = doc.FindMember(key);
        if (it != doc.MemberEnd() && it->value.IsString()) field->assign(it->value.GetString(), it->value.GetStringLength());
    }
    const auto seed = doc.FindMember("seed");
    // A larger seed is capped, not wrapped: 5000000000 becomes 4294967295. A negative or
    // fractional one leaves the default.
    if (seed != doc.MemberEnd() && (seed->value.IsUint() || seed->value.IsUint64()))
        a.seed = static_cast<int64_t>(std::min<uint64_t>(seed->value.GetUint64(), UINT32_MAX));
    // The bot could not play the level (no file, a goal of nothing): no win, no loss.
    if (doc.HasMember("refused")) a.lost = true;
    a.line = line;
    attempt = a;
    return true;
}

// The Wilson score interval: the centre is pulled from the measured rate towards one half, more
// strongly the fewer the attempts. Unlike a plain rate plus or minus error, it keeps a width when
// all attempts are won or lost: with 0 wins of n it runs from 0 to z2 / (n + z2).
void BalanceReport::winInterval(int wins, int attempts, double& low, double& high) {
    // Impossible counts give NONE at both ends, which intervalText prints as "-". This also keeps
    // n from being 0 in the divisions below.
    if (attempts <= 0 || wins < 0 || wins > attempts) {
        low = high = NONE;
        return;
    }
    const double n = attempts, p = wins / n, z2 = INTERVAL_Z * INTERVAL_Z;
    const double centre = (p + z2 / (2.0 * n)) / (1.0 + z2 / n);
    const double half = INTERVAL_Z * std::sqrt(p * (1.0 - p) / n + z2 / (4.0 * n * n)) / (1.0 + z2 / n);
    low = std::clamp(centre - half, 0.0, 1.0);
    high = std::clamp(centre + half, 0.0, 1.0);
    // At the edges the interval holds its own end exactly.
    if (wins == 0) low = 0.0;
    if (wins == attempts) high = 1.0;
}

// Takes the values by copy because nth_element reorders them. For {4, 1, 3, 2}, mid is 2 and upper
// 3; the larger of the two before it is 2, so the result is 2.5.
double BalanceReport::median(std::vector<double> values) {
    if (values.empty()) return NONE;
    const size_t mid = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(mid), values.end());
    const double upper = values[mid];
    if (values.size() % 2 == 1) return upper;
    // nth_element leaves nothing greater than `upper` in front of it, so the lower middle value is
    // the largest of that front part and no full sort is needed.
    const double lower = *std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(mid));
    return (lower + upper) / 2.0;
}

BalanceReport::BalanceReport(std::function<int(int)> givenFor) : m_givenFor(std::move(givenFor)) {}

int BalanceReport::lostCount() const {
    return static_cast<int>(std::count_if(m_attempts.begin(), m_attempts.end(), [](const Attempt& a) { return a.lost; }));
}

// The attempt's own number goes first, since it includes revive grants. Otherwise the callback is
// asked for the level's, and 0 means unknown: no callback, or an answer of 0 or less.
int BalanceReport::givenOf(const Attempt& attempt) const {
    if (attempt.given > 0) return attempt.given;
    if (!m_givenFor) return 0;
    return std::max(0, m_givenFor(attempt.level));
}

// With a bonus of 1200 in a score of 2450 the share is 0.49. A missing bonus (-1) counts as 0.0,
// not as NONE, so such wins still enter the median.
double BalanceReport::bonusShareOf(const Attempt& attempt) {
    if (attempt.bonus <= 0 || attempt.score <= 0) return 0.0;
    return std::min(1.0, static_cast<double>(attempt.bonus) / attempt.score);
}

std::vector<std::string> BalanceReport::bots() const {
    std::vector<std::string> names;
    for (const Attempt& a : m_attempts)
        if (std::find(names.begin(), names.end(), a.bot) == names.end()) names.push_back(a.bot);
    // The strongest first, whatever order the attempts came in; other names after them.
    auto rank = [](const std::string& bot) {
        const char* known[] = {"expert", "casual", "random"};
        for (int i = 0; i < 3; ++i)
            if (bot == known[i]) return i;
        // Unknown names follow the known three, and attempts without a name come last.
        return bot.empty() ? 4 : 3;
    };
    // Names of equal rank are ordered alphabetically, so the row order does not depend on the
    // order of the attempts.
    std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
        return rank(a) != rank(b) ? rank(a) < rank(b) : a < b;
    });
    return names;
}

// Picks whose win rate decides which levels the report lists as hard: casual if it played,
// otherwise the first in the order of bots(). Empty without attempts, or when no attempt names its
// bot.
std::string BalanceReport::judgeBot() const {
    const std::vector<std::string> names = bots();
    if (std::find(names.begin(), names.end(), "casual") != names.end()) return "casual";
    return names.empty() ? std::string() : names.front();
}

namespace {

/// Where a bot's name stands in `names` (the order of the rows).
size_t indexOf(const std::vector<std::string>& names, const std::string& bot) {
    // An absent name gives names.size(), which tablesText uses to test whether a strength played.
    return static_cast<size_t>(std::find(names.begin(), names.end(), bot) - names.begin());
}

} // namespace

std::vector<BalanceReport::LevelRow> BalanceReport::levelRows() const {
    const std::vector<std::string> names = bots();
    // The key sorts by level and then by strength, which becomes the order of the rows. The
    // pointers refer into m_attempts, which must not change while they are in use.
    std::map<std::pair<int, size_t>, std::vector<const Attempt*>> byLevel;
    for (const Attempt& a : m_attempts) byLevel[{a.level, indexOf(names, a.bot)}].push_back(&a);
    std::vector<LevelRow> rows;
    for (const auto& [key, attempts] : byLevel) {
        LevelRow r;
        r.level = key.first;
        r.bot = names[key.second];
        std::vector<double> shots, shares, stars, bonus;
        int threeStars = 0;
        for (const Attempt* a : attempts) {
            // Lost attempts are counted apart and stay out of every rate and median. A level with
            // nothing else still gets a row, with 0 attempts and NONE for its rates.
            if (a->lost) {
                ++r.lost;
                continue;
            }
            ++r.attempts;
            const int given = givenOf(*a);
            // The row shows the first known number, while the shares below divide by each
            // attempt's own, which can differ after a revive.
            if (r.given == 0) r.given = given;
            // A loss enters as 0 stars, so three wins with 3 stars and four losses have a median
            // of 0.
            stars.push_back(a->won ? a->stars : 0);
            if (!a->won) continue;
            ++r.wins;
            if (a->stars >= 3) ++threeStars;
            shots.push_back(a->shots);
            if (given > 0) shares.push_back(ratio(a->shots, given));
            bonus.push_back(bonusShareOf(*a));
        }
        r.winRate = ratio(r.wins, r.attempts);
        winInterval(r.wins, r.attempts, r.winLow, r.winHigh);
        r.threeStars = ratio(threeStars, r.attempts);
        r.shots = median(shots);
        r.shotShare = median(shares);
        r.stars = median(stars);
        r.bonusShare = median(bonus);
        // The two marks are set independently, so with the limits the table text names, 1 win in
        // 10 attempts is both hard and very hard.
        r.hard = r.attempts > 0 && r.winRate < HARD_WIN_RATE;
        r.veryHard = r.attempts > 0 && r.winRate < VERY_HARD_WIN_RATE;
        rows.push_back(r);
    }
    return rows;
}

std::vector<BalanceReport::ChapterRow> BalanceReport::chapterRows() const {
    const std::vector<std::string> names = bots();
    const std::vector<LevelRow> levels = levelRows();
    using Key = std::pair<int, size_t>;
    std::map<Key, ChapterRow> chapters;
    std::map<Key, std::vector<double>> stars, bonus;
    std::map<Key, int> threeStars;
    // Integer division groups the levels: with ten to a chapter, 10 gives 9 / 10 + 1 = 1 and 11
    // gives 10 / 10 + 1 = 2. Level 0 falls into chapter 1 too, as -1 / 10 truncates to 0.
    auto chapterOf = [](int level) { return (level - 1) / CHAPTER_LEVELS + 1; };
    for (const LevelRow& l : levels) {
        const int chapter = chapterOf(l.level);
        ChapterRow& c = chapters[{chapter, indexOf(names, l.bot)}];
        c.chapter = chapter;
        c.bot = l.bot;
        c.firstLevel = (chapter - 1) * CHAPTER_LEVELS + 1;
        c.lastLevel = chapter * CHAPTER_LEVELS;
        ++c.levels;
        c.attempts += l.attempts;
        c.wins += l.wins;
        c.lost += l.lost;
        if (l.hard) ++c.hardLevels;
        if (l.veryHard) ++c.veryHardLevels;
    }
    // The medians need a second pass over the attempts, because a median of the levels' medians is
    // not the median of the whole chapter.
    for (const Attempt& a : m_attempts) {
        if (a.lost) continue;
        const Key key{chapterOf(a.level), indexOf(names, a.bot)};
        stars[key].push_back(a.won ? a.stars : 0);
        if (a.won) bonus[key].push_back(bonusShareOf(a));
        if (a.won && a.stars >= 3) ++threeStars[key];
    }
    std::vector<ChapterRow> rows;
    // A chapter without wins has no entry in `bonus` or `threeStars`; operator[] then supplies an
    // empty list or 0, which become NONE and a zero count.
    for (auto& [key, c] : chapters) {
        c.winRate = ratio(c.wins, c.attempts);
        winInterval(c.wins, c.attempts, c.winLow, c.winHigh);
        c.threeStars = ratio(threeStars[key], c.attempts);
        c.stars = median(stars[key]);
        c.bonusShare = median(bonus[key]);
        rows.push_back(c);
    }
    return rows;
}

std::string BalanceReport::tablesText() const {
    const std::vector<std::string> names = bots();
    const bool several = names.size() > 1;
    // With several strengths every row names its own.
    auto botColumn = [several](const std::string& bot) {
        // The column brings its own leading space, so with a single strength it vanishes without
        // leaving a gap.
        if (!several) return std::string();
        char text[32];
        std::snprintf(text, sizeof text, " %-6s", bot.empty() ? "-" : bot.c_str());
        return std::string(text);
    };
    const std::vector<LevelRow> levels = levelRows();
    std::string text;
    text += "Per level: shots, shots/given and bonus share are medians of the won attempts; stars the median\n"
            "of all attempts (a loss has 0); 3 stars the share of all attempts won with three; the interval\n"
            "holds the true win rate with 90 % confidence; a level under 35 % wins is hard, under 15 % very\n"
            "hard; lost attempts printed no line or one the bot refused.\n";
    // The widths here and in the row format below must stay equal, or the headings drift off their
    // columns.
    text += row("%5s%s %8s %5s %5s %8s %9s %6s %6s %11s %6s %7s %11s", "level", botColumn("bot").c_str(), "attempts",
                "wins", "lost", "win rate", "90 % int.", "shots", "given", "shots/given", "stars", "3 stars",
                "bonus share");
    for (const LevelRow& r : levels) {
        // The strings behind these c_str() calls are temporaries that live until the whole
        // statement ends, so they outlast the formatting.
        text += row("%5d%s %8d %5d %5d %8s %9s %6s %6s %11s %6s %7s %11s%s", r.level, botColumn(r.bot).c_str(),
                    r.attempts, r.wins, r.lost, percentText(r.winRate).c_str(),
                    intervalText(r.winLow, r.winHigh).c_str(), numberText(r.shots, 1).c_str(),
                    r.given > 0 ? std::to_string(r.given).c_str() : "-", percentText(r.shotShare).c_str(),
                    numberText(r.stars, 1).c_str(), percentText(r.threeStars).c_str(),
                    percentText(r.bonusShare).c_str(), r.veryHard ? "  very hard" : r.hard ? "  hard" : "");
    }
    auto chapterName = [](int chapter) {
        return std::to_string(chapter) + " (" + std::to_string((chapter - 1) * CHAPTER_LEVELS + 1) + "-" +
               std::to_string(chapter * CHAPTER_LEVELS) + ")";
    };
    const std::vector<ChapterRow> chapters = chapterRows();
    text += "\nPer chapter of 10 levels: win rate, stars and 3 stars over all its attempts, bonus share over its wins.\n";
    text += row("%-12s%s %6s %8s %5s %5s %8s %9s %6s %7s %11s %11s", "chapter", botColumn("bot").c_str(), "levels",
                "attempts", "wins", "lost", "win rate", "90 % int.", "stars", "3 stars", "bonus share", "hard levels");
    for (const ChapterRow& c : chapters) {
        text += row("%-12s%s %6d %8d %5d %5d %8s %9s %6s %7s %11s %11d", chapterName(c.chapter).c_str(),
                    botColumn(c.bot).c_str(), c.levels, c.attempts, c.wins, c.lost, percentText(c.winRate).c_str(),
                    intervalText(c.winLow, c.winHigh).c_str(), numberText(c.stars, 1).c_str(),
                    percentText(c.threeStars).c_str(), percentText(c.bonusShare).c_str(), c.hardLevels);
    }

    const std::string judge = judgeBot();
    if (several) {
        // The strengths side by side: win rate, three-star share and finishing share of each.
        text += "\nPer chapter, the strengths side by side (win rate, 3 stars, bonus share); hard and very hard\n"
                "levels by the " + (judge.empty() ? std::string("first") : judge) + " bot's win rate.\n";
        std::string header = row("%-12s", "chapter");
        // row() ends its text with a newline; it is dropped here so the strengths' columns can
        // follow on the same line. The last row() call of the line brings the one that stays.
        header.pop_back();
        for (const std::string& bot : names) {
            const std::string b = bot.empty() ? "-" : bot;
            header += row(" %10s %10s %10s", (b + " win").c_str(), (b + " 3*").c_str(), (b + " bonus").c_str());
            header.pop_back();
        }
        text += header + row(" %5s %9s", "hard", "very hard");
        // Holds pointers into `chapters`, which must not grow or be reordered from here on.
        std::map<int, std::vector<const ChapterRow*>> byChapter;
        for (const ChapterRow& c : chapters) byChapter[c.chapter].push_back(&c);
        for (const auto& [chapter, rows] : byChapter) {
            std::string line = row("%-12s", chapterName(chapter).c_str());
            line.pop_back();
            int hard = 0, veryHard = 0;
            for (const std::string& bot : names) {
                // Stays null when this strength has no attempt in the chapter; its cells then show
                // "-", and if it is the judge, both hard counts show 0.
                const ChapterRow* c = nullptr;
                for (const ChapterRow* r : rows)
                    if (r->bot == bot) c = r;
                line += row(" %10s %10s %10s", c ? percentText(c->winRate).c_str() : "-",
                            c ? percentText(c->threeStars).c_str() : "-", c ? percentText(c->bonusShare).c_str() : "-");
                line.pop_back();
                if (c && bot == judge) {
                    hard = c->hardLevels;
                    veryHard = c->veryHardLevels;
                }
            }
            text += line + row(" %5d %9d", hard, veryHard);
        }
        // Stars for skill: the levels where the better player earns three stars more often.
        const bool bothPlayed = indexOf(names, "expert") < names.size() && indexOf(names, "casual") < names.size();
        if (bothPlayed) {
            std::map<int, double> expert, casual;
            for (const LevelRow& r : levels) {
                // Without attempts the share is NaN, and comparing it would count the level as
                // compared but never as better.
                if (r.attempts == 0) continue;
                if (r.bot == "expert") expert[r.level] = r.threeStars;
                if (r.bot == "casual") casual[r.level] = r.threeStars;
            }
            int compared = 0, more = 0;
            // Only levels with a share from both strengths are compared, and equal shares do not
            // count as more.
            for (const auto& [level, share] : expert)
                if (const auto it = casual.find(level); it != casual.end()) {
                    ++compared;
                    if (share > it->second) ++more;
                }
            text += row("The expert earns three stars more often than the casual bot on %d of %d levels.", more,
                        compared);
        }
    }
    // The hard levels by number, as the map's badges name them.
    std::string hard, veryHard;
    for (const LevelRow& r : levels) {
        // One strength alone decides, so a level is not listed once for each bot that played it.
        if (r.bot != judge) continue;
        if (r.hard) hard += " " + std::to_string(r.level);
        if (r.veryHard) veryHard += " " + std::to_string(r.level);
    }
    // The judge is named only when there are several strengths to tell apart.
    const std::string by = several && !judge.empty() ? " (" + judge + ")" : "";
    text += "\nHard levels" + by + ":" + (hard.empty() ? " none" : hard) + "\n";
    text += "Very hard levels" + by + ":" + (veryHard.empty() ? " none" : veryHard) + "\n";
    return text;
}
