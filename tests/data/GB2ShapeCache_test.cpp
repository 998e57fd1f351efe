/*
 * Loads shape files through the shared shape cache, attaches the cached fixtures to real Box2D
 * bodies and compares what Box2D then reports. The fixture class points the resource roots at the
 * checked-in test data and empties the cache before a test, then destroys the cache and restores
 * the roots. Expected numbers are in metres, after the pixel-to-metre ratio has been applied. The
 * last test leaves the cache out and steps a world of its own to try the collision filter
 * constants.
 */
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include "data/ShellTestSupport.h"
#include "rules/GB2ShapeCache.h"
#include "rules/PhysicsDefs.h"

namespace {

// The shape fixtures live in tests/fixtures/data/shapes and are found as "shapes/<name>".
class ShapeCache : public ::testing::Test {
protected:
    void SetUp() override {
        // The roots belong to a process-wide object, so they are saved before being replaced;
        // otherwise later tests in the same program would search this directory.
        auto* files = engine::FileUtils::getInstance();
        m_roots = files->getResourceRoots();
        files->setResourceRoots({quorbel_test::fixturePath("data")});
        cache()->reset();
    }
    void TearDown() override {
        GB2ShapeCache::destroyInstance();
        engine::FileUtils::getInstance()->setResourceRoots(m_roots);
    }
    static GB2ShapeCache* cache() { return GB2ShapeCache::sharedGB2ShapeCache(); }

    // Owns every body and fixture made in a test and frees them with the test object, so nothing
    // here deletes a body.
    b2World world{b2Vec2(0.f, -15.f)};
    b2Body* makeBody(b2BodyType type = b2_staticBody, b2Vec2 at = b2Vec2(0.f, 0.f)) {
        b2BodyDef def;
        def.type = type;
        def.position = at;
        return world.CreateBody(&def);
    }
    static std::vector<b2Fixture*> fixturesOf(b2Body* body) {
        std::vector<b2Fixture*> out;
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) out.push_back(f);
        // After the reversal, indices follow creation order, which lets tests match fixture
        // positions to the order of entries in the shape.
        std::reverse(out.begin(), out.end()); // Box2D keeps the newest first
        return out;
    }

private:
    std::vector<std::string> m_roots;
};

TEST_F(ShapeCache, APolygonEntryWithThreePolygonsGivesThreeLikeFixtures) {
    ASSERT_TRUE(cache()->addShapesWithFile("shapes/jar_test.plist"));
    b2Body* body = makeBody();
    cache()->addFixturesToBody(body, "jar_test");
    const auto fixtures = fixturesOf(body);
    ASSERT_EQ(fixtures.size(), 4u); // three polygons, then the circle
    for (int i = 0; i < 3; ++i) {
        b2Fixture* f = fixtures[i];
        ASSERT_EQ(f->GetType(), b2Shape::e_polygon) << i;
        EXPECT_EQ(f->GetFilterData().categoryBits, 1) << i;
        EXPECT_EQ(f->GetFilterData().maskBits, 0xFFFF) << i;
        EXPECT_EQ(f->GetFilterData().groupIndex, -2) << i;
        EXPECT_FLOAT_EQ(f->GetFriction(), 0.3f) << i;
        EXPECT_FLOAT_EQ(f->GetDensity(), 2.5f) << i;
        EXPECT_FLOAT_EQ(f->GetRestitution(), 0.1f) << i;
        EXPECT_FALSE(f->IsSensor()) << i;
        // A polygon's radius is the thin skin Box2D puts around it, not a size from the file, so
        // the library's constant is the right value.
        EXPECT_FLOAT_EQ(f->GetShape()->m_radius, b2_polygonRadius) << i;
    }
    // The cast is sound only because the loop has asserted that indices 0 to 2 are polygons.
    auto* triangle = static_cast<b2PolygonShape*>(fixtures[2]->GetShape());
    EXPECT_EQ(triangle->m_count, 3);
    // The body sits unrotated at the origin, so world and shape coordinates agree: -24 / 32 =
    // -0.75 and 32 / 32 = 1.
    EXPECT_TRUE(fixtures[0]->TestPoint(b2Vec2(-0.75f, 1.f))); // (-24, 32) px inside the left wall
}

TEST_F(ShapeCache, ACircleIsScaledByTheFilesRatio) {
    ASSERT_TRUE(cache()->addShapesWithFile("shapes/jar_test.plist"));
    b2Body* body = makeBody();
    cache()->addFixturesToBody(body, "jar_test");
    // The circle was created last, so it is at the back. The pointer is copied out before the
    // temporary vector dies; the fixture itself stays with the body.
    b2Fixture* f = fixturesOf(body).back();
    ASSERT_EQ(f->GetType(), b2Shape::e_circle);
    auto* circle = static_cast<b2CircleShape*>(f->GetShape());
    // At 32 px per metre, a radius of 1 stands for 32 px and a centre at 0.5 for 16 px.
    EXPECT_FLOAT_EQ(circle->m_radius, 1.f);
    EXPECT_FLOAT_EQ(circle->m_p.x, 0.5f);
    EXPECT_FLOAT_EQ(circle->m_p.y, 0.f);
    EXPECT_TRUE(f->IsSensor());
    EXPECT_EQ(f->GetFilterData().categoryBits, CAT_LOOSE);
    EXPECT_EQ(f->GetFilterData().maskBits, MASK_NOT_BUBBLE);
    EXPECT_EQ(cache()->findShape("jar_test")->fixtures.back().callbackData, 7);
    const engine::Vec2 anchor = cache()->anchorPointForShape("jar_test");
    EXPECT_FLOAT_EQ(anchor.x, 0.5f);
    EXPECT_FLOAT_EQ(anchor.y, 0.25f);
}

TEST_F(ShapeCache, LoadingANameAgainReplacesItAndResetForgetsAll) {
    ASSERT_TRUE(cache()->addShapesWithFile("shapes/jar_test.plist"));
    ASSERT_TRUE(cache()->addShapesWithFile("shapes/jar_test_again.plist"));
    b2Body* body = makeBody();
    cache()->addFixturesToBody(body, "jar_test");
    const auto fixtures = fixturesOf(body);
    // Adding the second file's fixture to the four already cached would give 5; a single one shows
    // the old entry was replaced.
    ASSERT_EQ(fixtures.size(), 1u);
    EXPECT_FLOAT_EQ(fixtures[0]->GetShape()->m_radius, 1.f); // 10 px at 10 px per metre, read from a string
    EXPECT_FLOAT_EQ(cache()->anchorPointForShape("jar_test").y, 1.f);
    cache()->reset();
    EXPECT_FALSE(cache()->hasShape("jar_test"));
}

TEST_F(ShapeCache, UnknownNamesAddNothing) {
    b2Body* body = makeBody();
    cache()->addFixturesToBody(body, "gem");
    EXPECT_EQ(body->GetFixtureList(), nullptr);
    EXPECT_EQ(cache()->anchorPointForShape("gem"), engine::Vec2(0.f, 0.f));
    // Nothing is asserted after this call: it passes by returning without touching the null body.
    cache()->addFixturesToBody(nullptr, "gem");
}

TEST_F(ShapeCache, FaultyFilesAreReportedAsAssertLines) {
    struct Case {
        const char* file;
        const char* line;
    };
    const std::vector<Case> cases = {
        {"shapes/missing.plist", "Assert failed: Shape-file not found"},
        {"shapes/empty.plist", "Assert failed: plist file empty or not existing"},
        {"shapes/emptydict.plist", "Assert failed: plist file empty or not existing"},
        {"shapes/format2.plist", "Assert failed: Format not supported"},
    };
    for (const auto& c : cases) {
        // A new capture per case keeps the counts apart, so a line logged for one file can't
        // satisfy the next.
        shell_test::LogCapture log;
        EXPECT_FALSE(cache()->addShapesWithFile(c.file)) << c.file;
        EXPECT_EQ(log.count(c.line), 1) << c.file;
        EXPECT_EQ(log.count(c.file), 1) << c.file;
    }
    // None of the four failed loads may leave a partial shape behind.
    EXPECT_EQ(cache()->shapeCount(), 0u);
}

TEST_F(ShapeCache, BadFixturesAreSkippedAndTheGoodOnesKept) {
    shell_test::LogCapture log;
    // Loading still succeeds: three faulty fixtures cost one log line each, not the whole file.
    // Nine points exceed Box2D's usual limit of 8 per polygon.
    ASSERT_TRUE(cache()->addShapesWithFile("shapes/faulty.plist"));
    EXPECT_EQ(log.count("Assert failed: Unknown fixtureType"), 1);
    EXPECT_EQ(log.count("Assert failed: degenerate polygon"), 1);
    EXPECT_EQ(log.count("Assert failed: polygon of 9 points"), 1);
    // The body has to be dynamic for the mass check below, because Box2D reports a mass of 0 for
    // static bodies.
    b2Body* body = makeBody(b2_dynamicBody);
    cache()->addFixturesToBody(body, "faulty");
    const auto fixtures = fixturesOf(body);
    ASSERT_EQ(fixtures.size(), 1u); // only the proper triangle
    EXPECT_GT(body->GetMass(), 0.f);
}

// The filter values of the game: a falling bubble passes through bubbles in play but lands on
// the floor. Checked in a real world, not by restating the bit arithmetic.
TEST(PhysicsFilters, ALooseBubbleFallsThroughBubblesOntoTheFloor) {
    b2World world(b2Vec2(0.f, -15.f));
    auto addCircle = [&world](b2BodyType type, b2Vec2 at, uint16_t cat, uint16_t mask) {
        b2BodyDef def;
        def.type = type;
        def.position = at;
        b2Body* body = world.CreateBody(&def);
        b2CircleShape shape;
        shape.m_radius = 1.f;
        b2FixtureDef fd;
        fd.shape = &shape;
        fd.density = 1.2f;
        fd.filter.categoryBits = cat;
        fd.filter.maskBits = mask;
        // CreateFixture clones the shape, so the local shape and definition may go out of scope
        // when the lambda returns.
        body->CreateFixture(&fd);
        return body;
    };
    b2BodyDef floorDef;
    b2Body* floor = world.CreateBody(&floorDef);
    b2EdgeShape edge;
    edge.SetTwoSided(b2Vec2(-10.f, 0.f), b2Vec2(10.f, 0.f));
    b2FixtureDef floorFixture;
    floorFixture.shape = &edge;
    floorFixture.filter.categoryBits = CAT_SOLID;
    floorFixture.filter.maskBits = MASK_ALL;
    floor->CreateFixture(&floorFixture);

    addCircle(b2_staticBody, b2Vec2(0.f, 5.f), CAT_BUBBLE, MASK_ALL); // a bubble in play
    // With no group set, Box2D lets two fixtures collide only if each mask contains the other's
    // category. The loose bubble's mask alone therefore rules out contact, although the bubble in
    // play accepts everything.
    b2Body* loose = addCircle(b2_dynamicBody, b2Vec2(0.f, 10.f), CAT_LOOSE, MASK_NOT_BUBBLE);
    // The counter-check: the same drop with an in-play filter. At x = 3 this column is 1 m clear
    // of the first one, since both radii are 1.
    b2Body* inPlay = addCircle(b2_dynamicBody, b2Vec2(3.f, 10.f), CAT_BUBBLE, MASK_ALL);
    addCircle(b2_staticBody, b2Vec2(3.f, 5.f), CAT_BUBBLE, MASK_ALL);
    // 240 steps of 1/60 s make 4 s. Falling the 9 m from y = 10 to y = 1 takes about sqrt(2 * 9 /
    // 15) = 1.1 s, which leaves time to settle.
    for (int i = 0; i < 240; ++i) world.Step(1.f / 60.f, 12, 1);
    EXPECT_NEAR(loose->GetPosition().y, 1.f, 0.05f); // resting on the floor, radius 1 m
    // Resting on the lower bubble puts the centre near 5 + 1 + 1 = 7; falling through would bring
    // it to about 1.
    EXPECT_GT(inPlay->GetPosition().y, 6.5f);        // stopped by the bubble below it
}

} // namespace
