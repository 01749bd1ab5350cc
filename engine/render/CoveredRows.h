// Per pixel row of a target, the stretches that opaque pixels drawn later cover, built going
// back from a frame's last drawing. Internal to engine/render.
#pragma once

#include <vector>

#include "engine/render/OpaqueSpans.h"

namespace engine {

class CoveredRows {
public:
    // [x0, x1) x [y0, y1) in device pixels.
    struct Box {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty() const { return x1 <= x0 || y1 <= y0; }
        long area() const { return empty() ? 0 : long(x1 - x0) * (y1 - y0); }
    };

    // Nothing covered, `height` rows.
    void reset(int height);
    // Stretches that touch or overlap join.
    void add(int y, int x0, int x1);
    // Row y of [y0, y1) adds [runs[y - y0].x0 + dx, runs[y - y0].x1 + dx) within [clipX0, clipX1),
    // where that is at least `least` pixels wide: the opaque runs of a picture placed dx pixels
    // from the left.
    void addRuns(int y0, int y1, const OpaqueSpans::Run* runs, int dx, int clipX0, int clipX1, int least);
    // Every pixel of the box is covered.
    bool covers(const Box& box) const;
    // Appends to `out` the parts of `box` nothing covers, as boxes; rows whose uncovered part
    // is the same stretch as the row above's extend that box.
    void uncovered(const Box& box, std::vector<Box>& out) const;

private:
    struct Stretch {
        int x0, x1;
    };
    // Widens the bounds to take in `box`.
    void join(const Box& box);
    static void insert(std::vector<Stretch>& row, int x0, int x1);
    std::vector<std::vector<Stretch>> rows_;
    int used_ = 0;  // rows_[0, used_) may hold stretches
    Box bounds_;    // of every stretch, so a box clear of them all is answered at once
};

}  // namespace engine
