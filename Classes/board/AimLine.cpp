#include "board/AimLine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "board/BoardHost.h"
#include "board/CircleMapLayer.h"
#include "board/Circles.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"

namespace {
constexpr int Z_DOTS = 4998;
const char* const RED_DOT = "line/qev_hong.png";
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
}

void AimLine::changeColor(Circles* bubble) {
    Drawing = false;
    // "line/<armatureName>.png", built in storage kept from call to call (every shot changes
    // the colour).
    if (bubble && !bubble->getIsCaiQiu() && !bubble->getIsZhaDan() && !bubble->getIsHuoQiu())
        nextPicture.assign("line/").append(bubble->getData().armatureName).append(".png");
    else
        nextPicture.assign(RED_DOT);
    if (dots.empty()) {
        makeDots(nextPicture);
        return;
    }
    // The dots stay and take the new picture, hidden at the origin as new ones would be.
    for (engine::Sprite* dot : dots) {
        dot->stopAllActions();
        if (dot->getPictureName() != nextPicture) dot->setTexture(nextPicture);
        dot->setVisible(false);
        dot->setPosition(0.f, 0.f);
    }
    dotPicture = nextPicture;
}

void AimLine::preparePicture(const std::string& armatureName) {
    nextPicture.assign("line/").append(armatureName).append(".png");
    engine::TextureCache::getInstance()->addImage(nextPicture);
}

float AimLine::reflectOnce(float x) {
    if (x > REFLECT_HIGH) return 2.f * REFLECT_HIGH - x;
    if (x < REFLECT_LOW) return 2.f * REFLECT_LOW - x;
    return x;
}

float AimLine::reflectAll(float x, int& bounces) {
    const float span = REFLECT_HIGH - REFLECT_LOW;
    const int q = static_cast<int>(std::floor((x - REFLECT_LOW) / span));
    const float rem = x - REFLECT_LOW - static_cast<float>(q) * span;
    bounces = std::abs(q);
    return (q % 2 == 0) ? REFLECT_LOW + rem : REFLECT_HIGH - rem;
}

engine::Vec2 AimLine::getLinePos(int i) const {
    const float a = (CuePoint - BallPoint).angle();
    engine::Vec2 p = BallPoint + engine::Vec2(std::cos(a), std::sin(a)) * (DOT_SPACING * static_cast<float>(i) +
                                                                          static_cast<float>(dotOffset));
    p.x = reflectOnce(p.x);
    return p;
}

void AimLine::hideFrom(int first) {
    for (int i = std::max(first, 0); i < static_cast<int>(dots.size()); ++i) dots[static_cast<size_t>(i)]->setVisible(false);
}

void AimLine::upLine() {
    if (!Drawing) {
        for (engine::Sprite* dot : dots) {
            dot->stopAllActions();
            dot->setVisible(false);
        }
        return;
    }
    if (!board) return;
    BallPoint = board->getReadyPos(1);
    dotOffset += 2;
    if (dotOffset > 50) dotOffset = 0;

    const float vh = engine::Director::getInstance()->getVisibleSize().height;
    const float topLimit = vh - board->getBoardHost()->getUpPannelSize().height - 35.f;
    const float a = (CuePoint - BallPoint).angle();
    const engine::Vec2 dir(std::cos(a), std::sin(a));
    board->collectAimObstacles(obstacles);
    for (int i = 0; i < DOT_COUNT && i < static_cast<int>(dots.size()); ++i) {
        engine::Vec2 p = BallPoint + dir * (DOT_SPACING * static_cast<float>(i));
        if (p.y > topLimit) {
            hideFrom(i);
            return;
        }
        if (p.x >= 720.f) {
            hideFrom(i);
            return;
        }
        if (p.x > REFLECT_HIGH) p.x = 2.f * REFLECT_HIGH - p.x;
        if (p.x < 0.f) {
            hideFrom(i);
            return;
        }
        if (p.x < REFLECT_LOW) p.x = 2.f * REFLECT_LOW - p.x;
        if (!CircleMapLayer::keepsClearOf(obstacles, p)) {
            hideFrom(i - 1);
            return;
        }
        engine::Sprite* dot = dots[static_cast<size_t>(i)];
        dot->setVisible(i < SHOWN_DOTS);
        dot->setPosition(getLinePos(i));
    }
}

engine::Vec2 AimLine::contentPosAlong(const engine::Vec2& from, const engine::Vec2& to) const {
    if (!board) return engine::Vec2();
    const float a = (to - from).angle();
    const engine::Vec2 dir(std::cos(a), std::sin(a));
    engine::Vec2 last = from;
    board->collectAimObstacles(obstacles);
    for (int i = 0; i < DOT_COUNT; ++i) {
        engine::Vec2 p = from + dir * (DOT_SPACING * static_cast<float>(i));
        if (p.x >= 720.f || p.x < 0.f) break;
        p.x = reflectOnce(p.x);
        if (!CircleMapLayer::keepsClearOf(obstacles, p)) break;
        last = p;
    }
    const RowCol cell = board->nearestFreeCell(static_cast<int>(last.x), static_cast<int>(last.y));
    return board->getPosByRowAndCol(cell.row, cell.col);
}

engine::Vec2 AimLine::getContentPos() const { return contentPosAlong(BallPoint, CuePoint); }

engine::Vec2 AimLine::getContentPos(const engine::Vec2& target) const {
    return contentPosAlong(board ? board->getReadyPos(1) : BallPoint, target);
}
