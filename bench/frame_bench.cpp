// Cost of drawing one busy frame, next to the floor of moving the same number of pixels.
//
// The scene: one opaque and two translucent full-screen layers, then 100 sprites of
// 128 x 128: 60 unscaled, 30 at the button stretch (1, 1.25) and 10 turning a little every
// frame. Floor: a memcpy of one 1024 x 768 ARGB32 frame, scaled to the pixel count the frame
// covers; also a pixman OVER of a full frame, scaled the same way. Counters per run:
// frame_ms, floor_ms (memcpy), ratio (frame / memcpy floor), over_floor_ms, over_ratio.
#include <benchmark/benchmark.h>

#include <pixman.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr double kFramePixels = double(kWidth) * kHeight;

RefPtr<Texture> paint(int w, int h, const std::function<void(cairo_t*)>& draw) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    draw(cr);
    cairo_destroy(cr);
    RefPtr<Texture> t = Texture::createWithSurface(s);
    cairo_surface_destroy(s);
    return t;
}

struct BusyScene {
    RefPtr<Texture> background, veil, clouds;
    std::vector<RefPtr<Texture>> sprites;
    double coveredPixels = 0;

    BusyScene() {
        background = paint(kWidth, kHeight, [](cairo_t* cr) {
            cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, kHeight);
            cairo_pattern_add_color_stop_rgb(g, 0, 0.4, 0.7, 1.0);
            cairo_pattern_add_color_stop_rgb(g, 1, 0.3, 0.8, 0.3);
            cairo_set_source(cr, g);
            cairo_paint(cr);
            cairo_pattern_destroy(g);
        });
        // A popup veil: 50 % black everywhere.
        veil = paint(kWidth, kHeight, [](cairo_t* cr) {
            cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
            cairo_paint(cr);
        });
        // Scenery with soft alpha: hills opaque at the bottom, fading clouds above.
        clouds = paint(kWidth, kHeight, [](cairo_t* cr) {
            cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, kHeight);
            cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.0);
            cairo_pattern_add_color_stop_rgba(g, 0.6, 1, 1, 1, 0.6);
            cairo_pattern_add_color_stop_rgba(g, 1, 0.2, 0.5, 0.1, 1.0);
            cairo_set_source(cr, g);
            cairo_paint(cr);
            cairo_pattern_destroy(g);
        });
        for (int i = 0; i < 4; ++i) {
            sprites.push_back(paint(128, 128, [i](cairo_t* cr) {
                cairo_arc(cr, 64, 64, 60, 0, 2 * M_PI);
                cairo_set_source_rgba(cr, 0.2 * i, 0.5, 1 - 0.2 * i, 1);
                cairo_fill_preserve(cr);
                cairo_set_line_width(cr, 6);
                cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
                cairo_stroke(cr);
            }));
        }
        coveredPixels = 3 * kFramePixels + 60 * 128.0 * 128 + 30 * 128.0 * 160 + 10 * 128.0 * 128;
    }

    void draw(Renderer& r, int frame) const {
        auto full = [&](const Texture* t) {
            QuadDraw q;
            q.texture = t;
            q.source = Rect(0, 0, kWidth, kHeight);
            r.drawQuad(q);
        };
        full(background.get());
        full(clouds.get());
        for (int i = 0; i < 100; ++i) {
            QuadDraw q;
            q.texture = sprites[i % sprites.size()].get();
            q.source = Rect(0, 0, 128, 128);
            float x = 40.0f + (i % 10) * 96.0f;
            float y = 40.0f + (i / 10) * 64.0f;
            if (i % 5 == 1) q.tint = {79, 121, 10};
            if (i < 60) {
                q.toWorld = Affine::translation(x - 64, y - 64);
            } else if (i < 90) {
                q.toWorld = Affine::translation(x, y) * Affine::scaling(1, 1.25f) *
                            Affine::translation(-64, -64);
            } else {
                float angle = degreesToRadians(float(frame % 360) + 7.0f * i);
                float c = std::cos(angle), s = std::sin(angle);
                q.toWorld = Affine::translation(x, y) * Affine{c, -s, s, c, 0, 0} *
                            Affine::translation(-64, -64);
            }
            r.drawQuad(q);
        }
        full(veil.get());
    }
};

// Seconds per memcpy of one full frame.
double memcpyFrameSeconds() {
    std::vector<uint32_t> a(kWidth * kHeight, 0x80402010u), b(kWidth * kHeight);
    int reps = 200;
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < reps; ++i) {
        std::memcpy(b.data(), a.data(), a.size() * 4);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
    auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(t1 - t0).count() / reps;
}

// Seconds per pixman OVER of one full translucent frame onto another.
double pixmanOverFrameSeconds() {
    std::vector<uint32_t> a(kWidth * kHeight, 0x80402010u), b(kWidth * kHeight, 0xff808080u);
    pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, a.data(), kWidth * 4);
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, b.data(), kWidth * 4);
    int reps = 100;
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < reps; ++i) {
        pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
        benchmark::ClobberMemory();
    }
    auto t1 = std::chrono::steady_clock::now();
    pixman_image_unref(src);
    pixman_image_unref(dst);
    return std::chrono::duration<double>(t1 - t0).count() / reps;
}

void reportAgainstFloor(benchmark::State& state, double frameSeconds, double coveredPixels,
                        const char* label) {
    double scale = coveredPixels / kFramePixels;
    double floorSeconds = memcpyFrameSeconds() * scale;
    double overSeconds = pixmanOverFrameSeconds() * scale;
    state.counters["frame_ms"] = frameSeconds * 1e3;
    state.counters["floor_ms"] = floorSeconds * 1e3;
    state.counters["ratio"] = frameSeconds / floorSeconds;
    state.counters["over_floor_ms"] = overSeconds * 1e3;
    state.counters["over_ratio"] = frameSeconds / overSeconds;
    std::printf("%s: frame %.3f ms, memcpy floor %.3f ms (%.2f Mpx covered), ratio %.2f; "
                "pixman OVER floor %.3f ms, ratio %.2f\n",
                label, frameSeconds * 1e3, floorSeconds * 1e3, coveredPixels / 1e6,
                frameSeconds / floorSeconds, overSeconds * 1e3, frameSeconds / overSeconds);
}

void BM_BusyFrameRenderer(benchmark::State& state) {
    BusyScene scene;
    cairo_surface_t* frame = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    Renderer renderer;
    int n = 0;
    // Two warm-up frames fill the caches of tinted and pre-scaled copies, as a running game has.
    for (; n < 2; ++n) {
        renderer.begin(frame);
        scene.draw(renderer, n);
        renderer.end();
    }
    double total = 0;
    long frames = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        renderer.begin(frame);
        scene.draw(renderer, n++);
        renderer.end();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++frames;
    }
    reportAgainstFloor(state, frames ? total / frames : 0, scene.coveredPixels, "renderer frame");
    cairo_surface_destroy(frame);
    ReleasePool::shared().drain();
}
BENCHMARK(BM_BusyFrameRenderer)->Unit(benchmark::kMillisecond);

}  // namespace
