// Named physics shapes read from shape property lists, attached to bodies on request.
//
// A shape file is a property list:
//   metadata / format     1
//   metadata / ptm_ratio  points per metre of every length in the file
//   bodies / <name>       anchorpoint "{x,y}" and fixtures, each with its filter, material,
//                         sensor flag, optional userdataCbValue and either "POLYGON" polygons
//                         (arrays of "{x,y}" vertices, points from the body origin) or a
//                         "CIRCLE" with radius and position
// The cache keeps every shape loaded in this run, in metres; a shape loaded again under the
// same name replaces the older one. Bodies are the caller's: the cache only adds fixtures.
#pragma once

#include <box2d/box2d.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Types.h"

class GB2ShapeCache {
public:
    // One fixture to create: the definition with its own shape (polygon or circle, metres).
    struct FixtureDef {
        b2FixtureDef fixture;
        std::unique_ptr<b2Shape> shape;
        int callbackData = 0;  // "userdataCbValue", kept but never applied to the fixture
    };
    struct BodyDef {
        std::vector<FixtureDef> fixtures;  // in file order, one per polygon or circle
        engine::Vec2 anchorPoint;          // as read, normalised
    };

    static GB2ShapeCache* sharedGB2ShapeCache();

    // Loads `plist` (an asset name or a path) and adds all of its shapes. A missing or broken
    // file, an unknown fixture type or a polygon Box2D cannot take logs and is skipped.
    void addShapesWithFile(const std::string& plist);

    // Creates on `body`, in file order, the fixtures of shape `name`; none for an unknown name.
    void addFixturesToBody(b2Body* body, const std::string& name) const;

    engine::Vec2 anchorPointForShape(const std::string& name) const;
    bool hasShape(const std::string& name) const { return shapes_.count(name) != 0; }
    const BodyDef* shape(const std::string& name) const;
    float ptmRatio() const { return ptmRatio_; }

private:
    GB2ShapeCache() = default;

    std::map<std::string, BodyDef> shapes_;
    float ptmRatio_ = 32;
};
