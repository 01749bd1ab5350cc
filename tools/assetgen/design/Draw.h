// Drawing helpers the design pictures share: shapes as cairo paths, glossy fills with the shared
// outline, colour arithmetic. All coordinates are picture pixels, origin top left, y down.
#pragma once

#include "common/Canvas.h"

#include <cairo.h>

namespace assetgen::design {

constexpr double kPi = 3.14159265358979323846;

Rgb mix(const Rgb& a, const Rgb& b, double t);  // t = 0 gives a, 1 gives b
Rgb lighter(const Rgb& c, double t);            // towards white
Rgb darker(const Rgb& c, double t);             // towards black
void setSource(cairo_t* cr, const Rgb& c);

// Paths (added to the current path; nothing is drawn).
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);
void circlePath(cairo_t* cr, double cx, double cy, double r);
// n-pointed star; `turn` in radians, 0 puts a point straight up.
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int n, double turn = 0);
// Heart whose bounding box is about 2·r wide and 1.9·r high around (cx, cy).
void heartPath(cairo_t* cr, double cx, double cy, double r);
// Lightning bolt in a box of w x h centred at (cx, cy).
void boltPath(cairo_t* cr, double cx, double cy, double w, double h);
// Flame rising from (cx, baseY), `h` high and `w` wide; `wobble` (-1..1) bends the tongues.
void flamePath(cairo_t* cr, double cx, double baseY, double w, double h, double wobble);
// Five-petal flower outline (petal circles around the centre).
void flowerPath(cairo_t* cr, double cx, double cy, double r, int petals, double turn = 0);

// Fills the current path with a soft radial gloss of `base` (lighter towards the upper left),
// then strokes it with the shared outline (width `lw`, 0 for none). The path is consumed.
void glossFill(cairo_t* cr, const Rgb& base, double lw);
// Like glossFill, but the outline is drawn only around the union of the path's overlapping
// sub-paths (petals, mane lobes, cloud puffs), not across them.
void unionFill(cairo_t* cr, const Rgb& base, double lw);
// Flat fill plus outline.
void flatFill(cairo_t* cr, const Rgb& fill, double lw);
// A white shine spot (translucent) at (cx, cy).
void shine(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha = 0.55);
// Strokes (and consumes) the current path in the outline colour.
void inkStroke(cairo_t* cr, double width);
// Stroke of the current path with the outline colour, then a thinner coloured stroke on top:
// a thick line with a dark rim.
void rimmedStroke(cairo_t* cr, const Rgb& inner, double width, double rim);

// Cartoon face parts.
void eye(cairo_t* cr, double cx, double cy, double r, double lookX = 0.15, double lookY = 0.1);
void closedEye(cairo_t* cr, double cx, double cy, double r);
void smile(cairo_t* cr, double cx, double cy, double halfWidth, double depth, double lw);
void cheek(cairo_t* cr, double cx, double cy, double r);

// A soft radial glow of colour c (alpha at the centre `alpha`, 0 at radius r).
void glow(cairo_t* cr, double cx, double cy, double r, const Rgb& c, double alpha);

}  // namespace assetgen::design
