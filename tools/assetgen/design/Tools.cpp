// Tool pictures: the brush stamp, the top bar, pencil and brush panel items with their tinted
// colour parts, the brush size bar and buttons, the sticker settings bar and its buttons.
#include "design/Draw.h"
#include "design/Picture.h"

#include <cmath>
#include <string>

namespace assetgen::design {

namespace {

// ---- brush stamp ---------------------------------------------------------------------------

// 64 px white disc, opaque to radius 22, fading to nothing at 32: soft edges, full erase inside.
constexpr int kStamp = 64;
void drawStamp(cairo_t* cr) {
    cairo_pattern_t* g = cairo_pattern_create_radial(32, 32, 0, 32, 32, 32);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 1);
    // Full white holds out to 0.68 * 32 = 21.76 px. The radial gradient pads past its last stop,
    // so the square's corners stay fully transparent.
    cairo_pattern_add_color_stop_rgba(g, 0.68, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
    cairo_set_source(cr, g);
    // The context holds its own reference to the pattern after cairo_set_source, so ours can be
    // dropped before the paint.
    cairo_pattern_destroy(g);
    cairo_paint(cr);
}

// ---- icons ---------------------------------------------------------------------------------

// Pencil of length `len` along `angle` (radians, 0 points right), centred at (cx, cy).
void pencilIcon(cairo_t* cr, double cx, double cy, double len, double angle, const Rgb& body) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    // In the turned frame the tip lies at x = -half and the rubber end at +half. Every size is a
    // share of len, so the icon scales as a whole: len 96 gives a thickness of 21.12.
    double h = len * 0.22, half = len / 2;
    roundedRectPath(cr, -half + len * 0.28, -h / 2, len * 0.58, h, h * 0.2);
    glossFill(cr, body, 4);
    // The rubber overlaps the body's end to hide the seam: for len 96 the body runs to 34.56 and
    // the rubber starts at 32.64.
    roundedRectPath(cr, half - len * 0.16, -h / 2, len * 0.16, h, h * 0.35);
    glossFill(cr, hex(0xff8fb0), 4);
    cairo_move_to(cr, -half + len * 0.28, -h / 2);
    cairo_line_to(cr, -half, 0);
    cairo_line_to(cr, -half + len * 0.28, h / 2);
    cairo_close_path(cr);
    glossFill(cr, hex(0xf6cf94), 4);
    // The lead follows the sides of the wooden cone. A tenth of the length back from the tip, the
    // cone's half height is h / 2 * 0.1 / 0.28, about 0.18 h. Change one of these shares and the
    // others must follow.
    cairo_move_to(cr, -half + len * 0.1, -h * 0.18);
    cairo_line_to(cr, -half, 0);
    cairo_line_to(cr, -half + len * 0.1, h * 0.18);
    cairo_close_path(cr);
    flatFill(cr, body, 3);
    cairo_restore(cr);
}

// Paintbrush about (cx, cy), laid out like pencilIcon with the bristles at the negative x end. It
// is drawn from handle to metal band to bristles, each part overlapping the one before so that no
// gap shows. The bristles reach 0.02 len past half, so the brush is slightly longer than len.
void brushIcon(cairo_t* cr, double cx, double cy, double len, double angle, const Rgb& paint) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    double half = len / 2, w = len * 0.14;
    roundedRectPath(cr, -half + len * 0.42, -w / 2, len * 0.58, w, w / 2);
    glossFill(cr, hex(0xc6813f), 4);
    roundedRectPath(cr, -half + len * 0.3, -w * 0.75, len * 0.16, w * 1.5, 3);
    glossFill(cr, hex(0xc9d2e0), 4);
    cairo_move_to(cr, -half + len * 0.31, -w * 0.8);
    cairo_curve_to(cr, -half + len * 0.1, -w * 1.1, -half, -w * 0.3, -half - len * 0.02, 0);
    // Mirrors the curve above with the signs of y swapped, which keeps the bristles symmetric
    // about the handle's axis.
    cairo_curve_to(cr, -half, w * 0.3, -half + len * 0.1, w * 1.1, -half + len * 0.31, w * 0.8);
    cairo_close_path(cr);
    glossFill(cr, paint, 4);
    cairo_restore(cr);
}

// Wheel seen from the side, built from the outside in: each smaller disc is painted over the
// larger one.
void tyreIcon(cairo_t* cr, double cx, double cy, double r) {
    circlePath(cr, cx, cy, r);
    glossFill(cr, hex(0x3b3346), 4);
    // Twelve tread marks, 30 degrees apart, gathered in one path. They run from 0.78 r to 0.98 r,
    // so they stay on the rubber, clear of the yellow disc that ends at 0.55 r.
    for (int i = 0; i < 12; ++i) {
        double a = i * kPi / 6;
        cairo_move_to(cr, cx + r * 0.78 * std::cos(a), cy + r * 0.78 * std::sin(a));
        cairo_line_to(cr, cx + r * 0.98 * std::cos(a), cy + r * 0.98 * std::sin(a));
    }
    cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    circlePath(cr, cx, cy, r * 0.55);
    glossFill(cr, hex(0xffcf3a), 4);
    circlePath(cr, cx, cy, r * 0.18);
    flatFill(cr, hex(0xff7a1a), 3);
}

void bulbIcon(cairo_t* cr, double cx, double cy, double r) {
    // The halo goes down first so that the glass and the cap cover its middle.
    glow(cr, cx, cy - r * 0.2, r * 1.6, hex(0xfff3a0), 0.8);
    cairo_new_path(cr);
    // The arc sweeps 252 degrees over the top, from lower left to lower right, and leaves the
    // bottom open. The neck therefore has to start on the right, where the arc ends; starting on
    // the left would cross the outline.
    cairo_arc(cr, cx, cy - r * 0.25, r, kPi * 0.8, kPi * 2.2);
    cairo_line_to(cr, cx + r * 0.45, cy + r * 0.75);
    cairo_line_to(cr, cx - r * 0.45, cy + r * 0.75);
    cairo_close_path(cr);
    glossFill(cr, hex(0xffe24a), 4);
    // The cap starts at 0.72 r, just above the neck's end at 0.75 r, so it covers the joint.
    roundedRectPath(cr, cx - r * 0.48, cy + r * 0.72, r * 0.96, r * 0.5, 4);
    glossFill(cr, hex(0xb7c0d0), 4);
    shine(cr, cx - r * 0.35, cy - r * 0.55, r * 0.22, r * 0.32, 0.8);
}

// ---- top bar -------------------------------------------------------------------------------

// 130 x 90 tabs hanging from the top edge (their top is off screen).
constexpr int kTopW = 130, kTopH = 90;
constexpr unsigned kTopColours[5] = {0xff5a5a, 0xffa62e, 0x3fc56b, 0xff6fc0, 0x3aa8ff};

// Draws tab b, which must be 1 to 5 because it picks the colour at b - 1 as well as the icon.
void drawTopButton(cairo_t* cr, int b) {
    Rgb c = hex(kTopColours[b - 1]);
    // The shape starts 40 px above the picture and ends at y = 86. Its upper corners, of radius
    // 28, fall outside, so the tab meets the top edge with straight sides and only the lower
    // corners look round.
    roundedRectPath(cr, 4, -40, kTopW - 8, kTopH + 40 - 4, 28);
    fillShaded(cr, lighter(c, 0.25), darker(c, 0.12), 0, kTopH, 6);
    roundedRectPath(cr, 14, -40, kTopW - 28, kTopH + 40 - 16, 20);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.22);
    cairo_fill(cr);
    double cx = kTopW / 2.0, cy = kTopH / 2.0 + 2;
    switch (b) {
        case 1: pencilIcon(cr, cx, cy, 96, -0.45, hex(0xffd23b)); break;
        // The added half turn points the bristles to the upper right, while the pencil on tab 1
        // has its tip at the lower left.
        case 2: brushIcon(cr, cx, cy, 96, -0.45 + kPi, hex(0x3aa8ff)); break;
        case 3: tyreIcon(cr, cx, cy, 32); break;
        case 4:
            starPath(cr, cx, cy + 2, 36, 17, 5);
            glossFill(cr, hex(0xffd23b), 5);
            eye(cr, cx - 8, cy + 2, 4.5);
            eye(cr, cx + 8, cy + 2, 4.5);
            smile(cr, cx, cy + 10, 7, 5, 3);
            break;
        case 5: bulbIcon(cr, cx, cy - 4, 24); break;
    }
}

// ---- pencil items --------------------------------------------------------------------------

// 180 x 60, pointing left: the tip and the coloured body fill the left 100 px, which is all the
// panel shows; the tinted overlay covers the lead and the body.
constexpr int kPencilW = 180, kPencilH = 60;
// Horizontal limits of the wood and the body, and the body's upper and lower edges. The grey base
// and the white overlay both take their shapes from these values, so a change here moves the two
// together.
constexpr double kTipEnd = 48, kBodyEnd = 150, kPencilTop = 10, kPencilBottom = 50;

// Body rectangle drawn in by inset on all four sides: 0 gives the base shape, while 2.5 gives x
// 50.5 to 147.5 and y 12.5 to 47.5 for the overlay.
void pencilBodyPath(cairo_t* cr, double inset) {
    cairo_rectangle(cr, kTipEnd + inset, kPencilTop + inset, kBodyEnd - kTipEnd - 2 * inset,
                    kPencilBottom - kPencilTop - 2 * inset);
}
void pencilLeadPath(cairo_t* cr, double inset) {
    double mid = kPencilH / 2.0, leadEnd = 18;
    // Half the body height scaled by 18 / 48: 20 * 0.375 = 7.5.
    double half = (kPencilBottom - kPencilTop) / 2 * (leadEnd / kTipEnd);
    // The tip moves in by twice the inset because the corner is sharp, so a margin along its sides
    // takes more room lengthwise. With inset 2 the triangle runs from x = 8 to x = 16.
    cairo_move_to(cr, 4 + inset * 2, mid);
    cairo_line_to(cr, leadEnd - inset, mid - half + inset);
    cairo_line_to(cr, leadEnd - inset, mid + half - inset);
    cairo_close_path(cr);
}

// Paints from back to front: rubber, metal band, body, wood, paint edge, lead. The parts that
// drawPencilColour covers are neutral grey here, so the base brings no hue of its own.
void drawPencil(cairo_t* cr) {
    double mid = kPencilH / 2.0;
    // Eraser end and ferrule (off screen in the panel, seen when scrolled or chosen).
    roundedRectPath(cr, kBodyEnd + 14, kPencilTop + 2, 14, kPencilBottom - kPencilTop - 4, 6);
    glossFill(cr, hex(0xff8fb0), 4);
    // The band spans x 150 to 166 and is painted over the rubber, which starts at 164, hiding the
    // joint.
    cairo_rectangle(cr, kBodyEnd, kPencilTop, 16, kPencilBottom - kPencilTop);
    glossFill(cr, hex(0xc9d2e0), 4);
    pencilBodyPath(cr, 0);
    flatFill(cr, hex(0xdddddd), 4);
    // Sharpened wood.
    cairo_move_to(cr, kTipEnd, kPencilTop);
    cairo_line_to(cr, 4, mid);
    cairo_line_to(cr, kTipEnd, kPencilBottom);
    cairo_close_path(cr);
    glossFill(cr, hex(0xf6cf94), 4);
    // Scalloped edge where the paint meets the wood.
    cairo_new_path(cr);
    cairo_move_to(cr, kTipEnd, kPencilTop);
    // Two curves that meet at (48, 25) and bulge left over the wood. They are stroked after the
    // cone, which would otherwise cover them.
    cairo_curve_to(cr, kTipEnd - 8, kPencilTop + 8, kTipEnd - 8, mid - 6, kTipEnd, mid - 5);
    cairo_curve_to(cr, kTipEnd - 8, mid, kTipEnd - 8, kPencilBottom - 8, kTipEnd, kPencilBottom);
    inkStroke(cr, 3);
    pencilLeadPath(cr, 0);
    flatFill(cr, hex(0xdddddd), 3);
}

// The white where the pencil shows its colour: the body between its outlines and the lead.
void drawPencilColour(cairo_t* cr) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    pencilBodyPath(cr, 2.5);
    cairo_fill(cr);
    pencilLeadPath(cr, 2);
    cairo_fill(cr);
}

// Eraser item: 120 x 70 block (pink rubber in a blue sleeve), tilted.
void drawEraser(cairo_t* cr) {
    // Moves the origin to the middle of the 120 x 70 picture so that the tilt, about 10 degrees,
    // turns the block about its own centre.
    cairo_translate(cr, 60, 35);
    cairo_rotate(cr, -0.18);
    roundedRectPath(cr, -52, -22, 58, 44, 10);
    glossFill(cr, hex(0xff8fb0), 5);
    // The sleeve begins at -4 while the rubber runs on to 6, so painting it second hides the
    // rubber's inner end.
    roundedRectPath(cr, -4, -24, 56, 48, 8);
    glossFill(cr, hex(0x3aa8ff), 5);
    cairo_move_to(cr, 10, -14);
    cairo_line_to(cr, 40, -14);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

// ---- brush items ---------------------------------------------------------------------------

// Palette 130 x 120; the game lays the colour blob at (w / 2.42, h / 1.92) from the lower left,
// which is picture point (53.7, 57.5).
constexpr int kPaletteW = 130, kPaletteH = 120;
// Size of the separate colour blob picture. drawPalette also derives the rim of the well from it,
// so the two stay matched.
constexpr int kBlobW = 62, kBlobH = 54;

// Wavy closed outline around an ellipse: seven main lobes, with a slower three-fold wave that
// keeps them from looking identical. The radius factor stays between 0.87 and 1.13, so callers
// need to leave room beyond rx and ry.
void blobPath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    constexpr int kLobes = 7;
    cairo_new_sub_path(cr);
    // Eight steps per lobe, 56 in all. The last step, i = 56, lands on the starting point again,
    // which works because both waves complete whole cycles in one turn.
    for (int i = 0; i <= kLobes * 8; ++i) {
        double a = i * 2 * kPi / (kLobes * 8);
        double k = 1 + 0.09 * std::sin(a * kLobes) + 0.04 * std::cos(a * 3);
        double x = cx + rx * k * std::cos(a), y = cy + ry * k * std::sin(a);
        if (i == 0) cairo_move_to(cr, x, y); else cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void drawPalette(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, 60, 8);
    cairo_curve_to(cr, 110, 4, 128, 40, 124, 66);
    cairo_curve_to(cr, 120, 92, 100, 86, 96, 100);
    cairo_curve_to(cr, 92, 114, 60, 118, 36, 108);
    cairo_curve_to(cr, 8, 96, 2, 60, 8, 40);
    cairo_curve_to(cr, 14, 20, 34, 10, 60, 8);
    cairo_close_path(cr);
    // Starts the thumb hole as a separate outline; without this the arc would be joined to the
    // palette's edge by a line.
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, 100, 40, 9, 2 * kPi, 0);
    cairo_close_path(cr);
    // Even-odd filling leaves the inner circle empty whichever way it is wound. The rule stays set
    // in the context, so it is put back to winding after the fill.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    glossFill(cr, hex(0xf2c48a), 5);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // Rim of the paint well, under the blob.
    blobPath(cr, kPaletteW / 2.42, kPaletteH - kPaletteH / 1.92, kBlobW / 2.0 + 2, kBlobH / 2.0 + 2);
    // The rim's base radii are 33 and 29 against 28 and 24 in drawBlob, so about 5 px of dark edge
    // shows round the blob once it is laid on top.
    setSource(cr, kOutline);
    cairo_fill(cr);
    brushIcon(cr, 98, 92, 52, -2.3, hex(0xdddddd));
}

// White counterpart of the well, kept 3 px inside the picture's half size to leave room for the
// lobes.
void drawBlob(cairo_t* cr) {
    blobPath(cr, kBlobW / 2.0, kBlobH / 2.0, kBlobW / 2.0 - 3, kBlobH / 2.0 - 3);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
}

// ---- brush size bar and buttons ------------------------------------------------------------

constexpr int kSizeW = 110, kSizeH = 100;
// Dot radius of picture k: 1 paints widest.
constexpr double kSizeDot[3] = {32, 23, 14};

// Draws size button k, from 1 to 3 as it indexes kSizeDot. A chosen button differs in three ways:
// a glow behind it, a yellow face and a thicker setting of 7 instead of 5.
void drawSizeButton(cairo_t* cr, int k, bool chosen) {
    Rgb face = chosen ? hex(0xffd23b) : hex(0xffffff);
    if (chosen) glow(cr, kSizeW / 2.0, kSizeH / 2.0, 54, hex(0xfff3a0), 0.9);
    roundedRectPath(cr, 8, 6, kSizeW - 16, kSizeH - 12, 26);
    fillShaded(cr, lighter(face, 0.3), darker(face, 0.08), 6, kSizeH - 6, chosen ? 7 : 5);
    circlePath(cr, kSizeW / 2.0, kSizeH / 2.0, kSizeDot[k - 1]);
    glossFill(cr, hex(0x7a5cff), 4);
    // The highlight's offset and size scale with the dot, so it keeps its place on all three: for
    // radius 14 it sits 4.9 px left and 5.6 px up from the centre.
    shine(cr, kSizeW / 2.0 - kSizeDot[k - 1] * 0.35, kSizeH / 2.0 - kSizeDot[k - 1] * 0.4,
          kSizeDot[k - 1] * 0.25, kSizeDot[k - 1] * 0.18);
}

// A bar that the game rotates by 90 degrees (its width becomes its height on screen).
void drawBar(cairo_t* cr, int w, int h, const Rgb& c) {
    roundedRectPath(cr, 4, 4, w - 8, h - 8, (h - 8) / 2.0);
    fillShaded(cr, lighter(c, 0.2), darker(c, 0.1), 4, h - 4, 6);
    // Inset 12 px further than the outer shape, with a corner radius smaller by the same 12: for h
    // = 130 the radii are 61 and 49. The dashed line thus keeps an even distance from the edge,
    // round ends included.
    roundedRectPath(cr, 16, 16, w - 32, h - 32, (h - 32) / 2.0);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
    const double dash[] = {14, 10};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // The dash pattern stays in the context until changed, so it is cleared to keep later strokes
    // solid.
    cairo_set_dash(cr, nullptr, 0, 0);
}

// ---- sticker settings buttons --------------------------------------------------------------

constexpr int kSetW = 84, kSetH = 72;

// Circular arrow with its head at the end of travel. With y pointing down, growing angles run
// clockwise on screen. Both directions sweep 1.2 pi, or 216 degrees, and are mirror images: one
// ends at 0.3 pi, the other at -1.3 pi, which is the same place as 0.7 pi.
void arcArrow(cairo_t* cr, double cx, double cy, double r, bool clockwise) {
    double a0 = clockwise ? -kPi * 0.9 : -kPi * 0.1, a1 = kPi * 0.3;
    cairo_new_path(cr);
    if (clockwise) cairo_arc(cr, cx, cy, r, a0, a1);
    else cairo_arc_negative(cr, cx, cy, r, a0, a0 - kPi * 1.2);
    double end = clockwise ? a1 : a0 - kPi * 1.2;
    rimmedStroke(cr, hex(0xffffff), 8, 3);
    double ex = cx + r * std::cos(end), ey = cy + r * std::sin(end);
    // The tangent is a quarter turn from the radius, ahead or behind according to the direction.
    // For clockwise, 54 degrees gives a heading of 144, down and to the left.
    double dir = end + (clockwise ? kPi / 2 : -kPi / 2);  // direction of travel
    double hx = std::cos(dir), hy = std::sin(dir);
    // Head built from the heading (hx, hy) and its perpendicular (-hy, hx): the point lies 16 px
    // ahead of the arc's end, the base 2 px behind it and 13 px to either side, covering the end
    // of the stroke.
    cairo_move_to(cr, ex + hx * 16, ey + hy * 16);
    cairo_line_to(cr, ex - hx * 2 - hy * 13, ey - hy * 2 + hx * 13);
    cairo_line_to(cr, ex - hx * 2 + hy * 13, ey - hy * 2 - hx * 13);
    cairo_close_path(cr);
    flatFill(cr, hex(0xffffff), 3);
}

// Draws settings button b, from 1 to 5: turn clockwise, turn anticlockwise, plus, minus, bin. The
// number selects both the colour and the symbol, so the table and the switch must keep the same
// order.
void drawSettingButton(cairo_t* cr, int b) {
    static const unsigned colours[5] = {0x3aa8ff, 0x3aa8ff, 0x3fc56b, 0xffa62e, 0xff4d4d};
    Rgb c = hex(colours[b - 1]);
    double cx = kSetW / 2.0, cy = kSetH / 2.0;
    roundedRectPath(cr, 5, 4, kSetW - 10, kSetH - 8, 24);
    fillShaded(cr, lighter(c, 0.25), darker(c, 0.12), 4, kSetH - 4, 5);
    shine(cr, cx - 14, 16, 16, 6, 0.4);
    switch (b) {
        case 1: arcArrow(cr, cx, cy, 19, true); break;
        case 2: arcArrow(cr, cx, cy, 19, false); break;
        case 3:
        case 4: {
            // Plus grows, minus shrinks.
            cairo_new_path(cr);
            cairo_move_to(cr, cx - 18, cy);
            cairo_line_to(cr, cx + 18, cy);
            // Both bars of the plus go into one path and are stroked once, so they come out as a
            // single shape.
            if (b == 3) {
                cairo_move_to(cr, cx, cy - 18);
                cairo_line_to(cr, cx, cy + 18);
            }
            rimmedStroke(cr, hex(0xffffff), 10, 3.5);
            break;
        }
        case 5: {
            // Bin.
            roundedRectPath(cr, cx - 15, cy - 10, 30, 30, 5);
            flatFill(cr, hex(0xffffff), 4);
            for (int i = -1; i <= 1; ++i) {
                cairo_move_to(cr, cx + i * 8, cy - 3);
                cairo_line_to(cr, cx + i * 8, cy + 14);
            }
            inkStroke(cr, 3);
            // The lid is 40 px wide over a 30 px box, so it overhangs by 5 px on each side. The
            // handle drawn after it reaches 1 px into the lid, leaving no gap.
            roundedRectPath(cr, cx - 20, cy - 19, 40, 8, 4);
            flatFill(cr, hex(0xffffff), 4);
            roundedRectPath(cr, cx - 6, cy - 25, 12, 7, 3);
            flatFill(cr, hex(0xffffff), 3);
            break;
        }
    }
}

}  // namespace

// Appends the tool pictures to out, keeping what is already there. Each entry pairs a file name
// and size with the function that draws it; no drawing happens here.
void addToolPictures(PictureList& out) {
    out.push_back({"Pencil_Brush.png", kStamp, kStamp, drawStamp, "tools"});
    for (int b = 1; b <= 5; ++b) {
        // The number is captured by value because the stored function outlives this turn of the
        // loop.
        out.push_back({"Ph1_Top_btn_" + std::to_string(b) + ".png", kTopW, kTopH,
                       [b](cairo_t* cr) { drawTopButton(cr, b); }, "tools"});
    }
    out.push_back({"Ph1_Pencile_Eraser.png", 120, 70, drawEraser, "tools"});
    out.push_back({"Ph1_Pencile_Top.png", kPencilW, kPencilH, drawPencil, "tools"});
    // Same size as the base picture, so the colour overlay lines up with it without any offset.
    out.push_back({"Ph1_Pencile_Gray.png", kPencilW, kPencilH, drawPencilColour, "tools"});
    out.push_back({"Ph1_Brush_color_pi.png", kPaletteW, kPaletteH, drawPalette, "tools"});
    out.push_back({"Ph1_Brush_color_pick-greyscale.png", kBlobW, kBlobH, drawBlob, "tools"});
    // The size is given twice, for the picture and for drawBar, and the two must agree or the bar
    // will not fit its canvas.
    out.push_back({"Ph1_BrushType_Panel.png", 420, 130,
                   [](cairo_t* cr) { drawBar(cr, 420, 130, hex(0xb07cff)); }, "tools"});
    for (int k = 1; k <= 3; ++k) {
        for (int state = 1; state <= 2; ++state) {
            // The last number in the name is the state: 1 is the plain button, 2 the chosen one.
            out.push_back({"ph1_BrushSize_" + std::to_string(k) + "_" + std::to_string(state) + ".png",
                           kSizeW, kSizeH, [k, state](cairo_t* cr) { drawSizeButton(cr, k, state == 2); },
                           "tools"});
        }
    }
    out.push_back({"Stricker_Setting_panal.png", 420, 110,
                   [](cairo_t* cr) { drawBar(cr, 420, 110, hex(0x2ec4b6)); }, "tools"});
    for (int b = 1; b <= 5; ++b) {
        out.push_back({"Stricker_Setting_" + std::to_string(b) + ".png", kSetW, kSetH,
                       [b](cairo_t* cr) { drawSettingButton(cr, b); }, "tools"});
    }
}

}  // namespace assetgen::design
