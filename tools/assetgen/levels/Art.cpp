/*
 * Small cairo helpers for drawing with polygons and points: colour blends, a y-up frame, path
 * builders and gradient fills with ink outlines. The path builders only append to the current
 * path, and the caller then paints it. Some painters save and restore the context, while
 * linearFill and cartoonPath leave their source set.
 */
#include "levels/Art.h"

#include <cmath>

namespace levels {

// t 0 gives a and 1 gives b, alpha included; t is not clamped.
Rgb mix(const Rgb& a, const Rgb& b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// The white takes c's alpha, so only the colour changes.
Rgb lighter(const Rgb& c, double t) { return mix(c, Rgb{1, 1, 1, c.a}, t); }
Rgb darker(const Rgb& c, double t) { return mix(c, Rgb{0, 0, 0, c.a}, t); }

// Replaces any earlier transform instead of adding to it. With height 768 and originY 100, y 0
// lands on row 668 and y 50 on row 618.
void yUpFrame(cairo_t* cr, int pictureHeight, double originX, double originY) {
    cairo_identity_matrix(cr);
    cairo_translate(cr, originX, pictureHeight - originY);
    cairo_scale(cr, 1, -1);
}

void polyPath(cairo_t* cr, const Poly& poly) {
    if (poly.empty()) return;
    cairo_move_to(cr, poly[0].x, poly[0].y);
    for (size_t i = 1; i < poly.size(); ++i) cairo_line_to(cr, poly[i].x, poly[i].y);
    cairo_close_path(cr);
}

void setSource(cairo_t* cr, const Rgb& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void linearFill(cairo_t* cr, const Rgb& top, const Rgb& bottom, double yTop, double yBottom, bool preserve) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, yTop, 0, yBottom);
    cairo_pattern_add_color_stop_rgba(g, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(g, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, g);
    if (preserve)
        cairo_fill_preserve(cr);
    else
        cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// The stroke straddles each edge and the fill hides its inner half, so about half of outline stays
// visible. Translucent colours would let the inner ink show through.
void cartoonUnion(cairo_t* cr, const std::vector<Poly>& polys, const Rgb& top, const Rgb& bottom, double yTop,
                  double yBottom, double outline) {
    cairo_save(cr);
    cairo_new_path(cr);
    if (outline > 0) {
        // Ink first around every piece; the fill then covers the inner halves, so only the
        // union's edge keeps its outline and the seams between pieces vanish.
        setSource(cr, kOutline);
        cairo_set_line_width(cr, outline);
        for (const Poly& p : polys) {
            polyPath(cr, p);
            cairo_stroke(cr);
        }
    }
    // Overlapping pieces stay solid only if they turn the same way; opposite turns cancel and
    // leave a hole.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    for (const Poly& p : polys) polyPath(cr, p);
    linearFill(cr, top, bottom, yTop, yBottom);
    cairo_restore(cr);
}

void cartoonPath(cairo_t* cr, const Rgb& top, const Rgb& bottom, double yTop, double yBottom, double outline) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, yTop, 0, yBottom);
    cairo_pattern_add_color_stop_rgba(g, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(g, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, g);
    if (outline > 0) {
        // Filling before stroking keeps the full outline width visible, unlike in cartoonUnion.
        cairo_fill_preserve(cr);
        setSource(cr, kOutline);
        cairo_set_line_width(cr, outline);
        cairo_stroke(cr);
    } else {
        cairo_fill(cr);
    }
    cairo_pattern_destroy(g);
}

void circlePath(cairo_t* cr, Pt c, double r) {
    // Without this, cairo would draw a line from the previous point to the arc.
    cairo_new_sub_path(cr);
    cairo_arc(cr, c.x, c.y, r, 0, 2 * M_PI);
    cairo_close_path(cr);
}

void ellipsePath(cairo_t* cr, Pt c, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, c.x, c.y);
    // Only the path is built under this scale; a later stroke keeps an even width. Neither radius
    // may be zero, as cairo rejects a matrix that cannot be inverted.
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void gloss(cairo_t* cr, Pt c, double rx, double ry, double alpha) {
    cairo_save(cr);
    ellipsePath(cr, c, rx, ry);
    cairo_set_source_rgba(cr, 1, 1, 1, alpha);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Strokes any pending path too, so start with an empty one.
void inkLine(cairo_t* cr, Pt a, Pt b, double width, const Rgb& colour) {
    cairo_save(cr);
    setSource(cr, colour);
    cairo_set_line_width(cr, width);
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    cairo_stroke(cr);
    cairo_restore(cr);
}

}  // namespace levels
