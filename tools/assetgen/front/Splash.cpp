// The splash: one opaque 1024 x 768 picture of the sunny world with a happy car in the middle,
// the game's name over it (the name is also spoken on the main screen).
#include "front/Picture.h"
#include "front/Scenery.h"

#include <cmath>

namespace assetgen::front {

using namespace palette;

namespace {

// A balloon whose string is tied at (tx, ty).
void balloon(cairo_t* cr, double cx, double cy, double r, const Rgb& c, double lw, double tx, double ty) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy + r * 1.2);
    cairo_curve_to(cr, cx - r * 0.4, cy + r * 2.0, tx + r * 0.5, ty - r * 1.2, tx, ty);
    setSource(cr, kOutline);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    ellipsePath(cr, cx, cy, r, r * 1.15);
    cairo_move_to(cr, cx - r * 0.15, cy + r * 1.25);
    cairo_line_to(cr, cx, cy + r * 1.1);
    cairo_line_to(cr, cx + r * 0.15, cy + r * 1.25);
    cairo_close_path(cr);
    stickerGloss(cr, c, lw);
    shine(cr, cx - r * 0.35, cy - r * 0.45, r * 0.22, r * 0.32, 0.7);
}

void drawSplash(cairo_t* cr) {
    const double W = 1024, H = 768, lw = 4;
    skyGradient(cr, W, H, hex(0x34a2ff), hex(0xd4f4ff));
    // Sunburst behind everything.
    cairo_save(cr);
    cairo_translate(cr, W / 2, 330);
    for (int i = 0; i < 24; ++i) {
        cairo_new_path(cr);
        cairo_move_to(cr, 0, 0);
        cairo_arc(cr, 0, 0, 900, i * kPi / 12, i * kPi / 12 + kPi / 24);
        cairo_close_path(cr);
        setSource(cr, withAlpha(kWhite, 0.12));
        cairo_fill(cr);
    }
    cairo_restore(cr);
    bigSun(cr, 150, 130, 62, lw);
    puffyCloud(cr, 620, 70, 240, 120, lw);
    puffyCloud(cr, 320, 150, 170, 90, lw);
    puffyCloud(cr, 860, 230, 150, 80, lw);
    hillBand(cr, W, 470, H, 40, 700, 0.9, hex(0xa6e3b3), hex(0x86cf98), lw * 0.8);
    hillBand(cr, W, 540, H, 30, 520, 2.6, hex(0x9ee660), hex(0x62bd46), lw);
    cottage(cr, 90, 520, 80, 76, hex(0xfff0c8), hex(0xf2603a), 3);
    cottage(cr, 850, 512, 70, 66, hex(0xe0f4ff), hex(0x7a6cf0), 3);
    // Winding road coming towards us.
    cairo_new_path(cr);
    cairo_move_to(cr, 470, 560);
    cairo_curve_to(cr, 560, 580, 300, 650, 260, H + 10);
    cairo_line_to(cr, 760, H + 10);
    cairo_curve_to(cr, 700, 650, 640, 580, 560, 560);
    cairo_close_path(cr);
    stickerGradient(cr, hex(0xb3adc6), hex(0x8d86a6), 560, H, lw);
    setSource(cr, withAlpha(kWhite, 0.85));
    for (int i = 0; i < 4; ++i) {
        double t = i / 4.0;
        double y = 585 + t * 170, x = 515 + t * (t - 0.2) * 40;
        cairo_new_path(cr);
        roundRectPath(cr, x - 4 - 6 * t, y, 8 + 12 * t, 16 + 14 * t, 5);
        cairo_fill(cr);
    }
    cartoonTree(cr, 110, 700, 300, TreeKind::Round, lw, 21);
    cartoonTree(cr, 930, 705, 320, TreeKind::Apple, lw, 22);
    scatterMeadow(cr, 5, 26, 10, W - 10, 610, H - 12, 0.2, [](double x, double) { return x > 250 && x < 770; });
    Dice dice(6);
    // The star of the show, big and bouncy, with balloons tied to it.
    groundShadow(cr, 512, 626, 230, 24, 0.35);
    // Strings tied to the rear roof corner, drawn under the car so the knot hides behind it.
    balloon(cr, 300, 250, 34, kYellow, lw, 402, 382);
    balloon(cr, 410, 220, 30, kTeal, lw, 404, 382);
    balloon(cr, 350, 290, 40, kPink, lw, 400, 384);
    cartoonCar(cr, 512, 628, 440, {CarKind::Bubble, kRed, true}, 5.5);
    // Confetti stars.
    const Rgb stars[] = {kYellow, kPink, kWhite, kOrange, kTeal};
    for (int i = 0; i < 14; ++i) {
        double x = dice.range(40, W - 40), y = dice.range(40, 440);
        cairo_new_path(cr);
        starPath(cr, x, y, dice.range(10, 18), 6, 5, dice.range(0, 1));
        stickerFill(cr, stars[i % 5], 2.5);
    }
    titleLogo(cr, 560, 118, 118);
}

}  // namespace

void addSplashPictures(PictureList& out) {
    out.push_back({"splash.png", 1024, 768, drawSplash, "screens"});
}

}  // namespace assetgen::front
