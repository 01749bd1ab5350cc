/*
 * Draws on a cairo image surface and stores it as PNG, with free helpers that shape and colour
 * paths in a given context. A Canvas owns its surface and context for its whole life: callers draw
 * through cr(), then call savePng(). roundedRectPath() leaves a path behind for a later call such
 * as fillShaded() to use up.
 */
#include "common/Canvas.h"

#include <cstdio>
#include <algorithm>
#include <filesystem>

namespace assetgen {

// The context is made from the surface, so surface_ must stay declared before cr_.
Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GOOD);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

void Canvas::fillOpaque(const Rgb& c) const {
    cairo_save(cr_);
    // SOURCE replaces the old pixels instead of blending with them; the alpha of `c` is ignored.
    cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(cr_, c.r, c.g, c.b);
    cairo_paint(cr_);
    cairo_restore(cr_);
}

bool Canvas::savePng(const std::string& root, const std::string& name) const {
    std::filesystem::path path = std::filesystem::path(root) / name;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    cairo_surface_flush(surface_);
    cairo_status_t status = cairo_surface_write_to_png(surface_, path.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "assetgen: cannot write %s: %s\n", path.c_str(), cairo_status_to_string(status));
        return false;
    }
    return true;
}

void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double radius) {
    // The radius is held to half the shorter side: 100 x 20 with radius 30 gets 10, which makes
    // round ends.
    double r = std::min(radius, std::min(w, h) / 2);
    constexpr double kQuarter = 3.14159265358979323846 / 2;
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kQuarter, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kQuarter);
    cairo_arc(cr, x + r, y + h - r, r, kQuarter, 2 * kQuarter);
    cairo_arc(cr, x + r, y + r, r, 2 * kQuarter, 3 * kQuarter);
    cairo_close_path(cr);
}

void fillShaded(cairo_t* cr, const Rgb& top, const Rgb& bottom, double y0, double y1,
                double outlineWidth, const Rgb& outline) {
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(gradient, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(gradient, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, gradient);
    if (outlineWidth > 0) {
        // The path is kept for the stroke, which is centred on it: a width of 6 reaches 3 outside
        // the shape.
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, outline.r, outline.g, outline.b, outline.a);
        cairo_set_line_width(cr, outlineWidth);
        cairo_stroke(cr);
    } else {
        cairo_fill(cr);
    }
    // The context holds its own reference to the gradient; this drops ours.
    cairo_pattern_destroy(gradient);
}

}  // namespace assetgen
