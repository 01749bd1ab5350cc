/*
 * Builds button pictures as records holding a name, a size, a sheet and a draw function, so
 * nothing is painted until that function gets a context. Both shapes lay a glossy coloured face
 * over a pale border and draw the caller's icon last, on top. Line widths and margins derive from
 * the pixel size through rimFor.
 */
#include "front/Buttons.h"

#include <algorithm>

namespace assetgen::front {

// A 92 pixel button gets 3.68; sizes under 62.5 stay at 2.5 and sizes over 175 at 7.
double rimFor(double size) { return std::clamp(size * 0.04, 2.5, 7.0); }

void drawDiscButton(cairo_t* cr, double cx, double cy, double r, const Rgb& base, double lw) {
    // A white ring around the coloured face, like a candy button.
    cairo_new_path(cr);
    circlePath(cr, cx, cy, r);
    stickerGradient(cr, palette::kWhite, hex(0xd8dcef), cy - r, cy + r, lw);
    glossyDisc(cr, cx, cy, r * 0.84, base, lw * 0.8);
}

Picture discButton(const std::string& name, int size, const Rgb& base, IconDraw icon,
                   const std::string& sheet, double iconShare) {
    // Captures by value, base included, because the function is called after this one has
    // returned.
    return {name, size, size, [size, base, icon, iconShare](cairo_t* cr) {
                double lw = rimFor(size);
                // Leaves room for the rim plus one pixel: at size 92, r is 41.32.
                double r = size / 2.0 - lw - 1;
                drawDiscButton(cr, size / 2.0, size / 2.0, r, base, lw);
                icon(cr, size / 2.0, size / 2.0 - r * 0.02, 2 * r * iconShare, lw * 0.9);
            },
            sheet};
}

Picture plateButton(const std::string& name, int w, int h, const Rgb& base, IconDraw icon,
                    const std::string& sheet, double iconShare) {
    return {name, w, h, [w, h, base, icon, iconShare](cairo_t* cr) {
                double lw = rimFor(std::min(w, h));
                double m = lw + 1;
                double radius = std::min(w, h) * 0.26;
                cairo_new_path(cr);
                roundRectPath(cr, m, m, w - 2 * m, h - 2 * m, radius);
                stickerGradient(cr, palette::kWhite, hex(0xd8dcef), m, h - m, lw);
                double inset = std::min(w, h) * 0.08;
                glossyPlate(cr, m + inset, m + inset, w - 2 * (m + inset), h - 2 * (m + inset),
                            radius * 0.8, base, lw * 0.8);
                icon(cr, w / 2.0, h / 2.0 - h * 0.02, std::min(w, h) * iconShare, lw * 0.9);
            },
            sheet};
}

}  // namespace assetgen::front
