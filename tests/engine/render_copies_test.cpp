// The compositor's shortcuts: the whole-pixel blit loop composites exactly as pixman does, a
// frame's clear is skipped only under an opaque picture covering it, and a turned picture is
// drawn from a turned copy only while it rests or turns slowly.
#include <gtest/gtest.h>

#include <cairo.h>
#include <pixman.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Raster.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

uint32_t premultiply(uint32_t straight) {
    uint32_t a = straight >> 24;
    auto pre = [a](uint32_t c) { return (c * a + 127) / 255; };
    return (a << 24) | (pre((straight >> 16) & 0xff) << 16) | (pre((straight >> 8) & 0xff) << 8) | pre(straight & 0xff);
}

TEST(BlitLoop, OverMatchesPixmanForEveryKindOfSourcePixel) {
    // Runs of clear, opaque and translucent pixels, so every path of the loop (skipped,
    // copied, blended, the scalar tail) meets every other at an odd width.
    std::mt19937 random(11);
    const int w = 37, h = 5;
    std::vector<uint32_t> source(w * h), background(w * h);
    for (int i = 0; i < w * h; ++i) {
        uint32_t kind = (i / 3) % 4;
        uint32_t straight = random() & 0x00ffffffu;
        uint32_t alpha = kind == 0 ? 0 : kind == 1 ? 255 : random() & 0xff;
        source[i] = premultiply(straight | (alpha << 24));
        background[i] = premultiply(random());
    }
    for (uint32_t opacity : {255u, 200u, 77u, 1u}) {
        SCOPED_TRACE(opacity);
        std::vector<uint32_t> ours = background, theirs = background;
        raster::Pixels target{ours.data(), w, w, h};
        raster::blit(target, {0, 0, w, h}, source.data(), w, 0, 0, w, h, 0, 0, raster::BlitOp::Over, opacity);
        pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, source.data(), w * 4);
        pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, theirs.data(), w * 4);
        pixman_color_t grey{static_cast<uint16_t>(opacity * 257), static_cast<uint16_t>(opacity * 257),
                            static_cast<uint16_t>(opacity * 257), static_cast<uint16_t>(opacity * 257)};
        pixman_image_t* mask = pixman_image_create_solid_fill(&grey);
        pixman_image_composite32(PIXMAN_OP_OVER, src, opacity == 255 ? nullptr : mask, dst, 0, 0, 0, 0, 0, 0, w, h);
        pixman_image_unref(src);
        pixman_image_unref(dst);
        pixman_image_unref(mask);
        for (int i = 0; i < w * h; ++i) {
            ASSERT_EQ(ours[i], theirs[i]) << "pixel " << i << " source " << std::hex << source[i];
        }
    }
}

TEST(BlitLoop, ClipsToTheClipTheTargetAndTheSource) {
    std::vector<uint32_t> pixels(8 * 6, 0), source(4 * 4, 0xff112233u);
    raster::Pixels target{pixels.data(), 8, 8, 6};
    // Half off the left edge, cut by a clip on the right.
    raster::blit(target, {0, 0, 3, 6}, source.data(), 4, 0, 0, 4, 4, -2, 1, raster::BlitOp::Copy, 255);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 8; ++x) {
            bool inside = y >= 1 && y < 5 && x < 2;
            EXPECT_EQ(pixels[y * 8 + x], inside ? 0xff112233u : 0u) << x << "," << y;
        }
    }
}

class Frame : public ::testing::Test {
protected:
    void SetUp() override { surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 48); }
    void TearDown() override {
        while (renderer_.isDrawing()) renderer_.end();
        cairo_surface_destroy(surface_);
        ReleasePool::shared().drain();
    }
    uint32_t at(int x, int y) {
        cairo_surface_flush(surface_);
        return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_))[x];
    }
    static RefPtr<Texture> solid(int w, int h, uint32_t premultiplied) {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_surface_flush(s);
        auto* p = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s));
        for (int i = 0; i < w * h; ++i) p[i] = premultiplied;
        cairo_surface_mark_dirty(s);
        RefPtr<Texture> t = Texture::createWithSurface(s);
        cairo_surface_destroy(s);
        return t;
    }
    static QuadDraw quad(const Texture* t, Affine toWorld) {
        QuadDraw q;
        q.texture = t;
        q.source = Rect(0, 0, static_cast<float>(t->pixelsWide()), static_cast<float>(t->pixelsHigh()));
        q.toWorld = toWorld;
        return q;
    }
    // Fills the whole frame with a colour the clear must replace.
    void paintOld() {
        cairo_t* cr = cairo_create(surface_);
        cairo_set_source_rgb(cr, 0, 1, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
    }

    cairo_surface_t* surface_ = nullptr;
    Renderer renderer_;
};

TEST_F(Frame, TheDeferredClearHappensUnlessAnOpaquePictureCoversTheFrame) {
    RefPtr<Texture> opaque = solid(64, 48, 0xff204080u);
    RefPtr<Texture> half = solid(64, 48, 0x80000000u);
    RefPtr<Texture> small = solid(10, 10, 0xff204080u);
    struct Case {
        const char* name;
        const Texture* first;  // nullptr: nothing drawn
        uint32_t corner;       // pixel (0, 0) after end()
    } cases[] = {
        {"opaque cover", opaque.get(), 0xff204080u},
        {"translucent cover", half.get(), 0xff000000u},
        {"small picture", small.get(), 0xff000000u},
        {"nothing drawn", nullptr, 0xff000000u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        paintOld();
        renderer_.begin(surface_);
        renderer_.clearBeforeDrawing({0, 0, 0, 255});
        if (c.first) renderer_.drawQuad(quad(c.first, Affine::translation(c.first == small.get() ? 20 : 0, 0)));
        renderer_.end();
        EXPECT_EQ(at(0, 0), c.corner);
        EXPECT_EQ(at(63, 47) >> 24, 0xffu);  // never the old green
        EXPECT_NE(at(40, 5), 0xff00ff00u);
    }
}

TEST_F(Frame, ATurnedPictureAtRestIsDrawnFromItsCopyAndOneTurningFastIsNot) {
    RefPtr<Texture> board = solid(20, 12, 0xffc08040u);
    // Clockwise by `degrees` about the picture's corner, placed off the pixel grid.
    auto turned = [](float degrees) {
        float r = degreesToRadians(degrees);
        return Affine::translation(30.4f, 20.7f) * Affine{std::cos(r), -std::sin(r), std::sin(r), std::cos(r), 0, 0};
    };
    std::vector<uint32_t> first;
    for (int frame = 0; frame < 4; ++frame) {
        renderer_.begin(surface_);
        renderer_.clear({0, 0, 0, 0});
        renderer_.resetStats();
        renderer_.drawQuad(quad(board.get(), turned(33)));
        const RenderStats stats = renderer_.stats();
        renderer_.end();
        std::vector<uint32_t> pixels;
        for (int y = 0; y < 48; ++y) {
            for (int x = 0; x < 64; ++x) pixels.push_back(at(x, y));
        }
        // The first draw resamples; from the second on, the copy made then is blitted, with
        // the same pixels.
        EXPECT_EQ(stats.resampled, frame == 0 ? 1 : 0) << frame;
        if (frame == 0) first = pixels;
        EXPECT_EQ(pixels, first) << frame;
    }
    // Two degrees a frame: each frame resampled, no copy made for a turn never seen again.
    for (int frame = 0; frame < 4; ++frame) {
        renderer_.begin(surface_);
        renderer_.resetStats();
        renderer_.drawQuad(quad(board.get(), turned(60.0f + 2.0f * frame)));
        EXPECT_EQ(renderer_.stats().resampled, 1) << frame;
        renderer_.end();
    }
}

}  // namespace
