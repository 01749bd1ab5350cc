// The main screen: a 2048-wide landscape the car drives through, the windmill sails turning on
// the tower painted into it, the car group (body, two spinning tyres, shadow, headlight glow),
// clouds, trees and the play, language and car library buttons.
#include "front/Buttons.h"
#include "front/Picture.h"
#include "front/Scenery.h"

#include <cmath>

namespace assetgen::front {

using namespace palette;

namespace {

constexpr int kBgW = 2048, kBgH = 768;
// The road the car group stands on: its wheels and shadow meet the land at screen y 204,
// image y 768 - 204.
constexpr double kRoadLine = kBgH - 204.0;
constexpr double kRoadTop = kRoadLine - 34, kRoadBottom = kRoadLine + 34;
// The sails turn about layer (1400, 512); the picture is centred at layer x 1024 with x scale
// 1.04, so the hub is at picture x (1400 - 1024) / 1.04 + 1024 and image y 768 - 512.
constexpr double kHubX = (1400 - 1024) / 1.04 + 1024, kHubY = kBgH - 512.0;

void windmillTower(cairo_t* cr, double lw) {
    double baseY = 500, topY = kHubY + 40;
    cairo_new_path(cr);
    cairo_move_to(cr, kHubX - 78, baseY);
    cairo_line_to(cr, kHubX - 46, topY);
    cairo_line_to(cr, kHubX + 46, topY);
    cairo_line_to(cr, kHubX + 78, baseY);
    cairo_close_path(cr);
    stickerGradient(cr, hex(0xfff1d6), hex(0xe8c9a0), topY, baseY, lw);
    // Stone courses.
    setSource(cr, withAlpha(hex(0xc9a27a), 0.7));
    cairo_set_line_width(cr, 2);
    for (double y = topY + 40; y < baseY; y += 40) {
        double t = (y - topY) / (baseY - topY);
        double half = 46 + 32 * t;
        cairo_move_to(cr, kHubX - half + 3, y);
        cairo_line_to(cr, kHubX + half - 3, y);
    }
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, kHubX - 20, baseY);
    cairo_line_to(cr, kHubX - 20, baseY - 50);
    cairo_arc(cr, kHubX, baseY - 50, 20, kPi, 2 * kPi);
    cairo_line_to(cr, kHubX + 20, baseY);
    cairo_close_path(cr);
    stickerFill(cr, hex(0x9a5a2c), lw * 0.8);
    circlePath(cr, kHubX, topY + 70, 15);
    stickerFill(cr, hex(0xbfe8ff), lw * 0.8);
    // Cap: a low wooden dome the sails turn on. At rest the boy's head stands in front of the
    // hub, so the cap is kept low and brown: a red dome there read as a second cap on him.
    cairo_new_path(cr);
    cairo_move_to(cr, kHubX - 52, topY + 6);
    cairo_curve_to(cr, kHubX - 52, topY - 40, kHubX + 52, topY - 40, kHubX + 52, topY + 6);
    cairo_close_path(cr);
    stickerGradient(cr, hex(0xc08a58), hex(0x8a5a32), topY - 36, topY + 6, lw);
    cairo_new_path(cr);
    roundRectPath(cr, kHubX - 56, topY - 2, 112, 12, 6);
    stickerFill(cr, hex(0xfff1d6), lw * 0.8);
}

void drawBackground(cairo_t* cr) {
    const double lw = 4;
    skyGradient(cr, kBgW, kBgH, hex(0x36a6ff), hex(0xcdf1ff));
    bigSun(cr, 600, 110, 52, lw);
    // A soft rainbow over the far end of the drive.
    const unsigned bands[] = {0xff5a5a, 0xffa43a, 0xffe04a, 0x6ad86a, 0x4aa8ff, 0x9a7aff};
    for (int i = 0; i < 6; ++i) {
        cairo_new_path(cr);
        cairo_arc(cr, 1720, 560, 430 - i * 16, kPi, 2 * kPi);
        Rgb c = hex(bands[i], 0.38);
        setSource(cr, c);
        cairo_set_line_width(cr, 16.5);
        cairo_stroke(cr);
    }
    // Far blue-green hills, the windmill on its own knoll, then the nearer meadow.
    hillBand(cr, kBgW, 420, kBgH, 34, 760, 0.4, hex(0xa6e3b3), hex(0x86cf98), lw * 0.8);
    // Small trees dotted along the far ridge.
    Dice dice(17);
    for (double x = 60; x < kBgW; x += dice.range(120, 260)) {
        if (std::abs(x - kHubX) < 120) continue;
        double base = hillTop(x, 420, 34, 760, 0.4) + 18;
        cartoonTree(cr, x, base, dice.range(56, 80), dice.next() < 0.5 ? TreeKind::Round : TreeKind::Tall, 2.5,
                    static_cast<uint32_t>(x));
    }
    windmillTower(cr, lw);
    hillBand(cr, kBgW, 486, kBgH, 26, 540, 2.1, hex(0x9ee660), hex(0x62bd46), lw);
    const struct { double x; Rgb wall, roof; double w; } houses[] = {
        {230, hex(0xfff0c8), hex(0xf2603a), 70}, {770, hex(0xffe0f0), hex(0x7a6cf0), 60},
        {1080, hex(0xe0f4ff), hex(0xf29a1a), 64}, {1690, hex(0xfff0c8), hex(0x3fa0e0), 72},
        {1920, hex(0xffe8d0), hex(0xe04a8a), 58}};
    for (const auto& h : houses) {
        double base = hillTop(h.x + h.w / 2, 486, 26, 540, 2.1) + 14;
        cottage(cr, h.x, base, h.w, h.w * 0.95, h.wall, h.roof, 3);
    }
    // A hedge line behind the road.
    cairo_new_path(cr);
    for (double x = -30; x < kBgW + 40; x += 46) circlePath(cr, x, kRoadTop - 8, 26);
    stickerGradient(cr, hex(0x6fd04c), hex(0x3f9a38), kRoadTop - 34, kRoadTop, 3.5);
    // Road with a dashed middle line the car rides along.
    cairo_new_path(cr);
    cairo_rectangle(cr, -10, kRoadTop, kBgW + 20, kRoadBottom - kRoadTop);
    stickerGradient(cr, hex(0xa9a3bd), hex(0x8d86a6), kRoadTop, kRoadBottom, lw);
    setSource(cr, withAlpha(kWhite, 0.85));
    for (double x = 20; x < kBgW; x += 90) {
        cairo_new_path(cr);
        roundRectPath(cr, x, kRoadLine - 3, 48, 7, 3.5);
        cairo_fill(cr);
    }
    // Kerb stones, red and white, along the near edge.
    for (int i = 0; i * 64 < kBgW + 64; ++i) {
        cairo_new_path(cr);
        cairo_rectangle(cr, i * 64 - 10, kRoadBottom, 64, 14);
        stickerFill(cr, (i % 2) ? kWhite : kRed, 2.5);
    }
    // Foreground meadow with flowers and tufts.
    cairo_new_path(cr);
    cairo_rectangle(cr, -10, kRoadBottom + 14, kBgW + 20, kBgH);
    stickerGradient(cr, hex(0x8ee05a), hex(0x4fae3e), kRoadBottom + 14, kBgH, lw);
    scatterMeadow(cr, 7, 70, 0, kBgW, kRoadBottom + 34, kBgH - 10, 0.45);
    // The game's name in the sky where the screen comes to rest: there the layer is scrolled by
    // -1024 and scaled 0.97 about screen x 512, the picture 1.04 about layer x 1024, so screen x
    // 335 is picture x ((335 - 512) / 0.97 + 512) / 1.04 + 1024. Right of the settings button,
    // above the flag, left of where the clouds pass at rest.
    titleLogo(cr, ((335 - 512) / 0.97 + 512) / 1.04 + 1024, kBgH - 716, 70);
}

void drawSails(cairo_t* cr, double size) {
    double c = size / 2, lw = 4;
    for (int i = 0; i < 4; ++i) {
        cairo_save(cr);
        cairo_translate(cr, c, c);
        cairo_rotate(cr, kPi / 4 + i * kPi / 2);
        // A wooden spar with a lattice sail along one side.
        cairo_new_path(cr);
        roundRectPath(cr, -7, -c + 8, 14, c - 8, 6);
        stickerFill(cr, hex(0xa0642d), lw * 0.8);
        cairo_new_path(cr);
        roundRectPath(cr, 6, -c + 10, 44, c - 44, 6);
        stickerGradient(cr, hex(0xfffbef), hex(0xf0dcc0), -c, -30, lw);
        setSource(cr, hex(0xc9a27a));
        cairo_set_line_width(cr, 3);
        for (double y = -c + 34; y < -40; y += 24) {
            cairo_move_to(cr, 8, y);
            cairo_line_to(cr, 48, y);
        }
        cairo_move_to(cr, 28, -c + 12);
        cairo_line_to(cr, 28, -36);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    // A small wooden boss, mostly hidden behind the boy's head when the screen rests.
    cairo_new_path(cr);
    circlePath(cr, c, c, 15);
    stickerGloss(cr, hex(0x9a6236), lw);
    circlePath(cr, c, c, 5);
    stickerFill(cr, hex(0xe8c9a0), 2.5);
}

// The car body of the title: an open-top red roadster facing right, whose driver sits behind
// the windscreen. Image coordinates of a 620 x 280 picture centred on the car sprite.
constexpr int kCarW = 620, kCarH = 280;
// Wheel arch centres: (-101, -108) and (+224, -112) from the picture centre, y up.
constexpr double kRearArchX = kCarW / 2.0 - 101, kRearArchY = kCarH / 2.0 + 108;
constexpr double kFrontArchX = kCarW / 2.0 + 224, kFrontArchY = kCarH / 2.0 + 112;

void carBodyPath(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, 140, 262);
    cairo_curve_to(cr, 112, 258, 104, 200, 118, 176);
    cairo_curve_to(cr, 128, 150, 160, 136, 200, 134);
    cairo_line_to(cr, 296, 132);
    cairo_curve_to(cr, 306, 132, 310, 146, 322, 148);
    cairo_line_to(cr, 452, 146);
    // The front fender swells over the front wheel.
    cairo_curve_to(cr, 480, 146, 500, 128, 536, 128);
    cairo_curve_to(cr, 572, 128, 590, 140, 600, 156);
    cairo_curve_to(cr, 616, 178, 618, 228, 608, 250);
    cairo_curve_to(cr, 602, 262, 590, 266, 574, 266);
    cairo_close_path(cr);
}

void drawTitleCar(cairo_t* cr) {
    const double lw = 5;
    // Seat back and the windscreen frame stand above the body line.
    cairo_new_path(cr);
    roundRectPath(cr, 282, 78, 44, 84, 18);
    stickerGradient(cr, hex(0x8a67c9), hex(0x5c3f94), 78, 160, lw);
    shine(cr, 300, 96, 10, 6, 0.5);
    cairo_new_path(cr);
    cairo_move_to(cr, 452, 150);
    cairo_line_to(cr, 480, 66);
    cairo_line_to(cr, 500, 70);
    cairo_line_to(cr, 478, 150);
    cairo_close_path(cr);
    stickerGradient(cr, hex(0xeafaff), hex(0x9ad8ff), 66, 150, lw * 0.8);
    // Steering wheel.
    cairo_new_path(cr);
    cairo_move_to(cr, 440, 150);
    cairo_line_to(cr, 420, 112);
    rimmedStroke(cr, hex(0x55506a), 6, 3);
    ellipsePath(cr, 418, 108, 8, 24);
    setSource(cr, kOutline);
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);

    carBodyPath(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 130, 0, 266);
    cairo_pattern_add_color_stop_rgb(p, 0, 1.0, 0.5, 0.45);
    cairo_pattern_add_color_stop_rgb(p, 0.45, 0.95, 0.26, 0.23);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.72, 0.14, 0.16);
    stickerFill(cr, p, lw);
    cairo_pattern_destroy(p);

    // Wheel wells, clipped to the body, so the tyres seem to sit inside it.
    cairo_save(cr);
    carBodyPath(cr);
    cairo_clip(cr);
    setSource(cr, hex(0x3a2b48));
    circlePath(cr, kRearArchX, kRearArchY, 66);
    circlePath(cr, kFrontArchX, kFrontArchY, 62);
    cairo_fill(cr);
    // A yellow racing stripe and the body shine.
    setSource(cr, hex(0xffd21f));
    cairo_new_path(cr);
    cairo_move_to(cr, 100, 196);
    cairo_curve_to(cr, 300, 190, 450, 188, 620, 190);
    cairo_line_to(cr, 620, 204);
    cairo_curve_to(cr, 450, 202, 300, 204, 100, 210);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_new_path(cr);
    circlePath(cr, kRearArchX, kRearArchY, 66);
    circlePath(cr, kFrontArchX, kFrontArchY, 62);
    cairo_save(cr);
    carBodyPath(cr);
    cairo_clip(cr);
    circlePath(cr, kRearArchX, kRearArchY, 66);
    circlePath(cr, kFrontArchX, kFrontArchY, 62);
    setSource(cr, kOutline);
    cairo_set_line_width(cr, lw * 2);
    cairo_stroke(cr);
    cairo_restore(cr);
    cairo_new_path(cr);
    shine(cr, 250, 150, 90, 9, 0.5);
    shine(cr, 530, 156, 50, 7, 0.5);
    // Door line, handle, headlight, tail light, bumpers.
    setSource(cr, withAlpha(kOutline, 0.6));
    cairo_set_line_width(cr, 3);
    cairo_new_path(cr);
    cairo_move_to(cr, 330, 152);
    cairo_curve_to(cr, 326, 190, 328, 220, 336, 248);
    cairo_stroke(cr);
    cairo_new_path(cr);
    roundRectPath(cr, 344, 168, 30, 9, 4.5);
    stickerFill(cr, hex(0xffd0c8), 2.5);
    // Headlight at screen y 358, where the blinking beam starts.
    ellipsePath(cr, 603, 152 + 12, 11, 15);
    stickerGloss(cr, hex(0xfff27a), lw * 0.8);
    // Grille and a hood line.
    cairo_new_path(cr);
    roundRectPath(cr, 606, 196, 10, 34, 5);
    stickerFill(cr, hex(0xd8d8ea), lw * 0.6);
    setSource(cr, withAlpha(kOutline, 0.45));
    cairo_set_line_width(cr, 3);
    cairo_new_path(cr);
    cairo_move_to(cr, 470, 160);
    cairo_curve_to(cr, 520, 146, 560, 146, 590, 164);
    cairo_stroke(cr);
    roundRectPath(cr, 106, 172, 16, 24, 6);
    stickerFill(cr, hex(0xff9a1f), lw * 0.7);
    roundRectPath(cr, 570, 244, 50, 18, 9);
    roundRectPath(cr, 98, 240, 50, 18, 9);
    stickerGradient(cr, hex(0xf6f6ff), hex(0xa6a6c4), 240, 262, lw * 0.8);
}

// `radius` is the outer edge of the rim, so the tyre's bottom meets the road exactly.
void drawTyre(cairo_t* cr, double size, double radius) {
    const double lw = 4.5;
    cartoonWheel(cr, size / 2, size / 2, radius - lw, kYellow, lw);
}

void drawShadow(cairo_t* cr, double w, double h) {
    groundShadow(cr, w / 2, h / 2, w / 2 - 2, h / 2 - 2, 0.38);
}

// The glow is centred 344 points ahead of the car centre and the car's front ends 310 ahead,
// so the beam starts 34 points left of the glow's centre; the picture left of that stays clear
// so the light does not wash over the car body.
void drawGlow(cairo_t* cr, double w, double h) {
    double x0 = w / 2 - 34;
    cairo_translate(cr, x0, 0);
    w -= x0;
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.97, 0.6, 0.85);
    cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 0.95, 0.5, 0.45);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.95, 0.5, 0);
    cairo_set_source(cr, p);
    cairo_new_path(cr);
    cairo_move_to(cr, 6, h / 2 - 12);
    cairo_curve_to(cr, w * 0.4, h * 0.18, w * 0.7, 4, w, 2);
    cairo_line_to(cr, w, h - 2);
    cairo_curve_to(cr, w * 0.7, h - 4, w * 0.4, h * 0.82, 6, h / 2 + 12);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    glow(cr, 14, h / 2, 26, hex(0xffffc0), 0.9);
}

void drawLibrarySign(cairo_t* cr, double w, double h) {
    // Hung from its top centre: a ring, two ropes, a wooden board with a framed car photo.
    const double lw = 3.5;
    cairo_new_path(cr);
    cairo_move_to(cr, 16, 26);
    cairo_line_to(cr, w / 2, 8);
    cairo_line_to(cr, w - 16, 26);
    rimmedStroke(cr, hex(0xe8c27a), 3, 2);
    circlePath(cr, w / 2, 8, 5);
    stickerFill(cr, hex(0xffd21f), 2.5);
    cairo_new_path(cr);
    roundRectPath(cr, 5, 22, w - 10, h - 26, 12);
    stickerGradient(cr, hex(0xffb35a), hex(0xd9782c), 22, h - 4, lw);
    setSource(cr, withAlpha(hex(0xa0521e), 0.45));
    cairo_set_line_width(cr, 2);
    for (double y = 36; y < h - 10; y += 14) {
        cairo_move_to(cr, 12, y);
        cairo_line_to(cr, w - 12, y + 2);
    }
    cairo_stroke(cr);
    circlePath(cr, 14, 31, 3.5);
    circlePath(cr, w - 14, 31, 3.5);
    setSource(cr, kOutline);
    cairo_fill(cr);
    iconGallery(cr, w / 2, 22 + (h - 26) / 2 + 2, (h - 26) * 0.92, 3);
}

}  // namespace

void addMainScreenPictures(PictureList& out) {
    const std::string sheet = "main";
    out.push_back({"Mainscreen_bg-ipad.png", kBgW, kBgH, drawBackground, sheet});
    // Sails 260 across (once 330): they turn behind the flag and the boy, so they stay small.
    out.push_back({"pavan-chakki.png", 260, 260, [](cairo_t* cr) { drawSails(cr, 260); }, sheet});
    // Centred at y 702: at most 132 high to stay below the top edge.
    const struct { const char* name; int w, h; } clouds[] = {
        {"cloud01.png", 250, 130}, {"cloud02.png", 200, 110}, {"cloud03.png", 280, 130}, {"cloud04.png", 220, 118}};
    for (const auto& c : clouds) {
        int w = c.w, h = c.h;
        out.push_back({c.name, w, h, [w, h](cairo_t* cr) { puffyCloud(cr, 6, 6, w - 12, h - 12, 4); }, sheet});
    }
    out.push_back({"mainscreen_sadow.png", 500, 46, [](cairo_t* cr) { drawShadow(cr, 500, 46); }, sheet});
    out.push_back({"mainscreen_car.png", kCarW, kCarH, drawTitleCar, sheet});
    // Tyre radii so both bottoms meet the road at screen y 204: centres at 260 and 256.
    out.push_back({"mainscreen_tyre-B.png", 116, 116, [](cairo_t* cr) { drawTyre(cr, 116, 56); }, sheet});
    out.push_back({"mainscreen_tyre-F.png", 108, 108, [](cairo_t* cr) { drawTyre(cr, 108, 52); }, sheet});
    out.push_back({"mainscreen_glow.png", 260, 120, [](cairo_t* cr) { drawGlow(cr, 260, 120); }, sheet});
    // Trees stand on the bottom edge: 260 high, centred at y 130.
    const struct { const char* name; TreeKind kind; uint32_t seed; } trees[] = {
        {"tree01.png", TreeKind::Tall, 11}, {"tree02.png", TreeKind::Round, 12}, {"tree03.png", TreeKind::Apple, 13}};
    for (const auto& t : trees) {
        TreeKind kind = t.kind;
        uint32_t seed = t.seed;
        out.push_back({t.name, 220, 260, [kind, seed](cairo_t* cr) { cartoonTree(cr, 110, 256, 250, kind, 4, seed); }, sheet});
    }
    out.push_back(discButton("mainscreen_playbtn.png", 190, kGreen, iconPlay, sheet, 0.62));
    out.push_back(discButton("multi-lang.png", 140, kPurple, iconGlobe, sheet, 0.72));
    out.push_back({"Car_library-button.png", 100, 84, [](cairo_t* cr) { drawLibrarySign(cr, 100, 84); }, sheet});
}

}  // namespace assetgen::front
