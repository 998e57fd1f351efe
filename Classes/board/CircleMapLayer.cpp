#include "board/CircleMapLayer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include <box2d/box2d.h>

#include "board/AimLine.h"
#include "board/BoardCells.h"
#include "board/Launcher.h"
#include "board/BoardHost.h"
#include "board/Circles.h"
#include "board/MovePlanLayer.h"
#include "board/PlanShow.h"
#include "board/SilentBoardHost.h"
#include "data/GameNumbers.h"
#include "data/KelvoJsonData.h"
#include "data/QuorbelCSVData.h"
#include "engine/actions/Actions.h"
#include "engine/armature/Armature.h"
#include "engine/base/BlockPool.h"
#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/platform/FrameStats.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "progress/GlobalData.h"
#include "board/CollisionListener.h"
#include "rules/GB2ShapeCache.h"
#include "board/GatherCircle.h"
#include "board/MaoQiuDown.h"
#include "rules/PhysicsDefs.h"
#include "board/QuorbelDown.h"
#include "board/RemoveProb.h"

namespace {

constexpr float RAD_TO_DEG = 57.29578f;
/// Clearance of a board point from a hanging bubble for the aim line, pixels.
constexpr float AIM_CLEARANCE = 51.5f;

const char* const SHAPE_FILES[] = {
    "crash/bubble.plist",          "crash/gem.plist",
    "crash/jar_gold.plist",        "crash/jar_green.plist",
    "crash/jar_purple.plist",      "crash/jar_gold_collide.plist",
    "crash/jar_green_collide.plist", "crash/jar_purple_collide.plist",
};

// One host shared by all boards that have no other, built on first use.
SilentBoardHost& silentHost() {
    static SilentBoardHost host;
    return host;
}

engine::Size visibleSize() { return engine::Director::getInstance()->getVisibleSize(); }

b2Vec2 toMetres(const engine::Vec2& p) { return b2Vec2(p.x * PTM_SCALE, p.y * PTM_SCALE); }

} // namespace

bool CircleMapLayer::runsReadyMove(const engine::Node* node) {
    return node && node->getActionByTag(ACTION_TAG_READY_MOVE) != nullptr;
}

CircleMapLayer::CircleMapLayer() = default;

CircleMapLayer::~CircleMapLayer() {
    // The listener goes first, then the world with every body and joint. Nodes that kept a
    // body pointer are told first, so none of them ever touches Box2D after this.
    if (world) {
        world->SetContactListener(nullptr);
        for (b2Body* b = world->GetBodyList(); b; b = b->GetNext()) {
            engine::Node* node = CollisionListener::nodeOf(b);
            if (Circles* bubble = CollisionListener::bubbleOf(node)) bubble->forgetBody();
            else if (node && node->getTag() == TAG_FLUFF)
                if (auto* ball = dynamic_cast<MaoQiuDown*>(node->getParent())) ball->forgetBody();
        }
    }
    delete listener;
    listener = nullptr;
    delete world;
    world = nullptr;
    m_launcher.getReadyStock().clear(); // never in the scene, no bodies
}

// The layer comes back autoreleased, so the caller must add it to a parent or retain it. Null
// means init failed.
CircleMapLayer* CircleMapLayer::create(int levelNumber, engine::Node* scene, b2World* physicsWorld) {
    auto* layer = new CircleMapLayer();
    if (!layer->init(levelNumber, scene, physicsWorld)) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// Looks for a host in the order explicit, parent, silent, and never returns null. The parent is
// looked up on each call because the board has none yet while init runs.
BoardHost* CircleMapLayer::getBoardHost() const {
    if (m_host) return m_host;
    if (auto* parentHost = dynamic_cast<BoardHost*>(getParent())) return parentHost;
    return &silentHost();
}

float CircleMapLayer::getBoardHeight() const { return visibleSize().height; }

// Given in board coordinates, not window ones: in the fixed-height layout the layer itself is
// shifted, so the centre is half the design width however wide the window is.
float CircleMapLayer::getPlayColumnCentre() const {
    GlobalData* g = GlobalData::sharedGlobalData();
    return g->getFixedHeightLayout() ? g->getDesignWidth() / 2.f : visibleSize().width / 2.f;
}

float CircleMapLayer::getPlayColumnRight() const {
    GlobalData* g = GlobalData::sharedGlobalData();
    return g->getFixedHeightLayout() ? g->getDesignWidth() : visibleSize().width;
}

bool CircleMapLayer::init(int levelNumber, engine::Node* scene, b2World* physicsWorld) {
    if (!engine::Layer::init()) return false;
    level = levelNumber;
    world = physicsWorld;
    gameScene = scene;
    contactCell = engine::Vec2(-1.f, -1.f);
    if (!world) {
        // A board always has a world; without one from the scene it makes its own.
        ELOG_WARN("CircleMapLayer: no physics world given for level %d; using a world of its own", level);
        world = new b2World(b2Vec2(0.f, GRAVITY_PLAY));
    }

    bubbleLayer = engine::Layer::create();
    addChild(bubbleLayer, Z_BUBBLE_LAYER);

    GB2ShapeCache* shapes = GB2ShapeCache::sharedGB2ShapeCache();
    shapes->reset();
    KelvoJsonData::getInstance()->InitLveleData(level);
    for (const char* file : SHAPE_FILES) shapes->addShapesWithFile(file);

    createPhysicsFrame();

    m_launcher.build();

    // The grid starts empty; the scroll controller fills it from the level and decides the
    // opening scroll.
    removeProb = RemoveProb::create(this);
    movePlan = MovePlanLayer::create(this);
    addChild(movePlan, Z_MOVE_PLAN);
    addChild(removeProb);
    aimLine = AimLine::create();
    aimLine->SetMapLayer(this);
    addChild(aimLine);

    GlobalData* g = GlobalData::sharedGlobalData();
    if (g->getFixedHeightLayout()) setPosition(visibleSize().width / 2.f - g->getDesignWidth() / 2.f, 0.f);
    m_launcher.getReadyStock().topUp();
    // The aim line's pictures of the launcher's kinds are looked up now, not at the shots.
    const auto& catalogue = QuorbelCSVData::SharedBubbleDate()->GetBubbleDate();
    for (const ObjChance& entry : KelvoJsonData::getInstance()->chanceList)
        for (const BUBBLE_DATA& row : catalogue)
            if (row.key == entry.Key) {
                aimLine->preparePicture(row.armatureName);
                break;
            }
    return true;
}

// Builds the fixed points that other bodies are jointed to, and the ceiling. Both anchors are
// kinematic, so gravity does not move them, and sensors, so they push nothing although they cover
// the whole window.
void CircleMapLayer::createPhysicsFrame() {
    listener = new CollisionListener();
    listener->SetGameScene(gameScene);
    listener->SetMapLayer(this);
    world->SetContactListener(listener);

    const engine::Size vs = visibleSize();
    b2BodyDef anchorDef;
    anchorDef.type = b2_kinematicBody;
    anchorDef.position = toMetres(engine::Vec2(vs.width / 2.f, vs.height / 2.f));
    anchorDef.allowSleep = false;
    anchorDef.awake = true;
    anchorDef.gravityScale = 1.f;
    b2PolygonShape anchorBox;
    anchorBox.SetAsBox(vs.width / 2.f * PTM_SCALE, vs.height / 2.f * PTM_SCALE);
    b2FixtureDef anchorFixture;
    anchorFixture.shape = &anchorBox;
    anchorFixture.isSensor = true;
    anchorFixture.density = 0.1f;
    anchorFixture.friction = 0.9f;
    anchorFixture.restitution = 0.1f;
    anchorFixture.filter.categoryBits = CAT_BUBBLE;
    anchorFixture.filter.maskBits = MASK_ALL;
    // Box2D never lets two fixtures with the same negative group touch, so the two overlapping
    // anchors ignore each other.
    anchorFixture.filter.groupIndex = -1;
    screenAnchorBody = world->CreateBody(&anchorDef);
    screenAnchorBody->CreateFixture(&anchorFixture);
    // Ready bubbles are created against this second anchor, apart from the one that holds the
    // ceiling.
    readyAnchorBody = world->CreateBody(&anchorDef);
    readyAnchorBody->CreateFixture(&anchorFixture);

    // The ceiling: a 32-pixel box just above the top edge of the window, welded to the anchor.
    auto* top = engine::Sprite::create("MasterMap/top.png");
    addChild(top, 0, TAG_CEILING);
    b2BodyDef ceilingDef;
    ceilingDef.type = b2_dynamicBody;
    // The box is half a metre tall on each side of its centre, and the centre sits half a metre
    // above the window. Its lower face therefore lies exactly on the window's top edge.
    ceilingDef.position.Set(getPlayColumnCentre() * PTM_SCALE,
                            std::trunc(vs.height) * PTM_SCALE + 0.5f);
    // Links the body to its sprite, which is how syncBodies finds the node to move.
    ceilingDef.userData.pointer = reinterpret_cast<uintptr_t>(top);
    ceilingBody = world->CreateBody(&ceilingDef);
    b2PolygonShape ceilingBox;
    ceilingBox.SetAsBox((vs.width - 10.f) / 2.f * PTM_SCALE, 0.5f);
    b2FixtureDef ceilingFixture;
    ceilingFixture.shape = &ceilingBox;
    ceilingFixture.density = 2000.f;
    ceilingFixture.friction = 0.f;
    ceilingFixture.restitution = 0.f;
    ceilingFixture.isSensor = false;
    ceilingFixture.filter.categoryBits = CAT_SOLID;
    ceilingFixture.filter.maskBits = MASK_ALL;
    ceilingBody->CreateFixture(&ceilingFixture);
    top->setPosition(ceilingBody->GetPosition().x * PTM_RATIO, ceilingBody->GetPosition().y * PTM_RATIO);

    world->SetAllowSleeping(true);
    // The ceiling is a dynamic body, so this weld to the kinematic anchor is what keeps it from
    // falling.
    b2WeldJointDef weld;
    weld.Initialize(ceilingBody, screenAnchorBody, ceilingBody->GetWorldCenter());
    world->CreateJoint(&weld);
}

// Adds the floor and both side walls as edges of one static body, the Box2D default type. init
// does not call it, so the board has no walls until someone does. CreateFixture copies the shape,
// which is why one edge and one fixture definition can be reused for all three.
void CircleMapLayer::setBroundBox() {
    const engine::Size vs = visibleSize();
    const float w = std::trunc(vs.width);
    const float h = std::trunc(vs.height);
    const float right = getPlayColumnRight();

    b2BodyDef def;
    def.position.Set(0.f, 0.f);
    b2Body* frame = world->CreateBody(&def);
    b2EdgeShape edge;
    b2FixtureDef fd;
    fd.shape = &edge;
    fd.density = 0.f;
    fd.filter.categoryBits = CAT_SOLID;
    fd.filter.maskBits = MASK_ALL;

    // The floor is made before any marker is set, so its fixture carries no node.
    edge.SetTwoSided(b2Vec2(0.f, 0.f), b2Vec2(w * PTM_SCALE, 0.f));
    frame->CreateFixture(&fd);

    // The walls reach ten window heights up: bubbles pushed up with the board stay inside.
    auto* leftMarker = engine::Sprite::create();
    addChild(leftMarker, 0, TAG_WALL);
    edge.SetTwoSided(b2Vec2(0.f, 10.f * h * PTM_SCALE), b2Vec2(0.f, 0.f));
    // The marker hangs on the fixture, not on the body, so one body can tell the left wall from
    // the right.
    fd.userData.pointer = reinterpret_cast<uintptr_t>(leftMarker);
    frame->CreateFixture(&fd);

    auto* rightMarker = engine::Sprite::create();
    addChild(rightMarker, 0, TAG_WALL);
    edge.SetTwoSided(b2Vec2(right * PTM_SCALE, 10.f * h * PTM_SCALE), b2Vec2(right * PTM_SCALE, 0.f));
    fd.userData.pointer = reinterpret_cast<uintptr_t>(rightMarker);
    frame->CreateFixture(&fd);
}

void CircleMapLayer::initDownLayer() {
    // Later calls do nothing, so the jars are created once.
    if (gatherCircle) return;
    gatherCircle = GatherCircle::create(this);
    addChild(gatherCircle, Z_JARS);
}

// ---------------------------------------------------------------------------------------------
// geometry

engine::Vec2 CircleMapLayer::getPosByRowAndCol(int row, int col) const {
    return cellCentre(row, col, getBoardHeight(), scrollY);
}

void CircleMapLayer::showBlastRing(const RowCol& cell) {
    if (!IsValidPos(cell.row, cell.col)) return;
    engine::Sprite* ring = engine::Sprite::create("qev_skill/blast_ring.png");
    ring->setName("blast_ring");
    ring->setPosition(getPosByRowAndCol(cell.row, cell.col));
    ring->setScale(0.4f);
    addChild(ring, Z_END_FLASH - 1);
    // Full size (the reach of the blast) at once, held while the bubbles pop, then gone.
    ring->runAction(engine::Sequence::create({engine::EaseSineOut::create(engine::ScaleTo::create(0.1f, 1.f)),
                                              engine::DelayTime::create(0.15f), engine::FadeOut::create(0.3f),
                                              engine::RemoveSelf::create()}));
}

RowCol CircleMapLayer::nearestFreeCell(int x, int y) const {
    return nearestFreeCellIn([this](int r, int c) { return !m_cells.bubbleAt(r, c); }, x, y, getBoardHeight(), scrollY);
}

// The result is a cell, not a point: x holds the row and y the column.
engine::Vec2 CircleMapLayer::GetRowColByPos(int x, int y) const {
    const RowCol c = nearestFreeCell(x, y);
    return engine::Vec2(static_cast<float>(c.row), static_cast<float>(c.col));
}

bool CircleMapLayer::GetRowColIsNullByPos(float x, float y) const {
    std::vector<engine::Vec2> obstacles;
    collectAimObstacles(obstacles);
    return keepsClearOf(obstacles, engine::Vec2(x, y));
}

void CircleMapLayer::collectAimObstacles(std::vector<engine::Vec2>& out) const {
    out.clear();
    NeighbourCells around;
    // Only a placed bubble on its springs blocks the line, and a bubble on springs has a body:
    // the world's bodies (the rows near the launcher) are far fewer than the bubbles placed in a
    // long level.
    for (b2Body* body = world ? world->GetBodyList() : nullptr; body; body = body->GetNext()) {
        const Circles* b = Circles::ofPicture(CollisionListener::nodeOf(body));
        if (!b || b->flags().BoardListEntries == 0) continue;
        if (b->getKind() == BubbleKind::AIR || !b->isJointed() || !b->getArmature()) continue;
        out.push_back(b->getArmature()->getPosition() + engine::Vec2(0.f, scrollY));
        if (b->getData().armatureFileCount > 0 || b->getKind() == BubbleKind::GEM) {
            around.clear();
            GetAround(b->getRowIndex(), b->getColumnIndex(), around);
            for (const RowCol& c : around) out.push_back(getPosByRowAndCol(c.row, c.col));
        }
    }
}

bool CircleMapLayer::keepsClearOf(const std::vector<engine::Vec2>& obstacles, const engine::Vec2& p) {
    // Far points are passed on their squared distance; a near one is measured as a distance.
    constexpr float FAR = (AIM_CLEARANCE + 1.f) * (AIM_CLEARANCE + 1.f);
    for (const engine::Vec2& o : obstacles) {
        const engine::Vec2 d = o - p;
        if (d.x * d.x + d.y * d.y > FAR) continue;
        if (o.distance(p) < AIM_CLEARANCE) return false;
    }
    return true;
}

engine::Vec2 CircleMapLayer::convertTouchToBoard(const engine::Vec2& designPoint) const {
    GlobalData* g = GlobalData::sharedGlobalData();
    if (!g->getFixedHeightLayout()) return designPoint;
    return designPoint - engine::Vec2(visibleSize().width / 2.f - g->getDesignWidth() / 2.f, 0.f);
}

// ---------------------------------------------------------------------------------------------
// grid bookkeeping

void CircleMapLayer::destroyBody(b2Body* body) {
    if (!body || !world) return;
    if (listener) listener->forgetBody(body);
    world->DestroyBody(body);
}

// ---------------------------------------------------------------------------------------------
// per frame

void CircleMapLayer::update(float dt) {
    const Circles* const shotBefore = m_launcher.getShotBubble(); // compared below, never used
    world->Step(dt, VELOCITY_ITERATIONS, POSITION_ITERATIONS);
    if (engine::FrameStats::get().enabled()) engine::FrameStats::get().addPhysics(world->GetProfile().step * 1000.0);

    Circles* fireball = nullptr;
    Circles* flying = nullptr;
    syncBodies(dt, fireball, flying);

    const float vh = visibleSize().height;
    if (fireball && fireball->getArmature() && fireball->getArmature()->getPositionY() > vh - 35.f &&
        !fireball->getIsRemoving()) {
        m_cells.clearGridCellOf(fireball);
        m_cells.removeFromBoardBubbles(fireball);
        fireball->removeSkill(SkillEffect::Fireball);
        listener->queue(CollisionListener::QUEUE_HUOQIU).clear();
        m_launcher.forgetShot(fireball);
    }
    if (flying && flying->getArmature() && flying->getArmature()->getPositionY() > vh + 50.f) {
        // A shot that went through a gap and left at the top without settling.
        flying->removeBubbleLater();
        m_launcher.forgetShot(flying);
    }

    movePlan->update(dt);
    removeProb->update(dt);
    // The shot landed or left in this frame, an event like the fire: the stock of ready bubbles
    // is made up here, so the reload of the next shot (while it flies) makes nothing.
    if (shotBefore && m_launcher.getShotBubble() != shotBefore) m_launcher.getReadyStock().topUp();
    aimLine->upLine();
    m_launcher.update(dt);
}

void CircleMapLayer::syncBodies(float dt, Circles*& fireball, Circles*& flying) {
    bool moving = false;
    for (b2Body* b = world->GetBodyList(); b; b = b->GetNext()) {
        engine::Node* node = CollisionListener::nodeOf(b);
        if (!node) continue;
        b->SetSleepingAllowed(true);
        Circles* bubble = Circles::ofPicture(node);
        // A ready bubble in its swap or reload move: the picture leads, the body follows. Only
        // the launcher's bubbles run that move (a shot may still be finishing it); a bubble in the
        // grid was made there and never does.
        const bool fromLauncher = !bubble || bubble->getRowIndex() == -1;
        if (fromLauncher && (runsReadyMove(node) || runsReadyMove(bubble))) continue;

        const b2Vec2 p = b->GetPosition();
        if (bubble) {
            if (bubble->getRowIndex() != -1) node->setPosition(p.x * PTM_RATIO, p.y * PTM_RATIO - scrollY);
            else node->setPosition(p.x * PTM_RATIO, p.y * PTM_RATIO);

            if (bubble->flags().IsSleep) b->SetAwake(false);
            if (bubble->flags().Isfall) {
                node->setRotation(-b->GetAngle() * RAD_TO_DEG);
                // A falling bubble that came to rest outside the jars (on a rim, on the floor)
                // would keep the board busy for ever: once its body sleeps it is taken away, and
                // one that never comes to rest (bouncing on a fluff ball) when its time is up.
                bubble->flags().FallSeconds = bubble->flags().FallSeconds + dt;
                if (!b->IsAwake() || bubble->flags().FallSeconds > Circles::LOOSE_SECONDS) bubble->removeBubbleLater();
            }
            if (bubble->flags().IsMoving) moving = true;
            if (bubble->flags().IsHuoQiu) fireball = bubble;
            if (bubble->getRowIndex() == -1 && bubble->flags().IsMoving) {
                flying = bubble;
                if (bubble->flags().IsShootBubble) {
                    // Every shot flies at exactly 50 m/s, whatever it bounced off.
                    b2Vec2 v = b->GetLinearVelocity();
                    const float len = v.Length();
                    if (len > 0.f) {
                        v *= SHOT_SPEED / len;
                        b->SetLinearVelocity(v);
                    }
                }
            }
            // Set only when it changes: showing an armature brings its bones up to date, which a
            // shown one always is.
            const bool shown = levelComplete || bubble->flags().IsReadyShow;
            if (node->isVisible() != shown) node->setVisible(shown);
        } else {
            node->setPosition(p.x * PTM_RATIO, p.y * PTM_RATIO);
        }
    }
    anyMoving = moving;
}

void CircleMapLayer::skipOpeningScroll() {
    engine::Director* director = engine::Director::getInstance();
    if (director->isRunningAhead()) return;
    // The rest of the scroll, frame by frame as it would have run, at once (no tall level takes
    // half a minute).
    engine::RefPtr<CircleMapLayer> self(this);
    director->runAhead([self]() { return self->getParent() && !self->boardReady; }, 60 * 30);
}

// ---------------------------------------------------------------------------------------------
// touches: the launcher's

bool CircleMapLayer::onTouchBegan(engine::Touch* touch) { return m_launcher.touchBegan(touch); }
void CircleMapLayer::onTouchMoved(engine::Touch* touch) { m_launcher.touchMoved(touch); }
void CircleMapLayer::onTouchEnded(engine::Touch* touch) { m_launcher.touchEnded(touch); }
void CircleMapLayer::onTouchCancelled(engine::Touch* touch) { m_launcher.touchCancelled(touch); }
