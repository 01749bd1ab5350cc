// Checks of the driving levels' generated files: the shape files load and carry exactly the
// shapes the levels ask for, every polygon is one the physics engine accepts, the road bodies
// lie on the road pictures' top edge, the pictures have the sizes the scenes rely on, and the
// loose items of the levels' layouts do not overlap where they start. (Whether every car gets
// to the finish is proven on the game's own level world, in the game tests.)
#include <box2d/box2d.h>
#include <cairo.h>
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Classes/levels/LevelLayout.h"

namespace {

const std::string kRoot = TAVROLUX_ASSET_ROOT;
constexpr double kPtm = 32;

struct P {
    double x, y;
};

struct Fixture {
    std::vector<std::vector<P>> polygons;
    std::vector<std::pair<P, double>> circles;
    double friction = 0, density = 0, restitution = 0;
    int category = 0, mask = 0, group = 0, sensor = 0;
};

struct Shape {
    P anchor{0, 0};
    std::vector<Fixture> fixtures;
};

struct ShapeFile {
    bool loaded = false;
    int format = 0;
    double ptm = 0;
    std::vector<std::string> order;
    std::map<std::string, Shape> shapes;
};

std::optional<P> parsePoint(const char* text) {
    P p;
    if (!text || std::sscanf(text, " {%lf , %lf}", &p.x, &p.y) != 2) return std::nullopt;
    return p;
}

// Value element following <key>name</key> inside a <dict>.
const tinyxml2::XMLElement* dictValue(const tinyxml2::XMLElement* dict, const std::string& name) {
    for (auto* e = dict ? dict->FirstChildElement("key") : nullptr; e; e = e->NextSiblingElement("key"))
        if (e->GetText() && name == e->GetText()) return e->NextSiblingElement();
    return nullptr;
}

double number(const tinyxml2::XMLElement* e) { return e && e->GetText() ? std::atof(e->GetText()) : -1e9; }

ShapeFile loadShapeFile(const std::string& name) {
    ShapeFile out;
    tinyxml2::XMLDocument doc;
    if (doc.LoadFile((kRoot + "/" + name).c_str()) != tinyxml2::XML_SUCCESS) return out;
    auto* plist = doc.FirstChildElement("plist");
    auto* root = plist ? plist->FirstChildElement("dict") : nullptr;
    auto* meta = dictValue(root, "metadata");
    auto* bodies = dictValue(root, "bodies");
    if (!meta || !bodies) return out;
    out.format = int(number(dictValue(meta, "format")));
    out.ptm = number(dictValue(meta, "ptm_ratio"));
    for (auto* key = bodies->FirstChildElement("key"); key; key = key->NextSiblingElement("key")) {
        Shape shape;
        auto* body = key->NextSiblingElement("dict");
        auto anchor = parsePoint(dictValue(body, "anchorpoint") ? dictValue(body, "anchorpoint")->GetText() : nullptr);
        if (!anchor) return out;
        shape.anchor = *anchor;
        auto* fixtures = dictValue(body, "fixtures");
        for (auto* f = fixtures ? fixtures->FirstChildElement("dict") : nullptr; f; f = f->NextSiblingElement("dict")) {
            Fixture fx;
            fx.friction = number(dictValue(f, "friction"));
            fx.density = number(dictValue(f, "density"));
            fx.restitution = number(dictValue(f, "restitution"));
            fx.category = int(number(dictValue(f, "filter_categoryBits")));
            fx.mask = int(number(dictValue(f, "filter_maskBits")));
            fx.group = int(number(dictValue(f, "filter_groupIndex")));
            fx.sensor = int(number(dictValue(f, "isSensor")));
            auto* type = dictValue(f, "fixture_type");
            std::string t = type && type->GetText() ? type->GetText() : "";
            if (t == "POLYGON") {
                auto* polys = dictValue(f, "polygons");
                for (auto* a = polys ? polys->FirstChildElement("array") : nullptr; a; a = a->NextSiblingElement("array")) {
                    std::vector<P> poly;
                    for (auto* s = a->FirstChildElement("string"); s; s = s->NextSiblingElement("string"))
                        if (auto p = parsePoint(s->GetText())) poly.push_back(*p);
                    fx.polygons.push_back(poly);
                }
            } else if (t == "CIRCLE") {
                auto* c = dictValue(f, "circle");
                auto pos = parsePoint(dictValue(c, "position") ? dictValue(c, "position")->GetText() : nullptr);
                if (!pos) return out;
                fx.circles.push_back({*pos, number(dictValue(c, "radius"))});
            } else {
                return out;
            }
            shape.fixtures.push_back(fx);
        }
        out.order.push_back(key->GetText());
        out.shapes[key->GetText()] = shape;
    }
    out.loaded = true;
    return out;
}

// Shape files the manifest names, each with the shape names listed under it.
std::map<std::string, std::vector<std::string>> manifestShapes() {
    std::ifstream in(std::string(TAVROLUX_SOURCE_DIR) + "/assets/manifest.txt");
    std::map<std::string, std::vector<std::string>> out;
    std::string line, current;
    while (std::getline(in, line)) {
        if (line.rfind("  shape: ", 0) == 0 && !current.empty()) {
            out[current].push_back(line.substr(9));
        } else if (!line.empty() && line[0] != ' ' && line[0] != '#') {
            std::string name = line.substr(0, line.find("  #"));
            current = name.size() > 6 && name.compare(name.size() - 6, 6, ".plist") == 0 ? name : "";
        }
    }
    return out;
}

const std::vector<std::string> kLevelShapeFiles{"Ph2_Lvl_Path_Phys.plist", "Lv2_Path_Objects.plist",
                                                 "Lv3_Path_Front.plist",    "Phase3_Path_Obj_list.plist",
                                                 "Phase4_Path.plist",       "Phase4_Path_Obj.plist"};

struct Picture {
    cairo_surface_t* s = nullptr;
    int w = 0, h = 0;
    explicit Picture(const std::string& name) {
        s = cairo_image_surface_create_from_png((kRoot + "/" + name).c_str());
        if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
            w = cairo_image_surface_get_width(s);
            h = cairo_image_surface_get_height(s);
        }
    }
    ~Picture() { cairo_surface_destroy(s); }
    bool ok() const { return w > 0; }
    // Alpha of the pixel at image column x, row y (top-left origin).
    int alpha(int x, int y) const {
        const unsigned char* d = cairo_image_surface_get_data(s);
        int stride = cairo_image_surface_get_stride(s);
        return (reinterpret_cast<const uint32_t*>(d + y * stride)[x] >> 24) & 0xff;
    }
};

// Width and height from a JPEG's frame header.
std::optional<std::pair<int, int>> jpegSize(const std::string& name) {
    std::ifstream in(kRoot + "/" + name, std::ios::binary);
    std::vector<unsigned char> d((std::istreambuf_iterator<char>(in)), {});
    for (size_t i = 2; i + 9 < d.size();) {
        if (d[i] != 0xFF) return std::nullopt;
        int marker = d[i + 1];
        int len = d[i + 2] << 8 | d[i + 3];
        if (marker >= 0xC0 && marker <= 0xC2) return std::make_pair(d[i + 7] << 8 | d[i + 8], d[i + 5] << 8 | d[i + 6]);
        i += 2 + len;
    }
    return std::nullopt;
}

double cross(P o, P a, P b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// ---- shape files --------------------------------------------------------------------------

TEST(LevelShapeFiles, LoadWithExactlyTheListedShapes) {
    auto listed = manifestShapes();
    for (const std::string& file : kLevelShapeFiles) {
        SCOPED_TRACE(file);
        ShapeFile sf = loadShapeFile(file);
        ASSERT_TRUE(sf.loaded);
        EXPECT_EQ(sf.format, 1);
        EXPECT_EQ(sf.ptm, 32);
        ASSERT_TRUE(listed.count(file));
        std::set<std::string> want(listed[file].begin(), listed[file].end());
        std::set<std::string> have(sf.order.begin(), sf.order.end());
        EXPECT_EQ(have, want);
        EXPECT_EQ(have.size(), sf.order.size()) << "a shape name appears twice";
    }
}

TEST(LevelShapeFiles, EveryPolygonIsConvexCounterClockwiseWithThreeToEightVertices) {
    for (const std::string& file : kLevelShapeFiles) {
        ShapeFile sf = loadShapeFile(file);
        ASSERT_TRUE(sf.loaded) << file;
        for (const auto& [name, shape] : sf.shapes) {
            ASSERT_FALSE(shape.fixtures.empty()) << name;
            for (const Fixture& f : shape.fixtures) {
                EXPECT_EQ(f.sensor, 0) << name;
                for (const auto& [c, r] : f.circles) EXPECT_GT(r, 2) << name;
                for (const auto& poly : f.polygons) {
                    ASSERT_GE(poly.size(), 3u) << name;
                    ASSERT_LE(poly.size(), 8u) << name;
                    double area2 = 0;
                    for (size_t i = 0; i < poly.size(); ++i) {
                        P a = poly[i], b = poly[(i + 1) % poly.size()], c = poly[(i + 2) % poly.size()];
                        EXPECT_GT(cross(a, b, c), 0) << name << ": not convex or clockwise at vertex " << i + 1;
                        area2 += a.x * b.y - b.x * a.y;
                    }
                    // Box2D rejects slivers; 4 square points is far above its tolerance.
                    EXPECT_GT(area2 / 2, 4.0) << name;
                }
            }
        }
    }
}

// The filters decide what the car's wheels and body touch; see the level code's forced filters.
TEST(LevelShapeFiles, FiltersLetTheWheelsTouchRoadsAndItems) {
    struct Case {
        std::string file, prefix;
        int group;
    };
    const std::vector<Case> cases{{"Ph2_Lvl_Path_Phys.plist", "", 0},   {"Lv3_Path_Front.plist", "", 1},
                                  {"Phase4_Path.plist", "", 1},         {"Phase3_Path_Obj_list.plist", "", 0},
                                  {"Phase4_Path_Obj.plist", "", 0},     {"Lv2_Path_Objects.plist", "", -1}};
    // The lifters also stop the car's frame (category 2); the loose things touch the ground and
    // one another but never the car.
    const std::set<std::string> lifters{"Lv2_Path-item_26", "Ph3_Item_18", "Ph4_Path_OBJ_10"};
    const std::set<std::string> loose{"Lv2_Path-item_2",  "Lv2_Path-item_3",  "Lv2_Path-item_4", "Lv2_Path-item_11",
                                      "Lv2_Path-item_12", "Lv2_Path-item_13", "Lv2_Path-item_14", "Lv2_Path-item_15",
                                      "Ph3_Item_2",       "Ph3_Item_11",      "Ph3_Item_12",      "Ph3_Item_14",
                                      "Ph3_Item_15",      "Ph3_Item_16",      "Ph3_Item_17",      "Ph3_Item_20",
                                      "Ph3_Item_21"};
    int faces = 0;
    for (const Case& c : cases) {
        ShapeFile sf = loadShapeFile(c.file);
        ASSERT_TRUE(sf.loaded);
        for (const auto& [name, shape] : sf.shapes) {
            int number = std::atoi(name.substr(name.rfind('_') + 1).c_str());
            // The first layout's bridge pieces lose their category to the level code; group 1
            // keeps the wheels on them.
            int group = c.group >= 0 ? c.group : (number >= 16 && number <= 24 ? 1 : 0);
            for (const Fixture& f : shape.fixtures) {
                SCOPED_TRACE(name);
                if (f.group == 1 && f.mask == 0xFFFB) {
                    // The high road's face beyond a lifter: frictionless, wheels and frame only.
                    EXPECT_EQ(f.category, 3);
                    EXPECT_EQ(f.friction, 0);
                    ++faces;
                    continue;
                }
                EXPECT_EQ(f.category, lifters.count(name) ? 3 : 1);
                EXPECT_EQ(f.mask, loose.count(name) ? 1 : 0xFFFF);
                EXPECT_EQ(f.group, group);
            }
        }
    }
    EXPECT_EQ(faces, 3);
}

// The second layout's lifter carries the first layout's lifter picture, so its body must be the
// same outline.
TEST(LevelShapeFiles, SecondLayoutLifterMatchesTheFirstLayoutLifter) {
    Shape a = loadShapeFile("Lv2_Path_Objects.plist").shapes["Lv2_Path-item_26"];
    Shape b = loadShapeFile("Phase3_Path_Obj_list.plist").shapes["Ph3_Item_18"];
    ASSERT_EQ(a.fixtures.size(), b.fixtures.size());
    ASSERT_FALSE(a.fixtures.empty());
    for (size_t i = 0; i < a.fixtures.size(); ++i) {
        ASSERT_EQ(a.fixtures[i].polygons.size(), b.fixtures[i].polygons.size());
        for (size_t k = 0; k < a.fixtures[i].polygons.size(); ++k) {
            const auto &pa = a.fixtures[i].polygons[k], &pb = b.fixtures[i].polygons[k];
            ASSERT_EQ(pa.size(), pb.size());
            for (size_t v = 0; v < pa.size(); ++v) {
                EXPECT_EQ(pa[v].x, pb[v].x);
                EXPECT_EQ(pa[v].y, pb[v].y);
            }
        }
    }
}

// ---- road pictures against road shapes -------------------------------------------------------

struct RoadSet {
    const char* shapeFile;
    const char* shapeName;  // with %d
    const char* dayPicture;
    const char* icePicture;
};

const std::vector<RoadSet> kRoads{
    {"Ph2_Lvl_Path_Phys.plist", "Ph2_BG_Front_%d", "Lv1_BG_Day_Road_%d.png", "Lv1_BG_Ice_Road_%d.png"},
    {"Lv3_Path_Front.plist", "Ph3_Bg_Front_%d", "Lv3_BG_Day_Road_%d.png", "Lv3_BG_Ice_Road_%d.png"},
    {"Phase4_Path.plist", "Lv4_BG_Day_Road_%d", "Lv4_BG_Day_Road_%d.png", "Lv4_BG_Ice_Road_%d.png"}};

std::string format(const char* pattern, int i) {
    char buf[96];
    std::snprintf(buf, sizeof buf, pattern, i);
    return buf;
}

// Highest point of the shape's polygons over picture column centre x (points from the
// picture's left edge, y up from its bottom), or nothing when no polygon covers it.
std::optional<double> shapeTop(const Shape& shape, double x, int w, int h) {
    std::optional<double> top;
    for (const Fixture& f : shape.fixtures)
        for (const auto& poly : f.polygons)
            for (size_t i = 0; i < poly.size(); ++i) {
                P a = poly[i], b = poly[(i + 1) % poly.size()];
                double ax = a.x + w / 2.0, bx = b.x + w / 2.0;
                if (ax == bx || x < std::min(ax, bx) || x > std::max(ax, bx)) continue;
                double y = a.y + (b.y - a.y) * (x - ax) / (bx - ax) + h / 2.0;
                if (!top || y > *top) top = y;
            }
    return top;
}

TEST(LevelRoads, ShapesLieOnThePicturesOpaqueTopEdge) {
    for (const RoadSet& set : kRoads) {
        ShapeFile sf = loadShapeFile(set.shapeFile);
        ASSERT_TRUE(sf.loaded) << set.shapeFile;
        for (int i = 1; i <= 10; ++i) {
            const Shape& shape = sf.shapes[format(set.shapeName, i)];
            for (const char* pattern : {set.dayPicture, set.icePicture}) {
                std::string name = format(pattern, i);
                Picture pic(name);
                ASSERT_TRUE(pic.ok()) << name;
                int mismatches = 0;
                for (int x = 0; x < pic.w; ++x) {
                    auto top = shapeTop(shape, x + 0.5, pic.w, pic.h);
                    int row = 0;
                    while (row < pic.h && pic.alpha(x, row) < 128) ++row;
                    if (!top) {
                        // Over a gap the picture is clear, except beside a wall's ink.
                        bool nearGround = shapeTop(shape, x - 2.5, pic.w, pic.h) || shapeTop(shape, x + 3.5, pic.w, pic.h);
                        if (!nearGround && row < pic.h) ++mismatches;
                        continue;
                    }
                    double edge = pic.h - row;
                    // Columns beside a vertical wall take the wall's top from either side.
                    bool besideWall = std::abs(shapeTop(shape, x - 1.5, pic.w, pic.h).value_or(-99) - *top) > 6 ||
                                      std::abs(shapeTop(shape, x + 2.5, pic.w, pic.h).value_or(-99) - *top) > 6;
                    if (std::abs(edge - *top) > 2 && !besideWall) {
                        if (++mismatches <= 3) ADD_FAILURE() << name << " column " << x << ": picture edge " << edge
                                                             << ", shape top " << *top;
                    }
                }
                EXPECT_EQ(mismatches, 0) << name;
            }
        }
    }
}

// Road surface of a layout at world x, read back from its shape file and picture heights.
class Ground {
public:
    explicit Ground(const RoadSet& set) : file_(loadShapeFile(set.shapeFile)) {
        for (int i = 1; i <= 10; ++i) {
            Picture pic(format(set.dayPicture, i));
            heights_.push_back(pic.h);
            shapes_.push_back(file_.shapes[format(set.shapeName, i)]);
        }
    }
    std::optional<double> at(double x) const {
        int i = std::clamp(int(x / 1024), 0, 9);
        return shapeTop(shapes_[i], x - 1024 * i, 1024, heights_[i]);
    }

private:
    ShapeFile file_;
    std::vector<int> heights_;
    std::vector<Shape> shapes_;
};

// Trees, gift boxes and houses are anchored at their base and drawn behind the road: the road's
// edge must be at the base or a few points above it, or they float or sink.
TEST(LevelRoads, SceneryStandsOnTheRoad) {
    struct Base {
        double x, y;
    };
    const std::vector<std::vector<Base>> bases{
        {{417, 238}, {1032, 229}, {1990, 251}, {2587, 207}, {3186, 250}, {3754, 153}, {4238, 241}, {4873, 212},
         {8312, 201}, {9337, 399}, {9103, 399}, {9598, 400}},
        {{1251, 210}, {2007, 223}, {2414, 14}, {3127, 258}, {3694, 123}, {4753, 193}, {4919, 205}, {8681, 395},
         {8926, 394}, {9103, 411}, {9598, 418}},
        {{1210, 224}, {2233, 212}, {2988, 236}, {4326, 249}, {4972, 148}, {5542, 233}, {6281, 208}, {9114, 424},
         {9598, 418}}};
    for (size_t level = 0; level < kRoads.size(); ++level) {
        Ground ground(kRoads[level]);
        for (const Base& b : bases[level]) {
            auto y = ground.at(b.x);
            ASSERT_TRUE(y) << kRoads[level].shapeFile << " no road under x " << b.x;
            EXPECT_GE(*y, b.y - 1) << kRoads[level].shapeFile << " at x " << b.x;
            EXPECT_LE(*y, b.y + 8) << kRoads[level].shapeFile << " at x " << b.x;
        }
        // The car starts at (512, 354) with its wheels' bottoms at 255..260: the road below must
        // be lower, so the car drops onto it.
        for (double x = 418; x <= 616; x += 4) EXPECT_LT(ground.at(x).value_or(0), 255) << x;
    }
    // The third layout's tree at (3593, -3) stands in the gap under the bridge.
    EXPECT_FALSE(Ground(kRoads[2]).at(3593));
}

// The lifter carries the car from the entry road to the exit road: its platform must meet the
// entry road at the bottom of its travel and the exit road at the top, with no road in its well.
TEST(LevelRoads, LifterMeetsTheRoadsAtBothEndsOfItsTravel) {
    struct Case {
        size_t road;
        const char* file;
        const char* shape;
        double x, start, top, bottom, step;
    };
    const std::vector<Case> cases{{0, "Lv2_Path_Objects.plist", "Lv2_Path-item_26", 8595, 0.25, 7.1875, 0, 0.1},
                                  {1, "Phase3_Path_Obj_list.plist", "Ph3_Item_18", 8312, 0.25, 7.03125, 0.53125, 0.1},
                                  {2, "Phase4_Path_Obj.plist", "Ph4_Path_OBJ_10", 8445, 6.75, 7.03125, 0.9375, 0.3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        ShapeFile sf = loadShapeFile(c.file);
        ASSERT_TRUE(sf.shapes.count(c.shape));
        double platform = -1e9, left = 1e9, right = -1e9;
        for (const Fixture& f : sf.shapes[c.shape].fixtures)
            for (const auto& poly : f.polygons)
                for (P p : poly) platform = std::max(platform, p.y), left = std::min(left, p.x), right = std::max(right, p.x);
        // The level moves the body by the step each frame and stops at the first value past a limit.
        double y = c.start;
        while (y < c.top) y += c.step;
        double highest = y;
        while (y > c.bottom) y -= c.step;
        double lowest = y;
        Ground ground(kRoads[c.road]);
        auto entry = ground.at(c.x + left - 2), exit = ground.at(c.x + right + 2);
        ASSERT_TRUE(entry && exit);
        EXPECT_NEAR(*entry, lowest * kPtm + platform, 3);
        EXPECT_NEAR(*exit, highest * kPtm + platform, 3);
        for (double x = c.x + left + 2; x < c.x + right - 2; x += 8) EXPECT_FALSE(ground.at(x)) << x;
    }
}

// ---- sizes the scenes rely on ------------------------------------------------------------------

TEST(LevelPictures, PiecesAre1024WideAndSwappedPairsMatch) {
    struct Set {
        const char* day;
        const char* ice;
        int count;
    };
    const std::vector<Set> sets{{"Lv1_BG_Day_Road_%d.png", "Lv1_BG_Ice_Road_%d.png", 10},
                                {"Lv1_BG_Day_Mountain_%d.png", "Lv1_BG_Ice_Mountain_%d.png", 10},
                                {"Lv3_BG_Day_Road_%d.png", "Lv3_BG_Ice_Road_%d.png", 10},
                                {"Lv3_BG_Day_Mountain_%d.png", "Lv3_BG_Ice_Mountain_%d.png", 9},
                                {"Lv4_BG_Day_Road_%d.png", "Lv4_BG_Ice_Road_%d.png", 10},
                                {"Lv4_BG_Day_Mountain_%d.png", "Lv4_BG_Ice_Mountain_%d.png", 10}};
    for (const Set& s : sets)
        for (int i = 1; i <= s.count; ++i) {
            Picture day(format(s.day, i)), ice(format(s.ice, i));
            ASSERT_TRUE(day.ok() && ice.ok()) << format(s.day, i);
            EXPECT_EQ(day.w, 1024) << format(s.day, i);
            EXPECT_EQ(ice.w, day.w) << format(s.ice, i);
            EXPECT_EQ(ice.h, day.h) << format(s.ice, i);
            EXPECT_LT(day.h, 768) << format(s.day, i);
            // Sky shows above mountains and roads: the top row is clear somewhere.
            int clear = 0;
            for (int x = 0; x < day.w; ++x) clear += day.alpha(x, 0) == 0;
            EXPECT_GT(clear, 0) << format(s.day, i);
        }
}

TEST(LevelPictures, SkiesFillTheScreenOpaquely) {
    for (const char* name : {"Lv1_BG_Day_Back_1.png", "Lv1_BG_Night_Back_1.png"}) {
        Picture pic(name);
        ASSERT_TRUE(pic.ok()) << name;
        EXPECT_EQ(pic.w, 1024);
        EXPECT_EQ(pic.h, 768);
        int translucent = 0;
        for (int y = 0; y < pic.h; y += 7)
            for (int x = 0; x < pic.w; x += 7) translucent += pic.alpha(x, y) != 255;
        EXPECT_EQ(translucent, 0) << name;
    }
    for (int i = 1; i <= 10; ++i) {
        auto size = jpegSize(format("Lv1_BG_Ice_Back_%d.jpg", i));
        ASSERT_TRUE(size) << i;
        EXPECT_EQ(*size, std::make_pair(1024, 768)) << i;
    }
}

TEST(LevelPictures, FixedSizesAndClearMiddleOfTheSunRing) {
    Picture car("Car_Move.png");
    EXPECT_EQ(car.w, 190);
    EXPECT_EQ(car.h, 132);
    Picture day("Ph2_house_1.png"), night("Ph2_house_2.png");
    ASSERT_TRUE(day.ok() && night.ok());
    EXPECT_EQ(day.w, night.w);
    EXPECT_EQ(day.h, night.h);
    Picture sun("Ph2_sun.png"), ring("Ph2_sun_Circle.png");
    ASSERT_TRUE(sun.ok() && ring.ok());
    EXPECT_LE(sun.h * 1.2 / 2, 768 - 649);
    EXPECT_GT(ring.w * 1.15, sun.w);
    // The ring turns over the sun: its middle (sun face) must stay clear.
    for (int dy = -40; dy <= 40; dy += 8)
        for (int dx = -40; dx <= 40; dx += 8) EXPECT_EQ(ring.alpha(ring.w / 2 + dx, ring.h / 2 + dy), 0);
    // The car's box starts 26 points above the road: the gift box must reach higher.
    Picture gift("Ph2_giftbox.png");
    EXPECT_GT(gift.h, 27);
}

// Sprites laid over the scenery need clear surroundings; the two houses swap places, so they
// share one outline.
TEST(LevelPictures, SpritesAreTransparentAroundAndHousesShareAnOutline) {
    std::vector<std::string> names{"Ph2_giftbox.png", "Ph2_house_1.png", "Ph2_house_2.png", "Ph3_moon.png",
                                   "Ph2_sun_Circle.png"};
    for (int k = 1; k <= 5; ++k) names.push_back(format("Ph2_BG_Back_Tree_%d.png", k));
    for (const std::string& name : names) {
        Picture pic(name);
        ASSERT_TRUE(pic.ok()) << name;
        EXPECT_EQ(pic.alpha(0, 0), 0) << name;
        EXPECT_EQ(pic.alpha(pic.w - 1, 0), 0) << name;
    }
    Picture day("Ph2_house_1.png"), night("Ph2_house_2.png");
    int differ = 0;
    for (int y = 0; y < day.h; ++y)
        for (int x = 0; x < day.w; ++x) differ += (day.alpha(x, y) > 128) != (night.alpha(x, y) > 128);
    EXPECT_LT(differ, day.w * day.h / 200);
}

// Every item polygon lies inside its picture (at the anchor the level uses), and the middle of
// each polygon is painted: a wrong anchor or a flipped axis moves shapes off their pictures.
TEST(LevelItems, ShapesSitOnTheirPictures) {
    struct Case {
        const char* file;
        const char* pattern;
    };
    const std::vector<Case> cases{{"Lv2_Path_Objects.plist", "Lv2_Path-item_%d"},
                                  {"Phase3_Path_Obj_list.plist", "Ph3_Item_%d"},
                                  {"Phase4_Path_Obj.plist", "Ph4_Path_OBJ_%d"}};
    for (const Case& c : cases) {
        ShapeFile sf = loadShapeFile(c.file);
        ASSERT_TRUE(sf.loaded);
        for (const auto& [name, shape] : sf.shapes) {
            // The second layout's lifter body carries the first layout's lifter picture.
            std::string picture = name == "Ph3_Item_18" ? "Lv2_Path-item_26.png" : name + ".png";
            Picture pic(picture);
            ASSERT_TRUE(pic.ok()) << picture;
            double scaleX = name == "Ph4_Path_OBJ_8" ? 1.1 : 1.0;  // that sprite is shown 1.1 wide
            double ox = shape.anchor.x * pic.w, oy = shape.anchor.y * pic.h;
            for (const Fixture& f : shape.fixtures) {
                std::vector<std::vector<P>> polys = f.polygons;
                for (const auto& [centre, r] : f.circles)
                    polys.push_back({{centre.x - r, centre.y}, {centre.x, centre.y - r}, {centre.x + r, centre.y},
                                     {centre.x, centre.y + r}});
                for (const auto& poly : polys) {
                    P mid{0, 0};
                    for (P p : poly) {
                        double px = p.x / scaleX + ox, py = p.y + oy;
                        EXPECT_GE(px, -1) << name;
                        EXPECT_LE(px, pic.w + 1) << name;
                        EXPECT_GE(py, -1) << name;
                        EXPECT_LE(py, pic.h + 1) << name;
                        mid.x += px / poly.size();
                        mid.y += py / poly.size();
                    }
                    int col = std::clamp(int(mid.x), 0, pic.w - 1), row = std::clamp(int(pic.h - mid.y), 0, pic.h - 1);
                    EXPECT_GT(pic.alpha(col, row), 0) << name << " polygon middle is not painted";
                }
            }
        }
    }
}

// ---- loose items ------------------------------------------------------------------------

// Loose and inactive bodies placed close together must not overlap when they are created, or
// they burst apart the moment they take part in the simulation. Places and kinds are the
// levels' own layout tables.
TEST(LevelItems, LooseItemsDoNotOverlapWhenCreated) {
    for (int view : {2, 3, 4}) {
        const LevelLayout& layout = *LevelLayoutFor(view);
        std::map<std::string, Shape> shapes;
        for (const ItemRow& item : layout.items)
            for (auto& [k, v] : loadShapeFile(item.shapeFile).shapes) shapes[k] = v;
        // Every fixture of an item as a Box2D shape with its transform.
        struct Solid {
            std::vector<std::unique_ptr<b2Shape>> parts;
            b2Transform xf;
        };
        std::vector<Solid> solids;
        std::vector<size_t> loose;
        std::vector<const ItemRow*> rows;
        for (const ItemRow& item : layout.items) {
            if (item.body == ItemBody::None) continue;
            Solid s;
            s.xf.Set(b2Vec2(float(item.position.x / kPtm), float(item.position.y / kPtm)), item.angle);
            for (const Fixture& f : shapes[item.shape].fixtures) {
                for (const auto& poly : f.polygons) {
                    std::vector<b2Vec2> v;
                    for (P q : poly) v.push_back(b2Vec2(float(q.x / kPtm), float(q.y / kPtm)));
                    auto shape = std::make_unique<b2PolygonShape>();
                    shape->Set(v.data(), int(v.size()));
                    s.parts.push_back(std::move(shape));
                }
                for (const auto& [c, r] : f.circles) {
                    auto shape = std::make_unique<b2CircleShape>();
                    shape->m_p.Set(float(c.x / kPtm), float(c.y / kPtm));
                    shape->m_radius = float(r / kPtm);
                    s.parts.push_back(std::move(shape));
                }
            }
            if (item.body == ItemBody::Dynamic) loose.push_back(solids.size());
            solids.push_back(std::move(s));
            rows.push_back(&item);
        }
        for (size_t a : loose)
            for (size_t b = 0; b < solids.size(); ++b) {
                if (a == b || (std::count(loose.begin(), loose.end(), b) && b < a)) continue;
                // Bodies joined to each other hang together by design.
                for (const auto& pa : solids[a].parts)
                    for (const auto& pb : solids[b].parts)
                        EXPECT_FALSE(b2TestOverlap(pa.get(), 0, pb.get(), 0, solids[a].xf, solids[b].xf))
                            << "Level_" << view << ": " << rows[a]->shape << " at " << rows[a]->position.x << ", "
                            << rows[a]->position.y << " overlaps " << rows[b]->shape << " at " << rows[b]->position.x;
            }
    }
}

}  // namespace
