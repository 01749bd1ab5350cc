// The design board: the workshop background, the drawing mat under the car, the car body the
// child paints on and its darkened copy shown with the tyre tool.
#include "design/CarBody.h"
#include "design/Draw.h"
#include "design/Picture.h"

#include <cmath>

namespace assetgen::design {

namespace {

// Gear outline with `teeth` teeth, for the wall decoration.
void gearPath(cairo_t* cr, double cx, double cy, double r, int teeth) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < teeth * 4; ++i) {
        double a = i * 2 * kPi / (teeth * 4);
        double rr = (i % 4 < 2) ? r : r * 0.82;
        double x = cx + rr * std::cos(a), y = cy + rr * std::sin(a);
        if (i == 0) cairo_move_to(cr, x, y); else cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, cx, cy, r * 0.35, 2 * kPi, 0);
    cairo_close_path(cr);
}

// Full screen, opaque. Image coordinates: logical y = 768 - image y.
void drawBackground(cairo_t* cr) {
    cairo_pattern_t* wall = cairo_pattern_create_linear(0, 0, 0, 768);
    cairo_pattern_add_color_stop_rgb(wall, 0, 0.42, 0.78, 0.96);
    cairo_pattern_add_color_stop_rgb(wall, 0.85, 0.72, 0.91, 1.0);
    cairo_set_source(cr, wall);
    cairo_pattern_destroy(wall);
    cairo_paint(cr);
    // Soft vertical wallpaper stripes.
    for (int x = -40; x < 1024; x += 80) {
        cairo_rectangle(cr, x, 0, 40, 768);
    }
    cairo_set_source_rgba(cr, 1, 1, 1, 0.08);
    cairo_fill(cr);
    // Wall decoration: gears and stars, faint.
    struct Deco { double x, y, r; int kind; };
    static const Deco decos[] = {{60, 60, 34, 0},  {150, 150, 22, 1}, {70, 640, 26, 1},
                                 {960, 40, 26, 1}, {880, 720, 20, 1}, {40, 300, 18, 1},
                                 {110, 560, 40, 0}, {190, 700, 18, 1}};
    for (const Deco& d : decos) {
        if (d.kind == 0) gearPath(cr, d.x, d.y, d.r, 9);
        else starPath(cr, d.x, d.y, d.r, d.r * 0.45, 5, 0.2);
    }
    cairo_set_source_rgba(cr, 1, 1, 1, 0.28);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // Floor: warm wooden planks below the car.
    cairo_rectangle(cr, 0, 668, 1024, 100);
    fillShaded(cr, hex(0xf7c97e), hex(0xe3a256), 668, 768, 0);
    cairo_set_source_rgba(cr, 0.55, 0.3, 0.1, 0.35);
    cairo_set_line_width(cr, 3);
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, 0, 700 + i * 30);
        cairo_line_to(cr, 1024, 700 + i * 30);
    }
    for (int i = 0; i < 9; ++i) {
        double x = 60 + i * 120 + (i % 2) * 50;
        cairo_move_to(cr, x, 700 + (i % 3) * 30);
        cairo_line_to(cr, x, 730 + (i % 3) * 30);
    }
    cairo_stroke(cr);
    cairo_rectangle(cr, 0, 664, 1024, 8);
    flatFill(cr, hex(0xb87333), 0);
    // Backing strip of the tool panels (logical x 885.., y 100..680).
    roundedRectPath(cr, 890, 84, 160, 592, 30);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.4);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, kOutline.r, kOutline.g, kOutline.b, 0.5);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    // Shelf the top bar hangs from.
    roundedRectPath(cr, 190, -30, 670, 44, 20);
    fillShaded(cr, hex(0xffd54a), hex(0xf59e1b), -30, 14, 6);
}

// Drawing mat under the car: 740 x 476, centred on the exact board, so it frames the drawable
// region (logical x 138..878, y 174..650).
void drawMat(cairo_t* cr) {
    roundedRectPath(cr, 5, 5, 730, 466, 34);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    cairo_new_path(cr);
    for (int x = 5; x < 740; x += 36) {
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x, 476);
    }
    for (int y = 5; y < 476; y += 36) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, 740, y);
    }
    cairo_set_source_rgba(cr, 0.3, 0.55, 0.85, 0.18);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_restore(cr);
    inkStroke(cr, 6);
    roundedRectPath(cr, 16, 16, 708, 444, 26);
    const double dash[] = {18, 14};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_source_rgba(cr, 0.2, 0.5, 0.9, 0.6);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
}

void drawDark(cairo_t* cr) {
    cairo_push_group(cr);
    drawCarSilhouette(cr, hex(0x000000));
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.5);
}

}  // namespace

void addBoardPictures(PictureList& out) {
    out.push_back({"Ph1_i_pad.png", 1024, 768, drawBackground, "board"});
    out.push_back({"Car_Board.png", 740, 476, drawMat, "board"});
    out.push_back({"Car_Board_Exact.png", kBoardWidth, kBoardHeight, drawCarBody, "board"});
    out.push_back({"Car_Board_Exact_Dark.png", kBoardWidth, kBoardHeight, drawDark, "board"});
}

}  // namespace assetgen::design
