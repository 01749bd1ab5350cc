// The renderer's own span loop for quads that must be resampled (rotated, or at a scale that
// changes every frame). Cairo's general affine path costs about 50 ns a pixel here; this
// bilinear loop in 8-bit fixed point costs a few. Internal to engine/render.
#pragma once

#include <cstdint>
#include <vector>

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

// Where a picture is wholly clear or wholly opaque, in cells of 4 x 4 texels, for the turned
// loop: a cell is Clear (Opaque) when every texel that a bilinear sample can read is clear
// (opaque), for every sample whose top-left tap lies in the cell or up to 4 texels from it
// on either axis. Four neighbouring pixels of a quad that shrinks or stretches it by at most
// 4/3 texel a pixel all stand within that reach of the first one's cell. One byte a cell.
class Occupancy {
public:
    enum State : uint8_t { Mixed, Clear, Opaque };
    static constexpr int kCell = 4;
    // The reach of a cell, in texels, beyond its own on either side along each axis.
    static constexpr int kReach = 4;

    // The map of the premultiplied ARGB32 pixels (stride in pixels).
    Occupancy(const uint32_t* pixels, int stride, int width, int height);
    // The cell of texel (i, j), which must lie within the picture.
    State at(int i, int j) const { return cells_[static_cast<size_t>(j / kCell) * columns_ + i / kCell]; }
    int columns() const { return columns_; }
    int rows() const { return rows_; }

private:
    int columns_ = 0, rows_ = 0;
    std::vector<State> cells_;
};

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
    // The map of `source` from its texel (0, 0), or nullptr. With it, the turned loop skips
    // pixels whose taps are all clear and, drawing Over at full opacity, writes those whose
    // taps are all opaque without reading the target: the same pixels either way.
    const Occupancy* occupancy = nullptr;
};

// Draws the quad (the texel rectangle mapped to the device) into `target` within `clip`,
// sampling bilinearly with the border texels repeated outwards; the outline is antialiased
// by the pixel's covered part. `bounds` is the quad's device box (clipped here).
void drawAffine(const Pixels& target, const Box& clip, const Box& bounds, const AffineQuad& quad);

// Tests compare the span loop's shortcuts with its plain loop: `wide` samples four pixels at a
// time on processors with AVX2 (turned rows, and rows of one texel row: scaled or swaying
// sideways), `occupancy` lets the map skip and store pixels of turned ones.
// Both are on by default; drawings done meanwhile are the same to the bit either way.
void setTurnedRowShortcuts(bool wide, bool occupancy);

// Whole-pixel blits, unscaled and unflipped: the rectangle (sx, sy, w, h) of `source`
// (premultiplied ARGB32, stride in pixels) lands with its top-left pixel at (dx, dy) of the
// target, within `clip`. Copy replaces the pixels; Over composites the source multiplied by
// `opacity` (0..255) over them, with the rounding pixman uses, and skips fully transparent
// runs of the source and copies fully opaque ones.
enum class BlitOp { Copy, Over };
void blit(const Pixels& target, const Box& clip, const uint32_t* source, int sourceStride, int sx, int sy, int w,
          int h, int dx, int dy, BlitOp op, uint32_t opacity);

}  // namespace engine::raster
