/*
 * Builds a cartoon drawing style out of cairo calls: colour mixing, compound paths, outlined
 * fills, soft highlights, and text turned into shapes. Most shapes take two steps: a path function
 * adds to the context's current path, then a fill strokes and fills that path and leaves it empty.
 * The composite pieces repeat these steps from back to front, so the order of calls is the order
 * of layers. Text follows the same route, since Pango layouts are converted to cairo paths instead
 * of being painted as glyphs. Drawing functions share state only through the cairo context: its
 * path, source and line settings.
 */
#include "front/Paint.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace assetgen::front {

// Alpha is mixed along with the colour channels, and t is not clamped, so values outside 0..1 run
// past the end colours. Going from 0.2 to 1.0 at t = 0.35 gives 0.2 + 0.8 * 0.35 = 0.48.
Rgb mix(const Rgb& a, const Rgb& b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// The white end carries c's own alpha, so the mix changes the colour but not the opacity; darker
// does the same with black.
Rgb lighter(const Rgb& c, double t) { return mix(c, Rgb{1, 1, 1, c.a}, t); }
Rgb darker(const Rgb& c, double t) { return mix(c, Rgb{0, 0, 0, c.a}, t); }
Rgb withAlpha(const Rgb& c, double a) { return {c.r, c.g, c.b, a}; }
void setSource(cairo_t* cr, const Rgb& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

double Dice::next() {
    // xorshift32: fixed arithmetic, so every platform draws the same decoration.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // Dropping the low 8 bits leaves a 24-bit number, at most 16777215, so the quotient stays
    // below 1 and is exact in a double.
    return (state_ >> 8) / 16777216.0;
}

void roundRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
    roundedRectPath(cr, x, y, w, h, r);
}

// Horizontal positions follow w, but the bump radii follow h. For a 200 x 100 box at the origin,
// base is 62: the slab runs from y = 44 to 100 with radius 28, half its height, so its ends are
// round. The tallest bump is centred at y = 40 with radius 40 and just touches the top of the box.
void cloudPath(cairo_t* cr, double x, double y, double w, double h) {
    // Bumps as circles along the top; a rounded base slab closes the bottom.
    double base = y + h * 0.62;
    roundRectPath(cr, x + w * 0.05, base - h * 0.18, w * 0.9, h * 0.56, h * 0.28);
    circlePath(cr, x + w * 0.24, base - h * 0.05, h * 0.3);
    circlePath(cr, x + w * 0.45, base - h * 0.22, h * 0.4);
    circlePath(cr, x + w * 0.68, base - h * 0.12, h * 0.33);
    circlePath(cr, x + w * 0.84, base + h * 0.02, h * 0.22);
}

// The stroke lies half inside the path and the fill then covers that half, so a translucent fill
// lets the inner part of the outline show through. The finished shape reaches lw beyond the path
// on every side, and callers must leave room for it.
void stickerFill(cairo_t* cr, const Rgb& fill, double lw) {
    if (lw > 0) {
        setSource(cr, kOutline);
        cairo_set_line_width(cr, 2 * lw);
        // The path has to survive the stroke, because the fill below uses it again.
        cairo_stroke_preserve(cr);
    }
    setSource(cr, fill);
    cairo_fill(cr);
}

// Cairo takes its own reference to the pattern when it becomes the source, so the caller still has
// to destroy the one it holds.
void stickerFill(cairo_t* cr, cairo_pattern_t* fill, double lw) {
    if (lw > 0) {
        setSource(cr, kOutline);
        cairo_set_line_width(cr, 2 * lw);
        cairo_stroke_preserve(cr);
    }
    cairo_set_source(cr, fill);
    cairo_fill(cr);
}

// y0 and y1 are in user space, not relative to the path. Beyond them the gradient continues in its
// end colours.
void stickerGradient(cairo_t* cr, const Rgb& top, const Rgb& bottom, double y0, double y1, double lw) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    stickerFill(cr, p, lw);
    cairo_pattern_destroy(p);
}

void stickerGloss(cairo_t* cr, const Rgb& base, double lw) {
    double x0, y0, x1, y1;
    // The box must be read before stickerFill, which empties the path. It measures the bare path
    // without the rim.
    cairo_path_extents(cr, &x0, &y0, &x1, &y1);
    double w = x1 - x0, h = y1 - y0;
    double r = std::max(w, h);
    // Both circles sit up and left of the middle, the small one more so, which places the
    // highlight. For a 100 x 60 box at the origin, r is 100: the inner circle is at (35, 18) with
    // radius 5, the outer at (45, 27) with radius 75.
    cairo_pattern_t* p = cairo_pattern_create_radial(x0 + w * 0.35, y0 + h * 0.3, r * 0.05,
                                                     x0 + w * 0.45, y0 + h * 0.45, r * 0.75);
    Rgb a = lighter(base, 0.35), b = base, c = darker(base, 0.25);
    cairo_pattern_add_color_stop_rgba(p, 0, a.r, a.g, a.b, a.a);
    cairo_pattern_add_color_stop_rgba(p, 0.55, b.r, b.g, b.b, b.a);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, c.a);
    stickerFill(cr, p, lw);
    cairo_pattern_destroy(p);
}

// Draws a unit circle in a scaled space, so the radial gradient is squashed into an ellipse
// together with the path. rx and ry must not be zero, because cairo rejects a scale that cannot be
// inverted.
void softEllipse(cairo_t* cr, double cx, double cy, double rx, double ry, const Rgb& c, double alpha, double solid) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, alpha);
    // Alpha already sinks to 80 percent by `solid`: with alpha 0.5 and solid 0.7 it is 0.5 in the
    // centre, 0.4 at 70 percent of the radius and 0 at the rim.
    cairo_pattern_add_color_stop_rgba(p, solid, c.r, c.g, c.b, alpha * 0.8);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, p);
    // The path is not part of what cairo_save stores, so a leftover one would be filled too.
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

void shine(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha) {
    softEllipse(cr, cx, cy, rx, ry, Rgb{1, 1, 1, 1}, alpha, 0.7);
}

// The circle joins whatever path is current, so call this with an empty path.
void glow(cairo_t* cr, double cx, double cy, double r, const Rgb& c, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void groundShadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha) {
    softEllipse(cr, cx, cy, rx, ry, kOutline, alpha, 0.6);
}

void framedBoard(cairo_t* cr, double w, double h, const Rgb& top, const Rgb& bottom, double radius,
                 double inset, double lw) {
    cairo_new_path(cr);
    // The path is pulled in by the rim width plus one pixel, so the rim stays on the canvas. With
    // w = 400 and lw = 6 it runs from x = 7 to 393, and the rim ends at 1 and 399.
    roundRectPath(cr, lw + 1, lw + 1, w - 2 * lw - 2, h - 2 * lw - 2, radius);
    stickerGradient(cr, top, bottom, 0, h, lw);
    // Painted before the panel, which then covers the part of the shine that reaches below the top
    // border.
    shine(cr, w / 2, inset * 0.9, w * 0.4, 10, 0.45);
    cairo_new_path(cr);
    roundRectPath(cr, inset, inset, w - 2 * inset, h - 2 * inset, radius * 0.7);
    stickerGradient(cr, hex(0xfffdf4), hex(0xfff0cf), inset, h - inset, lw * 0.6);
}

void glossyDisc(cairo_t* cr, double cx, double cy, double r, const Rgb& base, double lw) {
    // Body in the darker shade; the face sits a little higher, leaving a lip at the bottom.
    circlePath(cr, cx, cy, r);
    stickerFill(cr, darker(base, 0.3), lw);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.45, r * 0.1, cx, cy - r * 0.1, r);
    Rgb a = lighter(base, 0.3), c = darker(base, 0.08);
    cairo_pattern_add_color_stop_rgba(p, 0, a.r, a.g, a.b, 1);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 1);
    cairo_set_source(cr, p);
    // With r = 100 the face spans from 96 above cy to 84 below it, leaving 4 pixels of the dark
    // body at the top and 16 at the bottom.
    circlePath(cr, cx, cy - r * 0.06, r * 0.9);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    shine(cr, cx - r * 0.05, cy - r * 0.52, r * 0.58, r * 0.28, 0.55);
}

void glossyPlate(cairo_t* cr, double x, double y, double w, double h, double radius, const Rgb& base,
                 double lw) {
    roundRectPath(cr, x, y, w, h, radius);
    stickerFill(cr, darker(base, 0.3), lw);
    double lip = std::min(w, h) * 0.08;
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    Rgb a = lighter(base, 0.3), c = darker(base, 0.08);
    cairo_pattern_add_color_stop_rgba(p, 0, a.r, a.g, a.b, 1);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 1);
    cairo_set_source(cr, p);
    // A 200 x 100 plate has a lip of 8: the face leaves 4.8 at each side, 4 at the top and 9.6 at
    // the bottom, where the dark body shows as depth.
    roundRectPath(cr, x + lip * 0.6, y + lip * 0.5, w - lip * 1.2, h - lip * 1.7, radius * 0.85);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    shine(cr, x + w * 0.5, y + h * 0.2, w * 0.4, h * 0.13, 0.5);
}

namespace {

// The caller owns the returned layout and must release it with g_object_unref.
PangoLayout* makeLayout(cairo_t* cr, const std::string& text, const std::string& font, double px,
                        const char* lang) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* desc = pango_font_description_from_string(font.c_str());
    // An absolute size keeps px in picture pixels whatever the font resolution, and replaces any
    // size written in the font string.
    pango_font_description_set_absolute_size(desc, px * PANGO_SCALE);
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);
    if (lang) {
        PangoAttrList* attrs = pango_attr_list_new();
        // The list takes over the attribute, so only the list itself is released here.
        pango_attr_list_insert(attrs, pango_attr_language_new(pango_language_from_string(lang)));
        pango_layout_set_attributes(layout, attrs);
        pango_attr_list_unref(attrs);
    }
    pango_layout_set_text(layout, text.c_str(), -1);
    return layout;
}

}  // namespace

void drawText(cairo_t* cr, const std::string& text, const std::string& font, double px, double cx,
              double cy, const Rgb& fill, double lw, double stretchX, const char* lang) {
    PangoLayout* layout = makeLayout(cr, text, font, px, lang);
    PangoRectangle ink;
    pango_layout_get_pixel_extents(layout, &ink, nullptr);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, stretchX, 1);
    // Moves the ink's centre, not the text origin, onto (0, 0). With ink.x = 3 and a width of 60
    // the origin goes to -33, so the ink spans -30 to 30.
    cairo_move_to(cr, -ink.x - ink.width / 2.0, -ink.y - ink.height / 2.0);
    pango_cairo_layout_path(cr, layout);
    // The path keeps its stretched shape after the restore. Dropping the scale before the stroke
    // keeps the rim equally wide all round.
    cairo_restore(cr);
    stickerFill(cr, fill, lw);
    g_object_unref(layout);
}

// The tiny surface only supplies a context to lay text out with; nothing is drawn on it.
int missingGlyphs(const std::string& text, const std::string& font, const char* lang) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
    cairo_t* cr = cairo_create(surface);
    PangoLayout* layout = makeLayout(cr, text, font, 20, lang);
    int missing = pango_layout_get_unknown_glyphs_count(layout);
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return missing;
}

// Ink width leaves out the blank space around the glyphs as well as any rim or stretch, so text
// made only of spaces measures 0.
double textWidth(cairo_t* cr, const std::string& text, const std::string& font, double px, const char* lang) {
    PangoLayout* layout = makeLayout(cr, text, font, px, lang);
    PangoRectangle ink;
    pango_layout_get_pixel_extents(layout, &ink, nullptr);
    g_object_unref(layout);
    return ink.width;
}

void titleLogo(cairo_t* cr, double cx, double cy, double px) {
    static const char* kName = "Tavrolux";
    static const unsigned kColours[] = {0xff4a4a, 0xff9a1f, 0xffd21f, 0x4cd964, 0x2ec4ff, 0x5a7aff, 0xb66bff, 0xff5fa8};
    const std::string font = "Comfortaa Bold";
    const double gap = px * 0.02;
    std::vector<std::string> letters;
    // Splits by byte, so each character of the name must be a single byte.
    for (const char* c = kName; *c; ++c) letters.emplace_back(1, *c);
    std::vector<double> widths;
    double total = 0;
    for (const std::string& l : letters) {
        widths.push_back(textWidth(cr, l, font, px));
        total += widths.back() + gap;
    }
    // The loop added a gap after every letter; the last one has no neighbour.
    total -= gap;
    // Two passes: every letter's rim and halo first, so no halo covers a neighbour's face.
    for (int pass = 0; pass < 2; ++pass) {
        double x = cx - total / 2;
        for (size_t i = 0; i < letters.size(); ++i) {
            // Even letters go up and tilt anticlockwise, odd ones go down and tilt clockwise, by
            // 0.07 radians or about 4 degrees.
            double lx = x + widths[i] / 2, bounce = (i % 2 ? 1 : -1) * px * 0.05;
            cairo_save(cr);
            cairo_translate(cr, lx, cy + bounce);
            cairo_rotate(cr, (i % 2 ? 1 : -1) * 0.07);
            cairo_new_path(cr);
            PangoLayout* layout = makeLayout(cr, letters[i], font, px, nullptr);
            PangoRectangle ink;
            pango_layout_get_pixel_extents(layout, &ink, nullptr);
            cairo_move_to(cr, -ink.x - ink.width / 2.0, -ink.y - ink.height / 2.0);
            pango_cairo_layout_path(cr, layout);
            g_object_unref(layout);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            if (pass == 0) {
                // Dark rim, then the white halo inside it.
                setSource(cr, kOutline);
                // Half of each stroke lies outside the letter. At px = 100 the rim reaches out 17,
                // the halo 12 and the fattened face 5, leaving 7 pixels of white and 5 of dark.
                cairo_set_line_width(cr, px * 0.34);
                cairo_stroke_preserve(cr);
                setSource(cr, palette::kWhite);
                cairo_set_line_width(cr, px * 0.24);
                cairo_stroke(cr);
            } else {
                // The letter's face, fattened by a stroke of its own colour (the font is slim).
                Rgb c = hex(kColours[i % 8]);
                setSource(cr, c);
                cairo_set_line_width(cr, px * 0.1);
                cairo_stroke_preserve(cr);
                cairo_fill(cr);
                // A gloss spot on the upper part of each letter.
                cairo_new_path(cr);
                ellipsePath(cr, -widths[i] * 0.12, -px * 0.2, widths[i] * 0.16, px * 0.05);
                setSource(cr, withAlpha(palette::kWhite, 0.6));
                cairo_fill(cr);
            }
            cairo_restore(cr);
            x += widths[i] + gap;
        }
    }
}

}  // namespace assetgen::front
