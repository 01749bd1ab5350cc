// A frame like the last is drawn again only where its drawings came, went or changed: what is
// marked for which change, and the renderer's frame against the same frame drawn whole.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/FrameChanges.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

using Box = CoveredRows::Box;

struct ChangeCase {
    const char* name;
    std::vector<FrameChanges::Drawing> before, now;
    bool partial;
    std::vector<Box> changed;
};

TEST(FrameChangesTable, WhatCameWentOrChangedIsMarkedOnTheGrid) {
    constexpr int W = 256, H = 192;
    const Box a{10, 10, 40, 40}, b{100, 20, 130, 50}, c{200, 150, 230, 180};
    const ChangeCase cases[] = {
        {"nothing changed", {{1, a}, {2, b}}, {{1, a}, {2, b}}, true, {}},
        {"a drawing moved: its old and new squares", {{1, a}, {2, b}}, {{1, a}, {3, c}}, true,
         {{96, 0, 160, 64}, {192, 128, 256, 192}}},
        {"a drawing came", {{1, a}}, {{1, a}, {2, b}}, true, {{96, 0, 160, 64}}},
        {"a drawing went", {{1, a}, {2, b}}, {{2, b}}, true, {{0, 0, 64, 64}}},
        {"two drawings swapped: one of them is drawn again where it was and is", {{1, a}, {2, b}},
         {{2, b}, {1, a}}, true, {{0, 0, 64, 64}}},
        {"the same drawing twice, one left out", {{1, a}, {1, b}}, {{1, a}}, true, {{96, 0, 160, 64}}},
        {"more than half changed: drawn whole", {{1, {0, 0, 200, 192}}}, {{2, {0, 0, 200, 192}}}, false, {}},
        {"a drawing off the target marks nothing", {{1, a}}, {{1, a}, {5, {300, 300, 340, 340}}}, true, {}},
        {"boxes of squares join down the rows", {}, {{7, {0, 0, 20, 100}}}, true, {{0, 0, 32, 128}}},
    };
    FrameChanges changes;
    for (const ChangeCase& k : cases) {
        std::vector<Box> changed = {{1, 2, 3, 4}};
        bool partial = changes.compare(k.before, k.now, W, H, changed);
        EXPECT_EQ(partial, k.partial) << k.name;
        if (!partial) continue;
        ASSERT_EQ(changed.size(), k.changed.size()) << k.name;
        for (size_t i = 0; i < changed.size(); ++i) {
            EXPECT_EQ(changed[i].x0, k.changed[i].x0) << k.name;
            EXPECT_EQ(changed[i].y0, k.changed[i].y0) << k.name;
            EXPECT_EQ(changed[i].x1, k.changed[i].x1) << k.name;
            EXPECT_EQ(changed[i].y1, k.changed[i].y1) << k.name;
        }
    }
}

constexpr int kW = 160, kH = 120;

RefPtr<Texture> picture(int w, int h, uint32_t seed) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_surface_flush(s);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s));
        for (int x = 0; x < w; ++x) {
            uint32_t a = (x + y) % 3 == 0 ? 0xff : 0x80;
            uint32_t v = (x * 13 + y * 7 + seed * 31) % a;
            row[x] = a << 24 | v << 16 | ((v * 3) % a) << 8 | ((seed * 50) % a);
        }
    }
    cairo_surface_mark_dirty(s);
    RefPtr<Texture> t = Texture::createWithSurface(s);
    cairo_surface_destroy(s);
    return t;
}

QuadDraw at(const Texture* t, float x, float y) {
    QuadDraw q;
    q.texture = t;
    q.source = Rect(0, 0, static_cast<float>(t->pixelsWide()), static_cast<float>(t->pixelsHigh()));
    q.toWorld = Affine::translation(x, y);
    return q;
}

std::vector<uint32_t> pixelsOf(cairo_surface_t* s) {
    cairo_surface_flush(s);
    std::vector<uint32_t> out(kW * kH);
    for (int y = 0; y < kH; ++y) {
        std::memcpy(&out[y * kW], cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s), kW * 4);
    }
    return out;
}

// Frames kept on one target, each against the same scene drawn whole by a second renderer.
class KeptFrames : public ::testing::Test {
protected:
    void SetUp() override { target_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kW, kH); }
    void TearDown() override {
        cairo_surface_destroy(target_);
        ReleasePool::shared().drain();
    }

    // Draws a frame of `scene` kept on the target; returns the pixels drawn again.
    long frame(const std::function<void(Renderer&)>& scene, const char* what) {
        kept_.resetStats();
        kept_.begin(target_, true);
        kept_.clearBeforeDrawing({0, 0, 40, 255});
        scene(kept_);
        kept_.end();
        cairo_surface_t* fresh = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kW, kH);
        whole_.begin(fresh);
        whole_.clearBeforeDrawing({0, 0, 40, 255});
        scene(whole_);
        whole_.end();
        std::vector<uint32_t> shown = pixelsOf(target_), expected = pixelsOf(fresh);
        long differ = 0;
        for (size_t i = 0; i < shown.size(); ++i) differ += shown[i] != expected[i];
        EXPECT_EQ(differ, 0) << what << ": pixels unlike the frame drawn whole";
        cairo_surface_destroy(fresh);
        return kept_.stats().framePixelsDrawn;
    }

    cairo_surface_t* target_ = nullptr;
    Renderer kept_, whole_;
};

TEST_F(KeptFrames, OnlyWhatChangedIsDrawnAgainAndTheFrameIsTheSame) {
    RefPtr<Texture> back = picture(kW, kH, 1), ball = picture(20, 20, 2), box = picture(30, 30, 3);
    float x = 10;
    auto scene = [&](Renderer& r) {
        r.drawQuad(at(back.get(), 0, 0));
        r.drawQuad(at(ball.get(), x, 50));
        r.fillRect(Rect(0, 0, 10, 10), Affine::translation(120, 10), {255, 255, 0, 200});
        r.drawQuad(at(box.get(), 100, 60));
    };
    EXPECT_EQ(frame(scene, "first frame"), kW * kH);
    EXPECT_EQ(frame(scene, "the same again"), 0);
    x = 14;
    // The ball was and is within x 10..34, y 50..70 from the top: the squares x 0..64, y 32..96.
    EXPECT_EQ(frame(scene, "the ball moved"), 64 * 64);
    // A new picture where a freed one was (the allocator hands out the freed memory again):
    // pictures are told apart by their serial number, not their address.
    box = nullptr;
    ReleasePool::shared().drain();
    box = picture(30, 30, 4);
    EXPECT_EQ(frame(scene, "a new picture in the box's place"), 64 * 64);
    // Pixels changed in place: the picture's generation.
    cairo_surface_t* s = ball->surface();
    cairo_surface_flush(s);
    std::memset(cairo_image_surface_get_data(s), 0xff, 4 * 10);
    cairo_surface_mark_dirty(s);
    ball->markDirty();
    EXPECT_GT(frame(scene, "the ball's pixels changed"), 0);
    EXPECT_EQ(frame(scene, "at rest again"), 0);
    // Drawn into directly by another renderer: the target no longer holds the kept frame.
    Renderer other;
    other.begin(target_);
    other.fillRect(Rect(0, 0, 50, 50), Affine::identity(), {255, 0, 0, 255});
    other.end();
    EXPECT_EQ(frame(scene, "after a direct draw"), kW * kH);
    // Another target: drawn whole.
    cairo_surface_destroy(target_);
    target_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kW, kH);
    EXPECT_EQ(frame(scene, "a new target"), kW * kH);
    // Asked to draw whole.
    kept_.setDrawsFramesWhole(true);
    EXPECT_EQ(frame(scene, "drawn whole"), 0);  // not a kept frame at all
    kept_.setDrawsFramesWhole(false);
    EXPECT_EQ(frame(scene, "kept again"), kW * kH);
}

// A picture turning fast is resampled every frame, never copied. Where it reaches two changed
// parts of a kept frame it is drawn in each: the second must not take the first's request for
// a turn at rest, or it makes a turned copy every frame, for one part, thrown away the next.
TEST_F(KeptFrames, APictureTurningFastAcrossTwoChangedPartsIsDrawnOneWayInBoth) {
    RefPtr<Texture> back = picture(kW, kH, 1), ball = picture(30, 20, 2);
    // One picture for each renderer: turns asked of one texture are recorded on it.
    RefPtr<Texture> spinKept = picture(40, 40, 5), spinWhole = picture(40, 40, 5);
    float turn = 0, x = 120;
    auto scene = [&](Renderer& r) {
        r.drawQuad(at(back.get(), 0, 0));
        // The ball beside the spinning picture, on its upper rows only: the changed squares make
        // a box over both and one under the picture alone.
        r.drawQuad(at(ball.get(), x, 60));
        QuadDraw spin = at(&r == &kept_ ? spinKept.get() : spinWhole.get(), 0, 0);
        float c = std::cos(turn), sn = std::sin(turn);
        spin.toWorld = Affine::translation(80, 40) * Affine{c, sn, -sn, c, 0, 0} * Affine::translation(-20, -20);
        r.drawQuad(spin);
    };
    frame(scene, "first frame");
    for (int i = 1; i <= 6; ++i) {
        turn = 0.12f * static_cast<float>(i);
        x = 120 + static_cast<float>(i % 2);
        EXPECT_LT(frame(scene, "turning"), kW * kH) << "a partial frame";
        // Resampled in both parts; the blits are the background and the ball, no turned copy.
        EXPECT_EQ(kept_.stats().resampled, 2) << i;
        EXPECT_EQ(kept_.stats().blits, 2) << i;
    }
}

}  // namespace
