// What drawing a picture over others certainly covers: the widest run of fully opaque pixels
// (alpha 255) of each of its rows. Internal to engine/render: the renderer leaves out what
// opaque pixels drawn later would cover anyway.
#pragma once

#include <cairo.h>

#include <vector>

namespace engine {

struct OpaqueSpans {
    // [x0, x1) in the picture's pixels; no opaque pixel in the row when x1 <= x0.
    struct Run {
        int x0 = 0, x1 = 0;
    };
    std::vector<Run> rows;  // one a row of the picture, from the top

    // Reads every pixel of an ARGB32 surface.
    static OpaqueSpans scan(cairo_surface_t* surface);
    // A picture with no translucent pixel: every row opaque edge to edge.
    static OpaqueSpans whole(int width, int height);
};

// The spans of a surface that never changes once made (the renderer's pre-scaled and turned
// copies), kept with the surface itself and freed with it. nullptr for small copies and for the
// first asks about a surface: a copy used for a frame or two is not worth a scan.
const OpaqueSpans* copyOpaqueSpans(cairo_surface_t* surface);

}  // namespace engine
