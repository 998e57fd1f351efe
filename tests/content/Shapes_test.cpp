// The shape files through the game's shape cache, against their pictures and in a real Box2D
// world: the outlines lie on the pictures, jars are solid polygons, mouths are sensors, and a
// bubble dropped into a jar passes the mouth and lands on the jar body.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <cmath>

#include "ContentFiles.h"
#include "rules/GB2ShapeCache.h"
#include "rules/PhysicsDefs.h"

using namespace content_check;

namespace {

constexpr float kPtm = 32.f;

// Both tests call this on the one shared cache, so it is emptied before the files are added again.
// A file that fails to load is reported but does not stop the others.
GB2ShapeCache& loadedShapes() {
    GB2ShapeCache* cache = GB2ShapeCache::sharedGB2ShapeCache();
    cache->reset();
    for (const char* f : {"crash/bubble.plist", "crash/gem.plist", "crash/jar_gold.plist", "crash/jar_green.plist", "crash/jar_purple.plist",
                          "crash/jar_gold_collide.plist", "crash/jar_green_collide.plist", "crash/jar_purple_collide.plist"})
        EXPECT_TRUE(cache->addShapesWithFile(f)) << f;
    return *cache;
}

// Remembers the step at which the ball first met the mouth and the jar, with -1 for no contact.
// The simulation loop advances step itself, so the listener can read the current one during
// world.Step.
struct ContactLog : b2ContactListener {
    b2Body* ball = nullptr;
    b2Body* jar = nullptr;
    b2Body* mouth = nullptr;
    int mouthStep = -1, jarStep = -1, step = 0;
    void BeginContact(b2Contact* c) override {
        b2Body* a = c->GetFixtureA()->GetBody();
        b2Body* b = c->GetFixtureB()->GetBody();
        // Box2D gives no promise about which fixture comes first, so the ball is looked for on
        // both sides.
        if (a != ball && b != ball) return;
        b2Body* other = a == ball ? b : a;
        // Later contacts, such as bounces, must not overwrite the first one, because the test
        // compares the order of first contacts.
        if (other == mouth && mouthStep < 0) mouthStep = step;
        if (other == jar && jarStep < 0) jarStep = step;
    }
};

}  // namespace

TEST(ContentShapes, OutlinesLieOnTheirPictures) {
    GB2ShapeCache& cache = loadedShapes();
    struct Case {
        const char* body;
        const char* picture;
        bool sensor;
    };
    const Case cases[] = {{"jar_purple", "crash/jar_purple.png", false}, {"jar_green", "crash/jar_green.png", false}, {"jar_gold", "crash/jar_gold.png", false},
                          {"jar_purple_collide", "crash/jar_purple_collide.png", true}, {"jar_green_collide", "crash/jar_green_collide.png", true},
                          {"jar_gold_collide", "crash/jar_gold_collide.png", true}, {"gem", "qev_baoshi/baoshi_1.png", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        const GB2ShapeCache::BodyDef* def = cache.findShape(c.body);
        ASSERT_NE(def, nullptr);
        ASSERT_FALSE(def->fixtures.empty());
        int w = 0, h = 0;
        ASSERT_TRUE(pngSize(c.picture, w, h));
        // With the anchor in the middle, the body's origin is the centre of the picture. That is
        // why the extents below are compared with half the width and half the height.
        EXPECT_FLOAT_EQ(def->anchorPoint.x, 0.5f);
        EXPECT_FLOAT_EQ(def->anchorPoint.y, 0.5f);
        float maxX = 0, maxY = 0, maxR = 0;
        for (const auto& f : def->fixtures) {
            EXPECT_FALSE(f.isCircle) << "the listener relies on a jar being a polygon";
            EXPECT_EQ(f.def.isSensor, c.sensor);
            for (const b2Vec2& p : f.polygon) {
                // Outline points are in metres and kPtm turns them into pixels: a point at x = 1.5
                // lies 48 px from the centre. The sign is dropped, so each maximum covers both
                // sides.
                maxX = std::max(maxX, std::fabs(p.x * kPtm));
                maxY = std::max(maxY, std::fabs(p.y * kPtm));
                maxR = std::max(maxR, std::hypot(p.x * kPtm, p.y * kPtm));
            }
        }
        EXPECT_LE(maxX, w / 2.f) << "outline wider than the picture";
        EXPECT_LE(maxY, h / 2.f) << "outline taller than the picture";
        if (std::string(c.body) == "gem") {
            // The gem's body is its drawn octagon: it fills the picture but leaves the ring of
            // bubbles two cells out (130 px away, radius 32) untouched.
            EXPECT_GT(maxX, w * 0.4f);
            // The corner farthest from the centre has to stay below 98 px.
            EXPECT_LT(maxR, 130.f - 32.f);
            EXPECT_EQ(def->fixtures.front().def.filter.categoryBits, 2) << "a gem is a bubble body";
        } else {
            // Category 4 is what the falling bubble in the next test carries. Box2D's default
            // filter needs each side's mask to accept the other's category, so without bit 4 in
            // the jar's mask the bubble would pass straight through.
            EXPECT_EQ(def->fixtures.front().def.filter.categoryBits & 4, 0) << "jars must not be loose bodies";
            EXPECT_NE(def->fixtures.front().def.filter.maskBits & 4, 0) << "jars must meet falling bubbles";
        }
    }
}

TEST(ContentShapes, ABubbleDroppedIntoAJarPassesTheMouthThenLandsOnTheJar) {
    GB2ShapeCache& cache = loadedShapes();
    for (const char* jarName : {"jar_purple", "jar_green", "jar_gold"}) {
        SCOPED_TRACE(jarName);
        b2World world(b2Vec2(0.f, -15.f));
        ContactLog log;
        world.SetContactListener(&log);
        b2BodyDef staticDef;
        staticDef.position.Set(0.f, 0.f);
        // Jar and mouth are separate bodies at the same origin, because the listener tells them
        // apart by body.
        log.jar = world.CreateBody(&staticDef);
        cache.addFixturesToBody(log.jar, jarName);
        log.mouth = world.CreateBody(&staticDef);
        cache.addFixturesToBody(log.mouth, std::string(jarName) + "_collide");
        ASSERT_NE(log.jar->GetFixtureList(), nullptr);
        ASSERT_NE(log.mouth->GetFixtureList(), nullptr);
        // A falling bubble: full body (radius 1 m), loose category, from 4 m above the jar.
        b2BodyDef ballDef;
        ballDef.type = b2_dynamicBody;
        // Four metres are 128 px above the centre of the jar.
        ballDef.position.Set(0.f, 4.f);
        log.ball = world.CreateBody(&ballDef);
        b2CircleShape circle;
        circle.m_radius = 1.f;
        b2FixtureDef fd;
        fd.shape = &circle;
        fd.density = 100.f;
        fd.friction = 10.8f;
        fd.restitution = 0.6f;
        fd.filter.categoryBits = 4;
        // All bits but 2, so a loose bubble does not collide with bodies of the bubble category,
        // which the gem has.
        fd.filter.maskBits = 0xFFFD;
        log.ball->CreateFixture(&fd);
        // 180 steps of 1/60 s simulate three seconds.
        for (log.step = 0; log.step < 180; ++log.step) world.Step(1.f / 60.f, VELOCITY_ITERATIONS, POSITION_ITERATIONS);
        EXPECT_GE(log.mouthStep, 0) << "the bubble never met the mouth";
        EXPECT_GE(log.jarStep, 0) << "the bubble never touched the jar body";
        // Equal steps are allowed, as both contacts may begin within one step.
        EXPECT_LE(log.mouthStep, log.jarStep) << "the mouth comes before the jar body";
        int w = 0, h = 0;
        ASSERT_TRUE(pngSize(std::string("crash/") + jarName + ".png", w, h));
        // The jar's centre is at the origin, so -h / 2 is the lower edge of its picture.
        EXPECT_GT(log.ball->GetPosition().y * kPtm, -h / 2.f) << "the bubble fell through the jar";
        EXPECT_LT(std::fabs(log.ball->GetPosition().x * kPtm), w / 2.f) << "the bubble bounced out of the jar";
    }
}
