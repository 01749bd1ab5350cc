/*
 * Draws flat flag designs and turns any of them into waving cloth. Each design is a plain function
 * that paints a w x h rectangle from the origin, and the language table pairs it with a file name,
 * label, font, code and colour. wavingFlag runs the design once on an off-screen image, strokes an
 * outline on the target, then copies the image over it in one-pixel columns, each shifted and
 * shaded by the same sine phase. Designs can therefore ignore position, corners and waves.
 */
#include "front/Flags.h"

#include <cmath>
#include <vector>

namespace assetgen::front {

namespace {

void fillRect(cairo_t* cr, double x, double y, double w, double h, unsigned rgb) {
    setSource(cr, hex(rgb));
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
}

// Each stripe is half a unit too tall so no seam shows between neighbours; the next one paints
// over the excess. With h = 60 and three colours they start at 0, 20 and 40 and are 20.5 tall.
void stripesH(cairo_t* cr, double w, double h, std::initializer_list<unsigned> colours) {
    double n = colours.size(), i = 0;
    for (unsigned c : colours) fillRect(cr, 0, h * i / n, w, h / n + 0.5, c), ++i;
}

void stripesV(cairo_t* cr, double w, double h, std::initializer_list<unsigned> colours) {
    double n = colours.size(), i = 0;
    for (unsigned c : colours) fillRect(cr, w * i / n, 0, w / n + 0.5, h, c), ++i;
}

// An inner radius of 0.382 times the outer one gives the regular five-pointed star, whose opposite
// edges line up.
void star(cairo_t* cr, double cx, double cy, double r, double turn, unsigned rgb) {
    cairo_new_path(cr);
    starPath(cr, cx, cy, r, r * 0.382, 5, turn);
    setSource(cr, hex(rgb));
    cairo_fill(cr);
}

// Five yellow stars on red; the four small ones each point at the big one.
void china(cairo_t* cr, double w, double h) {
    fillRect(cr, 0, 0, w, h, 0xee1c25);
    // Star positions and radii are in units of a thirtieth of the width, with the big star centred
    // at (5, 5).
    double u = w / 30;
    star(cr, 5 * u, 5 * u, 3 * u, 0, 0xffff00);
    const double small[4][2] = {{10, 2}, {12, 4}, {12, 7}, {10, 9}};
    for (auto& s : small) {
        // The angle runs from the small star to (5, 5), plus a quarter turn. For the star at (10,
        // 2) that is atan2(3, -5), about 149 degrees, giving 239.
        double turn = std::atan2(5 - s[1], 5 - s[0]) + kPi / 2;
        star(cr, s[0] * u, s[1] * u, u, turn, 0xffff00);
    }
}

void france(cairo_t* cr, double w, double h) { stripesV(cr, w, h, {0x0055a4, 0xffffff, 0xef4135}); }
void germany(cairo_t* cr, double w, double h) { stripesH(cr, w, h, {0x1a1a1a, 0xdd0000, 0xffce00}); }
void russia(cairo_t* cr, double w, double h) { stripesH(cr, w, h, {0xffffff, 0x0039a6, 0xd52b1e}); }
void netherlands(cairo_t* cr, double w, double h) { stripesH(cr, w, h, {0xae1c28, 0xffffff, 0x21468b}); }

// Red, yellow (twice as tall), red, with the shield of arms near the hoist, drawn simply.
void spain(cairo_t* cr, double w, double h) {
    fillRect(cr, 0, 0, w, h, 0xaa151b);
    // Painted over the full red field, leaving red bands of h / 4 above and below.
    fillRect(cr, 0, h / 4, w, h / 2, 0xf1bf00);
    // The arms are laid out around (cx, cy) in fractions of s, so changing s resizes pillars,
    // crown and shield together.
    double cx = w * 0.32, cy = h * 0.5, s = h * 0.36;
    // Pillars either side.
    for (int side = -1; side <= 1; side += 2) {
        cairo_new_path(cr);
        cairo_rectangle(cr, cx + side * s * 0.55 - s * 0.06, cy - s * 0.38, s * 0.12, s * 0.8);
        setSource(cr, hex(0xd8d8d8));
        // Preserving the path lets the stroke below outline the same rectangle.
        cairo_fill_preserve(cr);
        setSource(cr, hex(0x7a5a00));
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
    }
    // Crown.
    cairo_new_path(cr);
    cairo_move_to(cr, cx - s * 0.3, cy - s * 0.36);
    cairo_line_to(cr, cx - s * 0.34, cy - s * 0.58);
    cairo_line_to(cr, cx - s * 0.15, cy - s * 0.46);
    cairo_line_to(cr, cx, cy - s * 0.64);
    cairo_line_to(cr, cx + s * 0.15, cy - s * 0.46);
    cairo_line_to(cr, cx + s * 0.34, cy - s * 0.58);
    cairo_line_to(cr, cx + s * 0.3, cy - s * 0.36);
    cairo_close_path(cr);
    setSource(cr, hex(0xe8b000));
    cairo_fill_preserve(cr);
    setSource(cr, hex(0x7a5a00));
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    // Shield: quartered red and gold over a rounded bottom.
    cairo_new_path(cr);
    cairo_move_to(cr, cx - s * 0.32, cy - s * 0.34);
    cairo_line_to(cr, cx + s * 0.32, cy - s * 0.34);
    cairo_line_to(cr, cx + s * 0.32, cy + s * 0.1);
    cairo_curve_to(cr, cx + s * 0.32, cy + s * 0.45, cx - s * 0.32, cy + s * 0.45, cx - s * 0.32, cy + s * 0.1);
    cairo_close_path(cr);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    // The quarters are oversized rectangles that meet at (cx, cy - 0.1 s); the clip trims them to
    // the shield.
    fillRect(cr, cx - s, cy - s, s, s * 0.9, 0xc8102e);
    fillRect(cr, cx, cy - s, s, s * 0.9, 0xf4f4f4);
    fillRect(cr, cx - s, cy - s * 0.1, s, s, 0xf4f4f4);
    fillRect(cr, cx, cy - s * 0.1, s, s, 0xc8102e);
    cairo_restore(cr);
    setSource(cr, hex(0x7a5a00));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

void japan(cairo_t* cr, double w, double h) {
    fillRect(cr, 0, 0, w, h, 0xffffff);
    setSource(cr, hex(0xbc002d));
    cairo_arc(cr, w / 2, h / 2, h * 0.3, 0, 2 * kPi);
    cairo_fill(cr);
}

// The taegeuk turned along the flag's diagonal, and the four trigrams at the corners.
void korea(cairo_t* cr, double w, double h) {
    fillRect(cr, 0, 0, w, h, 0xffffff);
    double cx = w / 2, cy = h / 2, r = h / 4;
    // The angle of the flag's diagonal, about 33.7 degrees for a 3:2 flag. Rotating the context by
    // it lets the disc be built as if its dividing line were horizontal.
    double turn = std::atan2(h, w);  // the red half lies towards the upper hoist
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, turn);
    setSource(cr, hex(0x0047a0));
    cairo_arc(cr, 0, 0, r, 0, 2 * kPi);
    cairo_fill(cr);
    setSource(cr, hex(0xcd2e3a));
    cairo_new_path(cr);
    // With y pointing down, this arc runs over the top of the disc from left to right. The next
    // one returns to the centre through the upper side, cutting a bump out of the red, and the
    // last dips below the line on the left, adding an equal bump.
    cairo_arc(cr, 0, 0, r, kPi, 2 * kPi);
    cairo_arc_negative(cr, r / 2, 0, r / 2, 0, kPi);
    cairo_arc(cr, -r / 2, 0, r / 2, 0, kPi);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_restore(cr);
    // Trigrams: bars across the diagonal through the centre; 1 = solid, 0 = broken.
    struct Trigram { double angle; int bars[3]; };
    double d = std::atan2(h, w);
    // The angles point to the upper left, upper right, lower left and lower right corners in turn.
    // Bars are listed from the centre outwards.
    const Trigram trigrams[4] = {{kPi + d, {1, 1, 1}}, {-d, {0, 1, 0}}, {kPi - d, {1, 0, 1}}, {d, {0, 0, 0}}};
    double barL = r * 1.0, barH = r / 6, gap = r / 12;
    for (const auto& t : trigrams) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, t.angle);
        for (int i = 0; i < 3; ++i) {
            // With h = 60, r is 15, so the bars start 22.5, 26.25 and 30 from the centre, each 2.5
            // thick.
            double x = r * 1.5 + i * (barH + gap);
            setSource(cr, hex(0x000000));
            if (t.bars[i]) {
                cairo_rectangle(cr, x, -barL / 2, barH, barL);
            } else {
                // Two pieces of 45 percent each leave a gap of a tenth of the bar in the middle.
                cairo_rectangle(cr, x, -barL / 2, barH, barL * 0.45);
                cairo_rectangle(cr, x, barL * 0.05, barH, barL * 0.45);
            }
            cairo_fill(cr);
        }
        cairo_restore(cr);
    }
}

// Arabic is spoken in many countries; its button shows the plain pan-Arab colours of the
// Emirates' flag (red hoist band, green, white, black), which carry no writing.
void arabic(cairo_t* cr, double w, double h) {
    stripesH(cr, w, h, {0x00843d, 0xffffff, 0x000000});
    // Must follow the stripes, since it covers their left ends.
    fillRect(cr, 0, 0, w * 0.26, h, 0xef3340);
}

// Saffron, white, green with the navy wheel of 24 spokes.
void india(cairo_t* cr, double w, double h) {
    stripesH(cr, w, h, {0xff9933, 0xffffff, 0x138808});
    // The white band reaches h / 6 either side of the centre, so 0.92 of that keeps the wheel
    // within it.
    double cx = w / 2, cy = h / 2, r = h / 6 * 0.92;
    setSource(cr, hex(0x000080));
    // The minimum widths here and for the spokes keep the wheel visible on small flags.
    cairo_set_line_width(cr, std::max(1.0, r * 0.14));
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_stroke(cr);
    cairo_set_line_width(cr, std::max(0.6, r * 0.06));
    for (int i = 0; i < 24; ++i) {
        double a = i * kPi / 12;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy, r * 0.18, 0, 2 * kPi);
    cairo_fill(cr);
}

// The Union flag: blue field, white saltire with the counterchanged red one, the red cross
// fimbriated in white.
void unitedKingdom(cairo_t* cr, double w, double h) {
    fillRect(cr, 0, 0, w, h, 0x012169);
    // Widths are in thirtieths of the height: the white diagonals take 6, the red ones 2, the
    // white cross 10 and the red cross 6.
    double u = h / 30;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    setSource(cr, hex(0xffffff));
    cairo_set_line_width(cr, 6 * u);
    cairo_move_to(cr, 0, 0); cairo_line_to(cr, w, h);
    cairo_move_to(cr, w, 0); cairo_line_to(cr, 0, h);
    cairo_stroke(cr);
    // Red diagonals, offset clockwise in each quarter.
    cairo_save(cr);
    setSource(cr, hex(0xc8102e));
    cairo_set_line_width(cr, 2 * u);
    double off = u;
    auto seg = [&](double x0, double y0, double x1, double y1, double ox, double oy) {
        cairo_move_to(cr, x0 + ox, y0 + oy);
        cairo_line_to(cr, x1 + ox, y1 + oy);
    };
    // A vector of length u at right angles to a diagonal. The 2u red line then covers 0 to 2u on
    // one side of the centre line, leaving u of white beyond it and 3u on the other side.
    double nx = h / std::hypot(w, h) * off, ny = w / std::hypot(w, h) * off;
    // Each diagonal is drawn as two halves shifted opposite ways: red sits lower in the left half
    // of the flag and higher in the right half.
    seg(0, 0, w / 2, h / 2, -nx, ny);
    seg(w / 2, h / 2, w, h, nx, -ny);
    seg(w, 0, w / 2, h / 2, -nx, -ny);
    seg(w / 2, h / 2, 0, h, nx, ny);
    cairo_stroke(cr);
    cairo_restore(cr);
    // The crosses come last to hide the step where the red halves meet. Both white bars precede
    // both red ones, otherwise the second white bar would cut through the first red one.
    fillRect(cr, w / 2 - 5 * u, 0, 10 * u, h, 0xffffff);
    fillRect(cr, 0, h / 2 - 5 * u, w, 10 * u, 0xffffff);
    fillRect(cr, w / 2 - 3 * u, 0, 6 * u, h, 0xc8102e);
    fillRect(cr, 0, h / 2 - 3 * u, w, 6 * u, 0xc8102e);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
}

}  // namespace

const std::array<Language, 11>& languages() {
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid. The count is part of the type, so adding a language means changing it here and
    // in the signature.
    static const std::array<Language, 11> table = {{
        {"Chinese.png", "中文", "Noto Sans CJK SC Bold", "zh-cn", china, hex(0xffd6d6)},
        {"French.png", "Français", "Comfortaa Bold", "fr", france, hex(0xd6e6ff)},
        {"German.png", "Deutsch", "Comfortaa Bold", "de", germany, hex(0xfff0b8)},
        {"Spanish.png", "Español", "Comfortaa Bold", "es", spain, hex(0xffe2b8)},
        {"Russian.png", "Русский", "Comfortaa Bold", "ru", russia, hex(0xdcdcff)},
        {"Korian.png", "한국어", "Noto Sans CJK KR Bold", "ko", korea, hex(0xe6f4ff)},
        {"Japanese.png", "日本語", "Noto Sans CJK JP Bold", "ja", japan, hex(0xffe0ec)},
        {"Dutch.png", "Nederlands", "Comfortaa Bold", "nl", netherlands, hex(0xffe4cc)},
        {"Arabic.png", "العربية", "Noto Sans Arabic Bold", "ar", arabic, hex(0xd8f5dc)},
        {"Hindi.png", "हिन्दी", "Noto Sans Devanagari Bold", "hi", india, hex(0xffe8cc)},
        {"English.png", "English", "Comfortaa Bold", "en", unitedKingdom, hex(0xdbe8ff)},
    }};
    return table;
}

// Draws the design with its top left corner near (x, y), moved up or down by at most amp. w must
// be above zero because the wave divides by it.
void wavingFlag(cairo_t* cr, double x, double y, double w, double h, FlagDesign design, double amp, double lw) {
    // Rounding up keeps a fractional last column or row: a width of 100.5 needs 101 pixels.
    int iw = static_cast<int>(std::ceil(w)), ih = static_cast<int>(std::ceil(h));
    double radius = h * 0.12;
    cairo_surface_t* cloth = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, iw, ih);
    cairo_t* c = cairo_create(cloth);
    // The clip leaves the cloth's corners transparent whatever the design paints there.
    roundRectPath(c, 0, 0, w, h, radius);
    cairo_clip(c);
    design(c, w, h);
    cairo_destroy(c);
    cairo_surface_flush(cloth);

    // The swing grows from 35 percent of amp at the left edge to all of it at the right. The shift
    // is about 0.2 amp at u = 0 and 0.94 amp at u = w.
    auto wave = [&](double u) { return amp * std::sin(2 * kPi * u / w * 1.1 + 0.6) * (0.35 + 0.65 * u / w); };
    // Only the cosine of the wave's phase, between -1 and 1, so the shading strength doesn't
    // depend on amp.
    auto slope = [&](double u) { return std::cos(2 * kPi * u / w * 1.1 + 0.6); };

    // The outline follows the same wave as the cloth.
    cairo_path_t* flat;
    {
        cairo_save(cr);
        cairo_new_path(cr);
        roundRectPath(cr, 0, 0, w, h, radius);
        // Flattening turns the corner curves into short lines, leaving only points that can be
        // shifted one by one. The copy belongs to this function and is destroyed after the loop.
        flat = cairo_copy_path_flat(cr);
        cairo_new_path(cr);
        cairo_restore(cr);
    }
    cairo_new_path(cr);
    // Each element is a header followed by its points, and header.length counts both.
    for (int i = 0; i < flat->num_data; i += flat->data[i].header.length) {
        const cairo_path_data_t& d = flat->data[i];
        if (d.header.type == CAIRO_PATH_MOVE_TO || d.header.type == CAIRO_PATH_LINE_TO) {
            double u = flat->data[i + 1].point.x, v = flat->data[i + 1].point.y;
            // On an empty path cairo_line_to acts as a move, so the first point needs no case of
            // its own.
            cairo_line_to(cr, x + u, y + v + wave(u));
        } else if (d.header.type == CAIRO_PATH_CLOSE_PATH) {
            cairo_close_path(cr);
        }
    }
    cairo_path_destroy(flat);
    setSource(cr, kOutline);
    // Half of the stroke falls inside the shape, where the cloth painted afterwards covers it, so
    // about lw remains visible.
    cairo_set_line_width(cr, 2 * lw);
    cairo_stroke(cr);

    // Paint the cloth column by column, shaded where the wave turns away from the light.
    for (int u = 0; u < iw; ++u) {
        double dy = wave(u + 0.5);
        cairo_save(cr);
        // The clip lets one column through and is tall enough for the largest shift either way.
        // The save and restore around it matter: clips only ever shrink, so a second column would
        // otherwise show nothing.
        cairo_rectangle(cr, x + u, y - amp - 1, 1.0, h + 2 * amp + 2);
        cairo_clip(cr);
        // Places the whole cloth at the shifted height; the clip picks the column.
        cairo_set_source_surface(cr, cloth, x, y + dy);
        cairo_paint(cr);
        double k = slope(u + 0.5);
        cairo_rectangle(cr, x + u, y + dy, 1.0, h);
        if (k > 0) cairo_set_source_rgba(cr, 1, 1, 1, 0.22 * k);
        else cairo_set_source_rgba(cr, 0, 0, 0.1, -0.18 * k);
        // ATOP keeps the alpha already there, so the shading tints painted pixels and leaves
        // transparent corners transparent.
        cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    cairo_surface_destroy(cloth);
}

}  // namespace assetgen::front
