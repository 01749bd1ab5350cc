// A picture being drawn: an ARGB32 cairo surface of a fixed pixel size, one pixel per point.
// Coordinates inside are cairo's (origin top left, y down), as picture files are stored.
#pragma once

#include <cairo.h>

#include <string>

namespace assetgen {

struct Rgb {
    double r = 0, g = 0, b = 0, a = 1;
};

// Colour from 0xRRGGBB, alpha 0..1.
constexpr Rgb hex(unsigned rgb, double alpha = 1.0) {
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha};
}

// The outline colour every picture of the game shares.
constexpr Rgb kOutline = hex(0x2b1d3a);

class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    int width() const { return width_; }
    int height() const { return height_; }

    void setColor(const Rgb& c) const { cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a); }
    void fillOpaque(const Rgb& c) const;  // the whole picture, alpha 1

    // Writes the picture as PNG into `root`/`name`, creating folders as needed. Returns false
    // (and prints why) on failure. The bytes depend only on the pixels.
    bool savePng(const std::string& root, const std::string& name) const;

private:
    int width_;
    int height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// Path helpers (current path of cr, nothing stroked or filled).
void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double radius);

// Fills the current path with a vertical gradient from `top` to `bottom`, then strokes it with
// the shared outline of `outlineWidth` (0: no outline). The path is consumed.
void fillShaded(cairo_t* cr, const Rgb& top, const Rgb& bottom, double y0, double y1,
                double outlineWidth, const Rgb& outline = kOutline);

}  // namespace assetgen
