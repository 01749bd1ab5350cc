#include "engine/render/Renderer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>

#include "engine/base/Log.h"
#include "engine/render/CoveredRows.h"
#include "engine/render/FrameChanges.h"
#include "engine/render/OpaqueSpans.h"
#include "engine/render/ParticleRaster.h"
#include "engine/render/Raster.h"

namespace engine {

namespace {

// Device pixels: origin top left, y down, one unit per pixel of the target.
struct DeviceMatrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    cairo_matrix_t toCairo() const { return {a, b, c, d, tx, ty}; }
    DeviceMatrix operator*(const DeviceMatrix& o) const {
        return {a * o.a + c * o.b,      b * o.a + d * o.b,      a * o.c + c * o.d,
                b * o.c + d * o.d,      a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    void apply(double x, double y, double& ox, double& oy) const {
        ox = a * x + c * y + tx;
        oy = b * x + d * y + ty;
    }
};

// Integer pixel box [x0, x1) x [y0, y1).
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    PixelBox intersect(const PixelBox& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
};

constexpr double kAlignEpsilon = 1e-4;

bool near(double v, double target) { return std::fabs(v - target) < kAlignEpsilon; }

// Where a quad lands: its sub-rectangle in whole texels, the texel -> device map and the
// device bounding box.
struct Placed {
    double sx, sy, sx1, sy1;
    DeviceMatrix m;
    double bx0, by0, bx1, by1;
};

bool outside(const Placed& p, const PixelBox& clip) {
    return p.bx1 <= clip.x0 || p.bx0 >= clip.x1 || p.by1 <= clip.y0 || p.by0 >= clip.y1 || clip.empty();
}

// False when the quad draws nothing within `clip`: no picture, invisible, an empty part, a
// degenerate map, or outside.
bool place(const QuadDraw& q, const DeviceMatrix& worldToDevice, const PixelBox& clip, Placed& p) {
    if (!q.texture || !(q.opacity > 0.0f)) return false;
    const Texture& tex = *q.texture;
    // The sub-rectangle in whole texels (sprite frames are cut on pixel boundaries),
    // limited to the picture.
    p.sx = std::max(0.0, std::round(static_cast<double>(q.source.origin.x)));
    p.sy = std::max(0.0, std::round(static_cast<double>(q.source.origin.y)));
    p.sx1 = std::min<double>(tex.pixelsWide(), std::round(q.source.maxX()));
    p.sy1 = std::min<double>(tex.pixelsHigh(), std::round(q.source.maxY()));
    if (p.sx1 <= p.sx || p.sy1 <= p.sy) return false;
    // The local quad is measured from the requested rectangle's corner; a part clipped away
    // above keeps the remainder where it was.
    double ox = q.source.origin.x;
    double oy = q.source.origin.y;
    double qw = q.source.size.width;
    double qh = q.source.size.height;

    // Texture pixel -> local points (y up), with the flips.
    DeviceMatrix local;
    local.a = q.flipX ? -1 : 1;
    local.tx = q.flipX ? ox + qw : -ox;
    local.d = q.flipY ? 1 : -1;
    local.ty = q.flipY ? -oy : oy + qh;
    DeviceMatrix& m = p.m;
    m = worldToDevice * local;
    // Quarter turns come out of sin and cos with tiny residues; exact 0 and 1 keep them on
    // whole texels.
    for (double* e : {&m.a, &m.b, &m.c, &m.d}) {
        double r = std::round(*e);
        if (std::fabs(*e - r) < 1e-6) *e = r;
    }

    double det = m.a * m.d - m.b * m.c;
    if (!std::isfinite(det) || std::fabs(det) < 1e-9) return false;

    // Device bounding box, for culling against the clip.
    double xs[4], ys[4];
    m.apply(p.sx, p.sy, xs[0], ys[0]);
    m.apply(p.sx1, p.sy, xs[1], ys[1]);
    m.apply(p.sx, p.sy1, xs[2], ys[2]);
    m.apply(p.sx1, p.sy1, xs[3], ys[3]);
    p.bx0 = std::min({xs[0], xs[1], xs[2], xs[3]});
    p.bx1 = std::max({xs[0], xs[1], xs[2], xs[3]});
    p.by0 = std::min({ys[0], ys[1], ys[2], ys[3]});
    p.by1 = std::max({ys[0], ys[1], ys[2], ys[3]});
    return !outside(p, clip);
}

// The device pixel where a turned copy's pixel (0, 0) lands when the centre of its
// sub-rectangle is at device (cx, cy): the copy keeps the centre within half a pixel.
void turnedOrigin(const Texture::TurnedCopy& copy, double cx, double cy, double& dx, double& dy) {
    dx = std::floor(cx) + std::round(cx - std::floor(cx) - copy.fx) + copy.ox;
    dy = std::floor(cy) + std::round(cy - std::floor(cy) - copy.fy) + copy.oy;
}

// A clip rectangle in world points as whole device pixels within the enclosing clip.
PixelBox clipBox(const Rect& worldRect, int targetHeight, const PixelBox& enclosing) {
    // Whole pixels, so clipped blits stay on the fast path.
    double x0 = std::round(worldRect.minX());
    double x1 = std::round(worldRect.maxX());
    double top = std::round(targetHeight - worldRect.maxY());
    double bottom = std::round(targetHeight - worldRect.minY());
    auto clampInt = [](double v) { return static_cast<int>(std::clamp(v, -1e8, 1e8)); };
    PixelBox box{clampInt(x0), clampInt(top), clampInt(x1), clampInt(bottom)};
    box = box.intersect(enclosing);
    if (box.empty()) box = {0, 0, 0, 0};
    return box;
}

CoveredRows::Box toBox(const PixelBox& b) { return {b.x0, b.y0, b.x1, b.y1}; }

// Left on a target by the kept frame drawn into it last: the renderer's mark of that frame.
const cairo_user_data_key_t kFrameMarkKey{};
std::atomic<uint64_t> lastFrameMark{0};
void* markValue(uint64_t mark) { return reinterpret_cast<void*>(static_cast<uintptr_t>(mark)); }

cairo_operator_t operatorFor(BlendMode mode) {
    switch (mode) {
        case BlendMode::Erase: return CAIRO_OPERATOR_DEST_OUT;
        case BlendMode::Additive: return CAIRO_OPERATOR_ADD;
        case BlendMode::Over: break;
    }
    return CAIRO_OPERATOR_OVER;
}

// A shrunk picture's pre-scaled copy: asked for (the texture makes it at its second request), or
// with `lookOnly` only looked up.
cairo_surface_t* scaledCopy(const Texture& tex, bool lookOnly, Color3B tint, const Rect& src, int w, int h) {
    return lookOnly ? tex.findScaledSurface(tint, src, w, h) : tex.scaledSurface(tint, src, w, h);
}

}  // namespace

struct Renderer::State {
    // A kept quad that lands as a whole-pixel, unflipped blit of its picture or of a copy of it
    // made already: known before anything is drawn, without making or asking for a copy.
    struct Blit {
        enum class From { Picture, Scaled, Turned } from = From::Picture;
        cairo_surface_t* copy = nullptr;  // Scaled, Turned: referenced until drawn
        Color3B tint;
        Rect source;     // the sub-rectangle in texels
        DeviceMatrix m;  // texel -> device
        int sx = 0, sy = 0, w = 0, h = 0;  // the rectangle blitted, in the blitted surface's pixels
        int dx = 0, dy = 0;                // where its top-left pixel lands
        cairo_operator_t op = CAIRO_OPERATOR_OVER;
        double alpha = 1;
        const OpaqueSpans* spans = nullptr;  // of the blitted surface, when it hides what lies under
    };
    // A drawing of a frame that keeps its drawings, as it was asked for.
    struct Kept {
        enum class Kind { Quad, Particle, Fill, Stroke, Clear, FrameClear, PushClip, PopClip } kind;
        QuadDraw quad;   // Quad, Particle: its texture retained until drawn
        Rect rect;       // Fill: local; Stroke, PushClip: world points
        Affine toWorld;  // Fill
        Color4B color;
        float radius = 0, lineWidth = 0;
        PixelBox clip;   // in force when it was asked for
        PixelBox reach;  // the pixels it may change, within the clip; empty: not known
        bool planned = false;
        // Quads: where it lands, when it draws anything within its clip (placed before drawing).
        bool placedOk = false;
        Placed placed;
        Blit blit;
        bool leftOut = false;
        size_t piecesBegin = 0, piecesEnd = 0;  // planned blits and the frame clear: what shows
        long partsArea = 0;                     // of the parts of its reach drawn again
    };

    struct Target {
        cairo_surface_t* surface;
        cairo_t* cr;
        int width;
        int height;
        std::vector<PixelBox> clips;  // back() is the active clip; front() the whole target
        raster::Pixels pixels;        // the same memory, for the renderer's own span loop
        // A clear of the whole target waits for the first drawing: an opaque picture that
        // covers the target then replaces it, and the frame is not written twice.
        bool clearPending = false;
        Color4B clearColor;
        bool keeping = false;
        std::vector<PixelBox> keptClips;  // the clips as the kept drawings see them
    };
    std::vector<Target> targets;
    RenderStats stats;
    bool drawWhole = false;
    bool fromCopies = true;
    // A drawing drawn again in a second changed part of a kept frame: copies are looked up,
    // not asked for, so its parts come from one source and no copy is made for one frame.
    bool repeatPass = false;
    // Reused from frame to frame.
    std::vector<Kept> kept;
    CoveredRows covered;
    std::vector<CoveredRows::Box> pieces;
    // The last kept frame's drawings, and the mark left on its target.
    std::vector<FrameChanges::Drawing> lastFrame, thisFrame;
    uint64_t lastMark = 0;
    FrameChanges changes;
    std::vector<CoveredRows::Box> changed;

    Kept* keep(Kept::Kind kind) {
        Target* t = current();
        if (!t || !t->keeping) return nullptr;
        Kept& k = kept.emplace_back();
        k.kind = kind;
        k.clip = t->keptClips.back();
        return &k;
    }
    bool planBlit(const Kept& k, const Placed& p, Blit& b) const;
    // What decides the pixels of a kept drawing: the same signature, the same pixels.
    static uint64_t signature(const Kept& k);
    // Clips the current target to `box` (device pixels) within the clip in force, until
    // popDeviceClip().
    void pushDeviceClip(Target& t, const PixelBox& box);
    void popDeviceClip(Target& t);
    void drawPlanned(Target& t, Kept& k);

    Target* current() { return targets.empty() ? nullptr : &targets.back(); }

    // World points -> device pixels of the current target.
    DeviceMatrix worldToDevice(const Affine& w) const {
        const Target& t = targets.back();
        DeviceMatrix flip{1, 0, 0, -1, 0, static_cast<double>(t.height)};
        return flip * DeviceMatrix{w.a, w.b, w.c, w.d, w.tx, w.ty};
    }

    // `placed`: where the quad lands, known already (its clip may have narrowed since).
    void drawQuad(const QuadDraw& q, bool particle, const Placed* placed = nullptr);
    static void flushClear(Target& t);
    void resample(Target& t, const Texture& tex, const DeviceMatrix& m, const PixelBox& bounds,
                  int sx, int sy, int sx1, int sy1, Color3B tint, BlendMode blend, double alpha,
                  bool particle = false);
    bool drawTurned(Target& t, const Texture& tex, const DeviceMatrix& m, int sx, int sy, int sx1, int sy1,
                    Color3B tint, cairo_operator_t op, double alpha);
    void blit(Target& t, cairo_surface_t* surface, const DeviceMatrix& m, double x, double y, double w,
              double h, cairo_operator_t op, double alpha);
};

Renderer::Renderer() : state_(std::make_unique<State>()) {}

Renderer::~Renderer() {
    while (!state_->targets.empty()) end();
}

void Renderer::begin(cairo_surface_t* target, bool keepDrawings) {
    if (!target || cairo_surface_status(target) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
        (cairo_image_surface_get_format(target) != CAIRO_FORMAT_ARGB32 &&
         cairo_image_surface_get_format(target) != CAIRO_FORMAT_RGB24)) {
        log("Renderer: begin() without a 32-bit image surface");
        return;
    }
    State::Target t;
    t.surface = cairo_surface_reference(target);
    t.cr = cairo_create(target);
    t.width = cairo_image_surface_get_width(target);
    t.height = cairo_image_surface_get_height(target);
    t.clips.push_back({0, 0, t.width, t.height});
    cairo_surface_flush(target);
    t.pixels.data = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(target));
    t.pixels.stride = cairo_image_surface_get_stride(target) / 4;
    t.pixels.width = t.width;
    t.pixels.height = t.height;
    // One frame keeps its drawings at a time: a render texture drawn in the middle of it draws
    // at once.
    t.keeping = keepDrawings && !state_->drawWhole && cairo_image_surface_get_format(target) == CAIRO_FORMAT_ARGB32 &&
                std::none_of(state_->targets.begin(), state_->targets.end(), [](const State::Target& o) { return o.keeping; });
    if (t.keeping) {
        state_->kept.clear();
        t.keptClips.push_back(t.clips.back());
    } else {
        // Drawn into now: it no longer holds a kept frame as it was drawn.
        cairo_surface_set_user_data(target, &kFrameMarkKey, nullptr, nullptr);
    }
    state_->targets.push_back(t);
}

void Renderer::setDrawsFramesWhole(bool whole) { state_->drawWhole = whole; }
void Renderer::setDrawsFromCopies(bool fromCopies) { state_->fromCopies = fromCopies; }

void Renderer::State::flushClear(Target& t) {
    if (!t.clearPending) return;
    t.clearPending = false;
    const Color4B& color = t.clearColor;
    cairo_t* cr = t.cr;
    cairo_save(cr);
    cairo_reset_clip(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, color.r / 255.0, color.g / 255.0, color.b / 255.0, color.a / 255.0);
    cairo_paint(cr);
    cairo_restore(cr);
}

void Renderer::end() {
    if (state_->targets.empty()) return;
    State::Target& t = state_->targets.back();
    if (t.keeping) {
        t.keeping = false;
        drawKept();
    }
    State::flushClear(t);
    cairo_destroy(t.cr);
    cairo_surface_flush(t.surface);
    cairo_surface_destroy(t.surface);
    state_->targets.pop_back();
}

bool Renderer::isDrawing() const { return !state_->targets.empty(); }

int Renderer::targetHeight() const {
    return state_->targets.empty() ? 0 : state_->targets.back().height;
}

int Renderer::targetWidth() const {
    return state_->targets.empty() ? 0 : state_->targets.back().width;
}

const RenderStats& Renderer::stats() const { return state_->stats; }
void Renderer::resetStats() { state_->stats = {}; }

// Draws the rectangle (x, y, w, h) of `surface` through `m`, which moves whole pixels (and
// may mirror): the nearest filter is exact there and takes pixman's plain copy paths.
void Renderer::State::blit(Target& t, cairo_surface_t* surface, const DeviceMatrix& m, double x, double y,
                           double w, double h, cairo_operator_t op, double alpha) {
    if (t.clearPending) {
        bool covers = op == CAIRO_OPERATOR_SOURCE && alpha >= 1.0 && t.clips.size() == 1 && m.a == 1 && m.d == 1 &&
                      m.b == 0 && m.c == 0 && m.tx + x <= 0 && m.ty + y <= 0 && m.tx + x + w >= t.width &&
                      m.ty + y + h >= t.height;
        if (covers) {
            t.clearPending = false;
        } else {
            flushClear(t);
        }
    }
    // Unflipped copies and Over go through the renderer's own row loop: it skips the clear
    // and copies the opaque parts of a picture, where pixman blends every pixel.
    bool plain = m.a == 1 && m.d == 1 && m.b == 0 && m.c == 0 && m.tx == std::round(m.tx) &&
                 m.ty == std::round(m.ty) && x == std::round(x) && y == std::round(y) && w == std::round(w) &&
                 h == std::round(h) && cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32 &&
                 (op == CAIRO_OPERATOR_OVER || (op == CAIRO_OPERATOR_SOURCE && alpha >= 1.0));
    if (plain) {
        cairo_surface_flush(surface);
        cairo_surface_flush(t.surface);
        const PixelBox& clip = t.clips.back();
        raster::blit(t.pixels, {clip.x0, clip.y0, clip.x1, clip.y1},
                     reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface)),
                     cairo_image_surface_get_stride(surface) / 4, static_cast<int>(x), static_cast<int>(y),
                     static_cast<int>(w), static_cast<int>(h), static_cast<int>(m.tx + x), static_cast<int>(m.ty + y),
                     op == CAIRO_OPERATOR_SOURCE ? raster::BlitOp::Copy : raster::BlitOp::Over,
                     static_cast<uint32_t>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255.0)));
        cairo_surface_mark_dirty(t.surface);
        return;
    }
    cairo_t* cr = t.cr;
    cairo_save(cr);
    cairo_matrix_t cm = m.toCairo();
    cairo_set_matrix(cr, &cm);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_set_operator(cr, op);
    cairo_rectangle(cr, x, y, w, h);
    if (alpha >= 1.0) {
        cairo_fill(cr);
    } else {
        cairo_clip(cr);
        cairo_paint_with_alpha(cr, alpha);
    }
    cairo_restore(cr);
}

void Renderer::State::drawQuad(const QuadDraw& q, bool particle, const Placed* placed) {
    Target* t = current();
    Placed p;
    if (placed) p = *placed;
    if (!t || (placed ? outside(p, t->clips.back()) : !place(q, worldToDevice(q.toWorld), t->clips.back(), p))) {
        ++stats.culled;
        return;
    }
    const Texture& tex = *q.texture;
    double sx = p.sx, sy = p.sy, sx1 = p.sx1, sy1 = p.sy1;
    double sw = sx1 - sx;
    double sh = sy1 - sy;
    DeviceMatrix m = p.m;
    double bx0 = p.bx0, by0 = p.by0, bx1 = p.bx1, by1 = p.by1;
    ++stats.quads;
    // One pixel wider than the quad: resampled outlines fade over one texel.
    PixelBox deviceBounds{static_cast<int>(std::floor(bx0)) - 1, static_cast<int>(std::floor(by0)) - 1,
                          static_cast<int>(std::ceil(bx1)) + 1, static_cast<int>(std::ceil(by1)) + 1};

    bool erase = q.blend == BlendMode::Erase;
    Color3B tint = erase ? Color3B::white() : q.tint;
    cairo_operator_t op = operatorFor(q.blend);
    double alpha = std::min(1.0f, q.opacity);

    if (particle && tint != Color3B::white()) {
        // Particles change colour every frame: tint while sampling instead of caching a copy
        // per colour.
        resample(*t, tex, m, deviceBounds, int(sx), int(sy), int(sx1), int(sy1), tint, q.blend, alpha, true);
        return;
    }

    bool axisAligned = near(m.b, 0) && near(m.c, 0);
    if (axisAligned && near(std::fabs(m.a), 1) && near(std::fabs(m.d), 1)) {
        // Unscaled: a blit at the nearest whole pixel.
        DeviceMatrix snapped{m.a > 0 ? 1.0 : -1.0, 0, 0, m.d > 0 ? 1.0 : -1.0, std::round(m.tx),
                             std::round(m.ty)};
        if (op == CAIRO_OPERATOR_OVER && alpha >= 1.0 && tex.isOpaque()) op = CAIRO_OPERATOR_SOURCE;
        blit(*t, tex.tintedSurface(tint), snapped, sx, sy, sw, sh, op, alpha);
        ++stats.blits;
        return;
    }
    if (axisAligned) {
        // Both edges go to the nearest pixel boundary and the copy spans exactly between
        // them, so pieces laid edge to edge (a scaled background in tiles) neither gap nor
        // overlap.
        double x0 = std::round(bx0), x1 = std::round(bx1);
        double y0 = std::round(by0), y1 = std::round(by1);
        int w = static_cast<int>(x1 - x0);
        int h = static_cast<int>(y1 - y0);
        Rect src(static_cast<float>(sx), static_cast<float>(sy), static_cast<float>(sw),
                 static_cast<float>(sh));
        if (cairo_surface_t* copy = w > 0 && h > 0 && fromCopies ? scaledCopy(tex, repeatPass, tint, src, w, h) : nullptr) {
            // The copy holds the scaled sub-rectangle unflipped; flips mirror it in place.
            DeviceMatrix placed{m.a > 0 ? 1.0 : -1.0, 0, 0, m.d > 0 ? 1.0 : -1.0,
                                m.a > 0 ? x0 : x0 + w, m.d > 0 ? y0 : y0 + h};
            if (op == CAIRO_OPERATOR_OVER && alpha >= 1.0 && tex.isOpaque()) op = CAIRO_OPERATOR_SOURCE;
            blit(*t, copy, placed, 0, 0, w, h, op, alpha);
            ++stats.blits;
            return;
        }
        if (w > 0 && h > 0) {
            // Resampled onto the same whole-pixel box as the copy will be, so the picture
            // does not shift or change its edges when the copy takes over.
            m.a = (m.a > 0 ? w : -w) / sw;
            m.d = (m.d > 0 ? h : -h) / sh;
            m.tx = (m.a > 0 ? x0 : x1) - m.a * sx;
            m.ty = (m.d > 0 ? y0 : y1) - m.d * sy;
        }
    } else if (!particle && fromCopies && drawTurned(*t, tex, m, int(sx), int(sy), int(sx1), int(sy1), tint, op, alpha)) {
        ++stats.blits;
        return;
    }
    resample(*t, tex, m, deviceBounds, int(sx), int(sy), int(sx1), int(sy1), tint, q.blend, alpha, particle);
}

namespace {

// Where a resampled quad reads its texels: the picture, or for a picture shrunk to less than
// three quarters on an axis the pre-scaled copy of its sub-rectangle (sampling the whole
// picture would skip texels and shimmer). `m` maps the source's texels to the device.
struct SampleSource {
    const uint32_t* pixels = nullptr;
    int stride = 0;
    raster::Box texels;
    DeviceMatrix m;
    Color3B tint;
    const raster::Occupancy* occupancy = nullptr;  // of `pixels`, when it is the picture
};

// The texels of the picture itself.
SampleSource pictureSource(const Texture& tex, const DeviceMatrix& m, int sx, int sy, int sx1, int sy1, Color3B tint) {
    SampleSource out;
    cairo_surface_t* surface = tex.surface();
    cairo_surface_flush(surface);
    out.pixels = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface));
    out.stride = cairo_image_surface_get_stride(surface) / 4;
    out.texels = {sx, sy, sx1, sy1};
    out.m = m;
    out.tint = tint;
    return out;
}

SampleSource sampleSource(const Texture& tex, const DeviceMatrix& m, int sx, int sy, int sx1, int sy1, Color3B tint,
                          bool lookOnly = false) {
    SampleSource out;
    double lu = std::hypot(m.a, m.b), lv = std::hypot(m.c, m.d);
    int sw = sx1 - sx, sh = sy1 - sy;
    if (lu < 0.75 || lv < 0.75) {
        int w = std::max(1, static_cast<int>(std::lround(sw * std::min(1.0, lu))));
        int h = std::max(1, static_cast<int>(std::lround(sh * std::min(1.0, lv))));
        Rect src(static_cast<float>(sx), static_cast<float>(sy), static_cast<float>(sw), static_cast<float>(sh));
        if (cairo_surface_t* copy = scaledCopy(tex, lookOnly, tint, src, w, h)) {
            cairo_surface_flush(copy);
            out.pixels = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(copy));
            out.stride = cairo_image_surface_get_stride(copy) / 4;
            out.texels = {0, 0, w, h};
            // Copy texel (u', v') is picture texel (sx + u' sw / w, sy + v' sh / h).
            out.m = m * DeviceMatrix{double(sw) / w, 0, 0, double(sh) / h, double(sx), double(sy)};
            out.tint = Color3B::white();  // the copy is tinted already
            return out;
        }
    }
    out = pictureSource(tex, m, sx, sy, sx1, sy1, tint);
    out.occupancy = tex.occupancy();
    return out;
}

// Draws `src` through its matrix into `pixels` within `clip` and `bounds`; false when the map
// is degenerate or shrinks thousands of texels into a pixel (a speck). `white`: the source is a
// white picture, which the particle loop samples by its alpha alone.
bool rasterise(const raster::Pixels& pixels, const PixelBox& clip, const PixelBox& bounds, const SampleSource& src,
               BlendMode blend, double alpha, bool white = false) {
    const DeviceMatrix& m = src.m;
    double det = m.a * m.d - m.b * m.c;
    if (!std::isfinite(det) || std::fabs(det) < 1e-12) return false;
    double inv = 1.0 / det;
    raster::AffineQuad q;
    q.a = m.d * inv;
    q.b = -m.b * inv;
    q.c = -m.c * inv;
    q.d = m.a * inv;
    q.tx = (m.c * m.ty - m.d * m.tx) * inv;
    q.ty = (m.b * m.tx - m.a * m.ty) * inv;
    // The 16.16 texel steps would overflow.
    if (std::max({std::fabs(q.a), std::fabs(q.b), std::fabs(q.c), std::fabs(q.d)}) > 8192.0) return false;
    q.source = src.pixels;
    q.sourceStride = src.stride;
    q.texels = src.texels;
    q.op = blend == BlendMode::Erase      ? raster::Op::DestOut
           : blend == BlendMode::Additive ? raster::Op::Add
                                          : raster::Op::Over;
    q.opacity = static_cast<uint32_t>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255.0));
    q.tint = src.tint;
    q.occupancy = src.occupancy;
    const raster::Box clipBox{clip.x0, clip.y0, clip.x1, clip.y1}, boundsBox{bounds.x0, bounds.y0, bounds.x1, bounds.y1};
    if (!white || !raster::drawWhiteParticle(pixels, clipBox, boundsBox, q)) raster::drawAffine(pixels, clipBox, boundsBox, q);
    return true;
}

// How far ahead of a turning picture its copy is made: just under the quarter degree a copy
// serves on either side of its own turn.
constexpr double kTurnAhead = 0.24 * 3.14159265358979323846 / 180;

// The largest turned copy kept, in pixels: about two screenfuls.
constexpr long kMaxTurnedPixels = 1600000;

}  // namespace

void Renderer::State::resample(Target& t, const Texture& tex, const DeviceMatrix& m,
                               const PixelBox& bounds, int sx, int sy, int sx1, int sy1,
                               Color3B tint, BlendMode blend, double alpha, bool particle) {
    // Turned pictures read a pre-scaled copy when shrunk; axis-aligned ones here change their
    // scale every frame, where a copy would not last.
    // Particles each have their own size, turn and colour every frame: no copy would last.
    bool turned = !particle && !(near(m.b, 0) && near(m.c, 0));
    SampleSource src = turned && fromCopies ? sampleSource(tex, m, sx, sy, sx1, sy1, tint, repeatPass) : pictureSource(tex, m, sx, sy, sx1, sy1, tint);
    flushClear(t);
    cairo_surface_flush(t.surface);
    if (!rasterise(t.pixels, t.clips.back(), bounds, src, blend, alpha, particle && tex.isWhite())) {
        --stats.quads;
        ++stats.culled;
        return;
    }
    cairo_surface_mark_dirty(t.surface);
    ++stats.resampled;
}

// A turned picture at rest or turning slowly is resampled once into a copy kept with the
// texture and blitted from it while its turn stays within a visible step; the copy is placed
// by the whole-pixel position of the picture's centre, so a moving picture keeps its place
// within half a pixel. False when there is no copy to draw from (the turn changes fast, or
// the picture is too large): the caller resamples.
bool Renderer::State::drawTurned(Target& t, const Texture& tex, const DeviceMatrix& m, int sx, int sy, int sx1,
                                 int sy1, Color3B tint, cairo_operator_t op, double alpha) {
    Rect source(static_cast<float>(sx), static_cast<float>(sy), static_cast<float>(sx1 - sx),
                static_cast<float>(sy1 - sy));
    bool slow = false;
    double turnedBy = 0, turnedByV = 0;
    const Texture::TurnedCopy* copy = repeatPass ? tex.findTurnedCopy(tint, source, m.a, m.b, m.c, m.d)
                                                 : tex.turnedCopy(tint, source, m.a, m.b, m.c, m.d, &slow, &turnedBy, &turnedByV);
    // Device position of the sub-rectangle's centre.
    double pcx = (sx + sx1) / 2.0, pcy = (sy + sy1) / 2.0;
    double cx, cy;
    m.apply(pcx, pcy, cx, cy);
    if (!copy) {
        if (!slow) return false;
        DeviceMatrix turn = m;
        // Turning on: each axis that turns is copied a little ahead, so the copy serves the
        // whole next step.
        auto ahead = [](double by, double& x, double& y) {
            if (std::fabs(by) <= 1e-9) return;
            double cs = std::cos(std::copysign(kTurnAhead, by)), sn = std::sin(std::copysign(kTurnAhead, by));
            double turnedX = cs * x - sn * y;
            y = sn * x + cs * y;
            x = turnedX;
        };
        ahead(turnedBy, turn.a, turn.b);
        ahead(turnedByV, turn.c, turn.d);
        double fx = cx - std::floor(cx), fy = cy - std::floor(cy);
        // Corners about the centre, placed at the centre's fraction of a pixel.
        double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
        for (double u : {double(sx), double(sx1)}) {
            for (double v : {double(sy), double(sy1)}) {
                double x = turn.a * (u - pcx) + turn.c * (v - pcy) + fx;
                double y = turn.b * (u - pcx) + turn.d * (v - pcy) + fy;
                lo[0] = std::min(lo[0], x), hi[0] = std::max(hi[0], x);
                lo[1] = std::min(lo[1], y), hi[1] = std::max(hi[1], y);
            }
        }
        int ox = static_cast<int>(std::floor(lo[0])) - 1, oy = static_cast<int>(std::floor(lo[1])) - 1;
        int w = static_cast<int>(std::ceil(hi[0])) + 1 - ox, h = static_cast<int>(std::ceil(hi[1])) + 1 - oy;
        if (w <= 0 || h <= 0 || static_cast<long>(w) * h > kMaxTurnedPixels) return false;
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(surface);
            return false;
        }
        cairo_surface_flush(surface);
        raster::Pixels pixels{reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface)),
                              cairo_image_surface_get_stride(surface) / 4, w, h};
        // Texel -> copy pixel: the centre lands on (fx - ox, fy - oy).
        DeviceMatrix toCopy{turn.a, turn.b, turn.c, turn.d, 0, 0};
        toCopy.tx = fx - ox - (turn.a * pcx + turn.c * pcy);
        toCopy.ty = fy - oy - (turn.b * pcx + turn.d * pcy);
        SampleSource src = sampleSource(tex, toCopy, sx, sy, sx1, sy1, tint);
        if (!rasterise(pixels, {0, 0, w, h}, {0, 0, w, h}, src, BlendMode::Over, 1.0)) {
            cairo_surface_destroy(surface);
            return false;
        }
        cairo_surface_mark_dirty(surface);
        tex.keepTurnedCopy({tint, source, turn.a, turn.b, turn.c, turn.d, fx, fy, ox, oy, surface});
        copy = tex.turnedCopy(tint, source, m.a, m.b, m.c, m.d, nullptr);
        if (!copy) return false;
    }
    double dx, dy;
    turnedOrigin(*copy, cx, cy, dx, dy);
    int w = cairo_image_surface_get_width(copy->surface), h = cairo_image_surface_get_height(copy->surface);
    blit(t, copy->surface, DeviceMatrix{1, 0, 0, 1, dx, dy}, 0, 0, w, h, op, alpha);
    return true;
}

void Renderer::drawQuad(const QuadDraw& quad) {
    if (State::Kept* k = quad.texture ? state_->keep(State::Kept::Kind::Quad) : nullptr) {
        k->quad = quad;
        const_cast<Texture*>(quad.texture)->retain();
        return;
    }
    state_->drawQuad(quad, false);
}

void Renderer::drawQuads(const std::vector<QuadDraw>& quads) {
    for (const QuadDraw& q : quads) {
        if (State::Kept* k = q.texture ? state_->keep(State::Kept::Kind::Particle) : nullptr) {
            k->quad = q;
            const_cast<Texture*>(q.texture)->retain();
        } else {
            state_->drawQuad(q, true);
        }
    }
}

void Renderer::fillRect(const Rect& local, const Affine& toWorld, Color4B color) {
    State::Target* t = state_->current();
    if (!t || color.a == 0 || local.size.width <= 0 || local.size.height <= 0) return;
    if (State::Kept* k = state_->keep(State::Kept::Kind::Fill)) {
        k->rect = local, k->toWorld = toWorld, k->color = color;
        return;
    }
    State::flushClear(*t);
    DeviceMatrix m = state_->worldToDevice(toWorld);
    double det = m.a * m.d - m.b * m.c;
    if (!std::isfinite(det) || std::fabs(det) < 1e-9) return;
    cairo_t* cr = t->cr;
    cairo_save(cr);
    cairo_set_operator(cr, color.a == 255 ? CAIRO_OPERATOR_SOURCE : CAIRO_OPERATOR_OVER);
    cairo_set_source_rgba(cr, color.r / 255.0, color.g / 255.0, color.b / 255.0, color.a / 255.0);
    if (near(m.b, 0) && near(m.c, 0)) {
        // Whole pixels: colour layers and fades cover the screen exactly.
        double x0, y0, x1, y1;
        m.apply(local.minX(), local.minY(), x0, y0);
        m.apply(local.maxX(), local.maxY(), x1, y1);
        double l = std::round(std::min(x0, x1)), r = std::round(std::max(x0, x1));
        double top = std::round(std::min(y0, y1)), bottom = std::round(std::max(y0, y1));
        cairo_rectangle(cr, l, top, r - l, bottom - top);
    } else {
        cairo_matrix_t cm = m.toCairo();
        cairo_set_matrix(cr, &cm);
        cairo_rectangle(cr, local.minX(), local.minY(), local.size.width, local.size.height);
        // SOURCE would replace the pixels under the antialiased edge; only OVER blends it.
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    }
    cairo_fill(cr);
    cairo_restore(cr);
    ++state_->stats.fills;
}

void addRoundedRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void Renderer::strokeRoundedRect(const Rect& worldRect, float radius, float lineWidth, Color4B color) {
    State::Target* t = state_->current();
    if (!t || color.a == 0 || lineWidth <= 0 || worldRect.size.width <= 0 || worldRect.size.height <= 0) return;
    if (State::Kept* k = state_->keep(State::Kept::Kind::Stroke)) {
        k->rect = worldRect, k->radius = radius, k->lineWidth = lineWidth, k->color = color;
        return;
    }
    State::flushClear(*t);
    double x = worldRect.minX(), w = worldRect.size.width, h = worldRect.size.height;
    double y = t->height - worldRect.maxY();
    double r = std::clamp(static_cast<double>(radius), 0.0, std::min(w, h) / 2);
    cairo_t* cr = t->cr;
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    addRoundedRectPath(cr, x, y, w, h, r);
    cairo_set_source_rgba(cr, color.r / 255.0, color.g / 255.0, color.b / 255.0, color.a / 255.0);
    cairo_set_line_width(cr, lineWidth);
    cairo_stroke(cr);
    cairo_restore(cr);
    ++state_->stats.fills;
}

void Renderer::clearBeforeDrawing(Color4B color) {
    State::Target* t = state_->current();
    if (!t) return;
    if (t->clips.size() > 1 || (t->keeping && t->keptClips.size() > 1)) {
        clear(color);
        return;
    }
    if (State::Kept* k = state_->keep(State::Kept::Kind::FrameClear)) {
        k->color = color;
        return;
    }
    t->clearPending = true;
    t->clearColor = color;
}

void Renderer::clear(Color4B color) {
    State::Target* t = state_->current();
    if (!t) return;
    if (State::Kept* k = state_->keep(State::Kept::Kind::Clear)) {
        k->color = color;
        return;
    }
    State::flushClear(*t);
    cairo_t* cr = t->cr;
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, color.r / 255.0, color.g / 255.0, color.b / 255.0, color.a / 255.0);
    cairo_paint(cr);
    cairo_restore(cr);
}

void Renderer::pushClip(const Rect& worldRect) {
    State::Target* t = state_->current();
    if (!t) return;
    if (State::Kept* k = state_->keep(State::Kept::Kind::PushClip)) {
        k->rect = worldRect;
        t->keptClips.push_back(clipBox(worldRect, t->height, t->keptClips.back()));
        return;
    }
    State::flushClear(*t);
    state_->pushDeviceClip(*t, clipBox(worldRect, t->height, t->clips.back()));
}

void Renderer::popClip() {
    State::Target* t = state_->current();
    if (t && t->keeping) {
        if (t->keptClips.size() > 1 && state_->keep(State::Kept::Kind::PopClip)) t->keptClips.pop_back();
        return;
    }
    if (!t || t->clips.size() <= 1) return;
    state_->popDeviceClip(*t);
}

bool Renderer::State::planBlit(const Kept& k, const Placed& p, Blit& b) const {
    const QuadDraw& q = k.quad;
    const Texture& tex = *q.texture;
    bool particle = k.kind == Kept::Kind::Particle;
    // Erase and Additive blend through cairo; particles in colour are tinted while sampled.
    if (q.blend != BlendMode::Over || (particle && q.tint != Color3B::white())) return false;
    const DeviceMatrix& m = p.m;
    b.tint = q.tint;
    b.m = m;
    b.source = Rect(static_cast<float>(p.sx), static_cast<float>(p.sy), static_cast<float>(p.sx1 - p.sx),
                    static_cast<float>(p.sy1 - p.sy));
    b.alpha = std::min(1.0f, q.opacity);
    bool solid = b.alpha >= 1.0 && tex.isOpaque();
    bool axisAligned = near(m.b, 0) && near(m.c, 0);
    if (axisAligned && near(std::fabs(m.a), 1) && near(std::fabs(m.d), 1)) {
        if (m.a < 0 || m.d < 0) return false;
        b.from = Blit::From::Picture;
        b.sx = static_cast<int>(p.sx), b.sy = static_cast<int>(p.sy);
        b.w = static_cast<int>(p.sx1 - p.sx), b.h = static_cast<int>(p.sy1 - p.sy);
        b.dx = static_cast<int>(std::round(m.tx)) + b.sx, b.dy = static_cast<int>(std::round(m.ty)) + b.sy;
        b.op = solid ? CAIRO_OPERATOR_SOURCE : CAIRO_OPERATOR_OVER;
        b.spans = tex.opaqueSpans();
    } else if (!fromCopies) {
        return false;
    } else if (axisAligned) {
        double x0 = std::round(p.bx0), x1 = std::round(p.bx1);
        double y0 = std::round(p.by0), y1 = std::round(p.by1);
        int w = static_cast<int>(x1 - x0), h = static_cast<int>(y1 - y0);
        if (w <= 0 || h <= 0 || m.a < 0 || m.d < 0) return false;
        b.copy = tex.findScaledSurface(q.tint, b.source, w, h);
        if (!b.copy) return false;
        b.from = Blit::From::Scaled;
        b.sx = 0, b.sy = 0, b.w = w, b.h = h;
        b.dx = static_cast<int>(x0), b.dy = static_cast<int>(y0);
        b.op = solid ? CAIRO_OPERATOR_SOURCE : CAIRO_OPERATOR_OVER;
        b.spans = copyOpaqueSpans(b.copy);
    } else if (!particle) {
        const Texture::TurnedCopy* copy = tex.findTurnedCopy(q.tint, b.source, m.a, m.b, m.c, m.d);
        if (!copy) return false;
        double cx, cy, dx, dy;
        m.apply((p.sx + p.sx1) / 2.0, (p.sy + p.sy1) / 2.0, cx, cy);
        turnedOrigin(*copy, cx, cy, dx, dy);
        b.from = Blit::From::Turned;
        b.copy = copy->surface;
        b.sx = 0, b.sy = 0;
        b.w = cairo_image_surface_get_width(copy->surface), b.h = cairo_image_surface_get_height(copy->surface);
        b.dx = static_cast<int>(dx), b.dy = static_cast<int>(dy);
        b.op = CAIRO_OPERATOR_OVER;
        b.spans = copyOpaqueSpans(copy->surface);
    } else {
        return false;
    }
    if (b.alpha < 1.0) b.spans = nullptr;
    return true;
}

// Asks for the picture or copy as drawQuad would (the copies' use and turn records stay as
// they would be), then blits only the parts that show.
void Renderer::State::drawPlanned(Target& t, Kept& k) {
    Blit& b = k.blit;
    const Texture& tex = *k.quad.texture;
    cairo_surface_t* surface = b.copy;
    switch (b.from) {
        case Blit::From::Picture: surface = tex.tintedSurface(b.tint); break;
        case Blit::From::Scaled: tex.scaledSurface(b.tint, b.source, b.w, b.h); break;
        case Blit::From::Turned: {
            bool slow = false;
            tex.turnedCopy(b.tint, b.source, b.m.a, b.m.b, b.m.c, b.m.d, &slow);
            break;
        }
    }
    ++stats.quads;
    ++stats.blits;
    long shown = 0;
    cairo_surface_flush(surface);
    cairo_surface_flush(t.surface);
    auto* data = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface));
    int stride = cairo_image_surface_get_stride(surface) / 4;
    auto opacity = static_cast<uint32_t>(std::lround(std::clamp(b.alpha, 0.0, 1.0) * 255.0));
    for (size_t i = k.piecesBegin; i < k.piecesEnd; ++i) {
        const CoveredRows::Box& piece = pieces[i];
        shown += piece.area();
        raster::blit(t.pixels, {piece.x0, piece.y0, piece.x1, piece.y1}, data, stride, b.sx, b.sy, b.w, b.h, b.dx,
                     b.dy, b.op == CAIRO_OPERATOR_SOURCE ? raster::BlitOp::Copy : raster::BlitOp::Over, opacity);
    }
    cairo_surface_mark_dirty(t.surface);
    stats.leftOutPixels += k.partsArea - shown;
    if (shown == 0) ++stats.leftOut;
}

namespace {

// The narrowest stretch of a row that hides what lies under it, in pixels.
constexpr int kLeastHidingRun = 8;
// The smallest whole-pixel picture that hides or is hidden, in pixels.
constexpr long kLeastHiddenArea = 32 * 32;

// A cairo clear's pixel, premultiplied and rounded as cairo does it.
uint32_t clearPixel(Color4B color) {
    // Every frame clears with the same colour: cairo is asked once for each new one.
    thread_local Color4B last{};
    thread_local uint32_t lastPixel = 0;
    thread_local bool known = false;
    if (known && color == last) return lastPixel;
    cairo_surface_t* one = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(one);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, color.r / 255.0, color.g / 255.0, color.b / 255.0, color.a / 255.0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(one);
    lastPixel = *reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(one));
    cairo_surface_destroy(one);
    last = color;
    known = true;
    return lastPixel;
}

}  // namespace

void Renderer::drawKept() {
    State& s = *state_;
    State::Target& t = *s.current();
    using Kind = State::Kept::Kind;
    // What each drawing may change, and which quads land as whole-pixel blits.
    for (State::Kept& k : s.kept) {
        switch (k.kind) {
            case Kind::Quad:
            case Kind::Particle: {
                Placed& p = k.placed;
                if (!place(k.quad, s.worldToDevice(k.quad.toWorld), k.clip, p)) break;
                k.placedOk = true;
                if (s.planBlit(k, p, k.blit)) {
                    k.planned = true;
                    if (k.blit.copy) cairo_surface_reference(k.blit.copy);
                    const State::Blit& b = k.blit;
                    k.reach = PixelBox{b.dx, b.dy, b.dx + b.w, b.dy + b.h}.intersect(k.clip);
                } else {
                    // A turned copy made now is turned a little ahead: a few pixels more.
                    int margin = 2 + static_cast<int>(std::ceil(0.005 * std::max(p.bx1 - p.bx0, p.by1 - p.by0)));
                    k.reach = PixelBox{static_cast<int>(std::floor(p.bx0)) - margin,
                                       static_cast<int>(std::floor(p.by0)) - margin,
                                       static_cast<int>(std::ceil(p.bx1)) + margin,
                                       static_cast<int>(std::ceil(p.by1)) + margin}
                                  .intersect(k.clip);
                }
                break;
            }
            case Kind::Fill: {
                DeviceMatrix m = s.worldToDevice(k.toWorld);
                double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
                for (double u : {double(k.rect.minX()), double(k.rect.maxX())}) {
                    for (double v : {double(k.rect.minY()), double(k.rect.maxY())}) {
                        double x, y;
                        m.apply(u, v, x, y);
                        lo[0] = std::min(lo[0], x), hi[0] = std::max(hi[0], x);
                        lo[1] = std::min(lo[1], y), hi[1] = std::max(hi[1], y);
                    }
                }
                if (!(hi[0] - lo[0] < 1e8 && hi[1] - lo[1] < 1e8)) break;
                k.reach = PixelBox{static_cast<int>(std::floor(lo[0])) - 1, static_cast<int>(std::floor(lo[1])) - 1,
                                   static_cast<int>(std::ceil(hi[0])) + 1, static_cast<int>(std::ceil(hi[1])) + 1}
                              .intersect(k.clip);
                break;
            }
            case Kind::Stroke: {
                double half = k.lineWidth / 2.0 + 2;
                double top = t.height - k.rect.maxY();
                if (!(std::fabs(top) < 1e8 && std::fabs(k.rect.minX()) < 1e8 && k.rect.size.width < 1e8 &&
                      k.rect.size.height < 1e8)) {
                    break;
                }
                k.reach = PixelBox{static_cast<int>(std::floor(k.rect.minX() - half)),
                                   static_cast<int>(std::floor(top - half)),
                                   static_cast<int>(std::ceil(k.rect.maxX() + half)),
                                   static_cast<int>(std::ceil(top + k.rect.size.height + half))}
                              .intersect(k.clip);
                break;
            }
            case Kind::Clear:
            case Kind::FrameClear: k.reach = k.clip; break;
            case Kind::PushClip:
            case Kind::PopClip: break;
        }
    }

    // Where drawings came, went or changed since the frame before, when the target still holds
    // it; the rest of the target is kept as it is.
    s.thisFrame.clear();
    for (const State::Kept& k : s.kept) {
        if (k.kind != Kind::PushClip && k.kind != Kind::PopClip) s.thisFrame.push_back({State::signature(k), toBox(k.reach)});
    }
    bool holdsLast = s.lastMark != 0 && cairo_surface_get_user_data(t.surface, &kFrameMarkKey) == markValue(s.lastMark);
    bool partial = holdsLast && s.changes.compare(s.lastFrame, s.thisFrame, t.width, t.height, s.changed);

    // Going back from the last drawing: what opaque pixels drawn later cover, and what shows
    // of each blit and of the frame's clear, within the parts drawn again (the whole target,
    // or the changed parts: the rest holds the frame before).
    s.covered.reset(t.height);
    if (!partial) s.changed.assign(1, {0, 0, t.width, t.height});
    for (const CoveredRows::Box& c : s.changed) s.stats.framePixelsDrawn += c.area();
    s.pieces.clear();
    for (auto k = s.kept.rbegin(); k != s.kept.rend(); ++k) {
        if (k->reach.empty()) continue;
        bool shows = k->planned || k->kind == Kind::FrameClear;
        // A small picture neither hides nor is hidden: the bookkeeping of its rows would cost
        // about what drawing them does.
        bool small = k->planned && toBox(k->reach).area() < kLeastHiddenArea;
        bool covered = true;
        k->piecesBegin = s.pieces.size();
        for (const CoveredRows::Box& c : s.changed) {
            PixelBox part = k->reach.intersect({c.x0, c.y0, c.x1, c.y1});
            if (part.empty()) continue;
            k->partsArea += toBox(part).area();
            if (small) {
                s.pieces.push_back(toBox(part));
            } else if (shows) {
                s.covered.uncovered(toBox(part), s.pieces);
            } else {
                covered = covered && s.covered.covers(toBox(part));
            }
            const State::Blit& b = k->blit;
            if (!k->planned || !b.spans || small) continue;
            // The surface's rows b.sy.. land on the device rows b.dy..
            int y0 = std::max(part.y0, b.dy - b.sy);
            int y1 = std::min<long>(part.y1, long(b.dy) - b.sy + long(b.spans->rows.size()));
            // Slivers would cut what lies under them into pieces for next to nothing.
            if (y0 < y1) {
                s.covered.addRuns(y0, y1, &b.spans->rows[static_cast<size_t>(b.sy + y0 - b.dy)], b.dx - b.sx, part.x0,
                                  part.x1, kLeastHidingRun);
            }
        }
        k->piecesEnd = s.pieces.size();
        if (!shows) k->leftOut = covered;
    }

    // Drawings that are not whole-pixel blits are drawn within each changed part they reach.
    auto inChanged = [&](const State::Kept& k, auto&& draw) {
        if (!partial) {
            draw();
            return;
        }
        for (const CoveredRows::Box& c : s.changed) {
            PixelBox part = k.reach.intersect({c.x0, c.y0, c.x1, c.y1});
            if (part.empty()) continue;
            s.pushDeviceClip(t, part);
            draw();
            s.popDeviceClip(t);
            s.repeatPass = true;
        }
        s.repeatPass = false;
    };
    for (State::Kept& k : s.kept) {
        switch (k.kind) {
            case Kind::Quad:
            case Kind::Particle:
                if (k.planned) {
                    s.drawPlanned(t, k);
                    if (k.blit.copy) cairo_surface_destroy(k.blit.copy);
                } else if (k.leftOut) {
                    ++s.stats.leftOut;
                } else if (!k.placedOk) {
                    ++s.stats.culled;
                } else {
                    inChanged(k, [&] { s.drawQuad(k.quad, k.kind == Kind::Particle, &k.placed); });
                }
                const_cast<Texture*>(k.quad.texture)->release();
                break;
            case Kind::Fill:
                if (k.leftOut) ++s.stats.leftOut;
                else inChanged(k, [&] { fillRect(k.rect, k.toWorld, k.color); });
                break;
            case Kind::Stroke:
                if (k.leftOut) ++s.stats.leftOut;
                else inChanged(k, [&] { strokeRoundedRect(k.rect, k.radius, k.lineWidth, k.color); });
                break;
            case Kind::Clear:
                if (k.leftOut) ++s.stats.leftOut;
                else inChanged(k, [&] { clear(k.color); });
                break;
            case Kind::FrameClear: {
                uint32_t pixel = clearPixel(k.color);
                long shown = 0;
                cairo_surface_flush(t.surface);
                for (size_t i = k.piecesBegin; i < k.piecesEnd; ++i) {
                    const CoveredRows::Box& piece = s.pieces[i];
                    shown += piece.area();
                    for (int y = piece.y0; y < piece.y1; ++y) {
                        uint32_t* row = t.pixels.data + static_cast<size_t>(y) * t.pixels.stride;
                        std::fill(row + piece.x0, row + piece.x1, pixel);
                    }
                }
                cairo_surface_mark_dirty(t.surface);
                s.stats.leftOutPixels += k.partsArea - shown;
                break;
            }
            case Kind::PushClip: pushClip(k.rect); break;
            case Kind::PopClip: popClip(); break;
        }
    }
    s.kept.clear();
    s.lastMark = ++lastFrameMark;
    cairo_surface_set_user_data(t.surface, &kFrameMarkKey, markValue(s.lastMark), nullptr);
    std::swap(s.lastFrame, s.thisFrame);
}

uint64_t Renderer::State::signature(const Kept& k) {
    Signature s;
    s.add(static_cast<int>(k.kind)).add(k.clip.x0).add(k.clip.y0).add(k.clip.x1).add(k.clip.y1);
    auto addRect = [&](const Rect& r) { s.add(r.origin.x).add(r.origin.y).add(r.size.width).add(r.size.height); };
    auto addAffine = [&](const Affine& m) { s.add(m.a).add(m.b).add(m.c).add(m.d).add(m.tx).add(m.ty); };
    auto addColor = [&](Color4B c) { s.add(uint64_t(c.r) << 24 | uint64_t(c.g) << 16 | uint64_t(c.b) << 8 | c.a); };
    switch (k.kind) {
        case Kept::Kind::Quad:
        case Kept::Kind::Particle: {
            const QuadDraw& q = k.quad;
            s.add(q.texture->serial()).add(static_cast<uint64_t>(q.texture->generation()));
            addRect(q.source);
            addAffine(q.toWorld);
            s.add(uint64_t(q.tint.r) << 16 | uint64_t(q.tint.g) << 8 | q.tint.b).add(q.opacity);
            s.add(static_cast<int>(q.blend)).add(int(q.flipX) * 2 + int(q.flipY));
            break;
        }
        case Kept::Kind::Fill:
            addRect(k.rect);
            addAffine(k.toWorld);
            addColor(k.color);
            break;
        case Kept::Kind::Stroke:
            addRect(k.rect);
            s.add(k.radius).add(k.lineWidth);
            addColor(k.color);
            break;
        case Kept::Kind::Clear:
        case Kept::Kind::FrameClear: addColor(k.color); break;
        case Kept::Kind::PushClip:
        case Kept::Kind::PopClip: break;
    }
    return s.value();
}

void Renderer::State::pushDeviceClip(Target& t, const PixelBox& box) {
    PixelBox clipped = box.intersect(t.clips.back());
    if (clipped.empty()) clipped = {0, 0, 0, 0};
    t.clips.push_back(clipped);
    cairo_save(t.cr);
    cairo_rectangle(t.cr, clipped.x0, clipped.y0, clipped.x1 - clipped.x0, clipped.y1 - clipped.y0);
    cairo_clip(t.cr);
}

void Renderer::State::popDeviceClip(Target& t) {
    t.clips.pop_back();
    cairo_restore(t.cr);
}

}  // namespace engine
