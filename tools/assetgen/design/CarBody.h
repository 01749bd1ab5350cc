// The one car body every design shares, in the coordinates of Car_Board_Exact.png: 726 x 468
// pixels, origin top left, y down. Board point (x, y) (origin lower left) is picture point
// (x - 145, 646 - y). The saved car keeps picture columns 2..725 and rows 4..467, so the body
// stays inside them; the tyre centres sit on the bottom edge, at (150, 467) and (585, 467).
#pragma once

#include "common/Canvas.h"

#include <cairo.h>

namespace assetgen::design {

constexpr int kBoardWidth = 726;
constexpr int kBoardHeight = 468;
constexpr double kLeftTyreX = 150, kRightTyreX = 585, kTyreY = 467;

// Body outline (wheel arches cut out) as the current path.
void carBodyPath(cairo_t* cr);
// The two side windows as the current path.
void carWindowsPath(cairo_t* cr);
// Wheel wells: the arch openings, drawn dark so that a tyre slid along its range still sits in
// a well.
void carWellsPath(cairo_t* cr);

// The whole white body with windows, wells, lamps and panel lines.
void drawCarBody(cairo_t* cr);
// The body silhouette (body and wells) in one flat colour.
void drawCarSilhouette(cairo_t* cr, const Rgb& c);
// Clip to the paintable panels of the body: the body minus its windows and wells.
void clipToPaint(cairo_t* cr);
// Body panel lines and details drawn over paint (door seam, handle, bumpers, lamps).
void drawCarDetails(cairo_t* cr);
// A simple round tyre for car previews, centred at (cx, cy).
void drawPreviewTyre(cairo_t* cr, double cx, double cy, double r);

}  // namespace assetgen::design
