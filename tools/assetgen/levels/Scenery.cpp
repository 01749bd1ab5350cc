// Skies, trees, the gift box, the finish houses, sun, sun rays, moon and the chassis reference.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "levels/Art.h"
#include "levels/Pictures.h"

namespace levels {

using assetgen::Canvas;

namespace {

// Draws one cloud round c. Offsets, radii and ink width are all multiplied by s, so its reach
// grows in step with s. insideTile relies on that reach: changing the puffs, the radii or the ink
// width means working out its two factors again.
void cloud(cairo_t* cr, Pt c, double s, const Rgb& fill, const Rgb& shade, double inkAlpha) {
    Pt puffs[5] = {{-50, 0}, {-22, 16}, {12, 22}, {44, 8}, {0, -4}};
    double radii[5] = {26, 32, 36, 28, 30};
    cairo_new_path(cr);
    for (int i = 0; i < 5; ++i) circlePath(cr, c + puffs[i] * s, radii[i] * s);
    cairo_set_source_rgba(cr, kOutline.r, kOutline.g, kOutline.b, inkAlpha);
    cairo_set_line_width(cr, 7 * s);
    // The ink goes down before the fill and the path is kept. The fill then covers the inner half
    // of the line and the arcs where puffs overlap, so only a rim 3.5 * s wide is left round the
    // joined shape.
    cairo_stroke_preserve(cr);
    linearFill(cr, fill, shade, c.y + 55 * s, c.y - 30 * s);
    gloss(cr, c + Pt{-8, 26} * s, 26 * s, 9 * s, 0.5);
}

// The numeric value of each entry goes into the random seed in paintSky, so reordering these or
// putting a new one in front rearranges the clouds and stars of the skies behind it.
enum class Sky { Day, Night, Ice };

// Sky tiles lie edge to edge (the same picture over and over, or the winter set in turn), so
// nothing may cross a tile's left or right edge: the edge columns are the bare sky, the same in
// every tile. A cloud of `scale` is moved in until it is whole.
double insideTile(double x, double scale) {
    // Leftmost puff: 50 + 26 = 76, plus half of the 7 wide ink makes 79.5, taken as 80. Rightmost:
    // 44 + 28 + 3.5 = 75.5, taken as 76. The extra 6 keeps a strip of bare sky at the edge. At
    // scale 1 the centre may lie from 86 to 942.
    double left = 80 * scale + 6, right = 76 * scale + 6;  // the puffs' reach with their ink
    // std::clamp needs its lower bound not above its upper one, which holds up to a scale of about
    // 6.4; the callers stay at or below 1.4. Only x is held, since the top edge of a tile has no
    // neighbour to match.
    return std::clamp(x, left, 1024 - right);
}

std::unique_ptr<Canvas> paintSky(Sky sky, int variant) {
    auto canvas = std::make_unique<Canvas>(1024, 768);
    cairo_t* cr = canvas->cr();
    yUpFrame(cr, 768, 0, 0);
    Rgb top, bottom;
    switch (sky) {
        case Sky::Day: top = hex(0x3fb4f5); bottom = hex(0xd8f3ff); break;
        case Sky::Night: top = hex(0x0a1238); bottom = hex(0x34408c); break;
        case Sky::Ice: top = hex(0x8fb0d8); bottom = hex(0xf2f6fc); break;
    }
    cairo_rectangle(cr, 0, 0, 1024, 768);
    // The colour changes with height only, so the left and right edge columns are equal. The
    // gradient ends at y 150 rather than at the bottom edge.
    linearFill(cr, top, bottom, 768, 150);
    // Each picture has its own seed: 900 for day, 931 for night and 963 to 972 for the ten ice
    // variants. The draws below share one sequence, so adding or removing one changes whatever is
    // drawn after it.
    Rng rng(900 + int(sky) * 31 + variant);
    if (sky == Sky::Night) {
        // A soft glow low on the horizon and a few faint distant stars (the twinkling ones come
        // from particles).
        cairo_pattern_t* glow = cairo_pattern_create_radial(512, 120, 50, 512, 120, 700);
        // The glow is still visible at the side edges, 512 away from its centre with a radius of
        // 700. The tiles join all the same because the centre is at the middle of the width, which
        // gives both edges the same tint. Moving it sideways would show a seam.
        cairo_pattern_add_color_stop_rgba(glow, 0, 0.55, 0.45, 0.85, 0.45);
        cairo_pattern_add_color_stop_rgba(glow, 1, 0.2, 0.2, 0.5, 0);
        cairo_set_source(cr, glow);
        cairo_paint(cr);
        cairo_pattern_destroy(glow);
        for (int i = 0; i < 90; ++i) {
            // Centre and radius ranges together keep the stars off the side edges: the furthest
            // left reaches 4 - 2.2 = 1.8, the furthest right 1020 + 2.2 = 1022.2.
            circlePath(cr, {rng.uniform(4, 1020), rng.uniform(300, 768)}, rng.uniform(0.8, 2.2));
            cairo_set_source_rgba(cr, 1, 1, 0.9, rng.uniform(0.35, 0.9));
            cairo_fill(cr);
        }
        for (int i = 0; i < 3; ++i) {
            double x = rng.uniform(80, 940), y = rng.uniform(480, 700), scale = rng.uniform(0.9, 1.4);
            cloud(cr, {insideTile(x, scale), y}, scale, hex(0x6a78c0, 0.8), hex(0x3e4a90, 0.8), 0.35);
        }
    } else {
        int clouds = sky == Sky::Day ? 4 : 3;
        for (int i = 0; i < clouds; ++i) {
            // Spreads the clouds in even steps with some jitter, 205 apart for four by day and
            // about 273 for three on ice. Only the first can start too near an edge: it may land
            // at 70, while scale 1.4 needs at least 118, so insideTile moves it there.
            double x = 120 + i * (820.0 / clouds) + rng.uniform(-50, 80);
            double y = rng.uniform(470, 700), scale = rng.uniform(0.8, 1.4);
            cloud(cr, {insideTile(x, scale), y}, scale,
                  sky == Sky::Day ? hex(0xffffff) : hex(0xf4f7fb), sky == Sky::Day ? hex(0xd7ecfb) : hex(0xc9d6e8),
                  0.55);
        }
        if (sky == Sky::Ice) {
            for (int i = 0; i < 260; ++i) {
                // Flakes follow the same edge rule as the stars: 6 - 4.5 leaves 1.5 free on the
                // left and 1018 + 4.5 leaves 1.5 on the right. They may cross the top and bottom.
                circlePath(cr, {rng.uniform(6, 1018), rng.uniform(0, 768)}, rng.uniform(1.5, 4.5));
                cairo_set_source_rgba(cr, 1, 1, 1, rng.uniform(0.5, 0.95));
                cairo_fill(cr);
            }
        }
    }
    return canvas;
}

// Trees stand on the bottom centre of their picture; the trunk reaches the bottom edge, which
// the road in front hides.
std::unique_ptr<Canvas> paintTree(int kind) {
    // Width and height by kind. The kind must be 1 to 5, because it indexes this table before the
    // switch is reached; the default branch there serves kind 5 and is no catch-all for other
    // values.
    const int sizes[5][2] = {{180, 240}, {150, 270}, {170, 220}, {190, 300}, {160, 200}};
    int w = sizes[kind - 1][0], h = sizes[kind - 1][1];
    auto canvas = std::make_unique<Canvas>(w, h);
    cairo_t* cr = canvas->cr();
    yUpFrame(cr, h, w / 2.0, 0);
    Rgb barkDark = hex(0x6a3a1c);
    // Must be called before the crown is painted, as each crown starts lower than the trunk's top
    // and hides it. In kind 1 the trunk ends at 120 and the crown begins at 100.
    auto trunk = [&](double width, double top) {
        cairo_new_path(cr);
        // The foot flares by 6 on each side and sits at y -4, below the picture, so the line that
        // closes the path there is cut off and the trunk runs out of the bottom edge without an
        // ink bar.
        cairo_move_to(cr, -width / 2 - 6, -4);
        cairo_curve_to(cr, -width / 2, top * 0.3, -width / 2 + 3, top * 0.7, -width / 2 + 4, top);
        cairo_line_to(cr, width / 2 - 4, top);
        cairo_curve_to(cr, width / 2 - 3, top * 0.7, width / 2, top * 0.3, width / 2 + 6, -4);
        cairo_close_path(cr);
        cartoonPath(cr, hex(0xb0703e), barkDark, top, 0, 6);
        inkLine(cr, {-4, top * 0.35}, {-2, top * 0.55}, 3, hex(0x6a3a1c, 0.7));
    };
    Rng rng(300 + kind);
    switch (kind) {
        case 1: {  // round leafy tree with apples
            trunk(30, 120);
            Pt blobs[6] = {{0, 160}, {-45, 135}, {45, 135}, {-30, 190}, {30, 190}, {0, 205}};
            double r[6] = {60, 40, 40, 42, 42, 30};
            cairo_new_path(cr);
            for (int i = 0; i < 6; ++i) circlePath(cr, blobs[i], r[i]);
            setSource(cr, kOutline);
            // Twice the width that will show: the fill that follows covers the inner 6 and the
            // overlaps between blobs, leaving one outline round the whole crown.
            cairo_set_line_width(cr, 12);
            cairo_stroke_preserve(cr);
            linearFill(cr, hex(0x8fe04a), hex(0x3f9a2a), 235, 95);
            gloss(cr, {-22, 200}, 26, 12, 0.35);
            for (int i = 0; i < 6; ++i) {
                // These ranges keep the apple centres on the crown. The corner (60, 200), for
                // instance, is about 32 from the blob at (30, 190), whose radius is 42. Changing
                // the blobs means checking the ranges again.
                Pt a{rng.uniform(-60, 60), rng.uniform(110, 200)};
                circlePath(cr, a, 8);
                setSource(cr, hex(0xff4a4a));
                cairo_fill_preserve(cr);
                setSource(cr, kOutline);
                cairo_set_line_width(cr, 3);
                cairo_stroke(cr);
                gloss(cr, a + Pt{-2, 3}, 3, 2, 0.7);
            }
            break;
        }
        case 2: {  // pine
            trunk(26, 60);
            for (int k = 0; k < 4; ++k) {
                // Tiers go from the bottom up, each 52 higher and 14 narrower per side, and each
                // covers the tip of the one below. The first runs from base 50 to tip 135; the
                // second starts at 102 and hides that tip.
                double base = 50 + k * 52, half = 70 - k * 14;
                cairo_new_path(cr);
                cairo_move_to(cr, -half, base);
                cairo_curve_to(cr, -half * 0.4, base - 10, half * 0.4, base - 10, half, base);
                cairo_line_to(cr, 0, base + 85);
                cairo_close_path(cr);
                cartoonPath(cr, hex(0x49c46a), hex(0x1f7a4a), base + 85, base - 10, 6);
            }
            gloss(cr, {-14, 200}, 10, 22, 0.25);
            break;
        }
        case 3: {  // birch-like, tall oval crown
            trunk(24, 110);
            ellipsePath(cr, {0, 150}, 72, 62);
            setSource(cr, kOutline);
            cairo_set_line_width(cr, 12);
            cairo_stroke_preserve(cr);
            linearFill(cr, hex(0xc6ec5a), hex(0x6aaa2a), 212, 88);
            for (int i = 0; i < 7; ++i) {
                Pt a{rng.uniform(-45, 45), rng.uniform(110, 190)};
                inkLine(cr, a, a + Pt{10, 6}, 4, hex(0x4f8a20, 0.7));
            }
            gloss(cr, {-25, 180}, 24, 12, 0.35);
            break;
        }
        case 4: {  // blossom tree
            trunk(32, 175);  // tall: it also grows out of a narrow pit
            Pt blobs[7] = {{0, 215}, {-55, 200}, {55, 200}, {-35, 250}, {35, 250}, {0, 265}, {0, 180}};
            double r[7] = {55, 38, 38, 40, 40, 30, 38};
            cairo_new_path(cr);
            for (int i = 0; i < 7; ++i) circlePath(cr, blobs[i], r[i]);
            setSource(cr, kOutline);
            cairo_set_line_width(cr, 12);
            cairo_stroke_preserve(cr);
            linearFill(cr, hex(0xffb8e0), hex(0xe060a8), 295, 150);
            for (int i = 0; i < 10; ++i) {
                Pt a{rng.uniform(-65, 65), rng.uniform(165, 265)};
                circlePath(cr, a, 5);
                setSource(cr, hex(0xffffff, 0.9));
                cairo_fill(cr);
            }
            gloss(cr, {-25, 260}, 24, 10, 0.35);
            break;
        }
        default: {  // round bush-tree, double crown
            trunk(28, 85);
            cairo_new_path(cr);
            circlePath(cr, {0, 120}, 58);
            circlePath(cr, {-30, 150}, 36);
            circlePath(cr, {28, 158}, 34);
            setSource(cr, kOutline);
            cairo_set_line_width(cr, 12);
            cairo_stroke_preserve(cr);
            linearFill(cr, hex(0x5fd08a), hex(0x2a8a5a), 195, 62);
            for (int i = 0; i < 5; ++i) {
                Pt a{rng.uniform(-45, 45), rng.uniform(90, 160)};
                circlePath(cr, a, 6);
                setSource(cr, hex(0xffd23a));
                cairo_fill(cr);
            }
            gloss(cr, {-20, 168}, 20, 9, 0.35);
            break;
        }
    }
    return canvas;
}

std::unique_ptr<Canvas> paintGift() {
    auto canvas = std::make_unique<Canvas>(84, 92);
    cairo_t* cr = canvas->cr();
    yUpFrame(cr, 92, 42, 0);
    roundedRectPath(cr, -36, 2, 72, 58, 8);
    cartoonPath(cr, hex(0xff5a8a), hex(0xd02a60), 60, 2, 6);
    // The lid overlaps the top 10 of the box, and the ribbon and bow come later still, so the
    // painting order alone settles what lies in front.
    roundedRectPath(cr, -40, 50, 80, 20, 6);
    cartoonPath(cr, hex(0xff7aa4), hex(0xe04474), 70, 50, 6);
    cairo_rectangle(cr, -8, 4, 16, 64);
    cartoonPath(cr, hex(0xffe35a), hex(0xf0b020), 68, 4, 4);
    // Bow.
    for (int side = -1; side <= 1; side += 2) {
        cairo_new_path(cr);
        cairo_move_to(cr, 0, 72);
        // The control points reach above the 92 high picture, but the curve itself peaks at about
        // 89, so with its ink the loop still fits. The sign of side mirrors the second loop.
        cairo_curve_to(cr, side * 10, 96, side * 38, 92, side * 26, 74);
        cairo_close_path(cr);
        cartoonPath(cr, hex(0xffe35a), hex(0xf0b020), 90, 70, 4);
    }
    circlePath(cr, {0, 73}, 7);
    cartoonPath(cr, hex(0xffe35a), hex(0xf0b020), 80, 66, 4);
    gloss(cr, {-22, 38}, 8, 14, 0.35);
    return canvas;
}

// The finish cottage; the night picture has the same outline in the colours of a house at night
// (walls and roof in the blue of moonlight) with lit, glowing windows.
std::unique_ptr<Canvas> paintHouse(bool lit) {
    const int w = 240, h = 250;
    auto canvas = std::make_unique<Canvas>(w, h);
    cairo_t* cr = canvas->cr();
    yUpFrame(cr, h, w / 2.0, 0);
    // A chequered flag on a pole beside the roof marks the finish.
    inkLine(cr, {-100, 118}, {-100, 246}, 8);
    inkLine(cr, {-100, 118}, {-100, 246}, 4, hex(0xc8c8d8));
    cairo_rectangle(cr, -98, 206, 44, 30);
    setSource(cr, hex(0xffffff));
    cairo_fill(cr);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            if ((r + c) % 2) {
                // Four columns of 11 and three rows of 10 fill the 44 by 30 flag exactly. The
                // border is stroked after the squares, which would otherwise cover its inner half.
                cairo_rectangle(cr, -98 + c * 11, 206 + r * 10, 11, 10);
                setSource(cr, kOutline);
                cairo_fill(cr);
            }
    cairo_rectangle(cr, -98, 206, 44, 30);
    setSource(cr, kOutline);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // Chimney, walls, roof.
    cairo_rectangle(cr, 44, 150, 26, 70);
    cartoonPath(cr, lit ? hex(0x8a4a5a) : hex(0xd8704a), lit ? hex(0x5a2a40) : hex(0xa84a2e), 220, 150, 6);
    roundedRectPath(cr, -92, 0, 184, 140, 6);
    Rgb wall = lit ? hex(0x8e96cc) : hex(0xfff1c4);
    cartoonPath(cr, wall, darker(wall, 0.18), 140, 0, 7);
    cairo_new_path(cr);
    cairo_move_to(cr, -116, 124);
    cairo_line_to(cr, 0, 228);
    cairo_line_to(cr, 116, 124);
    cairo_curve_to(cr, 80, 116, -80, 116, -116, 124);
    cairo_close_path(cr);
    cartoonPath(cr, lit ? hex(0xa84468) : hex(0xff5a4a), lit ? hex(0x6a2448) : hex(0xc8302a), 228, 118, 7);
    // Tile lines rise by 25 and lose 28 at each end: from -86 to 86 at height 138, down to -2 to 2
    // at 213. That keeps them inside the roof slopes; a change to the ridge or eaves must be
    // matched here.
    for (int i = 0; i < 4; ++i) inkLine(cr, {-86 + i * 28.0, 138 + i * 25.0}, {86 - i * 28.0, 138 + i * 25.0}, 3,
                                        hex(0x8a1a1a, 0.45));
    // Round attic window.
    circlePath(cr, {0, 168}, 17);
    cartoonPath(cr, lit ? hex(0xfff27a) : hex(0x9adcff), lit ? hex(0xffb830) : hex(0x5aa8e8), 185, 151, 5);
    // Door with a knob.
    cairo_new_path(cr);
    cairo_move_to(cr, -26, 0);
    cairo_line_to(cr, -26, 62);
    // With y up, going from pi down to 0 passes over the top and gives the arch its peak at 62 +
    // 26 = 88. Plain cairo_arc would go round through the bottom instead.
    cairo_arc_negative(cr, 0, 62, 26, M_PI, 0);
    cairo_line_to(cr, 26, 0);
    cairo_close_path(cr);
    cartoonPath(cr, lit ? hex(0x3a5aa0) : hex(0x4aa0e8), lit ? hex(0x22386e) : hex(0x2a68b0), 88, 0, 6);
    circlePath(cr, {14, 42}, 4);
    setSource(cr, hex(0xffd23a));
    cairo_fill(cr);
    // Two windows with crosses and flower boxes.
    for (int side = -1; side <= 1; side += 2) {
        double cx = side * 58;
        if (lit) {
            // The glow goes on the wall before the panes, so they stay crisp on top of it. Its
            // alpha reaches 0 at radius 46, half the side of the square filled below, so the
            // square itself doesn't show.
            cairo_pattern_t* glow = cairo_pattern_create_radial(cx, 80, 5, cx, 80, 46);
            cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.9, 0.4, 0.85);
            cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.8, 0.3, 0);
            cairo_set_source(cr, glow);
            cairo_rectangle(cr, cx - 46, 34, 92, 92);
            cairo_fill(cr);
            cairo_pattern_destroy(glow);
        }
        roundedRectPath(cr, cx - 22, 58, 44, 44, 5);
        cartoonPath(cr, lit ? hex(0xfff27a) : hex(0x9adcff), lit ? hex(0xffa020) : hex(0x5aa8e8), 102, 58, 6);
        inkLine(cr, {cx, 60}, {cx, 100}, 4);
        inkLine(cr, {cx - 20, 80}, {cx + 20, 80}, 4);
        if (!lit) gloss(cr, {cx - 9, 92}, 6, 4, 0.6);
        roundedRectPath(cr, cx - 26, 48, 52, 12, 4);
        cartoonPath(cr, hex(0x8a5a2e), hex(0x6a3a1c), 60, 48, 4);
        for (int k = -1; k <= 1; ++k) {
            circlePath(cr, {cx + k * 15, 62}, 6);
            setSource(cr, k == 0 ? hex(0xffd23a) : hex(0xff5a9a));
            cairo_fill(cr);
        }
    }
    return canvas;
}

// The level shows the sun at scale (1, 1.2); it is drawn squashed by as much, so it comes out
// round, and a little smaller than it was (it shares the sky with the pinwheel and the house).
std::unique_ptr<Canvas> paintSun() {
    auto canvas = std::make_unique<Canvas>(170, 170);
    cairo_t* cr = canvas->cr();
    yUpFrame(cr, 170, 85, 85);
    // The scale is in force for everything after it, ink included. The disc of radius 66 becomes
    // about 58 wide and 48.4 high, and 48.4 * 1.2 is 58 again. The halo ends at 85 * 0.88, about
    // 75, inside the picture's half width of 85.
    cairo_scale(cr, 0.88, 0.88 / 1.2);
    cairo_pattern_t* halo = cairo_pattern_create_radial(0, 0, 60, 0, 0, 85);
    cairo_pattern_add_color_stop_rgba(halo, 0, 1, 0.95, 0.5, 0.6);
    cairo_pattern_add_color_stop_rgba(halo, 1, 1, 0.9, 0.4, 0);
    cairo_set_source(cr, halo);
    cairo_paint(cr);
    cairo_pattern_destroy(halo);
    circlePath(cr, {0, 0}, 66);
    cairo_pattern_t* body = cairo_pattern_create_radial(-20, 22, 8, 0, 0, 70);
    cairo_pattern_add_color_stop_rgb(body, 0, 1, 0.98, 0.6);
    cairo_pattern_add_color_stop_rgb(body, 1, 1, 0.7, 0.12);
    cairo_set_source(cr, body);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    setSource(cr, hex(0xc8641a));
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    // A friendly face: eyes, rosy cheeks and a smile.
    for (int s = -1; s <= 1; s += 2) {
        ellipsePath(cr, {s * 22.0, 14}, 7, 10);
        setSource(cr, kOutline);
        cairo_fill(cr);
        gloss(cr, {s * 22.0 - 2, 18}, 2.5, 3, 0.9);
        circlePath(cr, {s * 38.0, -8}, 10);
        cairo_set_source_rgba(cr, 1, 0.45, 0.35, 0.5);
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    // Runs clockwise from just below the right to just below the left by way of the bottom, as y
    // points up here; that makes the mouth a smile.
    cairo_arc_negative(cr, 0, 0, 30, -0.35, -M_PI + 0.35);
    setSource(cr, kOutline);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    return canvas;
}

// The ring of rays turns over the sun, so its middle is clear. Shown at 1.15, it reaches about
// 124 points from the sun's centre: clear of the finish house when the camera stops there.
std::unique_ptr<Canvas> paintSunRays() {
    auto canvas = std::make_unique<Canvas>(230, 230);
    cairo_t* cr = canvas->cr();
    yUpFrame(cr, 230, 115, 115);
    cairo_scale(cr, 0.76, 0.76);
    const int rays = 12;
    for (int i = 0; i < rays; ++i) {
        double a = 2 * M_PI * i / rays;
        // Inner radius, tip radius and half angle in radians. Long and short rays alternate, which
        // needs an even count to hold where the ring closes. Each ray takes about 19.5 of its 30
        // degrees. On screen the inner edge is at 90 * 0.76 * 1.15, about 79, outside the sun's
        // halo at 75.
        double inner = 90, outer = i % 2 ? 124 : 142, half = 0.17;
        Pt tip{outer * std::cos(a), outer * std::sin(a)};
        cairo_new_path(cr);
        cairo_move_to(cr, inner * std::cos(a - half), inner * std::sin(a - half));
        // Slightly bulging sides and a rounded tip.
        Pt side0 = rotate({outer * 0.8, -12}, a), side1 = rotate({outer * 0.8, 12}, a);
        // The curves on either side of the tip have control points 6 off it, square to the ray. At
        // angle 0 those are (142, -6) and (142, 6), so the outline passes the tip in one direction
        // and comes out round, not pointed.
        cairo_curve_to(cr, side0.x, side0.y, tip.x + 6 * std::sin(a), tip.y - 6 * std::cos(a), tip.x, tip.y);
        cairo_curve_to(cr, tip.x - 6 * std::sin(a), tip.y + 6 * std::cos(a), side1.x, side1.y,
                       inner * std::cos(a + half), inner * std::sin(a + half));
        // Goes back along the short piece of the inner circle between the ray's two corners.
        // cairo_arc would take the long way round the whole ring.
        cairo_arc_negative(cr, 0, 0, inner, a + half, a - half);
        cairo_close_path(cr);
        cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, inner, 0, 0, outer);
        cairo_pattern_add_color_stop_rgb(g, 0, 1, 0.95, 0.45);
        cairo_pattern_add_color_stop_rgb(g, 1, 1, 0.62, 0.12);
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
        setSource(cr, hex(0xc8641a));
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
    }
    return canvas;
}

std::unique_ptr<Canvas> paintMoon() {
    auto canvas = std::make_unique<Canvas>(140, 140);
    cairo_t* cr = canvas->cr();
    yUpFrame(cr, 140, 70, 70);
    // Glow round the crescent only, not inside its bite.
    cairo_save(cr);
    cairo_rectangle(cr, -80, -80, 160, 160);
    circlePath(cr, {34, 22}, 44);
    // Under the even-odd rule the rectangle minus the circle is what remains, so the clip keeps
    // everything outside the bite. The restore below is needed to lift the clip again and put the
    // fill rule back.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(cr);
    cairo_pattern_t* halo = cairo_pattern_create_radial(0, 0, 50, 0, 0, 70);
    cairo_pattern_add_color_stop_rgba(halo, 0, 0.9, 0.95, 1, 0.45);
    cairo_pattern_add_color_stop_rgba(halo, 1, 0.9, 0.95, 1, 0);
    cairo_set_source(cr, halo);
    cairo_paint(cr);
    cairo_pattern_destroy(halo);
    cairo_restore(cr);
    // Crescent: the disc outside a shifted disc, with the inner arc inked as well.
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, -80, -80, 160, 160);
    circlePath(cr, {34, 22}, 44);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(cr);
    // The disc's ink is clipped along with its fill, so only the outer arc gets a line here. The
    // bite is centred about 40.5 from the middle with radius 44, so it breaks through the upper
    // right rim and leaves a crescent about 50 thick at its widest.
    circlePath(cr, {0, 0}, 54);
    cartoonPath(cr, hex(0xfff8c8), hex(0xf0d060), 54, -54, 6);
    cairo_restore(cr);
    cairo_save(cr);
    // Now the clip is the disc itself, so the bite's circle is inked only where it borders the
    // crescent and not out in the open sky. The radii and centre must match those used above.
    circlePath(cr, {0, 0}, 54);
    cairo_clip(cr);
    circlePath(cr, {34, 22}, 44);
    setSource(cr, kOutline);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    cairo_restore(cr);
    ellipsePath(cr, {-30, 4}, 5, 7);
    setSource(cr, kOutline);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_arc_negative(cr, -24, -18, 12, -0.2, -M_PI + 0.6);
    // The mouth takes the outline colour set for the eye, since filling a path leaves the source
    // as it was. Keep it ahead of the cheek, which changes the colour.
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    circlePath(cr, {-38, -10}, 6);
    cairo_set_source_rgba(cr, 1, 0.5, 0.5, 0.45);
    cairo_fill(cr);
    return canvas;
}

// Never shown: its size sets the chassis mass box; a plain car outline keeps it recognisable.
std::unique_ptr<Canvas> paintCarMove() {
    auto canvas = std::make_unique<Canvas>(190, 132);
    cairo_t* cr = canvas->cr();
    yUpFrame(cr, 132, 0, 0);
    roundedRectPath(cr, 6, 24, 178, 56, 18);
    cartoonPath(cr, hex(0x8ad0ff), hex(0x4a90d8), 80, 24, 5);
    roundedRectPath(cr, 46, 70, 96, 52, 16);
    cartoonPath(cr, hex(0x8ad0ff), hex(0x4a90d8), 122, 70, 5);
    for (double x : {48.0, 142.0}) {
        circlePath(cr, {x, 24}, 20);
        cartoonPath(cr, hex(0x555566), hex(0x222233), 44, 4, 4);
    }
    return canvas;
}

}  // namespace

// Only queues the work: a picture is painted when its job's function is called. New pictures of
// this group are added here under the file name they are to have.
void addSceneryJobs(std::vector<PictureJob>& jobs) {
    jobs.push_back({"Lv1_BG_Day_Back_1.png", [] { return paintSky(Sky::Day, 0); }});
    jobs.push_back({"Lv1_BG_Night_Back_1.png", [] { return paintSky(Sky::Night, 0); }});
    for (int i = 1; i <= 10; ++i) {
        char name[64];
        // JPEG stores no alpha, which costs nothing here because paintSky covers the whole canvas.
        std::snprintf(name, sizeof name, "Lv1_BG_Ice_Back_%d.jpg", i);
        // The number is captured by value because the function runs after the loop variable is
        // gone. It is also the variant, so the ten tiles differ in clouds and snow but share their
        // edge columns.
        jobs.push_back({name, [i] { return paintSky(Sky::Ice, i); }});
    }
    for (int k = 1; k <= 5; ++k) {
        char name[64];
        std::snprintf(name, sizeof name, "Ph2_BG_Back_Tree_%d.png", k);
        jobs.push_back({name, [k] { return paintTree(k); }});
    }
    jobs.push_back({"Ph2_giftbox.png", [] { return paintGift(); }});
    jobs.push_back({"Ph2_house_1.png", [] { return paintHouse(false); }});
    jobs.push_back({"Ph2_house_2.png", [] { return paintHouse(true); }});
    jobs.push_back({"Ph2_sun.png", [] { return paintSun(); }});
    jobs.push_back({"Ph2_sun_Circle.png", [] { return paintSunRays(); }});
    jobs.push_back({"Ph3_moon.png", [] { return paintMoon(); }});
    jobs.push_back({"Car_Move.png", [] { return paintCarMove(); }});
}

}  // namespace levels
