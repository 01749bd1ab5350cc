// The physics shape cache: shape property lists become Box2D fixtures in metres, with their
// materials and filters; broken files and entries are logged and skipped.
#include <algorithm>
#include <box2d/box2d.h>

#include <fstream>
#include <string>
#include <vector>

#include "Classes/levels/GB2ShapeCache.h"
#include "GameFixture.h"
#include "engine/base/Log.h"

namespace {

// Builds one fixture entry as property list text. The geometry is pasted in as given and may be
// empty, as for the "EDGE" case below. Density is passed as text, so that a test can write values
// such as "nan" or "1e38" just as a file would hold them. Restitution 0.25 and a false isSensor
// are the same for all callers.
std::string Fixture(const std::string& type, const std::string& geometry, int category = 1, int mask = 65535,
                    int group = 0, double friction = 0.75, const std::string& density = "2.5") {
    return "<dict><key>filter_categoryBits</key><integer>" + std::to_string(category) +
           "</integer><key>filter_maskBits</key><integer>" + std::to_string(mask) +
           "</integer><key>filter_groupIndex</key><integer>" + std::to_string(group) +
           "</integer><key>friction</key><real>" + std::to_string(friction) +
           "</real><key>density</key><real>" + density + "</real><key>restitution</key><real>0.25</real>"
           "<key>isSensor</key><false/><key>fixture_type</key><string>" +
           type + "</string>" + geometry + "</dict>";
}

// Turns each inner list into its own array of "{x,y}" strings, in points rather than metres. One
// fixture entry can carry several polygons, and each usable one becomes a separate b2Fixture with
// the entry's shared material and filter.
std::string Polygons(const std::vector<std::vector<std::string>>& polygons) {
    std::string out = "<key>polygons</key><array>";
    for (const auto& polygon : polygons) {
        out += "<array>";
        for (const auto& point : polygon) out += "<string>" + point + "</string>";
        out += "</array>";
    }
    return out + "</array>";
}

// Wraps the fixtures in a complete file: metadata first, then one dictionary per shape name. The
// ratio is text like the density, and "0" makes a file whose lengths cannot be converted to
// metres.
std::string ShapeFile(const std::vector<std::pair<std::string, std::vector<std::string>>>& shapes, int format = 1,
                      const std::string& ratio = "32") {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
                      "<key>metadata</key><dict><key>format</key><integer>" +
                      std::to_string(format) + "</integer><key>ptm_ratio</key><real>" + ratio +
                      "</real></dict><key>bodies</key><dict>";
    for (const auto& [name, fixtures] : shapes) {
        // The two anchor halves differ, so a reader that swapped x and y would be caught by the
        // anchor check in the first test.
        out += "<key>" + name + "</key><dict><key>anchorpoint</key><string>{0.5,0.25}</string><key>fixtures</key><array>";
        for (const auto& f : fixtures) out += f;
        out += "</array></dict>";
    }
    return out + "</dict></dict></plist>";
}

// At the default ratio of 32 this is 2 m by 1 m, wound counter-clockwise. It has four corners and
// the triangle three, so a test can tell from m_count which of them a fixture came from.
const std::vector<std::string> kSquare{"{0,0}", "{64,0}", "{64,32}", "{0,32}"};
const std::vector<std::string> kTriangle{"{0,0}", "{32,0}", "{0,32}"};

// The cache is one shared object that outlives each test, while the world and the logs are new for
// each. Shape names must therefore differ between tests, or one could pass on shapes that another
// loaded.
class ShapeCache : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        sink_ = engine::addLogSink([this](std::string_view line) { logs_.emplace_back(line); });
    }
    void TearDown() override {
        // The sink's lambda holds this object's pointer, so it has to be unregistered before the
        // fixture is destroyed; a later log line would otherwise write into a dead vector.
        engine::removeLogSink(sink_);
        GameFixture::TearDown();
    }

    std::string write(const std::string& name, const std::string& text) {
        std::string path = (dataDir_ / name).string();
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the path reaches the caller.
        std::ofstream(path) << text;
        return path;
    }
    bool logged(const std::string& text) const {
        for (const auto& line : logs_)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    // A static body with the shape's fixtures, in creation order.
    std::vector<b2Fixture*> attach(const std::string& shape, b2BodyType type = b2_staticBody) {
        // The body belongs to world_, so the returned fixture pointers stay valid until the test
        // ends. A name the cache does not know leaves the body bare and gives an empty list.
        b2BodyDef def;
        def.type = type;
        b2Body* body = world_.CreateBody(&def);
        cache()->addFixturesToBody(body, shape);
        std::vector<b2Fixture*> out;
        // Box2D puts each new fixture at the head of the body's list, so inserting at the front
        // here turns the order back to that of creation.
        for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) out.insert(out.begin(), f);
        return out;
    }
    static GB2ShapeCache* cache() { return GB2ShapeCache::sharedGB2ShapeCache(); }

    b2World world_{b2Vec2(0, -10)};
    std::vector<std::string> logs_;
    int sink_ = 0;
};

TEST_F(ShapeCache, PolygonsBecomeFixturesInMetresWithTheirFixturesMaterialAndFilter) {
    // Category 4, mask 5 and group -3 all differ from Box2D's own defaults of 1, 65535 and 0, so a
    // filter that was never copied would show.
    cache()->addShapesWithFile(write("two.plist", ShapeFile({{"Cache_Two", {Fixture("POLYGON", Polygons({kSquare, kTriangle}), 4, 5, -3)}}})));
    std::vector<b2Fixture*> fixtures = attach("Cache_Two");
    ASSERT_EQ(fixtures.size(), 2u);
    for (b2Fixture* f : fixtures) {
        EXPECT_FLOAT_EQ(f->GetFriction(), 0.75f);
        EXPECT_FLOAT_EQ(f->GetDensity(), 2.5f);
        EXPECT_FLOAT_EQ(f->GetRestitution(), 0.25f);
        EXPECT_FALSE(f->IsSensor());
        EXPECT_EQ(f->GetFilterData().categoryBits, 4);
        EXPECT_EQ(f->GetFilterData().maskBits, 5);
        EXPECT_EQ(f->GetFilterData().groupIndex, -3);
    }
    // {64,32} at 32 points per metre is (2, 1) m; the first polygon is the first fixture.
    auto* square = static_cast<b2PolygonShape*>(fixtures[0]->GetShape());
    ASSERT_EQ(square->m_count, 4);
    bool corner = false;
    // Box2D builds a hull from the points and may start it at another corner, so the corner is
    // searched for, not expected at a fixed index. The exact comparison holds because 64/32 and
    // 32/32 have no rounding in a float.
    for (int i = 0; i < square->m_count; ++i) corner |= square->m_vertices[i] == b2Vec2(2, 1);
    EXPECT_TRUE(corner);
    EXPECT_EQ(static_cast<b2PolygonShape*>(fixtures[1]->GetShape())->m_count, 3);
    EXPECT_FLOAT_EQ(cache()->ptmRatio(), 32);
    EXPECT_EQ(cache()->anchorPointForShape("Cache_Two"), engine::Vec2(0.5f, 0.25f));
}

TEST_F(ShapeCache, CircleTakesRadiusAndCentreInMetres) {
    // At 32 points per metre the radius of 16 becomes 0.5 m and the centre {16,0} becomes (0.5,
    // 0).
    std::string circle = "<key>circle</key><dict><key>radius</key><real>16</real><key>position</key><string>{16,0}</string></dict>";
    cache()->addShapesWithFile(write("circle.plist", ShapeFile({{"Cache_Circle", {Fixture("CIRCLE", circle)}}})));
    std::vector<b2Fixture*> fixtures = attach("Cache_Circle");
    ASSERT_EQ(fixtures.size(), 1u);
    ASSERT_EQ(fixtures[0]->GetType(), b2Shape::e_circle);
    auto* shape = static_cast<b2CircleShape*>(fixtures[0]->GetShape());
    EXPECT_FLOAT_EQ(shape->m_radius, 0.5f);
    EXPECT_EQ(shape->m_p, b2Vec2(0.5f, 0));
}

TEST_F(ShapeCache, AShapeLoadedAgainReplacesTheOlderOne) {
    // The two versions differ in friction and in corner count. A cache that appended would give
    // two fixtures, and one that kept the first would give 0.1 and four corners.
    cache()->addShapesWithFile(write("a.plist", ShapeFile({{"Cache_Same", {Fixture("POLYGON", Polygons({kSquare}), 1, 65535, 0, 0.1)}}})));
    cache()->addShapesWithFile(write("b.plist", ShapeFile({{"Cache_Same", {Fixture("POLYGON", Polygons({kTriangle}), 1, 65535, 0, 0.9)}}})));
    std::vector<b2Fixture*> fixtures = attach("Cache_Same");
    ASSERT_EQ(fixtures.size(), 1u);
    EXPECT_FLOAT_EQ(fixtures[0]->GetFriction(), 0.9f);
    EXPECT_EQ(static_cast<b2PolygonShape*>(fixtures[0]->GetShape())->m_count, 3);
}

TEST_F(ShapeCache, BrokenFilesAndEntriesAreLoggedAndSkipped) {
    struct Case {
        const char* what;
        std::string text;  // empty: no file at all
        const char* log;
        size_t fixtures;  // of shape "Cache_Broken" afterwards
    };
    const std::string good = Fixture("POLYGON", Polygons({kSquare}));
    // A convex outline of nine corners, one more than the eight Box2D allows by default, so it is
    // refused for its count and not for its form.
    const std::vector<std::string> nine{"{0,0}", "{10,0}", "{20,2}", "{30,6}", "{40,12}",
                                        "{40,30}", "{30,40}", "{10,40}", "{0,30}"};
    // A bad part costs only itself: the unknown type is followed by a good fixture, and the two-
    // and nine-vertex polygons by a square, so one fixture is left in each. An unsupported format
    // is logged too, yet its shape still loads.
    const std::vector<Case> cases{
        {"missing file", "", "Assert failed: Shape-file not found", 0},
        {"empty dictionary", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict/></plist>",
         "Assert failed: plist file empty or not existing", 0},
        {"not a property list", "this is no XML", "Assert failed: plist file empty or not existing", 0},
        {"other format, loaded anyway", ShapeFile({{"Cache_Broken", {good}}}, 2), "Assert failed: Format not supported", 1},
        {"unknown fixture type", ShapeFile({{"Cache_Broken", {Fixture("EDGE", ""), good}}}),
         "Assert failed: Unknown fixtureType", 1},
        {"two-vertex and nine-vertex polygons", ShapeFile({{"Cache_Broken", {Fixture("POLYGON", Polygons({{"{0,0}", "{9,9}"}, nine, kSquare}))}}}),
         "cannot be a Box2D polygon", 1},
        {"points in a line", ShapeFile({{"Cache_Broken", {Fixture("POLYGON", Polygons({{"{0,0}", "{10,10}", "{20,20}"}}))}}}),
         "cannot be a Box2D polygon", 0},
        {"no points per metre", ShapeFile({{"Cache_Broken", {good}}}, 1, "0"), "no usable ptm_ratio", 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        logs_.clear();
        // A fresh name each case: the cache keeps whatever an earlier case loaded.
        std::string name = "Cache_Broken_" + std::to_string(n++);
        std::string text = c.text;
        // The new name itself contains the searched text, so the search resumes behind the
        // inserted name; starting at the same place again would never end. The 12 is the length of
        // "Cache_Broken".
        for (size_t at = text.find("Cache_Broken"); at != std::string::npos; at = text.find("Cache_Broken", at + name.size()))
            text.replace(at, 12, name);
        // An empty text stands for the missing file: the path points into the data folder, but
        // nothing is written there.
        std::string path = text.empty() ? (dataDir_ / "none.plist").string() : write(name + ".plist", text);
        cache()->addShapesWithFile(path);
        EXPECT_TRUE(logged(c.log));
        EXPECT_EQ(attach(name).size(), c.fixtures);
    }
    EXPECT_TRUE(attach("Cache_Never_Loaded").empty());
}

TEST_F(ShapeCache, ShapesBox2DCannotTakeAreSkippedBeforeItSeesThem) {
    // Each on a moving body, where Box2D works out mass and inertia as the fixture is made: a
    // vertex 7.7e12 m away made it assert and end the game.
    struct Case {
        const char* what;
        std::string fixture;
        const char* log;  // nullptr: the fixture is taken
    };
    auto polygon = [](std::vector<std::string> points, const std::string& density = "2.5") {
        return Fixture("POLYGON", Polygons({std::move(points)}), 1, 65535, 0, 0.75, density);
    };
    auto circle = [](const std::string& radius, const std::string& position = "{0,0}") {
        return Fixture("CIRCLE", "<key>circle</key><dict><key>radius</key><real>" + radius +
                                     "</real><key>position</key><string>" + position + "</string></dict>");
    };
    // The star turns the same way at all five corners but goes round twice, so looking at the
    // turns alone would not find it. The tiny triangle has legs of 1/32 m about 969 m out on both
    // axes. Its mass is near 0.49 and its inertia about the origin near 916,000, where floats are
    // 0.0625 apart; its inertia about its own centre, near 0.00005, is lost in the subtraction.
    const std::vector<Case> cases{
        {"square", polygon(kSquare), nullptr},
        {"square wound the other way", polygon({"{0,0}", "{0,32}", "{64,32}", "{64,0}"}), nullptr},
        {"vertex 7.7e12 m away", polygon({"{0,0}", "{2.5e14,0}", "{0,32}"}), "out of reach"},
        {"infinite vertex", polygon({"{0,0}", "{inf,0}", "{0,32}"}), "out of reach"},
        {"not-a-number vertex", polygon({"{0,0}", "{nan,0}", "{0,32}"}), "out of reach"},
        {"arrow notch", polygon({"{0,0}", "{64,0}", "{32,16}", "{64,32}", "{0,32}"}), "not convex"},
        {"star in one stroke", polygon({"{0,32}", "{19,-26}", "{-30,10}", "{30,10}", "{-19,-26}"}), "not convex"},
        {"sliver", polygon({"{0,0}", "{64,0}", "{0,0.001}"}), "spans no area"},
        {"tiny and heavy, far away", polygon({"{31000,31000}", "{31001,31000}", "{31000,31001}"}, "1000"),
         "too small for its distance"},
        {"density 1e38", polygon(kSquare, "1e38"), "density"},
        {"density not a number", polygon(kSquare, "nan"), "density"},
        {"negative density", polygon(kSquare, "-1"), "density"},
        {"circle of infinite radius", circle("inf"), "cannot be a Box2D circle"},
        {"circle of no radius", circle("0"), "cannot be a Box2D circle"},
        {"circle far away", circle("16", "{1e9,0}"), "cannot be a Box2D circle"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        logs_.clear();
        std::string name = "Cache_Unfit_" + std::to_string(n++);
        cache()->addShapesWithFile(write(name + ".plist", ShapeFile({{name, {c.fixture}}})));
        // The body must be dynamic: Box2D leaves a static body without mass or inertia, so the
        // dangerous sums would not be run.
        std::vector<b2Fixture*> fixtures = attach(name, b2_dynamicBody);
        EXPECT_EQ(fixtures.size(), c.log ? 0u : 1u);
        // A refusal has to log both its reason and the shape's name, so that the entry can be
        // found in its file. A shape that is taken leaves exactly one line, the one with the
        // ptmRatio.
        if (c.log) EXPECT_TRUE(logged(c.log) && logged(name)) << (logs_.empty() ? "" : logs_.back());
        else EXPECT_TRUE(logs_.size() == 1 && logged("ptmRatio")) << logs_.back();
        if (!fixtures.empty()) EXPECT_GT(fixtures[0]->GetBody()->GetInertia(), 0);
    }
}

// The level's own files: every road and item shape of the first level loads with its fixtures.
TEST_F(ShapeCache, FirstLevelShapeFilesGiveEveryShapeItsFixtures) {
    cache()->addShapesWithFile("Ph2_Lvl_Path_Phys.plist");
    cache()->addShapesWithFile("Lv2_Path_Objects.plist");
    EXPECT_FALSE(logged("Assert failed"));
    for (int n = 1; n <= 10; ++n) {
        std::vector<b2Fixture*> road = attach("Ph2_BG_Front_" + std::to_string(n));
        // Stops at an empty piece and names it, since the search for category 1 below would fail
        // on an empty list without saying why.
        ASSERT_FALSE(road.empty()) << n;
        // The road itself; piece 9 also has the high road's face, which stops the car's frame.
        EXPECT_TRUE(std::any_of(road.begin(), road.end(),
                                [](b2Fixture* f) { return f->GetFilterData().categoryBits == 1; }));
    }
    // Items 5 and 25 are pictures only.
    for (int n = 1; n <= 26; ++n) {
        if (n == 5 || n == 25) continue;
        EXPECT_FALSE(attach("Lv2_Path-item_" + std::to_string(n)).empty()) << n;
    }
}

// Nothing of the game's own shapes is refused: every polygon and circle of every level's file.
TEST_F(ShapeCache, NoShapeOfTheLevelsFilesIsSkipped) {
    for (const char* file : {"Ph2_Lvl_Path_Phys.plist", "Lv2_Path_Objects.plist", "Lv3_Path_Front.plist",
                             "Phase3_Path_Obj_list.plist", "Phase4_Path.plist", "Phase4_Path_Obj.plist"}) {
        SCOPED_TRACE(file);
        logs_.clear();
        cache()->addShapesWithFile(file);
        // This line shows that the file was really read. Without it, a load that did nothing would
        // also pass the check for skipped shapes.
        ASSERT_TRUE(logged("ptmRatio"));
        EXPECT_FALSE(logged("skipped") || logged("Assert failed")) << logs_.back();
    }
}

}  // namespace
