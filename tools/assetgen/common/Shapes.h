// Path helpers every group draws with: circles, ellipses, stars. Each adds a closed sub-path
// to the current path of cr; nothing is stroked or filled.
#pragma once

#include <cairo.h>

namespace assetgen {

void circlePath(cairo_t* cr, double cx, double cy, double r);
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);
// n-pointed star; `turn` in radians, 0 puts a point straight up (image y down).
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int n, double turn = 0);

}  // namespace assetgen
