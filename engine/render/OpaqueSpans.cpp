/*
 * Finds the longest unbroken stretch of fully opaque pixels in each row of a cairo surface, and
 * keeps the result attached to the surface as user data. copyOpaqueSpans counts the asks about a
 * surface and runs the scan once, when the count is reached; later asks return that same result.
 * Nothing rescans, so pixels changed after the scan are not noticed.
 */
#include "engine/render/OpaqueSpans.h"

#include <emmintrin.h>

#include <cstdint>
#include <memory>

namespace engine {

OpaqueSpans OpaqueSpans::scan(cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    int width = cairo_image_surface_get_width(surface);
    int height = cairo_image_surface_get_height(surface);
    OpaqueSpans out;
    out.rows.resize(static_cast<size_t>(height));
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xff000000u));
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        Run best;
        int start = -1;  // the run being followed, -1 when none
        auto close = [&](int end) {
            // Only a longer run replaces the best, so the leftmost of equal runs stays. Without an
            // open run this does nothing, which lets every clear pixel call it.
            if (start >= 0 && end - start > best.x1 - best.x0) best = {start, end};
            start = -1;
        };
        int x = 0;
        // Four pixels at a time; a group mixing opaque and other pixels is walked one by one.
        for (; x + 4 <= width; x += 4) {
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
            // One bit a pixel, the lowest for the leftmost. A value of 6 means x + 1 and x + 2 are
            // opaque: the walk below opens a run at x + 1 and closes it at x + 3.
            int opaque = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(_mm_and_si128(v, alphaMask), alphaMask)));
            if (opaque == 0xf) {
                if (start < 0) start = x;
            } else if (opaque == 0) {
                close(x);
            } else {
                for (int i = 0; i < 4; ++i) {
                    if (opaque & (1 << i)) {
                        if (start < 0) start = x + i;
                    } else {
                        close(x + i);
                    }
                }
            }
        }
        // The last pixels, three at most; a run open from the groups carries on here.
        for (; x < width; ++x) {
            if ((row[x] >> 24) == 255) {
                if (start < 0) start = x;
            } else {
                close(x);
            }
        }
        // A run that reaches the right edge has no pixel after it to close it.
        close(width);
        out.rows[static_cast<size_t>(y)] = best;
    }
    return out;
}

OpaqueSpans OpaqueSpans::whole(int width, int height) {
    OpaqueSpans out;
    out.rows.assign(static_cast<size_t>(height), Run{0, width});
    return out;
}

namespace {

struct KeptSpans {
    // Stops at kAsksBeforeScan; from then on `spans` holds the scan.
    int asked = 0;
    OpaqueSpans spans;
};

// A copy must be asked about this often before it is scanned, and be this large: small copies
// of moving limbs are remade every frame or two and hide next to nothing.
constexpr int kAsksBeforeScan = 3;
// An area, not a side: a copy of 32 x 128 is large enough.
constexpr long kLeastScannedPixels = 64 * 64;

// Cairo tells keys apart by their address, so the contents do not matter but there must be just
// one object.
const cairo_user_data_key_t kSpansKey{};

}  // namespace

// The first ask attaches the counter at 0, the second and third raise it to 1 and 2, and the
// fourth scans and is the first to get spans. The pointer belongs to the surface and must not
// outlive it.
const OpaqueSpans* copyOpaqueSpans(cairo_surface_t* surface) {
    if (static_cast<long>(cairo_image_surface_get_width(surface)) * cairo_image_surface_get_height(surface) <
        kLeastScannedPixels) {
        return nullptr;
    }
    auto* kept = static_cast<KeptSpans*>(cairo_surface_get_user_data(surface, &kSpansKey));
    if (!kept) {
        auto fresh = std::make_unique<KeptSpans>();
        if (cairo_surface_set_user_data(surface, &kSpansKey, fresh.get(),
                                        [](void* p) { delete static_cast<KeptSpans*>(p); }) ==
            CAIRO_STATUS_SUCCESS) {
            // The surface now owns the record and deletes it through the callback. If attaching
            // failed, the unique_ptr frees it and the next ask starts over.
            fresh.release();
        }
        return nullptr;
    }
    if (kept->asked < kAsksBeforeScan) {
        if (++kept->asked < kAsksBeforeScan) return nullptr;
        kept->spans = OpaqueSpans::scan(surface);
    }
    return &kept->spans;
}

}  // namespace engine
