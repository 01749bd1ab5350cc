#include "engine/render/Raster.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/render/RasterSpans.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#include <immintrin.h>
#endif

namespace engine::raster {

namespace {

// The turned loop's shortcuts (setTurnedRowShortcuts).
bool gWideTurnedRows = true;
bool gOccupancyShortcuts = true;

// Selects two channels that have eight empty bits above them, so one 32-bit multiplication handles
// both without one product running into the other.
constexpr uint32_t kRB = 0x00ff00ffu;

// x * a / 255 on each of the four channels, rounded.
inline uint32_t mul(uint32_t x, uint32_t a) {
    // Adding 128 and then folding the high byte back in gives a rounded division by 255 without
    // dividing. For channel 200 and a = 128: 25600 + 128 = 25728, plus 25728 >> 8 = 100 makes
    // 25828, and >> 8 gives 100. Factor 255 returns x unchanged. The factor must not exceed 255,
    // or the products outgrow their 16 bits.
    uint32_t rb = (x & kRB) * a + 0x00800080u;
    rb = ((rb + ((rb >> 8) & kRB)) >> 8) & kRB;
    uint32_t ag = ((x >> 8) & kRB) * a + 0x00800080u;
    ag = ((ag + ((ag >> 8) & kRB)) >> 8) & kRB;
    return rb | (ag << 8);
}

// (a * (256 - w) + b * w) / 256 on each channel, w in 0..256.
inline uint32_t lerp(uint32_t a, uint32_t b, uint32_t w) {
    // The weights add up to 256, so a channel sum is at most 255 * 256 and stays within 16 bits.
    // The result is cut off, not rounded: 100 and 200 with w = 64 give (19200 + 12800) >> 8 = 125.
    uint32_t iw = 256 - w;
    uint32_t rb = (((a & kRB) * iw + (b & kRB) * w) >> 8) & kRB;
    uint32_t ag = ((((a >> 8) & kRB) * iw + ((b >> 8) & kRB) * w) >> 8) & kRB;
    return rb | (ag << 8);
}

// Channels are summed one by one and capped, so 200 + 100 becomes 255 instead of carrying into the
// neighbouring channel.
inline uint32_t addSaturating(uint32_t a, uint32_t b) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        uint32_t s = ((a >> shift) & 0xff) + ((b >> shift) & 0xff);
        out |= std::min<uint32_t>(s, 255) << shift;
    }
    return out;
}

// Alpha passes through untouched. As the factors are at most 255, colours can only shrink, so a
// premultiplied pixel keeps its colours at or below its alpha.
inline uint32_t tinted(uint32_t p, Color3B t) {
    uint32_t r = mul(p >> 16 & 0xff, t.r) & 0xff;
    uint32_t g = mul(p >> 8 & 0xff, t.g) & 0xff;
    uint32_t b = mul(p & 0xff, t.b) & 0xff;
    return (p & 0xff000000u) | (r << 16) | (g << 8) | b;
}

#if defined(__SSE2__)
// The same arithmetic on 16-bit lanes, one pixel's four channels at a time.

// x / 255 rounded, for lane values up to 255 * 255.
inline __m128i div255(__m128i v) {
    // The largest input, 65025, grows to 65153 and then to 65407 with its own high byte added, so
    // the unsigned 16-bit lanes do not wrap.
    v = _mm_add_epi16(v, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(v, _mm_srli_epi16(v, 8)), 8);
}

// Bilinear blend of the texel pairs `top` (left, right) and `bottom`, each as two pixels in
// the low 64 bits; lanes 0..3 of the result hold B, G, R, A.
inline __m128i blendTaps(__m128i top8, __m128i bottom8, int wx, int wy) {
    const __m128i zero = _mm_setzero_si128();
    __m128i top = _mm_unpacklo_epi8(top8, zero);
    __m128i bottom = _mm_unpacklo_epi8(bottom8, zero);
    // Each product is at most 255 * 256, so the sums fit unsigned 16-bit lanes.
    __m128i v = _mm_add_epi16(_mm_mullo_epi16(top, _mm_set1_epi16(static_cast<short>(256 - wy))),
                              _mm_mullo_epi16(bottom, _mm_set1_epi16(static_cast<short>(wy))));
    // Back to 0..255 after the vertical blend, which leaves room for the horizontal weights. Lanes
    // 0..3 now hold the left texel and 4..7 the right one; shifting by 8 bytes brings the right
    // half onto the left for the sum. Lanes 4..7 of the result keep leftovers that callers must
    // ignore.
    v = _mm_srli_epi16(v, 8);
    short l = static_cast<short>(256 - wx), r = static_cast<short>(wx);
    v = _mm_mullo_epi16(v, _mm_set_epi16(r, r, r, r, l, l, l, l));
    v = _mm_add_epi16(v, _mm_srli_si128(v, 8));
    return _mm_srli_epi16(v, 8);
}

// Bilinear sample of the 2 x 2 texels at row[0], row[1], row[stride], row[stride + 1].
inline __m128i sampleBilinear(const uint32_t* row, int stride, int wx, int wy) {
    return blendTaps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row)),
                     _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + stride)), wx, wy);
}

// Takes one premultiplied pixel in lanes 0..3 and writes it to dst with the blend rule op. Over
// computes s + dst * (255 - alpha) / 255, DestOut keeps just the dst term, so the source colour
// plays no part, and Add sums with saturation.
template <Op op>
inline void compositeLanes(__m128i s, uint32_t& dst) {
    const __m128i zero = _mm_setzero_si128();
    if constexpr (op == Op::Add) {
        __m128i packed = _mm_packus_epi16(s, zero);
        dst = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_adds_epu8(packed, _mm_cvtsi32_si128(static_cast<int>(dst)))));
        return;
    }
    int sa = _mm_extract_epi16(s, 3);
    // With premultiplied colours, zero alpha means zero colour too, so neither Over nor DestOut
    // would change dst.
    if (sa == 0) return;
    if (op == Op::Over && sa == 255) {
        dst = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(s, zero)));
        return;
    }
    __m128i d = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(dst)), zero);
    d = div255(_mm_mullo_epi16(d, _mm_set1_epi16(static_cast<short>(255 - sa))));
    if constexpr (op == Op::Over) d = _mm_add_epi16(d, s);
    dst = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(d, zero)));
}

// Two texel rows blended with the weight wy (0..255 towards r1): out[k] for k < n.
inline void lerpRows(const uint32_t* r0, const uint32_t* r1, int n, int wy, uint32_t* out) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i w = _mm_set1_epi16(static_cast<short>(wy)), iw = _mm_set1_epi16(static_cast<short>(256 - wy));
    int k = 0;
    // Four texels per step, with unaligned loads because a run may start at an arbitrary column.
    // The remaining texels go through lerp, which has the same weights and the same cut-off, so
    // the switch leaves no seam.
    for (; k + 4 <= n; k += 4) {
        __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r0 + k));
        __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r1 + k));
        __m128i lo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), iw),
                                                  _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), w)), 8);
        __m128i hi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), iw),
                                                  _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), w)), 8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm_packus_epi16(lo, hi));
    }
    for (; k < n; ++k) out[k] = lerp(r0[k], r1[k], static_cast<uint32_t>(wy));
}

// Two pixels (16-bit lanes, B G R A B G R A) onto dst[0], dst[1].
template <Op op>
inline void compositePair(__m128i s, uint32_t* dst) {
    const __m128i zero = _mm_setzero_si128();
    __m128i d8 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(dst));
    if constexpr (op == Op::Add) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst), _mm_adds_epu8(_mm_packus_epi16(s, zero), d8));
        return;
    }
    // Copies lane 3 over lanes 0..3 and lane 7 over lanes 4..7, so both pixels are weighted by
    // their own alpha. There are no shortcuts for alpha 0 or 255 as in compositeLanes, and none
    // are needed: the formula then yields dst or s exactly.
    __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    __m128i d = div255(_mm_mullo_epi16(_mm_unpacklo_epi8(d8, zero), _mm_sub_epi16(_mm_set1_epi16(255), alpha)));
    if constexpr (op == Op::Over) d = _mm_add_epi16(d, s);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(dst), _mm_packus_epi16(d, zero));
}
#endif

// floor(v) for |v| < 2^62: std::floor is a library call on baseline x86-64, and every row of
// a resampled quad takes a few.
inline int64_t floorOf(double v) {
    auto t = static_cast<int64_t>(v);
    return t - (static_cast<double>(t) > v ? 1 : 0);
}

// The largest step of a texel coordinate from pixel to pixel (16.16) for which four
// neighbouring pixels stay within an occupancy cell's reach of the first one's cell.
constexpr int32_t kMaxOccupancyStep = 4 * 65536 / 3;

// The cell of the sample at (U, V) (16.16 texels, pixel centre), where the map applies.
inline Occupancy::State cellOf(const Occupancy* map, int32_t U, int32_t V) {
    return map ? map->at((U - 32768) >> 16, (V - 32768) >> 16) : Occupancy::Mixed;
}

#if defined(TAVROLUX_AVX2_LOOPS)

TAVROLUX_AVX2 inline __m256i div255Wide(__m256i v) {
    v = _mm256_add_epi16(v, _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(v, _mm256_srli_epi16(v, 8)), 8);
}

// Bilinear blend of two pixels' texel pairs, one a 128-bit lane (`top`, `bottom`: left and right
// texel, 16-bit channels), with the weights of the qword `word` picks from each lane of the
// 64-bit weight vectors; the low four words of each lane hold the sample, as blendTaps.
// Spreads word `word` (0 or 4) of each 128-bit lane over the lane's eight words.
TAVROLUX_AVX2 inline __m256i spreadWord(char word) {
    const char lo = static_cast<char>(2 * word), hi = static_cast<char>(2 * word + 1);
    return _mm256_setr_epi8(lo, hi, lo, hi, lo, hi, lo, hi, lo, hi, lo, hi, lo, hi, lo, hi, lo, hi, lo, hi, lo, hi, lo, hi,
                            lo, hi, lo, hi, lo, hi, lo, hi);
}

// The two neighbouring texels at base[at[k]] of four pixels k, as pixels 0, 1 | 2, 3: pixels 0
// and 2 come out of the low halves of the 128-bit lanes, 1 and 3 of the high.
TAVROLUX_AVX2 inline __m256i pairsOfFour(const uint32_t* base, __m128i at) {
    auto pair = [](const uint32_t* a, const uint32_t* b) {
        return _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a)),
                                  _mm_loadl_epi64(reinterpret_cast<const __m128i*>(b)));
    };
    return _mm256_set_m128i(pair(base + _mm_extract_epi32(at, 2), base + _mm_extract_epi32(at, 3)),
                            pair(base + _mm_cvtsi128_si32(at), base + _mm_extract_epi32(at, 1)));
}

// The horizontal half of blendFour: each lane's left and right texel (16-bit channels)
// weighted by the lane's qword `word` of `iwx`, `wx`; the low four words hold the blend.
TAVROLUX_AVX2 inline __m256i acrossFour(__m256i pairs, __m256i iwx, __m256i wx, __m256i word) {
    __m256i v =
        _mm256_mullo_epi16(pairs, _mm256_unpacklo_epi64(_mm256_shuffle_epi8(iwx, word), _mm256_shuffle_epi8(wx, word)));
    return _mm256_srli_epi16(_mm256_add_epi16(v, _mm256_srli_si256(v, 8)), 8);
}

TAVROLUX_AVX2 inline __m256i blendFour(__m256i top, __m256i bottom, __m256i iwx, __m256i wx, __m256i iwy,
                                       __m256i wy, __m256i word) {
    __m256i v = _mm256_add_epi16(_mm256_mullo_epi16(top, _mm256_shuffle_epi8(iwy, word)),
                                 _mm256_mullo_epi16(bottom, _mm256_shuffle_epi8(wy, word)));
    return acrossFour(_mm256_srli_epi16(v, 8), iwx, wx, word);
}

// Four pixels of 16-bit channels (pixels 0, 1 | 2, 3) as four ARGB32 pixels.
TAVROLUX_AVX2 inline __m128i packFour(__m256i words) {
    return _mm256_castsi256_si128(_mm256_permute4x64_epi64(_mm256_packus_epi16(words, _mm256_setzero_si256()), 0x08));
}

// Four samples (16-bit channels, pixels 0, 1 | 2, 3) onto dst[0..3], as compositePair does.
template <Op op>
TAVROLUX_AVX2 inline void compositeFour(__m256i s, uint32_t* dst) {
    __m128i d8 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
    if constexpr (op == Op::Add) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_adds_epu8(packFour(s), d8));
        return;
    }
    __m256i alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    __m256i d = div255Wide(_mm256_mullo_epi16(_mm256_cvtepu8_epi16(d8), _mm256_sub_epi16(_mm256_set1_epi16(255), alpha)));
    if constexpr (op == Op::Over) d = _mm256_add_epi16(d, s);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), packFour(d));
}

// The run of a turned quad whose taps all lie inside its rectangle, four pixels at a time:
// pixel k samples at (U + k du, V + k dv). The same taps, weights and rounding as
// sampleBilinear, the colour factor and compositePair, lane for lane, so the same pixels.
// With `map`, groups of four starting in a clear cell are skipped and, when `storeOpaque`,
// those starting in an opaque cell are written without reading the target. Returns how many
// pixels it drew, a multiple of 4.
template <Op op>
TAVROLUX_AVX2 int turnedRunAvx2(uint32_t* out, int n, int32_t U, int32_t V, int32_t du, int32_t dv,
                                const uint32_t* src, int stride, __m128i colourFactorPair, bool scaleColour,
                                const Occupancy* map, bool storeOpaque) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i factor = _mm256_broadcastsi128_si256(colourFactorPair);
    const __m128i stepU = _mm_setr_epi32(0, du, 2 * du, 3 * du), stepV = _mm_setr_epi32(0, dv, 2 * dv, 3 * dv);
    const __m128i half = _mm_set1_epi32(32768), byteMask = _mm_set1_epi32(0xff), rowStride = _mm_set1_epi32(stride);
    const __m256i whole = _mm256_set1_epi64x(256);
    const __m256i word0 = spreadWord(0), word4 = spreadWord(4);
    int k = 0;
    for (; k + 4 <= n; k += 4, U += 4 * du, V += 4 * dv) {
        Occupancy::State cell = cellOf(map, U, V);
        if (cell == Occupancy::Clear) continue;
        __m128i us = _mm_sub_epi32(_mm_add_epi32(_mm_set1_epi32(U), stepU), half);
        __m128i vs = _mm_sub_epi32(_mm_add_epi32(_mm_set1_epi32(V), stepV), half);
        __m128i at = _mm_add_epi32(_mm_mullo_epi32(_mm_srai_epi32(vs, 16), rowStride), _mm_srai_epi32(us, 16));
        __m256i top = pairsOfFour(src, at), bottom = pairsOfFour(src + stride, at);
        __m256i wx = _mm256_cvtepu32_epi64(_mm_and_si128(_mm_srli_epi32(us, 8), byteMask));
        __m256i wy = _mm256_cvtepu32_epi64(_mm_and_si128(_mm_srli_epi32(vs, 8), byteMask));
        __m256i iwx = _mm256_sub_epi64(whole, wx), iwy = _mm256_sub_epi64(whole, wy);
        __m256i even = blendFour(_mm256_unpacklo_epi8(top, zero), _mm256_unpacklo_epi8(bottom, zero), iwx, wx, iwy, wy, word0);
        __m256i odd = blendFour(_mm256_unpackhi_epi8(top, zero), _mm256_unpackhi_epi8(bottom, zero), iwx, wx, iwy, wy, word4);
        __m256i s = _mm256_unpacklo_epi64(even, odd);  // pixels 0, 1 | 2, 3
        if (scaleColour) s = div255Wide(_mm256_mullo_epi16(s, factor));
        if (storeOpaque && cell == Occupancy::Opaque) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), packFour(s));
            continue;
        }
        compositeFour<op>(s, out + k);
    }
    return k;
}

// A run of a quad whose texel row is the same along the pixel row (scaled, or tilted sideways
// like the swaying trees), four pixels at a time: pixel k blends t[i], t[i + 1] of the
// vertically blended row `t` at us + k du (16.16, taps' origin). The same weights and rounding
// as lerp and the colour factor; returns how many pixels it drew, a multiple of 4.
template <Op op>
TAVROLUX_AVX2 int scaledRunAvx2(uint32_t* out, int n, int32_t us, int32_t du, const uint32_t* t,
                                __m128i colourFactorPair, bool scaleColour) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i factor = _mm256_broadcastsi128_si256(colourFactorPair);
    const __m128i step = _mm_setr_epi32(0, du, 2 * du, 3 * du), byteMask = _mm_set1_epi32(0xff);
    const __m256i whole = _mm256_set1_epi64x(256);
    const __m256i word0 = spreadWord(0), word4 = spreadWord(4);
    int k = 0;
    for (; k + 4 <= n; k += 4) {
        __m128i u = _mm_add_epi32(_mm_set1_epi32(us + k * du), step);
        __m128i at = _mm_srai_epi32(u, 16);
        __m256i taps = pairsOfFour(t, at);
        __m256i wx = _mm256_cvtepu32_epi64(_mm_and_si128(_mm_srli_epi32(u, 8), byteMask));
        __m256i iwx = _mm256_sub_epi64(whole, wx);
        __m256i even = acrossFour(_mm256_unpacklo_epi8(taps, zero), iwx, wx, word0);
        __m256i odd = acrossFour(_mm256_unpackhi_epi8(taps, zero), iwx, wx, word4);
        __m256i s = _mm256_unpacklo_epi64(even, odd);
        if (scaleColour) s = div255Wide(_mm256_mullo_epi16(s, factor));
        compositeFour<op>(s, out + k);
    }
    return k;
}
#endif

template <Op op, bool tint>
void drawRows(const Pixels& target, const Box& box, const AffineQuad& q) {
    const int sx0 = q.texels.x0, sy0 = q.texels.y0, sx1 = q.texels.x1, sy1 = q.texels.y1;
    const unsigned innerW = static_cast<unsigned>(sx1 - sx0 - 1);
    const unsigned innerH = static_cast<unsigned>(sy1 - sy0 - 1);
    const uint32_t* src = q.source;
    const int stride = q.sourceStride;
    // Taps outside the rectangle repeat its border texel (clamp to edge); the outline
    // itself comes from the coverage below.
    auto texel = [&](int i, int j) -> uint32_t {
        i = std::clamp(i, sx0, sx1 - 1);
        j = std::clamp(j, sy0, sy1 - 1);
        return src[static_cast<std::ptrdiff_t>(j) * stride + i];
    };
    constexpr double kOne = 65536.0;
    const int32_t du = static_cast<int32_t>(std::lround(q.a * kOne));
    const int32_t dv = static_cast<int32_t>(std::lround(q.b * kOne));
    // Texels per device pixel across the u and v edges; half a device pixel of coverage ramp.
    const double gu = std::hypot(q.a, q.c);
    const double gv = std::hypot(q.b, q.d);
    const int32_t halfU = static_cast<int32_t>(std::lround(0.5 * gu * kOne));
    const int32_t halfV = static_cast<int32_t>(std::lround(0.5 * gv * kOne));
    const double pixelsPerU = 1.0 / (gu * kOne);
    const double pixelsPerV = 1.0 / (gv * kOne);
    const int32_t SX0 = sx0 << 16, SX1 = sx1 << 16, SY0 = sy0 << 16, SY1 = sy1 << 16;
    // Outline pixels whose taps are all clear draw nothing.
    const Occupancy* outlineMap = gOccupancyShortcuts ? q.occupancy : nullptr;
#if defined(__SSE2__)
    // Tint and opacity as one factor per channel (B, G, R, A lanes), applied to the sample.
    const uint32_t opacity = q.opacity;
    const bool scaleColour = tint || opacity < 255;
    auto factor = [&](uint8_t t) { return static_cast<short>((t * opacity + 127) / 255); };
    const __m128i colourFactor =
        _mm_set_epi16(0, 0, 0, 0, static_cast<short>(opacity), factor(tint ? q.tint.r : 255),
                      factor(tint ? q.tint.g : 255), factor(tint ? q.tint.b : 255));
#endif

#if defined(__SSE2__)
    const __m128i colourFactorPair = _mm_unpacklo_epi64(colourFactor, colourFactor);
    // One row of vertically blended texels, for quads whose texel row is the same along a
    // pixel row (no turn: scaled, flipped or tilted sideways like the swaying trees).
    std::vector<uint32_t> blended;
#endif

    for (int y = box.y0; y < box.y1; ++y) {
        double yc = y + 0.5;
        // Texel coordinate of the pixel centre (x + 0.5, yc) at x = 0.
        double u0 = q.a * 0.5 + q.c * yc + q.tx;
        double v0 = q.b * 0.5 + q.d * yc + q.ty;
        double ul, uh, vl, vh;
        if (!spanWhere(u0, q.a, sx0 - 0.5 * gu, sx1 + 0.5 * gu, ul, uh)) continue;
        if (!spanWhere(v0, q.b, sy0 - 0.5 * gv, sy1 + 0.5 * gv, vl, vh)) continue;
        int xs = std::max(box.x0, static_cast<int>(std::floor(std::max(ul, vl))));
        int xe = std::min(box.x1, static_cast<int>(std::ceil(std::min(uh, vh))) + 1);
        if (xs >= xe) continue;
        uint32_t* out = target.data + static_cast<std::ptrdiff_t>(y) * target.stride;
        auto fixed = [&](double f0, double fa, int x) { return static_cast<int32_t>(floorOf((f0 + fa * x) * kOne + 0.5)); };
        // Any pixel: taps clamped to the rectangle, coverage at the outline.
        auto anyPixel = [&](uint32_t& dst, int32_t U, int32_t V) {
            int32_t eu = std::min(U - SX0, SX1 - U);
            int32_t ev = std::min(V - SY0, SY1 - V);
            if (eu <= -halfU || ev <= -halfV) return;
            // Taps around the sample, whose texel centres sit at +0.5.
            int32_t us = U - 32768, vs = V - 32768;
            int i = us >> 16;
            int j = vs >> 16;
            // All four clamped taps lie within the reach of the first one's cell.
            if (outlineMap && outlineMap->at(std::clamp(i, sx0, sx1 - 1), std::clamp(j, sy0, sy1 - 1)) == Occupancy::Clear) {
                return;
            }
            uint32_t wx = (static_cast<uint32_t>(us) >> 8) & 0xff;
            uint32_t wy = (static_cast<uint32_t>(vs) >> 8) & 0xff;
            bool inside = static_cast<unsigned>(i - sx0) < innerW && static_cast<unsigned>(j - sy0) < innerH;
#if defined(__SSE2__)
            __m128i v;
            if (inside) {
                v = sampleBilinear(src + static_cast<std::ptrdiff_t>(j) * stride + i, stride, static_cast<int>(wx),
                                   static_cast<int>(wy));
            } else {
                v = blendTaps(_mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(texel(i, j))),
                                                 _mm_cvtsi32_si128(static_cast<int>(texel(i + 1, j)))),
                              _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(texel(i, j + 1))),
                                                 _mm_cvtsi32_si128(static_cast<int>(texel(i + 1, j + 1)))),
                              static_cast<int>(wx), static_cast<int>(wy));
            }
            if (scaleColour) v = div255(_mm_mullo_epi16(v, colourFactor));
            if (eu < halfU || ev < halfV) {
                // Within half a pixel of the outline: weight by the covered part.
                float cu = std::clamp(0.5f + static_cast<float>(eu * pixelsPerU), 0.0f, 1.0f);
                float cv = std::clamp(0.5f + static_cast<float>(ev * pixelsPerV), 0.0f, 1.0f);
                auto cover = static_cast<short>(cu * cv * 255.0f + 0.5f);
                v = div255(_mm_mullo_epi16(v, _mm_set1_epi16(cover)));
            }
            compositeLanes<op>(v, dst);
            return;
#else
            uint32_t p00, p10, p01, p11;
            if (inside) {
                const uint32_t* row = src + static_cast<std::ptrdiff_t>(j) * stride + i;
                p00 = row[0];
                p10 = row[1];
                p01 = row[stride];
                p11 = row[stride + 1];
            } else {
                p00 = texel(i, j);
                p10 = texel(i + 1, j);
                p01 = texel(i, j + 1);
                p11 = texel(i + 1, j + 1);
            }
            uint32_t s = lerp(lerp(p00, p10, wx), lerp(p01, p11, wx), wy);
            if constexpr (tint) s = tinted(s, q.tint);
            uint32_t alpha = q.opacity;
            if (eu < halfU || ev < halfV) {
                // Within half a pixel of the outline: weight by the covered part.
                double cu = std::clamp(0.5 + eu * pixelsPerU, 0.0, 1.0);
                double cv = std::clamp(0.5 + ev * pixelsPerV, 0.0, 1.0);
                alpha = static_cast<uint32_t>(std::lround(alpha * cu * cv));
            }
            if (alpha < 255) s = mul(s, alpha);
            if (s == 0) return;
            uint32_t sa = s >> 24;
            if constexpr (op == Op::Over) {
                dst = sa == 255 ? s : s + mul(dst, 255 - sa);
            } else if constexpr (op == Op::DestOut) {
                dst = mul(dst, 255 - sa);
            } else {
                dst = addSaturating(dst, s);
            }
#endif
        };
        // The run of pixels whose four taps lie inside the rectangle and which are fully
        // covered, kept 1/16 texel clear of its bounds so fixed-point drift cannot leave it.
        int xi0 = xe, xi1 = xe;
        double mu = std::max(0.5, 0.5 * gu) + 1.0 / 16, mv = std::max(0.5, 0.5 * gv) + 1.0 / 16;
        double il, ih, jl, jh;
        if (sx0 + mu < sx1 - mu && sy0 + mv < sy1 - mv && spanWhere(u0, q.a, sx0 + mu, sx1 - mu, il, ih) &&
            spanWhere(v0, q.b, sy0 + mv, sy1 - mv, jl, jh)) {
            double lo = std::max({il, jl, double(xs) - 1}), hi = std::min({ih, jh, double(xe)});
            if (lo < hi) {
                xi0 = std::clamp(static_cast<int>(std::floor(lo)) + 1, xs, xe);
                xi1 = std::clamp(static_cast<int>(std::ceil(hi)), xi0, xe);
            }
        }
        int32_t U = fixed(u0, q.a, xs), V = fixed(v0, q.b, xs);
        for (int x = xs; x < xi0; ++x, U += du, V += dv) anyPixel(out[x], U, V);
        U = fixed(u0, q.a, xi0);
        V = fixed(v0, q.b, xi0);
#if defined(__SSE2__)
        if (dv == 0 && xi1 > xi0) {
            const int n = xi1 - xi0;
            const int32_t us = U - 32768, vs = V - 32768;
            const int j = vs >> 16;
            const int wy = static_cast<int>((static_cast<uint32_t>(vs) >> 8) & 0xff);
            const int32_t usLast = us + du * (n - 1);
            const int iLo = std::min(us, usLast) >> 16, iHi = (std::max(us, usLast) >> 16) + 1;
            blended.resize(static_cast<size_t>(iHi - iLo + 1));
            const uint32_t* r0 = src + static_cast<std::ptrdiff_t>(j) * stride + iLo;
            lerpRows(r0, r0 + stride, iHi - iLo + 1, wy, blended.data());
            const uint32_t* t = blended.data() - iLo;  // indexed by texel column
            const __m128i zero = _mm_setzero_si128();
            uint32_t* o = out + xi0;
            int k = 0;
            if (du == 65536) {
                // One texel per pixel: the same horizontal weight all along the run.
                const int wx = static_cast<int>((static_cast<uint32_t>(us) >> 8) & 0xff);
                const __m128i w = _mm_set1_epi16(static_cast<short>(wx)), iw = _mm_set1_epi16(static_cast<short>(256 - wx));
                const uint32_t* ti = t + (us >> 16);
                for (; k + 2 <= n; k += 2) {
                    __m128i a = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(ti + k)), zero);
                    __m128i b = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(ti + k + 1)), zero);
                    __m128i v = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(a, iw), _mm_mullo_epi16(b, w)), 8);
                    if (scaleColour) v = div255(_mm_mullo_epi16(v, colourFactorPair));
                    compositePair<op>(v, o + k);
                }
            }
#if defined(TAVROLUX_AVX2_LOOPS)
            else if (gWideTurnedRows && kHaveAvx2) {
                k = scaledRunAvx2<op>(o, n, us, du, t, colourFactorPair, scaleColour);
            }
#endif
            for (int32_t uk = us + du * k; k < n; ++k, uk += du) {
                int i = uk >> 16;
                uint32_t wx = (static_cast<uint32_t>(uk) >> 8) & 0xff;
                __m128i v = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(lerp(t[i], t[i + 1], wx))), zero);
                if (scaleColour) v = div255(_mm_mullo_epi16(v, colourFactor));
                compositeLanes<op>(v, o[k]);
            }
        } else {
            // Turned: two separate samples, composited as a pair.
            auto sampleAt = [&](int32_t u, int32_t v) {
                int32_t us = u - 32768, vs = v - 32768;
                return sampleBilinear(src + static_cast<std::ptrdiff_t>(vs >> 16) * stride + (us >> 16), stride,
                                      static_cast<int>((static_cast<uint32_t>(us) >> 8) & 0xff),
                                      static_cast<int>((static_cast<uint32_t>(vs) >> 8) & 0xff));
            };
            const Occupancy* map = gOccupancyShortcuts && q.occupancy && std::abs(du) <= kMaxOccupancyStep &&
                                           std::abs(dv) <= kMaxOccupancyStep
                                       ? q.occupancy
                                       : nullptr;
            const bool storeOpaque = op == Op::Over && opacity == 255;
            auto samplePair = [&](int32_t u, int32_t v) {
                __m128i s = _mm_unpacklo_epi64(sampleAt(u, v), sampleAt(u + du, v + dv));
                return scaleColour ? div255(_mm_mullo_epi16(s, colourFactorPair)) : s;
            };
            int x = xi0;
#if defined(TAVROLUX_AVX2_LOOPS)
            if (gWideTurnedRows && kHaveAvx2) {
                int done = turnedRunAvx2<op>(out + x, xi1 - x, U, V, du, dv, src, stride, colourFactorPair, scaleColour,
                                             map, storeOpaque);
                x += done, U += done * du, V += done * dv;
            }
#endif
            for (; map && x + 4 <= xi1; x += 4, U += 4 * du, V += 4 * dv) {
                Occupancy::State cell = cellOf(map, U, V);
                if (cell == Occupancy::Clear) continue;
                __m128i first = samplePair(U, V), second = samplePair(U + 2 * du, V + 2 * dv);
                if (storeOpaque && cell == Occupancy::Opaque) {
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(first, second));
                    continue;
                }
                compositePair<op>(first, out + x);
                compositePair<op>(second, out + x + 2);
            }
            for (; x + 2 <= xi1; x += 2, U += 2 * du, V += 2 * dv) compositePair<op>(samplePair(U, V), out + x);
            if (x < xi1) {
                __m128i v = sampleAt(U, V);
                if (scaleColour) v = div255(_mm_mullo_epi16(v, colourFactor));
                compositeLanes<op>(v, out[x]);
            }
        }
#else
        for (int x = xi0; x < xi1; ++x, U += du, V += dv) anyPixel(out[x], U, V);
#endif
        U = fixed(u0, q.a, xi1);
        V = fixed(v0, q.b, xi1);
        for (int x = xi1; x < xe; ++x, U += du, V += dv) anyPixel(out[x], U, V);
    }
}

}  // namespace

Occupancy::Occupancy(const uint32_t* pixels, int stride, int width, int height)
    : columns_((std::max(width, 0) + kCell - 1) / kCell), rows_((std::max(height, 0) + kCell - 1) / kCell) {
    // Bit 0: some texel of the reach is not clear; bit 1: some is not opaque.
    auto flags = [](uint32_t p) {
        uint32_t a = p >> 24;
        return static_cast<uint8_t>((a != 0 ? 1 : 0) | (a != 255 ? 2 : 0));
    };
    // The texels a sample reads from a cell's reach: its top-left tap up to kReach before the
    // cell and after its last texel, and the right (lower) tap one further.
    auto reach = [](int cell, int size, int& lo, int& hi) {
        lo = std::max(0, cell * kCell - kReach);
        hi = std::min(size - 1, cell * kCell + kCell - 1 + kReach + 1);
    };
    // Along x first, every texel row; then along y.
    std::vector<uint8_t> across(static_cast<size_t>(std::max(height, 0)) * columns_);
    for (int j = 0; j < height; ++j) {
        const uint32_t* row = pixels + static_cast<std::ptrdiff_t>(j) * stride;
        for (int c = 0; c < columns_; ++c) {
            int lo, hi;
            reach(c, width, lo, hi);
            uint8_t f = 0;
            for (int i = lo; i <= hi; ++i) f |= flags(row[i]);
            across[static_cast<size_t>(j) * columns_ + c] = f;
        }
    }
    cells_.resize(static_cast<size_t>(columns_) * rows_);
    for (int r = 0; r < rows_; ++r) {
        int lo, hi;
        reach(r, height, lo, hi);
        for (int c = 0; c < columns_; ++c) {
            uint8_t f = 0;
            for (int j = lo; j <= hi; ++j) f |= across[static_cast<size_t>(j) * columns_ + c];
            cells_[static_cast<size_t>(r) * columns_ + c] = !(f & 1) ? Clear : !(f & 2) ? Opaque : Mixed;
        }
    }
}

void setTurnedRowShortcuts(bool wide, bool occupancy) {
    gWideTurnedRows = wide;
    gOccupancyShortcuts = occupancy;
}

// Draws where target, clip and bounds overlap, so bounds has to enclose the quad with its soft
// outline or the edges are cut off. Empty overlaps, empty texel rectangles and a null source draw
// nothing.
void drawAffine(const Pixels& target, const Box& clip, const Box& bounds, const AffineQuad& quad) {
    Box box{std::max({0, clip.x0, bounds.x0}), std::max({0, clip.y0, bounds.y0}),
            std::min({target.width, clip.x1, bounds.x1}), std::min({target.height, clip.y1, bounds.y1})};
    if (box.empty() || quad.texels.empty() || !quad.source) return;
    // DestOut uses the source alpha alone, which a tint does not touch, and a white tint
    // multiplies by one; both can take the cheaper untinted loops.
    bool tint = quad.tint != Color3B::white() && quad.op != Op::DestOut;
    switch (quad.op) {
        case Op::Over:
            tint ? drawRows<Op::Over, true>(target, box, quad) : drawRows<Op::Over, false>(target, box, quad);
            break;
        case Op::DestOut: drawRows<Op::DestOut, false>(target, box, quad); break;
        case Op::Add:
            tint ? drawRows<Op::Add, true>(target, box, quad) : drawRows<Op::Add, false>(target, box, quad);
            break;
    }
}

namespace {

#if defined(TAVROLUX_AVX2_LOOPS)
// The same row eight pixels at a time, on processors that have AVX2 (chosen at run time);
// returns how many pixels it did, a multiple of 8.
TAVROLUX_AVX2 int overRowAvx2(uint32_t* dst, const uint32_t* src, int n, uint32_t opacity) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i full = _mm256_set1_epi16(255);
    const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(0xff000000u));
    const __m256i factor = _mm256_set1_epi16(static_cast<short>(opacity));
    // Lane pattern that spreads each pixel's alpha word over its four channel words.
    const __m256i spread = _mm256_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15, 6, 7, 6, 7, 6, 7, 6,
                                            7, 14, 15, 14, 15, 14, 15, 14, 15);
    int k = 0;
    for (; k + 8 <= n; k += 8) {
        __m256i sp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + k));
        __m256i alpha = _mm256_and_si256(sp, alphaMask);
        if (_mm256_testz_si256(sp, alphaMask)) continue;  // all eight clear
        if (opacity == 255 && _mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, alphaMask)) == -1) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + k), sp);
            continue;
        }
        __m256i slo = _mm256_unpacklo_epi8(sp, zero), shi = _mm256_unpackhi_epi8(sp, zero);
        if (opacity != 255) {
            slo = div255Wide(_mm256_mullo_epi16(slo, factor));
            shi = div255Wide(_mm256_mullo_epi16(shi, factor));
        }
        __m256i dp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + k));
        __m256i dlo = _mm256_unpacklo_epi8(dp, zero), dhi = _mm256_unpackhi_epi8(dp, zero);
        __m256i alo = _mm256_shuffle_epi8(slo, spread), ahi = _mm256_shuffle_epi8(shi, spread);
        dlo = _mm256_add_epi16(div255Wide(_mm256_mullo_epi16(dlo, _mm256_sub_epi16(full, alo))), slo);
        dhi = _mm256_add_epi16(div255Wide(_mm256_mullo_epi16(dhi, _mm256_sub_epi16(full, ahi))), shi);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + k), _mm256_packus_epi16(dlo, dhi));
    }
    return k;
}
#endif

// One row of Over: dst[k] = src[k] * opacity + dst[k] * (1 - its alpha).
void overRow(uint32_t* dst, const uint32_t* src, int n, uint32_t opacity) {
    int k = 0;
#if defined(TAVROLUX_AVX2_LOOPS)
    if (kHaveAvx2) k = overRowAvx2(dst, src, n, opacity);
#endif
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(255);
    const __m128i opaqueAlpha = _mm_set1_epi32(static_cast<int>(0xff000000u));
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xff000000u));
    const __m128i factor = _mm_set1_epi16(static_cast<short>(opacity));
    for (; k + 4 <= n; k += 4) {
        __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + k));
        __m128i alpha = _mm_and_si128(sp, alphaMask);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xffff) continue;  // all four clear
        if (opacity == 255 && _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, opaqueAlpha)) == 0xffff) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + k), sp);
            continue;
        }
        __m128i slo = _mm_unpacklo_epi8(sp, zero), shi = _mm_unpackhi_epi8(sp, zero);
        if (opacity != 255) {
            slo = div255(_mm_mullo_epi16(slo, factor));
            shi = div255(_mm_mullo_epi16(shi, factor));
        }
        __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + k));
        __m128i dlo = _mm_unpacklo_epi8(dp, zero), dhi = _mm_unpackhi_epi8(dp, zero);
        __m128i alo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(slo, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
        __m128i ahi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(shi, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
        dlo = _mm_add_epi16(div255(_mm_mullo_epi16(dlo, _mm_sub_epi16(full, alo))), slo);
        dhi = _mm_add_epi16(div255(_mm_mullo_epi16(dhi, _mm_sub_epi16(full, ahi))), shi);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + k), _mm_packus_epi16(dlo, dhi));
    }
#endif
    for (; k < n; ++k) {
        uint32_t sp = opacity == 255 ? src[k] : mul(src[k], opacity);
        uint32_t sa = sp >> 24;
        if (sa == 0) continue;
        if (sa == 255) {
            dst[k] = sp;
            continue;
        }
        uint32_t d = mul(dst[k], 255 - sa);
        // Saturating per channel, as the vector path's pack does.
        dst[k] = addSaturating(d, sp);
    }
}

}  // namespace

// Places the w by h source rectangle at (dx, dy) without scaling. The clipping covers the target
// side alone, so the caller must pass a rectangle that lies within the source. Opacity 0 draws
// nothing, even for Copy, which otherwise ignores opacity.
void blit(const Pixels& target, const Box& clip, const uint32_t* source, int sourceStride, int sx, int sy, int w,
          int h, int dx, int dy, BlitOp op, uint32_t opacity) {
    if (!source || w <= 0 || h <= 0 || opacity == 0) return;
    int x0 = std::max({0, clip.x0, dx}), y0 = std::max({0, clip.y0, dy});
    int x1 = std::min({target.width, clip.x1, dx + w}), y1 = std::min({target.height, clip.y1, dy + h});
    if (x1 <= x0 || y1 <= y0) return;
    const int n = x1 - x0;
    for (int y = y0; y < y1; ++y) {
        uint32_t* d = target.data + static_cast<std::ptrdiff_t>(y) * target.stride + x0;
        // Moves the source start by as much as was clipped off: with dx = -3 and sx = 10, x0 is 0
        // and reading begins at column 13.
        const uint32_t* s = source + static_cast<std::ptrdiff_t>(sy + y - dy) * sourceStride + (sx + x0 - dx);
        if (op == BlitOp::Copy) {
            // Replaces the pixels together with their alpha, so transparent source pixels clear
            // the target.
            std::copy(s, s + n, d);
        } else {
            overRow(d, s, n, opacity);
        }
    }
}

}  // namespace engine::raster
