// Shape files as the levels load them: every shape the cache takes is put on a moving body of
// a world that then runs for a moment, as a level's car and items do.
#include <box2d/box2d.h>

#include "Classes/levels/GB2ShapeCache.h"
#include "engine/data/PropertyList.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::folder();
    std::string path = fuzzsupport::writeInput("shapes.plist", fuzzsupport::bytes(data, size));
    GB2ShapeCache* cache = GB2ShapeCache::sharedGB2ShapeCache();
    cache->addShapesWithFile(path);
    engine::ValueMap file = engine::readDictionary(path);
    b2World world(b2Vec2(0, -10));
    b2BodyDef ground;
    b2Body* road = world.CreateBody(&ground);
    b2PolygonShape floor;
    floor.SetAsBox(50, 1, b2Vec2(0, -2), 0);
    road->CreateFixture(&floor, 0);
    int bodies = 0;
    for (const auto& [name, body] : file.at("bodies").asMap()) {
        if (!cache->hasShape(name) || ++bodies > 16) continue;
        for (b2BodyType type : {b2_staticBody, b2_dynamicBody}) {
            b2BodyDef def;
            def.type = type;
            b2Body* made = world.CreateBody(&def);
            cache->addFixturesToBody(made, name);
        }
    }
    for (int step = 0; step < 10; ++step) world.Step(1.0f / 60.0f, 8, 3);
    return 0;
}
