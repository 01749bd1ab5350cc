// The three driving layouts: for each, the one ground profile that both the road pictures and
// the road shapes come from, plus the names of its files. World coordinates: points, x from the
// level's left end (0..10240), y up from the bottom of the screen.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "levels/Geometry.h"
#include "levels/ShapeFile.h"

namespace levels {

constexpr int kPieceWidth = 1024;
// The friction of what the car drives on at half gravity (third layout).
constexpr double kLowGravityGrip = 0.25;
constexpr int kPieces = 10;
constexpr double kWorldWidth = kPieceWidth * kPieces;
// Horizontal spacing of the road outline's vertices; pictures and shapes share them.
constexpr double kSampleStep = 16;

// Ground made of runs; between runs there is no ground (a lifter well, a gap under a bridge, a
// narrow pit). Each run is a monotone curve through hand-placed knots.
class Profile {
public:
    void addRun(std::vector<Pt> knots) { runs_.emplace_back(std::move(knots)); }
    const std::vector<MonotoneCurve>& runs() const { return runs_; }
    // Surface height at x, or nothing over a gap (the higher run where two runs meet).
    std::optional<double> height(double x) const;
    // The outline vertices of `run` inside [x0, x1]: its ends and every multiple of the step.
    std::vector<Pt> samples(const MonotoneCurve& run, double x0, double x1) const;

private:
    std::vector<MonotoneCurve> runs_;
};

enum class Season { Day, Ice };

struct Palette {
    unsigned top, topDark;        // the drivable band (grass, asphalt, sand)
    unsigned soil, soilDark;      // the ground below it
    unsigned speck;               // stones in the soil
    unsigned farRidge, midRidge, nearRidge, nearRidgeDark;  // mountain layers, far to near
};

struct Level {
    int id = 2;                     // 2, 3, 4 as the scenes are named
    std::string roadDay, roadIce;   // picture name patterns with %d
    std::string mountainDay, mountainIce;
    int mountainPictures = 10;
    std::string roadShapeFile, roadShapeName;
    int roadGroup = 0;              // 1 where the level forces the first fixture to mask 1
    double roadFriction = 1;
    Profile ground;
    Palette day, ice;
    unsigned seed = 1;
    // Water seen between the road's banks (painted in the mountain pieces, behind the road):
    // x range and water line.
    struct Pond {
        double x0, x1, level;
    };
    std::vector<Pond> ponds;
    // Stretches of road with their own friction, touched by the wheels and the car's frame but
    // not its picture box: the face of the high road beyond each lifter is frictionless, so a
    // car pressed against it on the rising lifter cannot climb it, its picture box cannot wedge
    // against it and stand the car on its tail, and its frame keeps it from swinging over its
    // front wheel into the face.
    struct Apron {
        double x0, x1, friction;
    };
    std::vector<Apron> aprons;
    enum class Style { Meadow, Asphalt, Autumn } style = Style::Meadow;
};

const std::vector<Level>& allLevels();

// Height of the road picture of piece `piece` (1..10): above the highest surface point.
int roadPictureHeight(const Level& level, int piece);

// The road body of piece `piece`: trapezoids from y 0 up to the surface, in points from the
// picture centre (1024·piece − 512, height/2).
BodyShape roadShape(const Level& level, int piece);

// Height of the mountain picture `piece` and its ridge lines (world x → height).
int mountainPictureHeight(const Level& level, int piece);
double ridgeHeight(const Level& level, int layer, double x);

}  // namespace levels
