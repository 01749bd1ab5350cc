/*
 * Paints pieces of a cartoon landscape and side-view cars onto the caller's cairo context, with y
 * growing downward. Inner measures are fractions of the given height, radius or length, so a piece
 * scales as a whole while its outline width is chosen separately. Later shapes cover earlier ones,
 * so the order of the drawing steps is the depth order. Random variation comes from a Dice made
 * from the caller's seed. The hill outline and the car measures each come from one shared
 * function, so callers can place things against them without repeating the numbers.
 */
#include "front/Scenery.h"

#include "front/Icons.h"

#include <cmath>

namespace assetgen::front {

using namespace palette;

// The rectangle joins whatever path is already on the context, so call this with an empty path.
// cairo_set_source holds its own reference, which is why the pattern can be released right after
// the fill.
void skyGradient(cairo_t* cr, double w, double h, const Rgb& top, const Rgb& bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// The glow goes first so the disc covers its middle. The icon is sized by its whole extent, of
// which the disc radius is 0.27, hence the division: r = 62 asks for an icon of about 230.
void bigSun(cairo_t* cr, double cx, double cy, double r, double lw) {
    glow(cr, cx, cy, r * 2.6, hex(0xfff3a0), 0.55);
    iconSun(cr, cx, cy, r / 0.27, lw);
}

void puffyCloud(cairo_t* cr, double x, double y, double w, double h, double lw) {
    cairo_new_path(cr);
    cloudPath(cr, x, y, w, h);
    stickerGradient(cr, kWhite, hex(0xd9ecff), y, y + h, lw);
    shine(cr, x + w * 0.42, y + h * 0.3, w * 0.16, h * 0.1, 0.7);
}

// The two weights add up to 1, so the result stays within amp of topY: topY 470 and amp 40 give
// 430 to 510. The factor 2.3 keeps the second wave out of step with the first, so neighbouring
// hills differ. Pass the same values as to hillBand to stand something on that band; waveLength
// must not be zero.
double hillTop(double x, double topY, double amp, double waveLength, double phase) {
    double t = 2 * kPi * x / waveLength + phase;
    return topY - amp * (0.7 * std::sin(t) + 0.3 * std::sin(2.3 * t + 1.1));
}

void hillBand(cairo_t* cr, double width, double topY, double bottomY, double amp, double waveLength,
              double phase, const Rgb& top, const Rgb& bottom, double lw) {
    cairo_new_path(cr);
    cairo_move_to(cr, -20, bottomY + 20);
    // The outline runs 20 past both sides and the bottom, so its side and bottom edges fall
    // outside the picture. For width 1024 the samples end exactly at 1044; for other widths the
    // last one may stop up to 8 short, still beyond the visible edge.
    for (double x = -20; x <= width + 20; x += 8) cairo_line_to(cr, x, hillTop(x, topY, amp, waveLength, phase));
    cairo_line_to(cr, width + 20, bottomY + 20);
    cairo_close_path(cr);
    stickerGradient(cr, top, bottom, topY - amp, bottomY, lw);
}

void smallFlower(cairo_t* cr, double cx, double cy, double r, const Rgb& petals, double lw) {
    cairo_new_path(cr);
    for (int i = 0; i < 5; ++i) {
        // Five petals, 72 degrees apart, the first pointing up. Their centres lie at 0.55 r and
        // their radius is 0.45 r, so the flower reaches exactly r.
        double a = i * 2 * kPi / 5 - kPi / 2;
        circlePath(cr, cx + r * 0.55 * std::cos(a), cy + r * 0.55 * std::sin(a), r * 0.45);
    }
    stickerFill(cr, petals, lw);
    // No new path is started here: this counts on stickerFill having used up the petals, which
    // would otherwise turn yellow too.
    circlePath(cr, cx, cy, r * 0.3);
    stickerFill(cr, kYellow, lw * 0.6);
}

void grassTuft(cairo_t* cr, double cx, double baseY, double h, double lw) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx - h * 0.5, baseY);
    // Runs from the left foot over three blade tips, at heights h, 1.1 h and 0.9 h, and back to
    // the right foot. The low control points between the tips pull the curve down into notches.
    cairo_curve_to(cr, cx - h * 0.45, baseY - h * 0.5, cx - h * 0.6, baseY - h * 0.8, cx - h * 0.7, baseY - h);
    cairo_curve_to(cr, cx - h * 0.2, baseY - h * 0.7, cx - h * 0.1, baseY - h * 0.5, cx, baseY - h * 1.1);
    cairo_curve_to(cr, cx + h * 0.1, baseY - h * 0.5, cx + h * 0.3, baseY - h * 0.6, cx + h * 0.7, baseY - h * 0.9);
    cairo_curve_to(cr, cx + h * 0.55, baseY - h * 0.6, cx + h * 0.5, baseY - h * 0.3, cx + h * 0.5, baseY);
    cairo_close_path(cr);
    stickerGradient(cr, hex(0x8fe04a), hex(0x46a83a), baseY - h, baseY, lw);
}

void scatterMeadow(cairo_t* cr, uint32_t seed, int count, double x0, double x1, double y0, double y1,
                   double tufts, const std::function<bool(double, double)>& clear) {
    Dice dice(seed);
    const Rgb flowers[] = {kPink, kWhite, kYellow, hex(0xb98cff), kOrange};
    for (int i = 0; i < count; ++i) {
        double x = dice.range(x0, x1), y = dice.range(y0, y1);
        // Kind and size are drawn before the spot is tested, so a rejected spot uses as many dice
        // as a painted one and a changed clear rule does not move the other plants. It also means
        // count is the number of tries, not of plants.
        bool tuft = dice.next() < tufts;
        double size = dice.next();
        // An empty function counts as false here, so without a rule each spot is used; calling it
        // unchecked would throw.
        if (clear && clear(x, y)) continue;
        if (tuft) grassTuft(cr, x, y, 12 + 8 * size, 2.5);
        else smallFlower(cr, x, y, 7 + 5 * size, flowers[i % 5], 2);
    }
}

void cartoonTree(cairo_t* cr, double cx, double baseY, double h, TreeKind kind, double lw, uint32_t seed) {
    Dice dice(seed);
    double trunkW = h * 0.12;
    // The crown's top touches baseY - h: round crowns reach 1.2 radii above their centre,
    // the tall one 2.55 radii.
    double crownR = (kind == TreeKind::Tall) ? h * 0.2 : h * 0.31;
    // Adding lw leaves room for the outline under the requested height. A Tall tree with h 320 and
    // lw 4 has radius 64 and its centre 152.8 above the ground, so the top ball ends at 316.
    double crownY = baseY - h + crownR * (kind == TreeKind::Tall ? 2.55 : 1.2) + lw;
    // Trunk with two small branches into the crown.
    cairo_new_path(cr);
    cairo_move_to(cr, cx - trunkW * 0.7, baseY);
    // The trunk flares at the foot and ends at the crown's centre, where the crown painted
    // afterwards hides its flat top.
    cairo_curve_to(cr, cx - trunkW * 0.45, baseY - h * 0.2, cx - trunkW * 0.5, crownY + crownR * 0.4, cx - trunkW * 0.4, crownY);
    cairo_line_to(cr, cx + trunkW * 0.4, crownY);
    cairo_curve_to(cr, cx + trunkW * 0.5, crownY + crownR * 0.4, cx + trunkW * 0.45, baseY - h * 0.2, cx + trunkW * 0.7, baseY);
    cairo_close_path(cr);
    stickerGradient(cr, hex(0xb8773a), hex(0x8a5426), crownY, baseY, lw);
    // Crown: a cluster of leafy balls merged into one outlined shape.
    cairo_new_path(cr);
    if (kind == TreeKind::Tall) {
        for (int i = 0; i < 4; ++i) {
            // Each pair of balls sits 0.75 radii higher and is 16 percent of crownR smaller than
            // the one below, which gives the tapering shape. The single ball after the loop forms
            // the tip.
            double y = crownY + crownR * 0.6 - i * crownR * 0.75;
            double r = crownR * (1.0 - i * 0.16);
            circlePath(cr, cx - r * 0.35, y, r * 0.75);
            circlePath(cr, cx + r * 0.35, y, r * 0.75);
        }
        circlePath(cr, cx, crownY - crownR * 2.1, crownR * 0.45);
    } else {
        circlePath(cr, cx, crownY - crownR * 0.15, crownR);
        for (int i = 0; i < 7; ++i) {
            // Seven balls from -171 to 171 degrees, 57 apart before the jitter, around a flattened
            // ring that roughens the edge of the central ball.
            double a = -kPi * 0.95 + i * kPi * 1.9 / 6 + dice.range(-0.1, 0.1);
            double r = crownR * dice.range(0.42, 0.55);
            circlePath(cr, cx + std::cos(a) * crownR * 0.78, crownY - crownR * 0.1 + std::sin(a) * crownR * 0.62, r);
        }
    }
    Rgb leafTop = (kind == TreeKind::Tall) ? hex(0x5fd05a) : hex(0x7fdc4a);
    Rgb leafBottom = (kind == TreeKind::Tall) ? hex(0x2f9446) : hex(0x3c9e32);
    stickerGradient(cr, leafTop, leafBottom, crownY - crownR * 1.4, crownY + crownR, lw);
    // Leafy highlights.
    for (int i = 0; i < 3; ++i) {
        // Kept above the crown's centre and mostly to its left, like the shine on the other
        // shapes.
        double x = cx + dice.range(-0.5, 0.2) * crownR, y = crownY + dice.range(-0.9, 0.0) * crownR;
        shine(cr, x, y, crownR * 0.25, crownR * 0.14, 0.35);
    }
    if (kind == TreeKind::Apple) {
        for (int i = 0; i < 6; ++i) {
            // Distances are measured from the central ball's centre. The farthest apple ends at
            // 0.75 + 0.11 = 0.86 radii, inside that ball, so none hangs in the air. These dice
            // come last, so an Apple tree has the same crown as a Round one with the same seed.
            double a = dice.range(0, 2 * kPi), d = dice.range(0.25, 0.75) * crownR;
            double x = cx + std::cos(a) * d, y = crownY - crownR * 0.15 + std::sin(a) * d * 0.8;
            cairo_new_path(cr);
            circlePath(cr, x, y, crownR * 0.11);
            stickerGloss(cr, kRed, lw * 0.6);
        }
    }
}

// x is the left edge of the wall, not the middle, and h includes the roof. The roof sticks out
// 0.12 w on both sides: with x 90 and w 80 it spans 80.4 to 179.6, so leave room for it.
void cottage(cairo_t* cr, double x, double baseY, double w, double h, const Rgb& wall, const Rgb& roof, double lw) {
    double wallH = h * 0.55;
    cairo_new_path(cr);
    cairo_rectangle(cr, x, baseY - wallH, w, wallH);
    stickerGradient(cr, wall, darker(wall, 0.12), baseY - wallH, baseY, lw);
    cairo_new_path(cr);
    // The eaves sit lw below the wall's top, so the roof covers the wall's upper outline.
    cairo_move_to(cr, x - w * 0.12, baseY - wallH + lw);
    cairo_line_to(cr, x + w * 0.5, baseY - h);
    cairo_line_to(cr, x + w * 1.12, baseY - wallH + lw);
    cairo_close_path(cr);
    stickerGradient(cr, lighter(roof, 0.15), roof, baseY - h, baseY - wallH, lw);
    cairo_new_path(cr);
    roundRectPath(cr, x + w * 0.4, baseY - wallH * 0.62, w * 0.22, wallH * 0.62, w * 0.06);
    stickerFill(cr, hex(0x9a5a2c), lw * 0.8);
    roundRectPath(cr, x + w * 0.1, baseY - wallH * 0.75, w * 0.2, wallH * 0.3, w * 0.04);
    roundRectPath(cr, x + w * 0.7, baseY - wallH * 0.75, w * 0.2, wallH * 0.3, w * 0.04);
    stickerFill(cr, hex(0xbfe8ff), lw * 0.8);
}

// Built from the outside in: tyre, tread ring, hub, bolts, cap. The bolts span 0.26 to 0.40 r,
// clear of both the cap (0.13 r) and the hub's edge (0.55 r).
void cartoonWheel(cairo_t* cr, double cx, double cy, double r, const Rgb& hub, double lw) {
    cairo_new_path(cr);
    circlePath(cr, cx, cy, r);
    stickerFill(cr, hex(0x35304a), lw);
    setSource(cr, hex(0x4d4766));
    cairo_set_line_width(cr, r * 0.08);
    cairo_arc(cr, cx, cy, r * 0.84, 0, 2 * kPi);
    cairo_stroke(cr);
    circlePath(cr, cx, cy, r * 0.55);
    stickerGloss(cr, hub, lw * 0.8);
    setSource(cr, kOutline);
    for (int i = 0; i < 5; ++i) {
        double a = i * 2 * kPi / 5 - kPi / 2;
        circlePath(cr, cx + std::cos(a) * r * 0.33, cy + std::sin(a) * r * 0.33, r * 0.07);
    }
    cairo_fill(cr);
    circlePath(cr, cx, cy, r * 0.13);
    stickerFill(cr, lighter(hub, 0.4), lw * 0.6);
    shine(cr, cx - r * 0.35, cy - r * 0.45, r * 0.25, r * 0.12, 0.35);
}

namespace {

struct CarShape {
    double bodyTop;     // top of the lower body, in units of the length above the ground
    double bodyBottom;  // bottom of the lower body
    double cabinFront, cabinRear, cabinTop;
    double wheelR;
    double wheelX;      // wheel centre distance from the middle
};

// The rows fill CarShape by position, so a new or moved field means changing each row. Cabin tops
// must stay above body tops and cabin fronts ahead of cabin rears, since the window maths relies
// on both. Unknown kinds get the Bubble shape.
CarShape shapeOf(CarKind kind) {
    switch (kind) {
        case CarKind::Racer: return {0.25, 0.07, 0.16, -0.2, 0.4, 0.13, 0.31};
        case CarKind::Van: return {0.36, 0.08, 0.34, -0.47, 0.62, 0.13, 0.3};
        case CarKind::Jeep: return {0.36, 0.1, 0.15, -0.36, 0.6, 0.15, 0.3};
        case CarKind::Convertible: return {0.32, 0.08, 0.12, -0.1, 0.46, 0.13, 0.3};
        case CarKind::Bubble:
        default: return {0.32, 0.08, 0.2, -0.3, 0.58, 0.14, 0.3};
    }
}

}  // namespace

// Multiply by the length to get a size: a Bubble 440 long is 0.58 * 440 = 255.2 high. The
// convertible's windscreen, seat back and steering wheel all end at 0.46, and 0.02 is added above
// them.
double cartoonCarHeight(CarKind kind) {
    CarShape s = shapeOf(kind);
    return kind == CarKind::Convertible ? s.cabinTop + 0.02 : s.cabinTop;
}

// Paints body, windows or open seat, extras, lights and then wheels, each over the last. The
// drawing goes slightly past L: the bumpers reach 0.52 L from the middle, and a Jeep's spare tyre
// reaches 0.61 L behind it.
void cartoonCar(cairo_t* cr, double cx, double gy, double L, const CarLook& look, double lw) {
    CarShape s = shapeOf(look.kind);
    // X and Y turn shape fractions into picture positions. With cx 512, gy 628 and L 440, the tail
    // X(-0.5) is 292 and a Bubble's roof Y(0.58) is 372.8.
    auto X = [&](double u) { return cx + u * L; };
    auto Y = [&](double v) { return gy - v * L; };
    Rgb body = look.body;
    double wr = s.wheelR * L;

    // Body and cabin share one outline.
    cairo_new_path(cr);
    double r = (look.kind == CarKind::Jeep || look.kind == CarKind::Van) ? 0.06 * L : 0.1 * L;
    roundRectPath(cr, X(-0.5), Y(s.bodyTop), L, (s.bodyTop - s.bodyBottom) * L, r);
    if (look.kind == CarKind::Convertible) {
        // A windscreen frame only; the seat back shows behind it.
        cairo_new_sub_path(cr);
        cairo_move_to(cr, X(0.02), Y(s.bodyTop - 0.01));
        cairo_line_to(cr, X(0.1), Y(s.cabinTop));
        cairo_line_to(cr, X(0.14), Y(s.cabinTop));
        cairo_line_to(cr, X(0.12), Y(s.bodyTop - 0.01));
        cairo_close_path(cr);
    } else {
        cairo_new_sub_path(cr);
        double slopeF = (look.kind == CarKind::Jeep || look.kind == CarKind::Van) ? 0.05 : 0.14;
        double slopeR = (look.kind == CarKind::Van) ? 0.02 : 0.08;
        // Starts 0.02 below the body's top so the two shapes overlap and leave no gap. For a
        // Bubble the flat part of the roof then runs from -0.18 to 0.02.
        cairo_move_to(cr, X(s.cabinRear), Y(s.bodyTop - 0.02));
        cairo_curve_to(cr, X(s.cabinRear), Y(s.cabinTop - 0.05), X(s.cabinRear + slopeR * 0.3), Y(s.cabinTop),
                       X(s.cabinRear + slopeR + 0.04), Y(s.cabinTop));
        cairo_line_to(cr, X(s.cabinFront - slopeF - 0.04), Y(s.cabinTop));
        cairo_curve_to(cr, X(s.cabinFront - slopeF * 0.5), Y(s.cabinTop), X(s.cabinFront), Y(s.bodyTop + 0.05),
                       X(s.cabinFront + 0.04), Y(s.bodyTop - 0.02));
        cairo_close_path(cr);
    }
    // One gradient spans cabin and body, so the shading does not restart at their join. The
    // pattern must live until stickerFill returns.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, Y(s.cabinTop), 0, Y(s.bodyBottom));
    Rgb a = lighter(body, 0.3), b = body, c = darker(body, 0.22);
    cairo_pattern_add_color_stop_rgb(p, 0, a.r, a.g, a.b);
    cairo_pattern_add_color_stop_rgb(p, 0.55, b.r, b.g, b.b);
    cairo_pattern_add_color_stop_rgb(p, 1, c.r, c.g, c.b);
    stickerFill(cr, p, lw);
    cairo_pattern_destroy(p);

    // Windows.
    if (look.kind != CarKind::Convertible) {
        double inset = 0.035;
        // Must equal the slope used for the cabin outline, or the front window no longer follows
        // the windscreen.
        double slopeF = (look.kind == CarKind::Jeep || look.kind == CarKind::Van) ? 0.05 : 0.14;
        double top = s.cabinTop - inset, bottom = s.bodyTop + 0.01;
        double front = s.cabinFront - inset, rear = s.cabinRear + inset;
        // The pillar between the windows is 0.04 wide, centred a little ahead of the middle. For a
        // Bubble mid is -0.03, giving windows from -0.265 to -0.05 and from -0.01 to 0.165, with
        // the door line right on the pillar.
        double mid = (front + rear) / 2 + 0.02;
        for (int i = 0; i < 2; ++i) {
            double x0 = i == 0 ? rear : mid + 0.02, x1 = i == 0 ? mid - 0.02 : front;
            cairo_new_path(cr);
            cairo_move_to(cr, X(x0), Y(bottom));
            cairo_line_to(cr, X(x0 + (i == 0 ? 0.04 : 0.0)), Y(top));
            cairo_line_to(cr, X(x1 - (i == 1 ? slopeF * 0.8 : 0.0)), Y(top));
            cairo_line_to(cr, X(x1), Y(bottom));
            cairo_close_path(cr);
            stickerGradient(cr, hex(0xe6f7ff), hex(0x8fd3ff), Y(top), Y(bottom), lw * 0.8);
            cairo_save(cr);
            cairo_new_path(cr);
            cairo_move_to(cr, X(x0 + 0.03), Y(bottom));
            cairo_line_to(cr, X(x0 + 0.08), Y(top));
            cairo_line_to(cr, X(x0 + 0.12), Y(top));
            cairo_line_to(cr, X(x0 + 0.07), Y(bottom));
            cairo_close_path(cr);
            setSource(cr, withAlpha(kWhite, 0.6));
            cairo_fill(cr);
            cairo_restore(cr);
        }
    } else {
        // Seat back and steering wheel.
        cairo_new_path(cr);
        // The lower end reaches 0.02 below the body's top, so the seat does not float above it.
        roundRectPath(cr, X(-0.2), Y(s.bodyTop + 0.14), 0.1 * L, 0.16 * L, 0.04 * L);
        stickerFill(cr, hex(0x6b4a8f), lw);
        cairo_new_path(cr);
        cairo_move_to(cr, X(-0.02), Y(s.bodyTop + 0.0));
        cairo_line_to(cr, X(0.0), Y(s.bodyTop + 0.08));
        rimmedStroke(cr, hex(0x55506a), 0.02 * L, lw * 0.6);
        ellipsePath(cr, X(0.0), Y(s.bodyTop + 0.09), 0.015 * L, 0.05 * L);
        setSource(cr, kOutline);
        cairo_set_line_width(cr, lw);
        cairo_stroke(cr);
    }
    if (look.kind == CarKind::Racer) {
        cairo_new_path(cr);
        cairo_move_to(cr, X(-0.46), Y(s.bodyTop - 0.01));
        cairo_line_to(cr, X(-0.5), Y(s.bodyTop + 0.12));
        cairo_line_to(cr, X(-0.34), Y(s.bodyTop + 0.12));
        cairo_line_to(cr, X(-0.36), Y(s.bodyTop - 0.01));
        cairo_close_path(cr);
        stickerFill(cr, darker(body, 0.2), lw);
        // Racing stripe and number disc.
        cairo_new_path(cr);
        // Inset by lw at both ends so the stripe leaves the body's outline visible. The disc and
        // star follow and cover its middle.
        cairo_rectangle(cr, X(-0.5) + lw, Y(s.bodyTop * 0.62), L - 2 * lw, 0.04 * L);
        setSource(cr, withAlpha(kWhite, 0.9));
        cairo_fill(cr);
        circlePath(cr, X(0.02), Y((s.bodyTop + s.bodyBottom) / 2 + 0.01), 0.06 * L);
        stickerFill(cr, kWhite, lw * 0.7);
        starPath(cr, X(0.02), Y((s.bodyTop + s.bodyBottom) / 2 + 0.01), 0.045 * L, 0.02 * L, 5);
        stickerFill(cr, kYellow, lw * 0.4);
    }
    if (look.kind == CarKind::Jeep) {
        // Spare tyre on the back.
        cartoonWheel(cr, X(-0.52), Y(s.bodyTop - 0.03), 0.09 * L, kGrey, lw);
    }
    // Door line and handle.
    setSource(cr, withAlpha(kOutline, 0.55));
    cairo_set_line_width(cr, lw * 0.6);
    cairo_new_path(cr);
    double door = (look.kind == CarKind::Van) ? -0.05 : -0.03;
    cairo_move_to(cr, X(door), Y(s.bodyTop - 0.01));
    cairo_line_to(cr, X(door), Y(s.bodyBottom + 0.06));
    cairo_stroke(cr);
    roundRectPath(cr, X(door + 0.03), Y(s.bodyTop - 0.04), 0.06 * L, 0.018 * L, 0.009 * L);
    stickerFill(cr, lighter(body, 0.5), lw * 0.5);
    // Lights and bumpers.
    ellipsePath(cr, X(0.475), Y(s.bodyTop - 0.06), 0.03 * L, 0.04 * L);
    stickerFill(cr, hex(0xfff27a), lw * 0.7);
    roundRectPath(cr, X(-0.51), Y(s.bodyTop - 0.04), 0.04 * L, 0.06 * L, 0.015 * L);
    stickerFill(cr, kRed, lw * 0.7);
    // Both bumpers go into one path and share one gradient.
    roundRectPath(cr, X(0.42), Y(s.bodyBottom + 0.04), 0.1 * L, 0.05 * L, 0.025 * L);
    roundRectPath(cr, X(-0.52), Y(s.bodyBottom + 0.04), 0.1 * L, 0.05 * L, 0.025 * L);
    stickerGradient(cr, hex(0xf4f4ff), hex(0xa9a9c4), Y(s.bodyBottom + 0.04), Y(s.bodyBottom - 0.01), lw * 0.7);
    shine(cr, X(-0.1), Y(s.bodyTop - 0.03), 0.25 * L, 0.02 * L, 0.45);
    if (look.wheels) {
        // Wheels come last to cover the body's lower edge. The centre is one radius above gy, so
        // the tyre touches the ground: at L 440 a Bubble's radius is 61.6.
        cartoonWheel(cr, X(-s.wheelX), gy - wr, wr, kYellow, lw);
        cartoonWheel(cr, X(s.wheelX), gy - wr, wr, kYellow, lw);
    }
}

}  // namespace assetgen::front
