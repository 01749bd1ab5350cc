// Drawing helpers shared by the level pictures: world-frame paths (y up), the cartoon fill with
// a soft gradient and thick dark outline, highlights, and a small seeded random source.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <vector>

#include "common/Canvas.h"
#include "levels/Geometry.h"

namespace levels {

using assetgen::Rgb;
using assetgen::hex;
using assetgen::kOutline;
using assetgen::roundedRectPath;

// Deterministic random numbers (xorshift); every picture seeds its own.
class Rng {
public:
    explicit Rng(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 0x1234567ull) { next(); }
    uint64_t next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 7;
        s_ ^= s_ << 17;
        return s_;
    }
    double uniform(double a = 0, double b = 1) { return a + (b - a) * double(next() >> 11) / double(1ull << 53); }

private:
    uint64_t s_;
};

Rgb mix(const Rgb& a, const Rgb& b, double t);
Rgb lighter(const Rgb& c, double t);  // towards white
Rgb darker(const Rgb& c, double t);   // towards black

// Sets up cr so that drawing uses y-up coordinates with the origin at picture point
// (originX, originY) measured from the picture's lower-left corner.
void yUpFrame(cairo_t* cr, int pictureHeight, double originX, double originY);

void polyPath(cairo_t* cr, const Poly& poly);
void setSource(cairo_t* cr, const Rgb& c);
void linearFill(cairo_t* cr, const Rgb& top, const Rgb& bottom, double yTop, double yBottom, bool preserve = false);

// Fills the union of `polys` with a vertical gradient (y up: top colour at yTop) and gives the
// union one thick outline of `outline` width (half outside, half inside the shapes).
void cartoonUnion(cairo_t* cr, const std::vector<Poly>& polys, const Rgb& top, const Rgb& bottom, double yTop,
                  double yBottom, double outline);
// One closed shape from the current path; the path is consumed.
void cartoonPath(cairo_t* cr, const Rgb& top, const Rgb& bottom, double yTop, double yBottom, double outline);
void circlePath(cairo_t* cr, Pt c, double r);
void ellipsePath(cairo_t* cr, Pt c, double rx, double ry);
// A soft white gloss ellipse.
void gloss(cairo_t* cr, Pt c, double rx, double ry, double alpha = 0.45);
// A line of the outline colour.
void inkLine(cairo_t* cr, Pt a, Pt b, double width, const Rgb& colour = kOutline);

}  // namespace levels
