// Whole-level previews for the contact sheets: the generated pictures composed at the places the
// level scenes put them, so gaps between the road and what stands on it show at a glance.
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <thread>
#include <string>
#include <vector>

#include "levels/Pictures.h"

namespace levels {

namespace {

// One picture at a world position, y up. ax and ay are the fractions of the picture, from its left
// and bottom edges, that land on (x, y); the rotation and the horizontal stretch act about that
// same point. Angles are in radians, counterclockwise on screen.
struct Placed {
    std::string picture;  // trees, gift box and houses stand behind the roads in every layout
    double x, y;
    double ax = 0.5, ay = 0.5, angle = 0, scaleX = 1;
};

// The positions are written by hand and do not follow the ground profile, so moving a knot in
// Levels.cpp means moving what stands on it here too. List order is paint order within each of the
// groups standsBehind separates. Any id other than 2 or 3 gets the last layout.
std::vector<Placed> scenery(int id) {
    std::vector<Placed> v;
    // Anchored at the bottom centre, so y is the height of the tree's foot: tree 2 at (1032, 229)
    // stands exactly on the second layout's knot {1032, 229}.
    auto tree = [&](int k, double x, double y) {
        v.push_back({"Ph2_BG_Back_Tree_" + std::to_string(k) + ".png", x, y, 0.5, 0});
    };
    auto item = [&](const std::string& p, double x, double y, double ax = 0.5, double ay = 0.5, double angle = 0,
                    double sx = 1) { v.push_back({p + ".png", x, y, ax, ay, angle, sx}); };
    if (id == 2) {
        const double t[10][3] = {{1, 417, 238},  {2, 1032, 229}, {3, 1990, 251}, {4, 2587, 207}, {1, 3186, 250},
                                 {2, 3754, 153}, {5, 4238, 241}, {3, 4873, 212}, {1, 8312, 201}, {5, 9337, 399}};
        for (auto& e : t) tree(int(e[0]), e[1], e[2]);
        v.push_back({"Ph2_giftbox.png", 9103, 399, 0.5, 0});
        const double it[][3] = {{1, 1500, 700}, {2, 1815, 431}, {3, 1929, 441}, {4, 2032, 476}, {6, 4580, 222},
                                {7, 6894, 637}, {8, 7049, 545}, {9, 7067, 597}, {10, 7421, 489}, {16, 5365, 280},
                                {17, 5519, 293}, {18, 5616, 290}, {19, 5689, 290}, {20, 5736, 288}, {21, 5850, 277},
                                {22, 6034, 328}, {23, 6215, 284}, {24, 6400, 265}, {26, 8595, 8}};
        for (auto& e : it) item("Lv2_Path-item_" + std::to_string(int(e[0])), e[1], e[2]);
        // These four stand on their bottom edge, and their heights 224, 228, 225 and 225 repeat
        // the ground knots at the same x.
        for (auto& e : std::vector<std::pair<int, double>>{{11, 7123}, {12, 7361}, {13, 7516}, {14, 7668}})
            item("Lv2_Path-item_" + std::to_string(e.first), e.second, e.first == 12 ? 228 : e.first == 11 ? 224 : 225,
                 0.5, 0);
        for (auto& b : std::vector<std::pair<double, double>>{{6998, 601}, {7029, 583}, {7061, 567}, {7092, 549},
                                                              {7127, 531}})
            item("Lv2_Path-item_15", b.first, b.second);
    } else if (id == 3) {
        const double t[9][3] = {{2, 1251, 210}, {3, 2007, 223}, {4, 2414, 14},  {1, 3127, 258}, {2, 3694, 123},
                                {3, 4753, 193}, {5, 4919, 205}, {3, 8681, 395}, {1, 8926, 394}};
        for (auto& e : t) tree(int(e[0]), e[1], e[2]);
        v.push_back({"Ph2_giftbox.png", 9103, 411, 0.5, 0});
        auto p = [](int n) { return "Ph3_Item_" + std::to_string(n); };
        item(p(1), 898, 699);
        // With ay = 1 the picture hangs down from its top edge at 705.
        item(p(2), 898, 705, 0.5, 1);
        item(p(1), 1098, 699);
        item(p(2), 1098, 705, 0.5, 1);
        item(p(5), 4459, 194);
        item(p(6), 4458, 192, 0.5, 0.15);
        item(p(7), 4376, 205, 0.5, 0.5, -0.16);
        item(p(7), 4543, 199, 0.5, 0.5, 0.1);
        // Same place and tilt as the plank that plankUnderside in Levels.cpp fits the road to; the
        // negative angle lowers its right end.
        item(p(3), 2897, 275, 0.5, 0.5, -0.1);
        item(p(10), 5943, 696);
        item(p(10), 6390, 696);
        // Turned almost 90 degrees about a point near the top: 1.55 swings the lower end to the
        // right and -1.55 to the left, so the pair point towards each other.
        item(p(11), 5943, 622, 0.5, 0.9, 1.55);
        item(p(11), 6390, 622, 0.5, 0.9, -1.55);
        item(p(12), 6132, 418);
        item(p(12), 6193, 418);
        item(p(13), 6007, 522);
        item(p(13), 6321, 522);
        item(p(15), 6252, 662);
        item(p(16), 6086, 659);
        item(p(14), 6010, 679);
        item(p(14), 6331, 677);
        item(p(17), 6150, 640);
        item(p(17), 6195, 638);
        item("Lv2_Path-item_26", 8312, 8);
        item(p(21), 3786, 385);
        item(p(20), 8607, 385);
    } else {
        // Tree 4 at x 3593 stands in the gap between the ground runs ending at 3198 and starting
        // at 4311, so its -3 is not a surface height.
        const double t[8][3] = {{1, 1210, 224}, {2, 2233, 212}, {3, 2988, 236}, {4, 3593, -3},
                                {1, 4326, 249}, {2, 4972, 148}, {5, 5542, 233}, {3, 6281, 208}};
        for (auto& e : t) tree(int(e[0]), e[1], e[2]);
        v.push_back({"Ph2_giftbox.png", 9114, 424, 0.5, 0});
        auto p3 = [](int n) { return "Ph3_Item_" + std::to_string(n); };
        auto p4 = [](int n) { return "Ph4_Path_OBJ_" + std::to_string(n); };
        item(p3(10), 1537, 701);
        item(p3(10), 1983, 701);
        item(p3(11), 1538, 629, 0.5, 0.9, 1.55);
        item(p3(11), 1983, 629, 0.5, 0.9, -1.55);
        item(p3(12), 1732, 428);
        item(p3(12), 1798, 428);
        item(p3(13), 1612, 526);
        item(p3(13), 1906, 526);
        for (double x : {1756, 1722, 1793, 1680, 1844, 1630, 1898, 1580, 1943}) item(p3(17), x, 648);
        item(p4(1), 3326, 251);
        item(p4(2), 3605, 260);
        item(p4(3), 3886, 262);
        item(p4(4), 4169, 263, 0.5, 0.5, 0.1);
        item(p4(6), 3436, 95);
        item(p4(6), 3706, 103);
        item(p4(6), 3999, 107);
        item(p4(5), 3450, 179);
        item(p4(5), 3736, 181);
        item(p4(5), 4021, 183);
        item(p4(8), 5886, 219, 0.5, 0.5, 0, 1.1);
        item(p4(7), 5747, 180);
        item(p4(7), 6027, 180);
        item(p4(9), 6962, 615);
        item(p4(10), 8445, 216);
        item(p3(21), 2500, 385);
        item(p3(21), 3600, 600);
    }
    // Matches the ground knot at x 9598: 400 in the second layout, 418 in the other two.
    double houseY = id == 2 ? 400 : 418;
    v.push_back({"Ph2_house_1.png", 9598, houseY, 0.5, 0});
    return v;
}

// Loads each picture once per name and owns the surfaces: callers borrow the pointer and must not
// destroy it or keep it beyond the cache. There is no locking, so a cache belongs to one thread.
class SurfaceCache {
public:
    explicit SurfaceCache(std::string root) : root_(std::move(root)) {}
    ~SurfaceCache() {
        for (auto& [k, s] : map_) cairo_surface_destroy(s);
    }
    cairo_surface_t* get(const std::string& name) {
        auto it = map_.find(name);
        if (it != map_.end()) return it->second;
        // A failed load still returns a surface, one carrying an error status. It is cached as
        // well, so a missing file is tried once and callers have to check the status.
        return map_[name] = cairo_image_surface_create_from_png((root_ + "/" + name).c_str());
    }

private:
    std::string root_;
    std::map<std::string, cairo_surface_t*> map_;
};

// Tests the start of the name only, as rfind with position 0 cannot match further in; one prefix
// therefore covers every numbered tree.
bool standsBehind(const std::string& picture) {
    return picture.rfind("Ph2_BG_Back_Tree", 0) == 0 || picture.rfind("Ph2_giftbox", 0) == 0 ||
           picture.rfind("Ph2_house", 0) == 0;
}

void drawPicture(cairo_t* cr, SurfaceCache& cache, const Placed& p) {
    cairo_surface_t* s = cache.get(p.picture);
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
        int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
        cairo_save(cr);
        // World y runs up from the bottom of a 768-point screen while cairo's runs down, hence the
        // flip here and the negated angle below.
        cairo_translate(cr, p.x, 768 - p.y);
        cairo_rotate(cr, -p.angle);
        cairo_scale(cr, p.scaleX, 1);
        // Shifts the picture so its anchor falls on the origin. For a 100 by 80 picture with ax
        // 0.5 and ay 0 the offset is (-50, -80), which puts the bottom centre on the point.
        cairo_set_source_surface(cr, s, -p.ax * w, -(1 - p.ay) * h);
        cairo_paint(cr);
        cairo_restore(cr);
    }
}

}  // namespace

// Cuts the 10240-point world into four rows of 2560 points, stacked top to bottom. At scale 0.4 a
// row is 1024 by 307 pixels, making the sheet 1024 by 1228.
void writePreview(const Level& level, const std::string& root, const std::string& folder) {
    const double scale = 0.4;
    const int rows = 4;
    const double rowWorld = kWorldWidth / rows;
    SurfaceCache cache(root);
    int rowH = int(768 * scale);
    assetgen::Canvas canvas(int(rowWorld * scale), rowH * rows);
    cairo_t* cr = canvas.cr();
    // n picks the picture and slot the place, so one picture can fill many slots. Slot 1 is
    // centred at x 512, and a y of half the height rests the picture on the bottom of the screen.
    auto piece = [&](const std::string& pattern, int n, int slot) {
        char name[96];
        std::snprintf(name, sizeof name, pattern.c_str(), n);
        cairo_surface_t* s = cache.get(name);
        if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) return;
        drawPicture(cr, cache, {name, slot * kPieceWidth - kPieceWidth / 2.0, cairo_image_surface_get_height(s) / 2.0});
    };
    auto things = scenery(level.id);
    for (int r = 0; r < rows; ++r) {
        cairo_save(cr);
        // The whole level is painted again for each row and the clip keeps that row's part, so a
        // picture crossing a row edge shows its two halves in consecutive rows.
        cairo_rectangle(cr, 0, r * rowH, rowWorld * scale, rowH);
        cairo_clip(cr);
        cairo_translate(cr, 0, r * rowH);
        cairo_scale(cr, scale, scale);
        // Applied last, so it is in world points: row 1 starts at x 2560.
        cairo_translate(cr, -r * rowWorld, 0);
        for (int i = 1; i <= kPieces; ++i) piece("Lv1_BG_Day_Back_%d.png", 1, i);
        // The desert layout's tenth mountain reuses picture 9 and is hidden.
        for (int i = 1; i <= level.mountainPictures; ++i) piece(level.mountainDay, i, i);
        // Painted after the mountains and before the roads, so the road covers whatever part of
        // these reaches below its surface.
        for (const Placed& p : things)
            if (standsBehind(p.picture)) drawPicture(cr, cache, p);
        // The first layout draws its items behind the roads, the others in front.
        if (level.id == 2)
            for (const Placed& p : things)
                if (!standsBehind(p.picture)) drawPicture(cr, cache, p);
        for (int i = 1; i <= kPieces; ++i) piece(level.roadDay, i, i);
        if (level.id != 2)
            for (const Placed& p : things)
                if (!standsBehind(p.picture)) drawPicture(cr, cache, p);
        // The car's box at the start.
        cairo_rectangle(cr, 512 - 105, 768 - 354 - 67, 210, 134);
        // The box spans x 407 to 617 and is centred at height 354, so the clip lets it show in the
        // first row only.
        cairo_set_source_rgba(cr, 1, 0, 0, 0.5);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    char name[64];
    std::snprintf(name, sizeof name, "levels-preview-%d.png", level.id);
    canvas.savePng(folder, name);
}

// One thread per level, each with its own canvas and surface cache. The lambdas hold references to
// the arguments, so every thread must be joined before this returns.
void writeLevelPreviews(const std::string& root, const std::string& folder) {
    std::vector<std::thread> threads;
    for (const Level& level : allLevels()) threads.emplace_back([&level, &root, &folder] { writePreview(level, root, folder); });
    for (auto& t : threads) t.join();
}

}  // namespace levels
