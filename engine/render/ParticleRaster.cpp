#include "engine/render/ParticleRaster.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/render/RasterSpans.h"

namespace engine::raster {

#if defined(TAVROLUX_AVX2_LOOPS)
namespace {

// Rounding instructions: at the baseline std::floor and std::ceil are library calls, a good
// part of a small particle's rows. Both lanes are set: the one-lane form compiles to a move
// valgrind cannot decode, and callgrind measures this loop.
TAVROLUX_AVX2 inline double floorOf(double v) { return _mm_cvtsd_f64(_mm_floor_pd(_mm_set1_pd(v))); }
TAVROLUX_AVX2 inline double ceilOf(double v) { return _mm_cvtsd_f64(_mm_ceil_pd(_mm_set1_pd(v))); }

// x / 255 rounded, for 16-bit lanes up to 255 * 255: ((x + 128) * 257) >> 16, which equals
// the general loop's ((x + 128) + ((x + 128) >> 8)) >> 8 for every such x.
TAVROLUX_AVX2 inline __m256i div255(__m256i v) {
    return _mm256_mulhi_epu16(_mm256_add_epi16(v, _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
}

// Four pixels: `alpha` and `cover` hold one byte a pixel repeated over its four channels.
// The colour is the sampled alpha times the factor of each channel, times the outline's
// cover (unless all four are wholly covered: x * 255 / 255 is x), composited onto the four
// pixels `dst` holds.
template <Op op>
TAVROLUX_AVX2 inline __m128i compositeFour(__m128i alpha, __m128i cover, bool whole, __m256i factor, __m128i dst) {
    __m256i v = div255(_mm256_mullo_epi16(_mm256_cvtepu8_epi16(alpha), factor));
    if (!whole) v = div255(_mm256_mullo_epi16(v, _mm256_cvtepu8_epi16(cover)));
    if constexpr (op == Op::Add) {
        __m256i s = _mm256_permute4x64_epi64(_mm256_packus_epi16(v, v), 0x08);
        return _mm_adds_epu8(_mm256_castsi256_si128(s), dst);
    } else {
        // Each pixel's alpha word spread over its four channel words.
        const __m256i spread = _mm256_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15, 6, 7, 6, 7, 6, 7,
                                                6, 7, 14, 15, 14, 15, 14, 15, 14, 15);
        __m256i inverse = _mm256_sub_epi16(_mm256_set1_epi16(255), _mm256_shuffle_epi8(v, spread));
        __m256i d = _mm256_add_epi16(div255(_mm256_mullo_epi16(_mm256_cvtepu8_epi16(dst), inverse)), v);
        return _mm256_castsi256_si128(_mm256_permute4x64_epi64(_mm256_packus_epi16(d, d), 0x08));
    }
}

// Bilinear blend of one channel in eight lanes, in the general loop's order and rounding:
// each column down first, then across. a10 is right of a00, a01 below it; the weights are
// 0..255 towards the right and the lower taps.
TAVROLUX_AVX2 inline __m256i blendAlpha(__m256i a00, __m256i a10, __m256i a01, __m256i a11, __m256i wx, __m256i wy) {
    // Pairs (a, weight) in 16-bit halves, so one multiply-add does a * (256 - w) + b * w.
    const __m256i full = _mm256_set1_epi32(256);
    __m256i wyPair = _mm256_or_si256(_mm256_sub_epi32(full, wy), _mm256_slli_epi32(wy, 16));
    __m256i wxPair = _mm256_or_si256(_mm256_sub_epi32(full, wx), _mm256_slli_epi32(wx, 16));
    __m256i left = _mm256_srli_epi32(_mm256_madd_epi16(_mm256_or_si256(a00, _mm256_slli_epi32(a01, 16)), wyPair), 8);
    __m256i right = _mm256_srli_epi32(_mm256_madd_epi16(_mm256_or_si256(a10, _mm256_slli_epi32(a11, 16)), wyPair), 8);
    return _mm256_srli_epi32(_mm256_madd_epi16(_mm256_or_si256(left, _mm256_slli_epi32(right, 16)), wxPair), 8);
}

// The alphas of eight pairs of neighbouring texels, the pairs' left texels by their index
// from the picture's first texel: `left` and `right` (0..255) a lane each. Lanes `below` take
// the left texel for both taps, lanes `above` the right one.
TAVROLUX_AVX2 inline void tapPairs(const long long* texels, __m256i index, __m256i below, __m256i above, __m256i& left,
                                   __m256i& right) {
    __m256i first = _mm256_i32gather_epi64(texels, _mm256_castsi256_si128(index), 4);
    __m256i second = _mm256_i32gather_epi64(texels, _mm256_extracti128_si256(index, 1), 4);
    // Of two pairs a 128-bit half: the left alphas, then the right ones, a dword each.
    const __m256i alphas = _mm256_setr_epi8(3, -1, -1, -1, 11, -1, -1, -1, 7, -1, -1, -1, 15, -1, -1, -1, 3, -1, -1, -1,
                                            11, -1, -1, -1, 7, -1, -1, -1, 15, -1, -1, -1);
    first = _mm256_shuffle_epi8(first, alphas);
    second = _mm256_shuffle_epi8(second, alphas);
    // Lanes come out as pixels 0 1 4 5 2 3 6 7; the quadwords back in order.
    __m256i l = _mm256_permute4x64_epi64(_mm256_unpacklo_epi64(first, second), 0xd8);
    __m256i r = _mm256_permute4x64_epi64(_mm256_unpackhi_epi64(first, second), 0xd8);
    right = _mm256_blendv_epi8(r, l, below);
    left = _mm256_blendv_epi8(l, r, above);
}

// The outline's cover of eight pixels, 0..255, as the general loop rounds it: each axis's
// part in float from its distance in double.
TAVROLUX_AVX2 inline __m256 coveredPart(__m256i e, double pixelsPer) {
    const __m256d scale = _mm256_set1_pd(pixelsPer);
    __m128 lo = _mm256_cvtpd_ps(_mm256_mul_pd(_mm256_cvtepi32_pd(_mm256_castsi256_si128(e)), scale));
    __m128 hi = _mm256_cvtpd_ps(_mm256_mul_pd(_mm256_cvtepi32_pd(_mm256_extracti128_si256(e, 1)), scale));
    __m256 part = _mm256_add_ps(_mm256_set1_ps(0.5f), _mm256_insertf128_ps(_mm256_castps128_ps256(lo), hi, 1));
    return _mm256_min_ps(_mm256_max_ps(part, _mm256_setzero_ps()), _mm256_set1_ps(1.0f));
}

// What every row of a quad shares, as the general loop sets it up.
struct QuadSetup {
    int sx0, sy0, sx1, sy1;
    int32_t du, dv;          // texel steps a pixel, 16.16
    double gu, gv;           // texels a device pixel across the u and v edges
    int32_t halfU, halfV;    // half a device pixel of coverage ramp, 16.16
    double pixelsPerU, pixelsPerV;
    double mu, mv;           // how far inside the inner run keeps its taps
    __m256i colour;          // the tint and opacity factor of each channel, four pixels
};

template <bool tint>
TAVROLUX_AVX2 QuadSetup setupOf(const AffineQuad& q) {
    constexpr double kOne = 65536.0;
    QuadSetup s;
    s.sx0 = q.texels.x0, s.sy0 = q.texels.y0, s.sx1 = q.texels.x1, s.sy1 = q.texels.y1;
    s.du = static_cast<int32_t>(std::lround(q.a * kOne));
    s.dv = static_cast<int32_t>(std::lround(q.b * kOne));
    s.gu = std::hypot(q.a, q.c);
    s.gv = std::hypot(q.b, q.d);
    s.halfU = static_cast<int32_t>(std::lround(0.5 * s.gu * kOne));
    s.halfV = static_cast<int32_t>(std::lround(0.5 * s.gv * kOne));
    s.pixelsPerU = 1.0 / (s.gu * kOne);
    s.pixelsPerV = 1.0 / (s.gv * kOne);
    s.mu = std::max(0.5, 0.5 * s.gu) + 1.0 / 16;
    s.mv = std::max(0.5, 0.5 * s.gv) + 1.0 / 16;
    const uint32_t opacity = q.opacity;
    auto factor = [&](uint8_t t) { return static_cast<short>((t * opacity + 127) / 255); };
    const short fb = factor(tint ? q.tint.b : 255), fg = factor(tint ? q.tint.g : 255),
                fr = factor(tint ? q.tint.r : 255), fo = static_cast<short>(opacity);
    s.colour = _mm256_setr_epi16(fb, fg, fr, fo, fb, fg, fr, fo, fb, fg, fr, fo, fb, fg, fr, fo);
    return s;
}

// A row's runs, as the general loop finds them: [xs, xe) is drawn, [xi0, xi1) within it is
// the run whose four taps lie inside the rectangle and which is fully covered. False when the
// row draws nothing.
TAVROLUX_AVX2 inline bool rowRuns(const QuadSetup& s, const Box& box, double u0, double v0, double a, double b, int& xs,
                                  int& xe, int& xi0, int& xi1) {
    double ul, uh, vl, vh;
    if (!spanWhere(u0, a, s.sx0 - 0.5 * s.gu, s.sx1 + 0.5 * s.gu, ul, uh)) return false;
    if (!spanWhere(v0, b, s.sy0 - 0.5 * s.gv, s.sy1 + 0.5 * s.gv, vl, vh)) return false;
    xs = std::max(box.x0, static_cast<int>(floorOf(std::max(ul, vl))));
    xe = std::min(box.x1, static_cast<int>(ceilOf(std::min(uh, vh))) + 1);
    if (xs >= xe) return false;
    xi0 = xe, xi1 = xe;
    double il, ih, jl, jh;
    if (s.sx0 + s.mu < s.sx1 - s.mu && s.sy0 + s.mv < s.sy1 - s.mv && spanWhere(u0, a, s.sx0 + s.mu, s.sx1 - s.mu, il, ih) &&
        spanWhere(v0, b, s.sy0 + s.mv, s.sy1 - s.mv, jl, jh)) {
        double lo = std::max({il, jl, double(xs) - 1}), hi = std::min({ih, jh, double(xe)});
        if (lo < hi) {
            xi0 = std::clamp(static_cast<int>(floorOf(lo)) + 1, xs, xe);
            xi1 = std::clamp(static_cast<int>(ceilOf(hi)), xi0, xe);
        }
    }
    return true;
}

// The texel position in 16.16 at the pixel x, as the general loop has it: rounded at x.
TAVROLUX_AVX2 inline int32_t fixedAt(double f0, double fa, int x) {
    return static_cast<int32_t>(floorOf((f0 + fa * x) * 65536.0 + 0.5));
}

// base + n * step, wrapping as the general loop's steps do, without a signed overflow here.
inline int32_t stepped(int32_t base, int n, int32_t step) {
    return static_cast<int32_t>(static_cast<uint32_t>(base) + static_cast<uint32_t>(n) * static_cast<uint32_t>(step));
}

// A texel coordinate (16.16) along a row, eight pixels a group, stepped as the general loop
// steps it: from the start of each of the row's three runs (the outline before the inside run,
// the inside run, the outline after it), each lane from the start of its own run.
struct RunSteps {
    __m256i run[3], step, inside0, inside1;

    TAVROLUX_AVX2 void start(double f0, double fa, int32_t d, int xs, int xi0, int xi1) {
        const int starts[3] = {xs, xi0, xi1};
        const __m256i lanes = _mm256_mullo_epi32(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7), _mm256_set1_epi32(d));
        for (int r = 0; r < 3; ++r) {
            // The lanes of the first group, at xs + lane.
            run[r] = _mm256_add_epi32(_mm256_set1_epi32(stepped(fixedAt(f0, fa, starts[r]), xs - starts[r], d)), lanes);
        }
        step = _mm256_set1_epi32(stepped(0, 8, d));
        inside0 = _mm256_set1_epi32(xi0 - 1);
        inside1 = _mm256_set1_epi32(xi1 - 1);
    }
    // The group whose first pixel is x; groups are taken in turn, eight pixels apart.
    TAVROLUX_AVX2 __m256i next(int x) {
        __m256i column = _mm256_add_epi32(_mm256_set1_epi32(x), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
        __m256i afterStart = _mm256_cmpgt_epi32(column, inside0), afterInside = _mm256_cmpgt_epi32(column, inside1);
        __m256i out = _mm256_blendv_epi8(_mm256_blendv_epi8(run[0], run[1], afterStart), run[2], afterInside);
        for (__m256i& r : run) r = _mm256_add_epi32(r, step);
        return out;
    }
};

// Eight pixels from dst[0] on, `n` (1..8) of them in the row: each lane's sampled alpha and
// cover (0..255; `whole`: all 255) give its colour, composited onto the frame.
template <Op op>
__attribute__((always_inline)) TAVROLUX_AVX2 inline void compositeEight(__m256i alpha, __m256i cover, bool whole,
                                                                        __m256i colour, uint32_t* dst, int n) {
    // One byte a lane repeated over the four channels of its pixel.
    const __m256i spreadBytes =
        _mm256_setr_epi8(0, 0, 0, 0, 4, 4, 4, 4, 8, 8, 8, 8, 12, 12, 12, 12, 0, 0, 0, 0, 4, 4, 4, 4, 8, 8, 8, 8, 12, 12, 12, 12);
    __m256i a8 = _mm256_shuffle_epi8(alpha, spreadBytes), c8 = _mm256_shuffle_epi8(cover, spreadBytes);
    uint32_t rest[8] = {};
    uint32_t* d = dst;
    if (n < 8) {
        // The row's last pixels through a copy, so nothing past the row is touched.
        std::copy(dst, dst + n, rest);
        d = rest;
    }
    __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
    __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + 4));
    lo = compositeFour<op>(_mm256_castsi256_si128(a8), _mm256_castsi256_si128(c8), whole, colour, lo);
    hi = compositeFour<op>(_mm256_extracti128_si256(a8, 1), _mm256_extracti128_si256(c8, 1), whole, colour, hi);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), lo);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4), hi);
    if (n < 8) std::copy(rest, rest + n, dst);
}

// Eight covers from each axis's distance to the outline (16.16), where `partly` marks the
// lanes within half a pixel of it; the others are fully covered.
TAVROLUX_AVX2 inline __m256i coverOf(__m256 cu, __m256 cv, __m256i partly) {
    const __m256i full = _mm256_set1_epi32(255);
    if (_mm256_testz_si256(partly, partly)) return full;
    __m256 part = _mm256_mul_ps(cu, cv);
    __m256i rounded = _mm256_cvttps_epi32(_mm256_add_ps(_mm256_mul_ps(part, _mm256_set1_ps(255.0f)), _mm256_set1_ps(0.5f)));
    return _mm256_blendv_epi8(full, rounded, partly);
}

// A turned quad: every pixel samples its own four taps.
template <Op op, bool tint>
TAVROLUX_AVX2 void turnedRows(const Pixels& target, const Box& box, const AffineQuad& q) {
    const QuadSetup s = setupOf<tint>(q);
    const long long* texelPairs = reinterpret_cast<const long long*>(q.source);
    const __m256i SX0 = _mm256_set1_epi32(s.sx0 << 16), SX1 = _mm256_set1_epi32(s.sx1 << 16);
    const __m256i SY0 = _mm256_set1_epi32(s.sy0 << 16), SY1 = _mm256_set1_epi32(s.sy1 << 16);
    const __m256i firstI = _mm256_set1_epi32(s.sx0), lastPair = _mm256_set1_epi32(s.sx1 - 2);
    const __m256i firstJ = _mm256_set1_epi32(s.sy0), lastJ = _mm256_set1_epi32(s.sy1 - 1);
    const __m256i stride = _mm256_set1_epi32(q.sourceStride);
    const __m256i one = _mm256_set1_epi32(1), byte = _mm256_set1_epi32(0xff), half = _mm256_set1_epi32(32768);
    // Outside by half a pixel or more: nothing drawn. Within half a pixel of the outline:
    // covered in part.
    const __m256i outU = _mm256_set1_epi32(1 - s.halfU), outV = _mm256_set1_epi32(1 - s.halfV);
    const __m256i inU = _mm256_set1_epi32(s.halfU), inV = _mm256_set1_epi32(s.halfV);

    for (int y = box.y0; y < box.y1; ++y) {
        double yc = y + 0.5;
        double u0 = q.a * 0.5 + q.c * yc + q.tx;
        double v0 = q.b * 0.5 + q.d * yc + q.ty;
        int xs, xe, xi0, xi1;
        if (!rowRuns(s, box, u0, v0, q.a, q.b, xs, xe, xi0, xi1)) continue;
        RunSteps stepsU, stepsV;
        stepsU.start(u0, q.a, s.du, xs, xi0, xi1);
        stepsV.start(v0, q.b, s.dv, xs, xi0, xi1);
        uint32_t* out = target.data + static_cast<std::ptrdiff_t>(y) * target.stride;
        for (int x = xs; x < xe; x += 8) {
            __m256i U = stepsU.next(x), V = stepsV.next(x);
            __m256i eu = _mm256_min_epi32(_mm256_sub_epi32(U, SX0), _mm256_sub_epi32(SX1, U));
            __m256i ev = _mm256_min_epi32(_mm256_sub_epi32(V, SY0), _mm256_sub_epi32(SY1, V));
            __m256i outside = _mm256_or_si256(_mm256_cmpgt_epi32(outU, eu), _mm256_cmpgt_epi32(outV, ev));
            if (_mm256_movemask_epi8(outside) == -1) continue;
            // Taps around the sample, whose texel centres sit at +0.5, clamped to the rectangle.
            __m256i us = _mm256_sub_epi32(U, half), vs = _mm256_sub_epi32(V, half);
            __m256i i = _mm256_srai_epi32(us, 16), j = _mm256_srai_epi32(vs, 16);
            __m256i wx = _mm256_and_si256(_mm256_srli_epi32(us, 8), byte);
            __m256i wy = _mm256_and_si256(_mm256_srli_epi32(vs, 8), byte);
            // Each row's two taps are neighbours, read as one pair from the clamped left tap;
            // a tap past either side of the rectangle repeats the border one.
            __m256i pair = _mm256_max_epi32(_mm256_min_epi32(i, lastPair), firstI);
            __m256i below = _mm256_cmpgt_epi32(firstI, i), above = _mm256_cmpgt_epi32(i, lastPair);
            __m256i row0 = _mm256_mullo_epi32(_mm256_max_epi32(_mm256_min_epi32(j, lastJ), firstJ), stride);
            __m256i row1 = _mm256_mullo_epi32(_mm256_max_epi32(_mm256_min_epi32(_mm256_add_epi32(j, one), lastJ), firstJ), stride);
            __m256i a00, a10, a01, a11;
            tapPairs(texelPairs, _mm256_add_epi32(row0, pair), below, above, a00, a10);
            tapPairs(texelPairs, _mm256_add_epi32(row1, pair), below, above, a01, a11);
            // Lanes outside sample nothing: their alpha is cleared, their cover plays no part.
            // Eight clear samples leave the frame as it is.
            __m256i a = _mm256_andnot_si256(outside, blendAlpha(a00, a10, a01, a11, wx, wy));
            if (_mm256_testz_si256(a, a)) continue;
            __m256i partly = _mm256_or_si256(_mm256_cmpgt_epi32(inU, eu), _mm256_cmpgt_epi32(inV, ev));
            const bool whole = _mm256_testz_si256(partly, partly);
            __m256i cover = whole ? byte : coverOf(coveredPart(eu, s.pixelsPerU), coveredPart(ev, s.pixelsPerV), partly);
            compositeEight<op>(a, cover, whole, s.colour, out + x, std::min(8, xe - x));
        }
    }
}

// Eight texel columns from r0[0] and r1[0] on, blended down with the weights of the lower row.
TAVROLUX_AVX2 inline __m256i blendDown(const uint32_t* r0, const uint32_t* r1, __m256i wyPair) {
    __m256i t0 = _mm256_srli_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(r0)), 24);
    __m256i t1 = _mm256_srli_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(r1)), 24);
    return _mm256_srli_epi32(_mm256_madd_epi16(_mm256_or_si256(t0, _mm256_slli_epi32(t1, 16)), wyPair), 8);
}

// Pairs `from` to from + 7 of a texel row's blend (see restingRows): columns from - 1 on
// blended down, each beside the next.
TAVROLUX_AVX2 inline void eightPairs(const uint32_t* r0, const uint32_t* r1, int from, __m256i wyPair, int32_t* pairs) {
    __m256i left = blendDown(r0 + from - 1, r1 + from - 1, wyPair), right = blendDown(r0 + from, r1 + from, wyPair);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(pairs + from), _mm256_or_si256(left, _mm256_slli_epi32(right, 16)));
}

TAVROLUX_AVX2 inline __m256i eightAt(const int32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
TAVROLUX_AVX2 inline void eightTo(int32_t* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }

// A quad at rest (neither turned nor tilted: q.b = q.c = 0): every row has the same runs and
// every column the same horizontal taps, weight and cover, so they are found once; a row
// blends its two texel rows once, and each pixel blends two neighbours of that blend.
template <Op op, bool tint>
TAVROLUX_AVX2 void restingRows(const Pixels& target, const Box& box, const AffineQuad& q) {
    const QuadSetup s = setupOf<tint>(q);
    // u does not depend on the row, nor v on the column.
    const double u0 = q.a * 0.5 + q.c * (box.y0 + 0.5) + q.tx;
    int xs, xe, xi0, xi1;
    // The runs of a row that crosses the picture's middle: every row drawn has its xs and
    // xe, and every row whose taps all lie inside the picture's height its inside run.
    if (!rowRuns(s, box, u0, (s.sy0 + s.sy1) / 2.0, q.a, 0.0, xs, xe, xi0, xi1)) return;
    const int n = xe - xs, width = (n + 7) / 8 * 8;
    const int w = s.sx1 - s.sx0;
    // Per column, for rows with the inside run (0) and rows without (1): the index of its tap
    // pair (from the texel left of the rectangle, which repeats the border), the pair's
    // weights, whether it lies outside or partly covered, and its covered part.
    struct Columns {
        std::vector<int32_t> pair, weights, outside, partly;
        std::vector<float> part;
    };
    thread_local Columns kinds[2];
    // Without an inside run the two kinds are one.
    const int kindCount = xi0 < xi1 ? 2 : 1;
    const __m256i SX0 = _mm256_set1_epi32(s.sx0 << 16), SX1 = _mm256_set1_epi32(s.sx1 << 16);
    const __m256i outU = _mm256_set1_epi32(1 - s.halfU), inU = _mm256_set1_epi32(s.halfU);
    const __m256i leftOfPicture = _mm256_set1_epi32(s.sx0 - 1), lastPair = _mm256_set1_epi32(s.sx1 - 1);
    const __m256i half = _mm256_set1_epi32(32768), byte = _mm256_set1_epi32(0xff), full = _mm256_set1_epi32(256);
    for (int k = 0; k < kindCount; ++k) {
        Columns& c = kinds[k];
        for (auto* v : {&c.pair, &c.weights, &c.outside, &c.partly}) v->resize(static_cast<size_t>(width));
        c.part.resize(static_cast<size_t>(width));
        RunSteps steps;
        steps.start(u0, q.a, s.du, xs, k == 0 ? xi0 : xe, k == 0 ? xi1 : xe);
        for (int x = 0; x < n; x += 8) {
            __m256i U = steps.next(xs + x);
            __m256i eu = _mm256_min_epi32(_mm256_sub_epi32(U, SX0), _mm256_sub_epi32(SX1, U));
            eightTo(c.outside.data() + x, _mm256_cmpgt_epi32(outU, eu));
            eightTo(c.partly.data() + x, _mm256_cmpgt_epi32(inU, eu));
            _mm256_storeu_ps(c.part.data() + x, coveredPart(eu, s.pixelsPerU));
            __m256i us = _mm256_sub_epi32(U, half);
            __m256i i = _mm256_max_epi32(_mm256_min_epi32(_mm256_srai_epi32(us, 16), lastPair), leftOfPicture);
            eightTo(c.pair.data() + x, _mm256_sub_epi32(i, leftOfPicture));
            __m256i wx = _mm256_and_si256(_mm256_srli_epi32(us, 8), byte);
            eightTo(c.weights.data() + x, _mm256_or_si256(_mm256_sub_epi32(full, wx), _mm256_slli_epi32(wx, 16)));
        }
    }
    // A row's texel columns blended down, as pairs of neighbours in 16-bit halves: pair p
    // holds the columns p - 1 and p of the rectangle, the border repeated past either end.
    thread_local std::vector<int32_t> pairs;
    pairs.resize(static_cast<size_t>(w) + 1);
    const uint32_t* texels = q.source;
    const std::ptrdiff_t stride = q.sourceStride;
    const int32_t SY0 = s.sy0 << 16, SY1 = s.sy1 << 16;

    for (int y = box.y0; y < box.y1; ++y) {
        const double yc = y + 0.5;
        const double v0 = q.b * 0.5 + q.d * yc + q.ty;
        double vl, vh, jl, jh;
        if (!spanWhere(v0, q.b, s.sy0 - 0.5 * s.gv, s.sy1 + 0.5 * s.gv, vl, vh)) continue;
        const bool inside = s.sy0 + s.mv < s.sy1 - s.mv && spanWhere(v0, q.b, s.sy0 + s.mv, s.sy1 - s.mv, jl, jh);
        const Columns& c = kinds[inside ? 0 : kindCount - 1];
        const int32_t V = fixedAt(v0, q.b, xs);
        const int32_t ev = std::min(V - SY0, SY1 - V);
        if (ev <= -s.halfV) continue;
        const int32_t vs = V - 32768;
        const int j = vs >> 16;
        const int32_t wy = static_cast<int32_t>((static_cast<uint32_t>(vs) >> 8) & 0xff);
        // From the rectangle's first column on.
        const uint32_t* r0 = texels + std::clamp(j, s.sy0, s.sy1 - 1) * stride + s.sx0;
        const uint32_t* r1 = texels + std::clamp(j + 1, s.sy0, s.sy1 - 1) * stride + s.sx0;
        const __m256i wyPair = _mm256_set1_epi32((256 - wy) | (wy << 16));
        auto down = [&](int i) {
            const uint32_t a0 = r0[i] >> 24, a1 = r1[i] >> 24;
            return static_cast<int32_t>((a0 * static_cast<uint32_t>(256 - wy) + a1 * static_cast<uint32_t>(wy)) >> 8);
        };
        int p = 1;
        for (; p + 8 <= w; p += 8) eightPairs(r0, r1, p, wyPair, pairs.data());
        if (p < w && w >= 9) {
            // The last few again with the eight before them.
            eightPairs(r0, r1, w - 8, wyPair, pairs.data());
        } else {
            for (; p < w; ++p) pairs[static_cast<size_t>(p)] = down(p - 1) | (down(p) << 16);
        }
        pairs[0] = down(0) | (down(0) << 16);
        pairs[static_cast<size_t>(w)] = down(w - 1) | (down(w - 1) << 16);
        const __m256i partlyV = _mm256_set1_epi32(ev < s.halfV ? -1 : 0);
        const __m256 cv = _mm256_set1_ps(std::clamp(0.5f + static_cast<float>(ev * s.pixelsPerV), 0.0f, 1.0f));
        const int* pairTable = pairs.data();
        uint32_t* out = target.data + static_cast<std::ptrdiff_t>(y) * target.stride + xs;
        for (int x = 0; x < n; x += 8) {
            __m256i outside = eightAt(c.outside.data() + x);
            if (_mm256_movemask_epi8(outside) == -1) continue;
            __m256i taps = _mm256_i32gather_epi32(pairTable, eightAt(c.pair.data() + x), 4);
            __m256i a = _mm256_andnot_si256(outside, _mm256_srli_epi32(_mm256_madd_epi16(taps, eightAt(c.weights.data() + x)), 8));
            if (_mm256_testz_si256(a, a)) continue;
            __m256i partly = _mm256_or_si256(eightAt(c.partly.data() + x), partlyV);
            const bool whole = _mm256_testz_si256(partly, partly);
            __m256i cover = whole ? _mm256_set1_epi32(255) : coverOf(_mm256_loadu_ps(c.part.data() + x), cv, partly);
            compositeEight<op>(a, cover, whole, s.colour, out + x, std::min(8, n - x));
        }
    }
}

}  // namespace
#endif

bool drawWhiteParticle(const Pixels& target, const Box& clip, const Box& bounds, const AffineQuad& quad) {
#if defined(TAVROLUX_AVX2_LOOPS)
    constexpr int kMaxTexels = 4096;
    const int w = quad.texels.x1 - quad.texels.x0, h = quad.texels.y1 - quad.texels.y0;
    if (!kHaveAvx2 || quad.op == Op::DestOut || w < 2 || h < 2 || w > kMaxTexels || h > kMaxTexels) return false;
    Box box{std::max({0, clip.x0, bounds.x0}), std::max({0, clip.y0, bounds.y0}),
            std::min({target.width, clip.x1, bounds.x1}), std::min({target.height, clip.y1, bounds.y1})};
    if (box.empty() || !quad.source) return true;
    const bool tint = quad.tint != Color3B::white();
    const bool resting = quad.b == 0.0 && quad.c == 0.0;
    auto draw = [&](auto rows) { rows(target, box, quad); };
    if (quad.op == Op::Over) {
        if (resting) {
            tint ? draw(restingRows<Op::Over, true>) : draw(restingRows<Op::Over, false>);
        } else {
            tint ? draw(turnedRows<Op::Over, true>) : draw(turnedRows<Op::Over, false>);
        }
    } else if (resting) {
        tint ? draw(restingRows<Op::Add, true>) : draw(restingRows<Op::Add, false>);
    } else {
        tint ? draw(turnedRows<Op::Add, true>) : draw(turnedRows<Op::Add, false>);
    }
    return true;
#else
    (void)target, (void)clip, (void)bounds, (void)quad;
    return false;
#endif
}

}  // namespace engine::raster
