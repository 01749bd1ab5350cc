// The three driving levels as tables. Items are numbered by their index from 0 (the first
// level's picture and shape numbers are index + 1); the first level's five rolling objects
// follow its 26 items as indices 26 to 30.
#include <cstdio>

#include "Classes/levels/LevelLayout.h"

namespace {

// An item whose picture and shape share the number `n` of the patterns.
ItemRow Item(const char* picture, const char* shape, const char* file, int n, LayoutPoint at, ItemBody body) {
    // Fields not set here keep the ItemRow defaults: centred anchor, no rotation, scale 1, awake
    // and in the simulation. For example, n = 26 with the "Lv2_Path-item_%d" patterns gives
    // picture "Lv2_Path-item_26.png" and shape "Lv2_Path-item_26".
    ItemRow row;
    row.picture = NumberedName(picture, n);
    row.shape = NumberedName(shape, n);
    row.shapeFile = file;
    row.position = at;
    row.body = body;
    return row;
}

// The row comes in by value and goes out as a copy, so these helpers can be nested around Item().
// An index built this way must also stand in some trigger's `activate` list, or its body stays out
// of the simulation.
ItemRow Inactive(ItemRow row) {
    row.inactive = true;
    return row;
}

// The two angles have opposite signs and different units, and neither is derived from the other:
// 0.1 rad is about 5.7 degrees counter-clockwise, and the matching sprite value in the third level
// is -5. Without a sprite rotation the picture stands upright until the first sync.
ItemRow Turned(ItemRow row, float angle, float spriteRotation = 0, bool aboutCentre = false) {
    row.angle = angle;
    row.spriteRotation = spriteRotation;
    row.angleAboutCentre = aboutCentre;
    return row;
}

// The anchor is a fraction of the picture, so {0.5, 1} is the middle of its top edge and {0.5, 0}
// the middle of its bottom edge.
ItemRow Anchored(ItemRow row, LayoutPoint anchor) {
    row.anchor = anchor;
    return row;
}

// The variants' dynamic items are bullets.
void MarkBullets(std::vector<ItemRow>& items) {
    // This overwrites the flag on every row, clearing it on bodies that are not dynamic, so
    // exceptions have to be set after the call.
    for (ItemRow& row : items) row.bullet = row.body == ItemBody::Dynamic;
}

// Both ends are included: Range(26, 30) gives the five indices 26 to 30. If last is below first
// the list is empty.
std::vector<int> Range(int first, int last) {
    std::vector<int> out;
    for (int i = first; i <= last; ++i) out.push_back(i);
    return out;
}

// Anchors and length are metres in each body's own frame. Leaving out frequency and damping gives
// a rigid joint, as frequency 0 means no spring.
JointRow Distance(BodyRef a, BodyRef b, LayoutPoint anchorA, LayoutPoint anchorB, float length, float frequency = 0,
                  float damping = 0) {
    JointRow joint;
    joint.kind = JointRow::Distance;
    joint.a = a;
    joint.b = b;
    joint.anchorA = anchorA;
    joint.anchorB = anchorB;
    joint.length = length;
    joint.frequency = frequency;
    joint.damping = damping;
    return joint;
}

// The order of the arguments matters, because the hinge sits at the mass centre of `a`. The
// callers pass the static holder first and the dynamic swinging piece second. The local anchors
// stay zero, as this kind does not use them.
JointRow Hinge(int a, int b) {
    JointRow joint;
    joint.kind = JointRow::Revolute;
    joint.a = {BodyRef::Item, a};
    joint.b = {BodyRef::Item, b};
    return joint;
}

// Items count from 0 but road pieces count from 1, so ItemRef(4) is the fifth item while
// RoadRef(4) is the fourth piece of road.
constexpr BodyRef ItemRef(int i) { return {BodyRef::Item, i}; }
constexpr BodyRef RoadRef(int n) { return {BodyRef::Road, n}; }

// ---- first level ----------------------------------------------------------------------------

LevelLayout LevelTwo() {
    // Only what differs from the LevelLayout defaults needs setting, though some defaults are
    // repeated here. Gravity, solver iterations and wheel rules are left alone, so this level runs
    // with gravity -20, 30 and 40 iterations and a wheel divisor of 3.5.
    LevelLayout l;
    l.view = 2;
    l.backKeyLog = "Phase 2 Keyback called";
    l.mountainDay = "Lv1_BG_Day_Mountain_%d.png";
    l.mountainIce = "Lv1_BG_Ice_Mountain_%d.png";
    l.roadDay = "Lv1_BG_Day_Road_%d.png";
    l.roadIce = "Lv1_BG_Ice_Road_%d.png";
    l.roadShapeFile = "Ph2_Lvl_Path_Phys.plist";
    l.roadShapeName = "Ph2_BG_Front_%d";
    l.snowZ = 5;
    l.treeZ = 4;
    l.itemZ = 5;
    // New trees go before the gift box, which is recognised by being the last row.
    l.trees = {{"Ph2_BG_Back_Tree_1.png", {417, 238}},  {"Ph2_BG_Back_Tree_2.png", {1032, 229}},
               {"Ph2_BG_Back_Tree_3.png", {1990, 251}}, {"Ph2_BG_Back_Tree_4.png", {2587, 207}},
               {"Ph2_BG_Back_Tree_1.png", {3186, 250}}, {"Ph2_BG_Back_Tree_2.png", {3754, 153}},
               {"Ph2_BG_Back_Tree_5.png", {4238, 241}}, {"Ph2_BG_Back_Tree_3.png", {4873, 212}},
               {"Ph2_BG_Back_Tree_1.png", {8312, 201}}, {"Ph2_BG_Back_Tree_5.png", {9337, 399}},
               {"Ph2_giftbox.png", {9103, 399}}};
    l.houseBase = {9598, 400};

    struct Row {
        LayoutPoint at;
        ItemBody body;
    };
    constexpr ItemBody S = ItemBody::Static, D = ItemBody::Dynamic, N = ItemBody::None;
    // Row n - 1 holds item number n. Numbers 5, 15 and 25 have no body, but their rows must stay:
    // removing one would shift every later index and break the picture numbers as well as the
    // trigger and lifter below.
    const Row rows[26] = {
        {{1500, 700}, S},  {{1815, 431}, D}, {{1929, 441}, D}, {{2032, 476}, D}, {{10000, 10000}, N},
        {{4580, 222}, S},  {{6894, 637}, S}, {{7049, 545}, S}, {{7067, 597}, S}, {{7421, 489}, S},
        {{7123, 224}, D},  {{7361, 228}, D}, {{7516, 225}, D}, {{7668, 225}, D}, {{0, 0}, N},
        {{5365, 280}, S},  {{5519, 293}, S}, {{5616, 290}, S}, {{5689, 290}, S}, {{5736, 288}, S},
        {{5850, 277}, S},  {{6034, 328}, S}, {{6215, 284}, S}, {{6400, 265}, S}, {{10000, 10000}, N},
        {{8595, 8}, S},
    };
    const char* file = "Lv2_Path_Objects.plist";
    for (int n = 1; n <= 26; ++n) {
        ItemRow row = Item("Lv2_Path-item_%d.png", "Lv2_Path-item_%d", file, n, rows[n - 1].at, rows[n - 1].body);
        row.bullet = row.body == ItemBody::Dynamic;
        // Items 11 to 14 are placed by the middle of their bottom edge, so their y is where they
        // stand and not their centre.
        if (n >= 11 && n <= 14) row.anchor = {0.5f, 0};
        // The bridge and bump pieces: their top fixture touches the wheels and the other items,
        // never the car's picture box.
        if (n >= 16 && n <= 24) row.firstFixtureCategory = 4, row.firstFixtureMask = 5;
        l.items.push_back(row);
    }
    // The rolling objects wait on their chute until the car reaches item 11 (index 10).
    const LayoutPoint rolls[5] = {{6998, 601}, {7029, 583}, {7061, 567}, {7092, 549}, {7127, 531}};
    // All five share picture and shape number 15, whose own row above has no body. Being pushed
    // after the 26 numbered items gives them indices 26 to 30, which the trigger relies on.
    for (LayoutPoint at : rolls) {
        ItemRow row = Inactive(Item("Lv2_Path-item_%d.png", "Lv2_Path-item_%d", file, 15, at, ItemBody::Dynamic));
        row.bullet = true;
        l.items.push_back(row);
    }
    l.rotors = {{0, 0.01f, false}};
    // The inner {10} is a list holding the single index 10, not ten elements. Item 26 serves as
    // the arming flag: the trigger activates it along with the others, so it is no longer inactive
    // and the trigger cannot fire a second time.
    l.triggers = {{{10}, 26, 0, Range(26, 30), {5, 0}}};
    // The top is 7.1875 × 32 = 230 points. At 0.1 m a frame the rise takes about 72 frames, and
    // the empty sound names keep it silent.
    l.lifter = {25, 7.1875, 0, 0.1, "", "", 0, 0};
    return l;
}

// ---- second level ---------------------------------------------------------------------------

LevelLayout LevelThree() {
    LevelLayout l;
    l.view = 3;
    l.backKeyLog = "Phase 3 Keyback called";
    l.mountainDay = "Lv3_BG_Day_Mountain_%d.png";
    l.mountainIce = "Lv3_BG_Ice_Mountain_%d.png";
    // There is one mountain picture fewer than there are pieces, so the tenth piece reuses picture
    // 9 and is hidden.
    l.mountainPictures = 9;
    l.roadDay = "Lv3_BG_Day_Road_%d.png";
    l.roadIce = "Lv3_BG_Ice_Road_%d.png";
    l.roadShapeFile = "Lv3_Path_Front.plist";
    l.roadShapeName = "Ph3_Bg_Front_%d";
    // In Box2D's filter, unless a group index decides, two fixtures collide only if each one's
    // mask contains the other's category. With 1 and 1 the road's first fixture meets only
    // category 1 fixtures whose mask includes 1.
    l.roadFirstCategory = 1;
    l.roadFirstMask = 1;
    l.snowZ = 7;
    l.treeZ = 5;
    l.itemZ = 6;
    l.trees = {{"Ph2_BG_Back_Tree_2.png", {1251, 210}}, {"Ph2_BG_Back_Tree_3.png", {2007, 223}},
               {"Ph2_BG_Back_Tree_4.png", {2414, 14}},  {"Ph2_BG_Back_Tree_1.png", {3127, 258}},
               {"Ph2_BG_Back_Tree_2.png", {3694, 123}}, {"Ph2_BG_Back_Tree_3.png", {4753, 193}},
               {"Ph2_BG_Back_Tree_5.png", {4919, 205}}, {"Ph2_BG_Back_Tree_3.png", {8681, 395}},
               {"Ph2_BG_Back_Tree_1.png", {8926, 394}}, {"Ph2_giftbox.png", {9103, 411}}};
    l.houseBase = {9598, 418};
    l.photoReleaseTall = false;
    l.velocityIterations = 20;
    l.positionIterations = 20;
    // A smaller divisor moves the wheels further: one unit of a tyre record is 0.5 / 32 / 1.8,
    // about 0.0087 m, against about 0.0045 m with the default 3.5.
    l.wheelOffsetDivisor = 1.8f;
    l.wheelRadiusPerWheel = true;

    const char* file = "Phase3_Path_Obj_list.plist";
    auto P3 = [file](int n, LayoutPoint at, ItemBody body) { return Item("Ph3_Item_%d.png", "Ph3_Item_%d", file, n, at, body); };
    constexpr ItemBody S = ItemBody::Static, D = ItemBody::Dynamic;
    ItemRow swingA = Anchored(P3(2, {898, 705}, D), {0.5f, 1});
    ItemRow swingB = Anchored(P3(2, {1098, 705}, D), {0.5f, 1});
    // The swings start at rest and stay so until something wakes their bodies.
    swingA.asleep = swingB.asleep = true;
    // The hub is only a picture, so its shape name is cleared. The part that turns is item 5,
    // placed almost on the same spot and driven by the rotor below.
    ItemRow gearHub = P3(5, {4459, 194}, ItemBody::None);
    gearHub.shape.clear();
    ItemRow lifter = P3(18, {8312, 8}, S);
    // The lifter borrows the first level's picture but keeps the fixtures of shape "Ph3_Item_18",
    // so picture and shape numbers differ here.
    lifter.picture = "Lv2_Path-item_26.png";
    l.items = {
        P3(1, {898, 699}, S),
        swingA,
        P3(1, {1098, 699}, S),
        swingB,
        gearHub,
        Anchored(P3(6, {4458, 192}, S), {0.5f, 0.15f}),
        Turned(P3(7, {4376, 205}, S), -0.16f, 16),
        Turned(P3(7, {4543, 199}, S), 0.1f, -10),
        Turned(P3(3, {2897, 275}, S), -0.1f),
        P3(10, {5943, 696}, S),
        P3(10, {6390, 696}, S),
        Turned(Anchored(Inactive(P3(11, {5943, 622}, D)), {0.5f, 0.9f}), 1.55f),
        Turned(Anchored(Inactive(P3(11, {6390, 622}, D)), {0.5f, 0.9f}), -1.55f),
        Inactive(P3(12, {6132, 418}, D)),
        Inactive(P3(12, {6193, 418}, D)),
        P3(13, {6007, 522}, S),
        P3(13, {6321, 522}, S),
        Inactive(P3(15, {6252, 662}, D)),
        Inactive(P3(16, {6086, 659}, D)),
        Inactive(P3(14, {6010, 679}, D)),
        Inactive(P3(14, {6331, 677}, D)),
        Inactive(P3(17, {6150, 640}, D)),
        Inactive(P3(17, {6195, 638}, D)),
        lifter,
        P3(21, {3786, 385}, D),
        P3(20, {8607, 385}, D),
    };
    MarkBullets(l.items);
    // Items 1 and 3 are the two swings. This has to follow MarkBullets, which has just made them
    // bullets for being dynamic.
    l.items[1].bullet = l.items[3].bullet = false;

    // In points, the holder's anchor is 2.1875 × 32 = 70 below its origin, the hanging piece's is
    // 10 above its own, and the rigid link between them is 1 long.
    l.joints = {Hinge(0, 1), Hinge(2, 3),
                Distance(ItemRef(9), ItemRef(11), {0, -2.1875f}, {0, 0.3125f}, 0.03125f),
                Distance(ItemRef(10), ItemRef(12), {0, -2.1875f}, {0, 0.3125f}, 0.03125f)};
    l.rotors = {{5, -0.01f, false}};
    // Touching item 13 or 14 fires this once, through the level's own flag since `armedWhile` is
    // -1. Indices 15 and 16 inside the range are static pieces that were never inactive.
    l.triggers = {{{13, 14}, -1, 0, Range(11, 22), {0, 0}}};
    l.lifter = {23, 7.03125, 0.53125, 0.1, "", "", 0, 0};
    return l;
}

// ---- third level ----------------------------------------------------------------------------

LevelLayout LevelFour() {
    LevelLayout l;
    l.view = 4;
    l.backKeyLog = "Phase 4 Keyback called";
    l.mountainDay = "Lv4_BG_Day_Mountain_%d.png";
    l.mountainIce = "Lv4_BG_Ice_Mountain_%d.png";
    l.roadDay = "Lv4_BG_Day_Road_%d.png";
    l.roadIce = "Lv4_BG_Ice_Road_%d.png";
    l.roadShapeFile = "Phase4_Path.plist";
    l.roadShapeName = "Lv4_BG_Day_Road_%d";
    l.roadFirstCategory = 1;
    l.roadFirstMask = 1;
    l.snowZ = 7;
    l.treeZ = 5;
    l.itemZ = 6;
    l.trees = {{"Ph2_BG_Back_Tree_1.png", {1210, 224}}, {"Ph2_BG_Back_Tree_2.png", {2233, 212}},
               {"Ph2_BG_Back_Tree_3.png", {2988, 236}}, {"Ph2_BG_Back_Tree_4.png", {3593, -3}},
               {"Ph2_BG_Back_Tree_1.png", {4326, 249}}, {"Ph2_BG_Back_Tree_2.png", {4972, 148}},
               {"Ph2_BG_Back_Tree_5.png", {5542, 233}}, {"Ph2_BG_Back_Tree_3.png", {6281, 208}},
               {"Ph2_giftbox.png", {9114, 424}}};
    l.houseBase = {9598, 418};
    l.seasonsSound = true;
    l.hornPressTall = false;
    l.gravity = {0, -10};
    l.velocityIterations = 40;
    l.positionIterations = 30;

    const char* three = "Phase3_Path_Obj_list.plist";
    const char* four = "Phase4_Path_Obj.plist";
    auto P3 = [three](int n, LayoutPoint at, ItemBody body) {
        return Item("Ph3_Item_%d.png", "Ph3_Item_%d", three, n, at, body);
    };
    auto P4 = [four](int n, LayoutPoint at, ItemBody body) {
        return Item("Ph4_Path_OBJ_%d.png", "Ph4_Path_OBJ_%d", four, n, at, body);
    };
    constexpr ItemBody S = ItemBody::Static, D = ItemBody::Dynamic;
    ItemRow plank = P4(8, {5886, 219}, S);
    plank.scale = {1.1f, 1};
    // Joints, rotors, triggers and the lifter below name these rows by index. Inserting or
    // reordering a row means renumbering all of them, so new items are easiest to add at the end.
    l.items = {
        P3(10, {1537, 701}, S),
        P3(10, {1983, 701}, S),
        Turned(Anchored(Inactive(P3(11, {1538, 629}, D)), {0.5f, 0.9f}), 1.55f),
        Turned(Anchored(Inactive(P3(11, {1983, 629}, D)), {0.5f, 0.9f}), -1.55f),
        Inactive(P3(12, {1732, 428}, D)),
        Inactive(P3(12, {1798, 428}, D)),
        P3(13, {1612, 526}, S),
        P3(13, {1906, 526}, S),
    };
    const LayoutPoint balls[9] = {{1756, 647}, {1722, 647}, {1793, 646}, {1680, 648}, {1844, 647},
                                  {1630, 651}, {1898, 648}, {1580, 650}, {1943, 648}};
    // The nine balls take indices 8 to 16, which the contraption list below counts on.
    for (LayoutPoint at : balls) l.items.push_back(Inactive(P3(17, at, D)));
    l.items.push_back(P4(1, {3326, 251}, S));
    l.items.push_back(P4(2, {3605, 260}, S));
    l.items.push_back(P4(3, {3886, 262}, S));
    l.items.push_back(Turned(P4(4, {4169, 263}, S), 0.1f, -5, true));
    // From here the rows alternate between shapes 6 and 5, giving the pairs 21 and 22, 23 and 24,
    // 25 and 26. The joints link each pair to each other and to the pieces 17, 18 and 19.
    l.items.push_back(P4(6, {3436, 95}, S));
    l.items.push_back(P4(5, {3450, 179}, S));
    l.items.push_back(P4(6, {3706, 103}, S));
    l.items.push_back(P4(5, {3736, 181}, S));
    l.items.push_back(P4(6, {3999, 107}, S));
    l.items.push_back(P4(5, {4021, 183}, S));
    l.items.push_back(plank);
    l.items.push_back(P4(7, {5747, 180}, S));
    l.items.push_back(P4(7, {6027, 180}, S));
    l.items.push_back(P4(9, {6962, 615}, S));
    l.items.push_back(P4(10, {8445, 216}, S));
    // These two go back to the first shape file, so it is loaded a second time. Keeping rows of
    // one file together keeps such reloads few.
    l.items.push_back(P3(21, {2500, 385}, D));
    l.items.push_back(P3(21, {3600, 600}, D));
    MarkBullets(l.items);

    const LayoutPoint holder{0, -2.1875f}, hanging{0, 0.3125f};
    // Length 0 suits anchors that nearly meet as placed: item 17's right one is at x 3326 + 4.2 ×
    // 32 = 3460.4 and item 18's left one at 3605 - 4.4 × 32 = 3464.2.
    l.joints = {
        Distance(ItemRef(0), ItemRef(2), holder, hanging, 0.03125f),
        Distance(ItemRef(1), ItemRef(3), holder, hanging, 0.03125f),
        Distance(RoadRef(4), ItemRef(17), {-12, 2.8f}, {-4, 0}, 0, 5, 1),
        Distance(RoadRef(5), ItemRef(20), {-9.6f, 3.5f}, {4.4f, 0}, 0, 5, 1),
        Distance(ItemRef(17), ItemRef(18), {4.2f, 0.5f}, {-4.4f, 0.2f}, 0, 5, 1),
        Distance(ItemRef(18), ItemRef(19), {4.2f, 0}, {-4.4f, 0}, 0, 5, 1),
        Distance(ItemRef(19), ItemRef(20), {4.4f, 0}, {-4.6f, 0.5f}, 0, 5, 1),
        Distance(ItemRef(17), ItemRef(22), {4.2f, -0.2f}, {0, 2}, 0, 5, 1),
        Distance(ItemRef(21), ItemRef(22), {0.8f, 0.8f}, {0, -1.8f}, 0, 5, 1),
        Distance(ItemRef(18), ItemRef(24), {4.2f, -0.2f}, {0, 2}, 0, 5, 1),
        Distance(ItemRef(23), ItemRef(24), {0.8f, 0.8f}, {0, -1.8f}, 0, 5, 1),
        Distance(ItemRef(19), ItemRef(26), {4.2f, -0.2f}, {0, 2}, 0, 5, 1),
        Distance(ItemRef(25), ItemRef(26), {0.8f, 0.8f}, {0, -1.8f}, 0, 5, 1),
        Distance(ItemRef(27), ItemRef(28), {-5, 0}, {0, 1.3f}, 0),
        Distance(ItemRef(27), ItemRef(29), {5, 0}, {0, 1.3f}, 0),
    };
    l.rotors = {{30, 0.01f, true}};
    // The contraption is everything that starts inactive: items 2 to 5 and the balls. Items 6 and
    // 7 are static and left out. Item 4 is touched, arms the trigger and is activated by it, which
    // disarms it again.
    std::vector<int> contraption{4, 5, 2, 3};
    for (int i = 8; i <= 16; ++i) contraption.push_back(i);
    l.triggers = {{{4}, 4, 0, contraption, {0, 0}}, {{}, -1, 6125, Range(11, 22), {0, 0}}};
    // This lifter moves three times as fast as the other two: 6.09375 m at 0.3 m a frame is about
    // 21 frames each way. It is also the only one with sounds.
    l.lifter = {31, 7.03125, 0.9375, 0.3, "car lifter down.mp3", "car lifter Up.mp3", 7800, 8800};
    return l;
}

}  // namespace

std::string NumberedName(const std::string& pattern, int n) {
    // The pattern is used as the printf format itself, so it may hold no conversion other than one
    // %d. A name longer than 95 characters is cut off without notice.
    char text[96];
    std::snprintf(text, sizeof text, pattern.c_str(), n);
    return text;
}

const LevelLayout& Layout_Level_2() {
    // Built on the first call and kept until the program ends, so references and pointers to the
    // layout stay valid and must not be deleted.
    static const LevelLayout layout = LevelTwo();
    return layout;
}

const LevelLayout& Layout_Level_3() {
    static const LevelLayout layout = LevelThree();
    return layout;
}

const LevelLayout& Layout_Level_4() {
    static const LevelLayout layout = LevelFour();
    return layout;
}

const LevelLayout* LevelLayoutFor(int view) {
    // A view outside 2 to 4 gives null, so callers with an unchecked number must test the result.
    // Only the layout asked for gets built.
    switch (view) {
        case 2: return &Layout_Level_2();
        case 3: return &Layout_Level_3();
        case 4: return &Layout_Level_4();
        default: return nullptr;
    }
}

// Any view other than 2 or 3 leads to 2, so the result always has a layout.
int NextLevelView(int view) { return view == 2 ? 3 : view == 3 ? 4 : 2; }
