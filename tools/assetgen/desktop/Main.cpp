// Writes the desktop's pictures. Usage: assetgen_desktop <asset root> <icon folder>
//   asset root:  Key_Cap.png, Key_Cap_Wide.png, Photo_Folder.png
//   icon folder: tavrolux-48.png, tavrolux-128.png, tavrolux-256.png, tavrolux-512.png and
//                tavrolux.svg, one drawing at every size
#include "common/Canvas.h"
#include "front/Paint.h"
#include "front/Scenery.h"

#include <cairo-svg.h>

#include <cstdio>
#include <filesystem>
#include <string>

using namespace assetgen;
using namespace assetgen::front;

namespace {

// The icon on a 512 x 512 board: a rounded tile of sky over a green hill, the sun, and the
// game's red bubble car driving on the hill. Lines are thicker at small sizes so they survive.
void drawIcon(cairo_t* cr, double size) {
    double k = size / 512.0;
    cairo_save(cr);
    cairo_scale(cr, k, k);
    double lw = size <= 64 ? 14 : size <= 128 ? 10 : 8;  // in board units
    const double inset = 24, radius = 96;

    cairo_save(cr);
    roundRectPath(cr, inset, inset, 512 - 2 * inset, 512 - 2 * inset, radius);
    cairo_clip(cr);
    skyGradient(cr, 512, 512, hex(0x52c8ff), hex(0xc9f1ff));
    bigSun(cr, 392, 128, 58, lw * 0.8);
    hillBand(cr, 512, 360, 512, 18, 420, 0.6, hex(0x8fdc5a), hex(0x4fae3a), lw * 0.8);
    cartoonCar(cr, 256, 372, 330, CarLook{CarKind::Bubble, hex(0xff4d4d), true}, lw * 0.8);
    cairo_restore(cr);

    roundRectPath(cr, inset, inset, 512 - 2 * inset, 512 - 2 * inset, radius);
    setSource(cr, kOutline);
    cairo_set_line_width(cr, lw * 1.4);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// A keyboard key seen from the front: a light top face on a darker rim, the game's outline.
void drawKeyCap(cairo_t* cr, double w, double h) {
    const double lw = 3, rim = 8;
    roundRectPath(cr, lw, lw, w - 2 * lw, h - 2 * lw, 12);
    stickerFill(cr, hex(0xb9b2cc), lw);
    roundRectPath(cr, lw + 4, lw + 3, w - 2 * lw - 8, h - 2 * lw - rim - 3, 9);
    stickerGradient(cr, hex(0xffffff), hex(0xe9e4f5), lw + 3, h - rim, 0);
    shine(cr, w * 0.3, h * 0.22, w * 0.18, h * 0.08, 0.5);
}

// A yellow folder with a photo peeking out of it, the place saved photos go.
void drawFolder(cairo_t* cr, double w, double h) {
    const double lw = 4;
    // Back with its tab.
    cairo_new_path(cr);
    cairo_move_to(cr, 8, 22);
    cairo_line_to(cr, 8, h - 8);
    cairo_line_to(cr, w - 8, h - 8);
    cairo_line_to(cr, w - 8, 26);
    cairo_line_to(cr, w * 0.46, 26);
    cairo_line_to(cr, w * 0.4, 12);
    cairo_line_to(cr, 14, 12);
    cairo_close_path(cr);
    stickerFill(cr, hex(0xf2a516), lw);
    // The photo, a little turned.
    cairo_save(cr);
    cairo_translate(cr, w * 0.52, h * 0.42);
    cairo_rotate(cr, -0.12);
    roundRectPath(cr, -w * 0.3, -h * 0.24, w * 0.6, h * 0.42, 4);
    stickerFill(cr, hex(0xffffff), lw * 0.75);
    roundRectPath(cr, -w * 0.25, -h * 0.19, w * 0.5, h * 0.3, 2);
    stickerGradient(cr, hex(0x6fd0ff), hex(0x9be36b), -h * 0.19, h * 0.11, 0);
    circlePath(cr, w * 0.13, -h * 0.1, h * 0.05);
    stickerFill(cr, hex(0xffd23f), 0);
    cairo_restore(cr);
    // Front flap.
    cairo_new_path(cr);
    cairo_move_to(cr, 8, h * 0.46);
    cairo_line_to(cr, w - 8, h * 0.46);
    cairo_line_to(cr, w - 14, h - 8);
    cairo_line_to(cr, 14, h - 8);
    cairo_close_path(cr);
    stickerGradient(cr, hex(0xffd45a), hex(0xf5b324), h * 0.46, h - 8, lw);
    shine(cr, w * 0.3, h * 0.56, w * 0.16, h * 0.04, 0.55);
}

bool writeSvgIcon(const std::string& path) {
    cairo_surface_t* surface = cairo_svg_surface_create(path.c_str(), 512, 512);
    cairo_t* cr = cairo_create(surface);
    drawIcon(cr, 512);
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    status = status == CAIRO_STATUS_SUCCESS ? cairo_surface_status(surface) : status;
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "assetgen desktop: %s: %s\n", path.c_str(), cairo_status_to_string(status));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <asset root> <icon folder>\n", argv[0]);
        return 2;
    }
    std::string root = argv[1], icons = argv[2];
    int failures = 0;
    struct InGame {
        const char* name;
        int w, h;
        void (*draw)(cairo_t*, double, double);
    };
    const InGame inGame[] = {
        {"Key_Cap.png", 64, 64, drawKeyCap},
        {"Key_Cap_Wide.png", 132, 64, drawKeyCap},
        {"Photo_Folder.png", 120, 100, drawFolder},
    };
    for (const InGame& p : inGame) {
        Canvas canvas(p.w, p.h);
        p.draw(canvas.cr(), p.w, p.h);
        if (!canvas.savePng(root, p.name)) ++failures;
    }
    std::error_code error;
    std::filesystem::create_directories(icons, error);
    for (int size : {48, 128, 256, 512}) {
        Canvas canvas(size, size);
        drawIcon(canvas.cr(), size);
        if (!canvas.savePng(icons, "tavrolux-" + std::to_string(size) + ".png")) ++failures;
    }
    if (!writeSvgIcon(icons + "/tavrolux.svg")) ++failures;
    return failures == 0 ? 0 : 1;
}
