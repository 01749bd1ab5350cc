// Tyre looks (160 x 160, the disc fills the square so it matches the wheel circle in the
// levels), their panel items (the same look, smaller) and the tyre hint ring and hand.
#include "design/Draw.h"
#include "design/Picture.h"

#include <cmath>
#include <string>

namespace assetgen::design {

namespace {

constexpr int kTyre = 160;
constexpr int kPanelTyre = 100;

enum class Hub { Bolts, Spokes, Star, Flower, Heart, Face, Swirl, Snowflake, Rings, Wagon };
enum class Tread { Notches, Chunky, WhiteWall };

struct TyreLook {
    unsigned rubber, rim, hubColour;
    Hub hub;
    int count;  // spokes, bolts or petals
    Tread tread;
};

constexpr TyreLook kLooks[14] = {
    {0x3b3346, 0xd5dbe6, 0x8c94a6, Hub::Bolts, 5, Tread::Notches},
    {0x3b3346, 0xff4a4a, 0xffffff, Hub::Spokes, 5, Tread::Notches},
    {0x3b3346, 0x2e8bff, 0xffd21f, Hub::Star, 5, Tread::Notches},
    {0x3b3346, 0xffd21f, 0xff6fb1, Hub::Flower, 6, Tread::Notches},
    {0x3b3346, 0xff8fc8, 0xff2e63, Hub::Heart, 0, Tread::Notches},
    {0x3b3346, 0x4cd964, 0xffd21f, Hub::Face, 0, Tread::Notches},
    {0x3b3346, 0xff9a1f, 0xffffff, Hub::Swirl, 3, Tread::Notches},
    {0x3b3346, 0xa66bff, 0xffffff, Hub::Spokes, 6, Tread::Notches},
    {0x2e2838, 0xffc61f, 0xfff1a0, Hub::Spokes, 10, Tread::Notches},
    {0x7a4a26, 0xe0a060, 0xb87333, Hub::Wagon, 8, Tread::Notches},
    {0x2a2433, 0xff4a4a, 0xffd21f, Hub::Spokes, 5, Tread::Chunky},
    {0x3b3346, 0xffffff, 0xffffff, Hub::Rings, 0, Tread::Notches},
    {0x3b3346, 0x8fe3ff, 0xffffff, Hub::Snowflake, 6, Tread::Notches},
    {0x3b3346, 0x2ec4b6, 0xd5dbe6, Hub::Bolts, 6, Tread::WhiteWall},
};

void spoke(cairo_t* cr, double a, double r0, double r1, double width, const Rgb& c) {
    cairo_new_path(cr);
    cairo_move_to(cr, r0 * std::cos(a), r0 * std::sin(a));
    cairo_line_to(cr, r1 * std::cos(a), r1 * std::sin(a));
    rimmedStroke(cr, c, width, 2.5);
}

// Drawn about the centre, radius 80 at the outline's outer edge.
void drawTyreLook(cairo_t* cr, const TyreLook& t) {
    cairo_translate(cr, 80, 80);
    Rgb rubber = hex(t.rubber), rim = hex(t.rim), hub = hex(t.hubColour);
    circlePath(cr, 0, 0, 77.5);
    glossFill(cr, rubber, 5);
    if (t.tread == Tread::Chunky) {
        for (int i = 0; i < 14; ++i) {
            cairo_save(cr);
            cairo_rotate(cr, i * 2 * kPi / 14);
            roundedRectPath(cr, 62, -9, 12, 18, 4);
            cairo_restore(cr);
        }
        flatFill(cr, lighter(rubber, 0.18), 3);
    } else {
        cairo_new_path(cr);
        for (int i = 0; i < 24; ++i) {
            double a = i * 2 * kPi / 24;
            cairo_move_to(cr, 64 * std::cos(a), 64 * std::sin(a));
            cairo_line_to(cr, 73 * std::cos(a), 73 * std::sin(a));
        }
        setSource(cr, lighter(rubber, 0.2));
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
    }
    // Rubber shine along the upper left.
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, 69, kPi * 1.05, kPi * 1.45);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.3);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    if (t.tread == Tread::WhiteWall) {
        circlePath(cr, 0, 0, 60);
        flatFill(cr, hex(0xffffff), 4);
    }
    double rimR = t.tread == Tread::WhiteWall ? 46 : 52;
    circlePath(cr, 0, 0, rimR);
    glossFill(cr, rim, 5);
    circlePath(cr, 0, 0, rimR - 8);
    cairo_set_source_rgba(cr, kOutline.r, kOutline.g, kOutline.b, 0.25);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);

    switch (t.hub) {
        case Hub::Bolts:
            for (int i = 0; i < t.count; ++i) {
                double a = -kPi / 2 + i * 2 * kPi / t.count;
                circlePath(cr, 24 * std::cos(a), 24 * std::sin(a), 6);
                glossFill(cr, hub, 3);
            }
            circlePath(cr, 0, 0, 12);
            glossFill(cr, lighter(hub, 0.3), 4);
            break;
        case Hub::Spokes:
            for (int i = 0; i < t.count; ++i) {
                double a = -kPi / 2 + i * 2 * kPi / t.count;
                spoke(cr, a, 10, rimR - 8, t.count > 6 ? 5 : 10, hub);
            }
            circlePath(cr, 0, 0, 14);
            glossFill(cr, hub, 4);
            break;
        case Hub::Star:
            starPath(cr, 0, 2, 40, 18, t.count);
            glossFill(cr, hub, 5);
            circlePath(cr, 0, 2, 8);
            flatFill(cr, rim, 3);
            break;
        case Hub::Flower:
            flowerPath(cr, 0, 0, 40, t.count);
            glossFill(cr, hub, 4);
            circlePath(cr, 0, 0, 14);
            glossFill(cr, hex(0xffffff), 4);
            break;
        case Hub::Heart:
            heartPath(cr, 0, 2, 30);
            glossFill(cr, hub, 5);
            shine(cr, -13, -9, 6, 4);
            break;
        case Hub::Face:
            circlePath(cr, 0, 0, 36);
            glossFill(cr, hub, 4);
            eye(cr, -12, -8, 6);
            eye(cr, 12, -8, 6);
            smile(cr, 0, 8, 15, 12, 4);
            break;
        case Hub::Swirl:
            for (int arm = 0; arm < t.count; ++arm) {
                cairo_new_path(cr);
                for (int k = 0; k <= 30; ++k) {
                    double r = 4 + k * 1.3;
                    double a = arm * 2 * kPi / t.count + k * 0.12;
                    if (k == 0) cairo_move_to(cr, r * std::cos(a), r * std::sin(a));
                    else cairo_line_to(cr, r * std::cos(a), r * std::sin(a));
                }
                rimmedStroke(cr, hub, 7, 2.5);
            }
            circlePath(cr, 0, 0, 8);
            flatFill(cr, hub, 3);
            break;
        case Hub::Snowflake:
            for (int i = 0; i < t.count; ++i) {
                double a = -kPi / 2 + i * 2 * kPi / t.count;
                spoke(cr, a, 0, 38, 6, hub);
                for (int side : {-1, 1}) {
                    double bx = 24 * std::cos(a), by = 24 * std::sin(a);
                    double ba = a + side * 0.7;
                    cairo_new_path(cr);
                    cairo_move_to(cr, bx, by);
                    cairo_line_to(cr, bx + 12 * std::cos(ba), by + 12 * std::sin(ba));
                    rimmedStroke(cr, hub, 5, 2);
                }
            }
            circlePath(cr, 0, 0, 8);
            flatFill(cr, hub, 3);
            break;
        case Hub::Rings: {
            static const unsigned bands[] = {0xff4040, 0xff9a2e, 0xffe03a, 0x5fd94a, 0x36a9ff, 0x9b5cff};
            for (int i = 0; i < 6; ++i) {
                circlePath(cr, 0, 0, rimR - 2 - i * 7.5);
                flatFill(cr, hex(bands[i]), i == 0 ? 0 : 2);
            }
            circlePath(cr, 0, 0, 6);
            flatFill(cr, hex(0xffffff), 3);
            break;
        }
        case Hub::Wagon:
            for (int i = 0; i < t.count; ++i) spoke(cr, i * 2 * kPi / t.count, 8, rimR - 6, 8, hub);
            circlePath(cr, 0, 0, 15);
            glossFill(cr, hex(0x8a5a32), 4);
            circlePath(cr, 0, 0, 5);
            flatFill(cr, hex(0x5a6478), 2);
            break;
    }
}

// Ring the size of a shown tyre (160 x 200 points), pulsing over the left tyre.
constexpr int kRingW = 176, kRingH = 216;
void drawHintRing(cairo_t* cr) {
    ellipsePath(cr, kRingW / 2.0, kRingH / 2.0, kRingW / 2.0 - 8, kRingH / 2.0 - 8);
    setSource(cr, kOutline);
    cairo_set_line_width(cr, 14);
    cairo_stroke_preserve(cr);
    cairo_set_source_rgb(cr, 1, 0.86, 0.2);
    cairo_set_line_width(cr, 8);
    cairo_stroke_preserve(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
    const double dash[] = {16, 22};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

// A pointing hand, tilted so the wrist comes in from the lower right: the index finger points
// up with its tip at the top centre of the picture (the anchor placed on the tyre), the thumb
// stands off the left of the palm and the other three fingers are curled under, their
// knuckles showing. Two thin rings round the tip show the tap.
constexpr int kHandW = 150, kHandH = 112;
constexpr double kHandTilt = 24.0 * kPi / 180.0;  // from upright, wrist to the right
constexpr double kTipY = 5.0;                      // the fingertip's top edge

// A rounded stroke from (x0, y0) to (x1, y1), `w` wide: one finger.
void capsulePath(cairo_t* cr, double x0, double y0, double x1, double y1, double w) {
    double a = std::atan2(y1 - y0, x1 - x0);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x1, y1, w / 2, a - kPi / 2, a + kPi / 2);
    cairo_arc(cr, x0, y0, w / 2, a + kPi / 2, a + 3 * kPi / 2);
    cairo_close_path(cr);
}

void drawHand(cairo_t* cr) {
    Rgb skin = hex(0xffd3b0);
    Rgb crease = darker(skin, 0.28);
    double cx = kHandW / 2.0;
    // Tap rings, flat ellipses round the fingertip pad (the finger covers their middle).
    for (int i = 0; i < 2; ++i) {
        // White with a thin dark rim, so they show on a pale hub as well as on the tyre.
        ellipsePath(cr, cx + 2, kTipY + 10, 18 + 11 * i, 5.5 + 4 * i);
        cairo_set_source_rgba(cr, kOutline.r, kOutline.g, kOutline.b, 0.8 - 0.3 * i);
        cairo_set_line_width(cr, 5.5 - i);
        cairo_stroke_preserve(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 1.0 - 0.25 * i);
        cairo_set_line_width(cr, 3 - i);
        cairo_stroke(cr);
    }
    // The hand in its own frame: tip at the origin, wrist straight down, then tilted.
    cairo_save(cr);
    cairo_translate(cr, cx, kTipY);
    cairo_rotate(cr, -kHandTilt);
    cairo_scale(cr, 0.84, 0.84);
    // Sleeve cuff.
    roundedRectPath(cr, -22, 104, 56, 22, 8);
    glossFill(cr, hex(0x3aa8ff), 4);
    // Thumb: off the palm's left side, pointing up and out.
    capsulePath(cr, -10, 92, -27, 60, 19);
    glossFill(cr, skin, 4);
    // Palm with the three curled fingers folded across its front.
    roundedRectPath(cr, -16, 52, 46, 56, 17);
    glossFill(cr, skin, 4);
    for (int k = 0; k < 3; ++k) {
        roundedRectPath(cr, -4, 56 + 14.5 * k, 38, 16, 8);
        glossFill(cr, skin, 3.5);
        // Knuckle crease where each curled finger bends.
        cairo_new_path(cr);
        cairo_arc(cr, 20, 64 + 14.5 * k, 4.5, -kPi / 2, kPi / 2);
        cairo_set_source_rgb(cr, crease.r, crease.g, crease.b);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    // Index finger over the palm, its rounded tip at the origin.
    capsulePath(cr, 0, 11, 0, 66, 22);
    glossFill(cr, skin, 4);
    // Two joint creases and the nail.
    cairo_new_path(cr);
    for (double y : {29.0, 45.0}) {
        cairo_move_to(cr, -5, y);
        cairo_line_to(cr, 5, y);
    }
    cairo_set_source_rgb(cr, crease.r, crease.g, crease.b);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    roundedRectPath(cr, -6, 4, 12, 13, 6);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace

void addTyrePictures(PictureList& out) {
    for (int i = 1; i <= 14; ++i) {
        const TyreLook& t = kLooks[i - 1];
        out.push_back({"Ph1_Tyre_Move_" + std::to_string(i) + ".png", kTyre, kTyre,
                       [&t](cairo_t* cr) { drawTyreLook(cr, t); }, "tyres"});
    }
    for (int i = 1; i <= 14; ++i) {
        const TyreLook& t = kLooks[i - 1];
        out.push_back({"Ph1_panel_tyre_" + std::to_string(i) + ".png", kPanelTyre, kPanelTyre,
                       [&t](cairo_t* cr) {
                           cairo_scale(cr, double(kPanelTyre) / kTyre, double(kPanelTyre) / kTyre);
                           drawTyreLook(cr, t);
                       },
                       "tyres"});
    }
    out.push_back({"Tyre_Hint_circle.png", kRingW, kRingH, drawHintRing, "tyres"});
    out.push_back({"Tyre_Hint_hand.png", kHandW, kHandH, drawHand, "tyres"});
}

}  // namespace assetgen::design
