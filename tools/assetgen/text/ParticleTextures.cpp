/*
 * Draws small white pictures with cairo and lists them in a table of file name, pixel size and
 * drawing function. A caller walks the table, makes a square canvas of the given size and passes
 * it to the function. The drawing functions take their measures from the canvas width, so a size
 * can change in the table without touching the shapes. Grey appears just where a shape needs
 * shading.
 */
#include "text/ParticleTextures.h"

#include <cmath>
#include <initializer_list>
#include <utility>

#include "common/Shapes.h"

namespace textgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Paints white whose alpha falls from the centre outwards through (offset, alpha) stops.
void radialWhite(cairo_t* cr, double c, double radius, std::initializer_list<std::pair<double, double>> stops) {
    // The inner circle has radius 0, so the fade starts at a point. Cairo extends the last stop
    // beyond the outer circle, so the stops must end at alpha 0 or the corners of the square would
    // be filled.
    cairo_pattern_t* p = cairo_pattern_create_radial(c, c, 0, c, c, radius);
    for (auto [offset, alpha] : stops) cairo_pattern_add_color_stop_rgba(p, offset, 1, 1, 1, alpha);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
}

// A round glow: solid core fading to nothing at the edge.
void glow(const assetgen::Canvas& c) {
    double r = c.width() / 2.0;
    radialWhite(c.cr(), r, r, {{0.0, 1.0}, {0.25, 0.9}, {0.6, 0.3}, {1.0, 0.0}});
}

// A rounded five-pointed star with a soft halo.
void star(const assetgen::Canvas& c) {
    cairo_t* cr = c.cr();
    double r = c.width() / 2.0;
    radialWhite(cr, r, r, {{0.0, 0.55}, {1.0, 0.0}});
    assetgen::starPath(cr, r, r * 1.04, r * 0.86, r * 0.38, 5);
    // Half of the stroke lies outside the filled outline, so the star grows by r * 0.06: about 1.9
    // pixels on a 64-pixel canvas, where r is 32.
    cairo_set_line_width(cr, r * 0.12);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
}

// A six-armed snowflake over a soft dot.
void snowflake(const assetgen::Canvas& c) {
    cairo_t* cr = c.cr();
    double r = c.width() / 2.0;
    radialWhite(cr, r, r * 0.6, {{0.0, 0.9}, {1.0, 0.0}});
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_set_line_width(cr, r * 0.13);
    for (int i = 0; i < 6; ++i) {
        double a = i * kPi / 3;
        double ca = std::cos(a), sa = std::sin(a);
        cairo_move_to(cr, r, r);
        cairo_line_to(cr, r + 0.85 * r * ca, r + 0.85 * r * sa);
        // Two little twigs on each arm.
        for (double side : {-1.0, 1.0}) {
            // Twigs start halfway along the arm and turn 45 degrees to either side of it. At 48
            // pixels r is 24: the arm is 20.4 pixels long, and a 6-pixel twig leaves it 12 pixels
            // from the centre.
            double b = a + side * kPi / 4;
            double bx = r + 0.5 * r * ca, by = r + 0.5 * r * sa;
            cairo_move_to(cr, bx, by);
            cairo_line_to(cr, bx + 0.25 * r * std::cos(b), by + 0.25 * r * std::sin(b));
        }
    }
    cairo_stroke(cr);
}

// A leaf pointing up, pale veins shading its white.
void leaf(const assetgen::Canvas& c) {
    cairo_t* cr = c.cr();
    double w = c.width();
    // The outline runs from the tip down the right side to the base, then back up the left; y
    // grows downwards, so 0.06 is the top.
    cairo_move_to(cr, w * 0.5, w * 0.06);
    cairo_curve_to(cr, w * 0.95, w * 0.3, w * 0.85, w * 0.75, w * 0.5, w * 0.86);
    cairo_curve_to(cr, w * 0.15, w * 0.75, w * 0.05, w * 0.3, w * 0.5, w * 0.06);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, w * 0.3, w, w);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.8, 0.8, 0.8, 1);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    // The context holds its own reference to its source, so the pattern can be released here.
    cairo_pattern_destroy(g);
    cairo_set_source_rgba(cr, 0.55, 0.55, 0.55, 1);
    cairo_set_line_width(cr, w * 0.05);
    cairo_stroke(cr);
    // Stem and veins.
    cairo_set_line_width(cr, w * 0.04);
    cairo_move_to(cr, w * 0.5, w * 0.98);
    cairo_line_to(cr, w * 0.5, w * 0.16);
    // Each pair of veins leaves the stem at t and ends 0.1 higher, towards the tip.
    for (double t : {0.35, 0.52, 0.69}) {
        cairo_move_to(cr, w * 0.5, w * t);
        cairo_line_to(cr, w * 0.3, w * (t - 0.1));
        cairo_move_to(cr, w * 0.5, w * t);
        cairo_line_to(cr, w * 0.7, w * (t - 0.1));
    }
    cairo_stroke(cr);
}

// A rounded paper strip for confetti.
void confetti(const assetgen::Canvas& c) {
    cairo_t* cr = c.cr();
    double w = c.width();
    assetgen::roundedRectPath(cr, w * 0.2, w * 0.34, w * 0.6, w * 0.32, w * 0.08);
    // The gradient covers just the strip's own height, 0.34 to 0.34 + 0.32, so the full shading
    // shows.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, w * 0.34, 0, w * 0.66);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.82, 0.82, 0.82, 1);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

}  // namespace

const std::vector<ParticleTexture>& particleTextures() {
    // Built on the first call and not changed afterwards, so pointers to its entries stay valid
    // until the program exits.
    static const std::vector<ParticleTexture> kTextures = {
        {"particle_glow.png", 64, glow},
        {"particle_star.png", 64, star},
        {"particle_snowflake.png", 48, snowflake},
        {"particle_leaf.png", 64, leaf},
        {"particle_confetti.png", 48, confetti},
    };
    return kTextures;
}

// The name must match exactly, including case and extension; null means no such picture.
const ParticleTexture* findParticleTexture(const std::string& file) {
    for (const ParticleTexture& t : particleTextures())
        if (t.file == file) return &t;
    return nullptr;
}

}  // namespace textgen
