// Road and mountain pieces. Both are drawn in world coordinates (y up) shifted by the piece's
// left edge, so neighbouring pieces join without a seam.
#include <cmath>
#include <cstdio>

#include "levels/Art.h"
#include "levels/Pictures.h"

namespace levels {

using assetgen::Canvas;

namespace {

std::string pictureName(const std::string& pattern, int i) {
    char buf[96];
    std::snprintf(buf, sizeof buf, pattern.c_str(), i);
    return buf;
}

// How far past its own edges a piece draws the ground: everything a neighbour draws near the
// shared edge is drawn by both, from the same world data, so the edge columns match.
constexpr double kOverdraw = 48;

// The ground outline of one run over the piece and a margin either side (the real ground, not
// a flat extension, so the outline stroke crosses the piece border exactly as it lies), closed
// below the bottom edge.
Poly groundPoly(const Level& level, const MonotoneCurve& run, double x0, double x1) {
    std::vector<Pt> s = level.ground.samples(run, x0 - kOverdraw, x1 + kOverdraw);
    Poly p;
    if (s.size() < 2) return p;
    if (s.back().x < x0 || s.front().x > x1) return p;
    if (s.front().x <= x0 - kOverdraw + 1e-9) s.insert(s.begin(), Pt{s.front().x - 12, s.front().y});
    if (s.back().x >= x1 + kOverdraw - 1e-9) s.push_back(Pt{s.back().x + 12, s.back().y});
    p.push_back({s.front().x, -20});
    for (const Pt& q : s) p.push_back(q);
    p.push_back({s.back().x, -20});
    return p;
}

// The highest surface point of the whole level: the soil's shade runs from there to the
// bottom, the same in every piece.
double groundTop(const Level& level) {
    double top = 0;
    for (const MonotoneCurve& run : level.ground.runs())
        for (const Pt& p : level.ground.samples(run, 0, kWorldWidth)) top = std::max(top, p.y);
    return top;
}

// The highest point of one mountain layer over the whole level, for the same reason.
double ridgeTop(const Level& level, int layer) {
    double top = 0;
    for (double x = -40; x <= kWorldWidth + 40; x += 4) top = std::max(top, ridgeHeight(level, layer, x));
    return top;
}

// Scattered things (stones, flowers, leaves, trees) are dealt out per piece-wide cell of the
// world, each cell from its own seed; a piece draws its own cell and both neighbours', so a
// stone lying across a border is drawn whole in both pictures.
template <typename Fn>
void forNearbyCells(int piece, Fn&& fn) {
    for (int cell = std::max(0, piece - 2); cell <= std::min(kPieces + 1, piece); ++cell)
        fn(cell, cell * double(kPieceWidth), (cell + 1) * double(kPieceWidth));
}

// A band below the surface polyline, `depth` points deep, as a polygon.
Poly bandPoly(const Poly& ground, double depth) {
    Poly top(ground.begin() + 1, ground.end() - 1);
    Poly band = top;
    for (auto it = top.rbegin(); it != top.rend(); ++it) band.push_back({it->x, it->y - depth});
    return band;
}

// The band between `d0` and `d1` points below the surface.
Poly stripPoly(const Poly& ground, double d0, double d1) {
    Poly top(ground.begin() + 1, ground.end() - 1);
    Poly strip;
    for (const Pt& p : top) strip.push_back({p.x, p.y - d0});
    for (auto it = top.rbegin(); it != top.rend(); ++it) strip.push_back({it->x, it->y - d1});
    return strip;
}

// Fills the band `depth` deep under the surface with a shade that follows the surface: `light`
// at the surface, darkening towards `dark` as if the shade ran on `fade` points further. (A
// gradient in screen y would give the same band another colour in a piece whose highest
// point differs, a visible step at the border.)
void surfaceShade(cairo_t* cr, const Poly& ground, double depth, const Rgb& light, const Rgb& dark, double fade) {
    constexpr int kStrips = 12;
    for (int k = 0; k < kStrips; ++k) {
        double d0 = depth * k / kStrips, d1 = depth * (k + 1) / kStrips;
        // Each strip reaches a little into the next, so no hairline of the soil shows between.
        polyPath(cr, stripPoly(ground, d0, k + 1 < kStrips ? d1 + 0.75 : d1));
        setSource(cr, mix(light, dark, (d0 + d1) / 2 / (depth + fade)));
        cairo_fill(cr);
    }
}

}  // namespace

std::unique_ptr<Canvas> paintRoad(const Level& level, int piece, Season season) {
    int h = roadPictureHeight(level, piece);
    auto canvas = std::make_unique<Canvas>(kPieceWidth, h);
    cairo_t* cr = canvas->cr();
    double x0 = (piece - 1) * kPieceWidth, x1 = piece * kPieceWidth;
    yUpFrame(cr, h, -x0, 0);
    const Palette& pal = season == Season::Day ? level.day : level.ice;
    bool ice = season == Season::Ice;
    const double soilTop = groundTop(level);
    auto cellRng = [&](int cell, int what) { return Rng(level.seed * 1000 + cell * 7 + (ice ? 500 : 0) + what * 100003); };
    for (const MonotoneCurve& run : level.ground.runs()) {
        Poly ground = groundPoly(level, run, x0, x1);
        if (ground.size() < 4) continue;
        cairo_save(cr);
        polyPath(cr, ground);
        cairo_clip(cr);
        // Soil with a soft vertical shade.
        polyPath(cr, ground);
        linearFill(cr, hex(pal.soil), hex(pal.soilDark), soilTop, 0);
        // Stones and pebbles, layered strata lines.
        forNearbyCells(piece, [&](int cell, double c0, double c1) {
            Rng rng = cellRng(cell, 0);
            for (int i = 0; i < 70; ++i) {
                double x = rng.uniform(c0, c1);
                double y0 = rng.uniform(0, 1);
                double r = rng.uniform(4, 11);
                auto surf = level.ground.height(x);
                if (!surf || x + r * 1.4 + 4 < x0 || x - r * 1.4 - 4 > x1) continue;
                double y = 4 + y0 * (std::max(6.0, *surf - 40) - 4);
                ellipsePath(cr, {x, y}, r * 1.4, r);
                setSource(cr, hex(pal.speck, 0.9));
                cairo_fill_preserve(cr);
                setSource(cr, hex(pal.soilDark, 0.9));
                cairo_set_line_width(cr, 2.5);
                cairo_stroke(cr);
                gloss(cr, {x - r * 0.4, y + r * 0.35}, r * 0.5, r * 0.28, 0.35);
            }
        });
        for (int k = 1; k <= 3; ++k) {
            Poly line = bandPoly(ground, 0);
            cairo_new_path(cr);
            bool first = true;
            for (size_t i = 0; i < (line.size() + 1) / 2; ++i) {
                Pt p = line[i];
                double y = p.y - 45 - k * 55 + 6 * std::sin(p.x / 90.0 + k);
                if (first) cairo_move_to(cr, p.x, y), first = false;
                else cairo_line_to(cr, p.x, y);
            }
            setSource(cr, hex(pal.soilDark, 0.35));
            cairo_set_line_width(cr, 5);
            cairo_stroke(cr);
        }
        // The drivable band along the top edge.
        double depth = ice ? 30 : (level.style == Level::Style::Asphalt ? 30 : 26);
        Rgb bandTop = hex(pal.top), bandBottom = hex(pal.topDark);
        surfaceShade(cr, ground, depth, lighter(bandTop, 0.15), bandBottom, 40);
        Poly topLine(ground.begin() + 1, ground.end() - 1);
        if (ice) {
            // Icicles hanging from the snow band and a sparkle line on top.
            for (size_t i = 0; i + 1 < topLine.size(); ++i) {
                Pt p = topLine[i];
                double len = 8 + 10 * (0.5 + 0.5 * std::sin(p.x * 0.37));
                cairo_move_to(cr, p.x - 6, p.y - depth + 1);
                cairo_line_to(cr, p.x + 6, p.y - depth + 1);
                cairo_line_to(cr, p.x, p.y - depth - len);
                cairo_close_path(cr);
            }
            setSource(cr, hex(0xdcefff));
            cairo_fill(cr);
        } else if (level.style == Level::Style::Asphalt) {
            // Kerb stripe under the asphalt and a dashed centre line.
            Poly kerb = bandPoly(ground, depth + 8);
            polyPath(cr, kerb);
            setSource(cr, hex(0xf6f0e0));
            cairo_fill(cr);
            surfaceShade(cr, ground, depth, lighter(bandTop, 0.12), bandBottom, 40);
            // Dashes 48 long every 96, their ends at 24 past a multiple of 48, which no piece
            // border (a multiple of 16) is: a dash never starts or stops exactly at a border.
            cairo_new_path(cr);
            for (size_t i = 0; i + 1 < topLine.size(); ++i) {
                Pt a = topLine[i], b = topLine[i + 1];
                if (b.x - a.x < 1e-9) continue;
                for (double x = a.x; x < b.x - 1e-9;) {
                    double next = std::min(b.x, (std::floor((x - 24) / 48) + 1) * 48 + 24);
                    bool on = (long(std::floor((x - 24) / 48)) % 2 + 2) % 2 == 0;
                    if (on) {
                        auto at = [&](double u) { return a.y + (b.y - a.y) * (u - a.x) / (b.x - a.x) - depth * 0.55; };
                        cairo_move_to(cr, x, at(x));
                        cairo_line_to(cr, next, at(next));
                    }
                    x = next;
                }
            }
            cairo_set_source_rgba(cr, 1, 0.95, 0.6, 0.95);
            cairo_set_line_width(cr, 4);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
            cairo_stroke(cr);
        } else {
            // Grass: scalloped lower edge of tufts (one at every outline vertex) and a lighter
            // sheen near the top.
            for (size_t i = 1; i + 1 < topLine.size(); ++i) {
                Pt p = topLine[i];
                double r = 7 + 3 * std::sin(p.x * 0.21);
                circlePath(cr, {p.x + 8, p.y - depth + 1}, r);
            }
            setSource(cr, bandBottom);
            cairo_fill(cr);
            // Things scattered `dyLo`..`dyHi` under the surface, dealt out per world cell.
            auto scatter = [&](int what, int count, double dyLo, double dyHi, auto&& draw) {
                forNearbyCells(piece, [&](int cell, double c0, double c1) {
                    Rng rng = cellRng(cell, what);
                    for (int i = 0; i < count; ++i) {
                        double x = rng.uniform(c0, c1);
                        double dy = rng.uniform(dyLo, dyHi);
                        auto sy = level.ground.height(x);
                        if (sy && x >= x0 - 8 && x <= x1 + 8) draw(i, Pt{x, *sy - dy});
                    }
                });
            };
            if (level.style == Level::Style::Meadow) {
                // Little flowers in the grass, kept below the edge.
                scatter(1, 26, 10, 18, [&](int i, Pt c) {
                    unsigned petals = i % 3 == 0 ? 0xffffff : i % 3 == 1 ? 0xff8ad8 : 0xffe45a;
                    for (int k = 0; k < 5; ++k) circlePath(cr, c + rotate({3.2, 0}, k * 2 * M_PI / 5), 2.6);
                    setSource(cr, hex(petals));
                    cairo_fill(cr);
                    circlePath(cr, c, 1.8);
                    setSource(cr, hex(0xff9a20));
                    cairo_fill(cr);
                });
            }
            if (level.style == Level::Style::Autumn) {
                scatter(2, 40, 8, 22, [&](int i, Pt c) {
                    ellipsePath(cr, c, 5, 3);
                    setSource(cr, hex(i % 2 ? 0xd8402a : 0xffd34a));
                    cairo_fill(cr);
                });
            }
        }
        // Steel aprons in front of the lifters: grey plate with hazard stripes.
        for (const Level::Apron& a : level.aprons) {
            if (a.x1 < x0 || a.x0 > x1) continue;
            cairo_save(cr);
            cairo_rectangle(cr, a.x0, -50, a.x1 - a.x0, 1000);
            cairo_clip(cr);
            surfaceShade(cr, ground, depth, hex(ice ? 0xe8eef8 : 0xc8ccd8), hex(ice ? 0xaab4c8 : 0x7a8094), 0);
            cairo_new_path(cr);
            for (double x = std::floor(a.x0 / 28) * 28; x < a.x1; x += 28) {
                auto y = level.ground.height(x + 7);
                if (!y) continue;
                cairo_move_to(cr, x, *y - depth + 2);
                cairo_line_to(cr, x + 14, *y - depth + 2);
                cairo_line_to(cr, x + 24, *y - depth + 12);
                cairo_line_to(cr, x + 10, *y - depth + 12);
                cairo_close_path(cr);
            }
            setSource(cr, hex(0xffd23a));
            cairo_fill(cr);
            for (double x = std::floor(a.x0 / 40) * 40 + 20; x < a.x1; x += 40) {
                auto y = level.ground.height(x);
                if (!y) continue;
                circlePath(cr, {x, *y - 9}, 3);
                setSource(cr, hex(0x4a4e60));
                cairo_fill(cr);
            }
            cairo_restore(cr);
        }
        // Sheen just under the edge, then the thick edge ink (only its inner half is inside
        // the clip, so the opaque top edge is exactly the surface).
        cairo_new_path(cr);
        cairo_move_to(cr, topLine[0].x, topLine[0].y - 7);
        for (const Pt& p : topLine) cairo_line_to(cr, p.x, p.y - 7);
        cairo_set_source_rgba(cr, 1, 1, 1, ice ? 0.6 : 0.28);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        polyPath(cr, ground);
        setSource(cr, kOutline);
        cairo_set_line_width(cr, 9);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    return canvas;
}

std::unique_ptr<Canvas> paintMountain(const Level& level, int piece, Season season) {
    int h = mountainPictureHeight(level, piece);
    auto canvas = std::make_unique<Canvas>(kPieceWidth, h);
    cairo_t* cr = canvas->cr();
    double x0 = (piece - 1) * kPieceWidth, x1 = piece * kPieceWidth;
    yUpFrame(cr, h, -x0, 0);
    const Palette& pal = season == Season::Day ? level.day : level.ice;
    bool ice = season == Season::Ice;
    unsigned colours[3] = {pal.farRidge, pal.midRidge, pal.nearRidge};
    for (int layer = 0; layer < 3; ++layer) {
        Poly ridge;
        ridge.push_back({x0 - 20, -10});
        for (double x = x0 - 20; x <= x1 + 20; x += 8) ridge.push_back({x, ridgeHeight(level, layer, x)});
        ridge.push_back({x1 + 20, -10});
        double top = ridgeTop(level, layer);
        Rgb c = hex(colours[layer]);
        cairo_save(cr);
        polyPath(cr, ridge);
        cairo_clip_preserve(cr);
        linearFill(cr, lighter(c, 0.12), darker(c, 0.12), top, 0, true);
        cairo_new_path(cr);
        // Snow caps on the peaks of the far range (in winter on every layer's tops).
        bool caps = layer == 0 ? level.style != Level::Style::Asphalt || ice : ice;
        if (caps) {
            double line = layer == 0 ? (ice ? 430 : 470) : 0;
            cairo_new_path(cr);
            cairo_move_to(cr, x0 - 20, 900);
            for (double x = x0 - 20; x <= x1 + 20; x += 4) {
                double y = ridgeHeight(level, layer, x);
                double capDepth = layer == 0 ? std::max(0.0, y - line) * 0.9 + 6 * std::sin(x / 17.0)
                                             : 18 + 5 * std::sin(x / 19.0);
                cairo_line_to(cr, x, std::min(y + 2, y - std::max(0.0, capDepth)));
            }
            cairo_line_to(cr, x1 + 20, 900);
            cairo_close_path(cr);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.92);
            cairo_fill(cr);
        }
        // Soft light on the left flank of every slope of the far range.
        if (layer == 0) {
            cairo_new_path(cr);
            for (double x = x0 - 20; x <= x1 + 20; x += 4) {
                double y = ridgeHeight(level, layer, x);
                double dy = ridgeHeight(level, layer, x + 4) - y;
                if (dy > 0.5) {
                    cairo_rectangle(cr, x, 0, 4, y);
                }
            }
            cairo_set_source_rgba(cr, 1, 1, 1, 0.12);
            cairo_fill(cr);
        }
        cairo_restore(cr);
        // Ridge ink, softer for the far layers so the near ones read in front.
        cairo_new_path(cr);
        for (size_t i = 1; i + 1 < ridge.size(); ++i) {
            if (i == 1) cairo_move_to(cr, ridge[i].x, ridge[i].y);
            else cairo_line_to(cr, ridge[i].x, ridge[i].y);
        }
        cairo_set_source_rgba(cr, kOutline.r, kOutline.g, kOutline.b, 0.35 + 0.2 * layer);
        cairo_set_line_width(cr, 4 + layer);
        cairo_stroke(cr);
        // Lollipop trees standing on the nearest ridge.
        if (layer == 2) {
            forNearbyCells(piece, [&](int cell, double c0, double c1) {
            Rng rng(level.seed * 77 + cell);
            for (double x = c0 + rng.uniform(0, 60); x < c1; x += rng.uniform(60, 150)) {
                double y = ridgeHeight(level, layer, x);
                double r = rng.uniform(12, 22);
                if (x + r + 4 < x0 || x - r - 4 > x1) continue;
                inkLine(cr, {x, y - 10}, {x, y + r * 0.9}, 7);
                inkLine(cr, {x, y - 10}, {x, y + r * 0.9}, 3, hex(0x8a5a2e));
                circlePath(cr, {x, y + r * 1.5}, r);
                Rgb crown = ice ? hex(0xf4f9ff) : darker(c, 0.12);
                setSource(cr, crown);
                cairo_fill_preserve(cr);
                setSource(cr, hex(0x2b1d3a, 0.6));
                cairo_set_line_width(cr, 4);
                cairo_stroke(cr);
                gloss(cr, {x - r * 0.3, y + r * 1.8}, r * 0.35, r * 0.2, 0.35);
            }
            });
        }
    }
    for (const Level::Pond& pond : level.ponds) {
        if (pond.x1 < x0 || pond.x0 > x1) continue;
        cairo_new_path(cr);
        cairo_move_to(cr, pond.x0, -10);
        for (double x = pond.x0; x <= pond.x1; x += 6) cairo_line_to(cr, x, pond.level + (ice ? 0 : 3 * std::sin(x / 21.0)));
        cairo_line_to(cr, pond.x1, -10);
        cairo_close_path(cr);
        linearFill(cr, ice ? hex(0xe8f6ff) : hex(0x6ad8ff), ice ? hex(0xa8cce8) : hex(0x2a88d0), pond.level, 0);
        // Glints on the surface (cracks when frozen).
        for (double x = pond.x0 + 30; x < pond.x1 - 40; x += 90) {
            double y = pond.level - 10 - 14 * (0.5 + 0.5 * std::sin(x * 0.13));
            inkLine(cr, {x, y}, {x + 34, y + (ice ? -8 : 0)}, 4, ice ? hex(0x8ab0d8, 0.8) : hex(0xffffff, 0.7));
        }
    }
    return canvas;
}

void addTerrainJobs(std::vector<PictureJob>& jobs) {
    for (const Level& level : allLevels()) {
        for (int i = 1; i <= kPieces; ++i) {
            const Level* l = &level;
            jobs.push_back({pictureName(level.roadDay, i), [l, i] { return paintRoad(*l, i, Season::Day); }});
            jobs.push_back({pictureName(level.roadIce, i), [l, i] { return paintRoad(*l, i, Season::Ice); }});
        }
        for (int i = 1; i <= level.mountainPictures; ++i) {
            const Level* l = &level;
            jobs.push_back({pictureName(level.mountainDay, i), [l, i] { return paintMountain(*l, i, Season::Day); }});
            jobs.push_back({pictureName(level.mountainIce, i), [l, i] { return paintMountain(*l, i, Season::Ice); }});
        }
    }
}

std::vector<ShapeFileJob> roadShapeFiles() {
    std::vector<ShapeFileJob> out;
    for (const Level& level : allLevels()) {
        ShapeFileJob job{level.roadShapeFile, {}};
        for (int i = 1; i <= kPieces; ++i) job.bodies.push_back(roadShape(level, i));
        out.push_back(job);
    }
    return out;
}

}  // namespace levels
