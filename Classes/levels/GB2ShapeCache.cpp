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

// What Box2D takes without asserting, with room to spare: the game's own shapes reach 16 m
// from their body and weigh at most 2 kg per square metre.
constexpr double kMaxExtent = 1000;      // metres from the body origin
constexpr double kMaxDensity = 1000;     // kg / m^2
constexpr double kMaxFriction = 100;
constexpr double kMaxRestitution = 10;

bool FiniteWithin(double v, double limit) { return std::isfinite(v) && std::abs(v) <= limit; }

// Why Box2D cannot take the polygon as it is drawn, or nullptr when it can: 3 to 8 vertices,
// finite and within reach, winding once around a convex outline (Box2D would silently take
// the hull of anything else, which is not the shape drawn) that spans an area.
const char* PolygonProblem(const std::vector<b2Vec2>& vertices) {
    const size_t n = vertices.size();
    if (n < 3 || n > static_cast<size_t>(b2_maxPolygonVertices)) return "it needs 3 to 8 vertices";
    for (const b2Vec2& v : vertices)
        if (!FiniteWithin(v.x, kMaxExtent) || !FiniteWithin(v.y, kMaxExtent)) return "a vertex is out of reach";
    // In double and about the first vertex, so far-away shapes keep their precision.
    double area2 = 0, turning = 0;
    int left = 0, right = 0;
    const double tolerance = static_cast<double>(b2_linearSlop) * b2_linearSlop;
    for (size_t i = 0; i < n; ++i) {
        const b2Vec2& a = vertices[i];
        const b2Vec2& b = vertices[(i + 1) % n];
        const b2Vec2& c = vertices[(i + 2) % n];
        double ax = double(a.x) - vertices[0].x, ay = double(a.y) - vertices[0].y;
        double bx = double(b.x) - vertices[0].x, by = double(b.y) - vertices[0].y;
        area2 += ax * by - bx * ay;
        double e1x = double(b.x) - a.x, e1y = double(b.y) - a.y;
        double e2x = double(c.x) - b.x, e2y = double(c.y) - b.y;
        double cross = e1x * e2y - e1y * e2x;
        if (cross > tolerance) ++left;
        if (cross < -tolerance) ++right;
        turning += std::atan2(cross, e1x * e2x + e1y * e2y);
    }
    if (left > 0 && right > 0) return "it is not convex";
    // All turns one way but twice around (a star drawn in one stroke) is not convex either.
    if (std::abs(std::abs(turning) - 2 * M_PI) > 0.01) return "it is not convex";
    if (std::abs(area2) / 2 <= 4.0 * tolerance) return "it spans no area";
    return nullptr;
}

// Why the fixture's material cannot be used, or nullptr.
const char* MaterialProblem(const b2FixtureDef& f) {
    if (!std::isfinite(f.density) || f.density < 0 || f.density > kMaxDensity) return "density";
    if (!std::isfinite(f.friction) || f.friction < 0 || f.friction > kMaxFriction) return "friction";
    if (!std::isfinite(f.restitution) || f.restitution < 0 || f.restitution > kMaxRestitution) return "restitution";
    return nullptr;
}

// A body's turning inertia is its fixtures' inertia about the body origin less mass times the
// squared distance of their centre, in floats: for a small heavy shape far from the origin that
// difference is lost to rounding, comes out zero or negative, and Box2D asserts. Such a shape
// must keep a clear margin.
bool InertiaSurvivesRounding(const b2Shape& shape, float density) {
    if (density <= 0) return true;
    b2MassData mass;
    shape.ComputeMass(&mass, density);
    double aboutCentre = double(mass.I) - double(mass.mass) * b2Dot(mass.center, mass.center);
    return std::isfinite(mass.I) && mass.mass > 0 && aboutCentre > 1e-4 * std::abs(double(mass.I));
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
                if (const char* problem = MaterialProblem(base)) {
                    engine::log("Shape %s: a fixture's %s cannot be used; skipped", name.c_str(), problem);
                    continue;
                }

                std::string type = Entry(fx, "fixture_type").asString();
                if (type == "POLYGON") {
                    const engine::Value& polygons = Entry(fx, "polygons");
                    if (!polygons.isVector()) continue;
                    for (const engine::Value& polygon : polygons.asVector()) {
                        if (!polygon.isVector()) continue;
                        std::vector<b2Vec2> vertices;
                        for (const engine::Value& point : polygon.asVector()) vertices.push_back(toMetres(point.asPoint()));
                        if (const char* problem = PolygonProblem(vertices)) {
                            engine::log("Shape %s: a polygon of %zu vertices cannot be a Box2D polygon (%s); skipped",
                                        name.c_str(), vertices.size(), problem);
                            continue;
                        }
                        auto shape = std::make_unique<b2PolygonShape>();
                        shape->Set(vertices.data(), static_cast<int32>(vertices.size()));
                        if (!InertiaSurvivesRounding(*shape, base.density)) {
                            engine::log("Shape %s: a polygon too small for its distance from the body; skipped",
                                        name.c_str());
                            continue;
                        }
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
                    if (!(shape->m_radius > b2_linearSlop) || !FiniteWithin(shape->m_radius, kMaxExtent) ||
                        !FiniteWithin(shape->m_p.x, kMaxExtent) || !FiniteWithin(shape->m_p.y, kMaxExtent)) {
                        engine::log("Shape %s: a circle of radius %g cannot be a Box2D circle; skipped", name.c_str(),
                                    static_cast<double>(shape->m_radius));
                        continue;
                    }
                    if (!InertiaSurvivesRounding(*shape, base.density)) {
                        engine::log("Shape %s: a circle too small for its distance from the body; skipped", name.c_str());
                        continue;
                    }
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
