#include "Classes/levels/GB2ShapeCache.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"
#include "engine/data/PropertyList.h"
#include "engine/data/Value.h"

namespace {

// Shape-file problems are logged in the assertion style and loading goes on.
void ShapeAssert(const char* message) { engine::log("Assert failed: %s", message); }

const engine::Value& Entry(const engine::ValueMap& map, std::string_view key) {
    static const engine::Value kNone;
    const engine::Value* value = map.find(key);
    return value != nullptr ? *value : kNone;
}

// Box2D needs 3 to 8 vertices that span an area; anything else it would replace by a 1 m box.
bool PolygonBox2DAccepts(const std::vector<b2Vec2>& vertices) {
    if (vertices.size() < 3 || vertices.size() > static_cast<size_t>(b2_maxPolygonVertices)) return false;
    double area2 = 0;
    for (size_t i = 0; i < vertices.size(); ++i) {
        const b2Vec2& a = vertices[i];
        const b2Vec2& b = vertices[(i + 1) % vertices.size()];
        area2 += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return std::abs(area2) / 2 > 4.0 * b2_linearSlop * b2_linearSlop;
}

}  // namespace

GB2ShapeCache* GB2ShapeCache::sharedGB2ShapeCache() {
    static GB2ShapeCache* cache = new GB2ShapeCache();  // lives for the whole run
    return cache;
}

void GB2ShapeCache::addShapesWithFile(const std::string& plist) {
    if (!engine::FileUtils::shared().isFileExist(plist)) {
        ShapeAssert("Shape-file not found");
        return;
    }
    engine::ValueMap dict = engine::readDictionary(plist);
    if (dict.empty()) {
        ShapeAssert("plist file empty or not existing");
        return;
    }
    const engine::Value& metadata = Entry(dict, "metadata");
    if (!metadata.isMap()) {
        ShapeAssert("Shape-file has no metadata");
        return;
    }
    int format = Entry(metadata.asMap(), "format").asInt();
    float ratio = Entry(metadata.asMap(), "ptm_ratio").asFloat();
    // Every length is divided by the ratio: without a usable one nothing in the file means anything.
    if (!(ratio > 0) || !std::isfinite(ratio)) {
        ShapeAssert("Shape-file has no usable ptm_ratio");
        return;
    }
    ptmRatio_ = ratio;
    engine::log("ptmRatio = %f", ptmRatio_);
    if (format != 1) ShapeAssert("Format not supported");

    const engine::Value& bodies = Entry(dict, "bodies");
    if (!bodies.isMap()) return;
    auto toMetres = [this](engine::Vec2 p) { return b2Vec2(p.x / ptmRatio_, p.y / ptmRatio_); };

    for (const auto& [name, bodyValue] : bodies.asMap()) {
        if (!bodyValue.isMap()) continue;
        const engine::ValueMap& body = bodyValue.asMap();
        BodyDef def;
        def.anchorPoint = Entry(body, "anchorpoint").asPoint();
        const engine::Value& fixtures = Entry(body, "fixtures");
        if (fixtures.isVector()) {
            for (const engine::Value& fixtureValue : fixtures.asVector()) {
                if (!fixtureValue.isMap()) continue;
                const engine::ValueMap& fx = fixtureValue.asMap();
                b2FixtureDef base;
                base.filter.categoryBits = static_cast<uint16>(Entry(fx, "filter_categoryBits").asInt());
                base.filter.maskBits = static_cast<uint16>(Entry(fx, "filter_maskBits").asInt());
                base.filter.groupIndex = static_cast<int16>(Entry(fx, "filter_groupIndex").asInt());
                base.friction = Entry(fx, "friction").asFloat();
                base.density = Entry(fx, "density").asFloat();
                base.restitution = Entry(fx, "restitution").asFloat();
                base.isSensor = Entry(fx, "isSensor").asInt() != 0;
                int callback = Entry(fx, "userdataCbValue").asInt();

                std::string type = Entry(fx, "fixture_type").asString();
                if (type == "POLYGON") {
                    const engine::Value& polygons = Entry(fx, "polygons");
                    if (!polygons.isVector()) continue;
                    for (const engine::Value& polygon : polygons.asVector()) {
                        if (!polygon.isVector()) continue;
                        std::vector<b2Vec2> vertices;
                        for (const engine::Value& point : polygon.asVector()) vertices.push_back(toMetres(point.asPoint()));
                        if (!PolygonBox2DAccepts(vertices)) {
                            engine::log("Shape %s: a polygon of %zu vertices cannot be a Box2D polygon; skipped",
                                        name.c_str(), vertices.size());
                            continue;
                        }
                        auto shape = std::make_unique<b2PolygonShape>();
                        shape->Set(vertices.data(), static_cast<int32>(vertices.size()));
                        FixtureDef& out = def.fixtures.emplace_back();
                        out.fixture = base;
                        out.shape = std::move(shape);
                        out.callbackData = callback;
                    }
                } else if (type == "CIRCLE") {
                    const engine::Value& circle = Entry(fx, "circle");
                    if (!circle.isMap()) continue;
                    auto shape = std::make_unique<b2CircleShape>();
                    shape->m_radius = Entry(circle.asMap(), "radius").asFloat() / ptmRatio_;
                    shape->m_p = toMetres(Entry(circle.asMap(), "position").asPoint());
                    FixtureDef& out = def.fixtures.emplace_back();
                    out.fixture = base;
                    out.shape = std::move(shape);
                    out.callbackData = callback;
                } else {
                    ShapeAssert("Unknown fixtureType");
                }
            }
        }
        for (FixtureDef& f : def.fixtures) f.fixture.shape = f.shape.get();
        shapes_[name] = std::move(def);
    }
}

void GB2ShapeCache::addFixturesToBody(b2Body* body, const std::string& name) const {
    const BodyDef* def = shape(name);
    if (def == nullptr || body == nullptr) return;
    for (const FixtureDef& f : def->fixtures) body->CreateFixture(&f.fixture);
}

engine::Vec2 GB2ShapeCache::anchorPointForShape(const std::string& name) const {
    const BodyDef* def = shape(name);
    return def != nullptr ? def->anchorPoint : engine::Vec2{};
}

const GB2ShapeCache::BodyDef* GB2ShapeCache::shape(const std::string& name) const {
    auto it = shapes_.find(name);
    return it != shapes_.end() ? &it->second : nullptr;
}
