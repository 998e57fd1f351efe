#include "board/Circles.h"

#include <algorithm>
#include <cstdlib>

#include <box2d/box2d.h>

#include "board/BoardAnimation.h"
#include "board/BoardHost.h"
#include "board/CircleMapLayer.h"
#include "board/ReadyKinds.h"
#include "board/LaunchOrder.h"
#include "data/GameNumbers.h"
#include "data/GoalTable.h"
#include "data/NamePattern.h"
#include "data/UpQuorbelCSV.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/base/BlockPool.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "rules/GB2ShapeCache.h"
#include "rules/PhysicsDefs.h"
#include "board/QuorbelDown.h"
#include "board/RemoveProb.h"

namespace {

constexpr int Z_ARMATURE = 2;
constexpr int Z_OVERLAY = 6000;
constexpr int TAG_OVERLAY = 1;
const char* const SHAPE_GEM = "gem";
/// How far (metres) a spring may stretch beyond its rest length: far more than any sway.
constexpr float JOINT_SLACK = 10.f;

void playThenLoop(engine::Armature* arm, const std::string& first, const std::string& loop) {
    if (!arm) return;
    if (!playMovement(arm, first)) {
        playMovement(arm, loop);
        return;
    }
    arm->getAnimation()->setMovementEventCallFunc(
        [arm, first, loop](engine::Armature*, engine::MovementEventType type, const std::string& id) {
            if (type == engine::MovementEventType::COMPLETE && id == first) arm->getAnimation()->play(loop, -1, 1);
        });
}

void makeLoose(b2Body* body, float friction, float restitution, float density) {
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        b2Filter filter;
        filter.categoryBits = CAT_LOOSE;
        filter.maskBits = MASK_NOT_BUBBLE;
        filter.groupIndex = 0;
        f->SetFilterData(filter);
        f->SetFriction(friction);
        f->SetRestitution(restitution);
        // Deliberately without ResetMassData: the body keeps the mass it hung with.
        f->SetDensity(density);
    }
}

/// False for a part of a larger object (drawn by its part 0).
bool drawsPicture(const BUBBLE_DATA& data) { return !(data.displayMode == "1" && data.partIndex != 0); }

} // namespace

Circles::Circles() = default;
Circles::~Circles() = default;

// ---------------------------------------------------------------------------------------------
// construction

Circles* Circles::create(const LEVELDATA& cell, CircleMapLayer* board) {
    BUBBLE_DATA record = QuorbelCSVData::SharedBubbleDate()->GetBubbleDateByKey(cell.key);
    record.partIndex = cell.I;
    record.cellColor = cell.C;
    return create(record, board, cell);
}

Circles* Circles::create(const BUBBLE_DATA& record, CircleMapLayer* board, const LEVELDATA& cell) {
    auto* b = new Circles();
    if (!b->initAs(record, cell, board)) {
        b->release();
        return nullptr;
    }
    b->autorelease();
    return b;
}

Circles* Circles::createReadyBubble(CircleMapLayer* board) { return createReadyBubble(ReadyKinds::draw(board), board); }

Circles* Circles::createReadyBubble(const std::string* key, CircleMapLayer* board) {
    BUBBLE_DATA record;
    if (!key) ELOG_WARN("Circles: no bubble kind for a ready bubble (empty chance list and catalogue)");
    else record = QuorbelCSVData::SharedBubbleDate()->GetBubbleDateByKey(*key);
    return create(record, board);
}

bool Circles::initAs(const BUBBLE_DATA& record, const LEVELDATA& levelCell, CircleMapLayer* owner) {
    if (!Node::init()) return false;
    data = record;
    cell = levelCell;
    setRowColIndex(-1, -1);
    board = owner;
    return true;
}

// ---------------------------------------------------------------------------------------------
// properties and names

void Circles::setRowColIndex(int row, int col) {
    // Stores the numbers only. Neither the board's grid nor the picture or body is moved, so the
    // caller has to keep those in step.
    RowIndex = row;
    ColumnIndex = col;
}

Circles* Circles::ofPictureElsewhere(const engine::Node* node) { return dynamic_cast<Circles*>(node->getParent()); }

void Circles::setIsWaitRemove(bool value) {
    if (value && !IsWaitRemove && board) board->cells().noteGridRowChanged(RowIndex);
    IsWaitRemove = value;
}

void Circles::setIsRemoving(bool value) {
    if (value && !IsRemoving && board) board->cells().noteGridRowChanged(RowIndex);
    IsRemoving = value;
}

// Text that does not start with a number gives 0.
int Circles::getColorNumber() const { return std::atoi(data.colorId.c_str()); }

const std::string& Circles::getDrawnArmatureName() const {
    if (data.displayMode != "1") return data.armatureName;
    drawnName = formatPattern(data.armatureName, {data.cellColor});
    return drawnName;
}

engine::Vec2 Circles::cellLayerPosition() const {
    if (RowIndex == -1 && ColumnIndex == -1) return armature ? armature->getPosition() : engine::Vec2();
    return board->getPosByRowAndCol(RowIndex, ColumnIndex) - engine::Vec2(0.f, board->getScrollY());
}

// ---------------------------------------------------------------------------------------------
// picture, body and joints

void Circles::initBody(b2World* physicsWorld, b2Body* anchor, RowCol gridCell, bool full, int index) {
    world = physicsWorld;
    anchorBody = anchor;
    fullBody = full;
    m_flags.ReadyIndex = index;
    setRowColIndex(gridCell.row, gridCell.col);

    if (!drawsPicture(data)) return;
    makePicture();
    createBody();

    if (cell.F != "N") addFunction();
}

void Circles::makePicture() {
    if (armature || !drawsPicture(data)) return; // a stocked bubble made its picture already
    armature = engine::Armature::create(getDrawnArmatureName());
    armature->setTag(TAG_BUBBLE);
    armature->setUserData(this); // CollisionListener::bubbleOf finds the bubble without a cast
    addChild(armature, Z_ARMATURE);
    playStatic();
}

void Circles::createBody() {
    if (!world || !board) return;
    const bool shaped = data.displayMode == "1";
    if (shaped && data.partIndex != 0) return;
    if (!armature) return;

    const bool ready = RowIndex == -1 && ColumnIndex == -1;
    const engine::Vec2 p = ready ? board->launcher().getReadyPos(m_flags.ReadyIndex) : board->getPosByRowAndCol(RowIndex, ColumnIndex);

    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(p.x * PTM_SCALE, p.y * PTM_SCALE);
    def.gravityScale = fullBody ? 1.f : 0.f;
    def.userData.pointer = reinterpret_cast<uintptr_t>(armature);
    body = world->CreateBody(&def);

    if (shaped) {
        GB2ShapeCache::sharedGB2ShapeCache()->addFixturesToBody(body, SHAPE_GEM);
        armature->setAnchorPoint(GB2ShapeCache::sharedGB2ShapeCache()->anchorPointForShape(SHAPE_GEM));
    } else {
        b2CircleShape circle;
        circle.m_radius = fullBody ? FULL_BODY_RADIUS : SMALL_BODY_RADIUS;
        b2FixtureDef fd;
        fd.shape = &circle;
        fd.friction = 0.f;
        fd.density = fullBody ? 1.2f : 0.f;
        fd.restitution = fullBody ? 0.f : 1.0f;
        fd.isSensor = false;
        fd.filter.categoryBits = CAT_BUBBLE;
        fd.filter.maskBits = MASK_ALL;
        fd.filter.groupIndex = 0;
        body->CreateFixture(&fd);
    }
    if (body->GetMass() <= 0.f) {
        // A ready bubble's fixture weighs nothing. Box2D 2.4 leaves such a dynamic body with no
        // mass at all (immovable by contacts and springs); the bubble is meant to weigh 1 kg
        // and not to turn, as older Box2D made every massless dynamic body.
        b2MassData mass;
        mass.mass = 1.f;
        mass.center.SetZero();
        mass.I = 0.f;
        body->SetMassData(&mass);
    }
    // The picture lives in the bubble layer (grid) or on the board layer (ready bubbles).
    armature->setPosition(ready ? p : p - engine::Vec2(0.f, board->getScrollY()));
    addJoint(p);
}

void Circles::addJoint(const engine::Vec2& p) {
    if (!body || !anchorBody || !world) return;
    jointed = true;
    const b2Vec2 P(p.x * PTM_SCALE, p.y * PTM_SCALE);
    const b2Vec2 B = body->GetPosition();
    // Four springs from the corners of a small square around the anchor point to a smaller
    // square around the bubble: they hold it near its place but let it sway.
    const float offsets[4][2] = {{-1.f, -1.f}, {1.f, 1.f}, {-1.f, 1.f}, {1.f, -1.f}};
    for (const auto& o : offsets) {
        b2DistanceJointDef jd;
        const b2Vec2 onAnchor(P.x + 0.2f * o[0], P.y + 0.2f * o[1]);
        const b2Vec2 onBubble(B.x + 0.1f * o[0], B.y + 0.1f * o[1]);
        // For a new body P and B coincide, so each spring runs from a 0.2 corner to the 0.1 corner
        // on the same diagonal. Its rest length is 0.1 times the square root of 2, about 0.141 m,
        // and the upper limit becomes about 10.141 m.
        jd.Initialize(anchorBody, body, onAnchor, onBubble);
        // Initialize makes min = max = rest length, a rigid rod in 2.4: open the limits so the
        // spring can stretch and shrink. The upper limit stays finite: an infinite one turns the
        // limit's bias into inf and the solver into NaN.
        jd.minLength = 0.f;
        jd.maxLength = jd.length + JOINT_SLACK;
        // Turns 2.8 Hz with no damping into a stiffness for these two bodies. The kinematic anchor
        // counts as massless, so the bubble's mass decides: 1 kg gives (2 * pi * 2.8) squared,
        // about 309.5 N/m for each spring.
        b2LinearStiffness(jd.stiffness, jd.damping, 2.8f, 0.f, anchorBody, body);
        // Joined bodies normally do not collide; this keeps contacts between bubble and anchor
        // reported.
        jd.collideConnected = true;
        world->CreateJoint(&jd);
    }
}

void Circles::removeJoint() {
    // Cleared even without a body, so the flag never claims springs that are gone. Destroying a
    // joint unlinks it from the body's list, which is why the loop below takes the head each time.
    // Call it outside the physics step.
    jointed = false;
    if (!body || !world) return;
    while (b2JointEdge* edge = body->GetJointList()) world->DestroyJoint(edge->joint);
}

void Circles::removeBody() {
    // Goes through the board so that queued contact records naming this body are dropped before it
    // is destroyed. Clearing the pointer afterwards makes a repeated call harmless.
    if (body && board) board->destroyBody(body);
    body = nullptr;
    jointed = false;
}

void Circles::concealBody(bool hidePictures) {
    if (!body) return;
    removeJoint();
    removeBody();
    m_flags.IsShow = false;
    if (hidePictures) {
        if (armature) armature->setVisible(false);
        if (overlay) overlay->setVisible(false);
    }
}

void Circles::showBody(bool withPictures) {
    if (body) return;
    m_flags.IsShow = true;
    if (withPictures) {
        if (armature) armature->setVisible(true);
        if (overlay) overlay->setVisible(true);
    }
    fullBody = true;
    createBody();
}

// ---------------------------------------------------------------------------------------------
// appearance

void Circles::playStatic() { playMovement(armature, getDrawnArmatureName(), "Static"); }

void Circles::playRound() {
    if (m_flags.IsHuoQiuMoving) return;
    playMovement(armature, getDrawnArmatureName(), "Round");
}

void Circles::playMoving() {
    m_flags.IsHuoQiuMoving = true;
    m_flags.IsMoving = true;
    playMovement(armature, getDrawnArmatureName(), "Moving");
}

namespace {
/// Back to the Static movement once `played` completes. The names are the armature data's own
/// (it outlives the armature and its callbacks); the memory comes from the block pool.
struct BackToStatic {
    engine::Armature* arm;
    const std::string* played;
    const std::string* staticName; // null: the armature has no Static movement
    void operator()(engine::Armature*, engine::MovementEventType type, const std::string& id) const {
        if (type == engine::MovementEventType::COMPLETE && id == *played && staticName)
            arm->getAnimation()->play(*staticName);
    }
    static void* operator new(std::size_t bytes) { return engine::BlockPool::allocate(bytes); }
    static void operator delete(void* p, std::size_t bytes) { engine::BlockPool::release(p, bytes); }
};
} // namespace

void Circles::playArmature(const char* movement) {
    if (m_flags.IsHuoQiuMoving || !armature) return;
    const std::string* played = playMovement(armature, getDrawnArmatureName(), movement);
    if (!played) return;
    armature->getAnimation()->setMovementEventCallFunc(
        BackToStatic{armature, played, findMovementName(armature, getDrawnArmatureName(), "Static")});
}

// ---------------------------------------------------------------------------------------------
// special kinds

void Circles::replaceArmature(const std::string& name, bool keepAnchor) {
    // The new picture stands where the old one stood, shown or hidden alike, and keeps its scale
    // (a skill's) or its anchor (a gem's, set by its shape).
    engine::Vec2 position, anchor(0.5f, 0.5f);
    float scale = 1.f;
    bool visible = true;
    if (armature) {
        position = armature->getPosition();
        scale = armature->getScale();
        anchor = armature->getAnchorPoint();
        visible = armature->isVisible();
        armature->removeFromParent();
    }
    armature = engine::Armature::create(name);
    armature->setTag(TAG_BUBBLE);
    armature->setUserData(this); // CollisionListener::bubbleOf finds the bubble without a cast
    if (keepAnchor) armature->setAnchorPoint(anchor);
    armature->setPosition(position);
    if (!keepAnchor) armature->setScale(scale);
    armature->setVisible(visible);
    addChild(armature, Z_ARMATURE);
    if (body) body->GetUserData().pointer = reinterpret_cast<uintptr_t>(armature);
    overlay = nullptr; // the overlay was a child of the old picture
    m_flags.IsFunction = false;
}




bool Circles::changeToSkill(SkillEffect effect) {
    // Each skill's picture, whether its body only senses what it meets (a fireball burns through)
    // and whether it is drawn over the field.
    struct Look {
        SkillEffect effect;
        const char* armature;
        bool sensor;
        bool onTop;
    };
    static constexpr Look LOOKS[] = {
        {SkillEffect::Bomb, "qev_zhadan", false, true},
        {SkillEffect::Fireball, "qev_fireball", true, true},
        {SkillEffect::Rainbow, "qev_caiqiu", false, false},
    };
    const Look* look = nullptr;
    for (const Look& l : LOOKS)
        if (l.effect == effect) look = &l;
    if (!look) return false;
    m_flags.IsZhaDan = effect == SkillEffect::Bomb;
    m_flags.IsHuoQiu = effect == SkillEffect::Fireball;
    m_flags.IsCaiQiu = effect == SkillEffect::Rainbow;
    m_flags.IsSkill = true;
    replaceArmature(look->armature);
    data.armatureName = look->armature;
    data.displayMode = "0";
    if (body && body->GetFixtureList()) body->GetFixtureList()->SetSensor(look->sensor);
    if (look->onTop) {
        if (getParent()) getParent()->reorderChild(this, CircleMapLayer::Z_SPECIAL_BUBBLE);
        else setLocalZOrder(CircleMapLayer::Z_SPECIAL_BUBBLE);
    }
    playRound();
    return true;
}

void Circles::changeBaoshiColor(int colour) {
    data.cellColor = colour;
    const std::string name = getDrawnArmatureName();
    replaceArmature(name, true);
    playMovement(armature, formatPattern("%s_Static", {name}));
}

bool Circles::reduceLife() {
    if (m_flags.Lefe == 1) return false;
    const int before = m_flags.Lefe;
    --m_flags.Lefe;
    if (before == 3) playThenLoop(armature, "heidong_Hit", "heidong_Static01");
    if (m_flags.Lefe == 1) playThenLoop(armature, "heidong_Hit01", "heidong_Static02");
    return true;
}


void Circles::addFunction() {
    if (!armature) return;
    const Up_Ddata record = UpQuorbelCSV::SharedUpDate()->GetUpDateByKey(cell.F);
    overlay = engine::Armature::create(record.armatureName);
    overlay->setTag(TAG_OVERLAY);
    // The overlay sits on the bubble's picture: centred on its anchor.
    overlay->setPosition(armature->getAnchorPointInPoints());
    armature->addChild(overlay, Z_OVERLAY);
    playMovement(overlay, formatPattern("%s_Static", {record.armatureName}));
    m_flags.IsFunction = true;
}

void Circles::removeYunduo() {
    if (!m_flags.IsFunction) return;
    m_flags.IsFunction = false;
    playMovement(overlay, "qev_yunduo_Remove");
}

// ---------------------------------------------------------------------------------------------
// falling

void Circles::fallBubble(bool thrown) {
    m_flags.Isfall = true;
    setIsRemoving(true);
    removeJoint();
    removeYunduo();
    if (!body) return;
    if (thrown) {
        makeLoose(body, 5.8f, 0.6f, 1000.f);
        return;
    }
    makeLoose(body, 10.8f, 0.6f, 100.f);
    const double r1 = engine::Random::next01();
    const double r2 = engine::Random::next01();
    const double r3 = engine::Random::next01();
    const double r4 = engine::Random::next01();
    if (body->GetType() == b2_dynamicBody) {
        const b2Vec2 centre = body->GetWorldCenter();
        body->ApplyLinearImpulse(b2Vec2(static_cast<float>(-20.0 * r1), 0.f), centre, true);
        body->ApplyLinearImpulse(b2Vec2(static_cast<float>(20.0 * r2), 0.f), centre, true);
        body->ApplyLinearImpulse(b2Vec2(0.f, static_cast<float>(-30.0 - 20.0 * r3)), centre, true);
    }
    body->SetAngularVelocity(static_cast<float>(5.0 * r4));
}

// ---------------------------------------------------------------------------------------------
// removal

void Circles::removeBubble() {
    // Once scheduled, or once the removal step has run, nothing more: the play layer counts a
    // bubble only once.
    if (IsWaitRemove || m_flags.IsRemoveBack) return;
    BoardHost* host = board ? board->getBoardHost() : nullptr;
    if (host) host->sureRemoveBubble(this);
    if (armature) armature->setPosition(cellLayerPosition());
    const GoalTypeRow* goal = GoalTable::find(KelvoJsonData::getInstance()->levelType);
    if (board && goal && goal->tiles) {
        if (QuorbelDown* tile = board->cells().getTile(RowIndex, ColumnIndex)) tile->playHit();
    }
    setIsWaitRemove(true);
    scheduleOnce([this](float) { removeStep(); }, static_cast<float>(m_flags.IRemoveIndex) * REMOVE_INTERVAL, "remove_step");
}

void Circles::removeStep() {
    if (m_flags.IsRemoveBack) return;
    if (armature) armature->setPosition(cellLayerPosition());
    m_flags.IsRemoveBack = true;
    retain(); // the rules below may take this bubble off the board
    BoardHost* host = board ? board->getBoardHost() : nullptr;

    if (board && board->getRemoveProb()) board->getRemoveProb()->checkRoundBall(this);

    // Score and sound by kind, shown where the picture is (board coordinates).
    engine::Vec2 shown = armature ? armature->getPosition() + engine::Vec2(0.f, board->getScrollY())
                                  : board->getPosByRowAndCol(RowIndex, ColumnIndex);
    if (host) {
        switch (data.kind) {
        case BubbleKind::ORDINARY: host->addScore(5, shown, this); host->musicBubbleRemove(); break;
        case BubbleKind::AIR: host->addScore(20, shown, this); host->musicBubbleRemove(); break;
        case BubbleKind::LIGHTNING: host->musicLightBubbleSpark(); break;
        case BubbleKind::ROCK: host->musicRockRemove(); break;
        case BubbleKind::BLACK_HOLE: host->addScore(300, shown, this); host->musicBlackHoleBlast(); break;
        default: break;
        }
        if (m_flags.IsZhaDan) host->musicBombExplode();
        if (m_flags.IsHuoQiu) host->musicFlameBubble();
    }

    if (body && RowIndex != -1) {
        const engine::Vec2 c = board->getPosByRowAndCol(RowIndex, ColumnIndex);
        body->SetTransform(b2Vec2(c.x * PTM_SCALE, c.y * PTM_SCALE), body->GetAngle());
    }
    IsWaitRemove = false;
    setIsRemoving(true);
    if (data.kind == BubbleKind::LIGHTNING) m_flags.IsShanDianRemoving = true;
    else removeBody();

    if (!armature) {
        leaveBoard();
        release();
        return;
    }

    if (data.kind == BubbleKind::LIGHTNING && board && board->getRemoveProb()) {
        board->getRemoveProb()->checkLightningBall(this);
        board->getRemoveProb()->FallBall(board->getRemoveProb()->checkFallBubble());
    }

    // The pop animation.
    // The pop's movement name, built in storage kept from pop to pop (only read until
    // playMovementThen below returns).
    static std::string removeName;
    removeName.assign(getDrawnArmatureName()).append("_Remove");
    armature->setPosition(cellLayerPosition());
    if (m_flags.IsFunction && overlay) playMovement(overlay, "qev_yunduo_Remove");
    if (data.armatureName == "qev_cat" && host) host->musicCatSave();
    if (data.kind == BubbleKind::GEM && host) host->musicGemBreak();

    // The callbacks hold nothing but this bubble (no storage of their own to allocate).
    popEventsSeen = false;
    armature->getAnimation()->setFrameEventCallFunc([this](engine::Bone*, const std::string&, int, int) {
        popEventsSeen = true;
        if (BoardHost* h = board ? board->getBoardHost() : nullptr) h->showRemoveBubble(this);
    });
    playMovementThen(armature, removeName, this, [this]() {
        // A removal animation without frame events still reports the removal once.
        if (!popEventsSeen)
            if (BoardHost* h = board ? board->getBoardHost() : nullptr) h->showRemoveBubble(this);
        leaveBoard();
    });
    setTag(TAG_REMOVING);
    release();
}

void Circles::leaveBoard() {
    removeBody(); // a lightning bubble kept its body until now
    m_flags.IsShanDianRemoving = false;
    removeFromParentAndCleanup(true);
}

void Circles::removeBubble2() {
    setIsRemoving(true);
    // Every bubble's body goes before it leaves the scene, a lightning bubble's too: the body's
    // user data points at this bubble's picture.
    leaveBoard();
}

void Circles::removeBubbleLater() {
    // A second request within the 0.1 seconds is ignored and does not restart the delay.
    if (isScheduled("remove_later")) return;
    scheduleOnce([this](float) { removeBubble2(); }, 0.1f, "remove_later");
}

void Circles::playEndAndLeave(const std::string& movement) {
    // The body goes first, so the closing animation cannot cause further contacts. The host is
    // told at once rather than by frame events.
    removeBody();
    if (BoardHost* host = board ? board->getBoardHost() : nullptr) host->showRemoveBubble(this);
    if (!armature) {
        leaveBoard();
        return;
    }
    // The picture may have been hidden by concealBody, and the closing animation has to be seen.
    armature->setVisible(true);
    playMovementThen(armature, movement, this, [this]() { leaveBoard(); });
}

void Circles::removeSkill(SkillEffect effect) {
    BoardHost* host = board ? board->getBoardHost() : nullptr;
    switch (effect) {
    case SkillEffect::Fireball:
    case SkillEffect::Bomb: {
        if (IsRemoving) return;
        setIsRemoving(true);
        const bool fire = effect == SkillEffect::Fireball;
        playEndAndLeave(fire ? "qev_fireball_Remove" : "qev_zhadan_Remove");
        if (host && fire) host->musicFlameBubble();
        if (host && !fire) host->musicBombExplode();
        return;
    }
    case SkillEffect::Rainbow:
        if (m_flags.IsRemove) return;
        m_flags.IsRemove = true;
        playEndAndLeave("qev_caiqiu_Remove");
        return;
    default: return;
    }
}
