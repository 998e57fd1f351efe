#include "board/CircleMapLayer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include <box2d/box2d.h>

#include "board/AimLine.h"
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
/// Blocks of each size the block pool has waiting when play starts: more than a big pop takes.
constexpr std::size_t BLOCKS_KEPT_FOR_PLAY = 64;

const char* const SHAPE_FILES[] = {
    "crash/bubble.plist",          "crash/gem.plist",
    "crash/jar_gold.plist",        "crash/jar_green.plist",
    "crash/jar_purple.plist",      "crash/jar_gold_collide.plist",
    "crash/jar_green_collide.plist", "crash/jar_purple_collide.plist",
};

SilentBoardHost& silentHost() {
    static SilentBoardHost host;
    return host;
}

engine::Size visibleSize() { return engine::Director::getInstance()->getVisibleSize(); }

b2Vec2 toMetres(const engine::Vec2& p) { return b2Vec2(p.x * PTM_SCALE, p.y * PTM_SCALE); }

bool runsReadyMove(const engine::Node* node) {
    return node && node->getActionByTag(CircleMapLayer::ACTION_TAG_READY_MOVE) != nullptr;
}

/// The last step of a ready bubble's swap or reload move: the body may follow the picture again
/// once a 0.2 s pause (tagged, so the board still leaves the body alone) has run out. The
/// bubble owns the picture that runs this, so the raw pointer cannot outlive it.
engine::CallFunc* endReadyMove(Circles* b) {
    return engine::CallFunc::create([b]() {
        b->setIsReadyMove(false);
        auto* pause = engine::DelayTime::create(0.2f);
        pause->setTag(CircleMapLayer::ACTION_TAG_READY_MOVE);
        b->runAction(pause);
    });
}

} // namespace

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
    boardBubbles.clear();
    readyStock.clear(); // never in the scene, no bodies
}

CircleMapLayer* CircleMapLayer::create(int levelNumber, engine::Node* scene, b2World* physicsWorld) {
    auto* layer = new CircleMapLayer();
    if (!layer->init(levelNumber, scene, physicsWorld)) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

BoardHost* CircleMapLayer::getBoardHost() const {
    if (m_host) return m_host;
    if (auto* parentHost = dynamic_cast<BoardHost*>(getParent())) return parentHost;
    return &silentHost();
}

float CircleMapLayer::getBoardHeight() const { return visibleSize().height; }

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

    launcherSprite = engine::Sprite::create("MasterMap/transmit1.png");
    launcherSprite->setPosition(getPlayColumnCentre(), 410.f);
    addChild(launcherSprite, Z_LAUNCHER);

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
    readyStock.topUp();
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
    anchorFixture.filter.groupIndex = -1;
    screenAnchorBody = world->CreateBody(&anchorDef);
    screenAnchorBody->CreateFixture(&anchorFixture);
    readyAnchorBody = world->CreateBody(&anchorDef);
    readyAnchorBody->CreateFixture(&anchorFixture);

    // The ceiling: a 32-pixel box just above the top edge of the window, welded to the anchor.
    auto* top = engine::Sprite::create("MasterMap/top.png");
    addChild(top, 0, TAG_CEILING);
    b2BodyDef ceilingDef;
    ceilingDef.type = b2_dynamicBody;
    ceilingDef.position.Set(getPlayColumnCentre() * PTM_SCALE,
                            std::trunc(vs.height) * PTM_SCALE + 0.5f);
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
    b2WeldJointDef weld;
    weld.Initialize(ceilingBody, screenAnchorBody, ceilingBody->GetWorldCenter());
    world->CreateJoint(&weld);
}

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

    edge.SetTwoSided(b2Vec2(0.f, 0.f), b2Vec2(w * PTM_SCALE, 0.f));
    frame->CreateFixture(&fd);

    // The walls reach ten window heights up: bubbles pushed up with the board stay inside.
    auto* leftMarker = engine::Sprite::create();
    addChild(leftMarker, 0, TAG_WALL);
    edge.SetTwoSided(b2Vec2(0.f, 10.f * h * PTM_SCALE), b2Vec2(0.f, 0.f));
    fd.userData.pointer = reinterpret_cast<uintptr_t>(leftMarker);
    frame->CreateFixture(&fd);

    auto* rightMarker = engine::Sprite::create();
    addChild(rightMarker, 0, TAG_WALL);
    edge.SetTwoSided(b2Vec2(right * PTM_SCALE, 10.f * h * PTM_SCALE), b2Vec2(right * PTM_SCALE, 0.f));
    fd.userData.pointer = reinterpret_cast<uintptr_t>(rightMarker);
    frame->CreateFixture(&fd);
}

void CircleMapLayer::initDownLayer() {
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
    return nearestFreeCellIn([this](int r, int c) { return !bubbleGrid[r][c]; }, x, y, getBoardHeight(), scrollY);
}

engine::Vec2 CircleMapLayer::GetRowColByPos(int x, int y) const {
    const RowCol c = nearestFreeCell(x, y);
    return engine::Vec2(static_cast<float>(c.row), static_cast<float>(c.col));
}

engine::Vec2 CircleMapLayer::GetRowColByPos(int x, int y, const engine::Vec2&) const { return GetRowColByPos(x, y); }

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
        if (!b || b->getBoardListEntries() == 0) continue;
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

Circles* CircleMapLayer::getBubble(int row, int col) const {
    return isGridCell(row, col) ? bubbleGrid[row][col].get() : nullptr;
}

QuorbelDown* CircleMapLayer::getTile(int row, int col) const {
    return isGridCell(row, col) ? tileGrid[row][col].get() : nullptr;
}

engine::Vec2 CircleMapLayer::convertTouchToBoard(const engine::Vec2& designPoint) const {
    GlobalData* g = GlobalData::sharedGlobalData();
    if (!g->getFixedHeightLayout()) return designPoint;
    return designPoint - engine::Vec2(visibleSize().width / 2.f - g->getDesignWidth() / 2.f, 0.f);
}

// ---------------------------------------------------------------------------------------------
// grid bookkeeping

void CircleMapLayer::placeBubble(Circles* bubble, const RowCol& cell) {
    if (!bubble) return;
    if (!cell.inGrid()) {
        ELOG_WARN("CircleMapLayer: bubble kept out of the grid at row %d, column %d", cell.row, cell.col);
        return;
    }
    // A bubble that comes cuts nothing loose: the falling search's cut holds when the cell was
    // empty and the newcomer hangs itself, from the ceiling or from a live neighbour (whose rows
    // hang through themselves). A bubble it takes the place of is one that goes.
    if (cell.row <= hangingCutRow && (bubbleGrid[cell.row][cell.col] || !hangsOnArrival(bubble, cell)))
        noteGridRowChanged(cell.row);
    if (!bubbleGrid[cell.row][cell.col]) ++rowFill[cell.row];
    bottomRow = std::max(bottomRow, cell.row);
    bubbleGrid[cell.row][cell.col] = bubble;
    bubble->setRowColIndex(cell.row, cell.col);
    boardBubbles.emplace_back(bubble);
    bubble->setBoardListEntries(bubble->getBoardListEntries() + 1);
    if (movePlan && movePlan->planShow) movePlan->planShow->notePlacedInRow(cell.row);
}

void CircleMapLayer::clearGridCell(int row, int col) {
    if (isGridCell(row, col) && bubbleGrid[row][col]) {
        noteGridRowChanged(row);
        bubbleGrid[row][col].reset();
        --rowFill[row];
        noteRowEmptied(row);
    }
}

void CircleMapLayer::noteRowEmptied(int row) {
    if (row != bottomRow || rowFill[row] > 0) return;
    while (bottomRow >= 0 && rowFill[bottomRow] == 0) --bottomRow;
}

bool CircleMapLayer::hangsOnArrival(const Circles* bubble, const RowCol& cell) const {
    auto live = [](const Circles* b) { return b && b->isLive(); };
    if (!live(bubble)) return false;
    if (cell.row == 0) return true;
    NeighbourCells around;
    GetAround(cell.row, cell.col, around);
    for (const RowCol& n : around)
        if (live(getBubble(n.row, n.col))) return true;
    return false;
}

void CircleMapLayer::noteGridRowChanged(int row) {
    if (row < 0 || row > hangingCutRow) return;
    int r = row - 1;
    while (r >= 0 && rowFill[r] != gridRowLength(r)) --r;
    hangingCutRow = r;
}

void CircleMapLayer::clearGridCellOf(Circles* bubble) {
    if (!bubble) return;
    const int r = bubble->getRowIndex(), c = bubble->getColumnIndex();
    if (isGridCell(r, c) && bubbleGrid[r][c].get() == bubble) clearGridCell(r, c);
}

void CircleMapLayer::removeFromBoardBubbles(Circles* bubble) {
    // From the end: what goes is mostly what came last (the rows near the launcher, the shots).
    auto it = std::find_if(boardBubbles.rbegin(), boardBubbles.rend(),
                           [bubble](const engine::RefPtr<Circles>& b) { return b.get() == bubble; });
    if (it == boardBubbles.rend()) return;
    bubble->setBoardListEntries(bubble->getBoardListEntries() - 1);
    boardBubbles.erase(std::next(it).base());
}

bool CircleMapLayer::isInBoardBubbles(const Circles* bubble) const {
    return std::any_of(boardBubbles.begin(), boardBubbles.end(),
                       [bubble](const engine::RefPtr<Circles>& b) { return b.get() == bubble; });
}

void CircleMapLayer::placeTile(QuorbelDown* tile, int row, int col) {
    if (!tile) return;
    if (!isGridCell(row, col)) {
        ELOG_WARN("CircleMapLayer: floor tile kept out of the grid at row %d, column %d", row, col);
        return;
    }
    tileGrid[row][col] = tile;
    tileBottomRow = std::max(tileBottomRow, row);
    tile->setRowColIndex(row, col);
    tileCells.emplace_back(row, col);
    ++tilesPlaced;
}

void CircleMapLayer::destroyBody(b2Body* body) {
    if (!body || !world) return;
    if (listener) listener->forgetBody(body);
    world->DestroyBody(body);
}

// ---------------------------------------------------------------------------------------------
// per frame

void CircleMapLayer::update(float dt) {
    const Circles* const shotBefore = shotBubble.get(); // compared below, never used
    world->Step(dt, VELOCITY_ITERATIONS, POSITION_ITERATIONS);
    if (engine::FrameStats::get().enabled()) engine::FrameStats::get().addPhysics(world->GetProfile().step * 1000.0);

    Circles* fireball = nullptr;
    Circles* flying = nullptr;
    syncBodies(dt, fireball, flying);

    const float vh = visibleSize().height;
    if (fireball && fireball->getArmature() && fireball->getArmature()->getPositionY() > vh - 35.f &&
        !fireball->getIsRemoving()) {
        clearGridCellOf(fireball);
        removeFromBoardBubbles(fireball);
        fireball->removeHuoQiu();
        listener->queue(CollisionListener::QUEUE_HUOQIU).clear();
        if (shotBubble.get() == fireball) shotBubble.reset();
    }
    if (flying && flying->getArmature() && flying->getArmature()->getPositionY() > vh + 50.f) {
        // A shot that went through a gap and left at the top without settling.
        flying->guanziRemoveBubble();
        if (shotBubble.get() == flying) shotBubble.reset();
    }

    movePlan->update(dt);
    removeProb->update(dt);
    // The shot landed or left in this frame, an event like the fire: the stock of ready bubbles
    // is made up here, so the reload of the next shot (while it flies) makes nothing.
    if (shotBefore && shotBubble.get() != shotBefore) readyStock.topUp();
    aimLine->upLine();
    upExchangeReadyBubble(dt);
    upReadyBubble(dt);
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

            if (bubble->getIsSleep()) b->SetAwake(false);
            if (bubble->getIsfall()) {
                node->setRotation(-b->GetAngle() * RAD_TO_DEG);
                // A falling bubble that came to rest outside the jars (on a rim, on the floor)
                // would keep the board busy for ever: once its body sleeps it is taken away, and
                // one that never comes to rest (bouncing on a fluff ball) when its time is up.
                bubble->setFallSeconds(bubble->getFallSeconds() + dt);
                if (!b->IsAwake() || bubble->getFallSeconds() > Circles::LOOSE_SECONDS) bubble->removeBubbleLater();
            }
            if (bubble->getIsMoving()) moving = true;
            if (bubble->getIsHuoQiu()) fireball = bubble;
            if (bubble->getRowIndex() == -1 && bubble->getIsMoving()) {
                flying = bubble;
                if (bubble->getIsShootBubble()) {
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
            const bool shown = levelComplete || bubble->getIsReadyShow();
            if (node->isVisible() != shown) node->setVisible(shown);
        } else {
            node->setPosition(p.x * PTM_RATIO, p.y * PTM_RATIO);
        }
    }
    anyMoving = moving;
}

// ---------------------------------------------------------------------------------------------
// launcher

engine::Vec2 CircleMapLayer::getReadyPos(int index) const {
    if (!launcherSprite) return engine::Vec2();
    const engine::Vec2 l = launcherSprite->getPosition();
    const float w = launcherSprite->getContentSize().width;
    switch (index) {
    case 1: return engine::Vec2(l.x + 5.f, l.y + 50.f);
    case 2: return engine::Vec2(l.x + w * 0.25f + 7.f, l.y - 37.f);
    case 10: return engine::Vec2(l.x - w * 0.25f - 2.f, l.y - 24.f);
    default: return engine::Vec2();
    }
}

Circles* CircleMapLayer::makeReadyBubble(int index) {
    const std::string* key = Circles::drawReadyKey(this);
    Circles* b = key ? readyStock.take(*key) : nullptr;
    if (!b) b = Circles::createReadyBubble(key, this);
    b->initBody(world, readyAnchorBody, RowCol(-1, -1), false, index);
    addChild(b, Z_READY_BUBBLE);
    return b;
}

void CircleMapLayer::initReadyBubble() {
    // Extra shots may come while old ready bubbles still stand: they make way.
    if (readyBubble) readyBubble->removeBubble2();
    if (waitingBubble) waitingBubble->removeBubble2();

    readyBubble = makeReadyBubble(1);
    readyBubble->playRound();
    aimLine->changeColor(readyBubble.get());

    waitingBubble = makeReadyBubble(2);
    waitingBubble->playArmature("Add");
    if (waitingBubble->getArmature()) waitingBubble->getArmature()->setScale(0.7f);

    if (engine::Node* pic = readyBubble->getArmature()) pic->runAction(engine::MoveTo::create(0.2f, getReadyPos(1)));
    auto* pause = engine::DelayTime::create(0.5f);
    pause->setTag(ACTION_TAG_READY_MOVE);
    readyBubble->runAction(pause);
    // The opening scroll ended, or shots were bought: an event. The stock is made up, and the
    // block pool, which the level's thousands of scheduled armatures may have drained.
    readyStock.topUp();
    engine::BlockPool::keepAtLeast(BLOCKS_KEPT_FOR_PLAY);
}

void CircleMapLayer::createReadyBubble() {
    if (isLauncherBusy()) return;
    if (waitingBubble && !isReloading()) {
        m_launcher = LauncherState::Reloading;
        readyBubble = waitingBubble;
        Circles* b = readyBubble.get();
        b->removeJoint();
        if (engine::Node* pic = b->getArmature()) {
            auto* seq = engine::Sequence::create({
                engine::MoveTo::create(0.2f, getReadyPos(1)),
                engine::CallFunc::create([b]() { b->playRound(); }),
                engine::ScaleTo::create(0.3f, 1.0f),
                endReadyMove(b),
            });
            seq->setTag(ACTION_TAG_READY_MOVE);
            pic->runAction(seq);
            b->setIsReadyMove(true);
        }
        b->setReadyIndex(1);
        aimLine->changeColor(b);
        waitingBubble.reset();
    } else {
        readyBubble.reset();
    }
}

void CircleMapLayer::upReadyBubble(float) {
    if (!isReloading() || !readyBubble) return;
    Circles* b = readyBubble.get();
    if (b->getIsReadyMove()) {
        if (b->GetBody() && b->getArmature()) {
            b->GetBody()->SetTransform(toMetres(b->getArmature()->getPosition()), b->GetBody()->GetAngle());
        }
        return;
    }

    // The kinds on the board change as it is cleared: a ready kind no longer useful is replaced.
    const std::vector<const std::string*>& keys = Circles::readyCandidateKeyRefs(this);
    const bool useful = std::any_of(keys.begin(), keys.end(), [b](const std::string* k) { return *k == b->getKey(); });
    if (!useful && !b->getIsSkill()) {
        b->removeBubble2();
        readyBubble = makeReadyBubble(1);
        readyBubble->playRound();
        aimLine->changeColor(readyBubble.get());
        b = readyBubble.get();
    }

    const engine::Vec2 p1 = getReadyPos(1);
    if (b->GetBody()) b->GetBody()->SetTransform(toMetres(p1), b->GetBody()->GetAngle());
    b->addJoint(p1);

    // The last shot has no waiting bubble behind it.
    if (getBoardHost()->getLaveBubbleNum() <= 1) {
        waitingBubble.reset();
    } else {
        waitingBubble = makeReadyBubble(2);
        if (engine::Node* pic = waitingBubble->getArmature()) {
            pic->setPosition(getReadyPos(2));
            pic->setScale(0.7f);
        }
        waitingBubble->playArmature("Add");
    }
    m_launcher = LauncherState::Idle;
}

void CircleMapLayer::exchangeReadyBubble() {
    if (isLauncherBusy() || !waitingBubble || isReloading() || !readyBubble) return;
    if (runsReadyMove(readyBubble.get()) || runsReadyMove(readyBubble->getArmature())) return;
    if (!waitingBubble->isFlying()) return;

    Circles* ready = readyBubble.get();
    Circles* waiting = waitingBubble.get();
    auto moveTo = [](Circles* b, const engine::Vec2& target) {
        engine::Node* pic = b->getArmature();
        if (!pic) {
            b->setIsReadyMove(false);
            return;
        }
        auto* seq = engine::Sequence::create({
            engine::MoveTo::create(0.2f, target),
            endReadyMove(b),
        });
        seq->setTag(ACTION_TAG_READY_MOVE);
        pic->runAction(seq);
    };
    ready->setIsReadyMove(true);
    waiting->setIsReadyMove(true);
    moveTo(ready, getReadyPos(2));
    moveTo(waiting, getReadyPos(1));
    ready->removeJoint();
    waiting->removeJoint();
    getBoardHost()->musicSwitchBubble();

    aimLine->changeColor(ready);
    ready->setIsReadyShow(true);
    waiting->setIsReadyShow(true);
    for (Circles* b : {ready, waiting})
        if (b->GetBody() && b->GetBody()->GetFixtureList()) b->GetBody()->GetFixtureList()->SetSensor(true);
    m_launcher = LauncherState::Swapping;
}

void CircleMapLayer::upExchangeReadyBubble(float) {
    if (m_launcher == LauncherState::Swapping) {
        if (!waitingBubble || !readyBubble) {
            m_launcher = LauncherState::Stuck;
            return;
        }
        Circles* ready = readyBubble.get();
        Circles* waiting = waitingBubble.get();
        if (!ready->isFlying() || !waiting->isFlying()) return;
        if (!ready->getIsReadyMove() && !waiting->getIsReadyMove()) {
            const engine::Vec2 p1 = getReadyPos(1), p2 = getReadyPos(2);
            auto settle = [](Circles* b, const engine::Vec2& p, int index, float scale) {
                if (engine::Node* pic = b->getArmature()) {
                    pic->stopAllActions();
                    pic->setPosition(p);
                    pic->setScale(scale);
                    pic->setVisible(true);
                }
                b->setReadyIndex(index);
                if (b2Body* body = b->GetBody()) {
                    body->SetTransform(toMetres(p), body->GetAngle());
                    if (body->GetFixtureList()) body->GetFixtureList()->SetSensor(false);
                }
                b->addJoint(p);
                b->setIsCollision(false);
                b->setIsReadyShow(true);
            };
            settle(ready, p2, 2, 0.7f);
            settle(waiting, p1, 1, 1.0f);
            readyBubble = waiting;
            waitingBubble = ready;
            aimLine->changeColor(readyBubble.get());
            m_launcher = LauncherState::Idle;
            readyBubble->playRound();
            waitingBubble->playStatic();
        } else {
            for (Circles* b : {ready, waiting}) {
                if (b->GetBody() && b->getArmature())
                    b->GetBody()->SetTransform(toMetres(b->getArmature()->getPosition()), b->GetBody()->GetAngle());
                if (b->getArmature()) b->getArmature()->setVisible(true);
            }
        }
        return;
    }
    if (removeProb->isIdle() && !isReloading()) {
        if (readyBubble && readyBubble->getArmature() && !readyBubble->getIsMoving() &&
            !runsReadyMove(readyBubble->getArmature()))
            readyBubble->getArmature()->setPosition(getReadyPos(1));
        if (waitingBubble && waitingBubble->getArmature() && !runsReadyMove(waitingBubble->getArmature()))
            waitingBubble->getArmature()->setPosition(getReadyPos(2));
    }
}

// ---------------------------------------------------------------------------------------------
// touches

bool CircleMapLayer::touchIsFirstFinger(engine::Touch* touch) const { return touch && touch->getId() == 0; }

engine::Vec2 CircleMapLayer::readyBubblePoint() const {
    if (b2Body* body = readyBubble ? readyBubble->GetBody() : nullptr)
        return engine::Vec2(body->GetPosition().x * PTM_RATIO, body->GetPosition().y * PTM_RATIO);
    return getReadyPos(1);
}

bool CircleMapLayer::isFiringAim(const engine::Vec2& t) const {
    if (!readyBubble) return false;
    const engine::Vec2 l = readyBubblePoint();
    const float dx = l.x - t.x, dy = l.y - t.y;
    const float dist = std::sqrt(dx * dx + dy * dy);
    if (dist <= 0.f) return false;
    return std::fabs(dx) / dist < AIM_STEEPNESS_LIMIT && dy < 0.f && t.y > getReadyPos(1).y + 50.f;
}

void CircleMapLayer::aimAt(const engine::Vec2& t) {
    if (!readyBubble) return;
    const engine::Vec2 l = readyBubblePoint();
    const float dx = l.x - t.x, dy = l.y - t.y;
    const float dist = std::sqrt(dx * dx + dy * dy);
    const bool valid = dist > 0.f && std::fabs(dx) / dist <= AIM_STEEPNESS_LIMIT && dy <= 0.f;
    aimLine->setCuePoint(t);
    aimLine->setDrawing(true);
    if (!valid) aimLine->setDrawing(false);
}

void CircleMapLayer::skipOpeningScroll() {
    engine::Director* director = engine::Director::getInstance();
    if (director->isRunningAhead()) return;
    // The rest of the scroll, frame by frame as it would have run, at once (no tall level takes
    // half a minute).
    engine::RefPtr<CircleMapLayer> self(this);
    director->runAhead([self]() { return self->getParent() && !self->boardReady; }, 60 * 30);
}

bool CircleMapLayer::onTouchBegan(engine::Touch* touch) {
    if (!touchIsFirstFinger(touch)) return false;
    m_touchDown = true;
    const engine::Vec2 t = convertTouchToBoard(touch->getLocation());
    if (!movePlan->introDone) {
        movePlan->step *= 5.5f; // a touch speeds the opening scroll up
        skipOpeningScroll();
        m_touchSkipped = true; // this finger neither aims nor fires
    }
    if (boardReady && !isLauncherBusy() && readyBubble && touchEnabled) {
        if (!(movePlan->scrolling && anyMoving)) aimAt(t);
    }
    return true;
}

void CircleMapLayer::onTouchMoved(engine::Touch* touch) {
    if (!touchIsFirstFinger(touch) || m_touchSkipped) return;
    if (!boardReady || isLauncherBusy() || !readyBubble || !touchEnabled) return;
    const engine::Vec2 t = convertTouchToBoard(touch->getLocation());
    if (t.y < getReadyPos(1).y + 30.f) return;
    aimAt(t);
}

void CircleMapLayer::onTouchEnded(engine::Touch* touch) {
    if (!touchIsFirstFinger(touch)) return;
    m_touchDown = false;
    const engine::Vec2 t = convertTouchToBoard(touch->getLocation());
    movePlan->step = MovePlanLayer::BASE_STEP;
    aimLine->setDrawing(false);
    if (m_touchSkipped) {
        m_touchSkipped = false; // the tap that skipped the opening scroll
        return;
    }
    if (!readyBubble || !boardReady || isLauncherBusy() || !touchEnabled) return;
    if (movePlan->scrolling) return;
    if (fireAt(t)) return;

    // A tap on the launcher base swaps the two ready bubbles.
    const engine::Rect base = launcherSprite->getBoundingBox();
    const bool inside = t.x > base.getMinX() && t.x < base.getMaxX() && t.y > base.getMinY() && t.y < base.getMaxY();
    if (inside) swapReadyBubbles();
}

bool CircleMapLayer::canAim() const {
    return readyBubble && boardReady && !isLauncherBusy() && touchEnabled && !m_touchDown &&
           !(movePlan->scrolling && anyMoving);
}

void CircleMapLayer::hideAim() { aimLine->setDrawing(false); }

bool CircleMapLayer::fireAt(const engine::Vec2& t) {
    if (!readyBubble || !boardReady || isLauncherBusy() || !touchEnabled || movePlan->scrolling) return false;
    BoardHost* host = getBoardHost();
    Circles* b = readyBubble.get();
    if (!(isFiringAim(t) && !b->getIsMoving() && !levelComplete && !host->isGameWin() &&
          host->getLaveBubbleNum() > 0))
        return false;
    aimLine->setDrawing(false);
    b2Body* body = b->GetBody();
    b->playStatic();
    b->removeJoint();
    b->playMoving();
    b->setIsMoving(true);
    if (body) {
        body->SetAwake(true);
        const engine::Vec2 l(body->GetPosition().x * PTM_RATIO, body->GetPosition().y * PTM_RATIO);
        const float a = std::atan2(l.y - t.y, l.x - t.x);
        body->SetLinearVelocity(b2Vec2(-std::cos(a) * SHOT_SPEED, -std::sin(a) * SHOT_SPEED));
    }
    b->setIsShootBubble(true);
    shotBubble = b;
    host->reduceBubble(1);
    if (host->getLaveBubbleNum() == 0) removeProb->checkGameOver();
    createReadyBubble();
    // Normally full since the last landing; a kind short of one reload's need is made up now.
    readyStock.topUp(ReadyBubbleStock::PER_RELOAD);
    return true;
}

bool CircleMapLayer::swapReadyBubbles() {
    if (!readyBubble || !boardReady || isLauncherBusy() || !touchEnabled || movePlan->scrolling) return false;
    BoardHost* host = getBoardHost();
    Circles* b = readyBubble.get();
    if (!b->getIsCaiQiu() && !b->getIsHuoQiu() && !b->getIsZhaDan() && !levelComplete &&
        host->getLaveBubbleNum() > 0 && host->getGainGoalNum() < host->getGoalNumber() && host->isAcceptInput() &&
        b->getRowIndex() == -1 && b->getColumnIndex() == -1) {
        exchangeReadyBubble();
        return true;
    }
    return false;
}

void CircleMapLayer::onTouchCancelled(engine::Touch* touch) {
    if (!touchIsFirstFinger(touch)) return;
    m_touchDown = false;
    m_touchSkipped = false;
    movePlan->step = MovePlanLayer::BASE_STEP;
    aimLine->setDrawing(false);
}
