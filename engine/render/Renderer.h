// The CPU compositor: draws textured quads, filled rectangles and text into a target surface.
//
// World space is logical points, origin lower left, y up. A target of height H pixels maps the
// world point (x, y) to the pixel (x, H - y): 1 point = 1 pixel, as the 1024 x 768 frame and
// every render texture expect.
#pragma once

#include <cairo.h>

#include <vector>

#include "engine/base/Types.h"
#include "engine/render/Texture.h"

namespace engine {

enum class BlendMode {
    Over,      // (ONE, ONE_MINUS_SRC_ALPHA): premultiplied source over destination
    Erase,     // (ZERO, ONE_MINUS_SRC_ALPHA): the source's alpha cuts the destination
    Additive,  // (SRC_ALPHA, ONE) and (ONE, ONE): particles that glow
};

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

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Starts drawing into `target` (ARGB32). Nesting is allowed (a render texture drawn
    // in the middle of a frame): end() returns to the previous target.
    void begin(cairo_surface_t* target);
    void end();

    void drawQuad(const QuadDraw& quad);
    // Many quads of one texture and blend (particles).
    void drawQuads(const std::vector<QuadDraw>& quads);
    // A solid rectangle in local points mapped by `toWorld` (colour layers, fades).
    void fillRect(const Rect& local, const Affine& toWorld, Color4B color);
    void clear(Color4B color);

    // Clipping to a world-space rectangle, intersected with any enclosing clip.
    void pushClip(const Rect& worldRect);
    void popClip();

    int targetHeight() const;
};

}  // namespace engine
