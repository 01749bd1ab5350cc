// The particle loop for white pictures draws exactly what the general span loop draws: same
// taps, weights, outline coverage and rounding, for every way a particle of the finish meets
// the frame (sizes, turns, colours, fading, Over and Add, the frame's edges, a clip).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/render/ParticleRaster.h"
#include "engine/render/Raster.h"

using namespace engine;

namespace {

// White pictures, premultiplied: a texel is its alpha on every channel.
uint32_t white(uint32_t alpha) { return alpha * 0x01010101u; }

enum class Look { Glow, Star, Noise };

// 64 x 64 like the game's particle pictures: a soft round glow, a star with hard edges
// (alpha jumps from 0 to 255), or white of random alpha (every tap differs from its
// neighbours).
std::vector<uint32_t> picture(Look look, int size) {
    std::vector<uint32_t> out(static_cast<size_t>(size * size));
    std::mt19937 random(5);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            double dx = (x + 0.5) / size - 0.5, dy = (y + 0.5) / size - 0.5;
            double r = std::hypot(dx, dy) * 2;
            uint32_t a = 0;
            if (look == Look::Glow) {
                a = r < 1 ? static_cast<uint32_t>(255 * (1 - r) * (1 - r)) : 0;
            } else if (look == Look::Star) {
                double angle = std::atan2(dy, dx);
                a = r < 0.45 + 0.45 * std::fabs(std::cos(2.5 * angle)) ? 255 : 0;
            } else {
                a = random() & 0xff;
            }
            out[static_cast<size_t>(y * size + x)] = white(a);
        }
    }
    return out;
}

struct Case {
    const char* name;
    Look look;
    double size;     // device pixels across the picture
    double degrees;  // turn
    double cx, cy;   // device centre
    raster::Op op;
    Color3B tint;
    uint32_t opacity;
    raster::Box texels = {0, 0, 64, 64};
    raster::Box clip = {0, 0, 96, 80};
    bool mirrored = false;
};

// The quad of a particle `size` pixels wide turned by `degrees` about its centre.
raster::AffineQuad quadOf(const Case& c, const std::vector<uint32_t>& source, int stride) {
    raster::AffineQuad q;
    q.source = source.data();
    q.sourceStride = stride;
    q.texels = c.texels;
    const double texelsPerPixel = (c.texels.x1 - c.texels.x0) / c.size;
    const double t = c.degrees * 3.14159265358979323846 / 180, cs = std::cos(t), sn = std::sin(t);
    q.a = cs * texelsPerPixel * (c.mirrored ? -1 : 1);
    q.c = sn * texelsPerPixel * (c.mirrored ? -1 : 1);
    q.b = -sn * texelsPerPixel;
    q.d = cs * texelsPerPixel;
    // Half and quarter turns at rest, exactly, as the renderer makes them.
    for (double* e : {&q.a, &q.b, &q.c, &q.d}) {
        if (std::fabs(*e) < 1e-9) *e = 0;
    }
    const double tcx = (c.texels.x0 + c.texels.x1) / 2.0, tcy = (c.texels.y0 + c.texels.y1) / 2.0;
    q.tx = tcx - (q.a * c.cx + q.c * c.cy);
    q.ty = tcy - (q.b * c.cx + q.d * c.cy);
    q.op = c.op;
    q.opacity = c.opacity;
    q.tint = c.tint;
    return q;
}

raster::Box boundsOf(const Case& c) {
    double reach = c.size * 0.75 + 2;  // half the diagonal, and the outline's ramp
    return {static_cast<int>(std::floor(c.cx - reach)), static_cast<int>(std::floor(c.cy - reach)),
            static_cast<int>(std::ceil(c.cx + reach)), static_cast<int>(std::ceil(c.cy + reach))};
}

TEST(WhiteParticle, DrawsWhatTheGeneralLoopDrawsToTheBit) {
    const Color3B gold{255, 200, 40}, pink{250, 90, 180}, blue{40, 120, 255};
    const Case cases[] = {
        {"glow 30 px at rest, Over", Look::Glow, 30, 0, 40.3, 30.7, raster::Op::Over, gold, 255},
        {"glow 6 px, fading", Look::Glow, 6, 0, 20.5, 20.5, raster::Op::Over, pink, 77},
        {"glow 21.3 px, Add", Look::Glow, 21.3, 0, 50.1, 40.9, raster::Op::Add, blue, 200},
        {"glow larger than its picture", Look::Glow, 90, 0, 48, 40, raster::Op::Add, gold, 140},
        // Half a texel a pixel plus half a step of 16.16 (the steps drift the most), rows of 90
        // pixels to the right edge: the general loop's positions, stepped from each run's start.
        {"noise twice its size, long rows", Look::Noise, 64 / (0.5 + 0.5 / 65536), 0, 30.3, 40.2, raster::Op::Over, pink, 255},
        {"glow at the top left corner", Look::Glow, 26, 0, 3.2, 2.6, raster::Op::Over, gold, 255},
        {"glow at the bottom right corner", Look::Glow, 26, 0, 93.4, 78.8, raster::Op::Add, pink, 255},
        {"star turned 33 degrees", Look::Star, 34, 33, 47.6, 39.2, raster::Op::Over, blue, 255},
        {"star turned 200 degrees, Add, fading", Look::Star, 12.7, 200, 60.2, 20.9, raster::Op::Add, gold, 90},
        {"star turned a hair", Look::Star, 40, 0.06, 44, 38, raster::Op::Over, pink, 230},
        {"noise turned 71 degrees, untinted", Look::Noise, 45, 71, 45.5, 41.5, raster::Op::Over, Color3B::white(), 255},
        {"noise at rest, untinted, fading, Add", Look::Noise, 17, 0, 30, 30, raster::Op::Add, Color3B::white(), 128},
        {"a part of the picture", Look::Noise, 24, 15, 40, 40, raster::Op::Over, gold, 255, {10, 20, 30, 33}},
        {"a part two texels wide", Look::Glow, 9, 0, 40, 40, raster::Op::Over, gold, 255, {31, 10, 33, 50}},
        {"cut by a clip", Look::Star, 50, 21, 48, 40, raster::Op::Over, gold, 255, {0, 0, 64, 64}, {30, 25, 61, 52}},
        {"mirrored", Look::Star, 30, 10, 40, 40, raster::Op::Over, pink, 255, {0, 0, 64, 64}, {0, 0, 96, 80}, true},
        {"mirrored at rest", Look::Noise, 33, 0, 41.7, 38.2, raster::Op::Add, gold, 210, {0, 0, 64, 64}, {0, 0, 96, 80}, true},
        {"upside down at rest", Look::Noise, 29, 180, 52.1, 36.4, raster::Op::Over, blue, 255},
        {"a quarter turn at rest", Look::Star, 37, 90, 47.5, 40.5, raster::Op::Add, pink, 255},
    };
    const int w = 96, h = 80;
    std::mt19937 random(3);
    std::vector<uint32_t> background(static_cast<size_t>(w * h));
    for (uint32_t& p : background) {
        uint32_t a = random() & 0xff;
        auto channel = [&] { return (random() % 256) * a / 255; };
        p = (a << 24) | (channel() << 16) | (channel() << 8) | channel();
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint32_t> source = picture(c.look, 64);
        raster::AffineQuad q = quadOf(c, source, 64);
        std::vector<uint32_t> general = background, particle = background;
        raster::drawAffine({general.data(), w, w, h}, c.clip, boundsOf(c), q);
        if (!raster::drawWhiteParticle({particle.data(), w, w, h}, c.clip, boundsOf(c), q)) {
            GTEST_SKIP() << "no AVX2 here: particles take the general loop";
        }
        int drawn = 0, differing = 0;
        for (size_t i = 0; i < general.size(); ++i) {
            drawn += general[i] != background[i];
            differing += general[i] != particle[i];
        }
        EXPECT_GT(drawn, 10);
        EXPECT_EQ(differing, 0);
    }
}

TEST(WhiteParticle, LeavesToTheGeneralLoopWhatItDoesNotDraw) {
    std::vector<uint32_t> source = picture(Look::Glow, 64);
    std::vector<uint32_t> frame(32 * 32, 0xff336699u);
    const std::vector<uint32_t> before = frame;
    Case base{"", Look::Glow, 20, 0, 16, 16, raster::Op::Over, Color3B::white(), 255};
    Case erase = base;
    erase.op = raster::Op::DestOut;
    Case oneTexel = base;
    oneTexel.texels = {5, 5, 6, 40};
    for (const Case& c : {erase, oneTexel}) {
        EXPECT_FALSE(raster::drawWhiteParticle({frame.data(), 32, 32, 32}, {0, 0, 32, 32}, boundsOf(c), quadOf(c, source, 64)));
    }
    EXPECT_EQ(frame, before);
}

}  // namespace
