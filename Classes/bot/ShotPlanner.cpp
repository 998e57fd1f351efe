#include "bot/ShotPlanner.h"

#include "data/GameNumbers.h"
#include "data/GoalTable.h"

#include <algorithm>
#include <cmath>

namespace {

// What the bot weighs (in goal-item units of 100).
constexpr double GOAL_ITEM = 100.0;
constexpr double GOAL_DONE = 3000.0; // finishing the goal
constexpr double SHOT_SPARED = 40.0; // each shot left when it is finished
constexpr double GOAL_LOST = 50.0;   // a bubble of the goal\'s key cut loose
constexpr double POPPED = 1.0;
constexpr double FELL = 1.6;         // cut loose: it scores in the jars and clears the way
constexpr double WASTED = 4.0;       // a shot that does nothing
constexpr double PAIR = 1.5;         // a shot that makes a pair to build on
constexpr double REPEATED = 25.0;    // the expert: a shot that brings back a grid seen before, no goal gained
constexpr int REPEATS_ALLOWED = 1;   // times a grid may come back before that counts
constexpr double REPLY_WEIGHT = 0.9; // the next bubble's best reply
constexpr int LOOK_AHEAD = 8;        // best candidates of a kind of shot that get the look-ahead
// Skills are few and kept from level to level: one is spent only on the last shots of a level,
// and only when it finishes the goal where no plain shot (with its reply) would.
constexpr int SKILL_SHOTS_LEFT = 2;
constexpr double FINISHES = 0.5 * GOAL_DONE;
constexpr float EXPERT_STEP = 0.5f;
constexpr float REPLY_STEP = 1.0f;
constexpr float CASUAL_STEP = 2.0f;
constexpr float FIREBALL_STEP = 2.0f;

bool sameEnding(const BotGrid::Flight& a, const BotGrid::Flight& b) {
    if (a.event != b.event || a.cell != b.cell || a.target != b.target || a.airCount != b.airCount ||
        a.gem != b.gem || a.lightning != b.lightning || a.blackHole != b.blackHole)
        return false;
    for (int i = 0; i < a.airCount; ++i)
        if (a.air[i] != b.air[i]) return false;
    return true;
}

} // namespace

double ShotPlanner::immediate(const BotGrid::Outcome& o, int goalLeft, int shotsAfter) {
    const int gain = std::min(o.goal, std::max(goalLeft, 0));
    double v = GOAL_ITEM * gain;
    if (goalLeft > 0 && o.goal >= goalLeft) v += GOAL_DONE + SHOT_SPARED * shotsAfter;
    v += POPPED * o.popped + FELL * o.fell;
    // Bubbles of the goal's key that fall are lost to it (only pops count).
    if (goalLeft > o.goal) v -= GOAL_LOST * o.goalLost;
    if (!o.matched && o.popped == 0 && o.fell == 0 && o.goal <= 0) v -= WASTED;
    return v;
}

double ShotPlanner::position(const BotGrid& g, const BotGrid::Goal& goal, std::vector<uint32_t>& open) const {
    const GoalTypeRow* rule = GoalTable::find(goal.type);
    if (!rule) return 0.0;
    const GoalWeights& w = rule->weights;
    // The free cells a shot can reach: flooded from the empty row under the field.
    const int rows = std::min(g.rowEnd() + 1, GRID_ROW_COUNT);
    open.assign(static_cast<size_t>(rows) * GRID_COL_COUNT, 0);
    RowCol queue[GRID_ROW_COUNT * GRID_COL_COUNT];
    size_t head = 0, tail = 0;
    const size_t cap = sizeof queue / sizeof queue[0];
    auto push = [&](int r, int c) {
        const size_t i = static_cast<size_t>(r * GRID_COL_COUNT + c);
        if (open[i] || g.at(r, c).key != BotGrid::EMPTY) return;
        open[i] = 1;
        if (tail < cap) queue[tail++] = RowCol(r, c);
    };
    for (int r = std::max(0, rows - 2); r < rows; ++r)
        for (int c = 0; c < gridRowLength(r); ++c)
            push(r, c);
    RowCol n[6];
    int count = 0;
    while (head < tail) {
        const RowCol x = queue[head++];
        count = GridModel::neighbours(x, n);
        for (int j = 0; j < count; ++j)
            if (n[j].row < rows) push(n[j].row, n[j].col);
    }
    auto exposed = [&](int r, int c) {
        count = GridModel::neighbours(r, c, n);
        for (int j = 0; j < count; ++j)
            if (n[j].row < rows && open[static_cast<size_t>(n[j].row * GRID_COL_COUNT + n[j].col)])
                return true;
        return false;
    };
    // Bubbles between an item and the launcher: the ones below it, about its column.
    // Bubbles between an item and the launcher: the ones below it, about its column (centres
    // less than 40 pixels to either side, i.e. the half-cell columns h - 1, h, h + 1 with
    // h = 2 x column + row parity). Counted from the bottom up once.
    constexpr int HALF = 2 * GRID_COL_COUNT + 2;
    const int end = g.rowEnd();
    std::vector<int>& below = m_below;
    below.assign(static_cast<size_t>(end + 1) * HALF, 0);
    for (int r = end - 1; r >= 0; --r) {
        int* row = &below[static_cast<size_t>(r) * HALF];
        const int* next = &below[static_cast<size_t>(r + 1) * HALF];
        for (int h = 0; h < HALF; ++h)
            row[h] = next[h];
        for (int c = 0; c < gridRowLength(r); ++c)
            if (g.at(r, c).key != BotGrid::EMPTY) ++row[2 * c + (r % 2) + 1];
    }
    auto cover = [&](int r, int c) {
        if (r + 1 > end) return 0;
        const int* row = &below[static_cast<size_t>(r + 1) * HALF];
        const int h = 2 * c + (r % 2) + 1;
        return row[h - 1] + row[h] + (h + 1 < HALF ? row[h + 1] : 0);
    };
    double v = 0.0;
    for (int r = 0; r < g.rowEnd(); ++r)
        for (int c = 0; c < gridRowLength(r); ++c) {
            const BotGrid::Cell& cell = g.at(r, c);
            if (cell.key == BotGrid::EMPTY) continue;
            if (!rule->counts(BotGrid::goalCell(cell, goal))) continue;
            const double side = w.exposed == w.hidden ? w.exposed : exposed(r, c) ? w.exposed : w.hidden;
            v -= w.base + w.cover * cover(r + w.coverBelow, c) + side;
        }
    return v;
}

void ShotPlanner::sweep(const BotGrid& grid, const engine::Vec2& from, const BotGrid::Shot& shot, float step,
                        int maxBounces, std::vector<Candidate>& out) const {
    out.clear();
    if (shot.skill == BotGrid::Skill::Fireball) {
        for (float a = ANGLE_MIN; a <= ANGLE_MAX + 1e-3f; a += FIREBALL_STEP) {
            Candidate c;
            c.angleLow = c.angleHigh = a;
            c.flight.event = BotGrid::Event::Settle;
            out.push_back(c);
        }
        return;
    }
    int current = -1;
    const int n = static_cast<int>(std::floor((ANGLE_MAX - ANGLE_MIN) / step + 1e-3f)) + 1;
    for (int i = 0; i < n; ++i) {
        const float a = ANGLE_MIN + step * static_cast<float>(i);
        const BotGrid::Flight f = grid.fly(from, a, maxBounces, shot.skill);
        if (f.event == BotGrid::Event::None) {
            current = -1;
            continue;
        }
        int found = -1;
        if (current >= 0 && sameEnding(out[static_cast<size_t>(current)].flight, f)) {
            found = current;
        } else {
            for (size_t k = 0; k < out.size(); ++k)
                if (sameEnding(out[k].flight, f)) {
                    found = static_cast<int>(k);
                    break;
                }
        }
        if (found < 0) {
            Candidate c;
            c.flight = f;
            c.angleLow = c.angleHigh = c.runLow = c.runHigh = a;
            c.lastAngle = a;
            out.push_back(c);
            current = static_cast<int>(out.size()) - 1;
            continue;
        }
        Candidate& c = out[static_cast<size_t>(found)];
        if (found == current && std::fabs(c.lastAngle - (a - step)) < 1e-3f) {
            c.runHigh = a;
        } else {
            c.runLow = c.runHigh = a;
        }
        c.lastAngle = a;
        if (c.runHigh - c.runLow > c.angleHigh - c.angleLow) {
            c.angleLow = c.runLow;
            c.angleHigh = c.runHigh;
        }
        current = found;
    }
}

double ShotPlanner::bestReply(const BotGrid& grid, const Situation& s, const BotGrid::Shot& next,
                              int goalLeft, int shotsLeft) {
    sweep(grid, s.from, next, REPLY_STEP, 8, m_reply);
    double best = -1e18;
    for (Candidate& c : m_reply) {
        m_work2.assign(grid);
        const float angle = 0.5f * (c.angleLow + c.angleHigh);
        const BotGrid::Outcome o = m_work2.play(next, c.flight, s.goal, s.from, angle);
        double v = immediate(o, goalLeft, shotsLeft - 1) + position(m_work2, s.goal, m_scratch);
        if (o.settled && !o.matched && m_work2.group(o.cell, next.key, nullptr) == 2) v += PAIR;
        best = std::max(best, v);
    }
    if (m_reply.empty()) best = position(grid, s.goal, m_scratch);
    return best;
}

ShotPlanner::Plan ShotPlanner::choose(const Situation& s, double pick) {
    Plan plan;
    if (!s.grid) return plan;
    const bool expert = m_strength == Strength::Expert;
    struct Option {
        BotGrid::Shot shot;
        bool swap;
        int skill;
        bool hasNext;
        BotGrid::Shot next;
    };
    Option options[2 + SkillTable::HUD_SLOTS];
    int optionCount = 0;
    options[optionCount++] = {s.ready, false, 0, s.hasWaiting, s.waiting};
    const bool plain = s.ready.skill == BotGrid::Skill::None;
    if (plain && s.canSwap && s.hasWaiting && s.waiting.key != s.ready.key)
        options[optionCount++] = {s.waiting, true, 0, true, s.ready};
    if (plain && s.skillsOpen && s.shotsLeft <= SKILL_SHOTS_LEFT) {
        for (int k = 0; k < SkillTable::HUD_SLOTS; ++k) {
            const BotGrid::Skill skill = BotGrid::skillOf(SkillTable::HUD[k].effect);
            if (s.skillStock[k] > 0 && skill != BotGrid::Skill::None) {
                BotGrid::Shot shot = s.ready;
                shot.skill = skill;
                options[optionCount++] = {shot, false, k + 1, s.hasWaiting, s.waiting};
            }
        }
    }

    const float step = expert ? EXPERT_STEP : CASUAL_STEP;
    const int bounces = expert ? 8 : 1;
    m_candidates.clear();
    for (int o = 0; o < optionCount; ++o) {
        sweep(*s.grid, s.from, options[o].shot, step, bounces, m_reply);
        for (Candidate& c : m_reply) {
            c.option = o;
            m_work.assign(*s.grid);
            const float angle = 0.5f * (c.angleLow + c.angleHigh);
            c.outcome = m_work.play(options[o].shot, c.flight, s.goal, s.from, angle);
            c.value = immediate(c.outcome, s.goalLeft, s.shotsLeft - 1) + position(m_work, s.goal, m_scratch);
            if (c.outcome.settled && !c.outcome.matched &&
                m_work.group(c.outcome.cell, options[o].shot.key, nullptr) == 2)
                c.value += PAIR;
            // A wide range of directions forgives a small aim error.
            c.value += 0.5 * std::min(2.f, c.angleHigh - c.angleLow);
            // Going round in circles: back to a grid this attempt has had, for nothing.
            if (expert && s.seen && c.outcome.goal <= 0 &&
                std::count(s.seen->begin(), s.seen->end(), m_work.signature()) >= REPEATS_ALLOWED + 1)
                c.value -= REPEATED;
            c.total = c.value;
            m_candidates.push_back(c);
        }
    }
    if (m_candidates.empty()) return plan;
    if (!expert) {
        // A person swaps only when the bubble in the launcher has nothing to do.
        bool readyUseful = false;
        for (const Candidate& c : m_candidates)
            readyUseful = readyUseful || (c.option == 0 && (c.outcome.matched || c.outcome.goal > 0));
        if (readyUseful)
            for (Candidate& c : m_candidates)
                if (options[c.option].swap) c.total = -1e17;
    }
    auto better = [](const Candidate& a, const Candidate& b) {
        if (a.total != b.total) return a.total > b.total;
        if (a.option != b.option) return a.option < b.option;
        return a.angleLow < b.angleLow;
    };
    // Look one bubble ahead for the best few of each kind of shot.
    if (expert) {
        std::sort(m_candidates.begin(), m_candidates.end(), better);
        int looked[5] = {0, 0, 0, 0, 0};
        const int goalLeftNow = s.goalLeft;
        for (Candidate& c : m_candidates) {
            Option& opt = options[c.option];
            if (looked[c.option] >= (opt.skill ? 3 : LOOK_AHEAD)) {
                c.total = -1e17; // not looked at: out of the running
                continue;
            }
            ++looked[c.option];
            const bool done = s.goalLeft > 0 && c.outcome.goal >= s.goalLeft;
            if (done || !opt.hasNext || s.shotsLeft <= 1) continue;
            m_work.assign(*s.grid);
            const float angle = 0.5f * (c.angleLow + c.angleHigh);
            m_work.play(opt.shot, c.flight, s.goal, s.from, angle);
            const double imm = c.value - position(m_work, s.goal, m_scratch);
            const int left = goalLeftNow - std::max(0, c.outcome.goal);
            // The reply is played on its own copy (m_work2); m_work keeps this shot's grid.
            c.total = imm + REPLY_WEIGHT * bestReply(m_work, s, opt.next, left, s.shotsLeft - 1) +
                      (1.0 - REPLY_WEIGHT) * position(m_work, s.goal, m_scratch);
        }
    }
    std::sort(m_candidates.begin(), m_candidates.end(), better);

    // A skill is worth spending only when it does clearly better than the best plain shot.
    const Candidate* bestPlain = nullptr;
    const Candidate* bestSkill = nullptr;
    for (const Candidate& c : m_candidates) {
        const bool skill = options[c.option].skill != 0;
        if (!skill && !bestPlain) bestPlain = &c;
        if (skill && !bestSkill) bestSkill = &c;
    }
    const Candidate* chosen = bestPlain;
    if (bestSkill && s.goalLeft > 0 && bestSkill->outcome.goal >= s.goalLeft &&
        (!bestPlain || bestPlain->total < FINISHES))
        chosen = bestSkill;
    if (!expert && chosen == bestPlain && bestPlain) {
        // A person takes one of the shots that look good, not always the best of them.
        const Candidate* good[3];
        int n = 0;
        for (const Candidate& c : m_candidates) {
            if (options[c.option].skill != 0) continue;
            if (c.total < bestPlain->total - 30.0) break;
            good[n++] = &c;
            if (n == 3) break;
        }
        const double weights[3] = {0.6, 0.25, 0.15};
        double sum = 0.0;
        for (int i = 0; i < n; ++i)
            sum += weights[i];
        double r = pick * sum;
        for (int i = 0; i < n; ++i) {
            if (r < weights[i] || i == n - 1) {
                chosen = good[i];
                break;
            }
            r -= weights[i];
        }
    }
    if (!chosen) chosen = &m_candidates.front();
    const Option& opt = options[chosen->option];
    plan.swap = opt.swap;
    plan.skill = opt.skill;
    plan.angle = 0.5f * (chosen->angleLow + chosen->angleHigh);
    plan.value = chosen->total;
    plan.event = chosen->flight.event;
    plan.cell = chosen->flight.cell;
    plan.goal = chosen->outcome.goal;
    plan.popped = chosen->outcome.popped;
    plan.flight = chosen->flight;
    plan.shot = opt.shot;
    plan.fell = chosen->outcome.fell;
    return plan;
}
