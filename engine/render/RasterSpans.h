// What both span loops share (Raster.cpp, ParticleRaster.cpp): the span arithmetic, so they
// find the same pixels of a row, and the switch of their AVX2 paths. Internal to engine/render.
#pragma once

#include <algorithm>
#include <cmath>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
// The wide loops are built for AVX2 (the project's baseline is plain x86-64) and taken only
// where the processor has it (kHaveAvx2); without FMA, so every double and float comes out as
// in the plain loops.
#define TAVROLUX_AVX2_LOOPS 1
#define TAVROLUX_AVX2 __attribute__((target("avx2")))
#endif

namespace engine::raster {

#if defined(TAVROLUX_AVX2_LOOPS)
inline const bool kHaveAvx2 = __builtin_cpu_supports("avx2");
#endif

// The x range [lo, hi] (real) where lo0 < f0 + fa * x < hi0; false when empty.
inline bool spanWhere(double f0, double fa, double lo0, double hi0, double& lo, double& hi) {
    if (std::fabs(fa) < 1e-12) {
        if (f0 <= lo0 || f0 >= hi0) return false;
        lo = -1e9;
        hi = 1e9;
        return true;
    }
    double x0 = (lo0 - f0) / fa;
    double x1 = (hi0 - f0) / fa;
    // Kept within int range: callers convert to pixel columns.
    lo = std::clamp(std::min(x0, x1), -1e9, 1e9);
    hi = std::clamp(std::max(x0, x1), -1e9, 1e9);
    return true;
}

}  // namespace engine::raster
