// What makes one driving level: files, path items with their bodies, joints, the turning item,
// triggers, the lifter, physics parameters, wheel rules, trees and houses, and the few control
// differences. Plain data with no engine or physics types, so the level scene, the physics
// world, the asset generator and the tests all read the same table.
//
// Spaces: positions are points of the level's world (x 0 .. 10240, y up from the bottom of the
// screen); angles of bodies are counter-clockwise radians, of sprites clockwise degrees; joint
// anchors and lengths are metres (32 points per metre).
#pragma once

#include <string>
#include <vector>

struct LayoutPoint {
    float x = 0, y = 0;
};

enum class ItemBody { None, Static, Dynamic };

// One path item: a picture in the front layer and, unless `body` is None, a body with the
// fixtures of `shape` from `shapeFile`.
struct ItemRow {
    std::string picture;  // asset name
    LayoutPoint position;
    ItemBody body = ItemBody::Static;
    std::string shape;      // shape name in the shape file
    std::string shapeFile;  // loaded again before the item when it differs from the last one
    LayoutPoint anchor{0.5f, 0.5f};
    float angle = 0;            // body angle, radians
    bool angleAboutCentre = false;  // the angle turns the body about its mass centre
    float spriteRotation = 0;   // degrees, until the first sync
    LayoutPoint scale{1, 1};
    bool bullet = false;
    bool asleep = false;    // created awake, then put to sleep
    bool inactive = false;  // out of the simulation until a trigger activates it
    // The fixture the body lists first gets this category and mask (0: as the shape file says).
    unsigned firstFixtureCategory = 0, firstFixtureMask = 0;
};

// A body named by a joint: a path item by index, or a road piece counted from 1.
struct BodyRef {
    enum Kind { Item, Road } kind = Item;
    int index = 0;
};

struct JointRow {
    enum Kind { Revolute, Distance } kind = Distance;
    BodyRef a, b;
    // Revolute: anchored at a's mass centre, motor on with no torque. Distance: local anchors,
    // length, and the spring as frequency (Hz) and damping ratio; frequency 0 is rigid.
    LayoutPoint anchorA, anchorB;
    float length = 0;
    float frequency = 0, damping = 0;
};

// An item turned every frame by a fixed step, as a static body moved by setting its transform.
struct RotorRow {
    int item = -1;
    float step = 0;  // radians a frame, counter-clockwise positive
    bool aboutCentre = false;
};

// A trigger activates bodies that wait out of the simulation. It fires when the car's box
// meets the picture of one of `touchItems` (while `armedWhile` is still inactive, or once by
// the level's own flag when `armedWhile` is -1), or, with no touch items, in every frame in
// which the car's x is at least `carXAtLeast`.
struct TriggerRow {
    std::vector<int> touchItems;
    int armedWhile = -1;
    float carXAtLeast = 0;
    std::vector<int> activate;
    LayoutPoint impulse;  // given to every activated dynamic body, N·s
};

// The lifter: a static item that rises to `top`, waits 2 s, sinks to `bottom`, waits 2 s.
struct LifterRow {
    int item = -1;
    double top = 0, bottom = 0, step = 0.1;  // metres, metres a frame
    std::string downSound, upSound;          // empty: silent
    float soundFromX = 0, soundToX = 0;      // the car's x strictly between them
};

struct TreeRow {
    std::string picture;
    LayoutPoint base;  // anchor (0.5, 0)
};

struct LevelLayout {
    int view = 2;  // Current_View
    std::string backKeyLog;

    // Scenery: ten pieces of sky, mountains and road from x 0, edge to edge.
    std::string mountainDay, mountainIce;  // patterns with %d
    int mountainPictures = 10;             // pieces beyond this reuse the last picture, hidden
    std::string roadDay, roadIce;
    std::string roadShapeFile, roadShapeName;
    // The fixture a road body lists first gets this category and mask (0: as the shape file).
    unsigned roadFirstCategory = 0, roadFirstMask = 0;
    int snowZ = 5;
    int treeZ = 4;
    int itemZ = 5;
    std::vector<TreeRow> trees;  // the last one is the gift box
    LayoutPoint houseBase{9598, 400};
    bool seasonsSound = false;  // the seasons button plays the button sound

    // Controls: the horn and photo press animations.
    bool hornPressTall = true;        // horn scales to (0.9, Btn_Scale_Y * 0.9), else (0.9, 0.9)
    bool photoReleaseTall = true;     // photo comes back to (1, Btn_Scale_Y), else (1, 0.9)

    // Physics.
    LayoutPoint gravity{0, -20};
    int velocityIterations = 30, positionIterations = 40;
    float wheelOffsetDivisor = 3.5f;  // a tyre record's x unit moves its wheel 1/d × 0.5/32 m
    bool wheelRadiusPerWheel = false;  // else both wheels take the front tyre's radius

    std::vector<ItemRow> items;
    std::vector<JointRow> joints;
    std::vector<RotorRow> rotors;
    std::vector<TriggerRow> triggers;
    LifterRow lifter;
};

// A file or shape name from a pattern with one %d ("Lv1_BG_Day_Road_%d.png", 3).
std::string NumberedName(const std::string& pattern, int n);

const LevelLayout& Layout_Level_2();
const LevelLayout& Layout_Level_3();
const LevelLayout& Layout_Level_4();
// The layout of level `view` (2, 3 or 4), or null.
const LevelLayout* LevelLayoutFor(int view);
// The level after `view` on the journey: 2 -> 3 -> 4 -> 2.
int NextLevelView(int view);
