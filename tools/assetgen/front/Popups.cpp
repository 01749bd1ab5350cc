// Pictures several popups share: the two full-screen veils, the yes and no buttons (the design
// confirm popup has no text, so a tick and a cross must say it), and the level button that
// leads back to the car selection.
#include "front/Buttons.h"
#include "front/Picture.h"

#include <cmath>

namespace assetgen::front {

using namespace palette;

namespace {

// A dusky purple veil, a little lighter in the middle where the popup sits, with faint rays.
// Every pixel stays translucent.
void drawVeil(cairo_t* cr, double w, double h, double centreAlpha, double edgeAlpha, bool rays) {
    cairo_pattern_t* p = cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, std::hypot(w, h) / 2);
    Rgb c = hex(0x1c1030);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, centreAlpha);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, edgeAlpha);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    if (!rays) return;
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    for (int i = 0; i < 16; ++i) {
        cairo_new_path(cr);
        cairo_move_to(cr, 0, 0);
        cairo_arc(cr, 0, 0, w, i * kPi / 8, i * kPi / 8 + kPi / 16);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 1, 0.9, 0.6, 0.05);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

}  // namespace

void addPopupPictures(PictureList& out) {
    out.push_back({"Complete_PopupBg.png", 1024, 768, [](cairo_t* cr) { drawVeil(cr, 1024, 768, 0.45, 0.72, true); }, "popups"});
    // Taller than the screen: at the finish it is shown at 1.2 around a car standing high on the
    // last road and must still reach the bottom edge.
    out.push_back({"PopUp_Bg.png", 1024, 840, [](cairo_t* cr) { drawVeil(cr, 1024, 840, 0.5, 0.7, false); }, "popups"});
    out.push_back(discButton("Confirm_Right.png", 160, kGreen, [](cairo_t* cr, double x, double y, double s, double lw) {
        iconTick(cr, x, y, s, lw);
    }, "popups", 0.66));
    out.push_back(discButton("Confirm_Wrong.png", 160, kRed, [](cairo_t* cr, double x, double y, double s, double lw) {
        iconCross(cr, x, y, s, lw);
    }, "popups", 0.6));
    out.push_back(plateButton("Setting_level.png", 104, 94, kPurple, iconGrid, "popups", 0.66));
}

}  // namespace assetgen::front
