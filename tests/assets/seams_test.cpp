// The level lays its sky, mountain and road pictures edge to edge every 1024 points, bottoms
// on the screen's bottom edge. Where two meet, the last column of the left picture must run on
// into the first column of the right one: a stone, a cloud or a shade cut at the border shows
// as a straight vertical edge. The join is measured against the pictures' own neighbouring
// columns, so steep ground (whose edge ink moves from column to column) is not taken for a seam;
// a border where the ground ends (a lifter well begins) has nothing to join.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::string kRoot = TAVROLUX_ASSET_ROOT;

class Picture {
public:
    explicit Picture(const std::string& path)
        : s_(cairo_image_surface_create_from_png(path.c_str()), cairo_surface_destroy) {
        if (cairo_surface_status(s_.get()) == CAIRO_STATUS_SUCCESS) {
            w_ = cairo_image_surface_get_width(s_.get());
            h_ = cairo_image_surface_get_height(s_.get());
        }
    }
    bool ok() const { return w_ > 0; }
    int width() const { return w_; }
    int height() const { return h_; }
    // Premultiplied ARGB of column x at `fromBottom` rows above the bottom edge; transparent
    // above the picture's top.
    uint32_t px(int x, int fromBottom) const {
        if (fromBottom >= h_) return 0;
        const unsigned char* d = cairo_image_surface_get_data(s_.get());
        int stride = cairo_image_surface_get_stride(s_.get());
        return reinterpret_cast<const uint32_t*>(d + (h_ - 1 - fromBottom) * stride)[x];
    }

private:
    std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> s_;
    int w_ = 0, h_ = 0;
};

int channelJump(uint32_t a, uint32_t b) {
    int worst = 0;
    for (int shift = 0; shift < 32; shift += 8)
        worst = std::max(worst, std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)));
    return worst;
}

// Two columns side by side: how many rows jump by more than a visible step, and the mean jump.
struct ColumnDiff {
    int bigSteps = 0;
    double mean = 0;
};

ColumnDiff compare(const Picture& l, int lx, const Picture& r, int rx) {
    ColumnDiff d;
    int rows = std::max(l.height(), r.height());
    long sum = 0;
    for (int y = 0; y < rows; ++y) {
        int j = channelJump(l.px(lx, y), r.px(rx, y));
        sum += j;
        if (j > 40) ++d.bigSteps;
    }
    d.mean = rows ? double(sum) / rows : 0;
    return d;
}

// The join of `left` into `right` is no rougher than either picture's own last / first step:
// empty when it is, else what is wrong.
std::string joinFault(const Picture& left, const Picture& right) {
    // Nothing to join where the ground ends at the border (a well or a gap begins there).
    auto empty = [](const Picture& p, int x) {
        for (int y = 0; y < p.height(); ++y)
            if (p.px(x, y) >> 24) return false;
        return true;
    };
    if (empty(left, left.width() - 1) || empty(right, 0)) return "";
    ColumnDiff seam = compare(left, left.width() - 1, right, 0);
    // The roughest of the pictures' own last and first eight column steps.
    int steps = 0;
    double mean = 0;
    for (int k = 1; k <= 8; ++k) {
        for (ColumnDiff d : {compare(left, left.width() - 1 - k, left, left.width() - k), compare(right, k - 1, right, k)}) {
            steps = std::max(steps, d.bigSteps);
            mean = std::max(mean, d.mean);
        }
    }
    if (seam.bigSteps > steps + 3)
        return std::to_string(seam.bigSteps) + " rows cut at the border";
    if (seam.mean > 2 * mean + 1.5)
        return "shade steps by " + std::to_string(seam.mean) + " on average at the border";
    return "";
}

Picture asset(const std::string& name) { return Picture(kRoot + "/" + name); }

std::string named(const char* pattern, int i) {
    char buf[96];
    std::snprintf(buf, sizeof buf, pattern, i);
    return buf;
}

TEST(Seams, SkyTilesJoinThemselves) {
    // The same sky picture is repeated across the level, so it must wrap onto itself.
    for (const char* name : {"Lv1_BG_Day_Back_1.png", "Lv1_BG_Night_Back_1.png"}) {
        Picture sky = asset(name);
        ASSERT_TRUE(sky.ok()) << name;
        EXPECT_EQ(joinFault(sky, sky), "") << name;
    }
}

TEST(Seams, RoadAndMountainPiecesJoinTheirNeighbours) {
    struct Series {
        const char* pattern;
        int pieces;
    };
    const Series series[] = {
        {"Lv1_BG_Day_Road_%d.png", 10},     {"Lv1_BG_Ice_Road_%d.png", 10},     {"Lv1_BG_Day_Mountain_%d.png", 10},
        {"Lv1_BG_Ice_Mountain_%d.png", 10}, {"Lv3_BG_Day_Road_%d.png", 10},     {"Lv3_BG_Ice_Road_%d.png", 10},
        {"Lv3_BG_Day_Mountain_%d.png", 9},  {"Lv3_BG_Ice_Mountain_%d.png", 9},  {"Lv4_BG_Day_Road_%d.png", 10},
        {"Lv4_BG_Ice_Road_%d.png", 10},     {"Lv4_BG_Day_Mountain_%d.png", 10}, {"Lv4_BG_Ice_Mountain_%d.png", 10},
    };
    for (const Series& s : series) {
        std::vector<Picture> pieces;
        for (int i = 1; i <= s.pieces; ++i) {
            pieces.push_back(asset(named(s.pattern, i)));
            ASSERT_TRUE(pieces.back().ok()) << named(s.pattern, i);
        }
        for (int i = 0; i + 1 < s.pieces; ++i)
            EXPECT_EQ(joinFault(pieces[i], pieces[i + 1]), "") << named(s.pattern, i + 1) << " into the next";
    }
}

// The yardstick itself: a stone cut at the border and a sky shaded differently on either side
// are seams; one gradient running on is not.
TEST(Seams, TheYardstickSeesACutStoneAndAShadeStep) {
    auto make = [](const char* name, double shadeTop, bool stone) {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 64);
        cairo_t* cr = cairo_create(s);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 64);
        cairo_pattern_add_color_stop_rgb(g, 0, 0.2, 0.6, shadeTop);
        cairo_pattern_add_color_stop_rgb(g, 1, 0.8, 0.9, 1.0);
        cairo_set_source(cr, g);
        cairo_paint(cr);
        cairo_pattern_destroy(g);
        if (stone) {
            cairo_arc(cr, 64, 32, 14, 0, 6.3);
            cairo_set_source_rgb(cr, 0.3, 0.2, 0.1);
            cairo_fill(cr);
        }
        cairo_destroy(cr);
        std::string path = std::string(TAVROLUX_BINARY_DIR) + "/seams-yardstick-" + name + ".png";
        cairo_surface_write_to_png(s, path.c_str());
        cairo_surface_destroy(s);
        return Picture(path);
    };
    Picture plain = make("plain", 0.9, false), cut = make("cut", 0.9, true), shaded = make("shaded", 0.5, false);
    ASSERT_TRUE(plain.ok() && cut.ok() && shaded.ok());
    EXPECT_EQ(joinFault(plain, plain), "");
    EXPECT_NE(joinFault(cut, plain), "");
    EXPECT_NE(joinFault(shaded, plain), "");
}

}  // namespace
