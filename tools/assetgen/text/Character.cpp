/*
 * Draws the separate parts of a cartoon character with cairo, lays them out on one atlas page and
 * writes the text that tells where each part lies. A static table ties each part's name and size
 * to its drawing function, and the page holds pointers into that table. Packing comes first;
 * painting and the atlas text then both read the same placements, so picture and coordinates
 * agree. Each drawing function works in its own coordinates, from 0,0 at the top left with y down,
 * and relies on the page painter for its position, clip and round line ends.
 */
#include "text/Character.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "common/Shapes.h"

namespace textgen {

namespace {

using assetgen::hex;
using assetgen::kOutline;
using assetgen::Rgb;

constexpr double kPi = 3.14159265358979323846;
// Smaller details take a fraction of this, such as 0.6 * 4 = 2.4 around the eye whites, so
// changing it thickens or thins most of the ink together.
constexpr double kLine = 4.0;  // outline width on the page; the game shows the character at 0.6

const Rgb kSkin = hex(0xffd2a8), kSkinShade = hex(0xf3ad80);
const Rgb kCapRed = hex(0xff4a3d), kCapShade = hex(0xc9252b);
const Rgb kDenim = hex(0x3f8cff), kDenimShade = hex(0x2a5fd0);
const Rgb kShirt = hex(0xffd23f), kShirtShade = hex(0xf5a623);
const Rgb kHair = hex(0x8a4b20);
const Rgb kShoe = hex(0xff6b3d), kSole = hex(0xffffff);
const Rgb kSteel = hex(0xe4ebf2), kSteelShade = hex(0x98a6b8);
const Rgb kCheek = hex(0xff8fa3);

void set(cairo_t* cr, const Rgb& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

// Fixes the ink at the full width; details that need a thinner outline call assetgen::fillShaded
// themselves.
void shadedFill(cairo_t* cr, const Rgb& top, const Rgb& bottom, double y0, double y1) {
    assetgen::fillShaded(cr, top, bottom, y0, y1, kLine);
}

using assetgen::ellipsePath;

// A soft white highlight blob.
void shine(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha = 0.55) {
    ellipsePath(cr, cx, cy, rx, ry);
    cairo_set_source_rgba(cr, 1, 1, 1, alpha);
    cairo_fill(cr);
}

void head(cairo_t* cr, double w, double h) {
    // Ears behind the face.
    for (double x : {10.0, w - 10.0}) {
        ellipsePath(cr, x, h * 0.56, 9, 13);
        shadedFill(cr, kSkin, kSkinShade, h * 0.4, h * 0.7);
    }
    // At the table's width of 128 the ears span x 1 to 19 and the face starts at 14, so painting
    // it second hides their inner edges.
    ellipsePath(cr, w / 2, h * 0.54, w / 2 - 14, h / 2 - 6);
    shadedFill(cr, kSkin, kSkinShade, 6, h - 4);
    // Hair tufts peeking from under the cap, at the forehead.
    cairo_move_to(cr, w * 0.22, h * 0.3);
    // The control points swing between 0.12 and 0.36 of the height, which makes the wavy fringe;
    // the third curve runs back over the top to the starting point.
    cairo_curve_to(cr, w * 0.3, h * 0.12, w * 0.45, h * 0.36, w * 0.5, h * 0.18);
    cairo_curve_to(cr, w * 0.56, h * 0.36, w * 0.7, h * 0.12, w * 0.8, h * 0.3);
    cairo_curve_to(cr, w * 0.7, h * 0.06, w * 0.3, h * 0.06, w * 0.22, h * 0.3);
    cairo_close_path(cr);
    set(cr, kHair);
    // Keeps the path for the stroke that follows; a plain cairo_fill would clear it and leave
    // nothing to ink.
    cairo_fill_preserve(cr);
    set(cr, kOutline);
    cairo_set_line_width(cr, kLine * 0.75);
    cairo_stroke(cr);
    shine(cr, w * 0.34, h * 0.38, 10, 6, 0.35);
    // A small nose.
    ellipsePath(cr, w * 0.53, h * 0.66, 6, 4.5);
    set(cr, kSkinShade);
    cairo_fill(cr);
}

// The visor is painted before the dome because the two overlap: it starts at 0.55 of the width
// while the dome reaches to 0.74, so the dome covers the joint.
void cap(cairo_t* cr, double w, double h) {
    // Visor to the right, the direction the car drives.
    cairo_move_to(cr, w * 0.55, h * 0.78);
    cairo_curve_to(cr, w * 0.8, h * 0.66, w * 0.98, h * 0.74, w - 4, h * 0.88);
    cairo_curve_to(cr, w * 0.9, h - 3, w * 0.7, h - 3, w * 0.55, h * 0.92);
    cairo_close_path(cr);
    shadedFill(cr, kCapShade, hex(0x9e1b22), h * 0.6, h);
    // Dome.
    cairo_move_to(cr, 8, h * 0.92);
    cairo_curve_to(cr, 4, h * 0.2, w * 0.3, 4, w * 0.45, 4);
    cairo_curve_to(cr, w * 0.66, 4, w * 0.8, h * 0.35, w * 0.74, h * 0.9);
    cairo_curve_to(cr, w * 0.5, h * 0.82, w * 0.3, h * 0.82, 8, h * 0.92);
    cairo_close_path(cr);
    shadedFill(cr, kCapRed, kCapShade, 4, h);
    // Button on top and a white badge.
    ellipsePath(cr, w * 0.45, 7, 6, 4);
    set(cr, kCapShade);
    cairo_fill(cr);
    ellipsePath(cr, w * 0.42, h * 0.5, 11, 10);
    assetgen::fillShaded(cr, hex(0xffffff), hex(0xdfe6ee), h * 0.4, h * 0.6, kLine * 0.6);
    ellipsePath(cr, w * 0.42, h * 0.5, 5, 4.5);
    set(cr, kShirtShade);
    cairo_fill(cr);
    shine(cr, w * 0.26, h * 0.3, 12, 6, 0.4);
}

// The eyes sit at a quarter and three quarters of the width, as in eyeArcs, and all eye pictures
// share one size, so exchanging them keeps the eyes in place. Keep these numbers in step. Pupils
// are shifted 3 to the right, the side the visor points to.
void eyesOpen(cairo_t* cr, double w, double h) {
    for (double cx : {w * 0.25, w * 0.75}) {
        ellipsePath(cr, cx, h / 2, 12, 13);
        assetgen::fillShaded(cr, hex(0xffffff), hex(0xe8eef5), 2, h - 2, kLine * 0.6);
        ellipsePath(cr, cx + 3, h / 2 + 1, 7, 8);
        set(cr, hex(0x3a2a1a));
        cairo_fill(cr);
        ellipsePath(cr, cx + 5, h / 2 - 3, 2.6, 2.6);
        cairo_set_source_rgba(cr, 1, 1, 1, 1);
        cairo_fill(cr);
    }
}

// Both eyes as arcs of radius 10 about height share `cy`, from angle a0 to a1 (radians,
// image y down; `up` runs the other way round).
void eyeArcs(cairo_t* cr, double w, double h, double cy, double a0, double a1, bool up) {
    set(cr, kOutline);
    cairo_set_line_width(cr, kLine * 1.1);
    for (double cx : {w * 0.25, w * 0.75}) {
        // With a current point in the path, cairo_arc would first draw a straight line to the
        // start of the arc.
        cairo_new_sub_path(cr);
        // With y down, 1.5 pi is the top of the circle and 0.5 pi the bottom. The happy eye goes
        // from 1.1 to 1.9 pi over the top, an arch; the closed eye goes from 0.9 down to 0.1 pi
        // through the bottom, a hanging lid. Plain cairo_arc with the second pair would add a full
        // turn to the end angle and go over the top instead.
        if (up) cairo_arc(cr, cx, h * cy, 10, a0, a1);
        else cairo_arc_negative(cr, cx, h * cy, 10, a0, a1);
        cairo_stroke(cr);
    }
}

// Smiling closed eyes (upturned arcs), for laughing.
void eyesHappy(cairo_t* cr, double w, double h) { eyeArcs(cr, w, h, 0.72, kPi * 1.1, kPi * 1.9, true); }

// Blink: relaxed lines with a hint of lid.
void eyesClosed(cairo_t* cr, double w, double h) { eyeArcs(cr, w, h, 0.35, kPi * 0.9, kPi * 0.1, false); }

void mouthSmile(cairo_t* cr, double w, double h) {
    cairo_move_to(cr, 5, 5);
    // The curve goes three quarters of the way to its control points: at height 24 they lie at 22,
    // so the lowest point is 5 + 0.75 * 17 = 17.75, which leaves room for the stroke.
    cairo_curve_to(cr, w * 0.3, h - 2, w * 0.7, h - 2, w - 5, 5);
    set(cr, kOutline);
    cairo_set_line_width(cr, kLine);
    cairo_stroke(cr);
}

void mouthLaugh(cairo_t* cr, double w, double h) {
    cairo_move_to(cr, 4, 5);
    cairo_line_to(cr, w - 4, 5);
    cairo_curve_to(cr, w - 6, h * 0.9, 6, h * 0.9, 4, 5);
    cairo_close_path(cr);
    set(cr, hex(0x8e2235));
    cairo_fill_preserve(cr);
    set(cr, kOutline);
    cairo_set_line_width(cr, kLine * 0.8);
    cairo_stroke(cr);
    // Tongue and teeth.
    ellipsePath(cr, w / 2, h * 0.66, w * 0.22, h * 0.14);
    set(cr, hex(0xff7b8a));
    cairo_fill(cr);
    cairo_rectangle(cr, w * 0.22, 6, w * 0.56, h * 0.16);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_fill(cr);
}

void cheeks(cairo_t* cr, double w, double h) {
    for (double cx : {h * 0.9, w - h * 0.9}) {
        // The colour fades out at radius 0.8 h, which is also the ellipse's half width, so the
        // sides melt into the face. The half height is only 0.5 h, so the blush stops at the
        // picture's top and bottom edges before it has faded fully.
        cairo_pattern_t* p = cairo_pattern_create_radial(cx, h / 2, 0, cx, h / 2, h * 0.8);
        cairo_pattern_add_color_stop_rgba(p, 0, kCheek.r, kCheek.g, kCheek.b, 0.85);
        cairo_pattern_add_color_stop_rgba(p, 1, kCheek.r, kCheek.g, kCheek.b, 0);
        cairo_set_source(cr, p);
        ellipsePath(cr, cx, h / 2, h * 0.8, h * 0.5);
        cairo_fill(cr);
        // cairo_set_source took its own reference, so this only gives up ours.
        cairo_pattern_destroy(p);
    }
}

void body(cairo_t* cr, double w, double h) {
    // Yellow shirt behind the overalls.
    assetgen::roundedRectPath(cr, 6, 4, w - 12, h * 0.6, 22);
    shadedFill(cr, kShirt, kShirtShade, 4, h * 0.6);
    // Overalls: bib and trousers top.
    cairo_move_to(cr, w * 0.24, h * 0.26);
    cairo_line_to(cr, w * 0.76, h * 0.26);
    cairo_line_to(cr, w * 0.8, h * 0.5);
    cairo_curve_to(cr, w - 4, h * 0.56, w - 6, h - 6, w - 10, h - 4);
    cairo_line_to(cr, 10, h - 4);
    cairo_curve_to(cr, 6, h - 6, 4, h * 0.56, w * 0.2, h * 0.5);
    cairo_close_path(cr);
    shadedFill(cr, kDenim, kDenimShade, h * 0.26, h);
    // Straps and their buttons.
    set(cr, kDenimShade);
    cairo_set_line_width(cr, 9);
    // The straps start at 0.28 of the height, just below the bib's top edge at 0.26, so no shirt
    // shows between them. Both are separate lines of one path and share one stroke.
    cairo_move_to(cr, w * 0.28, h * 0.28);
    cairo_line_to(cr, w * 0.2, 6);
    cairo_move_to(cr, w * 0.72, h * 0.28);
    cairo_line_to(cr, w * 0.8, 6);
    cairo_stroke(cr);
    for (double x : {w * 0.3, w * 0.7}) {
        ellipsePath(cr, x, h * 0.34, 5, 5);
        assetgen::fillShaded(cr, hex(0xffe38a), hex(0xf5a623), h * 0.3, h * 0.38, kLine * 0.5);
    }
    // Front pocket with a spanner badge stitched on.
    assetgen::roundedRectPath(cr, w * 0.36, h * 0.46, w * 0.28, h * 0.2, 6);
    assetgen::fillShaded(cr, hex(0x5aa0ff), kDenim, h * 0.46, h * 0.66, kLine * 0.6);
    shine(cr, w * 0.3, h * 0.62, 10, 5, 0.3);
}

void arm(cairo_t* cr, double w, double h) {
    // Forearm and hand first, the sleeve over them.
    assetgen::roundedRectPath(cr, w * 0.2, h * 0.3, w * 0.6, h * 0.5, 10);
    shadedFill(cr, kSkin, kSkinShade, h * 0.3, h * 0.8);
    // Both radii come from the width, so the hand stays nearly round whatever the arm's length.
    ellipsePath(cr, w / 2, h - w * 0.42, w * 0.42, w * 0.4);
    shadedFill(cr, kSkin, kSkinShade, h - w * 0.8, h);
    // The sleeve reaches down to about 38 of 84 and the forearm begins at about 25, so the sleeve
    // hides the forearm's upper end; painted earlier, it would be covered by skin.
    assetgen::roundedRectPath(cr, 3, 3, w - 6, h * 0.42, 13);
    shadedFill(cr, kShirt, kShirtShade, 3, h * 0.45);
    shine(cr, w * 0.36, h * 0.14, 5, 8, 0.45);
}

void leg(cairo_t* cr, double w, double h) {
    assetgen::roundedRectPath(cr, 6, 2, w - 16, h * 0.72, 10);
    shadedFill(cr, kDenim, kDenimShade, 2, h * 0.72);
    // Sneaker pointing right, sole on the picture's bottom edge.
    cairo_move_to(cr, 4, h - 6);
    cairo_curve_to(cr, 2, h * 0.7, w * 0.5, h * 0.66, w * 0.7, h * 0.78);
    cairo_curve_to(cr, w - 2, h * 0.8, w - 2, h - 8, w - 4, h - 6);
    cairo_close_path(cr);
    // Painted after the trouser leg so that the shoe covers the hem, which ends at about 74 of
    // 100.
    shadedFill(cr, kShoe, hex(0xd9431f), h * 0.68, h);
    cairo_rectangle(cr, 5, h - 10, w - 10, 6);
    set(cr, kSole);
    cairo_fill_preserve(cr);
    set(cr, kOutline);
    cairo_set_line_width(cr, kLine * 0.6);
    cairo_stroke(cr);
    shine(cr, w * 0.45, h * 0.76, 7, 3, 0.5);
}

void wrench(cairo_t* cr, double w, double h) {
    // Handle.
    assetgen::roundedRectPath(cr, w * 0.32, h * 0.24, w * 0.36, h * 0.72, 6);
    shadedFill(cr, kSteel, kSteelShade, h * 0.24, h);
    // Open jaw at the top.
    cairo_new_sub_path(cr);
    cairo_arc(cr, w / 2, h * 0.16, w / 2 - 3, 0, 2 * kPi);
    shadedFill(cr, kSteel, kSteelShade, 0, h * 0.32);
    // Starts above the picture so that the notch cuts through the outline at the top too and
    // leaves the jaw open.
    assetgen::roundedRectPath(cr, w * 0.36, -2, w * 0.28, h * 0.17, 3);
    cairo_save(cr);
    // CLEAR erases to full transparency whatever is on the page inside the path, so it has to come
    // after the jaw is painted. The save and restore around it keep the operator from wiping out
    // the grip and highlight drawn next.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr);
    cairo_restore(cr);
    // Grip in the wrench's orange.
    assetgen::roundedRectPath(cr, w * 0.28, h * 0.62, w * 0.44, h * 0.34, 7);
    shadedFill(cr, kShoe, hex(0xd9431f), h * 0.62, h);
    shine(cr, w * 0.42, h * 0.42, 2.5, 12, 0.7);
}

}  // namespace

// Built once and kept for the whole run, since placements point at its elements. The sizes are
// page pixels and are passed to the drawing functions, which mix fractions of them with fixed
// distances, so a resized part does not simply scale.
const std::vector<CharacterPart>& characterParts() {
    static const std::vector<CharacterPart> kParts = {
        {"head", 128, 116, head},          {"cap", 136, 62, cap},
        {"body", 104, 96, body},           {"leg", 44, 100, leg},
        {"arm", 34, 84, arm},              {"wrench", 34, 96, wrench},
        {"eyes_open", 72, 30, eyesOpen},   {"eyes_happy", 72, 30, eyesHappy},
        {"eyes_closed", 72, 30, eyesClosed}, {"mouth_smile", 46, 24, mouthSmile},
        {"mouth_laugh", 50, 36, mouthLaugh}, {"cheeks", 100, 20, cheeks},
    };
    return kParts;
}

// Shelf packing: parts fill rows from left to right, and the page width doubles from 256 until
// every part fits and the height is no greater than the width.
AtlasPage packCharacter() {
    std::vector<const CharacterPart*> order;
    for (const CharacterPart& p : characterParts()) order.push_back(&p);
    // Tallest first, so the first part on a shelf sets its height and little space is lost below
    // the others. The stable sort keeps equal heights in table order, so the layout is the same on
    // every run.
    std::stable_sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->height > b->height; });
    constexpr int kGap = 2;
    AtlasPage page;
    page.width = 256;
    for (;;) {
        page.parts.clear();
        int x = kGap, y = kGap, shelf = 0;
        bool fits = true;
        for (const CharacterPart* p : order) {
            // At width 256, head and leg bring x to 178; the body would need 178 + 104 + 2 = 284,
            // so it opens a new shelf at y = 2 + 116 + 2 = 120.
            if (x + p->width + kGap > page.width) {
                x = kGap;
                y += shelf + kGap;
                shelf = 0;
            }
            // A part wider than the page is still placed, but this discards the attempt and forces
            // a wider page.
            if (p->width + 2 * kGap > page.width) fits = false;
            page.parts.push_back({p, x, y});
            x += p->width + kGap;
            shelf = std::max(shelf, p->height);
        }
        int used = y + shelf + kGap;
        page.height = 64;
        while (page.height < used) page.height *= 2;
        // At width 256 the shelves use 340, rounded up to 512, which is taller than wide. At width
        // 512 they use 158, rounded up to 256, so the page becomes 512x256.
        if (fits && page.height <= page.width) break;
        page.width *= 2;
    }
    return page;
}

void drawPage(const AtlasPage& page, const assetgen::Canvas& canvas) {
    cairo_t* cr = canvas.cr();
    for (const PlacedPart& p : page.parts) {
        cairo_save(cr);
        // The clip is set in page coordinates, before the translation. It stops strokes that
        // overrun a part, and the wrench's erasing, from reaching its neighbours across the 2
        // pixel gap.
        cairo_rectangle(cr, p.x, p.y, p.part->width, p.part->height);
        cairo_clip(cr);
        cairo_translate(cr, p.x, p.y);
        // The smile and the eye arcs set no cap of their own and get their round ends from here.
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        p.part->draw(cr, p.part->width, p.part->height);
        cairo_restore(cr);
    }
}

std::string atlasText(const AtlasPage& page, const std::string& pageFile) {
    std::ostringstream s;
    s << "\n" << pageFile << "\n";
    s << "size: " << page.width << "," << page.height << "\n";
    s << "format: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
    // Sorting a copy leaves the page's own packing order as it was.
    std::vector<PlacedPart> byName = page.parts;
    std::stable_sort(byName.begin(), byName.end(), [](const auto& a, const auto& b) { return a.part->name < b.part->name; });
    for (const PlacedPart& p : byName) {
        s << p.part->name << "\n";
        // The packer places parts unturned and untrimmed, so rotation is false, the offset is
        // zero, and size and orig are equal.
        s << "  rotate: false\n";
        s << "  xy: " << p.x << ", " << p.y << "\n";
        s << "  size: " << p.part->width << ", " << p.part->height << "\n";
        s << "  orig: " << p.part->width << ", " << p.part->height << "\n";
        s << "  offset: 0, 0\n";
        s << "  index: -1\n";
    }
    return s.str();
}

}  // namespace textgen
