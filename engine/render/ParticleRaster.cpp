#include "engine/render/ParticleRaster.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define TAVROLUX_PARTICLE_AVX2 1
#endif

namespace engine::raster {

#if defined(TAVROLUX_PARTICLE_AVX2)
namespace {

// Built for AVX2 (the project's baseline is plain x86-64) and chosen at run time; without FMA,
// so every double and float comes out as in the general loop.
#define TAVROLUX_AVX2 __attribute__((target("avx2")))

// Rounding instructions: at the baseline std::floor and std::ceil are library calls, a good
// part of a small particle's rows.
TAVROLUX_AVX2 inline double floorOf(double v) { return _mm_cvtsd_f64(_mm_floor_sd(_mm_setzero_pd(), _mm_set_sd(v))); }
TAVROLUX_AVX2 inline double ceilOf(double v) { return _mm_cvtsd_f64(_mm_ceil_sd(_mm_setzero_pd(), _mm_set_sd(v))); }

// The x range [lo, hi] where lo0 < f0 + fa * x < hi0, as the general loop finds it.
TAVROLUX_AVX2 inline bool spanOf(double f0, double fa, double lo0, double hi0, double& lo, double& hi) {
    if (std::fabs(fa) < 1e-12) {
        if (f0 <= lo0 || f0 >= hi0) return false;
        lo = -1e9;
        hi = 1e9;
        return true;
    }
    double x0 = (lo0 - f0) / fa;
    double x1 = (hi0 - f0) / fa;
    lo = std::clamp(std::min(x0, x1), -1e9, 1e9);
    hi = std::clamp(std::max(x0, x1), -1e9, 1e9);
    return true;
}

// Bilinear blend of one channel, in the general loop's order and rounding: each column
// down first, then across. a10 is right of a00, a01 below it.
inline uint32_t blendAlpha(uint32_t a00, uint32_t a10, uint32_t a01, uint32_t a11, uint32_t wx, uint32_t wy) {
    uint32_t left = (a00 * (256 - wy) + a01 * wy) >> 8;
    uint32_t right = (a10 * (256 - wy) + a11 * wy) >> 8;
    return (left * (256 - wx) + right * wx) >> 8;
}

// x / 255 rounded, for 16-bit lanes up to 255 * 255.
TAVROLUX_AVX2 inline __m256i div255(__m256i v) {
    v = _mm256_add_epi16(v, _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(v, _mm256_srli_epi16(v, 8)), 8);
}

// Four pixels: `alpha` and `cover` hold one byte a pixel repeated over its four channels.
// The colour is the sampled alpha times the factor of each channel, times the outline's cover,
// composited onto dst[0..3].
template <Op op>
TAVROLUX_AVX2 inline void compositeFour(const uint32_t* alpha, const uint32_t* cover, __m256i factor, uint32_t* dst) {
    __m256i v = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(alpha)));
    v = div255(_mm256_mullo_epi16(v, factor));
    v = div255(_mm256_mullo_epi16(v, _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(cover)))));
    __m128i d8 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
    __m128i out;
    if constexpr (op == Op::Add) {
        __m256i s = _mm256_permute4x64_epi64(_mm256_packus_epi16(v, v), 0x08);
        out = _mm_adds_epu8(_mm256_castsi256_si128(s), d8);
    } else {
        // Each pixel's alpha word spread over its four channel words.
        const __m256i spread = _mm256_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15, 6, 7, 6, 7, 6, 7,
                                                6, 7, 14, 15, 14, 15, 14, 15, 14, 15);
        __m256i inverse = _mm256_sub_epi16(_mm256_set1_epi16(255), _mm256_shuffle_epi8(v, spread));
        __m256i d = _mm256_add_epi16(div255(_mm256_mullo_epi16(_mm256_cvtepu8_epi16(d8), inverse)), v);
        out = _mm256_castsi256_si128(_mm256_permute4x64_epi64(_mm256_packus_epi16(d, d), 0x08));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), out);
}

// One byte repeated over a pixel's four channels.
inline uint32_t spreadByte(uint32_t v) { return v * 0x01010101u; }

template <Op op, bool tint>
TAVROLUX_AVX2 void whiteRows(const Pixels& target, const Box& box, const AffineQuad& q) {
    const int sx0 = q.texels.x0, sy0 = q.texels.y0, sx1 = q.texels.x1, sy1 = q.texels.y1;
    // Alpha is the high byte of a little-endian ARGB32 texel.
    const uint8_t* alpha = reinterpret_cast<const uint8_t*>(q.source) + 3;
    const std::ptrdiff_t rowBytes = static_cast<std::ptrdiff_t>(q.sourceStride) * 4;
    auto tap = [&](int i, int j) -> uint32_t { return alpha[j * rowBytes + i * 4]; };
    auto clampedTap = [&](int i, int j) -> uint32_t {
        return tap(std::clamp(i, sx0, sx1 - 1), std::clamp(j, sy0, sy1 - 1));
    };
    constexpr double kOne = 65536.0;
    const int32_t du = static_cast<int32_t>(std::lround(q.a * kOne));
    const int32_t dv = static_cast<int32_t>(std::lround(q.b * kOne));
    const double gu = std::hypot(q.a, q.c);
    const double gv = std::hypot(q.b, q.d);
    const int32_t halfU = static_cast<int32_t>(std::lround(0.5 * gu * kOne));
    const int32_t halfV = static_cast<int32_t>(std::lround(0.5 * gv * kOne));
    const double pixelsPerU = 1.0 / (gu * kOne);
    const double pixelsPerV = 1.0 / (gv * kOne);
    const int32_t SX0 = sx0 << 16, SX1 = sx1 << 16, SY0 = sy0 << 16, SY1 = sy1 << 16;
    const double mu = std::max(0.5, 0.5 * gu) + 1.0 / 16, mv = std::max(0.5, 0.5 * gv) + 1.0 / 16;

    const uint32_t opacity = q.opacity;
    auto factor = [&](uint8_t t) { return static_cast<short>((t * opacity + 127) / 255); };
    const short fb = factor(tint ? q.tint.b : 255), fg = factor(tint ? q.tint.g : 255),
                fr = factor(tint ? q.tint.r : 255), fo = static_cast<short>(opacity);
    const __m256i colour = _mm256_setr_epi16(fb, fg, fr, fo, fb, fg, fr, fo, fb, fg, fr, fo, fb, fg, fr, fo);

    // A row's sampled alpha and cover, a pixel each, with room for the last group of four.
    thread_local std::vector<uint32_t> alphaRow, coverRow;
    const size_t width = static_cast<size_t>(box.x1 - box.x0) + 4;
    if (alphaRow.size() < width) {
        alphaRow.resize(width);
        coverRow.resize(width);
    }

    auto fixed = [&](double f0, double fa, int x) { return static_cast<int32_t>(floorOf((f0 + fa * x) * kOne + 0.5)); };
    // A pixel within half a pixel of the outline: taps clamped to the rectangle, weighted by
    // the covered part.
    auto outlinePixel = [&](uint32_t& a, uint32_t& c, int32_t U, int32_t V) {
        int32_t eu = std::min(U - SX0, SX1 - U);
        int32_t ev = std::min(V - SY0, SY1 - V);
        if (eu <= -halfU || ev <= -halfV) {
            a = 0;
            c = 0;
            return;
        }
        int32_t us = U - 32768, vs = V - 32768;
        int i = us >> 16, j = vs >> 16;
        uint32_t wx = (static_cast<uint32_t>(us) >> 8) & 0xff;
        uint32_t wy = (static_cast<uint32_t>(vs) >> 8) & 0xff;
        a = spreadByte(blendAlpha(clampedTap(i, j), clampedTap(i + 1, j), clampedTap(i, j + 1), clampedTap(i + 1, j + 1),
                                  wx, wy));
        uint32_t cover = 255;
        if (eu < halfU || ev < halfV) {
            float cu = std::clamp(0.5f + static_cast<float>(eu * pixelsPerU), 0.0f, 1.0f);
            float cv = std::clamp(0.5f + static_cast<float>(ev * pixelsPerV), 0.0f, 1.0f);
            cover = static_cast<uint32_t>(static_cast<short>(cu * cv * 255.0f + 0.5f));
        }
        c = spreadByte(cover);
    };

    for (int y = box.y0; y < box.y1; ++y) {
        double yc = y + 0.5;
        double u0 = q.a * 0.5 + q.c * yc + q.tx;
        double v0 = q.b * 0.5 + q.d * yc + q.ty;
        double ul, uh, vl, vh;
        if (!spanOf(u0, q.a, sx0 - 0.5 * gu, sx1 + 0.5 * gu, ul, uh)) continue;
        if (!spanOf(v0, q.b, sy0 - 0.5 * gv, sy1 + 0.5 * gv, vl, vh)) continue;
        int xs = std::max(box.x0, static_cast<int>(floorOf(std::max(ul, vl))));
        int xe = std::min(box.x1, static_cast<int>(ceilOf(std::min(uh, vh))) + 1);
        if (xs >= xe) continue;
        // The run whose four taps lie inside the rectangle and which is fully covered.
        int xi0 = xe, xi1 = xe;
        double il, ih, jl, jh;
        if (sx0 + mu < sx1 - mu && sy0 + mv < sy1 - mv && spanOf(u0, q.a, sx0 + mu, sx1 - mu, il, ih) &&
            spanOf(v0, q.b, sy0 + mv, sy1 - mv, jl, jh)) {
            double lo = std::max({il, jl, double(xs) - 1}), hi = std::min({ih, jh, double(xe)});
            if (lo < hi) {
                xi0 = std::clamp(static_cast<int>(floorOf(lo)) + 1, xs, xe);
                xi1 = std::clamp(static_cast<int>(ceilOf(hi)), xi0, xe);
            }
        }
        // Indexed from the row's first pixel, xs.
        uint32_t* a = alphaRow.data();
        uint32_t* c = coverRow.data();
        int32_t U = fixed(u0, q.a, xs), V = fixed(v0, q.b, xs);
        for (int x = xs; x < xi0; ++x, U += du, V += dv) outlinePixel(a[x - xs], c[x - xs], U, V);
        U = fixed(u0, q.a, xi0);
        V = fixed(v0, q.b, xi0);
        for (int x = xi0; x < xi1; ++x, U += du, V += dv) {
            int32_t us = U - 32768, vs = V - 32768;
            int i = us >> 16, j = vs >> 16;
            const uint8_t* t = alpha + j * rowBytes + i * 4;
            a[x - xs] = spreadByte(blendAlpha(t[0], t[4], t[rowBytes], t[rowBytes + 4],
                                              (static_cast<uint32_t>(us) >> 8) & 0xff, (static_cast<uint32_t>(vs) >> 8) & 0xff));
            c[x - xs] = 0xffffffffu;
        }
        U = fixed(u0, q.a, xi1);
        V = fixed(v0, q.b, xi1);
        for (int x = xi1; x < xe; ++x, U += du, V += dv) outlinePixel(a[x - xs], c[x - xs], U, V);

        uint32_t* out = target.data + static_cast<std::ptrdiff_t>(y) * target.stride + xs;
        const int n = xe - xs;
        int k = 0;
        for (; k + 4 <= n; k += 4) compositeFour<op>(a + k, c + k, colour, out + k);
        if (k < n) {
            // The last one to three pixels through a copy, so nothing past the row is touched.
            uint32_t rest[4] = {0, 0, 0, 0};
            std::copy(out + k, out + n, rest);
            std::fill(a + n, a + k + 4, 0u);
            std::fill(c + n, c + k + 4, 0u);
            compositeFour<op>(a + k, c + k, colour, rest);
            std::copy(rest, rest + (n - k), out + k);
        }
    }
}

const bool kHaveAvx2 = __builtin_cpu_supports("avx2");

}  // namespace
#endif

bool drawWhiteParticle(const Pixels& target, const Box& clip, const Box& bounds, const AffineQuad& quad) {
#if defined(TAVROLUX_PARTICLE_AVX2)
    constexpr int kMaxTexels = 4096;
    const int w = quad.texels.x1 - quad.texels.x0, h = quad.texels.y1 - quad.texels.y0;
    if (!kHaveAvx2 || quad.op == Op::DestOut || w < 2 || h < 2 || w > kMaxTexels || h > kMaxTexels) return false;
    Box box{std::max({0, clip.x0, bounds.x0}), std::max({0, clip.y0, bounds.y0}),
            std::min({target.width, clip.x1, bounds.x1}), std::min({target.height, clip.y1, bounds.y1})};
    if (box.empty() || !quad.source) return true;
    const bool tint = quad.tint != Color3B::white();
    if (quad.op == Op::Over) {
        tint ? whiteRows<Op::Over, true>(target, box, quad) : whiteRows<Op::Over, false>(target, box, quad);
    } else {
        tint ? whiteRows<Op::Add, true>(target, box, quad) : whiteRows<Op::Add, false>(target, box, quad);
    }
    return true;
#else
    (void)target, (void)clip, (void)bounds, (void)quad;
    return false;
#endif
}

}  // namespace engine::raster
