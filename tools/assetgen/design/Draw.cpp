/*
 * Turns shapes into glossy, outlined cartoon parts on a cairo context. Path functions append to
 * the current path, and a fill or stroke function then colours that path and uses it up. The
 * source and line width they set stay on the context afterwards. Functions that draw a complete
 * part build their own path, and those that don't clear it first need it empty on entry.
 */
#include "design/Draw.h"

#include <algorithm>
#include <cmath>

namespace assetgen::design {

Rgb mix(const Rgb& a, const Rgb& b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// The target takes its alpha from c, so only the colour moves and the opacity stays.
Rgb lighter(const Rgb& c, double t) { return mix(c, {1, 1, 1, c.a}, t); }
Rgb darker(const Rgb& c, double t) { return mix(c, {0, 0, 0, c.a}, t); }

void setSource(cairo_t* cr, const Rgb& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

namespace {
// Fills the current path with the current source, then outlines it (lw 0: no outline).
void fillAndOutline(cairo_t* cr, double lw) {
    if (lw > 0) {
        cairo_fill_preserve(cr);
        setSource(cr, kOutline);
        cairo_set_line_width(cr, lw);
        cairo_stroke(cr);
    } else {
        cairo_fill(cr);
    }
}
}  // namespace

// The path survives cairo_restore but the scale does not, so a later outline has even width.
// Neither radius may be 0, since cairo rejects a scale of 0 and puts the context in an error
// state.
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void circlePath(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_close_path(cr);
}

// Walks 2n corners, alternating outer and inner, at steps of pi / n; n = 5 gives ten corners 36
// degrees apart. Subtracting pi / 2 puts the first one at the top, as y runs down.
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int n, double turn) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < 2 * n; ++i) {
        double a = turn - kPi / 2 + i * kPi / n;
        double r = (i % 2 == 0) ? outer : inner;
        double x = cx + r * std::cos(a);
        double y = cy + r * std::sin(a);
        if (i == 0) cairo_move_to(cr, x, y); else cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void heartPath(cairo_t* cr, double cx, double cy, double r) {
    double top = cy - 0.55 * r;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + 0.95 * r);
    cairo_curve_to(cr, cx - 0.35 * r, cy + 0.6 * r, cx - 1.05 * r, cy + 0.15 * r, cx - 1.0 * r, top);
    cairo_curve_to(cr, cx - 0.95 * r, cy - 1.15 * r, cx - 0.15 * r, cy - 1.2 * r, cx, top);
    cairo_curve_to(cr, cx + 0.15 * r, cy - 1.2 * r, cx + 0.95 * r, cy - 1.15 * r, cx + 1.0 * r, top);
    cairo_curve_to(cr, cx + 1.05 * r, cy + 0.15 * r, cx + 0.35 * r, cy + 0.6 * r, cx, cy + 0.95 * r);
    cairo_close_path(cr);
}

void boltPath(cairo_t* cr, double cx, double cy, double w, double h) {
    // Corners as fractions of the box. For a 74.4 x 120 bolt at (110, 300) the lower tip (0.28,
    // 1.0) becomes about (93.6, 360).
    static const double pts[][2] = {{0.62, 0.0}, {0.05, 0.56}, {0.42, 0.56}, {0.28, 1.0},
                                    {0.95, 0.38}, {0.56, 0.38}, {0.80, 0.0}};
    cairo_new_sub_path(cr);
    for (int i = 0; i < 7; ++i) {
        double x = cx - w / 2 + pts[i][0] * w;
        double y = cy - h / 2 + pts[i][1] * h;
        if (i == 0) cairo_move_to(cr, x, y); else cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void flamePath(cairo_t* cr, double cx, double baseY, double w, double h, double wobble) {
    double hw = w / 2;
    // Sideways shift of the tongues, while the base stays put. With w = 100 and wobble = 1 it is
    // 12: the middle tip moves 18 to the right and the left tip 12, but the right tip moves 12 to
    // the left.
    double s = wobble * 0.12 * w;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, baseY);
    cairo_curve_to(cr, cx - hw * 1.1, baseY, cx - hw * 1.05, baseY - h * 0.45, cx - hw * 0.6 + s, baseY - h * 0.7);
    cairo_curve_to(cr, cx - hw * 0.55 + s, baseY - h * 0.5, cx - hw * 0.35, baseY - h * 0.45, cx - hw * 0.3, baseY - h * 0.5);
    cairo_curve_to(cr, cx - hw * 0.35 + s, baseY - h * 0.75, cx - hw * 0.1 + s, baseY - h * 0.9, cx + s * 1.5, baseY - h);
    cairo_curve_to(cr, cx + hw * 0.1 + s, baseY - h * 0.8, cx + hw * 0.4, baseY - h * 0.62, cx + hw * 0.35, baseY - h * 0.48);
    cairo_curve_to(cr, cx + hw * 0.5, baseY - h * 0.55, cx + hw * 0.6 - s, baseY - h * 0.62, cx + hw * 0.7 - s, baseY - h * 0.72);
    cairo_curve_to(cr, cx + hw * 1.1, baseY - h * 0.4, cx + hw * 1.1, baseY, cx, baseY);
    cairo_close_path(cr);
}

void flowerPath(cairo_t* cr, double cx, double cy, double r, int petals, double turn) {
    // Petal centres sit at 0.58 r, so with this radius the petals reach exactly r. The circles
    // overlap and all run the same way, which fills them solid under the winding rule.
    double pr = r * 0.42;
    for (int i = 0; i < petals; ++i) {
        double a = turn - kPi / 2 + i * 2 * kPi / petals;
        circlePath(cr, cx + (r - pr) * std::cos(a), cy + (r - pr) * std::sin(a), pr);
    }
}

// The gradient is sized from the path's extents, so the whole path must be built before the call.
// A 100 x 100 shape gets its highlight around (35, 30) and darkens out to a circle of radius 75
// around (45, 45).
void glossFill(cairo_t* cr, const Rgb& base, double lw) {
    double x0, y0, x1, y1;
    cairo_path_extents(cr, &x0, &y0, &x1, &y1);
    double w = x1 - x0, h = y1 - y0;
    double r = std::max(w, h);
    cairo_pattern_t* g = cairo_pattern_create_radial(x0 + w * 0.35, y0 + h * 0.3, r * 0.05,
                                                     x0 + w * 0.45, y0 + h * 0.45, r * 0.75);
    Rgb hi = lighter(base, 0.45), lo = darker(base, 0.18);
    cairo_pattern_add_color_stop_rgba(g, 0, hi.r, hi.g, hi.b, base.a);
    cairo_pattern_add_color_stop_rgba(g, 0.55, base.r, base.g, base.b, base.a);
    cairo_pattern_add_color_stop_rgba(g, 1, lo.r, lo.g, lo.b, base.a);
    cairo_set_source(cr, g);
    cairo_pattern_destroy(g);
    fillAndOutline(cr, lw);
}

// Strokes at double width first, then fills over the inner half and over the lines between
// sub-paths, leaving lw visible outside. The base should be opaque, or the covered ink shows
// through.
void unionFill(cairo_t* cr, const Rgb& base, double lw) {
    setSource(cr, kOutline);
    cairo_set_line_width(cr, 2 * lw);
    cairo_stroke_preserve(cr);
    glossFill(cr, base, 0);
}

void flatFill(cairo_t* cr, const Rgb& fill, double lw) {
    setSource(cr, fill);
    fillAndOutline(cr, lw);
}

void shine(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha) {
    ellipsePath(cr, cx, cy, rx, ry);
    cairo_set_source_rgba(cr, 1, 1, 1, alpha);
    cairo_fill(cr);
}

void inkStroke(cairo_t* cr, double width) {
    setSource(cr, kOutline);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void rimmedStroke(cairo_t* cr, const Rgb& inner, double width, double rim) {
    setSource(cr, kOutline);
    cairo_set_line_width(cr, width + 2 * rim);
    cairo_stroke_preserve(cr);
    setSource(cr, inner);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// The pupil has radius 0.6 r, so it stays within the white as long as the length of (lookX, lookY)
// is at most 0.4.
void eye(cairo_t* cr, double cx, double cy, double r, double lookX, double lookY) {
    circlePath(cr, cx, cy, r);
    flatFill(cr, hex(0xffffff), std::max(1.5, r * 0.22));
    circlePath(cr, cx + lookX * r, cy + lookY * r, r * 0.6);
    setSource(cr, kOutline);
    cairo_fill(cr);
    circlePath(cr, cx + lookX * r - r * 0.2, cy + lookY * r - r * 0.22, r * 0.2);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
}

void closedEye(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_path(cr);
    // Negative angles lie above the centre because y runs down, so the lid arches upwards.
    cairo_arc_negative(cr, cx, cy + r * 0.3, r * 0.8, -0.15, -kPi + 0.15);
    setSource(cr, kOutline);
    cairo_set_line_width(cr, std::max(2.0, r * 0.35));
    cairo_stroke(cr);
}

// The curve reaches only three quarters of depth: 20 gives a sag of 15. A negative depth turns the
// mouth down.
void smile(cairo_t* cr, double cx, double cy, double halfWidth, double depth, double lw) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx - halfWidth, cy);
    cairo_curve_to(cr, cx - halfWidth * 0.5, cy + depth, cx + halfWidth * 0.5, cy + depth, cx + halfWidth, cy);
    setSource(cr, kOutline);
    cairo_set_line_width(cr, lw);
    cairo_stroke(cr);
}

void cheek(cairo_t* cr, double cx, double cy, double r) {
    ellipsePath(cr, cx, cy, r, r * 0.65);
    cairo_set_source_rgba(cr, 1.0, 0.45, 0.55, 0.55);
    cairo_fill(cr);
}

void glow(cairo_t* cr, double cx, double cy, double r, const Rgb& c, double alpha) {
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, alpha);
    cairo_pattern_add_color_stop_rgba(g, 0.5, c.r, c.g, c.b, alpha * 0.45);
    // Fading to 0 at r hides the edge of the circle.
    cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, g);
    cairo_pattern_destroy(g);
    circlePath(cr, cx, cy, r);
    cairo_fill(cr);
}

}  // namespace assetgen::design
