// Pieces of the sunny cartoon world the front screens share: sky, sun, clouds, hills, trees,
// flowers, little houses and a cartoon car in side view. Image coordinates, y down.
#pragma once

#include "front/Paint.h"

#include <functional>

namespace assetgen::front {

void skyGradient(cairo_t* cr, double w, double h, const Rgb& top, const Rgb& bottom);
// The big smiling sun with its rays and a warm glow; r is the disc radius.
void bigSun(cairo_t* cr, double cx, double cy, double r, double lw);
// A white puffy cloud filling the box.
void puffyCloud(cairo_t* cr, double x, double y, double w, double h, double lw);
// A band of rolling hills: its top follows a sum of sines around `topY` from x 0 to `width`,
// and it is filled down to `bottomY`.
void hillBand(cairo_t* cr, double width, double topY, double bottomY, double amp, double waveLength,
              double phase, const Rgb& top, const Rgb& bottom, double lw);
// Height of the hill band's top at x (for placing things on it).
double hillTop(double x, double topY, double amp, double waveLength, double phase);

enum class TreeKind { Round, Tall, Apple };
// A tree standing at (cx, baseY), `h` high in total.
void cartoonTree(cairo_t* cr, double cx, double baseY, double h, TreeKind kind, double lw, uint32_t seed);
void smallFlower(cairo_t* cr, double cx, double cy, double r, const Rgb& petals, double lw);
void grassTuft(cairo_t* cr, double cx, double baseY, double h, double lw);
// Flowers and grass tufts scattered over the box (x0..x1, y0..y1); `tufts` is the share of
// tufts; `clear(x, y)` true keeps a spot free.
void scatterMeadow(cairo_t* cr, uint32_t seed, int count, double x0, double x1, double y0, double y1,
                   double tufts, const std::function<bool(double, double)>& clear = {});
void cottage(cairo_t* cr, double x, double baseY, double w, double h, const Rgb& wall, const Rgb& roof,
             double lw);

enum class CarKind { Bubble, Racer, Van, Jeep, Convertible };
struct CarLook {
    CarKind kind = CarKind::Bubble;
    Rgb body = palette::kRed;
    bool wheels = true;
};
// Side view, facing right, standing on groundY; `length` is bumper to bumper.
void cartoonCar(cairo_t* cr, double cx, double groundY, double length, const CarLook& look, double lw);
// Height of that car above the ground, bumper to roof, in units of its length.
double cartoonCarHeight(CarKind kind);
// A wheel: dark tyre with a bright hub and bolts.
void cartoonWheel(cairo_t* cr, double cx, double cy, double r, const Rgb& hub, double lw);

}  // namespace assetgen::front
