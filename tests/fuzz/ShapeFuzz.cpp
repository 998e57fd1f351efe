// Shape files: every body read is given to a dynamic and a static Box2D body in a real world,
// which is stepped, so anything Box2D asserts on shows.
#include <box2d/box2d.h>

#include "FuzzTarget.h"
#include "rules/GB2ShapeCache.h"
#include "rules/PhysicsDefs.h"

QUORBEL_FUZZ_TARGET(shapes) {
    quorbel_fuzz::setUpOnce();
    GB2ShapeCache* cache = GB2ShapeCache::sharedGB2ShapeCache();
    cache->reset();
    if (!cache->addShapesWithText(quorbel_fuzz::text(data, size), "crash/fuzz.plist")) return 0;
    b2World world(b2Vec2(0.f, -15.f));
    for (const std::string& name : cache->shapeNames()) {
        for (b2BodyType type : {b2_dynamicBody, b2_staticBody}) {
            b2BodyDef def;
            def.type = type;
            def.position.Set(5.f, 5.f);
            cache->addFixturesToBody(world.CreateBody(&def), name);
        }
        (void)cache->anchorPointForShape(name);
    }
    for (int i = 0; i < 5; ++i) world.Step(1.f / 60.f, VELOCITY_ITERATIONS, POSITION_ITERATIONS);
    return 0;
}
