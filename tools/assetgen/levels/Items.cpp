// Path items of the three layouts: each item's collision outline is defined first (points from
// the anchor the level uses, y up) and its picture is painted from that same outline plus
// decoration, so what the car bumps into is what the child sees.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "Classes/levels/LevelLayout.h"
#include "levels/Art.h"
#include "levels/Pictures.h"

namespace levels {

using assetgen::Canvas;

namespace {

struct Item {
    std::string picture;  // without ".png"; empty: shape only
    std::string shape;    // empty: picture only
    std::string shapeFile;
    int w = 0, h = 0;
    Pt anchor{0.5, 0.5};
    std::vector<FixtureDef> fixtures;
    std::function<void(cairo_t*)> paint;  // y-up, origin at the anchor
};

FixtureDef solid(std::vector<Poly> polys, double friction = 0.9, double density = 1, double restitution = 0) {
    FixtureDef f;
    f.polygons = std::move(polys);
    f.friction = friction;
    f.density = density;
    f.restitution = restitution;
    return f;
}

FixtureDef ball(double r, double friction, double density, double restitution) {
    FixtureDef f;
    f.circles.push_back({{0, 0}, r});
    f.friction = friction;
    f.density = density;
    f.restitution = restitution;
    return f;
}

Poly box(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

// ---- painters -------------------------------------------------------------------------------

void paintBall(cairo_t* cr, Pt c, double r, unsigned a, unsigned b) {
    // A beach ball: coloured wedges, outline, gloss.
    for (int i = 0; i < 6; ++i) {
        cairo_new_path(cr);
        cairo_move_to(cr, c.x, c.y);
        cairo_arc(cr, c.x, c.y, r, i * M_PI / 3, (i + 1) * M_PI / 3);
        cairo_close_path(cr);
        setSource(cr, i % 3 == 0 ? hex(a) : i % 3 == 1 ? hex(0xffffff) : hex(b));
        cairo_fill(cr);
    }
    cairo_pattern_t* shade = cairo_pattern_create_radial(c.x - r * 0.3, c.y + r * 0.3, r * 0.1, c.x, c.y, r);
    cairo_pattern_add_color_stop_rgba(shade, 0, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(shade, 1, 0, 0, 0.2, 0.28);
    cairo_set_source(cr, shade);
    circlePath(cr, c, r);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);
    circlePath(cr, c, r - 2);
    setSource(cr, kOutline);
    cairo_set_line_width(cr, std::max(3.0, r * 0.16));
    cairo_stroke(cr);
    gloss(cr, c + Pt{-r * 0.35, r * 0.4}, r * 0.3, r * 0.18, 0.7);
}

void paintWood(cairo_t* cr, const std::vector<Poly>& polys, double yTop, double yBottom, unsigned light = 0xe0a060,
               unsigned dark = 0xa8662e) {
    cartoonUnion(cr, polys, hex(light), hex(dark), yTop, yBottom, 9);
}

void paintStone(cairo_t* cr, const std::vector<Poly>& polys, double yTop, double yBottom, unsigned c = 0xb8b0c8) {
    cartoonUnion(cr, polys, lighter(hex(c), 0.2), darker(hex(c), 0.2), yTop, yBottom, 9);
}

// ---- shared geometry ------------------------------------------------------------------------

// A deck segment of a bridge: quads between the deck line D and D - thickness over [x0, x1]
// in world points, returned relative to `centre` and turned into the item's own frame.
std::vector<Poly> deckQuads(const MonotoneCurve& deck, double x0, double x1, double thickness, Pt centre,
                            double angle) {
    std::vector<double> xs{x0};
    for (double x = std::floor(x0 / kSampleStep + 1) * kSampleStep; x < x1 - 1e-9; x += kSampleStep) xs.push_back(x);
    xs.push_back(x1);
    std::vector<Poly> out;
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
        double a = xs[i], b = xs[i + 1];
        Poly q{{a, deck(a) - thickness}, {b, deck(b) - thickness}, {b, deck(b)}, {a, deck(a)}};
        for (Pt& p : q) p = rotate(p - centre, -angle);
        out.push_back(q);
    }
    return out;
}

struct Segment {
    int number;
    Pt centre;
    double x0, x1;
    double angle = 0;
};

// Bridge deck items of one layout.
void addDeck(std::vector<Item>& items, const std::string& pattern, const std::string& file,
             const MonotoneCurve& deck, const std::vector<Segment>& segments, double thickness, double postBottom,
             unsigned light, unsigned dark, int group, bool rails) {
    for (const Segment& s : segments) {
        Item it;
        char name[64];
        std::snprintf(name, sizeof name, pattern.c_str(), s.number);
        it.picture = name;
        it.shape = name;
        it.shapeFile = file;
        FixtureDef f = solid(deckQuads(deck, s.x0, s.x1, thickness, s.centre, s.angle), 0.9, 1);
        f.group = group;
        it.fixtures.push_back(f);
        // Picture extent: the deck, rails above it and posts below, around the item centre.
        double ext_x = 0, ext_y = 0;
        for (const Poly& p : f.polygons)
            for (const Pt& q : p) ext_x = std::max(ext_x, std::abs(q.x)), ext_y = std::max(ext_y, std::abs(q.y));
        double top = 0;
        for (double x = s.x0; x <= s.x1; x += 4) top = std::max(top, deck(x) - s.centre.y);
        if (rails) ext_y = std::max(ext_y, top + 44);
        if (postBottom > 0) ext_y = std::max(ext_y, s.centre.y - postBottom + 4);
        it.w = int(std::ceil(ext_x + 14)) * 2;
        it.h = int(std::ceil(ext_y + 14)) * 2;
        Segment seg = s;
        MonotoneCurve d = deck;
        it.paint = [seg, d, thickness, postBottom, light, dark, rails, polys = f.polygons](cairo_t* cr) {
            cairo_save(cr);
            cairo_rotate(cr, -seg.angle);
            cairo_translate(cr, -seg.centre.x, -seg.centre.y);
            // Posts on a world grid so overlapping segments draw the same posts.
            if (postBottom > 0) {
                for (double x = std::ceil(seg.x0 / 96) * 96; x <= seg.x1 - 8; x += 96) {
                    roundedRectPath(cr, x - 9, postBottom, 18, d(x) - thickness - postBottom + 4, 4);
                    cartoonPath(cr, hex(dark), darker(hex(dark), 0.25), d(x), postBottom, 6);
                }
            }
            if (rails) {
                for (double x = std::ceil(seg.x0 / 48) * 48; x <= seg.x1 - 4; x += 48) {
                    roundedRectPath(cr, x - 4, d(x) - 4, 8, 38, 3);
                    cartoonPath(cr, hex(light), hex(dark), d(x) + 34, d(x), 4);
                }
                cairo_new_path(cr);
                for (double x = seg.x0; x <= seg.x1; x += 8) {
                    if (x == seg.x0) cairo_move_to(cr, x, d(x) + 32);
                    else cairo_line_to(cr, x, d(x) + 32);
                }
                setSource(cr, kOutline);
                cairo_set_line_width(cr, 10);
                cairo_stroke_preserve(cr);
                setSource(cr, hex(light));
                cairo_set_line_width(cr, 5);
                cairo_stroke(cr);
            }
            cairo_restore(cr);
            double top = -1e9, bottom = 1e9;
            for (const Poly& p : polys)
                for (const Pt& q : p) top = std::max(top, q.y), bottom = std::min(bottom, q.y);
            paintWood(cr, polys, top, bottom, light, dark);
            // Plank seams on the world grid.
            cairo_save(cr);
            cairo_new_path(cr);
            for (const Poly& p : polys) polyPath(cr, p);
            cairo_clip(cr);
            cairo_rotate(cr, -seg.angle);
            cairo_translate(cr, -seg.centre.x, -seg.centre.y);
            for (double x = std::ceil(seg.x0 / 24) * 24; x <= seg.x1; x += 24)
                inkLine(cr, {x, d(x) - thickness - 2}, {x, d(x) + 2}, 3, hex(0x5a2e14, 0.6));
            cairo_new_path(cr);
            for (double x = seg.x0; x <= seg.x1; x += 8) {
                if (x == seg.x0) cairo_move_to(cr, x, d(x) - 5);
                else cairo_line_to(cr, x, d(x) - 5);
            }
            cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
            cairo_restore(cr);
        };
        items.push_back(it);
    }
}

std::vector<Poly> pinwheelPolys(double r, int blades) {
    std::vector<Poly> out;
    for (int i = 0; i < blades; ++i) {
        double a = 2 * M_PI * i / blades;
        Poly blade{{0, 0}, rotate({r, -r * 0.12}, a), rotate({r * 0.92, r * 0.42}, a), rotate({r * 0.35, r * 0.3}, a)};
        out.push_back(blade);
    }
    out.push_back(ellipsePoly({0, 0}, r * 0.18, r * 0.18, 8));
    return out;
}

void paintPinwheel(cairo_t* cr, double r, int blades, const std::vector<unsigned>& colours) {
    auto polys = pinwheelPolys(r, blades);
    for (int i = 0; i < blades; ++i) {
        std::vector<Poly> one{polys[i]};
        Rgb c = hex(colours[i % colours.size()]);
        cartoonUnion(cr, one, lighter(c, 0.25), darker(c, 0.1), r, -r, 8);
    }
    circlePath(cr, {0, 0}, r * 0.18);
    cartoonPath(cr, hex(0xffe45a), hex(0xf0a020), r * 0.18, -r * 0.18, 6);
    gloss(cr, {-r * 0.05, r * 0.06}, r * 0.06, r * 0.04, 0.8);
}

// The lifter column: a box whose top edge is the platform; the picture is the same box.
Item lifter(const std::string& picture, const std::string& shape, const std::string& file, int w, int h,
            unsigned colour) {
    Item it;
    it.picture = picture;
    it.shape = shape;
    it.shapeFile = file;
    it.w = w;
    it.h = h;
    // A grippy platform on a column with frictionless sides: a wheel pressed against the raised
    // column cannot climb it, and a car on the platform drives on at once.
    // The car's frame (category 2) meets it too: a car that runs into the raised column at speed
    // would otherwise swing over its front wheel and stand on its nose against it.
    it.fixtures.push_back(solid({box(-w / 2.0, h / 2.0 - 12, w / 2.0, h / 2.0)}, 1, 1));
    it.fixtures.push_back(solid({box(-w / 2.0, -h / 2.0, w / 2.0, h / 2.0 - 12)}, 0, 1));
    for (FixtureDef& f : it.fixtures) f.category = kGroundAndFrame;
    it.paint = [w, h, colour](cairo_t* cr) {
        double hw = w / 2.0, hh = h / 2.0;
        cairo_rectangle(cr, -hw + 3, -hh, w - 6, h - 3);
        cartoonPath(cr, lighter(hex(colour), 0.15), darker(hex(colour), 0.3), hh, -hh, 6);
        // Cross bracing of a scissor lift.
        cairo_save(cr);
        cairo_rectangle(cr, -hw + 12, -hh, w - 24, h - 40);
        cairo_clip(cr);
        for (double y = -hh; y < hh - 40; y += 70) {
            inkLine(cr, {-hw + 16, y}, {hw - 16, y + 70}, 10, hex(0x3a3a4a));
            inkLine(cr, {hw - 16, y}, {-hw + 16, y + 70}, 10, hex(0x3a3a4a));
            inkLine(cr, {-hw + 16, y}, {hw - 16, y + 70}, 5, hex(0xffd23a));
            inkLine(cr, {hw - 16, y}, {-hw + 16, y + 70}, 5, hex(0xffd23a));
        }
        cairo_restore(cr);
        // The platform: yellow and black stripes along the top.
        cairo_rectangle(cr, -hw + 3, hh - 30, w - 6, 27);
        cartoonPath(cr, hex(0xffe45a), hex(0xf0b020), hh, hh - 30, 6);
        cairo_save(cr);
        cairo_rectangle(cr, -hw + 6, hh - 27, w - 12, 21);
        cairo_clip(cr);
        for (double x = -hw - 30; x < hw; x += 30) {
            cairo_move_to(cr, x, hh - 27);
            cairo_line_to(cr, x + 15, hh - 27);
            cairo_line_to(cr, x + 36, hh - 6);
            cairo_line_to(cr, x + 21, hh - 6);
            cairo_close_path(cr);
        }
        setSource(cr, hex(0x2b1d3a));
        cairo_fill(cr);
        cairo_restore(cr);
        gloss(cr, {-hw * 0.5, hh - 10}, hw * 0.3, 3, 0.5);
    };
    return it;
}

// ---- the layouts ----------------------------------------------------------------------------

void levelTwoItems(std::vector<Item>& items) {
    const std::string file = "Lv2_Path_Objects.plist";
    auto add = [&](int n, int w, int h, std::vector<FixtureDef> fixtures, std::function<void(cairo_t*)> paint,
                   bool hasShape = true, Pt anchor = {0.5, 0.5}) {
        Item it;
        char name[64];
        std::snprintf(name, sizeof name, "Lv2_Path-item_%d", n);
        it.picture = name;
        if (hasShape) it.shape = name, it.shapeFile = file;
        it.w = w;
        it.h = h;
        it.anchor = anchor;
        it.fixtures = std::move(fixtures);
        it.paint = std::move(paint);
        items.push_back(it);
    };
    // 1: pinwheel high in the sky, turning about its centre.
    add(1, 230, 230, {solid(pinwheelPolys(110, 4), 0.5, 1)},
        [](cairo_t* cr) { paintPinwheel(cr, 110, 4, {0xff5a8a, 0x5ac8ff, 0xffd23a, 0x7ae05a}); });
    // 2..4: beach balls dropped onto the meadow at the start; light, so the car pushes them along.
    const double ballR[3] = {24, 26, 22};
    const unsigned ballA[3] = {0xff4a4a, 0x3aa0ff, 0xffb020};
    const unsigned ballB[3] = {0x3aa0ff, 0x5ad05a, 0xff5ac8};
    for (int k = 0; k < 3; ++k) {
        double r = ballR[k];
        unsigned a = ballA[k], b = ballB[k];
        int size = int(2 * r + 4);
        add(2 + k, size, size, {ball(r, 0.6, 0.25, 0.35)}, [r, a, b](cairo_t* cr) { paintBall(cr, {0, 0}, r, a, b); });
    }
    // 5: a butterfly (picture only, parked off the level).
    add(5, 64, 52, {}, [](cairo_t* cr) {
        for (int s = -1; s <= 1; s += 2) {
            ellipsePath(cr, {s * 14.0, 8}, 14, 14);
            cartoonPath(cr, hex(0xff9ad8), hex(0xe050a8), 22, -6, 4);
            ellipsePath(cr, {s * 11.0, -10}, 10, 9);
            cartoonPath(cr, hex(0xffd23a), hex(0xf0a020), -1, -19, 4);
        }
        ellipsePath(cr, {0, 0}, 4, 17);
        cartoonPath(cr, hex(0x6a4a8a), hex(0x3a2a5a), 17, -17, 3);
    }, false);
    // 6: a rock lying on the road; only its dome shows above the road.
    {
        std::vector<Poly> dome{{{-75, -20}, {75, -20}, {70, 0}, {52, 12}, {24, 19}, {-24, 19}, {-52, 12}, {-70, 0}}};
        add(6, 156, 46, {solid(dome, 0.9)}, [dome](cairo_t* cr) {
            paintStone(cr, dome, 20, -20, 0xa8a0b8);
            gloss(cr, {-30, 10}, 18, 5, 0.4);
            for (Pt p : std::vector<Pt>{{20, 6}, {44, -4}, {-8, -6}}) {
                ellipsePath(cr, p, 7, 4);
                setSource(cr, hex(0x7a7090, 0.8));
                cairo_fill(cr);
            }
        });
    }
    // 7..9: the ball chute above the pins. Ball centres run from (6998, 601) to (7127, 531); the
    // floor (item 8) lies 21 points below that line (the balls, radius 16, sit up to 1.2 below it),
    // the top rail (item 9) 20 above it.
    const double slope = -70.0 / 129.0;
    auto centreLine = [slope](double x) { return 601 + slope * (x - 6998); };
    {
        // 7: the hopper at the top of the chute.
        std::vector<Poly> hopper{box(-48, -38, 48, 30), {{-52, 28}, {52, 28}, {58, 40}, {-58, 40}}};
        add(7, 124, 86, {solid(hopper, 0.6)}, [hopper](cairo_t* cr) {
            paintWood(cr, hopper, 40, -38, 0x6ad0ff, 0x2a88d0);
            for (int i = 0; i < 3; ++i) paintBall(cr, {-26.0 + i * 26, 40}, 12, 0xff4a4a, 0xffd23a);
            cairo_rectangle(cr, -48, -38, 96, 66);
            setSource(cr, kOutline);
            cairo_set_line_width(cr, 5);
            cairo_stroke(cr);
        });
    }
    {
        Pt c{7049, 545};
        std::vector<Poly> floor;
        for (double x = 6939; x < 7159; x += 55) {
            double a = x, b = std::min(7159.0, x + 55);
            double ta = centreLine(a) - 21, tb = centreLine(b) - 21;
            floor.push_back({{a - c.x, ta - 16 - c.y}, {b - c.x, tb - 16 - c.y}, {b - c.x, tb - c.y}, {a - c.x, ta - c.y}});
        }
        add(8, 228, 160, {solid(floor, 0.3)}, [floor](cairo_t* cr) {
            paintWood(cr, floor, 70, -70, 0xffd23a, 0xe09a20);
        });
    }
    {
        Pt c{7067, 597};
        std::vector<Poly> rail;
        for (double x = 6962; x < 7100; x += 46) {
            double a = x, b = std::min(7100.0, x + 46);
            double ba = centreLine(a) + 20, bb = centreLine(b) + 20;
            rail.push_back({{a - c.x, ba - c.y}, {b - c.x, bb - c.y}, {b - c.x, bb + 12 - c.y}, {a - c.x, ba + 12 - c.y}});
        }
        add(9, 220, 130, {solid(rail, 0.3)}, [rail](cairo_t* cr) {
            paintWood(cr, rail, 55, -55, 0x6ad0ff, 0x2a88d0);
        });
    }
    // 10: a cloud floating over the pin alley.
    {
        std::vector<Poly> puff{ellipsePoly({0, 0}, 80, 30, 8), ellipsePoly({-28, 14}, 36, 26, 8),
                               ellipsePoly({26, 18}, 40, 24, 8)};
        add(10, 176, 90, {solid(puff, 0.5)}, [](cairo_t* cr) {
            cairo_new_path(cr);
            ellipsePath(cr, {0, 0}, 80, 30);
            ellipsePath(cr, {-28, 14}, 36, 26);
            ellipsePath(cr, {26, 18}, 40, 24);
            setSource(cr, kOutline);
            cairo_set_line_width(cr, 9);
            cairo_stroke_preserve(cr);
            linearFill(cr, hex(0xffffff), hex(0xd0e4f8), 44, -30);
            gloss(cr, {-20, 24}, 20, 7, 0.7);
        });
    }
    // 11..14: bowling pins standing on the road (anchor at their foot); item 11 starts the balls.
    for (int n = 11; n <= 14; ++n) {
        std::vector<Poly> pin{{{-17, 0}, {17, 0}, {20, 22}, {15, 46}, {-15, 46}, {-20, 22}},
                              {{-15, 46}, {15, 46}, {8, 62}, {-8, 62}},
                              {{-8, 62}, {8, 62}, {13, 76}, {9, 88}, {0, 92}, {-9, 88}, {-13, 76}}};
        unsigned stripe = n % 2 ? 0xff4a4a : 0x3aa0ff;
        add(n, 46, 96, {solid(pin, 0.2, 0.3, 0.6)}, [pin, stripe](cairo_t* cr) {
            cartoonUnion(cr, pin, hex(0xffffff), hex(0xd8d8e8), 92, 0, 8);
            cairo_save(cr);
            cairo_new_path(cr);
            for (const Poly& p : pin) polyPath(cr, p);
            cairo_clip(cr);
            cairo_rectangle(cr, -30, 52, 60, 7);
            cairo_rectangle(cr, -30, 63, 60, 5);
            setSource(cr, hex(stripe));
            cairo_fill(cr);
            cairo_restore(cr);
            gloss(cr, {-6, 30}, 4, 12, 0.7);
        }, true, {0.5, 0});
    }
    // 15: the rolling ball (five copies roll down the chute).
    add(15, 34, 34, {ball(16, 0.4, 1, 0.4)}, [](cairo_t* cr) { paintBall(cr, {0, 0}, 16, 0xff4a4a, 0xffd23a); });
    // 16..24: the hump bridge over the creek. One deck line; each item carries its stretch. The
    // hump is low: a car at speed over a sharper one is thrown up nose first.
    MonotoneCurve deck({{5270, 292}, {5365, 294}, {5519, 305}, {5616, 302}, {5736, 299}, {5850, 290},
                        {6034, 314}, {6215, 296}, {6400, 278}, {6490, 272}});
    // Where the level puts the bridge pieces (items 16 to 24, indices 15 to 23).
    double cx[9], cy[9];
    for (int k = 0; k < 9; ++k) {
        const LayoutPoint at = Layout_Level_2().items[static_cast<size_t>(15 + k)].position;
        cx[k] = at.x, cy[k] = at.y;
    }
    std::vector<Segment> segs;
    for (int k = 0; k < 9; ++k) {
        double left = k == 0 ? 5270 : (cx[k - 1] + cx[k]) / 2 - 8;
        double right = k == 8 ? 6490 : (cx[k] + cx[k + 1]) / 2 + 8;
        segs.push_back({16 + k, {cx[k], cy[k]}, left, right, 0});
    }
    addDeck(items, "Lv2_Path-item_%d", file, deck, segs, 22, 118, 0xe0a060, 0xa8662e, 1, true);
    // 25: a bird (picture only, parked off the level).
    add(25, 64, 48, {}, [](cairo_t* cr) {
        ellipsePath(cr, {0, 0}, 24, 17);
        cartoonPath(cr, hex(0x6ad0ff), hex(0x2a88d0), 17, -17, 4);
        cairo_move_to(cr, 22, 4);
        cairo_line_to(cr, 31, 0);
        cairo_line_to(cr, 22, -4);
        cairo_close_path(cr);
        cartoonPath(cr, hex(0xffd23a), hex(0xf0a020), 4, -4, 3);
        circlePath(cr, {12, 6}, 3);
        setSource(cr, kOutline);
        cairo_fill(cr);
        ellipsePath(cr, {-6, 4}, 12, 7);
        cartoonPath(cr, hex(0xb8ecff), hex(0x6ad0ff), 11, -3, 3);
    }, false);
    // 26: the lifter; its platform (top edge) is 168 above its centre.
    items.push_back(lifter("Lv2_Path-item_26", "Lv2_Path-item_26", file, 240, 336, 0x7a8aa8));
}

void levelThreeItems(std::vector<Item>& items) {
    const std::string file = "Phase3_Path_Obj_list.plist";
    auto add = [&](int n, int w, int h, std::vector<FixtureDef> fixtures, std::function<void(cairo_t*)> paint,
                   Pt anchor = {0.5, 0.5}, bool hasShape = true) {
        Item it;
        char name[64];
        std::snprintf(name, sizeof name, "Ph3_Item_%d", n);
        it.picture = name;
        if (hasShape) it.shape = name, it.shapeFile = file;
        it.w = w;
        it.h = h;
        it.anchor = anchor;
        it.fixtures = std::move(fixtures);
        it.paint = std::move(paint);
        items.push_back(it);
    };
    // 1: the little cloud a swing hangs from (its body stays inside the swing's ropes).
    add(1, 64, 40, {solid({ellipsePoly({0, 0}, 24, 12, 8)})}, [](cairo_t* cr) {
        cairo_new_path(cr);
        ellipsePath(cr, {0, -2}, 28, 12);
        ellipsePath(cr, {-10, 6}, 13, 11);
        ellipsePath(cr, {9, 7}, 15, 12);
        setSource(cr, kOutline);
        cairo_set_line_width(cr, 7);
        cairo_stroke_preserve(cr);
        linearFill(cr, hex(0xffffff), hex(0xd0e4f8), 19, -14);
        gloss(cr, {-6, 10}, 8, 3, 0.7);
    });
    // 2: a swing, hanging from its top centre; the seat dangles low enough to brush the car.
    {
        std::vector<Poly> ropes{box(-34, -316, -28, -2), box(28, -316, 34, -2)};
        std::vector<Poly> seat{{{-40, -330}, {40, -330}, {42, -318}, {-42, -318}}};
        FixtureDef r = solid(ropes, 0.3, 0.1);
        FixtureDef s = solid(seat, 0.6, 0.4);
        add(2, 88, 332, {r, s}, [ropes, seat](cairo_t* cr) {
            for (const Poly& p : ropes) {
                std::vector<Poly> one{p};
                cartoonUnion(cr, one, hex(0xf0d8a0), hex(0xc8a060), 0, -316, 5);
            }
            cartoonUnion(cr, seat, hex(0xff7a4a), hex(0xd0482a), -318, -330, 7);
        }, {0.5, 1.0});
    }
    // 3: the plank ramp on the climb out of the pit, bevelled at both ends.
    {
        std::vector<Poly> plank{{{-112, -8}, {112, -8}, {80, 8}, {-80, 8}}};
        add(3, 232, 26, {solid(plank, 0.9)}, [plank](cairo_t* cr) {
            paintWood(cr, plank, 8, -8);
            for (double x : {-60.0, 0.0, 60.0}) {
                circlePath(cr, {x, 0}, 2.5);
                setSource(cr, kOutline);
                cairo_fill(cr);
            }
        });
    }
    // 5: the gear's stand (picture only).
    add(5, 96, 84, {}, [](cairo_t* cr) {
        std::vector<Poly> legs{{{-44, -40}, {-28, -40}, {4, 4}, {-4, 4}}, {{28, -40}, {44, -40}, {4, 4}, {-4, 4}}};
        cartoonUnion(cr, legs, hex(0x8a8aa0), hex(0x5a5a70), 4, -40, 6);
    }, {0.5, 0.5}, false);
    // 6: the turning gear; its hub (the anchor) is 15 % up the picture, the gear round it.
    {
        const double r = 30;
        Poly core = ellipsePoly({0, 0}, r - 1, r - 1, 8, M_PI / 8);
        add(6, 100, 240, {solid({core}, 0.9)}, [r](cairo_t* cr) {
            cairo_new_path(cr);
            const int teeth = 10;
            for (int i = 0; i < teeth * 2; ++i) {
                double a0 = M_PI * i / teeth, a1 = M_PI * (i + 1) / teeth;
                double rr = i % 2 ? r - 6 : r;
                if (i == 0) cairo_move_to(cr, rr * std::cos(a0), rr * std::sin(a0));
                cairo_arc(cr, 0, 0, rr, a0, a1);
            }
            cairo_close_path(cr);
            cartoonPath(cr, hex(0xffd23a), hex(0xe08a20), r, -r, 6);
            circlePath(cr, {0, 0}, 10);
            cartoonPath(cr, hex(0xff5a8a), hex(0xd02a60), 10, -10, 4);
            gloss(cr, {-10, 12}, 8, 4, 0.5);
        }, {0.5, 0.15});
    }
    // 7: a grassy mound (two of them, tilted by the level, flank the gear).
    {
        std::vector<Pt> top{{-100, -21}, {-40, -8}, {0, 4}, {40, 14}, {60, 18}, {80, 16}, {100, -21}};
        std::vector<Poly> mound;
        for (size_t i = 0; i + 1 < top.size(); ++i)
            mound.push_back({{top[i].x, -22}, {top[i + 1].x, -22}, top[i + 1], top[i]});
        add(7, 208, 52, {solid(mound, 0.9)}, [mound](cairo_t* cr) {
            cartoonUnion(cr, mound, hex(0x8ae04a), hex(0x4a9a2a), 18, -22, 8);
            for (double x : {-50.0, 10.0, 60.0}) {
                circlePath(cr, {x, x < 0 ? -8 + x * 0.1 : 2.0}, 4);
                setSource(cr, hex(0xffffff));
                cairo_fill(cr);
            }
        });
    }
    // 10: a chain hanging from the top of the screen with a hook at its bottom.
    add(10, 44, 140, {solid({box(-8, -58, 8, 70)}, 0.5)}, [](cairo_t* cr) {
        std::vector<Poly> rope{box(-6, -62, 6, 70)};
        cartoonUnion(cr, rope, hex(0xf0d8a0), hex(0xc8a060), 70, -62, 6);
        for (double y = 60; y > -58; y -= 12) inkLine(cr, {-5, y}, {5, y - 6}, 3, hex(0x8a6030, 0.8));
        roundedRectPath(cr, -16, -70, 32, 14, 5);
        cartoonPath(cr, hex(0xc8c8d8), hex(0x8a8aa0), -56, -70, 5);
    });
    // 11: a pendulum: a stick with a heavy ball, joined 10 points above its anchor. The level
    // raises it sideways at creation; short enough then to clear the toys lined up beside it.
    {
        std::vector<Poly> stick{box(-3, -50, 3, 10)};
        Poly head = ellipsePoly({0, -62}, 14, 14, 8, M_PI / 8);
        add(11, 46, 110, {solid(stick, 0.5, 0.5), solid({head}, 0.5, 2)}, [](cairo_t* cr) {
            roundedRectPath(cr, -3, -50, 6, 60, 3);
            cartoonPath(cr, hex(0xc8a060), hex(0x8a6030), 10, -50, 4);
            circlePath(cr, {0, -62}, 14);
            cartoonPath(cr, hex(0x8a7aff), hex(0x4a3ad0), -48, -76, 5);
            gloss(cr, {-5, -57}, 5, 3, 0.6);
        }, {0.5, 0.9});
    }
    // 12: a star piñata on a string (the car touching it lets the toys fall).
    {
        Poly body = ellipsePoly({0, -18}, 26, 26, 8, M_PI / 8);
        add(12, 58, 96, {solid({body}, 0.5, 0.3, 0.2)}, [](cairo_t* cr) {
            inkLine(cr, {0, 8}, {0, 48}, 3, hex(0x8a6030));
            cairo_new_path(cr);
            for (int i = 0; i < 10; ++i) {
                double a = M_PI / 2 + M_PI * i / 5, rr = i % 2 ? 13 : 28;
                Pt p{rr * std::cos(a), -18 + rr * std::sin(a)};
                if (i == 0) cairo_move_to(cr, p.x, p.y);
                else cairo_line_to(cr, p.x, p.y);
            }
            cairo_close_path(cr);
            cartoonPath(cr, hex(0xff8ad8), hex(0xe04aa8), 10, -46, 6);
            circlePath(cr, {0, -18}, 6);
            setSource(cr, hex(0xffe45a));
            cairo_fill(cr);
        });
    }
    // 13: a cloud shelf.
    {
        std::vector<Poly> shelf{{{-72, -14}, {72, -14}, {74, 0}, {60, 14}, {-60, 14}, {-74, 0}}};
        add(13, 156, 44, {solid(shelf, 0.6)}, [](cairo_t* cr) {
            cairo_new_path(cr);
            ellipsePath(cr, {0, 0}, 72, 14);
            ellipsePath(cr, {-30, 6}, 30, 12);
            ellipsePath(cr, {28, 6}, 32, 12);
            setSource(cr, kOutline);
            cairo_set_line_width(cr, 8);
            cairo_stroke_preserve(cr);
            linearFill(cr, hex(0xffffff), hex(0xd0e4f8), 18, -14);
        });
    }
    // 14: a crate; 15: a barrel; 16: a toy box; 17: an orange (small: nine of them sit 34 apart).
    add(14, 44, 44, {solid({box(-19, -19, 19, 19)}, 0.6, 0.4)}, [](cairo_t* cr) {
        std::vector<Poly> b{box(-19, -19, 19, 19)};
        paintWood(cr, b, 19, -19);
        inkLine(cr, {-17, -17}, {17, 17}, 4, hex(0x6a3a1c, 0.7));
        inkLine(cr, {-17, 17}, {17, -17}, 4, hex(0x6a3a1c, 0.7));
    });
    {
        Poly barrel{{-16, -24}, {16, -24}, {20, -8}, {20, 8}, {16, 24}, {-16, 24}, {-20, 8}, {-20, -8}};
        add(15, 46, 54, {solid({barrel}, 0.6, 0.4)}, [barrel](cairo_t* cr) {
            std::vector<Poly> b{barrel};
            cartoonUnion(cr, b, hex(0x5ad05a), hex(0x2a9a3a), 24, -24, 7);
            inkLine(cr, {-19, 12}, {19, 12}, 4, hex(0x1a5a2a, 0.8));
            inkLine(cr, {-19, -12}, {19, -12}, 4, hex(0x1a5a2a, 0.8));
            gloss(cr, {-8, 4}, 4, 12, 0.5);
        });
    }
    add(16, 56, 44, {solid({box(-25, -18, 25, 18)}, 0.6, 0.4)}, [](cairo_t* cr) {
        roundedRectPath(cr, -25, -18, 50, 36, 5);
        cartoonPath(cr, hex(0x6ad0ff), hex(0x2a88d0), 18, -18, 6);
        cairo_rectangle(cr, -5, -17, 10, 34);
        setSource(cr, hex(0xffe45a));
        cairo_fill(cr);
        gloss(cr, {-14, 9}, 6, 3, 0.6);
    });
    add(17, 32, 34, {ball(14, 0.5, 0.5, 0.3)}, [](cairo_t* cr) {
        circlePath(cr, {0, -1}, 14);
        cartoonPath(cr, hex(0xffb040), hex(0xf07010), 13, -15, 4);
        ellipsePath(cr, {5, 14}, 6, 3);
        cartoonPath(cr, hex(0x7ae05a), hex(0x3a9a2a), 17, 11, 2);
        gloss(cr, {-5, 4}, 4, 3, 0.7);
    });
    // 18: the second layout's lifter body, the same outline as the first layout's lifter.
    {
        Item it = lifter("", "Ph3_Item_18", file, 240, 336, 0x7a8aa8);
        it.paint = nullptr;
        items.push_back(it);
    }
    add(20, 44, 44, {ball(20, 0.6, 0.25, 0.35)}, [](cairo_t* cr) { paintBall(cr, {0, 0}, 20, 0x5ad05a, 0xff5a8a); });
    add(21, 56, 56, {ball(26, 0.6, 0.25, 0.35)}, [](cairo_t* cr) { paintBall(cr, {0, 0}, 26, 0xff4a4a, 0x3aa0ff); });
}

void levelFourItems(std::vector<Item>& items) {
    const std::string file = "Phase4_Path_Obj.plist";
    auto add = [&](int n, int w, int h, std::vector<FixtureDef> fixtures, std::function<void(cairo_t*)> paint) {
        Item it;
        char name[64];
        std::snprintf(name, sizeof name, "Ph4_Path_OBJ_%d", n);
        it.picture = name;
        it.shape = name;
        it.shapeFile = file;
        it.w = w;
        it.h = h;
        it.fixtures = std::move(fixtures);
        it.paint = std::move(paint);
        items.push_back(it);
    };
    // 1..4: the bridge over the gap; item 20 of the layout (picture 4) is turned by 0.1 rad.
    MonotoneCurve deck({{3190, 262}, {3326, 263}, {3605, 270}, {3886, 272}, {4169, 268}, {4318, 256}});
    // The pieces' places and turns as the level has them (items 17 to 20).
    auto piece = [](int i) { return Layout_Level_4().items[static_cast<size_t>(i)]; };
    auto centre = [&piece](int i) { return Pt{piece(i).position.x, piece(i).position.y}; };
    std::vector<Segment> segs{{1, centre(17), 3190, 3466, piece(17).angle},
                              {2, centre(18), 3458, 3745, piece(18).angle},
                              {3, centre(19), 3737, 4031, piece(19).angle},
                              {4, centre(20), 4023, 4318, piece(20).angle}};
    addDeck(items, "Ph4_Path_OBJ_%d", file, deck, segs, 22, 0, 0xff7a5a, 0xc03a2a, 0, true);
    // 5: a pillar under the bridge; 6: its stone footing.
    add(5, 32, 130, {solid({box(-12, -62, 12, 62)}, 0.8)}, [](cairo_t* cr) {
        std::vector<Poly> p{box(-12, -62, 12, 62)};
        paintStone(cr, p, 62, -62, 0xc8b8a0);
        for (double y = -40; y < 60; y += 28) inkLine(cr, {-10, y}, {10, y}, 3, hex(0x6a5a48, 0.6));
    });
    add(6, 64, 60, {solid({{{-28, -26}, {28, -26}, {28, 16}, {18, 26}, {-18, 26}, {-28, 16}}}, 0.8)}, [](cairo_t* cr) {
        std::vector<Poly> p{{{-28, -26}, {28, -26}, {28, 16}, {18, 26}, {-18, 26}, {-28, 16}}};
        paintStone(cr, p, 26, -26, 0x9a98b0);
        gloss(cr, {-10, 12}, 8, 4, 0.4);
    });
    // 7: a post under the plank bridge (its top 42 above its centre).
    add(7, 30, 88, {solid({box(-11, -42, 11, 42)}, 0.8)}, [](cairo_t* cr) {
        std::vector<Poly> p{box(-11, -42, 11, 42)};
        paintWood(cr, p, 42, -42, 0xc88a50, 0x8a5a2e);
    });
    // 8: the plank over the ditch, drawn 292 wide and shown 1.1 times wider, so its outline is
    // 1.1 times the picture's x.
    {
        Poly plank{{-146 * 1.1, -9}, {146 * 1.1, -9}, {146 * 1.1, 9}, {-146 * 1.1, 9}};
        add(8, 296, 40, {solid({plank}, 0.9)}, [](cairo_t* cr) {
            std::vector<Poly> p{{{-146, -9}, {146, -9}, {146, 9}, {-146, 9}}};
            paintWood(cr, p, 9, -9);
            for (double x = -120; x <= 120; x += 40) inkLine(cr, {x, -7}, {x, 7}, 3, hex(0x5a2e14, 0.6));
        });
    }
    // 9: a big pinwheel turning high above the road.
    add(9, 250, 250, {solid(pinwheelPolys(120, 6), 0.5)},
        [](cairo_t* cr) { paintPinwheel(cr, 120, 6, {0xff5a4a, 0xffd23a, 0x5ac8ff, 0x7ae05a, 0xb07aff, 0xff8ad8}); });
    // 10: the lifter of this layout; its platform is 192 above its centre.
    items.push_back(lifter("Ph4_Path_OBJ_10", "Ph4_Path_OBJ_10", file, 240, 384, 0x9a7ab8));
}

// The loose things of the layouts: balls, pins, toys, swings. They lie on the roads and items
// (category 1) and on one another, but the car passes in front of them: a wheel rolling up a
// ball or a pin lifts the car's nose and tips it onto its back, and a ball rolled ahead of the
// car and wedged under it at the lifter holds it there.
constexpr const char* kLooseShapes[] = {
    "Lv2_Path-item_2", "Lv2_Path-item_3", "Lv2_Path-item_4",  "Lv2_Path-item_11", "Lv2_Path-item_12",
    "Lv2_Path-item_13", "Lv2_Path-item_14", "Lv2_Path-item_15", "Ph3_Item_2",       "Ph3_Item_11",
    "Ph3_Item_12",      "Ph3_Item_14",      "Ph3_Item_15",      "Ph3_Item_16",      "Ph3_Item_17",
    "Ph3_Item_20",      "Ph3_Item_21",
};
constexpr int kLooseCategory = 1, kLooseMask = 1;

const std::vector<Item>& allItems() {
    static const std::vector<Item> items = [] {
        std::vector<Item> v;
        levelTwoItems(v);
        levelThreeItems(v);
        levelFourItems(v);
        for (Item& item : v) {
            // What the car drives on in the third layout grips no more than its road.
            if (item.shapeFile == "Phase4_Path_Obj.plist") {
                for (FixtureDef& f : item.fixtures) f.friction = std::min(f.friction, kLowGravityGrip);
            }
            bool loose = std::any_of(std::begin(kLooseShapes), std::end(kLooseShapes),
                                     [&](const char* name) { return item.shape == name; });
            if (!loose) continue;
            for (FixtureDef& f : item.fixtures) f.category = kLooseCategory, f.mask = kLooseMask;
        }
        return v;
    }();
    return items;
}

}  // namespace

void addItemJobs(std::vector<PictureJob>& jobs) {
    for (const Item& item : allItems()) {
        if (item.picture.empty() || !item.paint) continue;
        const Item* it = &item;
        jobs.push_back({item.picture + ".png", [it] {
                            auto canvas = std::make_unique<Canvas>(it->w, it->h);
                            yUpFrame(canvas->cr(), it->h, it->anchor.x * it->w, it->anchor.y * it->h);
                            it->paint(canvas->cr());
                            return canvas;
                        }});
    }
}

std::vector<ShapeFileJob> itemShapeFiles() {
    std::map<std::string, ShapeFileJob> files;
    for (const Item& item : allItems()) {
        if (item.shape.empty()) continue;
        ShapeFileJob& job = files[item.shapeFile];
        job.file = item.shapeFile;
        job.bodies.push_back({item.shape, item.anchor, item.fixtures});
    }
    std::vector<ShapeFileJob> out;
    for (auto& [name, job] : files) out.push_back(job);
    return out;
}

}  // namespace levels
