// Button icons: white (or coloured) shapes with the shared dark rim, each drawn centred at
// (cx, cy) inside a box `s` pixels wide and high; `lw` is the rim width.
#pragma once

#include "front/Paint.h"

namespace assetgen::front {

void iconPlay(cairo_t* cr, double cx, double cy, double s, double lw);
void iconArrow(cairo_t* cr, double cx, double cy, double s, double lw, bool right);
void iconPause(cairo_t* cr, double cx, double cy, double s, double lw);
void iconRestart(cairo_t* cr, double cx, double cy, double s, double lw);
void iconHome(cairo_t* cr, double cx, double cy, double s, double lw);
void iconBack(cairo_t* cr, double cx, double cy, double s, double lw);  // U-turn arrow
void iconSun(cairo_t* cr, double cx, double cy, double s, double lw);
void iconMoon(cairo_t* cr, double cx, double cy, double s, double lw);
void iconHorn(cairo_t* cr, double cx, double cy, double s, double lw);
void iconCamera(cairo_t* cr, double cx, double cy, double s, double lw);
void iconFlip(cairo_t* cr, double cx, double cy, double s, double lw);
void iconGear(cairo_t* cr, double cx, double cy, double s, double lw);
void iconSpeaker(cairo_t* cr, double cx, double cy, double s, double lw, bool on);
void iconShare(cairo_t* cr, double cx, double cy, double s, double lw);
void iconGlobe(cairo_t* cr, double cx, double cy, double s, double lw);
void iconTrash(cairo_t* cr, double cx, double cy, double s, double lw);
void iconCross(cairo_t* cr, double cx, double cy, double s, double lw, const Rgb& fill = palette::kWhite);
void iconTick(cairo_t* cr, double cx, double cy, double s, double lw, const Rgb& fill = palette::kWhite);
void iconQuestion(cairo_t* cr, double cx, double cy, double s, double lw);
void iconGrid(cairo_t* cr, double cx, double cy, double s, double lw);
void iconGallery(cairo_t* cr, double cx, double cy, double s, double lw);  // framed car photo

// A thick stroked line of the current path with the rim around it: `width` is the white core.
void rimmedStroke(cairo_t* cr, const Rgb& core, double width, double lw);

}  // namespace assetgen::front
