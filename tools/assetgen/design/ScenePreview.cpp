/*
 * Builds 1024 x 768 mock-ups by loading finished PNG pictures from disk and layering them.
 * writeScenePreview sets up a black canvas and a picture cache for one call, scene picks a layout
 * by index, and board, tyres and topBar supply the parts that layouts share. All of them place
 * pictures through draw, so the order of calls is the layering: later pictures cover earlier ones.
 * Sprite positions count y upward from the bottom edge, and draw turns them into cairo's downward
 * y. The pictures must already be in root, since one that cannot be loaded is left out without an
 * error.
 */
#include "design/ScenePreview.h"

#include "common/Canvas.h"

#include <map>
#include <memory>
#include <string>

namespace assetgen::design {

namespace {

// Pencil and brush colours 1..35 as the panels tint them (entry 0 is the eraser's).
constexpr unsigned kColours[36] = {
    0x000000, 0x000000, 0xa9a9a9, 0xf2f1f3, 0xd0321d, 0x4f790a, 0xe3b601, 0xe4d940, 0xb3d457,
    0x6fc324, 0x019401, 0x1973e8, 0x0b9de0, 0xcf311c, 0xf47e0a, 0xe1b401, 0xdcd23e, 0xb2d155,
    0x6cc023, 0x019601, 0x1a76f0, 0x0b9ee0, 0x56d4c2, 0xe596b8, 0x600407, 0x6007a3, 0x9cd2fa,
    0x89fbff, 0x8260ff, 0xd1a2cc, 0x7bfc75, 0xffefaa, 0xf3cefa, 0xf8cbae, 0x96e9b1, 0x95eafd,
};

// Owns each loaded surface until it is destroyed, so the pointers from get stay usable for the
// whole scene. Pass it by reference: a copy would destroy the same surfaces twice.
struct Images {
    std::string root;
    std::map<std::string, cairo_surface_t*> cache;
    ~Images() {
        for (auto& [name, s] : cache) cairo_surface_destroy(s);
    }
    cairo_surface_t* get(const std::string& name) {
        auto it = cache.find(name);
        if (it != cache.end()) return it->second;
        // Cairo returns an error surface rather than null when the file cannot be read. That
        // surface is cached too, so a missing picture is tried once and draw has to check the
        // status.
        cairo_surface_t* s = cairo_image_surface_create_from_png((root + "/" + name).c_str());
        cache[name] = s;
        return s;
    }
};

struct Sprite {
    const char* name;
    double x, y;  // logical, origin lower left
    double sx = 1, sy = 1;
    // The anchor is a fraction of the picture from its lower left corner: ay = 1 hangs it below y,
    // and ax = 0 starts it at x.
    double ax = 0.5, ay = 0.5;
    double rotation = 0;  // degrees, clockwise
    // Negative means untinted. Index 0 is a real entry and would tint the picture black.
    int tint = -1;        // colour table index
};

void draw(cairo_t* cr, Images& images, const Sprite& s) {
    cairo_surface_t* img = images.get(s.name);
    if (cairo_surface_status(img) != CAIRO_STATUS_SUCCESS) return;
    int w = cairo_image_surface_get_width(img), h = cairo_image_surface_get_height(img);
    cairo_save(cr);
    // Cairo applies these steps to the picture in reverse: the anchor moves to the origin, then
    // scale, rotation and position follow. Scale therefore acts on the picture's own axes, so at
    // 90 degrees sx stretches it vertically on the canvas.
    cairo_translate(cr, s.x, 768 - s.y);
    cairo_rotate(cr, s.rotation * 3.14159265358979 / 180);
    cairo_scale(cr, s.sx, s.sy);
    cairo_translate(cr, -s.ax * w, -(1 - s.ay) * h);
    if (s.tint >= 0) {
        Rgb c = hex(kColours[s.tint]);
        // The group keeps the multiply to this picture alone; without it the tint would mix with
        // the board behind. Popping the group also restores the normal operator for the final
        // paint.
        cairo_push_group(cr);
        cairo_set_source_surface(cr, img, 0, 0);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_MULTIPLY);
        cairo_set_source_rgb(cr, c.r, c.g, c.b);
        // Masking with the picture's own alpha keeps its transparent surroundings free of the
        // tint.
        cairo_mask_surface(cr, img, 0, 0);
        cairo_pop_group_to_source(cr);
        cairo_paint(cr);
    } else {
        cairo_set_source_surface(cr, img, 0, 0);
        cairo_paint(cr);
    }
    cairo_restore(cr);
}

void topBar(cairo_t* cr, Images& im, int tool) {
    static const double xs[5] = {270, 397, 524, 651, 778};
    for (int b = 1; b <= 5; ++b) {
        std::string name = "Ph1_Top_btn_" + std::to_string(b) + ".png";
        // The chosen button is stretched to 1.32 instead of 1.1. With the anchor at the top, the
        // extra length shows only at the lower end.
        draw(cr, im, {name.c_str(), xs[b - 1], 769, 0.9, b == tool ? 1.32 : 1.1, 0.5, 1});
    }
}

// With overlay set, pattern must be 0 to 13, because it indexes the table of 13 rows; 0 draws the
// bare board.
void board(cairo_t* cr, Images& im, int pattern, bool overlay) {
    draw(cr, im, {"Ph1_i_pad.png", 512, 384});
    draw(cr, im, {"Car_Board.png", 508, 412});
    draw(cr, im, {"Car_Board_Exact.png", 508, 412});
    if (overlay && pattern > 0) {
        static const double place[13][4] = {
            {1.1, 1, 497, 342}, {0.9, 1, 516, 289}, {1.15, 1, 525, 328}, {1.1, 1, 519, 315},
            {1, 1, 517, 363},   {0.98, 1, 512, 382}, {0.98, 1, 508, 312}, {1.5, 1.32, 508, 355},
            {1.3, 1.32, 508, 375}, {1.3, 1, 517, 365}, {1.2, 1.32, 512, 392}, {0.98, 1, 509, 307},
            {1.2, 1.32, 506, 360}};
        // A row holds x scale, y scale, x and y. File numbers run one ahead of pattern numbers:
        // pattern 2 uses the second row and Ph1_Pattern_3.png.
        const double* p = place[pattern - 1];
        std::string name = "Ph1_Pattern_" + std::to_string(pattern + 1) + ".png";
        draw(cr, im, {name.c_str(), p[2], p[3], p[0], p[1]});
    }
}

void tyres(cairo_t* cr, Images& im, int left, int right) {
    std::string l = "Ph1_Tyre_Move_" + std::to_string(left) + ".png";
    std::string r = "Ph1_Tyre_Move_" + std::to_string(right) + ".png";
    draw(cr, im, {l.c_str(), 295, 179, 1, 1.25});
    draw(cr, im, {r.c_str(), 730, 179, 1, 1.25});
}

void scene(cairo_t* cr, Images& im, int index) {
    switch (index) {
        case 0: {  // pencil, pattern 2 (flames) overlay, a few pencils
            board(cr, im, 2, true);
            tyres(cr, im, 1, 1);
            for (int i = 0; i < 6; ++i) {
                double y = 150 + 100 * i;
                if (i == 0) {
                    draw(cr, im, {"Ph1_Pencile_Eraser.png", 908 + 90, y, 1, 1.25});
                    draw(cr, im, {"Ph1_Pencile_Eraser.png", 908 + 90, y, 1, 1.25});
                } else {
                    // The first pencil sits at x = 998 and the others at 1018, so it reaches 20
                    // further into the scene.
                    double x = 908 + (i == 1 ? 90 : 110);
                    draw(cr, im, {"Ph1_Pencile_Top.png", x, y, 1, 1.25});
                    // The grey layer goes over the pencil at the same place and scale, with
                    // colours 9 to 13 for i = 1 to 5.
                    draw(cr, im, {"Ph1_Pencile_Gray.png", x, y, 1, 1.25, 0.5, 0.5, 0, i + 8});
                }
            }
            topBar(cr, im, 1);
            break;
        }
        case 1: {  // brush, pattern 6 tab open, size bar
            board(cr, im, 6, false);
            tyres(cr, im, 3, 3);
            draw(cr, im, {"Ph1_BrushType_Panel.png", 71, 410, 0.9, 1, 0.5, 0.5, 90});
            static const double ys[3] = {288, 406, 526};
            for (int k = 0; k < 3; ++k) {
                // The second size takes the _2 picture and the others _1, giving
                // ph1_BrushSize_1_1, 2_2 and 3_1.
                std::string n = "ph1_BrushSize_" + std::to_string(k + 1) + (k == 1 ? "_2.png" : "_1.png");
                draw(cr, im, {n.c_str(), 69, ys[k]});
            }
            draw(cr, im, {"PatternHint_Blank.png", -1, 670, 1, 1, 0, 0.5});
            draw(cr, im, {"Ph1_Pattern_Hint_7.png", -1 + 95, 670});
            draw(cr, im, {"Ph1_Pencile_Eraser.png", 885 + 110, 150, 1, 1.25});
            for (int i = 1; i <= 3; ++i) {
                double x = 885 + (i == 2 ? 70 : 90), y = 100 + 180 + 160 * (i - 1);
                draw(cr, im, {"Ph1_Brush_color_pi.png", x, y, 1, 1.25});
                // Blob at (w / 2.42, h / 1.92) of the 130 x 120 item, in its lower-left frame.
                double bx = x + (130 / 2.42 - 65) * 1, by = y + (120 / 1.92 - 60) * 1.25;
                // The offset from the item's centre is about 11.3 left and 3.1 up. The upward part
                // includes the item's 1.25 stretch, so both must change together. Tints are 15, 20
                // and 25.
                draw(cr, im, {"Ph1_Brush_color_pick-greyscale.png", bx, by, 1, 1.25, 0.5, 0.5, 0, 10 + i * 5});
            }
            topBar(cr, im, 2);
            break;
        }
        case 2: {  // tyres: dark board, hint, panel
            board(cr, im, 0, false);
            tyres(cr, im, 2, 11);
            // Comes after the tyres and before the hints, so it can cover the tyres while the
            // hints stay on top.
            draw(cr, im, {"Car_Board_Exact_Dark.png", 508, 412});
            for (int i = 0; i < 5; ++i) {
                std::string n = "Ph1_panel_tyre_" + std::to_string(i + 1) + ".png";
                draw(cr, im, {n.c_str(), 955, 150 + 120.0 * i, 0.8, 1.0});
            }
            draw(cr, im, {"Tyre_Hint_circle.png", 295, 179});
            draw(cr, im, {"Tyre_Hint_hand.png", 300, 179, 1, 1, 0.5, 1});
            draw(cr, im, {"Tyre_Hint_hand.png", 730 + 50 - 60, 179, 1, 1, 0.5, 1});
            topBar(cr, im, 3);
            break;
        }
        case 3: {  // stickers on the car, settings bar, sticker panel
            board(cr, im, 0, false);
            tyres(cr, im, 5, 6);
            draw(cr, im, {"Ph1_Panel_Sticker_2_1.png", 300, 420});
            draw(cr, im, {"Ph1_Panel_Sticker_11_1.png", 470, 330, 1.2, 1.2});
            draw(cr, im, {"Ph1_Panel_Sticker_6.png", 640, 330});
            draw(cr, im, {"Ph1_Panel_Sticker_31_1.png", 440, 640});
            draw(cr, im, {"Ph1_Panel_Sticker_16.png", 230, 320, 0.8, 0.8, 0.5, 0.5, -10});
            draw(cr, im, {"Stricker_Setting_panal.png", 64, 408, 1, 1, 0.5, 0.5, 90});
            static const double ys[5] = {573, 492, 405, 320, 244};
            for (int b = 1; b <= 5; ++b) {
                std::string n = "Stricker_Setting_" + std::to_string(b) + ".png";
                double s = b == 5 ? 0.8 : 1;
                draw(cr, im, {n.c_str(), 55, ys[b - 1], s, s});
            }
            static const char* items[5] = {"Ph1_Panel_Sticker_1.png", "Ph1_Panel_Sticker_2_1.png",
                                           "Ph1_Panel_Sticker_3.png", "Ph1_Panel_Sticker_4.png",
                                           "Ph1_Panel_Sticker_5.png"};
            for (int i = 0; i < 5; ++i) draw(cr, im, {items[i], 955, 150 + 120.0 * i});
            topBar(cr, im, 4);
            break;
        }
        case 5: {  // lights on the car and the light panel
            board(cr, im, 0, false);
            tyres(cr, im, 13, 13);
            draw(cr, im, {"Ph1_Panel_Sticker_33_1.png", 500, 680});
            draw(cr, im, {"Ph1_Panel_Sticker_25_1.png", 845, 380});
            draw(cr, im, {"Ph1_Panel_Sticker_27_1.png", 170, 395});
            draw(cr, im, {"Ph1_Panel_Sticker_32_1.png", 640, 560});
            draw(cr, im, {"Ph1_Panel_Sticker_30_2.png", 420, 330});
            for (int i = 0; i < 6; ++i) {
                std::string n = "Ph1_Panel_Sticker_" + std::to_string(25 + i) + "_1.png";
                draw(cr, im, {n.c_str(), 985, 150 + 100.0 * i});
            }
            topBar(cr, im, 5);
            break;
        }
        case 4: {  // every pattern overlay on the board, a quarter size each
            for (int p = 1; p <= 13; ++p) {
                // Cells are 256 x 192 in four columns: pattern 6 lands at (256, 192). Saving and
                // restoring per cell undoes the shift, scale and clip, which would otherwise pile
                // up.
                cairo_save(cr);
                cairo_translate(cr, ((p - 1) % 4) * 256, ((p - 1) / 4) * 192);
                cairo_scale(cr, 0.25, 0.25);
                cairo_rectangle(cr, 0, 0, 1024, 768);
                // Keeps pictures that reach past the scene's edge out of the neighbouring cells.
                cairo_clip(cr);
                board(cr, im, p, true);
                tyres(cr, im, 1, 1);
                cairo_restore(cr);
            }
            break;
        }
    }
}

}  // namespace

// Index runs from 0 to 5 and the file name counts from 1, so index 0 writes design-scene-1.png.
// Any other index still saves a plain black picture. The result comes from savePng alone and does
// not reveal pictures that failed to load.
bool writeScenePreview(int index, const std::string& root, const std::string& folder) {
    Images images{root, {}};
    Canvas canvas(1024, 768);
    canvas.fillOpaque(hex(0x000000));
    scene(canvas.cr(), images, index);
    return canvas.savePng(folder, "design-scene-" + std::to_string(index + 1) + ".png");
}

}  // namespace assetgen::design
