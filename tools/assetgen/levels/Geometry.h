// Plain 2D geometry of the level generator. Unless a comment says otherwise, coordinates are
// points with y up (the game's frame), not picture rows.
#pragma once

#include <cmath>
#include <vector>

namespace levels {

struct Pt {
    double x = 0, y = 0;
};

inline Pt operator+(Pt a, Pt b) { return {a.x + b.x, a.y + b.y}; }
inline Pt operator-(Pt a, Pt b) { return {a.x - b.x, a.y - b.y}; }
inline Pt operator*(Pt a, double s) { return {a.x * s, a.y * s}; }

// Counter-clockwise rotation by `angle` radians about the origin.
inline Pt rotate(Pt p, double angle) {
    double c = std::cos(angle), s = std::sin(angle);
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}

using Poly = std::vector<Pt>;

// Twice the signed area: positive when the vertices run counter-clockwise.
double signedArea2(const Poly& poly);
bool isConvexCcw(const Poly& poly);

// Smooth interpolation through (x, y) knots with increasing x that never overshoots the knots
// (monotone piecewise cubic), so a knot put at a tree's base stays exactly there and the
// road between two knots never bulges above or below both of them.
class MonotoneCurve {
public:
    MonotoneCurve() = default;
    explicit MonotoneCurve(std::vector<Pt> knots);
    double operator()(double x) const;
    double front() const { return knots_.front().x; }
    double back() const { return knots_.back().x; }
    bool empty() const { return knots_.empty(); }

private:
    std::vector<Pt> knots_;
    std::vector<double> slopes_;
};

// Splits a polygon that is convex and counter-clockwise into pieces of at most 8 vertices
// (a fan from the first vertex), as the physics engine takes them.
std::vector<Poly> splitConvex(const Poly& poly, int maxVertices = 8);

// A regular-ish convex outline of an ellipse, counter-clockwise, `n` vertices.
Poly ellipsePoly(Pt centre, double rx, double ry, int n, double phase = 0);

}  // namespace levels
