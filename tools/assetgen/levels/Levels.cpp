#include "levels/Levels.h"

#include "Classes/levels/LevelLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace levels {

std::optional<double> Profile::height(double x) const {
    std::optional<double> best;
    for (const MonotoneCurve& run : runs_) {
        if (x < run.front() || x > run.back()) continue;
        double y = run(x);
        if (!best || y > *best) best = y;
    }
    return best;
}

std::vector<Pt> Profile::samples(const MonotoneCurve& run, double x0, double x1) const {
    std::vector<Pt> out;
    double a = std::max(x0, run.front()), b = std::min(x1, run.back());
    if (b <= a) return out;
    out.push_back({a, run(a)});
    for (double x = std::floor(a / kSampleStep + 1) * kSampleStep; x < b - 1e-9; x += kSampleStep)
        out.push_back({x, run(x)});
    out.push_back({b, run(b)});
    return out;
}

namespace {

// Tilted plank lying on the second layout's climb out of the pit (item 8, at (2897, 275) with
// body angle -0.1 rad): the road under it follows its underside, 8 points below its centre line.
double plankUnderside(double x) {
    const ItemRow& plank = Layout_Level_3().items[8];
    return plank.position.y + std::tan(plank.angle) * (x - plank.position.x) - 8.04;
}

// The level's files as its layout table names them.
void NameFiles(Level& l, const LevelLayout& layout) {
    l.id = layout.view;
    l.roadDay = layout.roadDay;
    l.roadIce = layout.roadIce;
    l.mountainDay = layout.mountainDay;
    l.mountainIce = layout.mountainIce;
    l.mountainPictures = layout.mountainPictures;
    l.roadShapeFile = layout.roadShapeFile;
    l.roadShapeName = layout.roadShapeName;
}

Level levelTwo() {
    Level l;
    NameFiles(l, Layout_Level_2());
    l.roadGroup = 0;
    l.seed = 21;
    l.style = Level::Style::Meadow;
    l.day = {0x6fd43a, 0x3f9a25, 0xb07a45, 0x7d5230, 0x8a6a55, 0xa9c8ef, 0x7fbf6a, 0x58a84a, 0x3f8a3a};
    l.ice = {0xf4fbff, 0xbcd8f0, 0x9aa6c8, 0x66709a, 0xd8e0f0, 0xaabce4, 0xbccdea, 0xd0def4, 0xa9c4e0};
    // Start flat at 238 under the first tree (the car drops onto it), rolling meadow, the dip at
    // 3754, the rock at 4580, the hump bridge over the creek (5285..6480, deck drawn by the path
    // items), the pins at 7123..7668, down to the lifter at 166, and the finish plateau at 400.
    l.ground.addRun({{0, 238},     {417, 238},   {700, 234},   {1032, 229},  {1300, 247},  {1650, 260},
                     {1990, 251},  {2300, 227},  {2587, 207},  {2880, 228},  {3186, 250},  {3460, 214},
                     {3754, 153},  {4010, 197},  {4238, 241},  {4420, 229},  {4580, 224},  {4740, 221},
                     {4873, 212},  {5060, 232},  {5200, 271},  {5285, 292},  {5330, 236},  {5400, 170},
                     {5560, 142},  {5900, 134},  {6200, 140},  {6380, 168},  {6430, 230},  {6480, 272},
                     {6700, 251},  {6894, 233},  {7123, 224},  {7361, 228},  {7516, 225},  {7668, 225},
                     {7900, 215},  {8100, 207},  {8312, 201},  {8475, 166}});
    l.ponds = {{5290, 6470, 178}};
    l.aprons = {{8714, 8740, 0}};
    l.ground.addRun({{8715, 400}, {9103, 400}, {9337, 400}, {9598, 400}, {9900, 404}, {10240, 402}});
    return l;
}

Level levelThree() {
    Level l;
    NameFiles(l, Layout_Level_3());
    l.roadGroup = 1;
    l.seed = 33;
    l.style = Level::Style::Asphalt;
    l.day = {0x5b5f73, 0x3b3e4f, 0xe0a45a, 0xb8743a, 0xc98e50, 0xf2c9a0, 0xe39a6a, 0xd0794c, 0xa85a3a};
    l.ice = {0xf4fbff, 0xbcd8f0, 0x9aa6c8, 0x66709a, 0xd8e0f0, 0xc4bedc, 0xd4d8ee, 0xe6ecf8, 0xa9c0dc};
    // Swings at 898/1098, the tree in the narrow pit at 2414 (a 44-point slot), the plank
    // ramp at 2897, the dip at 3694, the gear between two mounds at 4458, the hanging toys at
    // 5943..6390, the lifter at 8312 (entry 182, exit 394) and the finish at 418.
    std::vector<Pt> a{{0, 232},    {417, 232},  {616, 232},  {800, 226},  {1000, 218}, {1251, 210},
                      {1600, 240}, {2007, 223}, {2250, 228}, {2392, 230}};
    l.ground.addRun(a);
    l.ground.addRun({{2392, 14}, {2436, 14}});
    std::vector<Pt> c{{2436, 230}, {2600, 250}, {2730, 274}};
    for (double x : {2787.0, 2800.0, 2850.0, 2897.0, 2950.0, 2994.0, 3007.0}) c.push_back({x, plankUnderside(x)});
    for (Pt p : std::vector<Pt>{{3127, 258}, {3400, 202}, {3694, 123}, {3786, 127}, {4000, 160}, {4200, 190},
                                {4274, 198}, {4372, 182}, {4458, 166}, {4545, 175}, {4645, 186}, {4753, 193},
                                {4919, 205}, {5200, 230}, {5500, 208}, {5800, 236}, {6000, 240}, {6160, 238},
                                {6330, 240}, {6600, 216}, {6900, 194}, {7200, 214}, {7500, 232}, {7800, 210},
                                {8050, 191}, {8192, 182}})
        c.push_back(p);
    l.ground.addRun(c);
    l.aprons = {{8431, 8458, 0}};
    l.ground.addRun({{8432, 394}, {8520, 394}, {8607, 394}, {8681, 395}, {8926, 394}, {9103, 411}, {9598, 418},
                     {10240, 418}});
    return l;
}

Level levelFour() {
    Level l;
    NameFiles(l, Layout_Level_4());
    l.roadGroup = 1;
    // At half gravity a grippy road lets the car rear up: it pulls harder than its weight holds
    // its nose down (about 5.5 m/s² for a car with large tyres). With 0.25 (0.5 with the tyres)
    // it pulls at most 5 m/s², still climbs 26 degrees, and reaches its top speed in 4 s.
    l.roadFriction = kLowGravityGrip;
    l.seed = 47;
    l.style = Level::Style::Autumn;
    l.day = {0xf0a030, 0xc46a1c, 0xb0704a, 0x7a4434, 0x8a5a48, 0xc6b8ee, 0xa48ad8, 0x8a70c4, 0x6a54a8};
    l.ice = {0xf4fbff, 0xbcd8f0, 0x9aa6c8, 0x66709a, 0xd8e0f0, 0xbcb4e4, 0xcccdf0, 0xe4e6f8, 0xa8b2dc};
    // Gravity is half here, so climbs stay near 10 degrees (a car with large tyres rears up on
    // steeper ones and drives on in a wheelie). The toy contraption at 1537..1983,
    // the bridge over the gap 3198..4311 (items 17..20), the plank over the ditch at 5726..6046
    // (item 27 on posts 28, 29), the lifter at 8445 (entry 216, exit 418) and the finish at 418.
    l.ground.addRun({{0, 226},    {417, 226},  {616, 226},  {900, 222},  {1210, 224}, {1450, 244},
                     {1732, 252}, {1983, 240}, {2233, 212}, {2500, 218}, {2750, 228}, {2988, 236},
                     {3198, 262}});
    l.ground.addRun({{4311, 256}, {4326, 249}, {4650, 196}, {4972, 148}, {5100, 160}, {5250, 185}, {5400, 210}, {5542, 233},
                     {5728, 228}, {5770, 150}, {5800, 136}, {5980, 136}, {6010, 150}, {6044, 228},
                     {6281, 208}, {6500, 224}, {6800, 238}, {7100, 222}, {7400, 202}, {7700, 214},
                     {8000, 224}, {8200, 218}, {8325, 216}});
    l.ponds = {{3150, 4360, 76}, {5726, 6046, 168}};
    l.aprons = {{8564, 8590, 0}};
    l.ground.addRun({{8565, 418}, {8800, 420}, {9114, 425}, {9400, 421}, {9598, 418}, {10240, 418}});
    return l;
}

}  // namespace

const std::vector<Level>& allLevels() {
    static const std::vector<Level> levels{levelTwo(), levelThree(), levelFour()};
    return levels;
}

int roadPictureHeight(const Level& level, int piece) {
    double x0 = (piece - 1) * kPieceWidth, x1 = piece * kPieceWidth;
    double top = 0;
    for (const MonotoneCurve& run : level.ground.runs())
        for (const Pt& p : level.ground.samples(run, x0, x1)) top = std::max(top, p.y);
    return std::max(64, int(std::ceil(top)) + 4);
}

BodyShape roadShape(const Level& level, int piece) {
    BodyShape body;
    char name[64];
    std::snprintf(name, sizeof name, level.roadShapeName.c_str(), piece);
    body.name = name;
    FixtureDef f;
    f.friction = level.roadFriction;
    f.density = 0;
    f.group = level.roadGroup;
    double x0 = (piece - 1) * kPieceWidth, x1 = piece * kPieceWidth;
    Pt origin{x0 + kPieceWidth / 2.0, roadPictureHeight(level, piece) / 2.0};
    std::vector<FixtureDef> aprons;
    for (const Level::Apron& a : level.aprons) {
        FixtureDef af = f;
        af.friction = a.friction;
        af.group = kWheelGroup;
        af.mask = kAllButPictureBox;
        af.category = kGroundAndFrame;
        aprons.push_back(af);
    }
    for (const MonotoneCurve& run : level.ground.runs()) {
        std::vector<Pt> s = level.ground.samples(run, x0, x1);
        for (size_t i = 0; i + 1 < s.size(); ++i) {
            Poly quad{{s[i].x, 0}, {s[i + 1].x, 0}, s[i + 1], s[i]};
            double mid = (s[i].x + s[i + 1].x) / 2;
            for (Pt& p : quad) p = p - origin;
            FixtureDef* target = &f;
            for (size_t k = 0; k < aprons.size(); ++k)
                if (mid > level.aprons[k].x0 && mid < level.aprons[k].x1) target = &aprons[k];
            target->polygons.push_back(quad);
        }
    }
    for (const FixtureDef& a : aprons)
        if (!a.polygons.empty()) body.fixtures.push_back(a);
    body.fixtures.push_back(f);
    return body;
}

namespace {

// Deterministic value in [0, 1) for an integer key: peak positions must not depend on which
// piece is being drawn, so they are a function of the world alone.
double hash01(unsigned level, long k, unsigned salt) {
    uint64_t v = uint64_t(level) * 0x9E3779B97F4A7C15ull ^ uint64_t(k + 100000) * 0xC2B2AE3D27D4EB4Full ^ salt;
    v ^= v >> 31;
    v *= 0xBF58476D1CE4E5B9ull;
    v ^= v >> 29;
    return double(v >> 11) / double(1ull << 53);
}

}  // namespace

double ridgeHeight(const Level& level, int layer, double x) {
    double s = level.seed * 0.37 + layer * 1.7;
    if (layer == 0) {
        // Far range: rounded peaks (flat-topped mesas in the desert layout), a peak every ~280.
        const double spacing = 280;
        long k0 = long(std::floor(x / spacing));
        double best = 300;
        for (long k = k0 - 2; k <= k0 + 2; ++k) {
            double px = (k + 0.2 + 0.6 * hash01(level.seed, k, 1)) * spacing;
            double ph = 420 + 110 * hash01(level.seed, k, 2);
            double slope = 0.75 + 0.5 * hash01(level.seed, k, 3);
            double dx = std::abs(x - px);
            double y;
            if (level.style == Level::Style::Asphalt) {
                double top = 50 + 60 * hash01(level.seed, k, 4);
                y = ph - 40 - (dx < top ? 0 : std::min(200.0, (dx - top) * 2.2));
            } else {
                y = ph - slope * std::sqrt(dx * dx + 900) + 30 * slope;
            }
            best = std::max(best, y);
        }
        return best;
    }
    double base = layer == 1 ? 350 : 300, amp = layer == 1 ? 55 : 34;
    return base + amp * (0.55 * std::sin(x / 610.0 + s) + 0.3 * std::sin(x / 233.0 + 2.1 * s) +
                         0.15 * std::sin(x / 97.0 + 3.3 * s));
}

int mountainPictureHeight(const Level& level, int piece) {
    double x0 = (piece - 1) * kPieceWidth;
    double top = 0;
    for (int layer = 0; layer < 3; ++layer)
        for (double x = x0; x <= x0 + kPieceWidth; x += 4) top = std::max(top, ridgeHeight(level, layer, x));
    return std::min(700, int(std::ceil(top)) + 50);  // room for the trees on the near ridge
}

}  // namespace levels
