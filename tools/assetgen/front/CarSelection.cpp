// Car selection (and gallery) background, the page arrows both screens share, and the car
// selection's home and language buttons.
#include "front/Buttons.h"
#include "front/Picture.h"
#include "front/Scenery.h"

#include <cmath>

namespace assetgen::front {

using namespace palette;

namespace {

void bunting(cairo_t* cr, double x0, double x1, double y, double sag, double lw) {
    const Rgb colours[] = {kRed, kYellow, kBlue, kGreen, kPink, kOrange};
    cairo_new_path(cr);
    cairo_move_to(cr, x0, y);
    cairo_curve_to(cr, x0 + (x1 - x0) / 3, y + sag, x0 + 2 * (x1 - x0) / 3, y + sag, x1, y);
    rimmedStroke(cr, kWhite, 3, 2);
    int n = static_cast<int>((x1 - x0) / 56);
    for (int i = 0; i < n; ++i) {
        double t = (i + 0.5) / n;
        // Point on the cubic (its two inner controls sit at the same height).
        double mt = 1 - t;
        double x = x0 + (x1 - x0) * t;
        double yy = mt * mt * mt * y + 3 * mt * mt * t * (y + sag) + 3 * mt * t * t * (y + sag) + t * t * t * y;
        cairo_new_path(cr);
        cairo_move_to(cr, x - 20, yy);
        cairo_line_to(cr, x + 20, yy);
        cairo_line_to(cr, x, yy + 44);
        cairo_close_path(cr);
        stickerGloss(cr, colours[i % 6], lw);
    }
}

void drawSelectionBackground(cairo_t* cr) {
    const double W = 1024, H = 768, lw = 4;
    skyGradient(cr, W, H, hex(0x5cc4ff), hex(0xd2f3ff));
    // Soft bubbles of light.
    Dice dice(9);
    for (int i = 0; i < 22; ++i) {
        double x = dice.range(0, W), y = dice.range(0, 560), r = dice.range(30, 90);
        glow(cr, x, y, r, kWhite, 0.28);
    }
    puffyCloud(cr, 40, 90, 200, 100, lw);
    puffyCloud(cr, 760, 40, 230, 110, lw);
    puffyCloud(cr, 420, 20, 150, 76, lw);
    hillBand(cr, W, 640, H, 26, 620, 1.3, hex(0xa6e3b3), hex(0x86cf98), lw * 0.8);
    hillBand(cr, W, 690, H, 18, 430, 0.2, hex(0x9ee660), hex(0x62bd46), lw);
    // A road along the bottom edge with a dashed line.
    cairo_new_path(cr);
    cairo_rectangle(cr, -10, 716, W + 20, 70);
    stickerGradient(cr, hex(0xa9a3bd), hex(0x8d86a6), 716, H, lw);
    setSource(cr, withAlpha(kWhite, 0.85));
    for (double x = 10; x < W; x += 90) {
        cairo_new_path(cr);
        roundRectPath(cr, x, 740, 48, 8, 4);
        cairo_fill(cr);
    }
    for (double x : {60.0, 330.0, 660.0, 960.0}) grassTuft(cr, x, 712, 18, 2.5);
    for (double x : {150.0, 520.0, 840.0}) smallFlower(cr, x, 704, 10, kPink, 2);
    bunting(cr, 250, 1034, 4, 40, 3.5);
    // Two little cars on the road below the cards.
    cartoonCar(cr, 96, 762, 96, {CarKind::Van, kYellow, true}, 3);
    cartoonCar(cr, 930, 762, 100, {CarKind::Bubble, kPink, true}, 3);
}

// The card every car of the selection sits on: 300 x 290 slots, and narrow enough (230) to
// clear the page arrows. The plain car is placed at a third of its height, the others at half.
constexpr int kCardW = 224, kCardH = 262;

void drawCard(cairo_t* cr) {
    const double lw = 5;
    cairo_new_path(cr);
    roundRectPath(cr, lw + 1, lw + 1, kCardW - 2 * lw - 2, kCardH - 2 * lw - 2, 30);
    stickerGradient(cr, kWhite, hex(0xe4e6f4), 0, kCardH, lw);
    cairo_new_path(cr);
    roundRectPath(cr, 18, 18, kCardW - 36, kCardH - 36, 20);
    stickerGradient(cr, hex(0xe9f8ff), hex(0xbfe6ff), 18, kCardH - 18, lw * 0.6);
    // A sunny corner and a few sparkles so an empty card still looks cheerful.
    cairo_save(cr);
    cairo_new_path(cr);
    roundRectPath(cr, 18, 18, kCardW - 36, kCardH - 36, 20);
    cairo_clip(cr);
    glow(cr, kCardW - 30, 30, 70, hex(0xfff3a0), 0.8);
    for (int i = 0; i < 10; ++i) {
        double a = i * 2 * kPi / 10;
        cairo_new_path(cr);
        cairo_move_to(cr, kCardW - 26, 26);
        cairo_arc(cr, kCardW - 26, 26, 90, a, a + kPi / 14);
        cairo_close_path(cr);
        setSource(cr, withAlpha(kWhite, 0.35));
        cairo_fill(cr);
    }
    cairo_restore(cr);
    // Sparkles only in the top corner: the plain car stands low on its card and covers the rest.
    for (auto [x, y, r] : {std::tuple{40.0, 42.0, 11.0}, {66.0, 30.0, 6.0}, {30.0, 70.0, 5.0}}) {
        cairo_new_path(cr);
        starPath(cr, x, y, r, r * 0.45, 5);
        stickerFill(cr, kYellow, 2.5);
    }
    shine(cr, kCardW / 2.0, 14, kCardW * 0.36, 5, 0.7);
}

void arrowButton(PictureList& out, const std::string& name, bool right) {
    out.push_back(discButton(name, 92, kOrange, [right](cairo_t* cr, double x, double y, double s, double lw) {
        iconArrow(cr, x + (right ? 2 : -2), y, s, lw, right);
    }, "buttons", 0.7));
}

}  // namespace

void addCarSelectionPictures(PictureList& out) {
    out.push_back({"carselection_i_pad.png", 1024, 768, drawSelectionBackground, "screens"});
    out.push_back({"cs_paper.png", kCardW, kCardH, drawCard, "buttons"});
    // Both arrows are 92 wide: the gallery puts them at x 51 and 973, the car selection menu
    // 830 apart around the centre, and those agree only at that width.
    arrowButton(out, "carselection_priview.png", false);
    arrowButton(out, "carselection_next.png", true);
    out.push_back(discButton("Setting_previous.png", 86, kPink, iconBack, "buttons", 0.66));
    out.push_back(discButton("sb_multi-lang.png", 86, kPurple, iconGlobe, "buttons", 0.74));
}

}  // namespace assetgen::front
