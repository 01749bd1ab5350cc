// The driving levels' own pictures: the control buttons, the help overlay's arrow, and the
// pause and level-complete popups.
#include "front/Buttons.h"
#include "front/Picture.h"
#include "front/Scenery.h"

#include <cmath>

namespace assetgen::front {

using namespace palette;

namespace {

// The arrow is shown at x scale 0.3 (0.4 for pause): it is drawn as it looks on screen,
// 102 x 64 points, and stretched into the picture, so its rim keeps one width when shown.
constexpr int kArrowW = 340, kArrowH = 64;
constexpr double kArrowScale = 0.3;

void drawHelpArrow(cairo_t* cr) {
    cairo_scale(cr, 1 / kArrowScale, 1);
    double w = kArrowW * kArrowScale, h = kArrowH, cy = h / 2;
    cairo_new_path(cr);
    cairo_move_to(cr, 5, cy - 10);
    cairo_curve_to(cr, 30, cy - 14, 50, cy - 12, 62, cy - 12);
    cairo_line_to(cr, 60, cy - 28);
    cairo_line_to(cr, w - 4, cy);  // tip at the right end
    cairo_line_to(cr, 60, cy + 28);
    cairo_line_to(cr, 62, cy + 12);
    cairo_curve_to(cr, 50, cy + 12, 30, cy + 14, 5, cy + 10);
    cairo_curve_to(cr, 1, cy + 8, 1, cy - 8, 5, cy - 10);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The rim is stroked in shown points too.
    setSource(cr, kOutline);
    cairo_set_line_width(cr, 7);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, cy - 28, 0, cy + 28);
    cairo_pattern_add_color_stop_rgb(p, 0, 1.0, 0.95, 0.45);
    cairo_pattern_add_color_stop_rgb(p, 1, 1.0, 0.66, 0.1);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    shine(cr, 45, cy - 5, 30, 3.5, 0.7);
}

// The popups' photo window: sky, hills and road, its ground line where the car's wheels end.
void photoWindow(cairo_t* cr, double x0, double y0, double x1, double y1, double wheelLine, double lw) {
    cairo_new_path(cr);
    roundRectPath(cr, x0, y0, x1 - x0, y1 - y0, 18);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    cairo_save(cr);
    cairo_translate(cr, x0, y0);
    skyGradient(cr, x1 - x0, y1 - y0, hex(0x6ccbff), hex(0xd8f4ff));
    cairo_restore(cr);
    puffyCloud(cr, x0 + 20, y0 + 12, 80, 40, 2.5);
    puffyCloud(cr, x1 - 90, y0 + 30, 64, 32, 2.5);
    cairo_save(cr);
    cairo_translate(cr, x0, 0);
    hillBand(cr, x1 - x0, wheelLine - 18, y1 + 4, 9, 200, 1.2, hex(0x9ee660), hex(0x62bd46), 2.5);
    cairo_restore(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, x0, wheelLine - 2, x1 - x0, y1 - wheelLine + 4);
    stickerGradient(cr, hex(0xa9a3bd), hex(0x8d86a6), wheelLine, y1, 2.5);
    cairo_restore(cr);
    setSource(cr, kOutline);
    cairo_set_line_width(cr, lw);
    cairo_stroke(cr);
}

// Pause popup frame: buttons in a row at (w / 2, 100) from its lower left.
constexpr int kPauseW = 540, kPauseH = 380;

void drawPauseFrame(cairo_t* cr) {
    const double lw = 6;
    framedBoard(cr, kPauseW, kPauseH, hex(0x6fc6ff), hex(0x2f86e0), 46, 24, lw);
    // A badge with the pause sign hangs from the top edge, on a red ribbon.
    double cx = kPauseW / 2.0, cy = 120;
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 190, cy - 34);
    cairo_line_to(cr, cx + 190, cy - 34);
    cairo_line_to(cr, cx + 170, cy);
    cairo_line_to(cr, cx + 190, cy + 34);
    cairo_line_to(cr, cx - 190, cy + 34);
    cairo_line_to(cr, cx - 170, cy);
    cairo_close_path(cr);
    stickerGradient(cr, hex(0xff6a5a), hex(0xc8302a), cy - 34, cy + 34, lw * 0.8);
    drawDiscButton(cr, cx, cy, 68, kOrange, lw * 0.8);
    iconPause(cr, cx, cy, 76, lw * 0.8);
    for (double dx : {-130.0, 130.0}) {
        cairo_new_path(cr);
        starPath(cr, cx + dx, cy, 16, 7, 5);
        stickerFill(cr, kYellow, 3);
    }
}

// Level-complete popup: the album picture at (w / 2, h / 1.7) from its lower left shows the
// car in a window about 211 x 161 centred 43 points lower; buttons at (w / 2, 60).
constexpr int kDoneW = 580, kDoneH = 480;

void drawCompletePopup(cairo_t* cr) {
    const double lw = 6;
    framedBoard(cr, kDoneW, kDoneH, hex(0xffd25a), hex(0xf09a1a), 46, 24, lw);
    double cx = kDoneW / 2.0;
    double windowCy = kDoneH - (kDoneH / 1.7 - 43);
    double wheelLine = kDoneH - (kDoneH / 1.7 - 123.6);
    photoWindow(cr, cx - 132, windowCy - 96, cx + 132, wheelLine + 16, wheelLine, lw * 0.8);
    // Three big stars over the photo.
    const struct { double dx, dy, r; } stars[] = {{-92, 94, 36}, {0, 70, 46}, {92, 94, 36}};
    for (const auto& s : stars) {
        cairo_new_path(cr);
        starPath(cr, cx + s.dx, s.dy, s.r, s.r * 0.5, 5, s.dx * 0.002);
        stickerGloss(cr, kYellow, lw * 0.8);
        shine(cr, cx + s.dx - s.r * 0.15, s.dy - s.r * 0.2, s.r * 0.25, s.r * 0.14, 0.7);
    }
    Dice dice(8);
    const Rgb confetti[] = {kPink, kTeal, kBlue, kRed, kGreen, kPurple};
    for (int i = 0; i < 18; ++i) {
        double x = dice.range(40, kDoneW - 40), y = dice.range(36, 130);
        if (std::abs(x - cx) < 140) continue;
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, dice.range(0, kPi));
        cairo_new_path(cr);
        roundRectPath(cr, -7, -3.5, 14, 7, 3);
        stickerFill(cr, confetti[i % 6], 2);
        cairo_restore(cr);
    }
}

IconDraw season(bool day) {
    return [day](cairo_t* cr, double x, double y, double s, double lw) {
        if (day) iconSun(cr, x, y, s, lw);
        else iconMoon(cr, x, y, s, lw);
    };
}

}  // namespace

void addLevelPictures(PictureList& out) {
    const std::string sheet = "level";
    // Drive pedals, standing on the bottom edge.
    out.push_back(plateButton("Common_BTN_Next.png", 200, 180, kGreen, [](cairo_t* cr, double x, double y, double s, double lw) {
        iconArrow(cr, x, y, s, lw, true);
    }, sheet, 0.62));
    out.push_back(plateButton("Common_BTN_Back.png", 200, 180, kOrange, [](cairo_t* cr, double x, double y, double s, double lw) {
        iconArrow(cr, x, y, s, lw, false);
    }, sheet, 0.62));
    out.push_back(discButton("Common_BTN_Flip.png", 130, kPurple, iconFlip, sheet, 0.72));
    out.push_back(discButton("Common_BTN_Horn.png", 112, kBlue, iconHorn, sheet, 0.72));
    // Shown by day (_2) and at night (_1), swapped on one sprite: same size. The photo button
    // sits 102 points left of them, so the two together stay within 204.
    out.push_back(discButton("btn_Seasons_1.png", 100, hex(0x2b3a8a), season(false), sheet, 0.74));
    out.push_back(discButton("btn_Seasons_2.png", 100, kSky, season(true), sheet, 0.76));
    out.push_back(discButton("Car_photo_btn.png", 100, kPink, iconCamera, sheet, 0.72));
    out.push_back({"button_common.png", 100, 100, [](cairo_t* cr) {
        drawDiscButton(cr, 50, 50, 50 - rimFor(100) - 1, kTeal, rimFor(100));
    }, sheet});
    out.push_back({"button_pause.png", 56, 56, [](cairo_t* cr) { iconPause(cr, 28, 28, 50, 3.5); }, sheet});
    out.push_back({"Help_arrow.png", kArrowW, kArrowH, drawHelpArrow, sheet});
    out.push_back({"pausescreen_frame.png", kPauseW, kPauseH, drawPauseFrame, sheet});
    out.push_back(discButton("pausescreen_restart.png", 110, kOrange, iconRestart, sheet, 0.72));
    out.push_back(discButton("pausescreen_play.png", 110, kGreen, iconPlay, sheet, 0.62));
    out.push_back({"gameover_popup.png", kDoneW, kDoneH, drawCompletePopup, sheet});
    out.push_back(discButton("gameover_restart.png", 120, kOrange, iconRestart, sheet, 0.72));
    // On to the next level: the drive pedal's arrow on a green disc of the restart button's size.
    out.push_back(discButton("gameover_next.png", 120, kGreen, [](cairo_t* cr, double x, double y, double s, double lw) {
        iconArrow(cr, x, y, s, lw, true);
    }, sheet, 0.66));
}

}  // namespace assetgen::front
