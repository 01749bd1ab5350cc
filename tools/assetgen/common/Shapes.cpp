/*
 * Builds closed outlines from arcs and lines, each begun as a new sub-path so no line joins it to
 * earlier ones.
 */
#include "common/Shapes.h"

#include <cmath>

namespace assetgen {

namespace {
constexpr double kTau = 2 * 3.14159265358979323846;
}

void circlePath(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, kTau);
    cairo_close_path(cr);
}

void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, kTau);
    cairo_close_path(cr);
    // The path survives the restore but the scaling does not, so a later stroke keeps an even
    // width.
    cairo_restore(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int n, double turn) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < 2 * n; ++i) {
        // For n = 5 the corners are 36 degrees apart, outer ones first.
        double a = turn - kTau / 4 + i * kTau / (2 * n);
        double r = (i % 2 == 0) ? outer : inner;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

}  // namespace assetgen
