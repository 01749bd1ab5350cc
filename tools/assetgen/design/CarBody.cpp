/*
 * Builds the car from fixed cairo outlines and paints it in layers, back to front: wells, body,
 * windows, details. The path functions only append sub-paths, so one set of curves serves filling,
 * clipping and stroking and the edges agree. A pattern is drawn under clipToPaint, after which
 * details and outline go on again because paint covers them.
 */
#include "design/CarBody.h"

#include "design/Draw.h"

#include <cmath>

namespace assetgen::design {

namespace {

// The sill (lowest body line) and the wheel arches. Arch centres sit a little towards the side
// each tyre slides to (left tyre 89..150, right tyre 585..649), so a slid tyre stays in its well.
constexpr double kSill = 450;
constexpr double kArchRx = 96, kArchRy = 112;
constexpr double kLeftArchX = 140, kRightArchX = 596;
constexpr double kBodyOutline = 9;

// Appends one arch from left to right over its top. It needs a current point on the sill, which
// cairo_arc joins to the arc's start by a straight line. The angle d is where the ellipse crosses
// the sill: asin(17 / 112) is about 0.152, so both ends land on y = 450, about 95 pixels either
// side of cx.
void archTo(cairo_t* cr, double cx) {
    double d = std::asin((kTyreY - kSill) / kArchRy);
    cairo_save(cr);
    cairo_translate(cr, cx, kTyreY);
    cairo_scale(cr, kArchRx, kArchRy);
    cairo_arc(cr, 0, 0, 1, kPi + d, 2 * kPi - d);
    cairo_restore(cr);
}

}  // namespace

void carBodyPath(cairo_t* cr) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 44, kSill);
    archTo(cr, kLeftArchX);
    archTo(cr, kRightArchX);
    cairo_line_to(cr, 698, kSill);
    cairo_curve_to(cr, 714, kSill, 720, 440, 720, 420);
    cairo_line_to(cr, 720, 298);
    cairo_curve_to(cr, 720, 250, 712, 232, 688, 226);
    cairo_line_to(cr, 588, 210);
    cairo_curve_to(cr, 545, 150, 505, 62, 458, 36);
    cairo_curve_to(cr, 420, 18, 300, 14, 250, 22);
    cairo_curve_to(cr, 190, 32, 150, 120, 128, 198);
    cairo_line_to(cr, 50, 206);
    cairo_curve_to(cr, 16, 210, 8, 238, 8, 280);
    cairo_line_to(cr, 8, 410);
    cairo_curve_to(cr, 8, 438, 20, kSill, 44, kSill);
    cairo_close_path(cr);
}

void carWindowsPath(cairo_t* cr) {
    // Rear window.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 160, 198);
    cairo_curve_to(cr, 178, 130, 205, 62, 262, 48);
    cairo_curve_to(cr, 290, 42, 320, 40, 346, 40);
    cairo_line_to(cr, 346, 198);
    cairo_close_path(cr);
    // Front window.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 376, 40);
    cairo_curve_to(cr, 400, 40, 430, 44, 450, 56);
    cairo_curve_to(cr, 490, 84, 528, 150, 556, 198);
    cairo_line_to(cr, 376, 198);
    cairo_close_path(cr);
}

// Appends whole ellipses that reach down to y = 579, so both callers here clip near the sill
// first.
void carWellsPath(cairo_t* cr) {
    ellipsePath(cr, kLeftArchX, kTyreY, kArchRx, kArchRy);
    ellipsePath(cr, kRightArchX, kTyreY, kArchRx, kArchRy);
}

void drawCarSilhouette(cairo_t* cr, const Rgb& c) {
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, kBoardWidth, kSill + 2);
    cairo_clip(cr);
    carWellsPath(cr);
    setSource(cr, c);
    cairo_fill(cr);
    cairo_restore(cr);
    carBodyPath(cr);
    // cairo_restore brought back the earlier source, so the colour is set again. The stroke adds
    // 4.5 pixels all round, matching the outlined body.
    setSource(cr, c);
    cairo_set_line_width(cr, kBodyOutline);
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
}

// The clip stays on the context and further clips can only shrink it, so callers wrap this in
// cairo_save and cairo_restore. The arches are already left out by carBodyPath.
void clipToPaint(cairo_t* cr) {
    cairo_new_path(cr);
    carBodyPath(cr);
    cairo_clip(cr);
    // Under even-odd a point in a window lies inside two shapes and drops out, while the rest of
    // the board lies inside one and stays. The result is intersected with the body clip above.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_rectangle(cr, 0, 0, kBoardWidth, kBoardHeight);
    carWindowsPath(cr);
    cairo_clip(cr);
    // Back to winding, or overlapping sub-paths such as flower petals would be filled with holes.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

void drawCarDetails(cairo_t* cr) {
    cairo_save(cr);
    // Door seams and sill line, soft so paint stays the main thing.
    cairo_set_source_rgba(cr, kOutline.r, kOutline.g, kOutline.b, 0.55);
    cairo_set_line_width(cr, 4);
    cairo_new_path(cr);
    cairo_move_to(cr, 361, 210);
    cairo_line_to(cr, 361, 372);
    cairo_move_to(cr, 152, 214);
    cairo_line_to(cr, 152, 300);
    cairo_curve_to(cr, 152, 340, 190, 372, 240, 372);
    cairo_line_to(cr, 480, 372);
    cairo_curve_to(cr, 530, 372, 566, 340, 566, 300);
    cairo_line_to(cr, 566, 214);
    // A single stroke keeps the translucent ink even where the middle seam meets the lower line at
    // (361, 372).
    cairo_stroke(cr);
    // Door handles.
    for (double x : {300.0, 386.0}) {
        roundedRectPath(cr, x, 236, 40, 14, 7);
        flatFill(cr, hex(0xc9d2e0), 4);
    }
    // Side mirror at the foot of the windscreen.
    roundedRectPath(cr, 540, 182, 34, 24, 10);
    glossFill(cr, hex(0xc9d2e0), 5);
    // Headlamp and tail lamp.
    ellipsePath(cr, 704, 266, 14, 24);
    glossFill(cr, hex(0xffe25a), 5);
    roundedRectPath(cr, 10, 232, 22, 44, 10);
    glossFill(cr, hex(0xff5a5a), 5);
    // Bumpers.
    roundedRectPath(cr, 672, 396, 48, 30, 14);
    glossFill(cr, hex(0xb8c2d2), 6);
    roundedRectPath(cr, 7, 392, 40, 30, 14);
    glossFill(cr, hex(0xb8c2d2), 6);
    cairo_restore(cr);
}

void drawCarBody(cairo_t* cr) {
    cairo_save(cr);
    // Wheel wells: only the part above the sill, the rest of the ellipse is under the tyre.
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, kBoardWidth, kSill + 1);
    cairo_clip(cr);
    carWellsPath(cr);
    fillShaded(cr, hex(0x241a30), hex(0x4a3d5e), 350, 450, 0);
    cairo_restore(cr);

    // Body: white with a cool shade towards the bottom.
    carBodyPath(cr);
    // The stop at 0.6 falls at y = 20 + 0.6 * 430 = 278, so nearly all the shading lies below that
    // height.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 20, 0, kSill);
    cairo_pattern_add_color_stop_rgb(g, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(g, 0.6, 0.985, 0.99, 1);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.86, 0.89, 0.95);
    cairo_set_source(cr, g);
    cairo_pattern_destroy(g);
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    // Beltline shine.
    cairo_new_path(cr);
    roundedRectPath(cr, 40, 222, 650, 18, 9);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_fill(cr);
    cairo_restore(cr);
    carBodyPath(cr);
    inkStroke(cr, kBodyOutline);

    // Windows with a glare streak.
    carWindowsPath(cr);
    fillShaded(cr, hex(0xa9d8ff), hex(0xe4f4ff), 40, 200, 0);
    cairo_save(cr);
    carWindowsPath(cr);
    cairo_clip(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, 230, 200);
    cairo_line_to(cr, 300, 30);
    cairo_line_to(cr, 330, 30);
    cairo_line_to(cr, 260, 200);
    cairo_close_path(cr);
    cairo_move_to(cr, 440, 200);
    cairo_line_to(cr, 500, 30);
    cairo_line_to(cr, 560, 30);
    cairo_line_to(cr, 500, 200);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
    cairo_fill(cr);
    cairo_restore(cr);
    // Stroked after the glare clip is gone, as that clip would cut off the outer half of the line.
    carWindowsPath(cr);
    inkStroke(cr, 7);

    drawCarDetails(cr);
    cairo_restore(cr);
}

// Radii and line widths are shares of r, so the look holds at any size: r = 84 gives circles of
// 84, 46.2 and 15.12, painted largest first so that each stays visible.
void drawPreviewTyre(cairo_t* cr, double cx, double cy, double r) {
    circlePath(cr, cx, cy, r);
    glossFill(cr, hex(0x3b3346), r * 0.1);
    circlePath(cr, cx, cy, r * 0.55);
    glossFill(cr, hex(0xd5dbe6), r * 0.08);
    circlePath(cr, cx, cy, r * 0.18);
    flatFill(cr, hex(0x8c94a6), r * 0.06);
}

}  // namespace assetgen::design
