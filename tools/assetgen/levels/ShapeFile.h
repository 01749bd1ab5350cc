// Physics shape files (XML property lists) as the levels read them: a "metadata" dictionary
// (format 1, ptm_ratio 32) and a "bodies" dictionary from shape name to its anchor point and
// fixtures. Vertices are in points relative to the body origin (the sprite's anchor), y up.
#pragma once

#include <string>
#include <vector>

#include "levels/Geometry.h"

namespace levels {

struct CircleDef {
    Pt centre;
    double radius = 0;
};

struct FixtureDef {
    std::vector<Poly> polygons;  // each convex, counter-clockwise, 3..8 vertices
    std::vector<CircleDef> circles;
    double friction = 1, density = 1, restitution = 0;
    int category = 1, mask = 0xFFFF, group = 0;
};

// The car's wheels are of group 1 and category 4, as is its picture box (group 0): a fixture of
// group 1 whose mask leaves out category 4 touches the wheels and nothing else of the car.
constexpr int kWheelGroup = 1;
constexpr int kAllButPictureBox = 0xFFFB;
// The car's frame (chassis mass box and axles) is category 2 and meets only category 2.
constexpr int kGroundAndFrame = 1 | 2;

struct BodyShape {
    std::string name;
    Pt anchor{0.5, 0.5};  // normalised anchor of the picture the body carries
    std::vector<FixtureDef> fixtures;
};

// Writes `bodies` (in the given order) as `root`/`fileName`. Returns false on a write error.
bool writeShapeFile(const std::string& root, const std::string& fileName, const std::vector<BodyShape>& bodies);

// Formats a number with at most two decimals and no trailing zeros ("12", "-3.5").
std::string formatNumber(double v);

}  // namespace levels
