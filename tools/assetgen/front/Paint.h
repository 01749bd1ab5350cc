// The drawing kit of the front pictures: colour arithmetic, paths, the outlined "sticker" fill
// that gives every shape its thick dark rim, glossy buttons, outlined text. All coordinates are
// picture pixels, origin top left, y down.
#pragma once

#include "common/Canvas.h"
#include "common/Shapes.h"

#include <cairo.h>

#include <cstdint>
#include <string>

namespace assetgen::front {

constexpr double kPi = 3.14159265358979323846;

Rgb mix(const Rgb& a, const Rgb& b, double t);  // t = 0 gives a, 1 gives b
Rgb lighter(const Rgb& c, double t);            // towards white
Rgb darker(const Rgb& c, double t);             // towards black
Rgb withAlpha(const Rgb& c, double a);
void setSource(cairo_t* cr, const Rgb& c);

// A small seeded generator, so scattered decoration is the same on every build and platform.
class Dice {
public:
    explicit Dice(uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    double next();                              // 0 <= x < 1
    double range(double lo, double hi) { return lo + (hi - lo) * next(); }
private:
    uint32_t state_;
};

// Paths, added to the current path.
// (circlePath, ellipsePath and starPath come from common/Shapes.h.)
void roundRectPath(cairo_t* cr, double x, double y, double w, double h, double r);
// A puffy cloud filling the box (x, y, w, h): a flat-ish bottom and round bumps on top.
void cloudPath(cairo_t* cr, double x, double y, double w, double h);

// Sticker fill: the current path is stroked with the outline at twice `lw`, then filled, so
// the visible rim is `lw` wide and overlapping sub-paths merge into one outlined shape.
// The path is consumed.
void stickerFill(cairo_t* cr, const Rgb& fill, double lw);
void stickerFill(cairo_t* cr, cairo_pattern_t* fill, double lw);  // does not take the pattern
// The same with a vertical gradient between y0 and y1.
void stickerGradient(cairo_t* cr, const Rgb& top, const Rgb& bottom, double y0, double y1, double lw);
// Soft radial gloss of `base`: lighter towards the upper left of the path's extents.
void stickerGloss(cairo_t* cr, const Rgb& base, double lw);

// An ellipse of colour c fading out towards its rim: alpha `alpha` inside `solid` (0..1 of
// the radius), 0 at the rim.
void softEllipse(cairo_t* cr, double cx, double cy, double rx, double ry, const Rgb& c, double alpha, double solid);
// A translucent white shine spot.
void shine(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha = 0.6);
// A soft radial glow of colour c, alpha `alpha` at the centre and 0 at radius r.
void glow(cairo_t* cr, double cx, double cy, double r, const Rgb& c, double alpha);
// A soft shadow ellipse.
void groundShadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha = 0.3);

// Glossy round button face: a darker lower rim gives depth, a shine on top.
void glossyDisc(cairo_t* cr, double cx, double cy, double r, const Rgb& base, double lw);
// Glossy rounded plate button.
void glossyPlate(cairo_t* cr, double x, double y, double w, double h, double radius, const Rgb& base,
                 double lw);

// A board: a glossy coloured border of corner `radius` around a cream paper panel `inset`
// pixels in, filling w x h.
void framedBoard(cairo_t* cr, double w, double h, const Rgb& top, const Rgb& bottom, double radius,
                 double inset, double lw);

// Text centred (by its ink) at (cx, cy), `px` pixels high em, filled with `fill` and rimmed with
// the outline of width `lw` (0 for none). `font` is a Pango family list, e.g. "Comfortaa Bold".
// `stretchX` widens the glyphs for pictures the game shows squeezed. `lang` (e.g. "ja") picks
// the regional glyph forms of shared Han characters.
void drawText(cairo_t* cr, const std::string& text, const std::string& font, double px, double cx,
              double cy, const Rgb& fill, double lw, double stretchX = 1.0, const char* lang = nullptr);
// The game's name as its logo, centred at (cx, cy): chunky rounded letters, each its own bright
// colour, dark-rimmed on a white halo, bouncing a little up and down and tilting in turn.
// `px` is the letters' em size.
void titleLogo(cairo_t* cr, double cx, double cy, double px);
// Width in pixels of the ink of `text` at that size.
double textWidth(cairo_t* cr, const std::string& text, const std::string& font, double px,
                 const char* lang = nullptr);

// Number of characters of `text` the font list has no glyph for (they would show as boxes).
int missingGlyphs(const std::string& text, const std::string& font, const char* lang = nullptr);

// Palette shared by the front pictures.
namespace palette {
constexpr Rgb kWhite = hex(0xffffff);
constexpr Rgb kCream = hex(0xfff6d8);
constexpr Rgb kRed = hex(0xf2433a);
constexpr Rgb kOrange = hex(0xff9a1f);
constexpr Rgb kYellow = hex(0xffd21f);
constexpr Rgb kGreen = hex(0x5ccc3c);
constexpr Rgb kLeaf = hex(0x3faa3a);
constexpr Rgb kSky = hex(0x49b8ff);
constexpr Rgb kBlue = hex(0x2f7df0);
constexpr Rgb kPurple = hex(0x9b59e0);
constexpr Rgb kPink = hex(0xff6fae);
constexpr Rgb kTeal = hex(0x22c7b8);
constexpr Rgb kBrown = hex(0xa0642d);
constexpr Rgb kGrey = hex(0x8c8ca6);
}  // namespace palette

}  // namespace assetgen::front
