/*
 * Pairs a static Box2D circle with an animated picture at one gather slot. init builds both; a
 * level change replaces only the armature, while holder and body stay. Each new armature therefore
 * needs watchAnimation again to fall back to its Static movement. addScore works out points from
 * the ball's level, the combo and a hit count kept on the bubble, and removeMaoQiu drops the body
 * first and the node once its last movement ends.
 */
#include "board/MaoQiuDown.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "board/BoardAnimation.h"
#include "board/BoardHost.h"
#include "board/CircleMapLayer.h"
#include "board/Circles.h"
#include "data/NamePattern.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/scene/Sprite.h"
#include "board/GatherCircle.h"
#include "rules/PhysicsDefs.h"
#include "board/RemoveProb.h"

MaoQiuDown* MaoQiuDown::create(int slotIndex, CircleMapLayer* layer) {
    auto* m = new MaoQiuDown();
    if (!m->init(slotIndex, layer)) {
        m->release();
        return nullptr;
    }
    m->autorelease();
    return m;
}

const std::string& MaoQiuDown::animationName(int lvl) {
    static const std::string lan = "qev_maoqiu_lan", huang = "qev_maoqiu_huang", hong = "qev_maoqiu_hong";
    switch (lvl) {
    case 2: return huang;
    case 3: return hong;
    default: return lan;
    }
}

// A combo of 5 or more raises the base: 10 to 25, 25 to 50, 50 to 100.
int MaoQiuDown::basePoints(int lvl, int comboCount) {
    const bool big = comboCount >= 5;
    switch (lvl) {
    case 2: return big ? 50 : 25;
    case 3: return big ? 100 : 50;
    default: return big ? 25 : 10;
    }
}

int MaoQiuDown::hitPoints(int n, int base) {
    if (n < 1 || n > SCORING_HITS) return 0;
    // With base 25 the third hit gives 75 and the fourth 200, as doubling starts there.
    return n < 4 ? n * base : n * base * 2;
}

bool MaoQiuDown::init(int slotIndex, CircleMapLayer* layer) {
    if (!Node::init()) return false;
    slot = slotIndex;
    board = layer;
    world = layer->getWorld();
    level = 1;
    const engine::Vec2 p = GatherCircle::slotPosition(slot);

    holder = engine::Sprite::create();
    holder->setPosition(p);
    addChild(holder, 0, TAG_FLUFF);
    animation = engine::Armature::create(animationName(level));
    holder->addChild(animation, 2, TAG_ANIMATION);

    b2BodyDef def;
    def.type = b2_staticBody;
    def.position.Set(p.x * PTM_SCALE, p.y * PTM_SCALE);
    def.userData.pointer = reinterpret_cast<uintptr_t>(holder);
    body = world->CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = RADIUS;
    b2FixtureDef fd;
    fd.shape = &circle;
    fd.friction = 0.f;
    fd.restitution = 0.8f;
    fd.density = 1.2f;
    fd.filter.categoryBits = CAT_LOOSE;
    fd.filter.maskBits = MASK_NOT_BUBBLE;
    body->CreateFixture(&fd);

    // Set before the first movement plays, so that the end of Add is caught and Static follows.
    watchAnimation();
    playMovement(animation, "qev_maoqiu_lan_Add");
    // A hit shows pictures the ball does not show yet: made now, not at the hit.
    animation->prepareDisplays(movementName(animationName(level), "Hit"));
    return true;
}

void MaoQiuDown::watchAnimation() {
    if (!animation) return;
    // After any movement the ball rests in the looping Static of its current level.
    animation->getAnimation()->setMovementEventCallFunc(
        [this](engine::Armature*, engine::MovementEventType type, const std::string&) {
            // Without the removing test, the end of a movement could start Static on a ball that
            // is leaving.
            if (type != engine::MovementEventType::COMPLETE || removing) return;
            playMovement(animation, animationName(level), "Static");
        });
}

void MaoQiuDown::replaceAnimation(int newLevel, const std::string& movement) {
    level = newLevel;
    // The old armature takes its callback with it.
    if (animation) animation->removeFromParent();
    animation = engine::Armature::create(animationName(level));
    holder->addChild(animation, 2, TAG_ANIMATION);
    watchAnimation();
    playMovement(animation, movement);
    animation->prepareDisplays(movementName(animationName(level), "Hit"));
}

void MaoQiuDown::addLevel() {
    if (level == 1) replaceAnimation(2, "qev_maoqiu_huang_Add");
    else if (level == 2) replaceAnimation(3, "qev_maoqiu_hong_Add");
}

void MaoQiuDown::changeToHong() { replaceAnimation(3, "qev_maoqiu_hong_Add02"); }

void MaoQiuDown::removeMaoQiu() {
    if (removing) return;
    // Set before anything else, so a second call returns at once and the body is not destroyed
    // twice.
    removing = true;
    if (body && board) board->destroyBody(body); // its joints go with it
    body = nullptr;
    playMovementThen(animation, formatPattern("%s_Remove", {animationName(level)}), this,
                     [this]() { removeFromParentAndCleanup(true); });
}

int MaoQiuDown::addScore(Circles* bubble, int percent) {
    if (!bubble || !board) return 0;
    // The count belongs to the bubble, so hits on different balls add up to one series.
    const int n = bubble->flags().Num + 1;
    bubble->flags().Num = n;
    const int combo = board->getRemoveProb() ? board->getRemoveProb()->getComboCount() : 0;
    // The product is widened before the percentage, then rounded down: 25 points at 50 percent
    // give 12.
    const int points = static_cast<int>(static_cast<long long>(hitPoints(n, basePoints(level, combo))) *
                                        std::clamp(percent, 0, 100) / 100);
    BoardHost* host = board->getBoardHost();
    // A hit worth nothing shows no score, but the sound and the Hit movement still play.
    if (points > 0) host->addBigScore(points, holder->getPosition());
    host->musicCollideMao(this);
    playMovement(animation, animationName(level), "Hit");
    return points;
}
