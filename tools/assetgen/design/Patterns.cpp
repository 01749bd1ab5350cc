// Colouring patterns. Each pattern is drawn once, in car body coordinates (see CarBody.h), and
// shown three ways: as the line-art overlay laid over the body while the pencil is chosen (its
// picture is the body region under the overlay's scale and position, mapped back), as the small
// coloured car on its hint tab, and as the coloured car on its car selection card.
#include "design/CarBody.h"
#include "design/Draw.h"
#include "design/Picture.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace assetgen::design {

namespace {

enum class Mode { Guide, Colour };

// Where overlay p (1..13, picture p + 1) lies on the board: scale, centre, and the largest
// picture that stays inside the car board at that scale.
struct OverlayPlace {
    double sx, sy, x, y;
    int w, h;
};
constexpr OverlayPlace kPlaces[13] = {
    {1.1, 1, 497, 342, 640, 328},    {0.9, 1, 516, 289, 788, 222},   {1.15, 1, 525, 328, 602, 300},
    {1.1, 1, 519, 315, 640, 274},    {1, 1, 517, 363, 708, 370},     {0.98, 1, 512, 382, 732, 408},
    {0.98, 1, 508, 312, 740, 268},   {1.5, 1.32, 508, 355, 484, 268}, {1.3, 1.32, 508, 375, 558, 298},
    {1.3, 1, 517, 365, 544, 374},    {1.2, 1.32, 512, 392, 598, 324}, {0.98, 1, 509, 307, 738, 258},
    {1.2, 1.32, 506, 360, 602, 276},
};

// One region of a pattern: filled with its colour on the cards, outlined on the overlay (with a
// faint hint of the colour so the child sees what goes where).
template <typename PathFn>
void region(cairo_t* cr, Mode mode, const Rgb& colour, PathFn path) {
    cairo_new_path(cr);
    path();
    if (mode == Mode::Colour) {
        glossFill(cr, colour, 6);
    } else {
        Rgb faint = colour;
        faint.a = 0.22;
        setSource(cr, faint);
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, kOutline.r, kOutline.g, kOutline.b, 0.85);
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
    }
}

struct Spot { double x, y, r; };

void drawStripes(cairo_t* cr, Mode m) {
    region(cr, m, hex(0xff3b3b), [&] { roundedRectPath(cr, -20, 250, 780, 44, 0); });
    region(cr, m, hex(0xffd23b), [&] { roundedRectPath(cr, -20, 306, 780, 22, 0); });
}

// Hot-rod flames licking back from the nose: curved tongues whose tips point to the rear.
void drawFlames(cairo_t* cr, Mode m) {
    struct Pt { double u, v; };
    auto flames = [&](double scale, double shift) {
        // Tongue tips and the valleys between them, measured from the nose.
        static const Pt tips[] = {{170, 284}, {120, 352}, {230, 420}};
        static const Pt valleys[] = {{470, 326}, {460, 392}};
        auto P = [&](Pt p) { return Pt{720 - (720 - p.u) * scale + shift, 351 + (p.v - 351) * (0.6 + 0.4 * scale)}; };
        Pt prev = P({722, 258});
        cairo_move_to(cr, prev.u, prev.v);
        for (int i = 0; i < 3; ++i) {
            Pt t = P(tips[i]);
            cairo_curve_to(cr, prev.u - (prev.u - t.u) * 0.4, prev.v - 30, t.u + 90 * scale, t.v - 34, t.u, t.v);
            if (i < 2) {
                Pt v = P(valleys[i]);
                cairo_curve_to(cr, t.u + 120 * scale, t.v + 10, v.u - 60 * scale, v.v - 20, v.u, v.v);
                prev = v;
            } else {
                prev = t;
            }
        }
        Pt end = P({722, 446});
        cairo_curve_to(cr, prev.u + 80 * scale, prev.v + 20, end.u - 120, end.v, end.u, end.v);
        cairo_close_path(cr);
    };
    region(cr, m, hex(0xff5a1a), [&] { flames(1.0, 0); });
    region(cr, m, hex(0xffd22e), [&] { flames(0.55, 0); });
}

void drawStars(cairo_t* cr, Mode m) {
    static const Spot stars[] = {{84, 286, 38}, {214, 300, 30}, {330, 280, 46}, {466, 300, 34},
                                 {614, 284, 40}, {300, 410, 30}, {420, 404, 26}, {361, 120, 22}};
    static const unsigned colours[] = {0xffd02e, 0xff7ab8, 0x39c1ff, 0xffd02e, 0x7ee04a, 0xff9a2e, 0xb57bff, 0xffd02e};
    for (size_t i = 0; i < std::size(stars); ++i) {
        const Spot& s = stars[i];
        region(cr, m, hex(colours[i]), [&] { starPath(cr, s.x, s.y, s.r, s.r * 0.48, 5, 0.12 * (i % 3)); });
    }
}

void drawSpots(cairo_t* cr, Mode m) {
    static const Spot spots[] = {{60, 270, 30},  {160, 250, 20}, {250, 300, 36}, {370, 260, 24},
                                 {460, 320, 38}, {580, 262, 26}, {680, 320, 22}, {330, 410, 26},
                                 {440, 420, 18}, {100, 340, 18}, {361, 90, 12},  {250, 400, 16}};
    static const unsigned colours[] = {0x35c6ff, 0xff5fa8, 0x7ddb3c, 0xffb020, 0xa66bff, 0xff5050};
    for (size_t i = 0; i < std::size(spots); ++i) {
        const Spot& s = spots[i];
        region(cr, m, hex(colours[i % 6]), [&] { circlePath(cr, s.x, s.y, s.r); });
    }
}

void wavePath(cairo_t* cr, double top, double bottom, double amp, double phase) {
    cairo_new_sub_path(cr);
    for (int u = -20; u <= 750; u += 10) {
        double v = top + amp * std::sin(u / 55.0 + phase);
        if (u == -20) cairo_move_to(cr, u, v); else cairo_line_to(cr, u, v);
    }
    for (int u = 750; u >= -20; u -= 10) cairo_line_to(cr, u, bottom + amp * std::sin(u / 55.0 + phase));
    cairo_close_path(cr);
}

void drawWaves(cairo_t* cr, Mode m) {
    region(cr, m, hex(0x2e9bff), [&] { wavePath(cr, 250, 292, 16, 0); });
    region(cr, m, hex(0x3fe0d0), [&] { wavePath(cr, 312, 340, 16, 0); });
    region(cr, m, hex(0x2e9bff), [&] { wavePath(cr, 360, 380, 12, 0); });
}

void drawChecks(cairo_t* cr, Mode m) {
    constexpr double kSide = 36;
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 21; ++col) {
            bool dark = (row + col) % 2 == 0;
            region(cr, m, dark ? hex(0x33304a) : hex(0xffe04a), [&] {
                cairo_rectangle(cr, -10 + col * kSide, 256 + row * kSide, kSide, kSide);
            });
        }
    }
    region(cr, m, hex(0xff4646), [&] { cairo_rectangle(cr, -10, 336, 760, 16); });
}

void drawHearts(cairo_t* cr, Mode m) {
    static const Spot hearts[] = {{80, 290, 34}, {210, 270, 26}, {320, 310, 40}, {460, 270, 28},
                                  {590, 300, 36}, {680, 262, 20}, {420, 400, 26}, {280, 416, 20}};
    static const unsigned colours[] = {0xff3d6e, 0xff8fc0, 0xe0308a};
    for (size_t i = 0; i < std::size(hearts); ++i) {
        const Spot& h = hearts[i];
        region(cr, m, hex(colours[i % 3]), [&] { heartPath(cr, h.x, h.y, h.r); });
    }
}

void drawBolts(cairo_t* cr, Mode m) {
    static const Spot bolts[] = {{110, 300, 120}, {330, 300, 130}, {560, 300, 120}, {450, 410, 60}};
    for (size_t i = 0; i < std::size(bolts); ++i) {
        const Spot& b = bolts[i];
        region(cr, m, hex(i % 2 ? 0x3ab8ff : 0xffd21f), [&] { boltPath(cr, b.x, b.y, b.r * 0.62, b.r); });
    }
}

void drawZigzag(cairo_t* cr, Mode m) {
    auto zig = [&](double top, double height, double amp) {
        cairo_new_sub_path(cr);
        for (int i = 0; i <= 16; ++i) cairo_line_to(cr, -30 + i * 50, top + ((i % 2) ? amp : 0));
        for (int i = 16; i >= 0; --i) cairo_line_to(cr, -30 + i * 50, top + height + ((i % 2) ? amp : 0));
        cairo_close_path(cr);
    };
    region(cr, m, hex(0x9b5cff), [&] { zig(246, 30, 34); });
    region(cr, m, hex(0x3ddc84), [&] { zig(300, 24, 34); });
    region(cr, m, hex(0xff9d2e), [&] { zig(350, 18, 30); });
}

void drawFlowers(cairo_t* cr, Mode m) {
    static const Spot flowers[] = {{90, 290, 44}, {240, 280, 34}, {380, 300, 48}, {540, 276, 36},
                                   {650, 320, 34}, {300, 410, 28}, {450, 410, 24}};
    static const unsigned petals[] = {0xff6fb1, 0xffa62b, 0xa874ff, 0x4cc3ff};
    for (size_t i = 0; i < std::size(flowers); ++i) {
        const Spot& f = flowers[i];
        region(cr, m, hex(petals[i % 4]), [&] { flowerPath(cr, f.x, f.y, f.r, 5, 0.3 * i); });
        region(cr, m, hex(0xffe03a), [&] { circlePath(cr, f.x, f.y, f.r * 0.34); });
    }
}

void drawRainbow(cairo_t* cr, Mode m) {
    static const unsigned bands[] = {0xff4040, 0xff9a2e, 0xffe03a, 0x5fd94a, 0x36a9ff, 0x9b5cff};
    constexpr double kCx = 361, kCy = 520, kWidth = 30;
    for (int i = 0; i < 6; ++i) {
        double outer = 360 - i * kWidth;
        region(cr, m, hex(bands[i]), [&] {
            cairo_new_sub_path(cr);
            cairo_arc(cr, kCx, kCy, outer, kPi, 2 * kPi);
            cairo_arc_negative(cr, kCx, kCy, outer - kWidth, 2 * kPi, kPi);
            cairo_close_path(cr);
        });
    }
}

// Tiger: an orange coat over the lower body with dark wavy stripes from above and below.
void drawTiger(cairo_t* cr, Mode m) {
    region(cr, m, hex(0xffa21c), [&] { cairo_rectangle(cr, -10, 214, 760, 260); });
    for (int i = 0; i < 9; ++i) {
        double u = 30 + i * 80;
        bool fromTop = i % 2 == 0;
        region(cr, m, hex(0x3a2a40), [&] {
            cairo_new_sub_path(cr);
            if (fromTop) {
                cairo_move_to(cr, u - 20, 210);
                cairo_curve_to(cr, u - 18, 250, u + 14, 270, u + 2, 320);
                cairo_curve_to(cr, u + 24, 280, u + 26, 244, u + 20, 210);
            } else {
                cairo_move_to(cr, u - 22, 460);
                cairo_curve_to(cr, u - 26, 410, u + 8, 390, u - 4, 330);
                cairo_curve_to(cr, u + 24, 380, u + 26, 420, u + 20, 460);
            }
            cairo_close_path(cr);
        });
    }
}

void drawDiamonds(cairo_t* cr, Mode m) {
    static const unsigned colours[] = {0x36c2ff, 0xff5fa8, 0xffd23b};
    constexpr double kW = 60, kH = 84, kMid = 300;
    for (int i = 0; i < 13; ++i) {
        double u = 10 + i * kW;
        region(cr, m, hex(colours[i % 3]), [&] {
            cairo_new_sub_path(cr);
            cairo_move_to(cr, u, kMid - kH / 2);
            cairo_line_to(cr, u + kW / 2, kMid);
            cairo_line_to(cr, u, kMid + kH / 2);
            cairo_line_to(cr, u - kW / 2, kMid);
            cairo_close_path(cr);
        });
    }
    region(cr, m, hex(0x7c4dff), [&] { cairo_rectangle(cr, -10, 356, 760, 14); });
}

using PatternFn = void (*)(cairo_t*, Mode);
constexpr PatternFn kPatterns[13] = {drawStripes, drawFlames, drawStars,  drawSpots, drawWaves,
                                     drawChecks,  drawHearts, drawBolts,  drawZigzag, drawFlowers,
                                     drawRainbow, drawTiger,  drawDiamonds};

// Pattern p (1..13) on the paintable panels, in car body coordinates.
void drawPattern(cairo_t* cr, int p, Mode mode) {
    cairo_save(cr);
    clipToPaint(cr);
    kPatterns[p - 1](cr, mode);
    cairo_restore(cr);
}

void drawOverlay(cairo_t* cr, int p) {
    const OverlayPlace& o = kPlaces[p - 1];
    // Picture point (px, py) shows board point (x + (px - w/2)·sx, y + (h/2 - py)·sy).
    cairo_translate(cr, o.w / 2.0, o.h / 2.0);
    cairo_scale(cr, 1 / o.sx, 1 / o.sy);
    cairo_translate(cr, -(o.x - 145), -(646 - o.y));
    drawPattern(cr, p, Mode::Guide);
}

// The whole car (body, pattern p or none, tyres) fitted into w x h.
void drawCarPreview(cairo_t* cr, int w, int h, int p) {
    constexpr double kTyreR = 84, kFullH = kTyreY + kTyreR;
    double s = std::min((w - 4) / double(kBoardWidth), (h - 4) / kFullH);
    cairo_translate(cr, (w - kBoardWidth * s) / 2, (h - kFullH * s) / 2);
    cairo_scale(cr, s, s);
    drawCarBody(cr);
    if (p > 0) {
        drawPattern(cr, p, Mode::Colour);
        drawCarDetails(cr);
        carBodyPath(cr);
        inkStroke(cr, 9);
    }
    drawPreviewTyre(cr, kLeftTyreX, kTyreY, kTyreR);
    drawPreviewTyre(cr, kRightTyreX, kTyreY, kTyreR);
}

// Hint tab frame: a card whose right-most 40 pixels are a pull tab with an arrow.
constexpr int kTabW = 190, kTabH = 130, kEar = 40;
void drawHintFrame(cairo_t* cr) {
    roundedRectPath(cr, kTabW - kEar - 16, 30, kEar + 12, kTabH - 60, 16);
    fillShaded(cr, hex(0xffb02e), hex(0xff7a1a), 30, kTabH - 30, 5);
    cairo_move_to(cr, kTabW - 30, kTabH / 2.0 - 16);
    cairo_line_to(cr, kTabW - 16, kTabH / 2.0);
    cairo_line_to(cr, kTabW - 30, kTabH / 2.0 + 16);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    roundedRectPath(cr, -20, 4, kTabW - kEar + 14, kTabH - 8, 20);
    fillShaded(cr, hex(0xffffff), hex(0xe6f2ff), 4, kTabH - 4, 5);
    roundedRectPath(cr, 0, 14, kTabW - kEar - 6, kTabH - 28, 14);
    cairo_set_source_rgba(cr, 0.2, 0.55, 0.95, 0.5);
    const double dash[] = {10, 8};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
}

}  // namespace

void addPatternPictures(PictureList& out) {
    for (int p = 1; p <= 13; ++p) {
        const OverlayPlace& o = kPlaces[p - 1];
        out.push_back({"Ph1_Pattern_" + std::to_string(p + 1) + ".png", o.w, o.h,
                       [p](cairo_t* cr) { drawOverlay(cr, p); }, "patterns"});
    }
    out.push_back({"PatternHint_Blank.png", kTabW, kTabH, drawHintFrame, "patterns"});
    for (int p = 1; p <= 13; ++p) {
        out.push_back({"Ph1_Pattern_Hint_" + std::to_string(p + 1) + ".png", 104, 76,
                       [p](cairo_t* cr) { drawCarPreview(cr, 104, 76, p); }, "patterns"});
    }
    for (int k = 1; k <= 14; ++k) {
        // 184 x 138 fits the card's inner window (188 x 226), also for card 1, which the car
        // selection screen centres a third of the way up the card.
        out.push_back({"cs_" + std::to_string(k) + ".png", 184, 138,
                       [k](cairo_t* cr) { drawCarPreview(cr, 184, 138, k - 1); }, "cards"});
    }
}

}  // namespace assetgen::design
