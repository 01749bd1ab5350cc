// The finish's particles through the particle loop for white pictures and through the
// general span loop, in the same run: about 530 soft glows at rest (6 to 35 pixels, the sky
// blasts and the fountains) and 180 turned stars (6 to 45 pixels), tinted and fading, Over and
// Add, over a 1024 x 768 frame. Counters: ns_per_particle, and vs_general (this loop's time
// over the general loop's, measured in the same process).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#include "FrameFloor.h"
#include "engine/render/ParticleRaster.h"
#include "engine/render/Raster.h"

using namespace engine;

namespace {

constexpr int kPicture = 64;

struct Particle {
    raster::AffineQuad quad;
    raster::Box bounds;
};

// A white glow (soft, round) or star (hard edged), as the particle files carry.
std::vector<uint32_t> whitePicture(bool star) {
    std::vector<uint32_t> out(kPicture * kPicture);
    for (int y = 0; y < kPicture; ++y) {
        for (int x = 0; x < kPicture; ++x) {
            double dx = (x + 0.5) / kPicture - 0.5, dy = (y + 0.5) / kPicture - 0.5;
            double r = std::hypot(dx, dy) * 2;
            uint32_t a = star ? (r < 0.45 + 0.45 * std::fabs(std::cos(2.5 * std::atan2(dy, dx))) ? 255 : 0)
                              : (r < 1 ? static_cast<uint32_t>(255 * (1 - r) * (1 - r)) : 0);
            out[y * kPicture + x] = a * 0x01010101u;
        }
    }
    return out;
}

struct Finish {
    std::vector<uint32_t> glow = whitePicture(false), star = whitePicture(true);
    std::vector<uint32_t> frame = std::vector<uint32_t>(bench::kWidth * bench::kHeight, 0xff3a5f8cu);
    std::vector<Particle> particles;

    Finish() {
        std::mt19937 random(17);
        auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
        for (int k = 0; k < 710; ++k) {
            bool isStar = k % 4 == 0;
            double size = isStar ? uniform(6, 45) : uniform(6, 35);
            double turn = isStar ? uniform(0, 6.2832) : 0;
            double cx = uniform(0, bench::kWidth), cy = uniform(0, bench::kHeight);
            raster::AffineQuad q;
            q.source = isStar ? star.data() : glow.data();
            q.sourceStride = kPicture;
            q.texels = {0, 0, kPicture, kPicture};
            double s = kPicture / size, cs = std::cos(turn), sn = std::sin(turn);
            q.a = cs * s, q.c = sn * s, q.b = -sn * s, q.d = cs * s;
            q.tx = kPicture / 2.0 - (q.a * cx + q.c * cy);
            q.ty = kPicture / 2.0 - (q.b * cx + q.d * cy);
            q.op = k % 2 ? raster::Op::Add : raster::Op::Over;
            q.opacity = static_cast<uint32_t>(uniform(60, 255));
            q.tint = {static_cast<uint8_t>(uniform(0, 255)), static_cast<uint8_t>(uniform(0, 255)),
                      static_cast<uint8_t>(uniform(0, 255))};
            double reach = size * 0.75 + 2;
            particles.push_back({q, {static_cast<int>(cx - reach), static_cast<int>(cy - reach),
                                     static_cast<int>(cx + reach) + 1, static_cast<int>(cy + reach) + 1}});
        }
    }

    // Seconds to draw every particle once, the best of a few passes.
    template <class Draw>
    double seconds(Draw&& draw) {
        raster::Pixels target{frame.data(), bench::kWidth, bench::kWidth, bench::kHeight};
        double best = 1e9;
        for (int pass = 0; pass < 5; ++pass) {
            auto t0 = std::chrono::steady_clock::now();
            for (const Particle& p : particles) draw(target, p);
            best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        }
        return best;
    }
};

void BM_FinishParticles(benchmark::State& state) {
    Finish finish;
    const raster::Box clip{0, 0, bench::kWidth, bench::kHeight};
    auto general = [&](const raster::Pixels& t, const Particle& p) { raster::drawAffine(t, clip, p.bounds, p.quad); };
    auto white = [&](const raster::Pixels& t, const Particle& p) {
        if (!raster::drawWhiteParticle(t, clip, p.bounds, p.quad)) raster::drawAffine(t, clip, p.bounds, p.quad);
    };
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        theirs = finish.seconds(general);
        ours = finish.seconds(white);
    }
    const double n = static_cast<double>(finish.particles.size());
    state.counters["ns_per_particle"] = ours / n * 1e9;
    state.counters["general_ns_per_particle"] = theirs / n * 1e9;
    state.counters["vs_general"] = ours / theirs;
}
BENCHMARK(BM_FinishParticles)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
