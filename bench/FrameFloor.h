// The floor every benchmark here is measured against, in the same process: the cost of
// moving the same number of pixels with a memcpy, and with a pixman OVER. Ratios to it
// compare across machines where milliseconds do not.
#pragma once

#include <benchmark/benchmark.h>

#include <cairo.h>
#include <pixman.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Texture.h"

namespace bench {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr double kFramePixels = double(kWidth) * kHeight;

// A picture drawn with cairo, so benchmarks need no asset.
inline engine::RefPtr<engine::Texture> paint(int w, int h, const std::function<void(cairo_t*)>& draw) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    draw(cr);
    cairo_destroy(cr);
    engine::RefPtr<engine::Texture> t = engine::Texture::createWithSurface(s);
    cairo_surface_destroy(s);
    return t;
}

// Runs `step` once per benchmark iteration and returns its mean wall-clock seconds.
template <class Step>
double meanSeconds(benchmark::State& state, Step&& step) {
    double total = 0;
    long runs = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        step();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++runs;
    }
    return runs ? total / runs : 0;
}

// Seconds per memcpy of one full frame.
inline double memcpyFrameSeconds() {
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
inline double pixmanOverFrameSeconds() {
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

inline void reportAgainstFloor(benchmark::State& state, double frameSeconds, double coveredPixels,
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

}  // namespace bench
