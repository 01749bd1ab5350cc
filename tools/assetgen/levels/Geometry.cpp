/*
 * Polygon checks, polygon building and a smooth height curve, all in plain doubles. The curve does
 * its slope work once, on construction, and each evaluation then only finds the knot interval and
 * blends its two ends. The polygon functions keep no state and depend on vertex order.
 */
#include "levels/Geometry.h"

#include <algorithm>

namespace levels {

// Shoelace sum over the edges, the last one wrapping to the first vertex; a unit square run
// counter-clockwise gives 2.
double signedArea2(const Poly& poly) {
    double a = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        const Pt& p = poly[i];
        const Pt& q = poly[(i + 1) % poly.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return a;
}

bool isConvexCcw(const Poly& poly) {
    if (poly.size() < 3) return false;
    for (size_t i = 0; i < poly.size(); ++i) {
        Pt a = poly[i], b = poly[(i + 1) % poly.size()], c = poly[(i + 2) % poly.size()];
        double cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        // Zero counts as failure too, so collinear or repeated neighbouring vertices are rejected.
        if (cross <= 0) return false;
    }
    return true;
}

MonotoneCurve::MonotoneCurve(std::vector<Pt> knots) : knots_(std::move(knots)) {
    size_t n = knots_.size();
    slopes_.assign(n, 0.0);
    if (n < 2) return;
    std::vector<double> d(n - 1);
    for (size_t i = 0; i + 1 < n; ++i)
        d[i] = (knots_[i + 1].y - knots_[i].y) / (knots_[i + 1].x - knots_[i].x);
    slopes_[0] = d[0];
    slopes_[n - 1] = d[n - 2];
    for (size_t i = 1; i + 1 < n; ++i) {
        if (d[i - 1] * d[i] <= 0) {
            slopes_[i] = 0;  // a knot at a local top or bottom is flat there
        } else {
            double h0 = knots_[i].x - knots_[i - 1].x, h1 = knots_[i + 1].x - knots_[i].x;
            double w0 = 2 * h1 + h0, w1 = h1 + 2 * h0;
            // Weighted harmonic mean, which leans towards the gentler side: with equal spacing,
            // slopes 1 and 3 give 1.5. The sign test above keeps both divisors nonzero.
            slopes_[i] = (w0 + w1) / (w0 / d[i - 1] + w1 / d[i]);
        }
    }
    // End knots: flat, so a run starts and ends level (a road end meets a bridge or a lifter).
    slopes_[0] = 0;
    slopes_[n - 1] = 0;
}

double MonotoneCurve::operator()(double x) const {
    if (knots_.empty()) return 0;
    if (x <= knots_.front().x) return knots_.front().y;
    if (x >= knots_.back().x) return knots_.back().y;
    // The clamps above leave x strictly between the end knots, so both i and i + 1 are valid.
    auto it = std::upper_bound(knots_.begin(), knots_.end(), x, [](double v, const Pt& k) { return v < k.x; });
    size_t i = size_t(it - knots_.begin()) - 1;
    const Pt& a = knots_[i];
    const Pt& b = knots_[i + 1];
    double h = b.x - a.x, t = (x - a.x) / h;
    double t2 = t * t, t3 = t2 * t;
    return (2 * t3 - 3 * t2 + 1) * a.y + (t3 - 2 * t2 + t) * h * slopes_[i] + (-2 * t3 + 3 * t2) * b.y +
           (t3 - t2) * h * slopes_[i + 1];
}

std::vector<Poly> splitConvex(const Poly& poly, int maxVertices) {
    std::vector<Poly> out;
    if (int(poly.size()) <= maxVertices) {
        out.push_back(poly);
        return out;
    }
    size_t i = 1;
    while (i + 1 < poly.size()) {
        Poly piece{poly[0]};
        // Needs maxVertices of at least 3, or i would never advance. Twelve vertices with a limit
        // of 8 give 0, 1..7 and then 0, 7..11.
        size_t end = std::min(poly.size() - 1, i + size_t(maxVertices) - 2);
        for (size_t k = i; k <= end; ++k) piece.push_back(poly[k]);
        out.push_back(piece);
        // The next piece reuses this vertex, so neighbours share an edge and leave no gap.
        i = end;
    }
    return out;
}

Poly ellipsePoly(Pt centre, double rx, double ry, int n, double phase) {
    Poly p;
    for (int i = 0; i < n; ++i) {
        double a = phase + 2 * M_PI * i / n;
        p.push_back({centre.x + rx * std::cos(a), centre.y + ry * std::sin(a)});
    }
    return p;
}

}  // namespace levels
