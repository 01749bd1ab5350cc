// A frame that keeps its drawings (the director's) leaves out what opaque pixels drawn later
// cover: the same scene drawn that way and drawn whole, drawing by drawing, must give the same
// pixels, and leave out exactly what is covered.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/CoveredRows.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

constexpr int kW = 160, kH = 120;

// A picture of w x h pixels; `pixel(x, y)` gives premultiplied ARGB.
RefPtr<Texture> picture(int w, int h, const std::function<uint32_t(int, int)>& pixel) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_surface_flush(s);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s));
        for (int x = 0; x < w; ++x) row[x] = pixel(x, y);
    }
    cairo_surface_mark_dirty(s);
    RefPtr<Texture> t = Texture::createWithSurface(s);
    cairo_surface_destroy(s);
    return t;
}

// Opaque, its colour changing with the pixel so a misplaced piece shows.
RefPtr<Texture> opaque(int w, int h) {
    return picture(w, h, [](int x, int y) { return 0xff000000u | uint32_t(x * 7 % 256) << 16 | uint32_t(y * 5 % 256) << 8 | 0x40; });
}
// Half transparent everywhere.
RefPtr<Texture> translucent(int w, int h) {
    return picture(w, h, [](int x, int y) { return 0x80000000u | uint32_t(x % 128) << 8 | uint32_t(y % 128); });
}
// Opaque inside, clear within `margin` of its edges.
RefPtr<Texture> framed(int w, int h, int margin) {
    return picture(w, h, [=](int x, int y) {
        bool inside = x >= margin && y >= margin && x < w - margin && y < h - margin;
        return inside ? 0xff2080c0u : 0u;
    });
}

// Draws the whole picture with its top-left corner at device pixel (x, y), scaled and turned
// (degrees) about that corner.
QuadDraw at(const Texture* t, double x, double y, double scale = 1, double degrees = 0) {
    QuadDraw q;
    q.texture = t;
    q.source = Rect(0, 0, static_cast<float>(t->pixelsWide()), static_cast<float>(t->pixelsHigh()));
    double r = degrees * 3.14159265358979323846 / 180, c = std::cos(r) * scale, s = std::sin(r) * scale;
    double h = t->pixelsHigh();
    // Local (0, h) is the picture's top-left corner; it lands on world (x, kH - y).
    q.toWorld = Affine{static_cast<float>(c), static_cast<float>(s), static_cast<float>(-s), static_cast<float>(c),
                       static_cast<float>(x - (-s * h)), static_cast<float>(kH - y - c * h)};
    return q;
}

struct Frame {
    std::vector<uint32_t> pixels;
    RenderStats stats;
};

// One frame of `scene` into a fresh target, kept or drawn whole.
Frame drawFrame(Renderer& r, bool keep, const std::function<void(Renderer&)>& scene) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kW, kH);
    r.resetStats();
    r.begin(s, keep);
    r.clearBeforeDrawing({10, 20, 30, 255});
    scene(r);
    r.end();
    Frame f;
    f.stats = r.stats();
    cairo_surface_flush(s);
    f.pixels.resize(kW * kH);
    for (int y = 0; y < kH; ++y) {
        std::memcpy(&f.pixels[y * kW], cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s), kW * 4);
    }
    cairo_surface_destroy(s);
    return f;
}

struct Scene {
    const char* name;
    std::function<void(Renderer&)> draw;
    long leftOutPixels;  // -1: only more than none
    long leftOut;        // drawings left out whole
};

class HiddenRows : public ::testing::Test {
protected:
    void TearDown() override { ReleasePool::shared().drain(); }

    void check(const Scene& c) {
        // A few frames first: pictures are scanned, and copies made, from their second use on.
        for (int i = 0; i < 5; ++i) drawFrame(kept_, true, c.draw);
        Frame whole = drawFrame(whole_, false, c.draw);
        Frame kept = drawFrame(kept_, true, c.draw);
        long differ = 0;
        for (size_t i = 0; i < whole.pixels.size(); ++i) differ += whole.pixels[i] != kept.pixels[i];
        EXPECT_EQ(differ, 0) << c.name;
        EXPECT_EQ(whole.stats.leftOutPixels, 0) << c.name;
        if (c.leftOutPixels >= 0) {
            EXPECT_EQ(kept.stats.leftOutPixels, c.leftOutPixels) << c.name;
        } else {
            EXPECT_GT(kept.stats.leftOutPixels, 0) << c.name;
        }
        EXPECT_EQ(kept.stats.leftOut, c.leftOut) << c.name;
    }

    Renderer kept_, whole_;
};

TEST_F(HiddenRows, CoveredPixelsAreLeftOutAndTheFrameIsTheSame) {
    RefPtr<Texture> big = opaque(100, 80), small = opaque(60, 40), glass = translucent(100, 80);
    RefPtr<Texture> frame = framed(60, 40, 5), spark = opaque(6, 6), wide = opaque(kW, 30);
    RefPtr<Texture> bigGlass = translucent(200, 160), bigger = opaque(200, 160);
    const Scene scenes[] = {
        {"an opaque picture hides what lies under it, and the clear there",
         [&](Renderer& r) {
             r.drawQuad(at(glass.get(), 10, 10));
             r.drawQuad(at(small.get(), 30, 20));
         },
         60 * 40 * 2, 0},
        {"a picture clear at its edges hides only its opaque middle",
         [&](Renderer& r) {
             r.drawQuad(at(big.get(), 10, 10));
             r.drawQuad(at(frame.get(), 30, 20));
         },
         50 * 30 + 100 * 80, 0},
        {"what is drawn after an opaque picture is not hidden by it",
         [&](Renderer& r) {
             r.drawQuad(at(small.get(), 30, 20));
             r.drawQuad(at(glass.get(), 10, 10));
         },
         60 * 40, 0},
        {"a fading or glowing picture hides nothing",
         [&](Renderer& r) {
             r.drawQuad(at(glass.get(), 10, 10));
             QuadDraw fading = at(small.get(), 30, 20);
             fading.opacity = 0.5f;
             r.drawQuad(fading);
             QuadDraw glow = at(small.get(), 50, 60);
             glow.blend = BlendMode::Additive;
             r.drawQuad(glow);
         },
         0, 0},
        {"a picture hidden edge to edge is left out whole, and so is a fill under it",
         [&](Renderer& r) {
             r.drawQuad(at(small.get(), 30, 20));
             r.fillRect(Rect(0, 0, 20, 20), Affine::translation(40, kH - 50), {255, 0, 0, 128});
             r.drawQuad(at(big.get(), 10, 10));
         },
         60 * 40 + 100 * 80, 1 + 1},
        {"an opaque picture hides only within its clip",
         [&](Renderer& r) {
             r.drawQuad(at(glass.get(), 10, 10));
             r.pushClip(Rect(0, kH - 55, 70, 55));  // device x 0..70, y 0..55
             r.drawQuad(at(small.get(), 30, 20));
             r.popClip();
         },
         40 * 35 * 2, 0},
        {"a small picture neither hides nor is hidden: its rows cost more to follow than to draw",
         [&](Renderer& r) {
             r.drawQuad(at(glass.get(), 10, 10));
             r.drawQuad(at(spark.get(), 30, 20));
             r.drawQuad(at(big.get(), 0, 0));
             r.drawQuad(at(spark.get(), 40, 20));
         },
         100 * 80 + 90 * 70, 0},
        {"particles wholly under an opaque picture are left out, one across its edge is drawn",
         [&](Renderer& r) {
             std::vector<QuadDraw> sparks = {at(spark.get(), 40, 30), at(spark.get(), 55, 45), at(spark.get(), 107, 50)};
             for (QuadDraw& q : sparks) q.tint = {255, 200, 100};
             r.drawQuads(sparks);
             r.drawQuad(at(big.get(), 10, 10));
         },
         100 * 80, 2},
        {"rows covered edge to edge need no clear",
         [&](Renderer& r) {
             r.drawQuad(at(wide.get(), 0, 50));
         },
         kW * 30, 0},
        {"scaled pictures hide and are hidden through their copies",
         [&](Renderer& r) {
             r.drawQuad(at(bigGlass.get(), 10, 10, 0.5));  // 100 x 80
             r.drawQuad(at(bigger.get(), 40, 30, 0.5));    // 100 x 80 at (40, 30)
         },
         70 * 60 + 100 * 80, 0},
        {"a turned picture hides through its turned copy",
         [&](Renderer& r) {
             r.drawQuad(at(glass.get(), 10, 10));
             r.drawQuad(at(big.get(), 40, 5, 1, 20));
         },
         -1, 0},
    };
    for (const Scene& c : scenes) check(c);
}

// The stretches of covered rows: joined when they touch, and what is left of a box.
TEST(CoveredRowsTable, StretchesJoinAndTheRestOfABoxIsFound) {
    CoveredRows rows;
    rows.reset(4);
    rows.add(0, 10, 20);
    rows.add(0, 20, 30);  // touches: one stretch
    rows.add(0, 40, 50);
    rows.add(1, 10, 30);
    rows.add(1, 5, 12);
    rows.add(2, 0, 100);
    EXPECT_TRUE(rows.covers({10, 0, 30, 1}));
    EXPECT_FALSE(rows.covers({10, 0, 41, 1}));
    EXPECT_TRUE(rows.covers({5, 1, 30, 2}));
    EXPECT_FALSE(rows.covers({5, 1, 30, 4}));
    std::vector<CoveredRows::Box> rest;
    rows.uncovered({0, 0, 60, 4}, rest);
    std::vector<CoveredRows::Box> expected = {
        {0, 0, 10, 1}, {30, 0, 40, 1}, {50, 0, 60, 1},  // row 0
        {0, 1, 5, 2},  {30, 1, 60, 2},                  // row 1
        {0, 3, 60, 4},                                  // row 2 is covered, row 3 not at all
    };
    ASSERT_EQ(rest.size(), expected.size());
    for (size_t i = 0; i < rest.size(); ++i) {
        EXPECT_EQ(rest[i].x0, expected[i].x0) << i;
        EXPECT_EQ(rest[i].y0, expected[i].y0) << i;
        EXPECT_EQ(rest[i].x1, expected[i].x1) << i;
        EXPECT_EQ(rest[i].y1, expected[i].y1) << i;
    }
    // Rows with the same uncovered stretch make one box.
    rows.reset(4);
    rows.add(1, 0, 10);
    rows.add(2, 0, 10);
    rest.clear();
    rows.uncovered({0, 0, 20, 4}, rest);
    ASSERT_EQ(rest.size(), 3u);
    EXPECT_EQ(rest[1].y0, 1);
    EXPECT_EQ(rest[1].y1, 3);
    EXPECT_EQ(rest[1].x0, 10);
    // And rows with the same uncovered stretches either side of a covered one.
    rows.reset(4);
    rows.add(1, 10, 20);
    rows.add(2, 10, 20);
    rest.clear();
    rows.uncovered({0, 0, 40, 4}, rest);
    ASSERT_EQ(rest.size(), 4u);
    EXPECT_EQ(rest[1].x1, 10);
    EXPECT_EQ(rest[1].y1, 3);
    EXPECT_EQ(rest[2].x0, 20);
    EXPECT_EQ(rest[2].y1, 3);
    EXPECT_EQ(rest[3].y0, 3);
}

// A picture whose pixels change is scanned again: its new hole shows what lies under it.
TEST_F(HiddenRows, APictureWhosePixelsChangeHidesOnlyWhatItsNewPixelsCover) {
    RefPtr<Texture> big = opaque(100, 80);
    RefPtr<Texture> top = picture(60, 40, [](int, int) { return 0xffc08040u; });
    auto scene = [&](Renderer& r) {
        r.drawQuad(at(big.get(), 10, 10));
        r.drawQuad(at(top.get(), 30, 20));
    };
    for (int i = 0; i < 3; ++i) drawFrame(kept_, true, scene);
    cairo_surface_t* s = top->surface();
    cairo_surface_flush(s);
    for (int y = 10; y < 30; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s));
        for (int x = 0; x < 60; ++x) row[x] = 0;
    }
    cairo_surface_mark_dirty(s);
    top->markDirty();
    Frame whole = drawFrame(whole_, false, scene);
    Frame kept = drawFrame(kept_, true, scene);
    EXPECT_EQ(whole.pixels, kept.pixels);
    EXPECT_EQ(kept.stats.leftOutPixels, 100 * 80);  // now only the clear under the big picture
}

}  // namespace
