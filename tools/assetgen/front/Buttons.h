// The two button shapes of the front screens: a glossy round button and a glossy rounded
// plate, each with a centred icon. Every button picture is transparent outside its shape.
#pragma once

#include "front/Icons.h"
#include "front/Picture.h"

#include <functional>

namespace assetgen::front {

// Draws an icon centred at (cx, cy) inside a box of s with rim lw.
using IconDraw = std::function<void(cairo_t* cr, double cx, double cy, double s, double lw)>;

// Rim width that reads at a button of `size` pixels.
double rimFor(double size);

// A round button filling a size x size picture; the icon takes `iconShare` of the diameter.
Picture discButton(const std::string& name, int size, const Rgb& base, IconDraw icon,
                   const std::string& sheet, double iconShare = 0.6);
// A rounded plate button of w x h.
Picture plateButton(const std::string& name, int w, int h, const Rgb& base, IconDraw icon,
                    const std::string& sheet, double iconShare = 0.62);
// The disc itself, for pictures that add more around it.
void drawDiscButton(cairo_t* cr, double cx, double cy, double r, const Rgb& base, double lw);

}  // namespace assetgen::front
