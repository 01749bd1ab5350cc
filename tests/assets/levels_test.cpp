// Checks of the driving levels' generated files: the shape files load and carry exactly the
// shapes the levels ask for, every polygon is one the physics engine accepts, the road bodies
// lie on the road pictures' top edge, the pictures have the sizes the scenes rely on, and the
// car, built and driven as the levels do, gets from the start to the finish house.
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
    for (const Case& c : cases) {
        ShapeFile sf = loadShapeFile(c.file);
        ASSERT_TRUE(sf.loaded);
        for (const auto& [name, shape] : sf.shapes) {
            int number = std::atoi(name.substr(name.rfind('_') + 1).c_str());
            // The first layout's bridge pieces lose their category to the level code; group 1
            // keeps the wheels on them.
            int group = c.group >= 0 ? c.group : (number >= 16 && number <= 24 ? 1 : 0);
            for (const Fixture& f : shape.fixtures) {
                EXPECT_EQ(f.category, 1) << name;
                EXPECT_EQ(f.mask, 0xFFFF) << name;
                EXPECT_EQ(f.group, group) << name;
            }
        }
    }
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

// ---- drivability ---------------------------------------------------------------------------

enum class Kind { Static, Dynamic, Asleep, Inactive };

struct Placement {
    std::string shape;
    double x, y;
    Kind kind = Kind::Static;
    double angle = 0;
};

struct Layout {
    std::string name;
    double gravity;
    int velocityIterations, positionIterations;
    const RoadSet* roads;
    std::vector<std::string> itemFiles;
    std::vector<Placement> items;
    double houseBase;
    // Lifter: index into items, start y (m), top and bottom limits (m), step per frame (m).
    int lifter;
    double lifterStart, lifterTop, lifterBottom, lifterStep;
};

Placement S(const std::string& shape, double x, double y, double angle = 0) { return {shape, x, y, Kind::Static, angle}; }
Placement D(const std::string& shape, double x, double y, Kind k = Kind::Dynamic, double angle = 0) {
    return {shape, x, y, k, angle};
}

Layout levelTwo() {
    Layout l{"first layout", -20, 30, 40, &kRoads[0], {"Lv2_Path_Objects.plist"}, {}, 400, 0, 0.25, 7.1875, 0, 0.1};
    auto n = [](int i) { return "Lv2_Path-item_" + std::to_string(i); };
    l.items = {S(n(26), 8595, 8),  S(n(1), 1500, 700),  D(n(2), 1815, 431), D(n(3), 1929, 441), D(n(4), 2032, 476),
               S(n(6), 4580, 222), S(n(7), 6894, 637),  S(n(8), 7049, 545), S(n(9), 7067, 597), S(n(10), 7421, 489),
               D(n(11), 7123, 224), D(n(12), 7361, 228), D(n(13), 7516, 225), D(n(14), 7668, 225)};
    const double bridge[9][2] = {{5365, 280}, {5519, 293}, {5616, 290}, {5689, 290}, {5736, 288},
                                 {5850, 277}, {6034, 328}, {6215, 284}, {6400, 265}};
    for (int k = 0; k < 9; ++k) l.items.push_back(S(n(16 + k), bridge[k][0], bridge[k][1]));
    const double balls[5][2] = {{6998, 601}, {7029, 583}, {7061, 567}, {7092, 549}, {7127, 531}};
    for (auto& b : balls) l.items.push_back(D(n(15), b[0], b[1], Kind::Inactive));
    return l;
}

Layout levelThree() {
    Layout l{"second layout", -20, 20, 20, &kRoads[1], {"Phase3_Path_Obj_list.plist"}, {}, 418, 0, 0.25, 7.03125,
             0.53125, 0.1};
    auto n = [](int i) { return "Ph3_Item_" + std::to_string(i); };
    l.items = {S(n(18), 8312, 8),
               S(n(1), 898, 699),
               D(n(2), 898, 705, Kind::Asleep),
               S(n(1), 1098, 699),
               D(n(2), 1098, 705, Kind::Asleep),
               S(n(6), 4458, 192),
               S(n(7), 4376, 205, -0.16),
               S(n(7), 4543, 199, 0.1),
               S(n(3), 2897, 275, -0.1),
               S(n(10), 5943, 696),
               S(n(10), 6390, 696),
               D(n(11), 5943, 622, Kind::Inactive, 1.55),
               D(n(11), 6390, 622, Kind::Inactive, -1.55),
               D(n(12), 6132, 418, Kind::Inactive),
               D(n(12), 6193, 418, Kind::Inactive),
               S(n(13), 6007, 522),
               S(n(13), 6321, 522),
               D(n(15), 6252, 662, Kind::Inactive),
               D(n(16), 6086, 659, Kind::Inactive),
               D(n(14), 6010, 679, Kind::Inactive),
               D(n(14), 6331, 677, Kind::Inactive),
               D(n(17), 6150, 640, Kind::Inactive),
               D(n(17), 6195, 638, Kind::Inactive),
               D(n(21), 3786, 385),
               D(n(20), 8607, 385)};
    return l;
}

Layout levelFour() {
    Layout l{"third layout", -10, 40, 30, &kRoads[2], {"Phase3_Path_Obj_list.plist", "Phase4_Path_Obj.plist"},
             {}, 418, 0, 6.75, 7.03125, 0.9375, 0.3};
    auto p3 = [](int i) { return "Ph3_Item_" + std::to_string(i); };
    auto p4 = [](int i) { return "Ph4_Path_OBJ_" + std::to_string(i); };
    l.items = {S(p4(10), 8445, 216),
               S(p3(10), 1537, 701),
               S(p3(10), 1983, 701),
               D(p3(11), 1538, 629, Kind::Inactive, 1.55),
               D(p3(11), 1983, 629, Kind::Inactive, -1.55),
               D(p3(12), 1732, 428, Kind::Inactive),
               D(p3(12), 1798, 428, Kind::Inactive),
               S(p3(13), 1612, 526),
               S(p3(13), 1906, 526),
               S(p4(1), 3326, 251),
               S(p4(2), 3605, 260),
               S(p4(3), 3886, 262),
               S(p4(4), 4169, 263, 0.1),
               S(p4(6), 3436, 95),
               S(p4(6), 3706, 103),
               S(p4(6), 3999, 107),
               S(p4(5), 3450, 179),
               S(p4(5), 3736, 181),
               S(p4(5), 4021, 183),
               S(p4(8), 5886, 219),
               S(p4(7), 5747, 180),
               S(p4(7), 6027, 180),
               S(p4(9), 6962, 615),
               D(p3(21), 2500, 385),
               D(p3(21), 3600, 600)};
    const double fruit[9][2] = {{1756, 647}, {1722, 647}, {1793, 646}, {1680, 648}, {1844, 647},
                                {1630, 651}, {1898, 648}, {1580, 650}, {1943, 648}};
    for (auto& f : fruit) l.items.push_back(D(p3(17), f[0], f[1], Kind::Inactive));
    return l;
}

struct Drive {
    bool finished = false;
    double seconds = 0, furthestX = 0;
    int flips = 0;
};

void attach(b2Body* body, const Shape& shape) {
    for (const Fixture& f : shape.fixtures) {
        b2FixtureDef def;
        def.friction = float(f.friction);
        def.density = float(f.density);
        def.restitution = float(f.restitution);
        def.filter.categoryBits = uint16_t(f.category);
        def.filter.maskBits = uint16_t(f.mask);
        def.filter.groupIndex = int16_t(f.group);
        for (const auto& poly : f.polygons) {
            std::vector<b2Vec2> v;
            for (P p : poly) v.push_back(b2Vec2(float(p.x / kPtm), float(p.y / kPtm)));
            b2PolygonShape s;
            s.Set(v.data(), int(v.size()));
            def.shape = &s;
            body->CreateFixture(&def);
        }
        for (const auto& [c, r] : f.circles) {
            b2CircleShape s;
            s.m_p.Set(float(c.x / kPtm), float(c.y / kPtm));
            s.m_radius = float(r / kPtm);
            def.shape = &s;
            body->CreateFixture(&def);
        }
    }
}

// Builds the layout and the car the way the levels do (plain tyres, no offsets), holds forward,
// flips when the car has made no headway for a while, and reports whether the car's picture box
// reached the finish house.
Drive drive(const Layout& layout, unsigned seed, float wheelRadius = 0.8f) {
    b2World world(b2Vec2(0, float(layout.gravity)));
    world.SetContinuousPhysics(true);
    ShapeFile roads = loadShapeFile(layout.roads->shapeFile);
    std::map<std::string, Shape> shapes;
    for (const std::string& f : layout.itemFiles)
        for (auto& [k, v] : loadShapeFile(f).shapes) shapes[k] = v;
    bool forceRoadFilter = layout.roads != &kRoads[0];
    for (int i = 1; i <= 10; ++i) {
        Picture pic(format(layout.roads->dayPicture, i));
        b2BodyDef def;
        def.position.Set(float((1024 * i - 512) / kPtm), float(pic.h / 2.0 / kPtm));
        b2Body* road = world.CreateBody(&def);
        attach(road, roads.shapes[format(layout.roads->shapeName, i)]);
        if (forceRoadFilter && road->GetFixtureList()) {
            b2Filter f = road->GetFixtureList()->GetFilterData();
            f.categoryBits = 1;
            f.maskBits = 1;
            road->GetFixtureList()->SetFilterData(f);
        }
    }
    std::vector<b2Body*> items;
    for (const Placement& p : layout.items) {
        b2BodyDef def;
        def.type = p.kind == Kind::Static ? b2_staticBody : b2_dynamicBody;
        def.position.Set(float(p.x / kPtm), float(p.y / kPtm));
        def.angle = float(p.angle);
        def.bullet = p.kind != Kind::Static;
        b2Body* body = world.CreateBody(&def);
        attach(body, shapes[p.shape]);
        if (p.kind == Kind::Inactive) body->SetEnabled(false);
        if (p.kind == Kind::Asleep) body->SetAwake(false);
        int number = std::atoi(p.shape.substr(p.shape.rfind('_') + 1).c_str());
        if (layout.roads == &kRoads[0] && number >= 16 && number <= 24 && body->GetFixtureList()) {
            b2Filter f = body->GetFixtureList()->GetFilterData();
            f.categoryBits = 4;
            f.maskBits = 5;
            body->GetFixtureList()->SetFilterData(f);
        }
        items.push_back(body);
    }
    {
        b2BodyDef def;
        def.position.Set(0, 384 / kPtm);
        b2Body* wall = world.CreateBody(&def);
        b2PolygonShape box;
        box.SetAsBox(10 / kPtm, 768 / kPtm);
        b2FixtureDef f;
        f.shape = &box;
        f.friction = 10;
        f.restitution = 0.5f;
        wall->CreateFixture(&f);
    }
    // The car.
    b2BodyDef cd;
    cd.type = b2_dynamicBody;
    cd.position.Set(16, 11.0625f);
    cd.angularDamping = 5;
    b2Body* chassis = world.CreateBody(&cd);
    {
        b2PolygonShape picture;
        picture.SetAsBox(100 / kPtm, 64.5 / kPtm);
        b2FixtureDef f;
        f.shape = &picture;
        f.friction = 0;
        f.density = 0;
        f.filter.categoryBits = 4;
        f.filter.maskBits = 1;
        chassis->CreateFixture(&f);
        b2PolygonShape mass;
        mass.SetAsBox(2.96875f, 2.0625f);
        f.shape = &mass;
        f.density = 18;
        f.filter.categoryBits = 2;
        f.filter.maskBits = 2;
        chassis->CreateFixture(&f);
    }
    b2Body* wheels[2];
    b2Body* axles[2];
    b2RevoluteJoint* motors[2];
    for (int side = 0; side < 2; ++side) {
        double dir = side == 0 ? 1 : -1;  // 0 front, 1 rear
        b2BodyDef ad;
        ad.type = b2_dynamicBody;
        ad.position = chassis->GetPosition();
        ad.linearDamping = 1;
        ad.angularDamping = 1;
        ad.allowSleep = false;
        ad.bullet = true;
        axles[side] = world.CreateBody(&ad);
        b2PolygonShape box;
        box.SetAsBox(1.25f, 0.3125f, b2Vec2(float(dir * 1.96875), -0.666867f), float(-dir * 1.0471976));
        b2FixtureDef f;
        f.shape = &box;
        f.density = 100;
        f.friction = 0;
        f.filter.categoryBits = 2;
        f.filter.maskBits = 2;
        axles[side]->CreateFixture(&f);
        b2PrismaticJointDef pj;
        pj.Initialize(chassis, axles[side], axles[side]->GetWorldCenter(), b2Vec2(float(-dir * 0.5), 0.8660254f));
        pj.lowerTranslation = pj.upperTranslation = 0;
        pj.enableLimit = true;
        pj.enableMotor = true;
        pj.maxMotorForce = 0;
        world.CreateJoint(&pj);
        b2BodyDef wd;
        wd.type = b2_dynamicBody;
        wd.position.Set(axles[side]->GetWorldCenter().x, chassis->GetWorldCenter().y - 2.125f);
        wheels[side] = world.CreateBody(&wd);
        b2CircleShape circle;
        circle.m_radius = wheelRadius;
        b2FixtureDef wf;
        wf.shape = &circle;
        wf.density = 20;
        wf.friction = 1;
        wf.filter.categoryBits = 4;
        wf.filter.maskBits = 1;
        wf.filter.groupIndex = 1;
        wheels[side]->CreateFixture(&wf);
    }
    for (int side = 0; side < 2; ++side) {
        b2RevoluteJointDef rj;
        rj.Initialize(axles[side], wheels[side], wheels[side]->GetWorldCenter());
        rj.enableMotor = true;
        rj.maxMotorTorque = 5000;
        rj.motorSpeed = -25;  // forward, held from the start
        motors[side] = static_cast<b2RevoluteJoint*>(world.CreateJoint(&rj));
    }
    (void)motors;
    // Joints between items that matter for what falls or swings onto the road.
    auto revolute = [&](int a, int b) {
        b2RevoluteJointDef j;
        j.Initialize(items[a], items[b], items[a]->GetWorldCenter());
        j.enableMotor = true;
        j.maxMotorTorque = 0;
        world.CreateJoint(&j);
    };
    auto hang = [&](int holder, int weight) {
        b2DistanceJointDef j;
        j.bodyA = items[holder];
        j.bodyB = items[weight];
        j.localAnchorA.Set(0, -2.1875f);
        j.localAnchorB.Set(0, 0.3125f);
        j.length = 0.03125f;
        j.minLength = j.maxLength = j.length;
        world.CreateJoint(&j);
    };
    if (layout.roads == &kRoads[1]) {
        revolute(1, 2);
        revolute(3, 4);
        hang(10, 12);  // indices here are the level's item numbers + 1 (the lifter comes first)
        hang(11, 13);
    } else if (layout.roads == &kRoads[2]) {
        hang(1, 3);
        hang(2, 4);
    }

    Picture house("Ph2_house_1.png");
    double houseLeft = 9598 - house.w / 2.0, houseRight = 9598 + house.w / 2.0;
    double houseBottom = layout.houseBase, houseTop = layout.houseBase + house.h;
    auto carBox = [&](double& x0, double& y0, double& x1, double& y1) {
        b2Vec2 c = chassis->GetPosition();
        double a = chassis->GetAngle(), hw = 210.8 / 2, hh = 134.6 / 2;
        double ex = std::abs(std::cos(a)) * hw + std::abs(std::sin(a)) * hh;
        double ey = std::abs(std::sin(a)) * hw + std::abs(std::cos(a)) * hh;
        x0 = c.x * kPtm - ex, x1 = c.x * kPtm + ex, y0 = c.y * kPtm - ey, y1 = c.y * kPtm + ey;
    };
    auto touches = [&](b2Body* body, double w, double h, double ax, double ay) {
        double x0, y0, x1, y1;
        carBox(x0, y0, x1, y1);
        double bx = body->GetPosition().x * kPtm - ax * w, by = body->GetPosition().y * kPtm - ay * h;
        return x0 < bx + w && x1 > bx && y0 < by + h && y1 > by;
    };

    uint64_t rng = seed * 6364136223846793005ull + 1442695040888963407ull;
    auto random = [&] {
        rng = rng * 6364136223846793005ull + 1442695040888963407ull;
        return uint32_t(rng >> 33);
    };
    Drive result;
    int lifterState = 2, lifterWait = 0, lifterNext = 0;
    b2Body* lifter = items[layout.lifter];
    lifter->SetTransform(b2Vec2(lifter->GetPosition().x, float(layout.lifterStart)), 0);
    bool levelTrigger = false;
    double lastProgressX = chassis->GetPosition().x * kPtm;
    int sinceProgress = 0, sinceFlip = 1000;
    const int kFrames = 60 * 150;
    for (int frame = 0; frame < kFrames; ++frame) {
        double carX = chassis->GetPosition().x * kPtm;
        // Level mechanics: rotating items, triggers, lifter.
        if (layout.roads == &kRoads[0]) {
            items[1]->SetTransform(items[1]->GetPosition(), items[1]->GetAngle() + 0.01f);
            b2Body* firstBall = items[items.size() - 5];
            if (!firstBall->IsEnabled() && touches(items[10], 46, 96, 0.5, 0)) {
                for (size_t k = items.size() - 5; k < items.size(); ++k) {
                    items[k]->SetEnabled(true);
                    items[k]->ApplyLinearImpulse(b2Vec2(5, 0), items[k]->GetWorldCenter(), true);
                }
            }
        } else if (layout.roads == &kRoads[1]) {
            items[6]->SetTransform(items[6]->GetPosition(), items[6]->GetAngle() - 0.01f);
            if (!levelTrigger && (touches(items[14], 58, 96, 0.5, 0.5) || touches(items[15], 58, 96, 0.5, 0.5))) {
                levelTrigger = true;
                for (int k = 12; k <= 23; ++k) items[k]->SetEnabled(true);
            }
        } else {
            items[22]->SetTransform(items[22]->GetPosition(), items[22]->GetAngle() + 0.01f);
            if (!items[5]->IsEnabled() && touches(items[5], 58, 96, 0.5, 0.5)) {
                for (int k : {5, 6, 3, 4}) items[k]->SetEnabled(true);
                for (size_t k = items.size() - 9; k < items.size(); ++k) items[k]->SetEnabled(true);
            }
            if (carX >= 6125)
                for (size_t k = items.size() - 9; k < items.size(); ++k) items[k]->SetEnabled(true);
        }
        // Lifter: rises or sinks by the step each frame, waits 2 s at either end.
        double ly = lifter->GetPosition().y;
        if (lifterWait > 0 && --lifterWait == 0) lifterState = lifterNext;
        if (ly >= layout.lifterTop) {
            if (lifterState == 2) lifterState = 0, lifterWait = 120, lifterNext = 1;
        } else if (ly <= layout.lifterBottom && lifterState == 1) {
            lifterState = 0, lifterWait = 120, lifterNext = 2;
        }
        if (lifterState == 1 || lifterState == 2) {
            double step = lifterState == 1 ? -layout.lifterStep : layout.lifterStep;
            lifter->SetTransform(b2Vec2(lifter->GetPosition().x, float(ly + step)), 0);
        }
        world.Step(1.0f / 60, layout.velocityIterations, layout.positionIterations);

        carX = chassis->GetPosition().x * kPtm;
        result.furthestX = std::max(result.furthestX, carX);
        double x0, y0, x1, y1;
        carBox(x0, y0, x1, y1);
        if (x1 > houseLeft && x0 < houseRight && y1 > houseBottom && y0 < houseTop) {
            result.finished = true;
            result.seconds = frame / 60.0;
            return result;
        }
        // Flip when stuck: no 16 points of headway in 5 s (the longest wait at a lifter is 4.4 s), or
        // lying on its back.
        ++sinceFlip;
        if (carX > lastProgressX + 16) lastProgressX = carX, sinceProgress = 0;
        else ++sinceProgress;
        bool upsideDown = std::cos(chassis->GetAngle()) < -0.2;
        if ((sinceProgress > 300 || (upsideDown && sinceFlip > 90)) && sinceFlip > 60) {
            float m = chassis->GetMass();
            chassis->ApplyLinearImpulse(b2Vec2(0, m * float(10 + random() % 11)), chassis->GetWorldCenter(), true);
            float torque = 360 * chassis->GetInertia();
            chassis->ApplyTorque(random() % 2 ? torque : -torque, true);
            sinceFlip = 0;
            sinceProgress = 0;
            lastProgressX = carX;
            ++result.flips;
            if (std::getenv("LEVELS_DEBUG"))
                std::printf("  flip at x %.0f y %.0f angle %.2f t %.1f\n", carX, chassis->GetPosition().y * kPtm,
                            chassis->GetAngle(), frame / 60.0);
            if (std::getenv("LEVELS_DEBUG"))
                for (size_t k = 0; k < items.size(); ++k)
                    if (items[k]->GetType() == b2_dynamicBody && std::abs(items[k]->GetPosition().x * kPtm - carX) < 400)
                        std::printf("    item %zu %s at %.0f %.0f\n", k, layout.items[k].shape.c_str(),
                                    items[k]->GetPosition().x * kPtm, items[k]->GetPosition().y * kPtm);
        }
    }
    result.seconds = kFrames / 60.0;
    return result;
}

// Loose and inactive bodies placed close together must not overlap when they are created, or
// they burst apart the moment they take part in the simulation.
TEST(LevelItems, LooseItemsDoNotOverlapWhenCreated) {
    for (const Layout& layout : {levelTwo(), levelThree(), levelFour()}) {
        std::map<std::string, Shape> shapes;
        for (const std::string& f : layout.itemFiles)
            for (auto& [k, v] : loadShapeFile(f).shapes) shapes[k] = v;
        // Every fixture of a placement as a Box2D shape with its transform.
        struct Solid {
            std::vector<std::unique_ptr<b2Shape>> parts;
            b2Transform xf;
        };
        std::vector<Solid> solids;
        std::vector<size_t> loose;
        for (const Placement& p : layout.items) {
            Solid s;
            s.xf.Set(b2Vec2(float(p.x / kPtm), float(p.y / kPtm)), float(p.angle));
            for (const Fixture& f : shapes[p.shape].fixtures) {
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
            if (p.kind != Kind::Static) loose.push_back(solids.size());
            solids.push_back(std::move(s));
        }
        for (size_t a : loose)
            for (size_t b = 0; b < solids.size(); ++b) {
                if (a == b || (std::count(loose.begin(), loose.end(), b) && b < a)) continue;
                for (const auto& pa : solids[a].parts)
                    for (const auto& pb : solids[b].parts)
                        EXPECT_FALSE(b2TestOverlap(pa.get(), 0, pb.get(), 0, solids[a].xf, solids[b].xf))
                            << layout.name << ": " << layout.items[a].shape << " at " << layout.items[a].x << ", "
                            << layout.items[a].y << " overlaps " << layout.items[b].shape << " at " << layout.items[b].x;
            }
    }
}

TEST(LevelDrive, HoldingForwardAndFlippingWhenStuckReachesTheFinishHouse) {
    for (const Layout& layout : {levelTwo(), levelThree(), levelFour()}) {
        for (unsigned seed : {1u, 2u, 3u}) {
            Drive d = drive(layout, seed);
            EXPECT_TRUE(d.finished) << layout.name << " seed " << seed << ": stopped at x " << d.furthestX
                                    << " after " << d.flips << " flips";
            std::printf("%s seed %u: %s in %.1f s, %d flips, furthest x %.0f\n", layout.name.c_str(), seed,
                        d.finished ? "finished" : "NOT finished", d.seconds, d.flips, d.furthestX);
        }
    }
}

// Tyres are fitted at scale 0.9 to 1.2 in the design scene: the smallest and largest wheels
// (radius 0.72 and 0.96 m) must get through as well.
TEST(LevelDrive, SmallAndLargeTyresReachTheFinishHouse) {
    for (const Layout& layout : {levelTwo(), levelThree(), levelFour()}) {
        for (float radius : {0.72f, 0.96f}) {
            Drive d = drive(layout, 1, radius);
            EXPECT_TRUE(d.finished) << layout.name << " wheel radius " << radius << ": stopped at x " << d.furthestX;
            std::printf("%s radius %.2f: %s in %.1f s, %d flips\n", layout.name.c_str(), radius,
                        d.finished ? "finished" : "NOT finished", d.seconds, d.flips);
        }
    }
}

}  // namespace
