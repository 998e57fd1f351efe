/*
 * Builds a playable board for tests and lets them drive it and look inside it. A level description
 * becomes JSON in a temporary resource root, start() resets the Director and puts a recording
 * layer with its board into a running scene, and the tests then advance frames and send touches.
 * Calls from the board into its host land in the layer's list in call order, where tests look them
 * up by name. The Director is shared by the whole process, so one BoardGame at a time can be
 * alive.
 */
#include "BoardTestSupport.h"

#include <fstream>
#include <sstream>

#include <box2d/box2d.h>

#include "TestEnvironment.h"
#include "tools/assetgen/levels/BubbleLetters.h"
#include "app/SoleScene.h"
#include "board/CircleMapLayer.h"
#include "board/Circles.h"
#include "board/MovePlanLayer.h"
#include "engine/base/Clock.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/render/SdlRenderer.h"
#include "engine/storage/FileUtils.h"
#include "board/CollisionListener.h"
#include "rules/PhysicsDefs.h"

#include <filesystem>

namespace board_test {

// ---------------------------------------------------------------------------------------------

TestPlayLayer* TestPlayLayer::create(int level, b2World* world) {
    // The new layer's reference is given up on both paths: release() when setup fails,
    // autorelease() on success, so the caller gets a pointer it does not have to release.
    auto* l = new TestPlayLayer();
    if (!l->initWith(level, world)) {
        l->release();
        return nullptr;
    }
    l->autorelease();
    return l;
}

bool TestPlayLayer::initWith(int level, b2World* world) {
    if (!Layer::init()) return false;
    // The layer passes itself as the host, so the board may call back into it from here on, even
    // before the `board` member is assigned.
    board = CircleMapLayer::create(level, this, world);
    addChild(board);
    setTouchEnabled(true, 0, true);
    scheduleUpdate();
    return true;
}

// Frames and touches are handed straight to the board. The result of onTouchBegan is the board's
// own, so the board decides whether the touch is taken.
void TestPlayLayer::update(float dt) { board->update(dt); }
bool TestPlayLayer::onTouchBegan(engine::Touch* t) { return board->onTouchBegan(t); }
void TestPlayLayer::onTouchMoved(engine::Touch* t) { board->onTouchMoved(t); }
void TestPlayLayer::onTouchEnded(engine::Touch* t) { board->onTouchEnded(t); }
void TestPlayLayer::onTouchCancelled(engine::Touch* t) { board->onTouchCancelled(t); }

// Appends one entry stamped with the engine clock. The callers below add cell, key or point
// through calls.back(), so they must call this first and record nothing else in between.
void TestPlayLayer::record(const std::string& name, int value) {
    HostCall c;
    c.name = name;
    c.value = value;
    c.timeMs = static_cast<double>(engine::Clock::nowMs());
    calls.push_back(c);
}

void TestPlayLayer::reduceBubble(int n) {
    // getLaveBubbleNum() returns this counter, so the board sees the reduced number the next time
    // it asks.
    shotsLeft -= n;
    record("reduceBubble", n);
}

void TestPlayLayer::sureRemoveBubble(Circles* bubble) {
    record("sureRemoveBubble");
    // Cell and key are copied now, so a test can still compare them after the bubble has moved or
    // been destroyed.
    calls.back().cell = bubble->getRowCol();
    calls.back().key = bubble->getKey();
}

void TestPlayLayer::bubbleCutLoose(Circles* bubble) {
    record("bubbleCutLoose");
    calls.back().cell = bubble->getRowCol();
    calls.back().key = bubble->getKey();
}

void TestPlayLayer::showRemoveBubble(Circles* bubble) {
    record("showRemoveBubble");
    calls.back().cell = bubble->getRowCol();
    calls.back().key = bubble->getKey();
}

void TestPlayLayer::addScore(int points, const engine::Vec2& point, Circles* bubble) {
    record("addScore", points);
    calls.back().point = point;
    // Points may come without a bubble; the entry then keeps its default cell and an empty key.
    if (bubble) {
        calls.back().cell = bubble->getRowCol();
        calls.back().key = bubble->getKey();
    }
}

void TestPlayLayer::addBigScore(int points, const engine::Vec2& point) {
    record("addBigScore", points);
    calls.back().point = point;
}

int TestPlayLayer::count(const std::string& name) const {
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise; an unknown name simply counts 0.
    for (const auto& c : calls) n += c.name == name;
    return n;
}

std::vector<HostCall> TestPlayLayer::callsNamed(const std::string& name) const {
    std::vector<HostCall> out;
    for (const auto& c : calls)
        if (c.name == name) out.push_back(c);
    return out;
}

// ---------------------------------------------------------------------------------------------

std::string keyFor(char c) { return std::string(keyForBubbleLetter(c)); }

// Writes the level as text, with the row under "x" and the column under "y". For example, rows
// {"B.R"} with firstRow 2 give cells at (2, 0) and (2, 2). A non-empty rawJson is returned as it
// stands and the other fields are ignored.
std::string levelJson(const LevelDesc& desc) {
    if (!desc.rawJson.empty()) return desc.rawJson;
    std::ostringstream o;
    o << "{\n\"bubble\": [";
    bool first = true;
    // `first` is shared by the drawn rows and the extra cells, so commas stay right even when the
    // rows yield nothing.
    auto cell = [&](const std::string& key, int r, int c, int I, int C, const std::string& F) {
        o << (first ? "\n" : ",\n") << "  {\"key\": \"" << key << "\", \"x\": " << r << ", \"y\": " << c
          << ", \"T\": 0, \"I\": " << I << ", \"C\": " << C << ", \"F\": \"" << F << "\"}";
        first = false;
    };
    for (size_t i = 0; i < desc.rows.size(); ++i)
        for (size_t c = 0; c < desc.rows[i].size(); ++c) {
            const std::string key = keyFor(desc.rows[i][c]);
            // A character with an empty key writes no cell, but still uses up its column.
            if (!key.empty()) cell(key, desc.firstRow + static_cast<int>(i), static_cast<int>(c), 0, 0, "N");
        }
    // Extra cells are not checked against the rows; a cell named in both is written twice, the
    // extra one later.
    for (const auto& c : desc.cells) cell(c.key, c.row, c.col, c.I, c.C, c.F);
    o << "\n],\n\"tile\": [";
    for (size_t i = 0; i < desc.tiles.size(); ++i)
        o << (i ? ",\n" : "\n") << "  {\"key\": \"" << desc.tiles[i].key << "\", \"x\": " << desc.tiles[i].row
          << ", \"y\": " << desc.tiles[i].col << ", \"T\": 0}";
    o << "\n],\n\"ObjChance\": [";
    for (size_t i = 0; i < desc.chances.size(); ++i)
        o << (i ? ", " : "") << "{\"Key\": \"" << desc.chances[i] << "\", \"P\": 10}";
    o << "],\n\"Star\": {\"star1\": 100, \"star2\": 200, \"star3\": 300},\n";
    o << "\"LevelType\": {\"Type\": " << desc.type << ", \"Number\": " << desc.number << ", \"Key\": \""
      << desc.goalKey << "\"},\n\"BallNumber\": " << desc.balls;
    // The text goes in unquoted, so it has to be a complete JSON value.
    if (!desc.finish.empty()) o << ",\n\"Finish\": " << desc.finish;
    o << "\n}\n";
    return o.str();
}

void ensureContent() {
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    SoleScene::loadSharedContent();
}

// ---------------------------------------------------------------------------------------------

BoardGame::BoardGame(const LevelDesc& desc, int level, float screenHeight) {
    // The file has to exist before start() creates the layer. The ofstream is a temporary, so it
    // is flushed and closed at the end of its statement.
    root = quorbel_test::makeTempDir("quorbel-board");
    std::filesystem::create_directories(root + "/LeveMesag");
    std::ofstream(root + "/LeveMesag/Level_" + std::to_string(level) + ".json") << levelJson(desc);
    start(level, screenHeight);
}

BoardGame::BoardGame(int gameLevel, float screenHeight) {
    // No level file is written here; the temporary root stays empty and the level comes from the
    // default resource root.
    root = quorbel_test::makeTempDir("quorbel-board");
    start(gameLevel, screenHeight);
}

// The order matters: the reset comes first so that screen size and scene go to the fresh Director,
// and the resource roots are set before shared content and the level are loaded.
void BoardGame::start(int level, float screenHeight) {
    engine::Director::reset();
    engine::Director* d = engine::Director::getInstance();
    d->setFrameSize(720.f, screenHeight);
    // The design size stays 720 x 1280 whatever screenHeight is; only the frame size changes with
    // it.
    d->setDesignResolutionSize(720.f, 1280.f, engine::ResolutionPolicy::FixedWidth);
    engine::FileUtils::getInstance()->setResourceRoots({root, QUORBEL_DEFAULT_RESOURCE_ROOT});
    ensureContent();

    world = new b2World(b2Vec2(0.f, -15.f));
    world->SetAllowSleeping(true);
    world->SetContinuousPhysics(true);
    scene = engine::Scene::create();
    layer = TestPlayLayer::create(level, world);
    board = layer->board;
    scene->addChild(layer);
    d->runWithScene(scene);
}

BoardGame::~BoardGame() {
    engine::Director::reset(); // the board destroys the world with itself
    // Drops the temporary root, so later tests do not look for files in it.
    engine::FileUtils::getInstance()->setResourceRoots({QUORBEL_DEFAULT_RESOURCE_ROOT});
}

void BoardGame::frames(int n) {
    // The step is fixed, not measured, so 30 frames are half a second of game time however fast
    // the test runs.
    for (int i = 0; i < n; ++i) engine::Director::getInstance()->mainLoop(1.f / 60.f);
}

bool BoardGame::untilReady(int limit) {
    // A loaded bubble alone is not enough: a shot fired while the launcher is busy or the board
    // still scrolls would start from an unsettled state.
    return until([this]() { return board->isBoardReady() && board->launcher().getReadyBubble() && !board->launcher().isLauncherBusy() && !board->getMovePlan()->scrolling; }, limit);
}

void BoardGame::touchBegan(const engine::Vec2& p, int id) {
    engine::Director::getInstance()->getTouchDispatcher()->touchBegan(id, p);
}
void BoardGame::touchMoved(const engine::Vec2& p, int id) {
    engine::Director::getInstance()->getTouchDispatcher()->touchMoved(id, p);
}
void BoardGame::touchEnded(const engine::Vec2& p, int id) {
    engine::Director::getInstance()->getTouchDispatcher()->touchEnded(id, p);
}

void BoardGame::tap(const engine::Vec2& p, int id) {
    // No frame runs between the three phases, so the board gets the whole gesture before its next
    // update.
    touchBegan(p, id);
    touchMoved(p, id);
    touchEnded(p, id);
}

void BoardGame::fireAt(const engine::Vec2& target) { tap(target); }

bool BoardGame::shootAndSettle(const engine::Vec2& target, int limit) {
    fireAt(target);
    // Checked before any frame runs: without a flying bubble the gesture fired nothing, and
    // waiting would report a settled shot at once.
    if (!board->launcher().getShotBubble()) return false;
    return until([this]() { return !board->launcher().getShotBubble() && !board->launcher().isLauncherBusy(); }, limit);
}

bool BoardGame::screenshot(const std::string& path) {
    const engine::Size frame = engine::Director::getInstance()->getFrameSize();
    // Each picture gets its own renderer, sized to the frame rather than the design resolution. A
    // failed save also returns false.
    auto renderer = engine::SdlRenderer::createOffscreen(static_cast<int>(frame.width), static_cast<int>(frame.height));
    if (!renderer) return false;
    engine::Director::getInstance()->drawScene(*renderer);
    return renderer->saveScreenshot(path);
}

int BoardGame::bodyCount() const { return world ? world->GetBodyCount() : 0; }

int BoardGame::bubbleBodyCount() const {
    int n = 0;
    // Walks every body in the world and counts those whose node is a bubble, so walls and other
    // bodies are left out.
    for (b2Body* b = board->getWorld()->GetBodyList(); b; b = b->GetNext())
        n += CollisionListener::bubbleOf(CollisionListener::nodeOf(b)) != nullptr;
    return n;
}

int BoardGame::gridCount() const {
    int n = 0;
    for (int r = 0; r < GRID_ROW_COUNT; ++r)
        for (int c = 0; c < GRID_COL_COUNT; ++c) n += board->cells().getBubble(r, c) != nullptr;
    return n;
}

Circles* BoardGame::at(int row, int col) const { return board->cells().getBubble(row, col); }

} // namespace board_test
