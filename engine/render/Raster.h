// The renderer's own span loop for quads that must be resampled (rotated, or at a scale that
// changes every frame). Cairo's general affine path costs about 50 ns a pixel here; this
// bilinear loop in 8-bit fixed point costs a few. Internal to engine/render.
#pragma once

#include <cstdint>

#include "engine/base/Types.h"

namespace engine::raster {

// Premultiplied ARGB32 pixels; stride in pixels.
struct Pixels {
    uint32_t* data = nullptr;
    int stride = 0;
    int width = 0;
    int height = 0;
};

// Integer pixel box [x0, x1) x [y0, y1).
struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

enum class Op { Over, DestOut, Add };

struct AffineQuad {
    const uint32_t* source = nullptr;
    int sourceStride = 0;      // in pixels
    Box texels;                // the sub-rectangle of the source, in texels
    // Device pixel -> texel: u = a*x + c*y + tx, v = b*x + d*y + ty (pixel centres at +0.5,
    // texel centres at +0.5).
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Op op = Op::Over;
    uint32_t opacity = 255;     // 0..255, multiplies the sampled (premultiplied) colour
    Color3B tint = Color3B::white();
};

// Draws the quad (the texel rectangle mapped to the device) into `target` within `clip`,
// sampling bilinearly with the border texels repeated outwards; the outline is antialiased
// by the pixel's covered part. `bounds` is the quad's device box (clipped here).
void drawAffine(const Pixels& target, const Box& clip, const Box& bounds, const AffineQuad& quad);

// Whole-pixel blits, unscaled and unflipped: the rectangle (sx, sy, w, h) of `source`
// (premultiplied ARGB32, stride in pixels) lands with its top-left pixel at (dx, dy) of the
// target, within `clip`. Copy replaces the pixels; Over composites the source multiplied by
// `opacity` (0..255) over them, with the rounding pixman uses, and skips fully transparent
// runs of the source and copies fully opaque ones.
enum class BlitOp { Copy, Over };
void blit(const Pixels& target, const Box& clip, const uint32_t* source, int sourceStride, int sx, int sy, int w,
          int h, int dx, int dy, BlitOp op, uint32_t opacity);

}  // namespace engine::raster
