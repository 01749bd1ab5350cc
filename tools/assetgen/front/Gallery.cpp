// The saved cars gallery: the photo frame each saved car is shown in, the delete and
// delete-mode buttons, home and help, and the message board of its two popups.
#include "front/Buttons.h"
#include "front/Picture.h"
#include "front/Scenery.h"

namespace assetgen::front {

using namespace palette;

namespace {

// The album picture (1024 x 768, transparent but for the car) is centred in the frame at
// (w / 2, h / 1.4) from the frame's lower left; its car covers about 211 x 161 points centred
// 43 points below that. The photo window is drawn there, its ground line where the wheels end.
constexpr int kFrameW = 230, kFrameH = 290;
constexpr double kWindowCx = kFrameW / 2.0;
constexpr double kWindowCy = kFrameH - (kFrameH / 1.4 - 43);  // image y
constexpr double kWheelLine = kFrameH - (kFrameH / 1.4 - 123.6);

void drawFrame(cairo_t* cr) {
    const double lw = 4;
    // A polaroid with a strip of tape, tilted paper corners, a wide bottom for the delete button.
    cairo_new_path(cr);
    roundRectPath(cr, lw, lw + 6, kFrameW - 2 * lw, kFrameH - 2 * lw - 6, 16);
    stickerGradient(cr, kWhite, hex(0xe9e4f4), 0, kFrameH, lw);
    double x0 = 12, x1 = kFrameW - 12;
    double y0 = kWindowCy - 86, y1 = kWheelLine + 10;
    cairo_new_path(cr);
    roundRectPath(cr, x0, y0, x1 - x0, y1 - y0, 10);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    skyGradient(cr, kFrameW, y1, hex(0x6ccbff), hex(0xd8f4ff));
    puffyCloud(cr, 24, y0 + 10, 70, 36, 2.5);
    puffyCloud(cr, 140, y0 + 26, 56, 30, 2.5);
    hillBand(cr, kFrameW, kWheelLine - 14, y1 + 4, 8, 180, 0.5, hex(0x9ee660), hex(0x62bd46), 2.5);
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, kWheelLine - 2, kFrameW, 40);
    stickerGradient(cr, hex(0xa9a3bd), hex(0x8d86a6), kWheelLine, y1, 2.5);
    cairo_restore(cr);
    setSource(cr, kOutline);
    cairo_set_line_width(cr, lw * 0.8);
    cairo_stroke(cr);
    // Tape across the top.
    cairo_save(cr);
    cairo_translate(cr, kFrameW / 2.0, 12);
    cairo_rotate(cr, -0.06);
    cairo_new_path(cr);
    cairo_rectangle(cr, -38, -10, 76, 24);
    stickerFill(cr, withAlpha(hex(0xffe27a), 0.92), 2.5);
    cairo_restore(cr);
    // Little stars in the bottom corners.
    for (double x : {26.0, kFrameW - 26.0}) {
        cairo_new_path(cr);
        starPath(cr, x, kFrameH - 30, 12, 5.5, 5);
        stickerFill(cr, x < 100 ? kPink : kYellow, 2.5);
    }
}

void drawMessageBoard(cairo_t* cr, double w, double h) {
    const double lw = 6;
    framedBoard(cr, w, h, hex(0xffb35a), hex(0xf07a2a), 44, 24, lw);
    // Stitched border on the paper.
    setSource(cr, withAlpha(hex(0xf0a050), 0.7));
    cairo_set_line_width(cr, 3);
    const double dash[] = {10, 8};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_new_path(cr);
    roundRectPath(cr, 36, 36, w - 72, h - 72, 22);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    for (auto [x, y] : {std::pair{18.0, 18.0}, {w - 18, 18.0}, {18.0, h - 18}, {w - 18, h - 18}}) {
        cairo_new_path(cr);
        circlePath(cr, x, y, 10);
        stickerGloss(cr, kYellow, 3);
    }
}

}  // namespace

void addGalleryPictures(PictureList& out) {
    out.push_back({"CarPhoto_frame.png", kFrameW, kFrameH, drawFrame, "gallery"});
    // The delete-mode toggle swaps these two on one item: same size.
    out.push_back(discButton("Setting_close.png", 80, kRed, [](cairo_t* cr, double x, double y, double s, double lw) {
        iconCross(cr, x, y, s, lw);
    }, "gallery", 0.6));
    out.push_back(discButton("Setting_remove.png", 80, kBlue, iconTrash, "gallery", 0.64));
    out.push_back(discButton("sb_home.png", 86, kTeal, iconHome, "gallery", 0.7));
    out.push_back(discButton("Help_btn.png", 150, kGreen, iconQuestion, "gallery", 0.66));
    out.push_back({"MSG_Popup_BG.png", 560, 420, [](cairo_t* cr) { drawMessageBoard(cr, 560, 420); }, "gallery"});
}

}  // namespace assetgen::front
