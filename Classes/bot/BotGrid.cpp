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

void around(const RowCol& c, RowCol out[6], int& n) {
    n = 0;
    if (!c.inGrid()) return;
    const int d = (c.row % 2 != 0) ? c.col + 1 : c.col - 1;
    const RowCol cand[6] = {{c.row, c.col - 1}, {c.row, c.col + 1}, {c.row - 1, c.col},
                            {c.row + 1, c.col}, {c.row - 1, d},     {c.row + 1, d}};
    for (const RowCol& x : cand)
        if (x.inGrid()) out[n++] = x;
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

BotGrid::BotGrid() {
    m_pending.reserve(256);
    m_pendingKind.reserve(256);
    m_fallBuf.reserve(1024);
    m_queue.reserve(GRID_ROW_COUNT * GRID_COL_COUNT);
    m_stamp.assign(GRID_ROW_COUNT * GRID_COL_COUNT, 0);
    reset(1280.f, 0.f);
}

void BotGrid::reset(float height, float scrollY) {
    // The rows from m_rowEnd on hold nothing (every change to the cells keeps it so), so only
    // the rows above it need clearing; the geometry is recomputed only when it changed.
    for (int r = 0; r < m_rowEnd; ++r)
        for (Cell& c : m_cells[r])
            c = Cell();
    m_rowEnd = 0;
    m_hasGem = false;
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

void BotGrid::put(const RowCol& c, const Cell& cell) {
    if (!c.inGrid()) return;
    const uint8_t flags = m_cells[c.row][c.col].flags & TILE;
    m_cells[c.row][c.col] = cell;
    m_cells[c.row][c.col].flags = static_cast<uint8_t>((cell.flags & ~TILE) | flags);
    if (cell.key != EMPTY && cell.kind == BubbleKind::GEM) m_hasGem = true;
    m_rowEnd = std::max(m_rowEnd, c.row + 1);
}

void BotGrid::setTile(const RowCol& c, bool tile) {
    if (!c.inGrid()) return;
    uint8_t& f = m_cells[c.row][c.col].flags;
    f = static_cast<uint8_t>(tile ? (f | TILE) : (f & ~TILE));
    if (tile) m_rowEnd = std::max(m_rowEnd, c.row + 1);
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
            cell.key = (b->getIsFunction() && !seeHidden) ? HIDDEN : keyId(b->getKey());
            cell.part = static_cast<int8_t>(b->getData().partIndex);
            cell.colour =
                static_cast<int8_t>(b->getKind() == BubbleKind::GEM ? b->getData().cellColor : b->getColorNumber());
            cell.life = static_cast<int8_t>(b->getLefe());
            cell.flags = static_cast<uint8_t>((b->GetBody() ? BODY : 0) | (b->getIsFunction() ? CLOUD : 0));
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
    const int rows = std::max(m_rowEnd, o.m_rowEnd);
    if (rows > 0) std::memcpy(m_cells, o.m_cells, sizeof(Cell) * GRID_COL_COUNT * static_cast<size_t>(rows));
    m_rowEnd = o.m_rowEnd;
    m_hasGem = o.m_hasGem;
    if (m_height != o.m_height || m_scrollY != o.m_scrollY) {
        m_height = o.m_height;
        m_scrollY = o.m_scrollY;
        std::memcpy(m_rowY, o.m_rowY, sizeof m_rowY);
        std::memcpy(m_colX, o.m_colX, sizeof m_colX);
    }
}

void BotGrid::recomputeRowEnd() {
    while (m_rowEnd > 0) {
        bool any = false;
        for (int c = 0; c < GRID_COL_COUNT && !any; ++c)
            any = m_cells[m_rowEnd - 1][c].key != EMPTY || (m_cells[m_rowEnd - 1][c].flags & TILE);
        if (any) break;
        --m_rowEnd;
    }
}

int BotGrid::lowestRow() const {
    for (int r = m_rowEnd - 1; r >= 0; --r)
        for (int c = 0; c < gridRowLength(r); ++c)
            if (m_cells[r][c].key != EMPTY) return r;
    return -1;
}

int BotGrid::bubbleCount() const {
    int n = 0;
    for (int r = 0; r < m_rowEnd; ++r)
        for (int c = 0; c < gridRowLength(r); ++c)
            n += m_cells[r][c].key != EMPTY;
    return n;
}

uint64_t BotGrid::signature() const {
    // FNV-1a over the cells that hold something.
    uint64_t h = 1469598103934665603ULL;
    auto mix = [&h](uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            h ^= (v >> (8 * i)) & 0xffu;
            h *= 1099511628211ULL;
        }
    };
    for (int r = 0; r < m_rowEnd; ++r)
        for (int c = 0; c < gridRowLength(r); ++c) {
            const Cell& x = m_cells[r][c];
            const uint8_t flags = x.flags & (TILE | CLOUD);
            if (x.key == EMPTY && flags == 0) continue;
            mix(static_cast<uint32_t>(r * GRID_COL_COUNT + c));
            mix(x.key | static_cast<uint32_t>(static_cast<uint8_t>(x.kind)) << 8 |
                static_cast<uint32_t>(static_cast<uint8_t>(x.part)) << 16 | static_cast<uint32_t>(flags) << 24);
            mix(static_cast<uint32_t>(static_cast<uint8_t>(x.colour)) | static_cast<uint32_t>(static_cast<uint8_t>(x.life)) << 8);
        }
    return h;
}

int BotGrid::freeTiles() const {
    int n = 0;
    for (int r = 0; r < m_rowEnd; ++r)
        for (int c = 0; c < gridRowLength(r); ++c)
            n += (m_cells[r][c].flags & TILE) && m_cells[r][c].key == EMPTY;
    return n;
}

int BotGrid::coveredTiles() const {
    int n = 0;
    for (int r = 0; r < m_rowEnd; ++r)
        for (int c = 0; c < gridRowLength(r); ++c)
            n += (m_cells[r][c].flags & TILE) && m_cells[r][c].key != EMPTY;
    return n;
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
        if (m_cells[r][c].key == EMPTY) return true;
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

bool BotGrid::touches(const engine::Vec2& p, RowCol& hit, Event& event, RowCol* air, int& airCount,
                      bool airStops) const {
    // Only cells whose bodies can reach the point: circles within 50 pixels of their centre, a
    // gem within 108, each body up to 32 pixels off its cell.
    const float reach =
        (m_hasGem ? GEM_APOTHEM / std::cos(PI / 8.f) + SHOT_RADIUS + POLYGON_SKIN : TOUCH) + 32.f;
    const double rowGuess = (static_cast<double>(m_height) - CELL_RADIUS + m_scrollY - p.y) / ROW_PITCH;
    const int rMid = static_cast<int>(std::floor(rowGuess));
    const int rowReach = static_cast<int>(reach / ROW_PITCH) + 1;
    event = Event::None;
    int rank = 0; // gem 4, lightning 3, black hole 2, anything else 1
    for (int r = std::max(0, rMid - rowReach); r <= std::min(m_rowEnd - 1, rMid + rowReach + 1); ++r) {
        const float dy = m_rowY[r] - p.y;
        if (std::fabs(dy) > reach) continue;
        const float x0 = m_colX[r % 2][0];
        const int cFirst = std::max(0, static_cast<int>(std::ceil((p.x - reach - x0) / CELL_PITCH)));
        const int cLast =
            std::min(gridRowLength(r) - 1, static_cast<int>(std::floor((p.x + reach - x0) / CELL_PITCH)));
        for (int c = cFirst; c <= cLast; ++c) {
            const Cell& cell = m_cells[r][c];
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
                    if (!seen && airCount < 6) air[airCount++] = RowCol(r, c);
                    continue;
                }
                k = cell.kind == BubbleKind::LIGHTNING ? 3 : cell.kind == BubbleKind::BLACK_HOLE ? 2 : 1;
            }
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
        const bool touched = touches(p, hit, event, f.air, f.airCount, firstTouch);
        const bool atCeiling = y >= ceiling;
        if (!touched && !atCeiling) continue;
        f.steps = k;
        f.bounces = bounces;
        f.end = p;
        f.target = hit;
        // Where the listener puts the shot: the free cell nearest to its centre now (air
        // bubbles passed in earlier frames have gone by then).
        f.cell = nearestFree(static_cast<int>(p.x), static_cast<int>(p.y), f.air, airBefore);
        f.event = touched ? (firstTouch ? Event::Settle : event) : Event::Ceiling;
        return f;
    }
    return f;
}

// ---------------------------------------------------------------------------- rules

int BotGrid::group(const RowCol& from, uint8_t key, std::vector<RowCol>* out) const {
    ++m_stampGen;
    m_queue.clear();
    if (!from.inGrid()) return 0;
    m_queue.push_back(from);
    m_stamp[static_cast<size_t>(from.row * GRID_COL_COUNT + from.col)] = m_stampGen;
    RowCol n[6];
    int count = 0;
    for (size_t i = 0; i < m_queue.size(); ++i) {
        around(m_queue[i], n, count);
        for (int j = 0; j < count; ++j) {
            const RowCol& x = n[j];
            const size_t idx = static_cast<size_t>(x.row * GRID_COL_COUNT + x.col);
            if (m_stamp[idx] == m_stampGen || m_cells[x.row][x.col].key != key || key == EMPTY) continue;
            m_stamp[idx] = m_stampGen;
            m_queue.push_back(x);
        }
    }
    if (out) *out = m_queue;
    return static_cast<int>(m_queue.size());
}

void BotGrid::unsupported(std::vector<RowCol>& out) const {
    ++m_stampGen;
    m_queue.clear();
    for (int c = 0; c < GRID_COL_COUNT; ++c)
        if (m_cells[0][c].key != EMPTY) {
            m_queue.emplace_back(0, c);
            m_stamp[static_cast<size_t>(c)] = m_stampGen;
        }
    const bool none = m_queue.empty();
    RowCol n[6];
    int count = 0;
    for (size_t i = 0; i < m_queue.size(); ++i) {
        around(m_queue[i], n, count);
        for (int j = 0; j < count; ++j) {
            const RowCol& x = n[j];
            const size_t idx = static_cast<size_t>(x.row * GRID_COL_COUNT + x.col);
            if (m_stamp[idx] == m_stampGen || m_cells[x.row][x.col].key == EMPTY) continue;
            m_stamp[idx] = m_stampGen;
            m_queue.push_back(x);
        }
    }
    for (int r = 0; r < m_rowEnd; ++r)
        for (int c = 0; c < gridRowLength(r); ++c)
            if (m_cells[r][c].key != EMPTY &&
                (none || m_stamp[static_cast<size_t>(r * GRID_COL_COUNT + c)] != m_stampGen))
                out.emplace_back(r, c);
}

void BotGrid::emptyCell(const RowCol& c) {
    Cell& cell = m_cells[c.row][c.col];
    if (cell.key == EMPTY) return;
    if ((cell.flags & TILE) && m_goalRow && m_goalRow->tiles && m_out) ++m_out->goal;
    const uint8_t tile = cell.flags & TILE;
    cell = Cell();
    cell.flags = tile;
}

void BotGrid::removeCell(const RowCol& c) {
    if (!c.inGrid()) return;
    const Cell cell = m_cells[c.row][c.col];
    if (cell.key == EMPTY) return;
    if (m_out) {
        ++m_out->popped;
        // (tiles count as their cells empty, below)
        if (m_goalRow && !m_goalRow->tiles && m_goalRow->counts(goalCell(cell, m_goal))) ++m_out->goal;
    }
    emptyCell(c);
    // Its removal step comes a moment later: rocks beside an ordinary bubble, a lightning row.
    m_pending.push_back(c);
    m_pendingKind.push_back(static_cast<uint8_t>(cell.kind));
}

void BotGrid::fireLightning(const RowCol& c) {
    for (int col = 0; col < gridRowLength(c.row); ++col) {
        const Cell& x = m_cells[c.row][col];
        if (col != c.col && x.key != EMPTY && (x.flags & BODY)) removeCell(RowCol(c.row, col));
    }
    removeCell(c);
}

void BotGrid::uncover(const RowCol& c) {
    RowCol n[6];
    int count = 0;
    around(c, n, count);
    for (int j = 0; j < count; ++j) {
        Cell& x = m_cells[n[j].row][n[j].col];
        if (x.flags & CLOUD) x.flags = static_cast<uint8_t>(x.flags & ~CLOUD); // the key stays as seen
    }
}

void BotGrid::fall() {
    const size_t first = m_fallBuf.size();
    unsupported(m_fallBuf);
    fallList(first, m_fallBuf.size() - first);
    m_fallBuf.resize(first);
}

void BotGrid::fallList(size_t first, size_t count) {
    for (size_t i = first; i < first + count; ++i) {
        const RowCol c = m_fallBuf[i];
        const Cell& cell = m_cells[c.row][c.col];
        if (cell.key == EMPTY) continue;
        if (cell.kind == BubbleKind::LIGHTNING) {
            fireLightning(c);
            fall();
            continue;
        }
        if (BubbleKind::vanishesWhenCutLoose(cell.kind)) {
            removeCell(c); // the special kinds vanish in place
        } else {
            if (m_out && m_goalRow && m_goalRow->lost(goalCell(cell, m_goal))) ++m_out->goalLost;
            if (m_out && (cell.flags & BODY)) ++m_out->fell; // (one hidden far above simply goes)
            emptyCell(c);
        }
    }
}

void BotGrid::execClear(const RowCol& c, uint8_t key) {
    const size_t first = m_fallBuf.size();
    ++m_stampGen;
    // The group from the settled cell, breadth-first (the cell counts even when it is empty now).
    m_fallBuf.push_back(c);
    m_stamp[static_cast<size_t>(c.row * GRID_COL_COUNT + c.col)] = m_stampGen;
    RowCol n[6];
    int count = 0;
    for (size_t i = first; i < m_fallBuf.size(); ++i) {
        around(m_fallBuf[i], n, count);
        for (int j = 0; j < count; ++j) {
            const RowCol& x = n[j];
            const size_t idx = static_cast<size_t>(x.row * GRID_COL_COUNT + x.col);
            if (m_stamp[idx] == m_stampGen || m_cells[x.row][x.col].key != key) continue;
            m_stamp[idx] = m_stampGen;
            m_fallBuf.push_back(x);
        }
    }
    if (m_fallBuf.size() - first >= 3) {
        if (m_out) m_out->matched = true;
        for (size_t i = first; i < m_fallBuf.size(); ++i)
            removeCell(m_fallBuf[i]);
    }
    m_fallBuf.resize(first);
}

void BotGrid::settle(const RowCol& c, const Shot& shot) {
    if (!c.inGrid()) return;
    Cell& cell = m_cells[c.row][c.col];
    // A shot settling on a tile covers it again.
    if ((cell.flags & TILE) && m_goalRow && m_goalRow->tiles && m_out && cell.key == EMPTY) --m_out->goal;
    Cell placed;
    placed.key = shot.key;
    placed.kind = BubbleKind::ORDINARY;
    placed.colour = static_cast<int8_t>(shot.colour);
    placed.flags = static_cast<uint8_t>(BODY | (cell.flags & TILE));
    cell = placed;
    m_rowEnd = std::max(m_rowEnd, c.row + 1);
    if (m_out) {
        m_out->settled = true;
        m_out->cell = c;
    }
    // A lightning bubble beside the new one fires.
    RowCol n[6];
    int count = 0;
    around(c, n, count);
    for (int j = 0; j < count; ++j)
        if (m_cells[n[j].row][n[j].col].key != EMPTY && m_cells[n[j].row][n[j].col].kind == BubbleKind::LIGHTNING)
            fireLightning(n[j]);
}

void BotGrid::gemHit(const RowCol& gem, const RowCol& bubble, int colour, bool bubbleOnBoard) {
    Cell& g = m_cells[gem.row][gem.col];
    if (colour == g.colour) {
        // Same colour: the gem breaks with its ring of neighbours.
        RowCol n[6];
        int count = 0;
        around(gem, n, count);
        for (int j = 0; j < count; ++j)
            removeCell(n[j]);
        if (bubbleOnBoard) removeCell(bubble);
        removeCell(gem);
        fall();
        return;
    }
    g.colour = static_cast<int8_t>(colour);
    if (bubbleOnBoard)
        execClear(bubble,
                  m_cells[bubble.row][bubble.col].key != EMPTY ? m_cells[bubble.row][bubble.col].key : EMPTY);
    fall();
}

void BotGrid::checkGroundGem(const RowCol& c, const Shot& shot) {
    RowCol n[6];
    int count = 0;
    around(c, n, count);
    RowCol part;
    for (int j = 0; j < count && !part.inGrid(); ++j)
        if (m_cells[n[j].row][n[j].col].key != EMPTY && m_cells[n[j].row][n[j].col].kind == BubbleKind::GEM) part = n[j];
    if (!part.inGrid()) return;
    around(part, n, count);
    for (int j = 0; j < count; ++j) {
        const Cell& x = m_cells[n[j].row][n[j].col];
        if (x.key != EMPTY && x.kind == BubbleKind::GEM && x.part == 0) {
            Cell& g = m_cells[n[j].row][n[j].col];
            if (shot.colour == g.colour) {
                gemHit(n[j], c, shot.colour, true);
            } else {
                g.colour = static_cast<int8_t>(shot.colour);
                // The shot's group is searched again; it was handled already, so this finds
                // fewer than three unless the gem's change opened nothing: the same search.
                execClear(c, shot.key);
                fall();
            }
            return;
        }
    }
}

void BotGrid::runDelayed() {
    // Removal steps in the order the pops were started; each may start more.
    for (size_t i = 0; i < m_pending.size(); ++i) {
        const RowCol c = m_pending[i];
        const uint8_t kind = m_pendingKind[i];
        if (kind == BubbleKind::ORDINARY) {
            RowCol n[6];
            int count = 0;
            around(c, n, count);
            for (int j = 0; j < count; ++j) {
                const Cell& x = m_cells[n[j].row][n[j].col];
                if (x.key != EMPTY && x.kind == BubbleKind::ROCK) {
                    removeCell(n[j]);
                    fall();
                }
            }
            uncover(c);
        } else if (kind == BubbleKind::LIGHTNING) {
            // The lightning bubble's own pop clears its row once more.
            for (int col = 0; col < gridRowLength(c.row); ++col) {
                const Cell& x = m_cells[c.row][col];
                if (x.key != EMPTY && (x.flags & BODY)) removeCell(RowCol(c.row, col));
            }
            fall();
        }
    }
    m_pending.clear();
    m_pendingKind.clear();
}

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
        for (int r = std::max(0, rMid - 2); r <= std::min(m_rowEnd - 1, rMid + 3); ++r) {
            const float dy = m_rowY[r] - p.y;
            for (int c = 0; c < gridRowLength(r); ++c) {
                const Cell& cell = m_cells[r][c];
                if (cell.key == EMPTY || !(cell.flags & BODY)) continue;
                const float dx = m_colX[r % 2][c] + 0.25f * cell.dx - p.x;
                const float dyb = dy + 0.25f * cell.dy;
                if (cell.kind == BubbleKind::GEM) {
                    if (cell.part == 0 && octagonDistance(-dx, -dyb) <= SHOT_RADIUS + POLYGON_SKIN) return;
                    continue;
                }
                if (dx * dx + dyb * dyb > TOUCH * TOUCH) continue;
                removeCell(RowCol(r, c));
                fall();
            }
        }
    }
}

BotGrid::Outcome BotGrid::play(const Shot& shot, const Flight& f, const Goal& goal, const engine::Vec2& from,
                               float angleDeg) {
    Outcome out;
    m_goal = goal;
    m_goalRow = GoalTable::find(goal.type);
    m_out = &out;
    m_pending.clear();
    m_pendingKind.clear();
    // Air bubbles passed on the way pop (the shot flies through them).
    for (int i = 0; i < f.airCount; ++i)
        removeCell(f.air[i]);

    switch (shot.skill) {
    case Skill::Fireball:
        playFireball(from, angleDeg);
        fall();
        break;
    case Skill::Bomb:
        if (f.event != Event::None && f.event != Event::Ceiling && f.cell.inGrid()) {
            RowCol n[6];
            int count = 0;
            around(f.cell, n, count);
            for (int j = 0; j < count; ++j) {
                const Cell& x = m_cells[n[j].row][n[j].col];
                if (x.key != EMPTY && x.kind != BubbleKind::GEM) removeCell(n[j]); // gems survive a bomb
            }
        }
        fall();
        break;
    case Skill::Rainbow:
        if (f.event != Event::None && f.event != Event::Ceiling && f.target.inGrid()) {
            const uint8_t key = m_cells[f.target.row][f.target.col].key;
            const int fromRow = std::max(0, lowestRow() - 10);
            for (int r = fromRow; r < m_rowEnd; ++r)
                for (int c = 0; c < gridRowLength(r); ++c) {
                    const Cell& x = m_cells[r][c];
                    if (x.key != EMPTY && x.key == key && x.kind != BubbleKind::GEM) removeCell(RowCol(r, c));
                }
        }
        fall();
        break;
    case Skill::None:
        switch (f.event) {
        case Event::None:
            break;
        case Event::Lightning:
            fireLightning(f.target);
            fall();
            break;
        case Event::BlackHole: {
            Cell& hole = m_cells[f.target.row][f.target.col];
            if (hole.life > 1) {
                --hole.life; // swallowed
            } else {
                removeCell(f.target);
                fall();
            }
            break;
        }
        case Event::Gem: {
            const Cell& g = m_cells[f.target.row][f.target.col];
            if (shot.colour == g.colour) {
                gemHit(f.target, RowCol(), shot.colour, false);
            } else {
                m_cells[f.target.row][f.target.col].colour = static_cast<int8_t>(shot.colour);
                settle(f.cell, shot);
                execClear(f.cell, shot.key);
                fall();
            }
            break;
        }
        case Event::Settle:
        case Event::Ceiling:
            settle(f.cell, shot);
            uncover(f.cell);
            execClear(f.cell, shot.key);
            checkGroundGem(f.cell, shot);
            fall();
            break;
        }
        break;
    }
    runDelayed();
    recomputeRowEnd();
    m_out = nullptr;
    return out;
}
