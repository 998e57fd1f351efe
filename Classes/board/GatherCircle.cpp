/*
 * Builds the row of five jars below the field and looks after up to six fluff balls above them.
 * Init places each jar, its mouth and its tube at one shared point and gives jar and mouth static
 * bodies, so the layer must already have its world. playTubeBall answers a bubble that reaches a
 * jar. addMaoQiuBall and deleteMaoQiu share the slots array, where null means free and a ball's
 * level runs from 1 to 3.
 */
#include "board/GatherCircle.h"

#include <vector>

#include <box2d/box2d.h>

#include "board/BoardAnimation.h"
#include "board/BoardHost.h"
#include "board/CircleMapLayer.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/base/Random.h"
#include "engine/scene/Sprite.h"
#include "board/CollisionListener.h"
#include "rules/GB2ShapeCache.h"
#include "board/MaoQiuDown.h"
#include "rules/PhysicsDefs.h"

namespace {

// One row ties a jar to its mouth. Rows are found by position, so they must stay in jar tag order;
// mouth tags follow no such order (50001 goes with 50013). Each mouth's z is its jar's z plus
// 5000.
struct JarDef {
    int tag;
    const char* picture;
    const char* shape;
    int z;
    int mouthTag;
    const char* mouthPicture;
    const char* mouthShape;
    int mouthZ;
    int points;
};

// In tag order 50001..50005.
const JarDef JARS[GatherCircle::JAR_COUNT] = {
    {50001, "crash/jar_purple.png", "jar_purple", 3, 50013, "crash/jar_purple_collide.png", "jar_purple_collide", 5003, 1000},
    {50002, "crash/jar_gold.png", "jar_gold", 5, 50011, "crash/jar_gold_collide.png", "jar_gold_collide", 5005, 200},
    {50003, "crash/jar_green.png", "jar_green", 4, 50012, "crash/jar_green_collide.png", "jar_green_collide", 5004, 500},
    {50004, "crash/jar_green.png", "jar_green", 4, 50014, "crash/jar_green_collide.png", "jar_green_collide", 5004, 500},
    {50005, "crash/jar_gold.png", "jar_gold", 5, 50015, "crash/jar_gold_collide.png", "jar_gold_collide", 5005, 200},
};

// The index is the slot number handed to MaoQiuDown::create.
const engine::Vec2 SLOTS[GatherCircle::SLOT_COUNT] = {{100, 470}, {210, 420}, {250, 510},
                                                     {490, 420}, {560, 520}, {640, 430}};

// Converts the pixel position to world units with PTM_SCALE. The node goes into the body's user
// data, where CollisionListener reads its tag to recognise a jar or a mouth.
b2Body* staticBodyFor(b2World* world, engine::Node* node, const engine::Vec2& p, const char* shape) {
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position.Set(p.x * PTM_SCALE, p.y * PTM_SCALE);
    def.userData.pointer = reinterpret_cast<uintptr_t>(node);
    b2Body* body = world->CreateBody(&def);
    GB2ShapeCache::sharedGB2ShapeCache()->addFixturesToBody(body, shape);
    return body;
}

} // namespace

// Gives null when Init fails, so the caller has to check before adding the node.
GatherCircle* GatherCircle::create(CircleMapLayer* layer) {
    auto* g = new GatherCircle();
    if (!g->Init(layer)) {
        g->release();
        return nullptr;
    }
    g->autorelease();
    return g;
}

engine::Vec2 GatherCircle::slotPosition(int slot) {
    return (slot >= 0 && slot < SLOT_COUNT) ? SLOTS[slot] : engine::Vec2();
}

// Mouth tags such as 50013 match no row and give 0.
int GatherCircle::jarPoints(int jarTag) {
    for (const JarDef& j : JARS)
        if (j.tag == jarTag) return j.points;
    return 0;
}

// The result indexes jars, mouths, tubes and JARS alike, so tag 50003 has to give 2, the third
// row.
int GatherCircle::jarIndex(int jarTag) const {
    return isJarTag(jarTag) ? jarTag - TAG_JAR_FIRST : -1;
}

engine::Armature* GatherCircle::getTube(int jarTag) const {
    const int i = jarIndex(jarTag);
    return i >= 0 ? tubes[i] : nullptr;
}

bool GatherCircle::Init(CircleMapLayer* layer) {
    if (!Node::init()) return false;
    board = layer;
    world = layer->getWorld();

    // Sizes of the three jar pictures decide where the jars stand.
    engine::Sprite* probe[3] = {engine::Sprite::create("crash/jar_purple.png"),
                                engine::Sprite::create("crash/jar_green.png"),
                                engine::Sprite::create("crash/jar_gold.png")};
    // The probe sprites serve only to be measured; they are never added to a parent.
    const float wP = probe[0]->getContentSize().width;
    const float wG = probe[1]->getContentSize().width;
    const float wO = probe[2]->getContentSize().width;
    // A green picture 200 pixels high would give 100 + 160 = 260, which puts the purple jar at y =
    // 200.
    baseHeight = probe[1]->getContentSize().height / 2.f + 160.f;
    const float cx = layer->getPlayColumnCentre();
    const float h = baseHeight;
    // Must follow the order of JARS. With widths of 200 (purple), 160 (green) and 180 (gold), the
    // left green jar stands at cx - 170 and the left gold one at cx - 320: 10 and 20 pixels closer
    // to their inner neighbours than half widths alone would put them.
    const engine::Vec2 positions[JAR_COUNT] = {
        {cx, h - 60.f},                                  // 50001 purple, centre
        {cx - wP / 2.f - wG - wO / 2.f + 30.f, h - 45.f}, // 50002 gold, left
        {cx - wP / 2.f - wG / 2.f + 10.f, h - 45.f},     // 50003 green, left
        {cx + wP / 2.f + wG / 2.f - 10.f, h - 55.f},     // 50004 green, right
        {cx + wP / 2.f + wG + wO / 2.f - 30.f, h - 50.f}, // 50005 gold, right
    };

    GB2ShapeCache* shapes = GB2ShapeCache::sharedGB2ShapeCache();
    for (int i = 0; i < JAR_COUNT; ++i) {
        const JarDef& jarDef = JARS[i];
        const engine::Vec2 p = positions[i];

        engine::Sprite* jar = engine::Sprite::create(jarDef.picture);
        // The anchor comes from the shape file so that the picture lines up with the fixtures
        // built around the same point.
        jar->setAnchorPoint(shapes->anchorPointForShape(jarDef.shape));
        jar->setPosition(p);
        layer->addChild(jar, jarDef.z, jarDef.tag);
        staticBodyFor(world, jar, p, jarDef.shape);
        jars[i] = jar;

        engine::Sprite* mouth = engine::Sprite::create(jarDef.mouthPicture);
        mouth->setAnchorPoint(shapes->anchorPointForShape(jarDef.mouthShape));
        mouth->setPosition(p);
        layer->addChild(mouth, jarDef.mouthZ, jarDef.mouthTag);
        staticBodyFor(world, mouth, p, jarDef.mouthShape);
        mouths[i] = mouth;

        // The tube has neither body nor tag, so it takes no part in contacts and is reached
        // through the tubes array.
        engine::Armature* tube = engine::Armature::create("qev_tube");
        tube->setPosition(p);
        layer->addChild(tube, jarDef.z);
        tubes[i] = tube;
    }
    return true;
}

// The sound plays before the tag is checked, so a tag that is no jar's still sounds but moves no
// tube and scores nothing.
void GatherCircle::playTubeBall(int jarTag, int points) {
    BoardHost* host = board->getBoardHost();
    host->musicBubbleDownToBucket();
    const int i = jarIndex(jarTag);
    if (i < 0) return;
    engine::Armature* tube = tubes[i];
    // A tube already playing isn't restarted when bubbles drop in quick succession; each of them
    // still scores.
    if (tube && !tube->getAnimation()->isPlaying()) playMovement(tube, "qev_tube_emit");
    const engine::Vec2 at = (tube ? tube->getPosition() : jars[i]->getPosition()) + engine::Vec2(0.f, 30.f);
    if (points > 0) host->addBigScore(points, at);
}

// Tries three things in order: fill a random free slot, grow a level 1 ball, grow a level 2 ball.
// A yellow ball can therefore grow only when all slots are full and no blue one is left.
void GatherCircle::addMaoQiuBall() {
    std::vector<int> empty;
    for (int s = 0; s < SLOT_COUNT; ++s)
        if (!slots[s]) empty.push_back(s);
    if (!empty.empty()) {
        const int slot = empty[static_cast<size_t>(engine::Random::index(static_cast<int>(empty.size())))];
        MaoQiuDown* ball = MaoQiuDown::create(slot, board);
        addChild(ball);
        slots[slot] = ball;
        return;
    }
    std::vector<int> blue, yellow;
    for (int s = 0; s < SLOT_COUNT; ++s) {
        // No null test is needed, because this point is reached only when every slot holds a ball.
        if (slots[s]->getlevel() == 1) blue.push_back(s);
        else if (slots[s]->getlevel() == 2) yellow.push_back(s);
    }
    if (!blue.empty()) {
        MaoQiuDown* ball = slots[blue[static_cast<size_t>(engine::Random::index(static_cast<int>(blue.size())))]];
        const int p = engine::Random::index(100);
        if (p < 11) ball->changeToHong(); // 11 in 100 jump straight to red
        else ball->addLevel();
        return;
    }
    if (!yellow.empty()) {
        MaoQiuDown* ball = slots[yellow[static_cast<size_t>(engine::Random::index(static_cast<int>(yellow.size())))]];
        const int p = engine::Random::index(100);
        // The values 0 to 10 pass, 11 in 100; otherwise the call changes nothing.
        if (p <= 10) ball->addLevel();
    }
    // All six red: nothing.
}

// Looks from level 3 down and stops at the first level that has a ball. With levels 1, 3, none, 3,
// 2, 1 in slots 0 to 5, picked holds slots 1 and 3 and one of them is drawn at random.
void GatherCircle::deleteMaoQiu() {
    std::vector<int> picked;
    for (int level = 3; level >= 1 && picked.empty(); --level)
        for (int s = 0; s < SLOT_COUNT; ++s)
            if (slots[s] && slots[s]->getlevel() == level) picked.push_back(s);
    if (picked.empty()) return;
    // All picked balls share one level, so testing the first is enough.
    if (slots[picked.front()]->getlevel() == 3) board->getBoardHost()->musicMaoRemove();
    const int slot = picked[static_cast<size_t>(engine::Random::index(static_cast<int>(picked.size())))];
    MaoQiuDown* ball = slots[slot];
    // The queue is emptied first, while the ball is still there. Clearing the slot afterwards lets
    // addMaoQiuBall fill it again.
    removeMaoQiuCheck(ball);
    ball->removeMaoQiu();
    slots[slot] = nullptr;
}

// Empties the whole queue without looking for the ball's own records, so waiting touches on other
// fluff balls are dropped too.
void GatherCircle::removeMaoQiuCheck(MaoQiuDown*) {
    // No fluff record may outlive the body that is about to go.
    if (board->getListener()) board->getListener()->queue(CollisionListener::QUEUE_MAOQIU).clear();
}
