/*
 * Runs two BalanceRunner batches side by side, one per strength, and turns their reports into win
 * tallies and three star scores. start() creates and begins both runners, and poll() then steps
 * them until neither has work left. Normal completion and cancel() both end in conclude(), which
 * sets the finished flag and reads the reports, so tallies and suggestions stay at their defaults
 * until then. An instance serves one run: once started it cannot be started again.
 */
#include "bot/LevelBotJudge.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/platform/ChildProcesses.h"
#include "engine/platform/CommandLine.h"

namespace {

constexpr const char* STRENGTHS[2] = {"expert", "casual"};
// Suggested scores are rounded down to this.
constexpr int SCORE_ROUNDING = 100;

// Whole hundreds by integer division: 1299 gives 12 * 100 = 1200, and 99 gives 0. NaN, infinity
// and negatives are turned away first, since casting NaN or infinity to int is undefined.
int roundDown(double score) {
    if (!std::isfinite(score) || score <= 0.0) return 0;
    return static_cast<int>(score) / SCORE_ROUNDING * SCORE_ROUNDING;
}

} // namespace

LevelBotJudge::LevelBotJudge(const std::string& levelFile, const std::string& program, int jobs)
    : m_file(levelFile), m_program(program), m_jobs(std::max(1, jobs)) {}

LevelBotJudge::~LevelBotJudge() { cancel(); }

bool LevelBotJudge::start() {
    // A repeated call starts nothing and only tells whether the first run is still going.
    if (m_started) return !m_finished;
    m_started = true;
    if (!engine::ChildProcesses::available()) {
        // Nothing to play in: no attempt is made, so none is counted as lost.
        m_error = "this platform cannot start the bot's processes";
        // Finished without conclude(): no runner exists to report, and poll() and cancel() now
        // return at once.
        m_finished = true;
        return false;
    }
    const engine::CommandLine* cl = engine::CommandLine::current();
    for (int i = 0; i < 2; ++i) {
        BalanceRunner::Options o;
        o.playFile = m_file;
        o.firstSeed = 1;
        o.lastSeed = SEEDS;
        o.jobs = m_jobs;
        o.bot = STRENGTHS[i];
        o.executable = m_program;
        // The children read the same resources as this game.
        if (cl) o.dataDir = cl->options().dataDir;
        // The runner is given this side's two streams, so they live beside it in Side, declared
        // before it and therefore destroyed after it.
        Side& side = m_sides[i];
        side.runner = std::make_unique<BalanceRunner>(o, side.out, side.err);
        if (!side.runner->begin()) {
            // Taken before cancel(), which also ends the other strength's children if they had
            // already begun; one strength alone gives no verdict.
            m_error = side.err.str();
            cancel();
            return false;
        }
    }
    return true;
}

bool LevelBotJudge::poll() {
    if (!m_started || m_finished) return false;
    bool playing = false;
    for (Side& side : m_sides) {
        // A side that has ended must not be stepped or ended twice while the other still plays.
        if (side.done || !side.runner) continue;
        if (side.runner->step(0)) {
            playing = true;
        } else {
            side.runner->end();
            side.done = true;
        }
    }
    // The call that sees the last side end also draws the verdict, so results are ready as soon as
    // poll() returns false.
    if (!playing) conclude();
    return playing;
}

void LevelBotJudge::cancel() {
    // Makes the destructor's call harmless after a normal end, and keeps a verdict from being
    // drawn twice.
    if (!m_started || m_finished) return;
    for (Side& side : m_sides)
        if (side.runner && !side.done) {
            // Unlike poll(), this loops until the runner reports no more work, so the caller is
            // held up for that time.
            side.runner->cancel();
            // The killed children end at once; their pipes close and they are gathered.
            while (side.runner->step(50)) {
            }
            side.runner->end();
            side.done = true;
        }
    conclude();
}

double LevelBotJudge::progress() const {
    size_t done = 0, all = 0;
    for (const Side& side : m_sides)
        if (side.runner) {
            done += side.runner->unitsDone();
            all += side.runner->unitCount();
        }
    // With no units to count, the bar is empty before the end and full after it, avoiding 0 / 0.
    return all > 0 ? static_cast<double>(done) / static_cast<double>(all) : (m_finished ? 1.0 : 0.0);
}

LevelBotJudge::Tally LevelBotJudge::tallyOf(const BalanceReport& report) {
    Tally t;
    std::vector<double> winning;
    for (const BalanceReport::Attempt& a : report.attempts()) {
        // Lost runs stay out of attempts, so 10 runs with 1 lost and 4 won read as 4/9.
        if (a.lost) {
            ++t.lost;
            continue;
        }
        ++t.attempts;
        if (a.won) {
            ++t.wins;
            winning.push_back(a.score);
        }
    }
    t.medianWinScore = BalanceReport::median(winning);
    return t;
}

void LevelBotJudge::conclude() {
    m_finished = true;
    if (m_sides[0].runner) m_expert = tallyOf(m_sides[0].runner->report());
    if (m_sides[1].runner) m_casual = tallyOf(m_sides[1].runner->report());
    double lowest = 0.0;
    // Marks that lowest holds a real score; its initial 0 would otherwise beat every positive one.
    bool any = false;
    for (const Side& side : m_sides)
        if (side.runner)
            for (const BalanceReport::Attempt& a : side.runner->report().attempts())
                if (!a.lost && a.won && (!any || a.score < lowest)) {
                    lowest = a.score;
                    any = true;
                }
    // Leaves the suggestions at 0, which hasSuggestion() reads as none.
    if (!any) return;
    // Two stars at the casual player's typical win, three at the expert's; a strength without a
    // win lends the other's.
    const double casual = std::isfinite(m_casual.medianWinScore) ? m_casual.medianWinScore : m_expert.medianWinScore;
    const double expert = std::isfinite(m_expert.medianWinScore) ? m_expert.medianWinScore : casual;
    suggestStars(lowest, casual, expert, m_suggested);
}

// Each star is pushed at least 100 above the one before. Lowest 1234, casual 1250 and expert 2380
// give 1200, then 1300 (1250 rounds to 1200, too low), then 2300.
void LevelBotJudge::suggestStars(double lowest, double casual, double expert, int out[3]) {
    out[0] = std::max(SCORE_ROUNDING, roundDown(lowest));
    out[1] = std::max(out[0] + SCORE_ROUNDING, roundDown(casual));
    out[2] = std::max(out[1] + SCORE_ROUNDING, roundDown(expert));
}

int LevelBotJudge::suggestedStar(int stars) const { return stars >= 1 && stars <= 3 ? m_suggested[stars - 1] : 0; }

std::string LevelBotJudge::summary() const {
    const int lost = m_expert.lost + m_casual.lost;
    // Runs that gave no line are no lost games: they are told apart, not counted as defeats.
    if (m_expert.attempts + m_casual.attempts == 0 && lost > 0)
        return "The bot could not play it: none of its " + std::to_string(lost) + " runs gave a result";
    auto wins = [](const char* who, const Tally& t) {
        return std::string(who) + " " + std::to_string(t.wins) + "/" + std::to_string(t.attempts);
    };
    std::string s = "Wins: " + wins("expert", m_expert) + ", " + wins("casual", m_casual);
    if (lost > 0) s += " (" + std::to_string(lost) + (lost == 1 ? " run" : " runs") + " gave no result)";
    if (hasSuggestion())
        s += "; stars " + std::to_string(m_suggested[0]) + " / " + std::to_string(m_suggested[1]) + " / " +
             std::to_string(m_suggested[2]);
    else
        s += "; no win, no star scores to suggest";
    return s;
}
