/*
 * Draws the guide for a shot before it is fired and works out the cell where the shot would
 * settle. On a refresh upLine asks landingAlong for the end of the path, from the installed
 * predictor or the straight walk, then sets the dots along the unfolded line with x folded back
 * between the walls. SetMapLayer must bind a board first, because the dots and the ghost are
 * children of it. changeColor also switches the line off, so drawing has to be turned on again
 * after it.
 */
#include "board/AimLine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "board/BoardHost.h"
#include "board/CircleMapLayer.h"
#include "board/Circles.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/FileUtils.h"

namespace {
constexpr int Z_DOTS = 4998;
constexpr float PI = 3.14159265358979f;
const char* const RED_DOT = "line/qev_hong.png";

// The picture of a bubble drawn by `armatureName` as one still image: "qev_bubble/<name>.png"
// for the bubble kinds, "qev_skill/<name>.png" for the skills, without the "qev_" prefix; ""
// when there is none (the fireball burns through the field and settles nowhere).
void stillPicture(const std::string& armatureName, std::string& out) {
    // Cleared before armatureName is read, so the two arguments must not be the same string.
    out.clear();
    std::string name = armatureName;
    if (name.rfind("qev_", 0) == 0) name.erase(0, 4);
    if (name.empty() || name == "fireball") return;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // The bubble folder comes first and wins if both hold the name: "qev_hong" gives
    // "qev_bubble/hong.png" when that file exists.
    for (const char* folder : {"qev_bubble/", "qev_skill/"}) {
        const std::string candidate = std::string(folder) + name + ".png";
        if (files->isFileExist(candidate)) {
            out = candidate;
            return;
        }
    }
}
} // namespace

AimLine* AimLine::create() {
    auto* a = new AimLine();
    if (!a->init()) {
        a->release();
        return nullptr;
    }
    a->autorelease();
    return a;
}

bool AimLine::init() { return Node::init(); }

AimLine::~AimLine() = default;

void AimLine::SetMapLayer(CircleMapLayer* layer) {
    board = layer;
    obstacles.reserve(512); // a board's bodies, and the cells round its gems, fit without growing
    makeDots(RED_DOT);
}

void AimLine::makeDots(const std::string& picture) {
    dotPicture = picture;
    if (!board) return;
    for (int i = 0; i < DOT_COUNT; ++i) {
        engine::Sprite* dot = engine::Sprite::create(picture);
        dot->setVisible(false);
        board->addChild(dot, Z_DOTS);
        dots.push_back(dot);
    }
    if (!ghost) {
        ghost = engine::Sprite::create();
        ghost->setName("aim_ghost");
        ghost->setOpacity(static_cast<uint8_t>(GHOST_OPACITY));
        ghost->setVisible(false);
        board->addChild(ghost, Z_DOTS);
    }
}

void AimLine::changeColor(Circles* bubble) {
    Drawing = false;
    // "line/<armatureName>.png", built in storage kept from call to call (every shot changes
    // the colour).
    if (bubble && !bubble->flags().IsCaiQiu && !bubble->flags().IsZhaDan && !bubble->flags().IsHuoQiu)
        nextPicture.assign("line/").append(bubble->getData().armatureName).append(".png");
    else
        nextPicture.assign(RED_DOT);
    if (dots.empty()) makeDots(nextPicture);
    // The dots stay and take the new picture, hidden at the origin as new ones would be.
    for (engine::Sprite* dot : dots) {
        dot->stopAllActions();
        if (dot->getPictureName() != nextPicture) dot->setTexture(nextPicture);
        dot->setVisible(false);
        dot->setPosition(0.f, 0.f);
    }
    // Saved now because nextPicture is reused below for the ghost's picture.
    dotPicture = nextPicture;
    if (bubble) stillPicture(bubble->getData().armatureName, nextPicture);
    else nextPicture.clear();
    // An empty name leaves the old texture on the ghost, and upLine then keeps the ghost hidden
    // because ghostPicture is empty.
    if (ghost && nextPicture != ghostPicture) {
        ghostPicture = nextPicture;
        if (!ghostPicture.empty()) ghost->setTexture(ghostPicture);
    }
    if (ghost) ghost->setVisible(false);
    shownDots = 0;
    landing = RowCol();
}

void AimLine::preparePicture(const std::string& armatureName) {
    nextPicture.assign("line/").append(armatureName).append(".png");
    engine::TextureCache::getInstance()->addImage(nextPicture);
    stillPicture(armatureName, nextPicture);
    if (!nextPicture.empty()) engine::TextureCache::getInstance()->addImage(nextPicture);
}

// Folds a single time, so the result lies between the walls just for x from -666 to 1386; 720
// becomes 684.
float AimLine::reflectOnce(float x) {
    if (x > REFLECT_HIGH) return 2.f * REFLECT_HIGH - x;
    if (x < REFLECT_LOW) return 2.f * REFLECT_LOW - x;
    return x;
}

// Cuts the unfolded line into stretches of 684, the width between the turning points; x runs left
// to right in even stretches and mirrored in odd ones. x = 720 gives q = 1 and rem = 18, so the
// result is 702 - 18 = 684 with one bounce.
float AimLine::reflectAll(float x, int& bounces) {
    const float span = REFLECT_HIGH - REFLECT_LOW;
    // The floor matters left of the low wall, where a plain cast would round towards zero: x = 0
    // gives q = -1, rem = 666 and a result of 36.
    const int q = static_cast<int>(std::floor((x - REFLECT_LOW) / span));
    const float rem = x - REFLECT_LOW - static_cast<float>(q) * span;
    bounces = std::abs(q);
    // A negative odd q has the remainder -1, so the test is against 0 and not against 1.
    return (q % 2 == 0) ? REFLECT_LOW + rem : REFLECT_HIGH - rem;
}

// Works from the BallPoint and dotOffset of the last refresh and ignores where the shot ends, so
// it also answers for dots that upLine hides.
engine::Vec2 AimLine::getLinePos(int i) const {
    const float a = (CuePoint - BallPoint).angle();
    engine::Vec2 p = BallPoint + engine::Vec2(std::cos(a), std::sin(a)) * (DOT_SPACING * static_cast<float>(i) +
                                                                          static_cast<float>(dotOffset));
    int bounces = 0;
    p.x = reflectAll(p.x, bounces);
    return p;
}

void AimLine::hideFrom(int first) {
    for (int i = std::max(first, 0); i < static_cast<int>(dots.size()); ++i) dots[static_cast<size_t>(i)]->setVisible(false);
}

void AimLine::hideAll() {
    for (engine::Sprite* dot : dots) {
        dot->stopAllActions();
        dot->setVisible(false);
    }
    if (ghost) ghost->setVisible(false);
    shownDots = 0;
    shownBounces = 0;
    landing = RowCol();
}

void AimLine::upLine() {
    if (!Drawing) {
        if (shownDots > 0 || (ghost && ghost->isVisible())) hideAll();
        return;
    }
    if (!board) return;
    BallPoint = board->launcher().getReadyPos(1);
    dotOffset += 2;
    // The offset runs 0, 2 and so on to 50, then starts again; at 50 a dot stands where the next
    // one stands at 0, so the line seems to flow on without a jump.
    if (dotOffset > 50) dotOffset = 0;

    const float vh = engine::Director::getInstance()->getVisibleSize().height;
    const float topLimit = vh - board->getBoardHost()->getUpPannelSize().height - 35.f;
    const Landing end = landingAlong(BallPoint, CuePoint);
    const float a = (CuePoint - BallPoint).angle();
    const engine::Vec2 dir(std::cos(a), std::sin(a));
    // A length of 400 gives a reach of 370, and at offset 0 the dots at 0 to 350 fit, eight in
    // all. Without a landing the huge reach leaves the top limit and the number of dots to end the
    // line.
    const float reach = end.found ? end.length - END_GAP : 1e9f;
    int shown = 0, bounces = 0;
    for (int i = 0; i < static_cast<int>(dots.size()); ++i) {
        const float s = DOT_SPACING * static_cast<float>(i) + static_cast<float>(dotOffset);
        if (s > reach) break;
        engine::Vec2 p = BallPoint + dir * s;
        if (p.y > topLimit) break;
        // Folded after both breaks, so bounces ends up as the count for the last dot shown.
        p.x = reflectAll(p.x, bounces);
        engine::Sprite* dot = dots[static_cast<size_t>(i)];
        dot->setVisible(true);
        dot->setPosition(p);
        ++shown;
    }
    hideFrom(shown);
    shownDots = shown;
    shownBounces = shown > 0 ? bounces : 0;
    landing = end.found ? end.cell : RowCol();
    if (ghost) {
        const bool show = end.found && !ghostPicture.empty();
        if (show) ghost->setPosition(board->getPosByRowAndCol(end.cell.row, end.cell.col));
        ghost->setVisible(show);
    }
}

// Steps 50 pixels at a time and keeps the last clear point, so length is a multiple of 50. If the
// first point is already blocked, the cell is sought round `from` with length 0; if nothing stops
// the walk, the 72nd point, at 3550, decides.
AimLine::Landing AimLine::straightWalk(const engine::Vec2& from, const engine::Vec2& to) const {
    Landing out;
    if (!board) return out;
    const float a = (to - from).angle();
    const engine::Vec2 dir(std::cos(a), std::sin(a));
    engine::Vec2 last = from;
    board->collectAimObstacles(obstacles);
    const float top = board->getBoardHeight() + board->getScrollY();
    for (int i = 0; i < DOT_COUNT; ++i) {
        engine::Vec2 p = from + dir * (DOT_SPACING * static_cast<float>(i));
        int bounces = 0;
        p.x = reflectAll(p.x, bounces);
        if (p.y > top || !CircleMapLayer::keepsClearOf(obstacles, p)) break;
        last = p;
        out.length = DOT_SPACING * static_cast<float>(i);
    }
    out.cell = board->nearestFreeCell(static_cast<int>(last.x), static_cast<int>(last.y));
    out.found = out.cell.inGrid();
    return out;
}

AimLine::Landing AimLine::landingAlong(const engine::Vec2& from, const engine::Vec2& to) const {
    if (!board) return Landing();
    if (predictor) {
        // The predictor takes degrees from the horizontal, so a target straight above `from` gives
        // 90.
        const float deg = (to - from).angle() * 180.f / PI;
        return predictor->predict(*board, board->launcher().getReadyBubble(), from, deg);
    }
    return straightWalk(from, to);
}

// Computes the landing afresh instead of reading `landing`, which is as old as the last refresh.
engine::Vec2 AimLine::getContentPos() const {
    const Landing l = landingAlong(BallPoint, CuePoint);
    return board && l.found ? board->getPosByRowAndCol(l.cell.row, l.cell.col) : engine::Vec2();
}

engine::Vec2 AimLine::getContentPos(const engine::Vec2& target) const {
    const Landing l = landingAlong(board ? board->launcher().getReadyPos(1) : BallPoint, target);
    return board && l.found ? board->getPosByRowAndCol(l.cell.row, l.cell.col) : engine::Vec2();
}

void AimLine::describe(std::string& jsonMembers) const {
    Node::describe(jsonMembers);
    std::string points = "[";
    char buf[64];
    for (int i = 0; i < shownDots && i < static_cast<int>(dots.size()); ++i) {
        const engine::Sprite* dot = dots[static_cast<size_t>(i)];
        // The dots are placed in the board's coordinates, so the board converts them for the dump.
        const engine::Vec2 w = board ? board->convertToWorldSpace(dot->getPosition()) : dot->getPosition();
        std::snprintf(buf, sizeof buf, "%s[%.1f,%.1f]", i ? "," : "", static_cast<double>(w.x), static_cast<double>(w.y));
        points += buf;
    }
    points += "]";
    appendJsonMember(jsonMembers, "points", points);
    appendJsonMember(jsonMembers, "landing", "[" + std::to_string(landing.row) + "," + std::to_string(landing.col) + "]");
}
