// The span arithmetic both span loops share (Raster.cpp, ParticleRaster.cpp), so they find the
// same pixels of a row. Internal to engine/render.
#pragma once

#include <algorithm>
#include <cmath>

namespace engine::raster {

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
