#include "bot/BotGrid.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include <box2d/box2d.h>

#include "board/AimLine.h"
#include "board/BubbleGrid.h"
#include "board/CircleMapLayer.h"
#include "board/Circles.h"
#include "data/GameNumbers.h"

namespace {

constexpr float PTM = 32.f;
// Shot flight: the board keeps a shot at 50 m/s; one frame is 1/60 s.
constexpr float STEP = CircleMapLayer::SHOT_SPEED * PTM / 60.f;
// A grid body's radius plus a shot's small body (pixels): where two circles touch.
constexpr float TOUCH = (Circles::FULL_BODY_RADIUS + Circles::SMALL_BODY_RADIUS) * PTM;
constexpr float SHOT_RADIUS = Circles::SMALL_BODY_RADIUS * PTM;
// Box2D's skin around polygons (2 x linear slop, 0.01 m).
constexpr float POLYGON_SKIN = 0.01f * PTM;
// The gem's body: a regular octagon with faces at multiples of 45 degrees (crash/gem.plist).
constexpr float GEM_APOTHEM = 83.1f;
constexpr float GEM_HALF_SIDE = 34.4f;
constexpr int MAX_STEPS = 400;
constexpr float PI = 3.14159265358979f;

struct KeyTable {
    std::vector<std::string> names{""};
};
KeyTable& keyTable() {
    static KeyTable t;
    return t;
}

// Distance from a point (relative to the gem's centre) to the octagon; 0 inside.
float octagonDistance(float x, float y) {
    static const float vx[8] = {GEM_APOTHEM,  GEM_HALF_SIDE,  -GEM_HALF_SIDE, -GEM_APOTHEM,
                                -GEM_APOTHEM, -GEM_HALF_SIDE, GEM_HALF_SIDE,  GEM_APOTHEM};
    static const float vy[8] = {GEM_HALF_SIDE,  GEM_APOTHEM,  GEM_APOTHEM,  GEM_HALF_SIDE,
                                -GEM_HALF_SIDE, -GEM_APOTHEM, -GEM_APOTHEM, -GEM_HALF_SIDE};
    bool inside = true;
    float best = FLT_MAX;
    for (int i = 0; i < 8; ++i) {
        const int j = (i + 1) % 8;
        const float ex = vx[j] - vx[i], ey = vy[j] - vy[i];
        const float px = x - vx[i], py = y - vy[i];
        if (ex * py - ey * px < 0.f) inside = false; // counter-clockwise polygon: outside this edge
        const float t = std::clamp((px * ex + py * ey) / (ex * ex + ey * ey), 0.f, 1.f);
        const float dx = px - ex * t, dy = py - ey * t;
        best = std::min(best, dx * dx + dy * dy);
    }
    return inside ? 0.f : std::sqrt(best);
}

} // namespace

uint8_t BotGrid::keyId(const std::string& key) {
    if (key.empty()) return EMPTY;
    auto& names = keyTable().names;
    for (size_t i = 1; i < names.size(); ++i)
        if (names[i] == key) return static_cast<uint8_t>(i);
    if (names.size() >= HIDDEN) return HIDDEN - 1; // more kinds than any catalogue has
    names.push_back(key);
    return static_cast<uint8_t>(names.size() - 1);
}

BotGrid::BotGrid() { reset(1280.f, 0.f); }

void BotGrid::reset(float height, float scrollY) {
    // The geometry is recomputed only when it changed.
    clear();
    if (m_geometrySet && m_height == height && m_scrollY == scrollY) return;
    m_geometrySet = true;
    m_height = height;
    m_scrollY = scrollY;
    for (int r = 0; r < GRID_ROW_COUNT; ++r)
        m_rowY[r] = cellCentre(r, 0, height, scrollY).y;
    for (int odd = 0; odd < 2; ++odd)
        for (int c = 0; c < GRID_COL_COUNT; ++c)
            m_colX[odd][c] = cellCentre(odd, c, height, scrollY).x;
}

void BotGrid::readBoard(const CircleMapLayer& board, bool seeHidden) {
    reset(board.getBoardHeight(), board.getScrollY());
    const int rows = std::min(board.cells().getRowEnd(), GRID_ROW_COUNT);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < gridRowLength(r); ++c) {
            if (board.cells().getTile(r, c)) setTile(RowCol(r, c), true);
            const Circles* b = board.cells().getBubble(r, c);
            if (!b || b->getIsWaitRemove() || b->getIsRemoving()) continue;
            Cell cell;
            cell.kind = static_cast<int8_t>(b->getKind());
            cell.key = (b->flags().IsFunction && !seeHidden) ? HIDDEN : keyId(b->getKey());
            cell.part = static_cast<int8_t>(b->getData().partIndex);
            cell.colour =
                static_cast<int8_t>(b->getKind() == BubbleKind::GEM ? b->getData().cellColor : b->getColorNumber());
            cell.life = static_cast<int8_t>(b->flags().Lefe);
            cell.flags = static_cast<uint8_t>((b->GetBody() ? BODY : 0) | (b->flags().IsFunction ? CLOUD : 0));
            if (const b2Body* body = b->GetBody()) {
                const engine::Vec2 c0 = centre(r, c);
                const b2Vec2 p = body->GetPosition();
                auto quarter = [](float d) {
                    return static_cast<int8_t>(std::clamp(std::lround(d * 4.f), -127L, 127L));
                };
                cell.dx = quarter(p.x * PTM - c0.x);
                cell.dy = quarter(p.y * PTM - c0.y);
            }
            put(RowCol(r, c), cell);
        }
    }
}

void BotGrid::assign(const BotGrid& o) {
    assignCells(o);
    if (m_height != o.m_height || m_scrollY != o.m_scrollY) {
        m_height = o.m_height;
        m_scrollY = o.m_scrollY;
        std::memcpy(m_rowY, o.m_rowY, sizeof m_rowY);
        std::memcpy(m_colX, o.m_colX, sizeof m_colX);
    }
}

engine::Vec2 BotGrid::centre(int row, int col) const {
    if (row < 0 || row >= GRID_ROW_COUNT || col < 0 || col >= GRID_COL_COUNT)
        return cellCentre(row, col, m_height, m_scrollY);
    return engine::Vec2(m_colX[row % 2][col], m_rowY[row]);
}

RowCol BotGrid::nearestFree(int x, int y, const RowCol* alsoFree, int alsoFreeCount) const {
    // Only rows whose centre lies within the distance of some free cell near the point can hold
    // the nearest one, so the board's search runs over those rows only; the result is the same.
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    auto isFree = [&](int r, int c) {
        if (at(r, c).key == EMPTY) return true;
        for (int i = 0; i < alsoFreeCount; ++i)
            if (alsoFree[i].row == r && alsoFree[i].col == c) return true;
        return false;
    };
    auto dist = [&](int r, int c) {
        const float dx = m_colX[r % 2][c] - fx;
        const float dy = m_rowY[r] - fy;
        return std::sqrt(dx * dx + dy * dy);
    };
    const double rowGuess = (static_cast<double>(m_height) - CELL_RADIUS + m_scrollY - fy) / ROW_PITCH;
    const int r0 = std::clamp(static_cast<int>(std::floor(rowGuess)), 0, GRID_ROW_COUNT - 1);
    float bound = FLT_MAX;
    for (int r = std::max(0, r0 - 2); r <= std::min(GRID_ROW_COUNT - 1, r0 + 3); ++r)
        for (int c = 0; c < gridRowLength(r); ++c)
            if (isFree(r, c)) bound = std::min(bound, dist(r, c));
    int first = 0, last = GRID_ROW_COUNT - 1;
    if (bound < FLT_MAX) {
        const float reach = bound + 1.f;
        while (first < GRID_ROW_COUNT - 1 && m_rowY[first] - fy > reach)
            ++first;
        while (last > 0 && fy - m_rowY[last] > reach)
            --last;
    }
    // The board's own search over that band.
    return nearestFreeCellIn(isFree, x, y, m_height, m_scrollY, first, last);
}

// ---------------------------------------------------------------------------- flight

bool BotGrid::touches(const engine::Vec2& p, RowCol& hit, Event& event, RowCol specials[3], RowCol* air,
                      int& airCount, int airRoom, bool airStops) const {
    // Only cells whose bodies can reach the point: circles within 50 pixels of their centre, a
    // gem within 108, each body up to 32 pixels off its cell.
    const float reach =
        (hasGem() ? GEM_APOTHEM / std::cos(PI / 8.f) + SHOT_RADIUS + POLYGON_SKIN : TOUCH) + 32.f;
    const double rowGuess = (static_cast<double>(m_height) - CELL_RADIUS + m_scrollY - p.y) / ROW_PITCH;
    const int rMid = static_cast<int>(std::floor(rowGuess));
    const int rowReach = static_cast<int>(reach / ROW_PITCH) + 1;
    event = Event::None;
    int rank = 0; // gem 4, lightning 3, black hole 2, anything else 1
    for (int r = std::max(0, rMid - rowReach); r <= std::min(rowEnd() - 1, rMid + rowReach + 1); ++r) {
        const float dy = m_rowY[r] - p.y;
        if (std::fabs(dy) > reach) continue;
        const float x0 = m_colX[r % 2][0];
        const int cFirst = std::max(0, static_cast<int>(std::ceil((p.x - reach - x0) / CELL_PITCH)));
        const int cLast =
            std::min(gridRowLength(r) - 1, static_cast<int>(std::floor((p.x + reach - x0) / CELL_PITCH)));
        for (int c = cFirst; c <= cLast; ++c) {
            const Cell& cell = at(r, c);
            if (cell.key == EMPTY) continue;
            const float dx = m_colX[r % 2][c] + 0.25f * cell.dx - p.x;
            const float dyb = dy + 0.25f * cell.dy;
            int k = 0;
            if (cell.kind == BubbleKind::GEM) {
                if (cell.part != 0 || !(cell.flags & BODY)) continue;
                if (octagonDistance(-dx, -dyb) > SHOT_RADIUS + POLYGON_SKIN) continue;
                k = 4;
            } else {
                if (!(cell.flags & BODY) || dx * dx + dyb * dyb > TOUCH * TOUCH) continue;
                if (cell.kind == BubbleKind::AIR && !airStops) {
                    bool seen = false;
                    for (int i = 0; i < airCount; ++i)
                        seen = seen || (air[i] == RowCol(r, c));
                    if (!seen && airCount < airRoom) air[airCount++] = RowCol(r, c);
                    continue;
                }
                k = cell.kind == BubbleKind::LIGHTNING ? 3 : cell.kind == BubbleKind::BLACK_HOLE ? 2 : 1;
            }
            // The first gem, lightning and black hole met (each kind has its handler in the frame).
            if (k >= 2 && !specials[4 - k].inGrid()) specials[4 - k] = RowCol(r, c);
            if (k > rank) {
                rank = k;
                hit = RowCol(r, c);
                event = k == 4   ? Event::Gem
                        : k == 3 ? Event::Lightning
                        : k == 2 ? Event::BlackHole
                                 : Event::Settle;
            }
        }
    }
    return rank > 0;
}

float BotGrid::flightLength(const Flight& f) { return STEP * static_cast<float>(f.steps); }

BotGrid::Flight BotGrid::fly(const engine::Vec2& from, float angleDeg, int maxBounces, Skill skill) const {
    // A bomb or a rainbow acts at its first touch of any bubble (the listener takes them first).
    const bool firstTouch = skill == Skill::Bomb || skill == Skill::Rainbow;
    Flight f;
    constexpr int PASSED_ROOM = 24;
    RowCol passed[PASSED_ROOM]; // every air bubble entered so far, popped or not
    int passedCount = 0;
    const float a = angleDeg * PI / 180.f;
    const float cx = std::cos(a), cy = std::sin(a);
    const float ceiling = std::floor(m_height) + m_scrollY - SHOT_RADIUS - POLYGON_SKIN;
    for (int k = 1; k <= MAX_STEPS; ++k) {
        const float s = STEP * static_cast<float>(k);
        const float ux = from.x + s * cx;
        const float y = from.y + s * cy;
        int bounces = 0;
        const float x = AimLine::reflectAll(ux, bounces);
        if (bounces > maxBounces) return f;
        const engine::Vec2 p(x, y);
        const int airBefore = f.airCount;
        RowCol hit;
        Event event;
        // The air bubbles the shot enters in this frame: the board pops the first of them only
        // (one air record a frame), and the others, passed through, stay where they hang.
        const int passedBefore = passedCount;
        RowCol specials[3];
        const bool touched = touches(p, hit, event, specials, passed, passedCount, PASSED_ROOM, firstTouch);
        if (passedCount > passedBefore && f.airCount < 6) f.air[f.airCount++] = passed[passedBefore];
        for (int i = passedBefore + 1; i < passedCount && f.passedCount < 6; ++i) f.passed[f.passedCount++] = passed[i];
        const bool atCeiling = y >= ceiling;
        if (!touched && !atCeiling) continue;
        f.steps = k;
        f.bounces = bounces;
        f.end = p;
        f.target = hit;
        if (!firstTouch) {
            f.gem = specials[0];
            f.lightning = specials[1];
            f.blackHole = specials[2];
        }
        // Where the listener puts the shot: the free cell nearest to its centre now (air
        // bubbles passed in earlier frames have gone by then).
        f.cell = nearestFree(static_cast<int>(p.x), static_cast<int>(p.y), f.air, airBefore);
        // The board takes the ceiling's contact (the general queue) before a bomb's or a
        // rainbow's touch of a bubble in the same frame: the skill then pops alone.
        f.event = touched && !(firstTouch && atCeiling) ? (firstTouch ? Event::Settle : event) : Event::Ceiling;
        return f;
    }
    return f;
}

// ---------------------------------------------------------------------------- rules

void BotGrid::playFireball(const engine::Vec2& from, float angleDeg) {
    // A sensor: it flies straight on (no wall bounces) and burns every bubble body it overlaps,
    // until it meets a gem or leaves the board at the top.
    const float a = angleDeg * PI / 180.f;
    const engine::Vec2 dir(std::cos(a), std::sin(a));
    const float top = m_height - 35.f;
    for (int k = 1; k <= MAX_STEPS; ++k) {
        const engine::Vec2 p = from + dir * (STEP * static_cast<float>(k));
        if (p.y > top) return;
        const double rowGuess = (static_cast<double>(m_height) - CELL_RADIUS + m_scrollY - p.y) / ROW_PITCH;
        const int rMid = static_cast<int>(std::floor(rowGuess));
        for (int r = std::max(0, rMid - 2); r <= std::min(rowEnd() - 1, rMid + 3); ++r) {
            const float dy = m_rowY[r] - p.y;
            for (int c = 0; c < gridRowLength(r); ++c) {
                const Cell& cell = at(r, c);
                if (cell.key == EMPTY || !(cell.flags & BODY)) continue;
                const float dx = m_colX[r % 2][c] + 0.25f * cell.dx - p.x;
                const float dyb = dy + 0.25f * cell.dy;
                if (cell.kind == BubbleKind::GEM) {
                    if (cell.part == 0 && octagonDistance(-dx, -dyb) <= SHOT_RADIUS + POLYGON_SKIN &&
                        !burn(RowCol(r, c)))
                        return;
                    continue;
                }
                if (dx * dx + dyb * dyb > TOUCH * TOUCH) continue;
                burn(RowCol(r, c));
            }
        }
    }
}

BotGrid::Outcome BotGrid::play(const Shot& shot, const Flight& f, const Goal& goal, const engine::Vec2& from,
                               float angleDeg) {
    if (shot.skill == Skill::Fireball) {
        Outcome out;
        beginShot(goal, out);
        playFireball(from, angleDeg);
        dropUnsupported();
        endShot();
        return out;
    }
    Hit hit;
    hit.event = f.event;
    hit.cell = f.cell;
    hit.target = f.target;
    hit.airCount = f.airCount;
    hit.air = f.air;
    hit.gem = f.gem;
    hit.lightning = f.lightning;
    hit.blackHole = f.blackHole;
    return resolve(shot, hit, goal);
}
