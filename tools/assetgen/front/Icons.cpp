/*
 * Draws each button icon as vector shapes with cairo, painting back to front so that later parts
 * hide the seams of earlier ones. Coordinates are fractions of s added to the centre (cx, cy),
 * with y growing downwards, so an icon scales with its box while the rim follows lw separately. An
 * icon builds a path, then hands it to a sticker helper or to rimmedStroke for painting. Arrows
 * with a curved shaft go through shaftWithHead, which needs their path twice and so takes
 * callbacks. Nothing is kept between calls except what is left set on cr, such as the source
 * colour and line width.
 */
#include "front/Icons.h"

#include <cmath>
#include <functional>

namespace assetgen::front {

using palette::kWhite;

// Strokes the same path twice, wide and dark first, then narrower in the core colour, so the rim
// is what the second stroke leaves uncovered. With width 10 and lw 3 the strokes are 16 and 10
// wide, which shows 3 of rim on each side. The first stroke must preserve the path for the second,
// and the second consumes it, so a caller has to build a new path before calling again.
void rimmedStroke(cairo_t* cr, const Rgb& core, double width, double lw) {
    setSource(cr, kOutline);
    cairo_set_line_width(cr, width + 2 * lw);
    cairo_stroke_preserve(cr);
    setSource(cr, core);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

namespace {

// Polygon in units of s around (cx, cy).
void polygon(cairo_t* cr, double cx, double cy, double s, std::initializer_list<std::pair<double, double>> pts) {
    // Starting a sub-path drops the current point, so the first cairo_line_to acts as a move and
    // no line joins this shape to an earlier one. The existing path is kept, so a caller wanting
    // only this polygon must clear it first.
    cairo_new_sub_path(cr);
    for (auto [x, y] : pts) cairo_line_to(cr, cx + x * s, cy + y * s);
    cairo_close_path(cr);
}

// A small car side view in a box of s, used inside icons.
void tinyCar(cairo_t* cr, double cx, double cy, double s, double lw, const Rgb& body) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 0.5 * s, cy + 0.12 * s);
    cairo_line_to(cr, cx - 0.5 * s, cy - 0.05 * s);
    cairo_curve_to(cr, cx - 0.45 * s, cy - 0.12 * s, cx - 0.3 * s, cy - 0.12 * s, cx - 0.25 * s, cy - 0.14 * s);
    cairo_curve_to(cr, cx - 0.15 * s, cy - 0.38 * s, cx + 0.15 * s, cy - 0.38 * s, cx + 0.2 * s, cy - 0.14 * s);
    cairo_curve_to(cr, cx + 0.4 * s, cy - 0.12 * s, cx + 0.5 * s, cy - 0.08 * s, cx + 0.5 * s, cy + 0.12 * s);
    cairo_close_path(cr);
    stickerFill(cr, body, lw);
    // The wheels come after the body and overlap its lower edge. They reach 0.14 + 0.12 = 0.26 s
    // below cy, which is the figure to use when standing the car on a ground line.
    circlePath(cr, cx - 0.27 * s, cy + 0.14 * s, 0.12 * s);
    circlePath(cr, cx + 0.27 * s, cy + 0.14 * s, 0.12 * s);
    stickerFill(cr, hex(0x3a3350), lw);
}

// A thick white shaft (a stroked path) ending in a filled head, both rimmed: rims first, so
// the head and shaft merge into one outlined arrow.
void shaftWithHead(cairo_t* cr, const std::function<void()>& shaft, const std::function<void()>& head,
                   double width, double lw) {
    // Every stroke or fill here consumes the path, so each callback runs twice and must start with
    // cairo_new_path and give the same shape both times.
    shaft();
    setSource(cr, kOutline);
    cairo_set_line_width(cr, width + 2 * lw);
    cairo_stroke(cr);
    // The outline colour is still set from the shaft's rim. This stroke is centred on the head's
    // edge, so half of its 2 * lw lies inside and is covered by the fill at the end, leaving lw
    // visible outside, the same as along the shaft.
    head();
    cairo_set_line_width(cr, 2 * lw);
    cairo_stroke(cr);
    shaft();
    setSource(cr, kWhite);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    // Filled with the white already set for the shaft's core. Coming last, it covers the part of
    // the head's own rim that would otherwise cut across the joint.
    head();
    cairo_fill(cr);
}

}  // namespace

void iconPlay(cairo_t* cr, double cx, double cy, double s, double lw) {
    cairo_new_path(cr);
    // The triangle's centroid lies at (-0.28 - 0.28 + 0.36) / 3, about -0.07 s, so it is moved
    // right by 0.05 s to look centred.
    polygon(cr, cx + 0.05 * s, cy, s, {{-0.28, -0.36}, {0.36, 0}, {-0.28, 0.36}});
    stickerFill(cr, kWhite, lw);
}

void iconArrow(cairo_t* cr, double cx, double cy, double s, double lw, bool right) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // Only the right-pointing arrow is spelled out; the left one is its mirror image about cx,
    // which works because the origin has been moved to the centre.
    if (!right) cairo_scale(cr, -1, 1);
    cairo_new_path(cr);
    polygon(cr, 0, 0, s, {{-0.4, -0.13}, {0.0, -0.13}, {0.0, -0.36}, {0.42, 0}, {0.0, 0.36}, {0.0, 0.13}, {-0.4, 0.13}});
    // Cairo transforms points as they are added, so the path stays mirrored after the restore
    // while the painting runs in the caller's own coordinates.
    cairo_restore(cr);
    stickerFill(cr, kWhite, lw);
}

void iconPause(cairo_t* cr, double cx, double cy, double s, double lw) {
    cairo_new_path(cr);
    roundRectPath(cr, cx - 0.3 * s, cy - 0.34 * s, 0.2 * s, 0.68 * s, 0.07 * s);
    roundRectPath(cr, cx + 0.1 * s, cy - 0.34 * s, 0.2 * s, 0.68 * s, 0.07 * s);
    stickerFill(cr, kWhite, lw);
}

void iconRestart(cairo_t* cr, double cx, double cy, double s, double lw) {
    double r = 0.27 * s, w = 0.13 * s;
    // With y down, growing angles run clockwise. The arc goes from -63 to 243 degrees, a sweep of
    // 306, which leaves a gap of 54 degrees centred on the top.
    double a0 = -kPi * 0.35, a1 = kPi * 1.35;
    auto head = [&] {
        double ex = cx + r * std::cos(a0), ey = cy + r * std::sin(a0);
        // Arrow head at the arc's start, pointing along the clockwise tangent.
        double tx = -std::sin(a0), ty = std::cos(a0);  // clockwise tangent (y down)
        double nx = std::cos(a0), ny = std::sin(a0);
        double len = 0.24 * s, half = 0.19 * s;
        cairo_new_path(cr);
        // The tip is placed against (tx, ty), so the head points back out of the arc's start and
        // into the gap at the top. The other two corners spread along the radius (nx, ny) to make
        // the base.
        cairo_move_to(cr, ex - tx * len * 0.9, ey - ty * len * 0.9);
        cairo_line_to(cr, ex + nx * half + tx * len * 0.1, ey + ny * half + ty * len * 0.1);
        cairo_line_to(cr, ex - nx * half + tx * len * 0.1, ey - ny * half + ty * len * 0.1);
        cairo_close_path(cr);
    };
    shaftWithHead(cr, [&] {
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, r, a0 + 0.15, a1);
    }, head, w, lw);
}

void iconHome(cairo_t* cr, double cx, double cy, double s, double lw) {
    cairo_new_path(cr);
    // Drawn before the roof, which hides its foot: the chimney ends at -0.14 s, while the roof's
    // slope is already at about -0.16 s or higher across the chimney's width.
    roundRectPath(cr, cx + 0.14 * s, cy - 0.36 * s, 0.12 * s, 0.22 * s, 0.02 * s);  // chimney
    stickerFill(cr, palette::kRed, lw);
    roundRectPath(cr, cx - 0.3 * s, cy - 0.06 * s, 0.6 * s, 0.44 * s, 0.05 * s);
    stickerFill(cr, kWhite, lw);
    // The roof's base at cy lies 0.06 s below the top of the walls, so it covers their rounded
    // upper corners.
    polygon(cr, cx, cy, s, {{-0.44, 0.0}, {0.0, -0.4}, {0.44, 0.0}});
    stickerFill(cr, palette::kRed, lw);
    roundRectPath(cr, cx - 0.08 * s, cy + 0.12 * s, 0.16 * s, 0.26 * s, 0.05 * s);
    stickerFill(cr, palette::kOrange, lw * 0.8);
}

void iconBack(cairo_t* cr, double cx, double cy, double s, double lw) {
    // A U-turn: a shaft from the right curving up and back to an arrow head pointing left.
    double w = 0.14 * s;
    // The arc starts exactly where the upper line ends, at (0.08, -0.14) s, and ends at 0.26 s,
    // the height of the lower line, so the three pieces join smoothly. Changing the radius or the
    // arc's centre means moving both lines.
    auto shaft = [&] {
        cairo_new_path(cr);
        cairo_move_to(cr, cx - 0.1 * s, cy - 0.14 * s);
        cairo_line_to(cr, cx + 0.08 * s, cy - 0.14 * s);
        cairo_arc(cr, cx + 0.08 * s, cy + 0.06 * s, 0.2 * s, -kPi / 2, kPi / 2);
        cairo_line_to(cr, cx - 0.2 * s, cy + 0.26 * s);
    };
    auto head = [&] {
        cairo_new_path(cr);
        // The base stands at x = -0.1 s, where the shaft begins, and its middle, (-0.4 + 0.12) / 2
        // = -0.14 s, is the shaft's height.
        polygon(cr, cx, cy, s, {{-0.42, -0.14}, {-0.1, -0.4}, {-0.1, 0.12}});
    };
    shaftWithHead(cr, shaft, head, w, lw);
}

void iconSun(cairo_t* cr, double cx, double cy, double s, double lw) {
    cairo_new_path(cr);
    for (int i = 0; i < 8; ++i) {
        // Eight rays, 45 degrees apart. Each has its tip at 0.46 s and its base 0.26 s from the
        // centre, just inside the 0.27 s disc painted afterwards, so the rays seem to grow from
        // behind it.
        double a = i * kPi / 4;
        double ca = std::cos(a), sa = std::sin(a);
        cairo_new_sub_path(cr);
        cairo_move_to(cr, cx + 0.46 * s * ca, cy + 0.46 * s * sa);
        cairo_line_to(cr, cx + 0.26 * s * ca - 0.09 * s * sa, cy + 0.26 * s * sa + 0.09 * s * ca);
        cairo_line_to(cr, cx + 0.26 * s * ca + 0.09 * s * sa, cy + 0.26 * s * sa - 0.09 * s * ca);
        cairo_close_path(cr);
    }
    stickerFill(cr, palette::kOrange, lw);
    circlePath(cr, cx, cy, 0.27 * s);
    stickerGloss(cr, palette::kYellow, lw);
    // A happy face.
    setSource(cr, kOutline);
    circlePath(cr, cx - 0.09 * s, cy - 0.04 * s, 0.03 * s);
    circlePath(cr, cx + 0.09 * s, cy - 0.04 * s, 0.03 * s);
    cairo_fill(cr);
    // From 36 to 144 degrees is the lower part of a circle when y points down, which makes a
    // smile. The fill before it emptied the path, so no line runs from the eyes to the mouth.
    cairo_arc(cr, cx, cy + 0.02 * s, 0.11 * s, 0.2 * kPi, 0.8 * kPi);
    cairo_set_line_width(cr, lw * 0.9);
    cairo_stroke(cr);
}

void iconMoon(cairo_t* cr, double cx, double cy, double s, double lw) {
    cairo_new_path(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    // Crescent: outer disc minus an offset disc, as one closed outline.
    double R = 0.34 * s, r = 0.3 * s, ox = 0.17 * s, oy = -0.1 * s;
    // Finds where the two circles cross. The crossings lie at angles a - h and a + h on the outer
    // circle, where a is the direction of the offset. Here d is about 0.197 s and x about 0.164 s,
    // so h is about 61 degrees around a = -30 degrees. The std::min keeps the argument of acos
    // from exceeding 1.
    double d = std::hypot(ox, oy);
    double a = std::atan2(oy, ox);
    double x = (d * d + R * R - r * r) / (2 * d);  // distance to the chord along the offset
    double h = std::acos(std::min(1.0, x / R));
    // Takes the long way round the outer circle, from one crossing to the other, leaving out the
    // side that faces the offset disc.
    cairo_arc(cr, cx - 0.05 * s, cy, R, a + h, a - h + 2 * kPi);
    double bx = cx - 0.05 * s + ox, by = cy + oy;
    double px = cx - 0.05 * s + R * std::cos(a - h), py = cy + R * std::sin(a - h);
    // Both crossings are measured again as angles from the offset disc's centre, so that the inner
    // arc starts and ends on the outer arc's ends.
    double b0 = std::atan2(py - by, px - bx);
    double qx = cx - 0.05 * s + R * std::cos(a + h), qy = cy + R * std::sin(a + h);
    double b1 = std::atan2(qy - by, qx - bx);
    // Running the other way takes the side of the offset disc nearest the moon's centre, which
    // gives the hollow edge. A plain cairo_arc would go round the far side and bulge outwards.
    cairo_arc_negative(cr, bx, by, r, b0, b1);
    cairo_close_path(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    stickerGloss(cr, hex(0xffe36b), lw);
    starPath(cr, cx + 0.28 * s, cy + 0.2 * s, 0.1 * s, 0.045 * s, 5);
    starPath(cr, cx + 0.12 * s, cy + 0.36 * s, 0.065 * s, 0.03 * s, 5);
    stickerFill(cr, kWhite, lw * 0.7);
}

void iconHorn(cairo_t* cr, double cx, double cy, double s, double lw) {
    // Sound waves to the right of the bell.
    for (int i = 0; i < 2; ++i) {
        cairo_new_path(cr);
        cairo_arc(cr, cx + 0.2 * s, cy, (0.2 + 0.12 * i) * s, -0.55, 0.55);
        // Round caps lengthen both strokes of rimmedStroke by half their width, so the wider dark
        // one also wraps the ends of each wave.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        rimmedStroke(cr, kWhite, 0.06 * s, lw * 0.8);
    }
    cairo_new_path(cr);
    polygon(cr, cx, cy, s, {{-0.14, -0.07}, {0.2, -0.26}, {0.2, 0.26}, {-0.14, 0.07}});
    stickerGradient(cr, hex(0xffe27a), hex(0xf0a21a), cy - 0.26 * s, cy + 0.26 * s, lw);
    ellipsePath(cr, cx + 0.2 * s, cy, 0.07 * s, 0.27 * s);
    stickerFill(cr, hex(0xffc93a), lw);
    // The bulb spans -0.45 to -0.11 s and so covers the narrow end of the bell at -0.14 s.
    circlePath(cr, cx - 0.28 * s, cy, 0.17 * s);
    stickerGloss(cr, palette::kRed, lw);
}

void iconCamera(cairo_t* cr, double cx, double cy, double s, double lw) {
    cairo_new_path(cr);
    // The hump reaches down to -0.16 s, 0.04 s below the top of the body, so the body drawn next
    // hides its lower edge.
    roundRectPath(cr, cx - 0.2 * s, cy - 0.32 * s, 0.3 * s, 0.16 * s, 0.04 * s);
    stickerFill(cr, hex(0xdfe4f0), lw);
    roundRectPath(cr, cx - 0.42 * s, cy - 0.2 * s, 0.84 * s, 0.52 * s, 0.1 * s);
    stickerGradient(cr, kWhite, hex(0xd7dcec), cy - 0.2 * s, cy + 0.32 * s, lw);
    // The body spans -0.2 to 0.32 s, so its middle, and the lens's centre, is at 0.06 s.
    circlePath(cr, cx, cy + 0.06 * s, 0.2 * s);
    stickerFill(cr, hex(0x4a4a66), lw);
    circlePath(cr, cx, cy + 0.06 * s, 0.12 * s);
    stickerGloss(cr, palette::kBlue, lw * 0.6);
    shine(cr, cx - 0.04 * s, cy + 0.02 * s, 0.05 * s, 0.035 * s, 0.9);
    roundRectPath(cr, cx + 0.22 * s, cy - 0.13 * s, 0.12 * s, 0.08 * s, 0.02 * s);
    stickerFill(cr, palette::kYellow, lw * 0.6);
}

void iconFlip(cairo_t* cr, double cx, double cy, double s, double lw) {
    // A car under a looping arrow: jump and turn over. The arc runs clockwise over the top
    // and ends in a head along its tangent.
    double r = 0.32 * s, w = 0.1 * s, ay = cy + 0.08 * s;
    // Runs from about 166 to 356 degrees, so the arrow rises on the left, passes over the top and
    // comes down on the right.
    double a0 = kPi * 0.92, a1 = kPi * 1.98;
    double ex = cx + r * std::cos(a1), ey = ay + r * std::sin(a1);
    double tx = -std::sin(a1), ty = std::cos(a1), nx = std::cos(a1), ny = std::sin(a1);
    double len = 0.2 * s, half = 0.15 * s;
    auto head = [&] {
        cairo_new_path(cr);
        // The tip lies forward along the tangent, which is almost straight down at the arc's end;
        // the base sits 0.2 of len behind that end, overlapping the shaft.
        cairo_move_to(cr, ex + tx * len, ey + ty * len);
        cairo_line_to(cr, ex + nx * half - tx * len * 0.2, ey + ny * half - ty * len * 0.2);
        cairo_line_to(cr, ex - nx * half - tx * len * 0.2, ey - ny * half - ty * len * 0.2);
        cairo_close_path(cr);
    };
    shaftWithHead(cr, [&] {
        cairo_new_path(cr);
        cairo_arc(cr, cx, ay, r, a0, a1);
    }, head, w, lw);
    tinyCar(cr, cx - 0.02 * s, cy + 0.2 * s, 0.46 * s, lw * 0.8, palette::kYellow);
}

void iconGear(cairo_t* cr, double cx, double cy, double s, double lw) {
    cairo_new_path(cr);
    const int teeth = 8;
    double ro = 0.44 * s, ri = 0.33 * s;
    cairo_new_sub_path(cr);
    for (int i = 0; i < teeth; ++i) {
        double a = i * 2 * kPi / teeth;
        // Half the spacing between teeth, 22.5 degrees. Each tooth leaves the inner radius at
        // 15.75 degrees before a, is flat on the outer radius from -9 to +9, and returns at
        // +15.75. The straight line to the next tooth forms the valley.
        double t = kPi / teeth;
        cairo_line_to(cr, cx + ri * std::cos(a - t * 0.7), cy + ri * std::sin(a - t * 0.7));
        cairo_line_to(cr, cx + ro * std::cos(a - t * 0.4), cy + ro * std::sin(a - t * 0.4));
        cairo_line_to(cr, cx + ro * std::cos(a + t * 0.4), cy + ro * std::sin(a + t * 0.4));
        cairo_line_to(cr, cx + ri * std::cos(a + t * 0.7), cy + ri * std::sin(a + t * 0.7));
    }
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    // The hole runs against the direction of the teeth, so the nonzero winding rule leaves it
    // empty. Being in the same path, it is painted together with the outer edge.
    cairo_arc_negative(cr, cx, cy, 0.13 * s, 2 * kPi, 0);
    cairo_close_path(cr);
    stickerGradient(cr, kWhite, hex(0xdcdcee), cy - ro, cy + ro, lw);
}

void iconSpeaker(cairo_t* cr, double cx, double cy, double s, double lw, bool on) {
    cairo_new_path(cr);
    polygon(cr, cx, cy, s, {{-0.4, -0.13}, {-0.22, -0.13}, {0.04, -0.36}, {0.04, 0.36}, {-0.22, 0.13}, {-0.4, 0.13}});
    stickerFill(cr, kWhite, lw);
    if (on) {
        for (int i = 0; i < 2; ++i) {
            cairo_new_path(cr);
            // The waves share a centre on the front edge of the cone, with radii of 0.17 and 0.31
            // s, each opening about 46 degrees up and down.
            cairo_arc(cr, cx + 0.04 * s, cy, (0.17 + 0.14 * i) * s, -0.8, 0.8);
            rimmedStroke(cr, kWhite, 0.07 * s, lw * 0.8);
        }
    } else {
        for (int i = 0; i < 2; ++i) {
            cairo_new_path(cr);
            double d = 0.11 * s;
            double x0 = cx + 0.27 * s;
            if (i == 0) { cairo_move_to(cr, x0 - d, cy - d); cairo_line_to(cr, x0 + d, cy + d); }
            else { cairo_move_to(cr, x0 + d, cy - d); cairo_line_to(cr, x0 - d, cy + d); }
            // Each bar is rimmed on its own, so the second one crosses over the first with its
            // dark edges showing.
            rimmedStroke(cr, palette::kRed, 0.08 * s, lw * 0.8);
        }
    }
}

void iconShare(cairo_t* cr, double cx, double cy, double s, double lw) {
    double ax = cx + 0.22 * s, ay = cy - 0.24 * s, bx = cx - 0.22 * s, by = cy, qx = cx + 0.22 * s, qy = cy + 0.24 * s;
    cairo_new_path(cr);
    // The links are painted before the discs, which then cover their ends and the corner at the
    // middle point.
    cairo_move_to(cr, ax, ay);
    cairo_line_to(cr, bx, by);
    cairo_line_to(cr, qx, qy);
    rimmedStroke(cr, kWhite, 0.07 * s, lw);
    circlePath(cr, ax, ay, 0.13 * s);
    circlePath(cr, bx, by, 0.13 * s);
    circlePath(cr, qx, qy, 0.13 * s);
    stickerFill(cr, kWhite, lw);
}

void iconGlobe(cairo_t* cr, double cx, double cy, double s, double lw) {
    double r = 0.4 * s;
    cairo_new_path(cr);
    circlePath(cr, cx, cy, r);
    stickerGloss(cr, hex(0x4fb6ff), lw);
    // Continents, clipped to the globe.
    cairo_save(cr);
    circlePath(cr, cx, cy, r);
    // The land may be drawn loosely past the edge: its first point, (-0.38, -0.2) s, is about 0.43
    // s from the centre, beyond the 0.4 s radius, and the clip trims it.
    cairo_clip(cr);
    setSource(cr, palette::kGreen);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 0.38 * s, cy - 0.2 * s);
    cairo_curve_to(cr, cx - 0.2 * s, cy - 0.35 * s, cx - 0.02 * s, cy - 0.25 * s, cx - 0.06 * s, cy - 0.1 * s);
    cairo_curve_to(cr, cx - 0.1 * s, cy + 0.05 * s, cx - 0.2 * s, cy + 0.0 * s, cx - 0.22 * s, cy + 0.14 * s);
    cairo_curve_to(cr, cx - 0.26 * s, cy + 0.3 * s, cx - 0.4 * s, cy + 0.1 * s, cx - 0.38 * s, cy - 0.2 * s);
    cairo_close_path(cr);
    cairo_move_to(cr, cx + 0.08 * s, cy - 0.36 * s);
    cairo_curve_to(cr, cx + 0.3 * s, cy - 0.34 * s, cx + 0.42 * s, cy - 0.1 * s, cx + 0.3 * s, cy + 0.02 * s);
    cairo_curve_to(cr, cx + 0.2 * s, cy + 0.1 * s, cx + 0.28 * s, cy + 0.3 * s, cx + 0.1 * s, cy + 0.34 * s);
    cairo_curve_to(cr, cx + 0.02 * s, cy + 0.2 * s, cx + 0.12 * s, cy + 0.05 * s, cx + 0.04 * s, cy - 0.08 * s);
    cairo_curve_to(cr, cx - 0.02 * s, cy - 0.2 * s, cx + 0.02 * s, cy - 0.3 * s, cx + 0.08 * s, cy - 0.36 * s);
    cairo_close_path(cr);
    cairo_fill_preserve(cr);
    setSource(cr, kOutline);
    cairo_set_line_width(cr, lw * 0.6);
    cairo_stroke(cr);
    // Meridian and equator lines.
    setSource(cr, withAlpha(kWhite, 0.7));
    cairo_set_line_width(cr, lw * 0.6);
    ellipsePath(cr, cx, cy, r * 0.45, r);
    cairo_stroke(cr);
    cairo_move_to(cr, cx - r, cy);
    cairo_line_to(cr, cx + r, cy);
    cairo_stroke(cr);
    cairo_restore(cr);
    shine(cr, cx - 0.12 * s, cy - 0.2 * s, 0.16 * s, 0.09 * s, 0.6);
    // The land and the lines were painted right up to the radius, so the edge is stroked again on
    // top. This must follow the restore, since the clip would cut off the outer half of the
    // stroke.
    cairo_new_path(cr);
    circlePath(cr, cx, cy, r);
    setSource(cr, kOutline);
    cairo_set_line_width(cr, lw);
    cairo_stroke(cr);
}

void iconTrash(cairo_t* cr, double cx, double cy, double s, double lw) {
    cairo_new_path(cr);
    roundRectPath(cr, cx - 0.1 * s, cy - 0.42 * s, 0.2 * s, 0.12 * s, 0.04 * s);
    stickerFill(cr, kWhite, lw);
    polygon(cr, cx, cy, s, {{-0.28, -0.2}, {0.28, -0.2}, {0.22, 0.42}, {-0.22, 0.42}});
    stickerGradient(cr, kWhite, hex(0xdadbe8), cy - 0.2 * s, cy + 0.42 * s, lw);
    // Painted after the handle and the can, the lid covers the handle's foot and closes the top of
    // the can at -0.2 s.
    roundRectPath(cr, cx - 0.36 * s, cy - 0.33 * s, 0.72 * s, 0.13 * s, 0.05 * s);
    stickerFill(cr, kWhite, lw);
    setSource(cr, kOutline);
    cairo_set_line_width(cr, lw * 0.9);
    for (int i = -1; i <= 1; ++i) {
        // The outer ribs lean inwards, from 0.1 to 0.085 s, to follow the can, which narrows from
        // 0.28 to 0.22 s.
        cairo_move_to(cr, cx + i * 0.1 * s, cy - 0.08 * s);
        cairo_line_to(cr, cx + i * 0.085 * s, cy + 0.32 * s);
    }
    cairo_stroke(cr);
}

void iconCross(cairo_t* cr, double cx, double cy, double s, double lw, const Rgb& fill) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, kPi / 4);
    cairo_new_path(cr);
    // An upright plus turned by 45 degrees. Its arms reach at most (0.42 + 0.1) * 0.707, about
    // 0.37 s, from the centre in x and y, well inside the box.
    roundRectPath(cr, -0.42 * s, -0.1 * s, 0.84 * s, 0.2 * s, 0.08 * s);
    roundRectPath(cr, -0.1 * s, -0.42 * s, 0.2 * s, 0.84 * s, 0.08 * s);
    cairo_restore(cr);
    stickerFill(cr, fill, lw);
}

void iconTick(cairo_t* cr, double cx, double cy, double s, double lw, const Rgb& fill) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 0.32 * s, cy + 0.02 * s);
    cairo_line_to(cr, cx - 0.1 * s, cy + 0.25 * s);
    cairo_line_to(cr, cx + 0.34 * s, cy - 0.26 * s);
    // The tick is an open line, so its thickness comes from the stroke: a core of 0.17 s plus lw
    // on each side.
    rimmedStroke(cr, fill, 0.17 * s, lw);
}

void iconQuestion(cairo_t* cr, double cx, double cy, double s, double lw) {
    drawText(cr, "?", "Comfortaa Bold", s * 0.95, cx, cy, kWhite, lw);
}

void iconGrid(cairo_t* cr, double cx, double cy, double s, double lw) {
    const Rgb colours[4] = {palette::kYellow, palette::kPink, palette::kTeal, palette::kOrange};
    for (int i = 0; i < 4; ++i) {
        // i % 2 picks the column and i / 2 the row, so the colours fill the grid left to right,
        // top row first. Tiles of 0.34 s starting at -0.38 and 0.04 s leave a gap of 0.08 s
        // centred on the icon.
        double x = cx + ((i % 2) ? 0.04 : -0.38) * s;
        double y = cy + ((i / 2) ? 0.04 : -0.38) * s;
        cairo_new_path(cr);
        roundRectPath(cr, x, y, 0.34 * s, 0.34 * s, 0.08 * s);
        stickerFill(cr, kWhite, lw);
        roundRectPath(cr, x + 0.07 * s, y + 0.07 * s, 0.2 * s, 0.2 * s, 0.05 * s);
        setSource(cr, colours[i]);
        cairo_fill(cr);
    }
}

void iconGallery(cairo_t* cr, double cx, double cy, double s, double lw) {
    cairo_new_path(cr);
    roundRectPath(cr, cx - 0.44 * s, cy - 0.34 * s, 0.88 * s, 0.68 * s, 0.06 * s);
    stickerFill(cr, kWhite, lw);
    roundRectPath(cr, cx - 0.36 * s, cy - 0.26 * s, 0.72 * s, 0.5 * s, 0.03 * s);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, cy - 0.26 * s, 0, cy + 0.24 * s);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.55, 0.85, 1.0);
    cairo_pattern_add_color_stop_rgb(p, 0.7, 0.8, 0.95, 1.0);
    // A second stop at the same offset makes a hard edge instead of a blend, the horizon between
    // sky and grass. It lies at -0.26 + 0.7 * 0.5 = 0.09 s below the centre.
    cairo_pattern_add_color_stop_rgb(p, 0.7, 0.45, 0.8, 0.3);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.35, 0.7, 0.25);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // cr holds its own reference to the pattern while it is the source, so this only gives up the
    // one from its creation.
    cairo_pattern_destroy(p);
    // The wheels end at 0.06 + 0.26 * 0.5 = 0.19 s, between the horizon at 0.09 s and the
    // picture's lower edge at 0.24 s, so the car stands on the grass.
    tinyCar(cr, cx, cy + 0.06 * s, 0.5 * s, lw * 0.6, palette::kRed);
}

}  // namespace assetgen::front
