// Flags of the main screen and the language popup: its box, its close button and one button
// per language showing the flag and the language's own name in its own script (a language's
// own name is the one word a reader of that language always recognises, and it is never
// translated, so it is drawn into the picture).
#include "front/Buttons.h"
#include "front/Flags.h"
#include "front/Picture.h"

#include <algorithm>
#include <cmath>

namespace assetgen::front {

using namespace palette;

namespace {

constexpr int kFlagW = 170, kFlagH = 124;

void drawMainFlag(cairo_t* cr, FlagDesign design) {
    // A short pole with a golden knob, the cloth waving from it.
    cairo_new_path(cr);
    roundRectPath(cr, 7, 12, 10, kFlagH - 16, 5);
    stickerGradient(cr, hex(0xf4f4ff), hex(0xa6a6c4), 12, kFlagH, 3);
    circlePath(cr, 12, 11, 8);
    stickerGloss(cr, kYellow, 3);
    wavingFlag(cr, 18, 18, kFlagW - 24, 96, design, 5, 4);
}

// The button is shown at scale (0.6, 0.72): its 260 x 217 pixels appear as a 156 x 156 square
// on the logical screen. Its content is drawn in that square's own proportions, widened by
// 1.2 when written into the picture.
constexpr int kButtonW = 260, kButtonH = 217;
constexpr double kStretch = 0.72 / 0.6;

void drawLanguageButton(cairo_t* cr, const Language& lang) {
    const double S = kButtonH;  // side of the shown square, in its own units
    cairo_save(cr);
    cairo_scale(cr, kStretch, 1);
    const double lw = 5;
    cairo_new_path(cr);
    roundRectPath(cr, lw + 1, lw + 1, S - 2 * lw - 2, S - 2 * lw - 2, 34);
    stickerGradient(cr, kWhite, hex(0xd8dcef), 0, S, lw);
    cairo_new_path(cr);
    roundRectPath(cr, 16, 16, S - 32, S - 38, 26);
    stickerGradient(cr, lighter(lang.card, 0.45), lang.card, 16, S - 22, lw * 0.6);
    shine(cr, S / 2, 34, S * 0.34, 12, 0.5);
    cairo_restore(cr);
    // The flag is drawn in picture pixels, widened with the rest.
    double fw = 132 * kStretch, fh = 88;
    wavingFlag(cr, (kButtonW - fw) / 2, 30, fw, fh, lang.flag, 0, 4);
    // The name, fitted to the card's width.
    double maxW = (S - 52) * kStretch;
    double px = 36;
    double w = textWidth(cr, lang.ownName, lang.font, px, lang.lang) * kStretch;
    if (w > maxW) px *= maxW / w;
    cairo_save(cr);
    drawText(cr, lang.ownName, lang.font, px, kButtonW / 2.0, 160, hex(0x3b2a5c), 0, kStretch, lang.lang);
    cairo_restore(cr);
}

// The popup box is shown rotated 90 degrees clockwise under its parent's (1.2, 1) scale, so a
// 614 x 613 picture covers 736 x 614 points. It is drawn upright in those shown points and
// mapped back into the picture.
constexpr int kBoxW = 614, kBoxH = 613;
constexpr double kShownW = kBoxH * 1.2, kShownH = kBoxW;

void drawPopupBox(cairo_t* cr) {
    // Shown right is picture up, shown down is picture right; shown x is widened by 1.2.
    cairo_matrix_t m;
    cairo_matrix_init(&m, 0, -1 / 1.2, 1, 0, kBoxW / 2.0, kBoxH / 2.0);
    cairo_transform(cr, &m);
    cairo_translate(cr, -kShownW / 2, -kShownH / 2);
    const double lw = 6;
    framedBoard(cr, kShownW, kShownH, hex(0x6fc6ff), hex(0x2f86e0), 56, 32, lw);
    // Polka dots on the paper.
    Dice dice(3);
    for (int i = 0; i < 36; ++i) {
        double x = dice.range(50, kShownW - 50), y = dice.range(50, kShownH - 50);
        circlePath(cr, x, y, dice.range(5, 11));
    }
    setSource(cr, withAlpha(hex(0xffc85a), 0.28));
    cairo_fill(cr);
    // The twelfth cell of the 4 x 3 grid is empty: a globe with speech bubbles fills it.
    // Cell (765, 201) on screen, the box centred at (512, 384).
    double gx = kShownW / 2 + (765 - 512), gy = kShownH / 2 + (384 - 201);
    cairo_new_path(cr);
    roundRectPath(cr, gx - 30, gy - 78, 74, 46, 20);
    cairo_move_to(cr, gx - 10, gy - 34);
    cairo_line_to(cr, gx - 22, gy - 18);
    cairo_line_to(cr, gx + 4, gy - 34);
    stickerFill(cr, kWhite, 3.5);
    for (int i = 0; i < 3; ++i) circlePath(cr, gx - 10 + i * 17, gy - 55, 5);
    setSource(cr, kPurple);
    cairo_fill(cr);
    iconGlobe(cr, gx - 40, gy + 22, 110, 4);
    cairo_new_path(cr);
    roundRectPath(cr, gx + 14, gy - 6, 54, 36, 16);
    cairo_move_to(cr, gx + 30, gy + 28);
    cairo_line_to(cr, gx + 24, gy + 44);
    cairo_line_to(cr, gx + 44, gy + 28);
    stickerFill(cr, kYellow, 3.5);
    for (int i = 0; i < 3; ++i) circlePath(cr, gx + 28 + i * 13, gy + 12, 4);
    setSource(cr, kOutline);
    cairo_fill(cr);
}

}  // namespace

void addLanguagePictures(PictureList& out) {
    const auto& table = languages();
    for (size_t i = 0; i < table.size(); ++i) {
        const Language& lang = table[i];
        out.push_back({lang.flagFile, kFlagW, kFlagH, [&lang](cairo_t* cr) { drawMainFlag(cr, lang.flag); }, "flags"});
    }
    for (size_t i = 0; i < table.size(); ++i) {
        const Language& lang = table[i];
        out.push_back({"Language_" + std::to_string(i) + ".png", kButtonW, kButtonH,
                       [&lang](cairo_t* cr) { drawLanguageButton(cr, lang); }, "language"});
    }
    out.push_back({"PopUp_Box.png", kBoxW, kBoxH, drawPopupBox, "language"});
    out.push_back(discButton("PopUp_Close.png", 84, kRed, [](cairo_t* cr, double x, double y, double s, double lw) {
        iconCross(cr, x, y, s, lw);
    }, "language", 0.62));
}

}  // namespace assetgen::front
