// Property lists as the game's data files use them: the translation table, particle files and
// shape files, with nested containers, point strings and broken or missing files.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"
#include "engine/data/PropertyList.h"
#include "engine/data_support.h"

using namespace engine;

namespace {

// Wraps a body in the XML header, doctype and root element, so a test states only the content it
// is about. BrokenTextIsRejected mostly passes raw text instead, because several of its cases
// break the root element itself.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">" + body + "</plist>\n";
}

using testsupport::LogCapture;

// Points the shared FileUtils at a fresh temporary folder, so a bare name such as "broken.plist"
// resolves there. The asset root is process-wide state, not part of the fixture.
class PlistFiles : public ::testing::Test {
protected:
    void SetUp() override { FileUtils::shared().setAssetRoot(temp.path.string()); }
    // Runs before the fixture's members are destroyed, so the shared asset root stops naming the
    // temporary folder before temp goes away.
    void TearDown() override { FileUtils::shared().setAssetRoot(""); }
    // A failed ASSERT here returns only from this helper: the test is marked failed, but its body
    // still runs on.
    void write(const std::string& name, const std::string& text) {
        ASSERT_TRUE(FileUtils::shared().writeFileAtomically(temp / name, text));
    }

    testsupport::TempFolder temp{"plist_test"};
    // Refers into temp, so temp has to stay declared above it.
    const std::filesystem::path& folder = temp.path;
};

}  // namespace

TEST(Plist, NestedContainersKeepFileOrderAndTypes) {
    // The raw string starts with a line break and is indented between elements. That blank text
    // must be skipped, while blanks inside a string element are content and must survive.
    auto value = parsePropertyList(plist(R"(
<dict>
  <key>metadata</key>
  <dict><key>format</key><integer>1</integer><key>ptm_ratio</key><real>32.0</real></dict>
  <key>bodies</key>
  <dict>
    <key>zeta</key><dict><key>anchorpoint</key><string>{0.5,0.5}</string></dict>
    <key>alpha</key><dict>
      <key>fixtures</key>
      <array>
        <dict><key>isSensor</key><false/><key>polygons</key>
          <array><array><string>{0,0}</string><string>{64, 32}</string><string>{ -3.5 ,1e1}</string></array></array>
        </dict>
      </array>
    </dict>
  </dict>
  <key>flag</key><true/>
  <key>when</key><date>2024-01-02T03:04:05Z</date>
  <key>blob</key><data>AAEC</data>
  <key>empty</key><array/>
  <key>blank</key><string></string>
  <key>spaced</key><string>  two  words </string>
  <key>escaped</key><string>a &amp; b &lt;c&gt;</string>
</dict>)"));
    ASSERT_TRUE(value.has_value());
    const ValueMap& root = value->asMap();

    // The type is checked as well as the number, because asInt also reads reals and numeric text:
    // a value stored under the wrong type would pass the next line.
    EXPECT_EQ(root.at("metadata").asMap().at("format").type(), Value::Type::Integer);
    EXPECT_EQ(root.at("metadata").asMap().at("format").asInt(), 1);
    EXPECT_FLOAT_EQ(root.at("metadata").asMap().at("ptm_ratio").asFloat(), 32.0f);

    // "zeta" stands before "alpha" in the file, so a map sorted by key would fail here.
    std::vector<std::string> order;
    for (const auto& [name, body] : root.at("bodies").asMap()) order.push_back(name);
    EXPECT_EQ(order, (std::vector<std::string>{"zeta", "alpha"}));

    // Walks bodies, alpha, the first fixture, then its first polygon, whose elements are the three
    // point strings.
    const ValueVector& polygon = root.at("bodies").asMap().at("alpha").asMap().at("fixtures")
                                     .asVector()[0].asMap().at("polygons").asVector()[0].asVector();
    ASSERT_EQ(polygon.size(), 3u);
    EXPECT_EQ(polygon[1].asPoint(), Vec2(64, 32));
    EXPECT_EQ(polygon[2].asPoint(), Vec2(-3.5f, 10));

    EXPECT_TRUE(root.at("flag").asBool());
    // Dates and data blocks stay plain text: "AAEC" comes back as those four characters, not as
    // decoded bytes.
    EXPECT_EQ(root.at("when").asString(), "2024-01-02T03:04:05Z");
    EXPECT_EQ(root.at("blob").asString(), "AAEC");
    EXPECT_TRUE(root.at("empty").isVector());
    EXPECT_TRUE(root.at("empty").asVector().empty());
    EXPECT_EQ(root.at("blank").asString(), "");
    EXPECT_EQ(root.at("spaced").asString(), "  two  words ");
    EXPECT_EQ(root.at("escaped").asString(), "a & b <c>");
    // Looking up an absent key gives a null value; it does not throw as std::map::at would.
    EXPECT_TRUE(root.at("no such key").isNull());
}

TEST(Plist, LenientReadsOfLeafValues) {
    // Shape and particle files are read "as text converted to numbers"; true and false read as 1 and 0.
    struct Case { Value value; int asInt; double asDouble; bool asBool; std::string asString; };
    // Integers are cut toward zero, so -2.75 reads as -2. The truth of a number is not taken from
    // that cut value: "0.5" is 0 as an integer yet true. "yes" is true but has no numeric value,
    // while "abc" is false. Null and containers read as zero, false and empty text.
    const Case cases[] = {
        {Value(true), 1, 1.0, true, "true"},
        {Value(false), 0, 0.0, false, "false"},
        {Value(3), 3, 3.0, true, "3"},
        {Value(-2.75), -2, -2.75, true, "-2.75"},
        {Value("0.5"), 0, 0.5, true, "0.5"},
        {Value(" 42 "), 42, 42.0, true, " 42 "},
        {Value("yes"), 0, 0.0, true, "yes"},
        {Value("abc"), 0, 0.0, false, "abc"},
        {Value(), 0, 0.0, false, ""},
        {Value(ValueVector{Value(1)}), 0, 0.0, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asString);
        EXPECT_EQ(c.value.asInt(), c.asInt);
        EXPECT_DOUBLE_EQ(c.value.asDouble(), c.asDouble);
        EXPECT_EQ(c.value.asBool(), c.asBool);
        EXPECT_EQ(c.value.asString(), c.asString);
    }
    // A wrong shape reads as empty, never as a crash.
    EXPECT_TRUE(Value(7).asMap().empty());
    EXPECT_TRUE(Value("x").asVector().empty());
}

TEST(Plist, OutOfRangeIntegersReadAsTheirLimit) {
    // The store and every data file go through this reader: a number no integer can hold
    // becomes the nearest one it can, never an undefined conversion.
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    struct Case { const char* element; int64_t asInt64; int asInt; };
    // 9223372036854775808.0 is 2^63, one above kMax. Converting kMax to double also rounds to
    // 2^63, so a plain "greater than" check against it would let this value through. 3.9e9 fits 64
    // bits but not int, so asInt64 keeps it and asInt stops at the int limit instead of wrapping.
    const Case cases[] = {
        {"<integer>1e300</integer>", kMax, std::numeric_limits<int>::max()},
        {"<integer>-1e300</integer>", kMin, std::numeric_limits<int>::min()},
        {"<integer>inf</integer>", kMax, std::numeric_limits<int>::max()},
        {"<integer>nan</integer>", 0, 0},
        {"<integer>9223372036854775808.0</integer>", kMax, std::numeric_limits<int>::max()},
        {"<integer>3.9e9</integer>", 3900000000, std::numeric_limits<int>::max()},
        {"<integer>-7.9</integer>", -7, -7},
        {"<real>1e300</real>", kMax, std::numeric_limits<int>::max()},
        {"<real>-inf</real>", kMin, std::numeric_limits<int>::min()},
        {"<string>1e300</string>", kMax, std::numeric_limits<int>::max()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        std::optional<Value> v = parsePropertyList(plist(std::string("<dict><key>n</key>") + c.element + "</dict>"));
        // Stops the test before an empty optional is dereferenced below.
        ASSERT_TRUE(v);
        EXPECT_EQ(v->asMap().at("n").asInt64(), c.asInt64);
        EXPECT_EQ(v->asMap().at("n").asInt(), c.asInt);
    }
}

TEST(Plist, PointStrings) {
    struct Case { const char* text; Vec2 point; };
    // A malformed string gives the zero point as a whole, never the part that could be read:
    // "{1,2,3}" is not (1, 2). A caller therefore cannot tell bad text from a real "{0,0}".
    const Case cases[] = {
        {"{1,2}", {1, 2}},
        {"{ 12.5 , -3 }", {12.5f, -3}},
        {"{-0.25,-1e2}", {-0.25f, -100}},
        {"{+4,5}", {4, 5}},
        {"  {7,8}  ", {7, 8}},
        {"{1,2,3}", {0, 0}},
        {"{1;2}", {0, 0}},
        {"1,2", {0, 0}},
        {"{a,b}", {0, 0}},
        {"{,}", {0, 0}},
        {"", {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(pointFromString(c.text), c.point);
    }
    EXPECT_EQ(sizeFromString("{30, 40}"), Size(30, 40));
    // The first pair is the origin and the second the size. A lone pair, as in the last check,
    // gives the default rectangle.
    EXPECT_EQ(rectFromString("{{1,2},{3,4}}"), Rect(1, 2, 3, 4));
    EXPECT_EQ(rectFromString("{ { -1 , 2 } , { 3 , 4 } }"), Rect(-1, 2, 3, 4));
    EXPECT_EQ(rectFromString("{1,2}"), Rect());
}

TEST(Plist, BrokenTextIsRejected) {
    // Numbers must use up their whole text, so "1.5x" is refused and not read as 1.5. This is
    // stricter than the lenient reads of string values, where "abc" simply becomes 0.
    const char* broken[] = {
        "",
        "not xml at all",
        "<plist><dict><key>a</key><string>x</string>",           // cut off
        "<plist><dict><key>a</key></dict></plist>",               // key without value
        "<plist><dict><string>x</string></dict></plist>",         // value without key
        "<plist><dict><key>a</key><integer>ten</integer></dict></plist>",
        "<plist><dict><key>a</key><real>1.5x</real></dict></plist>",
        "<plist><array><thing/></array></plist>",
        "<plist><dict/><dict/></plist>",
    };
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(parsePropertyList(text).has_value());
    }
    // An empty root is valid: the optional holds a null value, which differs from the empty
    // optional of a failed parse.
    auto empty = parsePropertyList("<plist version=\"1.0\"/>");
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->isNull());
    auto whole = parsePropertyList(plist("<dict><key>n</key><integer>3.0</integer></dict>"));
    ASSERT_TRUE(whole.has_value());
    EXPECT_EQ(whole->asMap().at("n").asInt(), 3);
}

TEST(Plist, WriterOutputReadsBackEqual) {
    ValueMap inner{{"x", Value(-1.5)}, {"name", Value("a<b & \"c\"")}};
    // Each entry strains one part of the round trip. "z-first" would lose its place if keys were
    // sorted, 0.1 needs enough digits to return as the same double, 2^40 does not fit in 32 bits,
    // and the text has blanks at both ends.
    ValueMap root{{"z-first", Value(1)},
                  {"list", Value(ValueVector{Value(true), Value(false), Value(inner), Value(ValueVector{})})},
                  {"tiny", Value(0.1)},
                  {"big", Value(int64_t{1} << 40)},
                  {"text", Value("  keeps blanks ")},
                  {"nothing", Value()}};
    std::string text = writePropertyList(Value(root));
    auto back = parsePropertyList(text);
    ASSERT_TRUE(back.has_value()) << text;
    root.erase("nothing");  // null entries are not written
    EXPECT_EQ(back->asMap(), root) << text;
    EXPECT_EQ(back->asMap().begin()->first, "z-first");
}

TEST_F(PlistFiles, MissingOrBrokenFileReadsEmptyWithOneLogLine) {
    write("broken.plist", "<plist><dict><key>a</key>");
    // Well-formed on purpose: it fails below only because a dictionary is asked for, and the same
    // file then reads well as an array.
    write("list.plist", plist("<array><string>x</string></array>"));
    struct Case { const char* name; const char* logged; };
    const Case cases[] = {
        {"missing.plist", "missing.plist"},
        {"broken.plist", "broken.plist"},
        {"list.plist", "list.plist"},  // root of the wrong kind for a dictionary
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case starts with no lines, so the count of one covers this read
        // alone.
        LogCapture capture;
        EXPECT_TRUE(readDictionary(c.name).empty());
        // Has to be an ASSERT, since the next line indexes the first entry.
        ASSERT_EQ(capture.lines.size(), 1u);
        EXPECT_NE(capture.lines[0].find(c.logged), std::string::npos) << capture.lines[0];
    }
    LogCapture quiet;
    EXPECT_EQ(readArray("list.plist").size(), 1u);
    EXPECT_TRUE(quiet.lines.empty());
}

TEST_F(PlistFiles, ReadsByAssetNameAndByAbsolutePath) {
    write("MultiLanguage.plist",
          plist("<dict><key>GO</key><array><string>zh</string><string>fr</string></array></dict>"));
    EXPECT_EQ(readDictionary("MultiLanguage.plist").at("GO").asVector()[1].asString(), "fr");
    EXPECT_EQ(readDictionary((folder / "MultiLanguage.plist").string()).size(), 1u);
    // Saved by absolute path and read back by bare name, which shows that both lead to the same
    // file.
    ASSERT_TRUE(savePropertyList(Value(ValueMap{{"k", Value(5)}}), (folder / "saved.plist").string()));
    EXPECT_EQ(readDictionary("saved.plist").at("k").asInt(), 5);
}
