// Stickers 1..24 and lights 25..33. An animated one is a drawing of its phase (0 at frame 1,
// one full loop over its frames), so frame 1 and the base picture are the same drawing and the
// last frame leads smoothly back into the first.
#include "design/Draw.h"
#include "design/Picture.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace assetgen::design {

namespace {

constexpr double kLine = 5;  // outline width of sticker shapes
double wave(double phase, double cycles = 1, double offset = 0) {
    return std::sin(2 * kPi * (phase * cycles + offset));
}

// ---- stickers without frames ---------------------------------------------------------------

void star(cairo_t* cr, double) {
    starPath(cr, 60, 54, 46, 21, 5);
    glossFill(cr, hex(0xffd21f), kLine + 1);
    shine(cr, 48, 38, 8, 5);
}

// The unnamed phase is there only to fit DrawFn, so still and animated stickers can share one
// table.
void heart(cairo_t* cr, double) {
    heartPath(cr, 60, 52, 44);
    glossFill(cr, hex(0xff3d6e), kLine + 1);
    shine(cr, 38, 34, 9, 6);
}

void flame(cairo_t* cr, double) {
    flamePath(cr, 60, 96, 78, 90, 0);
    glossFill(cr, hex(0xff6a1f), kLine);
    // A smaller flame over the first one makes the hot core. fireball animates the last two
    // arguments, which are fixed here.
    flamePath(cr, 60, 92, 42, 52, 0.3);
    glossFill(cr, hex(0xffd93b), 4);
}

void bolt(cairo_t* cr, double) {
    boltPath(cr, 60, 50, 66, 90);
    glossFill(cr, hex(0xffe02e), kLine + 1);
}

// Round racing badge with a digit drawn as thick strokes.
void badge(cairo_t* cr, const Rgb& ring, int digit) {
    circlePath(cr, 60, 50, 45);
    glossFill(cr, ring, kLine + 1);
    // Radius 33 on a disc of 45 leaves a coloured ring 12 wide.
    circlePath(cr, 60, 50, 33);
    flatFill(cr, hex(0xffffff), 4);
    // Clears the current point, since cairo_arc would draw a line from it to the start of the arc.
    cairo_new_path(cr);
    if (digit == 7) {
        cairo_move_to(cr, 46, 32);
        cairo_line_to(cr, 74, 32);
        cairo_line_to(cr, 56, 70);
    } else {
        // The upper bowl ends at (60, 51) and the lower one starts at (60, 49). Cairo joins them
        // with a short line, which forms the waist of the 3 in a single stroke.
        cairo_arc(cr, 60, 40, 11, -kPi * 0.95, kPi * 0.5);
        cairo_arc(cr, 60, 60, 11, -kPi * 0.5, kPi * 0.95);
    }
    rimmedStroke(cr, ring, 8, 3);
}

void smiley(cairo_t* cr, double) {
    circlePath(cr, 60, 50, 44);
    glossFill(cr, hex(0xffd21f), kLine + 1);
    eye(cr, 45, 40, 8);
    eye(cr, 75, 40, 8);
    cheek(cr, 36, 58, 7);
    cheek(cr, 84, 58, 7);
    cairo_new_path(cr);
    cairo_move_to(cr, 40, 60);
    cairo_curve_to(cr, 48, 80, 72, 80, 80, 60);
    // Closing the curve with a straight upper edge turns it into an open mouth that reaches down
    // to y = 75.
    cairo_close_path(cr);
    flatFill(cr, hex(0xe8485f), 4);
}

void flower(cairo_t* cr, double) {
    flowerPath(cr, 60, 50, 44, 6);
    unionFill(cr, hex(0xff6fb1), kLine);
    circlePath(cr, 60, 50, 18);
    glossFill(cr, hex(0xffd21f), 4);
    eye(cr, 54, 47, 3.5);
    eye(cr, 66, 47, 3.5);
    smile(cr, 60, 55, 5, 4, 2.5);
}

// The shape spans 20 * s left to 22 * s right of cx, while the outline keeps its width at any s.
// In the rainbow, cx = 94 and s = 0.85 put the right edge at 112.7, or 117.7 with the outline,
// just inside the 120 wide picture.
void cloud(cairo_t* cr, double cx, double cy, double s) {
    circlePath(cr, cx - 10 * s, cy + 2 * s, 10 * s);
    circlePath(cr, cx + 2 * s, cy - 4 * s, 12 * s);
    circlePath(cr, cx + 13 * s, cy + 3 * s, 9 * s);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, kLine * 2);
    setSource(cr, kOutline);
    // Stroke first, then fill: the white covers the inner half of the 10 wide line and the arcs
    // where the circles overlap. What remains is one outline, 5 wide, around the whole cloud.
    cairo_stroke_preserve(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
}

void rainbow(cairo_t* cr, double) {
    static const unsigned bands[] = {0xff4040, 0xff9a2e, 0xffe03a, 0x5fd94a, 0x36a9ff, 0x9b5cff};
    for (int i = 0; i < 6; ++i) {
        // Six bands of 6.5 take the radius from 50 down to 11, the inner radius of the outline
        // below. Change the number or width of the bands and that 11 must follow.
        double r = 50 - i * 6.5;
        cairo_new_path(cr);
        cairo_arc(cr, 60, 80, r, kPi, 2 * kPi);
        // Running back along the inner radius closes a half ring; angles from kPi to 2 * kPi are
        // the upper half because y points down.
        cairo_arc_negative(cr, 60, 80, r - 6.5, 2 * kPi, kPi);
        cairo_close_path(cr);
        flatFill(cr, hex(bands[i]), 0);
    }
    cairo_new_path(cr);
    cairo_arc(cr, 60, 80, 50, kPi, 2 * kPi);
    cairo_arc_negative(cr, 60, 80, 11, 2 * kPi, kPi);
    cairo_close_path(cr);
    inkStroke(cr, 4);
    // The clouds come last to hide the cut ends of the bands at y = 80.
    cloud(cr, 24, 82, 0.85);
    cloud(cr, 94, 82, 0.85);
}

void crown(cairo_t* cr, double) {
    cairo_new_path(cr);
    cairo_move_to(cr, 18, 82);
    cairo_line_to(cr, 12, 30);
    cairo_line_to(cr, 38, 52);
    cairo_line_to(cr, 60, 18);
    cairo_line_to(cr, 82, 52);
    cairo_line_to(cr, 108, 30);
    cairo_line_to(cr, 102, 82);
    cairo_close_path(cr);
    glossFill(cr, hex(0xffc61f), kLine);
    roundedRectPath(cr, 16, 76, 88, 16, 6);
    glossFill(cr, hex(0xf0a500), 4);
    // Colours share a table of doubles with the coordinates. A double holds a 24-bit whole number
    // exactly, so the cast below gets the same colour back.
    static const double gems[][3] = {{60, 60, 0xff3d6e}, {36, 66, 0x36a9ff}, {84, 66, 0x5fd94a}};
    for (const auto& g : gems) {
        circlePath(cr, g[0], g[1], 7);
        glossFill(cr, hex(static_cast<unsigned>(g[2])), 3);
    }
    for (double x : {12.0, 60.0, 108.0}) {
        // Each ball sits 2 above its crown tip: the middle tip is at y = 18 and the outer ones at
        // 30.
        circlePath(cr, x, x == 60 ? 16 : 28, 6);
        glossFill(cr, hex(0xffffff), 3);
    }
}

void checkeredFlag(cairo_t* cr, double) {
    roundedRectPath(cr, 14, 12, 8, 82, 4);
    glossFill(cr, hex(0xb07a44), 4);
    circlePath(cr, 18, 12, 6);
    glossFill(cr, hex(0xffd21f), 3);
    // Waving cloth: cells follow a sine so the flag ripples.
    auto P = [](double u, double v) { return std::pair{22 + u * 88, 18 + v * 56 + 6 * std::sin(u * 2 * kPi)}; };
    // P maps u and v from 0..1 onto cloth 88 wide and 56 high, shifted by up to 6 up or down. A
    // cell is therefore about 14.7 x 14 before the ripple.
    constexpr int kCols = 6, kRows = 4;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            double u0 = double(c) / kCols, u1 = double(c + 1) / kCols;
            double v0 = double(r) / kRows, v1 = double(r + 1) / kRows;
            cairo_new_path(cr);
            auto [ax, ay] = P(u0, v0);
            cairo_move_to(cr, ax, ay);
            for (int s = 1; s <= 4; ++s) { auto [x, y] = P(u0 + (u1 - u0) * s / 4, v0); cairo_line_to(cr, x, y); }
            // The lower edge is traced backwards so that the cell is a simple outline; running
            // forwards would cross it over like a bow tie.
            for (int s = 4; s >= 0; --s) { auto [x, y] = P(u0 + (u1 - u0) * s / 4, v1); cairo_line_to(cr, x, y); }
            cairo_close_path(cr);
            flatFill(cr, (r + c) % 2 ? hex(0xffffff) : hex(0x2b2b3a), 0);
        }
    }
    cairo_new_path(cr);
    // 24 steps are 6 columns of 4, the same points the cells use, so the outline follows their
    // edges exactly. With other column or step counts, gaps could show along the ripple.
    for (int s = 0; s <= 24; ++s) { auto [x, y] = P(s / 24.0, 0); if (s == 0) cairo_move_to(cr, x, y); else cairo_line_to(cr, x, y); }
    for (int s = 24; s >= 0; --s) { auto [x, y] = P(s / 24.0, 1); cairo_line_to(cr, x, y); }
    cairo_close_path(cr);
    inkStroke(cr, kLine);
}

void bell(cairo_t* cr, double) {
    // The clapper is drawn before the body, which then hides its upper part; only what hangs below
    // y = 84 shows.
    circlePath(cr, 60, 86, 9);
    glossFill(cr, hex(0xd08a00), 4);
    cairo_new_path(cr);
    cairo_move_to(cr, 18, 84);
    cairo_curve_to(cr, 30, 76, 32, 64, 32, 50);
    cairo_curve_to(cr, 32, 26, 46, 16, 60, 16);
    cairo_curve_to(cr, 74, 16, 88, 26, 88, 50);
    cairo_curve_to(cr, 88, 64, 90, 76, 102, 84);
    cairo_close_path(cr);
    glossFill(cr, hex(0xffc61f), kLine);
    // Bow on top.
    ellipsePath(cr, 48, 14, 11, 7);
    ellipsePath(cr, 72, 14, 11, 7);
    glossFill(cr, hex(0xff3d6e), 4);
    circlePath(cr, 60, 14, 6);
    glossFill(cr, hex(0xff3d6e), 4);
    shine(cr, 46, 40, 6, 12, 0.6);
}

void butterfly(cairo_t* cr, double) {
    // Wings are mirrored about x = 60 and drawn before the body, whose width from 54 to 66 covers
    // their inner edges.
    for (int side : {-1, 1}) {
        ellipsePath(cr, 60 + side * 26, 34, 24, 22);
        glossFill(cr, hex(0xa66bff), kLine);
        ellipsePath(cr, 60 + side * 22, 70, 18, 17);
        glossFill(cr, hex(0x36c2ff), kLine);
        circlePath(cr, 60 + side * 28, 32, 8);
        flatFill(cr, hex(0xffd21f), 3);
        circlePath(cr, 60 + side * 22, 72, 5);
        flatFill(cr, hex(0xff6fb1), 3);
    }
    roundedRectPath(cr, 54, 22, 12, 64, 6);
    glossFill(cr, hex(0x5a4370), 4);
    cairo_new_path(cr);
    cairo_move_to(cr, 58, 24);
    cairo_curve_to(cr, 54, 12, 46, 8, 42, 6);
    // A second move_to starts a separate curve, so one stroke inks both feelers without joining
    // them.
    cairo_move_to(cr, 62, 24);
    cairo_curve_to(cr, 66, 12, 74, 8, 78, 6);
    inkStroke(cr, 3);
}

// ---- animated stickers ---------------------------------------------------------------------

void sun(cairo_t* cr, double phase) {
    constexpr int kRays = 12;
    // That is 60 degrees per loop, about 3.2 degrees for each of the 19 frames. The rays are
    // alike, so a whole number of spacings brings back the first picture; any other turn would
    // jump.
    double turn = phase * 4 * kPi / kRays;  // two ray spacings per loop
    cairo_new_path(cr);
    for (int i = 0; i < kRays; ++i) {
        double a = turn + i * 2 * kPi / kRays;
        // Half a ray's base is 8.25 degrees, which leaves gaps of 13.5 between neighbours 30
        // degrees apart. The bases start at radius 30, under the face of radius 31.
        double b = kPi / kRays * 0.55;
        cairo_move_to(cr, 60 + 30 * std::cos(a - b), 50 + 30 * std::sin(a - b));
        cairo_line_to(cr, 60 + 47 * std::cos(a), 50 + 47 * std::sin(a));
        cairo_line_to(cr, 60 + 30 * std::cos(a + b), 50 + 30 * std::sin(a + b));
        cairo_close_path(cr);
    }
    glossFill(cr, hex(0xff9a1f), 4);
    circlePath(cr, 60, 50, 31);
    glossFill(cr, hex(0xffd21f), kLine);
    eye(cr, 50, 44, 5.5);
    eye(cr, 70, 44, 5.5);
    cheek(cr, 43, 56, 5);
    cheek(cr, 77, 56, 5);
    smile(cr, 60, 56, 10, 8, 3.5);
}

void dog(cairo_t* cr, double phase) {
    double ear = 0.25 * wave(phase);
    double bob = 2 * wave(phase, 2);
    // Over the 10 frames this holds for frames 2 to 5; frame 1, and so the base picture, has the
    // mouth closed.
    bool bark = wave(phase) > 0.35;
    // Moves everything drawn from here on and is not undone, which relies on each picture having
    // its own canvas.
    cairo_translate(cr, 0, bob);
    ellipsePath(cr, 60, 52, 33, 31);
    glossFill(cr, hex(0xf0c48a), kLine);
    // Patch over one eye.
    ellipsePath(cr, 72, 42, 13, 12);
    flatFill(cr, hex(0xb0703a), 0);
    // Long floppy ears hanging from the top of the head, swinging.
    for (int side : {-1, 1}) {
        cairo_save(cr);
        cairo_translate(cr, 60 + side * 26, 26);
        // The opposite sign per side swings both tips outward together. The angle runs from -0.05
        // to 0.45 radians around the 0.2 of rest.
        cairo_rotate(cr, -side * (0.2 + ear));
        ellipsePath(cr, side * 3, 24, 11, 27);
        glossFill(cr, hex(0x8a5a32), kLine);
        cairo_restore(cr);
    }
    ellipsePath(cr, 60, 66, 19, 14);
    flatFill(cr, hex(0xfff1dc), 4);
    eye(cr, 48, 44, 6);
    eye(cr, 72, 44, 6);
    ellipsePath(cr, 60, 58, 8, 6);
    glossFill(cr, hex(0x2b1d3a), 0);
    shine(cr, 57, 56, 2.5, 1.5, 0.8);
    if (bark) {
        ellipsePath(cr, 60, 74, 9, 8);
        flatFill(cr, hex(0x8a2038), 3.5);
        ellipsePath(cr, 60, 78, 5, 4);
        flatFill(cr, hex(0xff7a9a), 0);
    } else {
        roundedRectPath(cr, 56, 68, 9, 13, 4.5);
        flatFill(cr, hex(0xff7a9a), 3);
        smile(cr, 60, 66, 9, 6, 3);
    }
}

void sparkle(cairo_t* cr, double cx, double cy, double r) {
    // twinkleStar passes radii that can fall below zero, down to -1.4 for the largest sparkle, so
    // this test also hides a sparkle at its low point.
    if (r < 2) return;
    starPath(cr, cx, cy, r, r * 0.32, 4);
    flatFill(cr, hex(0xfff7b0), 3);
}

void twinkleStar(cairo_t* cr, double phase) {
    double s = 1 + 0.08 * wave(phase);
    starPath(cr, 60, 54, 40 * s, 19 * s, 5);
    glossFill(cr, hex(0xffe23b), kLine);
    eye(cr, 52, 54, 4.5);
    eye(cr, 68, 54, 4.5);
    smile(cr, 60, 62, 6, 5, 3);
    // The three offsets spread the peaks over the loop. At phase 0 the first sparkle has its full
    // radius of 14, while the others come to about 1.5 and 1.4 and are skipped, so the base
    // picture shows just one.
    sparkle(cr, 22, 24, 14 * (0.45 + 0.55 * wave(phase, 1, 0.25)));
    sparkle(cr, 99, 24, 12 * (0.45 + 0.55 * wave(phase, 1, 0.6)));
    sparkle(cr, 98, 80, 11 * (0.45 + 0.55 * wave(phase, 1, 0.9)));
}

void cat(cairo_t* cr, double phase) {
    // About 20 degrees either way, around a pivot near the lower end of the arm.
    double paw = 0.35 * wave(phase);
    // Waving paw behind the head's right side.
    cairo_save(cr);
    cairo_translate(cr, 84, 84);
    cairo_rotate(cr, paw);
    roundedRectPath(cr, -8, -40, 17, 44, 8);
    glossFill(cr, hex(0xffa64a), kLine);
    circlePath(cr, 0.5, -44, 13);
    glossFill(cr, hex(0xffb866), kLine);
    ellipsePath(cr, 0.5, -41, 5.5, 4.5);
    flatFill(cr, hex(0xff8fb0), 0);
    for (int t = -1; t <= 1; ++t) {
        circlePath(cr, 0.5 + t * 5.5, -50 + std::abs(t) * 1.5, 2.4);
        flatFill(cr, hex(0xff8fb0), 0);
    }
    cairo_restore(cr);
    for (int side : {-1, 1}) {
        cairo_new_path(cr);
        cairo_move_to(cr, 50 + side * 26, 40);
        cairo_line_to(cr, 50 + side * 30, 10);
        cairo_line_to(cr, 50 + side * 8, 28);
        cairo_close_path(cr);
        glossFill(cr, hex(0xff9a3a), kLine);
    }
    // The head is centred at 50 rather than 60 to leave room for the paw on the right.
    ellipsePath(cr, 50, 56, 34, 30);
    glossFill(cr, hex(0xffa64a), kLine);
    eye(cr, 38, 50, 6);
    eye(cr, 62, 50, 6);
    starPath(cr, 50, 62, 4, 4, 3, kPi);
    flatFill(cr, hex(0xff6f91), 2);
    smile(cr, 45, 66, 5, 4, 2.5);
    smile(cr, 55, 66, 5, 4, 2.5);
    cairo_new_path(cr);
    for (int side : {-1, 1}) {
        for (int k = -1; k <= 1; k += 2) {
            cairo_move_to(cr, 50 + side * 14, 64 + k * 2);
            // Each pair fans out from a gap of 4 at the face to 12 at the tips.
            cairo_line_to(cr, 50 + side * 32, 62 + k * 6);
        }
    }
    inkStroke(cr, 2);
}

void beatingHeart(cairo_t* cr, double phase) {
    // Two quick beats then a rest, like a real heartbeat.
    double beat = std::max(0.0, wave(phase, 2)) * (phase < 0.5 ? 1.0 : 0.6);
    // Clipping the negative halves keeps the heart at normal size from phase 0.25 to 0.5 and from
    // 0.75 on. The first beat can swell it to 1.14 times and the weaker second one to about 1.08.
    // The shine scales with it, but the face stays put.
    double s = 1 + 0.14 * beat;
    heartPath(cr, 60, 52, 38 * s);
    glossFill(cr, hex(0xff2e63), kLine + 1);
    shine(cr, 60 - 20 * s, 52 - 18 * s, 8 * s, 5 * s);
    eye(cr, 50, 48, 4.5);
    eye(cr, 70, 48, 4.5);
    smile(cr, 60, 58, 6, 5, 3);
}

void bee(cairo_t* cr, double phase) {
    // Two flaps per loop: over the 8 frames the wing height goes 1, 0.725, 0.45, 0.725 and
    // repeats. Using cosine starts the loop with open wings.
    double flap = 0.5 + 0.5 * std::cos(2 * kPi * phase * 2);
    double bob = 3 * wave(phase);
    cairo_translate(cr, 0, bob);
    for (int side : {-1, 1}) {
        cairo_save(cr);
        cairo_translate(cr, 56 + side * 12, 36);
        cairo_scale(cr, 1, 0.45 + 0.55 * flap);
        ellipsePath(cr, side * 4, -13, 13, 16);
        // Restoring keeps the path but drops the squash, so the outline below has an even width
        // however flat the wing is.
        cairo_restore(cr);
        cairo_set_source_rgba(cr, 0.85, 0.95, 1, 0.9);
        cairo_fill_preserve(cr);
        inkStroke(cr, 4);
    }
    ellipsePath(cr, 56, 58, 36, 26);
    glossFill(cr, hex(0xffd21f), kLine);
    cairo_save(cr);
    ellipsePath(cr, 56, 58, 36, 26);
    // The clip trims the stripes, taller than the body, to its curve. It must be restored before
    // the sting and head, which lie outside it.
    cairo_clip(cr);
    for (double x : {44.0, 64.0}) cairo_rectangle(cr, x, 28, 9, 60);
    setSource(cr, kOutline);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, 20, 58);
    cairo_line_to(cr, 10, 62);
    cairo_line_to(cr, 21, 66);
    cairo_close_path(cr);
    flatFill(cr, kOutline, 2);
    circlePath(cr, 96, 52, 16);
    glossFill(cr, hex(0xffd21f), kLine);
    eye(cr, 100, 48, 4.5);
    smile(cr, 98, 58, 5, 4, 2.5);
    cairo_new_path(cr);
    cairo_move_to(cr, 94, 38);
    cairo_curve_to(cr, 94, 28, 100, 24, 106, 22);
    inkStroke(cr, 3);
}

void fireball(cairo_t* cr, double phase) {
    double wob = wave(phase);
    double h = 86 + 5 * wave(phase, 2);
    // Outer and inner flame sway in opposite directions; at phase 0 both are upright. The height
    // varies between 81 and 91 while the face stays still.
    flamePath(cr, 60, 96, 80, h, wob);
    glossFill(cr, hex(0xff4f1f), kLine);
    flamePath(cr, 60, 94, 54, h * 0.66, -wob);
    glossFill(cr, hex(0xffa21f), 4);
    eye(cr, 50, 72, 5);
    eye(cr, 70, 72, 5);
    smile(cr, 60, 80, 6, 5, 3);
}

void duck(cairo_t* cr, double phase) {
    double bob = 3 * wave(phase);
    // True for frames 2 and 6 of the 8, once in each half of the loop.
    bool quack = wave(phase, 2) > 0.3;
    // Water ripple stays still under the bobbing duck.
    cairo_new_path(cr);
    for (int x = 8; x <= 112; x += 4) {
        // Waves are about 50 wide. The phase adds one full turn per loop, so the ripple travels
        // sideways and meets its own start.
        double y = 90 + 2.5 * std::sin(x / 8.0 + phase * 2 * kPi);
        if (x == 8) cairo_move_to(cr, x, y); else cairo_line_to(cr, x, y);
    }
    cairo_set_source_rgb(cr, 0.3, 0.7, 1);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    cairo_translate(cr, 0, bob);
    ellipsePath(cr, 52, 66, 38, 22);
    glossFill(cr, hex(0xffd21f), kLine);
    cairo_new_path(cr);
    cairo_move_to(cr, 36, 60);
    cairo_curve_to(cr, 46, 52, 62, 56, 64, 70);
    inkStroke(cr, 3.5);
    circlePath(cr, 78, 34, 20);
    glossFill(cr, hex(0xffd21f), kLine);
    // Both halves of the bill share the point (94, 40) as a hinge. Opening lifts the upper curve
    // and lowers the lower one by up to 6.
    double open = quack ? 6 : 0;
    cairo_new_path(cr);
    cairo_move_to(cr, 92, 36 - open / 2);
    cairo_curve_to(cr, 104, 30 - open, 112, 34 - open, 114, 38 - open / 2);
    cairo_line_to(cr, 94, 40);
    cairo_close_path(cr);
    glossFill(cr, hex(0xff8a1f), 3.5);
    cairo_new_path(cr);
    cairo_move_to(cr, 92, 42 + open / 2);
    cairo_curve_to(cr, 104, 46 + open, 110, 44 + open, 112, 42 + open / 2);
    cairo_line_to(cr, 94, 40);
    cairo_close_path(cr);
    glossFill(cr, hex(0xff7a1a), 3.5);
    eye(cr, 80, 28, 5);
}

void frog(cairo_t* cr, double phase) {
    double sac = 0.5 - 0.5 * std::cos(2 * kPi * phase);  // throat sac swells and empties
    // Of the 10 frames only frame 9, at phase 0.8, falls inside; frame 10 is at 0.9 and already
    // has open eyes.
    bool blink = phase > 0.75 && phase < 0.9;
    for (int side : {-1, 1}) {
        ellipsePath(cr, 60 + side * 32, 84, 20, 10);
        glossFill(cr, hex(0x3fbf4a), kLine);
    }
    ellipsePath(cr, 60, 60, 44, 30);
    glossFill(cr, hex(0x5ad64f), kLine);
    // Skips the sac while it is empty, which is frame 1 only. At its fullest its lower edge
    // reaches y = 96, close to the picture's bottom at 100.
    if (sac > 0.05) {
        ellipsePath(cr, 60, 76 + 3 * sac, 10 + 14 * sac, 5 + 12 * sac);
        glossFill(cr, hex(0xc9f59a), 4);
    }
    for (int side : {-1, 1}) {
        circlePath(cr, 60 + side * 22, 30, 15);
        glossFill(cr, hex(0x5ad64f), kLine);
        if (blink) closedEye(cr, 60 + side * 22, 30, 7);
        else eye(cr, 60 + side * 22, 30, 8);
    }
    smile(cr, 60, 62, 22, 8, 3.5);
    cheek(cr, 30, 58, 6);
    cheek(cr, 90, 58, 6);
}

void bird(cairo_t* cr, double phase) {
    // Up to about 40 degrees, turned around the shoulder at (52, 58). The wing extends mostly to
    // the left of it, so a positive value lowers the tip.
    double wing = 0.7 * wave(phase);
    bool tweet = wave(phase, 2) > 0.4;
    // The legs come before the body, which covers their upper ends.
    for (double x : {48.0, 64.0}) {
        cairo_new_path(cr);
        cairo_move_to(cr, x, 84);
        cairo_line_to(cr, x, 92);
        cairo_move_to(cr, x - 5, 92);
        cairo_line_to(cr, x + 5, 92);
        rimmedStroke(cr, hex(0xffa21f), 3.5, 2);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, 28, 56);
    // The two tail tips move toward and away from each other, twice per loop.
    cairo_line_to(cr, 10, 42 + 4 * wave(phase, 2));
    cairo_line_to(cr, 14, 60);
    cairo_line_to(cr, 9, 72 - 4 * wave(phase, 2));
    cairo_line_to(cr, 30, 68);
    cairo_close_path(cr);
    glossFill(cr, hex(0x1f7fe0), kLine);
    circlePath(cr, 56, 56, 34);
    glossFill(cr, hex(0x3aa8ff), kLine);
    ellipsePath(cr, 60, 70, 20, 15);
    flatFill(cr, hex(0xbfe6ff), 0);
    cairo_save(cr);
    cairo_translate(cr, 52, 58);
    cairo_rotate(cr, -wing);
    ellipsePath(cr, -12, 0, 17, 10);
    glossFill(cr, hex(0x5ab4ff), kLine);
    cairo_restore(cr);
    double open = tweet ? 5 : 0;
    cairo_new_path(cr);
    cairo_move_to(cr, 86, 44 - open / 2);
    cairo_line_to(cr, 108, 48 - open);
    cairo_line_to(cr, 88, 54);
    cairo_close_path(cr);
    glossFill(cr, hex(0xffa21f), 3.5);
    cairo_new_path(cr);
    cairo_move_to(cr, 88, 54);
    cairo_line_to(cr, 104, 56 + open);
    cairo_line_to(cr, 86, 60 + open / 2);
    cairo_close_path(cr);
    glossFill(cr, hex(0xff8a1f), 3.5);
    eye(cr, 72, 44, 6);
    cheek(cr, 76, 58, 5);
    cairo_new_path(cr);
    cairo_move_to(cr, 50, 24);
    cairo_curve_to(cr, 48, 14, 56, 10, 60, 12);
    inkStroke(cr, 4);
}

// 120 x 80 (the last sticker panel item has only 80 points of room).
void lion(cairo_t* cr, double phase) {
    double shake = 0.08 * wave(phase);
    bool roar = wave(phase) > 0.3;
    cairo_save(cr);
    // Puts the origin at the middle of the picture, so the whole head turns around its own centre
    // and the coordinates below are relative to it.
    cairo_translate(cr, 60, 40);
    cairo_rotate(cr, shake);
    constexpr int kLobes = 12;
    for (int i = 0; i < kLobes; ++i) {
        double a = i * 2 * kPi / kLobes;
        // The lobes reach 33.5 from the centre, leaving 6.5 to the upper and lower edges for the
        // outline. Their centres are about 12.4 apart, less than the diameter of 19, so they
        // overlap into a closed mane.
        circlePath(cr, 24 * std::cos(a), 24 * std::sin(a), 9.5);
    }
    unionFill(cr, hex(0xd9771f), kLine);
    circlePath(cr, 0, 0, 24);
    glossFill(cr, hex(0xffc24a), kLine);
    eye(cr, -10, -6, 5);
    eye(cr, 10, -6, 5);
    starPath(cr, 0, 4, 5, 5, 3, kPi);
    flatFill(cr, hex(0x7a3f1a), 2);
    if (roar) {
        ellipsePath(cr, 0, 15, 8, 7);
        flatFill(cr, hex(0x8a2038), 3);
    } else {
        smile(cr, -4, 11, 4, 3, 2.5);
        smile(cr, 4, 11, 4, 3, 2.5);
    }
    cairo_restore(cr);
}

// ---- lights --------------------------------------------------------------------------------

// A lamp in a chrome bezel; a lit lamp glows and sends out short rays.
// An unlit lamp: its colour faded toward a pale glass grey, not darkened toward black, so an
// "off" frame reads as a lamp at rest on a white or pale car instead of a muddy blot.
Rgb offColour(const Rgb& colour) { return mix(colour, hex(0xdde2ea), 0.62); }

// Shape 1 is a rounded rectangle, 2 a star, 3 a heart and anything else a circle. Glow and rays go
// down first, so the lamp covers their inner parts.
void lamp(cairo_t* cr, int w, int h, const Rgb& colour, bool lit, int shape) {
    double cx = w / 2.0, cy = h / 2.0;
    if (lit) {
        glow(cr, cx, cy, std::min(w, h) / 2.0, lighter(colour, 0.2), 1.0);
        cairo_new_path(cr);
        for (int i = 0; i < 8; ++i) {
            // The extra kPi / 8 places the rays between the main axes. They end at radius 34,
            // within the half width of 36 of a 72 x 72 light.
            double a = i * kPi / 4 + kPi / 8;
            cairo_move_to(cr, cx + 27 * std::cos(a), cy + 27 * std::sin(a));
            cairo_line_to(cr, cx + 34 * std::cos(a), cy + 34 * std::sin(a));
        }
        setSource(cr, lighter(colour, 0.1));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
    Rgb lens = lit ? lighter(colour, 0.15) : offColour(colour);
    // Shared by bezel and lens so both keep the same form. Here r is a nominal size: for shape 1,
    // r = 24 gives 52.8 x 38.4.
    auto lensPath = [&](double r) {
        switch (shape) {
            case 1: roundedRectPath(cr, cx - r * 1.1, cy - r * 0.8, r * 2.2, r * 1.6, r * 0.5); break;
            case 2: starPath(cr, cx, cy + r * 0.08, r * 1.15, r * 0.55, 5); break;
            case 3: heartPath(cr, cx, cy, r * 1.0); break;
            default: circlePath(cr, cx, cy, r);
        }
    };
    // Only the round and rectangular lamps have a bezel, with a lens of size 19 inside it. Star
    // and heart use the full 27 for the lens itself.
    if (shape == 0 || shape == 1) {
        lensPath(shape == 1 ? 24 : 27);
        glossFill(cr, hex(0xc9d2e0), kLine);
    }
    lensPath(shape >= 2 ? 27 : 19);
    glossFill(cr, lens, shape >= 2 ? kLine : 4);
    if (lit) shine(cr, cx - 7, cy - 8, 7, 5, 0.9);
}

void siren(cairo_t* cr, double phase) {
    bool lit = phase < 0.5;
    double cx = 38, cy = 41;
    if (lit) {
        cairo_save(cr);
        for (int i = 0; i < 7; ++i) {
            // Seven rays, 30 degrees apart, fan over the upper half from left to right.
            double a = -kPi + i * kPi / 6;
            cairo_move_to(cr, cx + 27 * std::cos(a), cy + 27 * std::sin(a));
            cairo_line_to(cr, cx + 33 * std::cos(a), cy + 33 * std::sin(a));
        }
        cairo_set_source_rgba(cr, 1, 0.3, 0.2, 0.9);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
        cairo_restore(cr);
        glow(cr, cx, cy, 32, hex(0xff5a3a), 0.8);
    }
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy + 6, 22, kPi, 2 * kPi);
    cairo_line_to(cr, cx + 22, cy + 22);
    cairo_line_to(cr, cx - 22, cy + 22);
    cairo_close_path(cr);
    glossFill(cr, lit ? hex(0xff3b2e) : offColour(hex(0xff3b2e)), kLine);
    if (lit) shine(cr, cx - 9, cy - 4, 5, 8, 0.8);
    // The base starts at y = 61 and covers the lower edge of the dome, which ends at 63.
    roundedRectPath(cr, cx - 30, cy + 20, 60, 14, 6);
    glossFill(cr, hex(0x5a6478), kLine);
}

// Light bar 78 x 56: red and blue lamps that swap brightness over the loop.
void lightBar(cairo_t* cr, double phase) {
    // The two always add up to 1, so one lamp brightens as the other fades; the loop starts with
    // full red.
    double red = 0.5 + 0.5 * std::cos(2 * kPi * phase), blue = 1 - red;
    auto beam = [&](double cx, const Rgb& c, double on) {
        if (on < 0.25) return;
        glow(cr, cx, 30, 21, c, on);
        cairo_new_path(cr);
        for (int i = 0; i < 4; ++i) {
            // The angles run from -2.5 to -0.64 radians, evenly spread around straight up.
            double a = -2.5 + i * (2.5 - 0.64) / 3;
            cairo_move_to(cr, cx + 19 * std::cos(a), 34 + 19 * std::sin(a));
            cairo_line_to(cr, cx + 25 * std::cos(a), 34 + 25 * std::sin(a));
        }
        setSource(cr, {c.r, c.g, c.b, on});
        cairo_set_line_width(cr, 3.5);
        cairo_stroke(cr);
    };
    // Order matters: glow and rays, then the bar, then the domes standing on it, and the white
    // block between them last.
    beam(23, hex(0xff4a3a), red);
    beam(55, hex(0x3a8cff), blue);
    roundedRectPath(cr, 6, 36, 66, 14, 6);
    glossFill(cr, hex(0x5a6478), 4);
    auto dome = [&](double cx, const Rgb& c, double on) {
        cairo_new_path(cr);
        cairo_arc(cr, cx, 37, 15, kPi, 2 * kPi);
        cairo_close_path(cr);
        // Blends between the resting and the lit colour. Only the brighter dome passes the 0.5
        // test below and gets a shine.
        glossFill(cr, mix(offColour(c), lighter(c, 0.25), on), 4);
        if (on > 0.5) shine(cr, cx - 6, 29, 3.5, 5, 0.85 * on);
    };
    dome(23, hex(0xff3b2e), red);
    dome(55, hex(0x2e7bff), blue);
    roundedRectPath(cr, 34, 27, 10, 12, 3);
    glossFill(cr, hex(0xffffff), 3);
}

// Rotor 240 x 140 seen slightly from above: two blades turning in an ellipse; four frames span
// half a turn, which the two-blade rotor repeats.
void rotor(cairo_t* cr, double phase) {
    constexpr double kCx = 120, kCy = 48, kRx = 112, kRy = 22;
    ellipsePath(cr, kCx, kCy, kRx, kRy);
    cairo_set_source_rgba(cr, 0.8, 0.9, 1, 0.35);
    cairo_fill(cr);
    roundedRectPath(cr, kCx - 7, kCy, 14, 62, 5);
    glossFill(cr, hex(0x8c94a6), kLine);
    cairo_new_path(cr);
    cairo_move_to(cr, kCx - 58, 136);
    cairo_curve_to(cr, kCx - 50, 104, kCx - 30, 100, kCx, 100);
    cairo_curve_to(cr, kCx + 30, 100, kCx + 50, 104, kCx + 58, 136);
    cairo_close_path(cr);
    glossFill(cr, hex(0xff3b3b), kLine);
    // Four frames give 0, 45, 90 and 135 degrees; the next step would be 180, where the blades
    // have swapped places and the picture repeats.
    double a = phase * kPi;
    for (int side : {-1, 1}) {
        // Blade ends follow the ellipse: at 0 degrees they are 112 from the hub, at 90 degrees
        // only 22, which gives the tilted view.
        double ex = kCx + side * kRx * std::cos(a), ey = kCy + side * kRy * std::sin(a);
        double nx = -(ey - kCy), ny = ex - kCx;
        // The normal gives the blade an even width at any angle: 9 to each side at the tip and 5.4
        // at the hub. The length stays at 22 or more with these radii; the lower limit of 1 rules
        // out a division by zero if they shrink.
        double len = std::max(1.0, std::hypot(nx, ny));
        double wdt = 9;
        nx = nx / len * wdt;
        ny = ny / len * wdt;
        cairo_new_path(cr);
        cairo_move_to(cr, kCx + nx * 0.6, kCy + ny * 0.6);
        cairo_line_to(cr, ex + nx, ey + ny);
        cairo_line_to(cr, ex - nx, ey - ny);
        cairo_line_to(cr, kCx - nx * 0.6, kCy - ny * 0.6);
        cairo_close_path(cr);
        glossFill(cr, hex(0x4a5568), 4);
    }
    ellipsePath(cr, kCx, kCy, 14, 9);
    glossFill(cr, hex(0xffd21f), 4);
}

// ---- the table -----------------------------------------------------------------------------

using DrawFn = void (*)(cairo_t*, double);
// Width and height must suit the coordinates fixed in draw, which is not told the size. Being
// plain function pointers, the draw entries let the whole table be constexpr.
struct StickerDef {
    int number;
    int width, height;
    int frames;  // 0: a single picture
    DrawFn draw;
};

// These wrappers fix size, colour and lens shape so that lamp fits DrawFn. With two frames the
// phases are 0 and 0.5: the first is lit, the second unlit.
void light25(cairo_t* cr, double p) { lamp(cr, 72, 72, hex(0xffe03a), p < 0.5, 0); }
void light26(cairo_t* cr, double p) { lamp(cr, 72, 72, hex(0xff9a1f), p < 0.5, 1); }
void light27(cairo_t* cr, double p) { lamp(cr, 72, 72, hex(0xff3b3b), p < 0.5, 0); }
void light28(cairo_t* cr, double p) { lamp(cr, 72, 72, hex(0x3a8cff), p < 0.5, 0); }
void light29(cairo_t* cr, double p) { lamp(cr, 72, 72, hex(0x4cd964), p < 0.5, 2); }
void light30(cairo_t* cr, double p) { lamp(cr, 72, 72, hex(0xff5fa8), p < 0.5, 3); }
void badge7(cairo_t* cr, double) { badge(cr, hex(0xff3b3b), 7); }
void badge3(cairo_t* cr, double) { badge(cr, hex(0x2e8bff), 3); }

// The number goes into the file names, so it must be unique, and it also separates stickers from
// lights at 24. A light needs at least one frame, or it would produce no picture at all.
constexpr StickerDef kStickers[] = {
    {1, 120, 100, 0, star},          {2, 120, 100, 19, sun},        {3, 120, 100, 0, heart},
    {4, 120, 100, 0, flame},         {5, 120, 100, 0, bolt},        {6, 120, 100, 0, badge7},
    {7, 120, 100, 0, smiley},        {8, 120, 100, 0, flower},      {9, 120, 100, 10, dog},
    {10, 120, 100, 8, twinkleStar},  {11, 120, 100, 9, cat},        {12, 120, 100, 10, beatingHeart},
    {13, 120, 100, 0, rainbow},      {14, 120, 100, 8, bee},        {15, 120, 100, 0, crown},
    {16, 120, 100, 0, checkeredFlag}, {17, 120, 100, 8, fireball},  {18, 120, 100, 8, duck},
    {19, 120, 100, 0, bell},         {20, 120, 100, 10, frog},      {21, 120, 100, 0, badge3},
    {22, 120, 100, 0, butterfly},    {23, 120, 100, 8, bird},       {24, 120, 80, 8, lion},
    {25, 72, 72, 2, light25},        {26, 72, 72, 2, light26},      {27, 72, 72, 2, light27},
    {28, 72, 72, 2, light28},        {29, 72, 72, 2, light29},      {30, 72, 72, 2, light30},
    {31, 76, 80, 2, siren},          {32, 78, 56, 11, lightBar},    {33, 240, 140, 4, rotor},
};

}  // namespace

// Adds the base pictures and frames in table order. Sticker 9, with 10 frames, gives
// Ph1_Panel_Sticker_9.png plus _1 to _10, while light 25 gives only _1 and _2.
void addStickerPictures(PictureList& out) {
    for (const StickerDef& s : kStickers) {
        std::string stem = "Ph1_Panel_Sticker_" + std::to_string(s.number);
        // The pictures are drawn later, after this loop has ended, so the lambdas keep their own
        // copies of the function and the phase.
        DrawFn fn = s.draw;
        std::string sheet = s.number <= 24 ? "stickers" : "lights";
        // Lights have no base picture: their frame 1 is the panel, board and stored picture.
        if (s.number <= 24) {
            out.push_back({stem + ".png", s.width, s.height, [fn](cairo_t* cr) { fn(cr, 0); }, sheet});
        }
        for (int k = 1; k <= s.frames; ++k) {
            // Phase stops one step short of 1: ten frames run from 0 to 0.9. Reaching 1 would show
            // the first picture twice in a row when the loop restarts.
            double phase = double(k - 1) / s.frames;
            out.push_back({stem + "_" + std::to_string(k) + ".png", s.width, s.height,
                           [fn, phase](cairo_t* cr) { fn(cr, phase); }, sheet + "-frames"});
        }
    }
}

}  // namespace assetgen::design
