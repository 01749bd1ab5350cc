// The end of the design: the GO button, the loading screen and its five cars.
#include "front/Picture.h"
#include "front/Scenery.h"

#include <cmath>

namespace assetgen::front {

using namespace palette;

namespace {

// The label "GO" (size 80) is centred at (w / 2.5, h / 2.7) from the lower left, so the plate
// that carries it sits left of and below the picture centre; a chequered flag flies above right.
constexpr int kGoW = 300, kGoH = 190;
constexpr double kGoTextX = kGoW / 2.5, kGoTextY = kGoH - kGoH / 2.7;

void drawGoButton(cairo_t* cr) {
    const double lw = 5;
    // Flag pole and chequered flag.
    cairo_new_path(cr);
    roundRectPath(cr, 236, 10, 9, 110, 4);
    stickerGradient(cr, hex(0xf4f4ff), hex(0xa6a6c4), 10, 120, 3.5);
    cairo_new_path(cr);
    cairo_move_to(cr, 244, 14);
    cairo_curve_to(cr, 262, 6, 278, 22, 294, 14);
    cairo_line_to(cr, 294, 60);
    cairo_curve_to(cr, 278, 68, 262, 52, 244, 60);
    cairo_close_path(cr);
    cairo_path_t* cloth = cairo_copy_path(cr);
    cairo_save(cr);
    cairo_clip(cr);
    setSource(cr, kWhite);
    cairo_paint(cr);
    setSource(cr, hex(0x2b2b3a));
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c)
            if ((r + c) % 2) cairo_rectangle(cr, 244 + c * 9, 4 + r * 11, 9, 11);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_new_path(cr);
    cairo_append_path(cr, cloth);
    cairo_path_destroy(cloth);
    setSource(cr, kOutline);
    cairo_set_line_width(cr, 3.5);
    cairo_stroke(cr);
    // The arrow plate pointing right.
    double top = kGoTextY - 62, bottom = kGoTextY + 62;
    cairo_new_path(cr);
    double left = kGoTextX - 90, body = kGoTextX + 94;
    cairo_move_to(cr, left, top);
    cairo_line_to(cr, body, top);
    cairo_line_to(cr, 288, (top + bottom) / 2);
    cairo_line_to(cr, body, bottom);
    cairo_line_to(cr, left, bottom);
    cairo_curve_to(cr, left - 26, bottom, left - 26, top, left, top);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    stickerGradient(cr, hex(0x3f9a2c), hex(0x2a7a22), top, bottom, lw);
    cairo_new_path(cr);
    cairo_move_to(cr, 34, top + 8);
    cairo_line_to(cr, 212, top + 8);
    cairo_line_to(cr, 276, (top + bottom) / 2 - 2);
    cairo_line_to(cr, 212, bottom - 14);
    cairo_line_to(cr, 34, bottom - 14);
    cairo_curve_to(cr, 14, bottom - 14, 14, top + 8, 34, top + 8);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, bottom);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.55, 0.92, 0.35);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.3, 0.72, 0.2);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    shine(cr, 130, top + 24, 90, 12, 0.5);
    // Little sparkles.
    for (auto [x, y, r] : {std::tuple{30.0, 26.0, 14.0}, {196.0, 30.0, 10.0}, {14.0, 176.0, 9.0}}) {
        cairo_new_path(cr);
        starPath(cr, x, y, r, r * 0.45, 4);
        stickerFill(cr, kYellow, 2.5);
    }
}

// Loading screen: a morning road; the car drives on the long cream sign that holds the blue
// "Loading" label (left aligned at (426, 324), about 60 points high).
void drawLoadingBackground(cairo_t* cr) {
    const double W = 1024, H = 768, lw = 4;
    skyGradient(cr, W, H, hex(0x3aa8ff), hex(0xd2f3ff));
    bigSun(cr, 860, 120, 56, lw);
    puffyCloud(cr, 80, 80, 230, 110, lw);
    puffyCloud(cr, 470, 40, 180, 90, lw);
    puffyCloud(cr, 700, 230, 140, 70, lw);
    hillBand(cr, W, 500, H, 40, 700, 0.3, hex(0xa6e3b3), hex(0x86cf98), lw * 0.8);
    hillBand(cr, W, 580, H, 30, 480, 2.2, hex(0x9ee660), hex(0x62bd46), lw);
    cartoonTree(cr, 90, 640, 230, TreeKind::Round, lw, 31);
    cartoonTree(cr, 950, 650, 250, TreeKind::Apple, lw, 32);
    cartoonTree(cr, 180, 600, 150, TreeKind::Tall, lw, 33);
    // The sign: its top edge is the road under the car (car bottom at screen y 354).
    double top = H - 354, bottom = H - 262;
    for (double x : {330.0, 880.0}) {
        cairo_new_path(cr);
        roundRectPath(cr, x - 9, bottom - 10, 18, H - bottom + 20, 6);
        stickerGradient(cr, hex(0xb8773a), hex(0x8a5426), bottom, H, lw);
    }
    cairo_new_path(cr);
    roundRectPath(cr, 290, top, 640, bottom - top, 30);
    stickerGradient(cr, hex(0xfffdf4), hex(0xffedc2), top, bottom, lw);
    shine(cr, 610, top + 14, 280, 8, 0.6);
    scatterMeadow(cr, 4, 30, 10, W - 10, 660, H - 10, 0.35);
}

struct LoadingCar {
    CarKind kind;
    Rgb colour;
};
constexpr LoadingCar kLoadingCars[5] = {
    {CarKind::Bubble, hex(0xf2433a)}, {CarKind::Racer, hex(0xffb31f)}, {CarKind::Van, hex(0x2f9df0)},
    {CarKind::Jeep, hex(0x4fbf3a)}, {CarKind::Convertible, hex(0xff6fae)}};
constexpr int kLoadingCarW = 240, kLoadingCarH = 120;

void drawLoadingCar(cairo_t* cr, const LoadingCar& car) {
    // As long as fits 230 x 116 (with the rim), standing on the bottom edge.
    double length = std::min(200.0, (kLoadingCarH - 8) / cartoonCarHeight(car.kind));
    if (car.kind == CarKind::Jeep) length = std::min(length, 190.0);
    cartoonCar(cr, kLoadingCarW / 2.0 + (car.kind == CarKind::Jeep ? 6 : 0), kLoadingCarH - 4, length,
               {car.kind, car.colour, true}, 4);
}

}  // namespace

void addLoadingPictures(PictureList& out) {
    out.push_back({"Ph1_go-button.png", kGoW, kGoH, drawGoButton, "finish"});
    out.push_back({"loading_Bg_i_pad.png", 1024, 768, drawLoadingBackground, "screens"});
    for (int i = 0; i < 5; ++i) {
        const LoadingCar& car = kLoadingCars[i];
        out.push_back({"Loading_Car_" + std::to_string(i + 1) + ".png", kLoadingCarW, kLoadingCarH,
                       [&car](cairo_t* cr) { drawLoadingCar(cr, car); }, "finish"});
    }
}

}  // namespace assetgen::front
