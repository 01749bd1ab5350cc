// The CPU compositor: draws textured quads, filled rectangles and text into a target surface.
//
// World space is logical points, origin lower left, y up. A target of height H pixels maps the
// world point (x, y) to the pixel (x, H - y): 1 point = 1 pixel, as the 1024 x 768 frame and
// every render texture expect.
//
// Speed: quads that land on whole pixels unscaled are plain blits through cairo (nearest
// filter, position rounded to the pixel). Axis-aligned quads at a scale that stays the same
// from frame to frame are blitted from a pre-scaled copy kept with the texture, their edges on
// whole pixels. Only turned, tilted or changing-scale quads are resampled every frame, by the
// renderer's own bilinear loop (Raster.h). Tints come from cached tinted copies; particle
// quads (drawQuads) are tinted while sampling, as their colours change every frame.
#pragma once

#include <cairo.h>

#include <memory>
#include <vector>

#include "engine/base/Types.h"
#include "engine/render/Texture.h"

namespace engine {

enum class BlendMode {
    Over,      // (ONE, ONE_MINUS_SRC_ALPHA): premultiplied source over destination
    Erase,     // (ZERO, ONE_MINUS_SRC_ALPHA): the source's alpha cuts the destination
    Additive,  // (SRC_ALPHA, ONE) and (ONE, ONE): particles that glow
};

// Adds a closed rounded rectangle (cairo's space: origin top left) to cr's current path;
// nothing is stroked or filled. `r` is the corner radius.
void addRoundedRectPath(cairo_t* cr, double x, double y, double w, double h, double r);

// One textured quad to draw. `source` is the texture sub-rectangle in pixels, origin top left
// as the picture is stored. The quad covers the local rectangle (0, 0)..(source width, height)
// in points, mapped to the world by `toWorld`.
struct QuadDraw {
    const Texture* texture = nullptr;
    Rect source;
    Affine toWorld;
    Color3B tint = Color3B::white();
    float opacity = 1.0f;  // 0..1
    BlendMode blend = BlendMode::Over;
    bool flipX = false;
    bool flipY = false;
};

// What the renderer did since the last resetStats(); benchmarks and tests read it.
struct RenderStats {
    long quads = 0;      // quads that reached the target
    long culled = 0;     // quads skipped: outside the target or the clip, invisible
    long blits = 0;      // drawn pixel-aligned without resampling (incl. pre-scaled copies)
    long resampled = 0;  // drawn with bilinear resampling
    long fills = 0;
    long leftOut = 0;        // kept drawings not drawn at all: opaque pixels drawn later cover them
    long leftOutPixels = 0;  // pixels of kept blits and clears not drawn, for the same reason
    // Frames that keep their drawings: the pixels of the parts drawn again (the whole target
    // when it did not hold the frame before or too much changed).
    long framePixelsDrawn = 0;
};

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Starts drawing into `target` (ARGB32). Nesting is allowed (a render texture drawn
    // in the middle of a frame): end() returns to the previous target. With `keepDrawings`
    // (the director's frame) the drawings are kept and drawn at end(), leaving out what opaque
    // pixels drawn later cover anyway; when the target still holds the frame this renderer
    // drew into it last, only the parts where drawings came, went or changed are drawn again.
    // The pixels come out the same; the target is only written at end().
    void begin(cairo_surface_t* target, bool keepDrawings = false);
    void end();
    bool isDrawing() const;

    void drawQuad(const QuadDraw& quad);
    // Many quads of one texture and blend (particles).
    void drawQuads(const std::vector<QuadDraw>& quads);
    // A solid rectangle in local points mapped by `toWorld` (colour layers, fades).
    // `color` is straight (not premultiplied) RGBA.
    void fillRect(const Rect& local, const Affine& toWorld, Color4B color);
    // The outline of a rounded rectangle given in world points (focus rings), `lineWidth`
    // points wide, centred on the rectangle's edge. `color` is straight RGBA.
    void strokeRoundedRect(const Rect& worldRect, float radius, float lineWidth, Color4B color);
    // Sets every pixel inside the current clip to `color` (straight RGBA), no blending.
    void clear(Color4B color);
    // The same for the whole target, done when the first drawing comes (or at end()), and
    // not at all when that drawing is an opaque picture covering the whole target: a frame
    // under a full-screen background is then written once. The target's pixels are only
    // meant to be read after end().
    void clearBeforeDrawing(Color4B color);

    // Clipping to a world-space rectangle, intersected with any enclosing clip.
    void pushClip(const Rect& worldRect);
    void popClip();

    int targetHeight() const;
    int targetWidth() const;

    // Frames asked to keep their drawings are drawn drawing by drawing as they come, every
    // pixel of each: for tests comparing two ways of drawing the same frame.
    void setDrawsFramesWhole(bool whole);
    // Off, scaled and turned pictures are resampled from the picture every time, as they
    // come: a pre-scaled or turned copy made between two frames changes a picture's pixels by
    // a few levels, which tests comparing two ways of drawing over many frames switch off.
    void setDrawsFromCopies(bool fromCopies);

    const RenderStats& stats() const;
    void resetStats();

private:
    struct State;
    std::unique_ptr<State> state_;

    // Draws the kept drawings of the current target, leaving out what is covered.
    void drawKept();
};

}  // namespace engine
