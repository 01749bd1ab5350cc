/*
 * Collects horizontal stretches row by row and answers whether a box lies wholly under them, or
 * which parts of it do not. reset() comes first, since it sets how many rows are accepted. add()
 * and addRuns() then merge stretches into their rows and grow one box around everything added,
 * which the two queries use to settle simple cases early and to stay on existing rows. Ends are
 * exclusive, in x and y alike.
 */
#include "engine/render/CoveredRows.h"

#include <algorithm>

namespace engine {

void CoveredRows::reset(int height) {
    // Only rows within the bounds hold stretches.
    for (int y = std::max(0, bounds_.y0); y < std::min(static_cast<int>(rows_.size()), bounds_.y1); ++y) {
        rows_[static_cast<size_t>(y)].clear();
    }
    bounds_ = {};
    // Rows are never given up, so a smaller height keeps the extra ones for later; used_ is the
    // limit that counts.
    if (static_cast<int>(rows_.size()) < height) rows_.resize(static_cast<size_t>(height));
    used_ = height;
}

void CoveredRows::add(int y, int x0, int x1) {
    if (y < 0 || y >= used_ || x1 <= x0) return;
    join({x0, y, x1, y + 1});
    insert(rows_[static_cast<size_t>(y)], x0, x1);
}

void CoveredRows::addRuns(int y0, int y1, const OpaqueSpans::Run* runs, int dx, int clipX0, int clipX1,
                          int least) {
    // At least 1, so that empty runs and runs clipped away are skipped too.
    least = std::max(least, 1);
    // Starts inside out, so the first accepted row sets all four edges.
    Box added{clipX1, y1, clipX0, y0};
    for (int y = std::max(y0, 0); y < std::min(y1, used_); ++y) {
        const OpaqueSpans::Run& run = runs[y - y0];
        // Width is measured after shifting and clipping: a run 2..10 with dx 5 and clipX0 10
        // becomes 10..15, which a least of 6 rejects.
        int x0 = std::max(clipX0, run.x0 + dx), x1 = std::min(clipX1, run.x1 + dx);
        if (x1 - x0 < least) continue;
        added = {std::min(added.x0, x0), std::min(added.y0, y), std::max(added.x1, x1), y + 1};
        std::vector<Stretch>& row = rows_[static_cast<size_t>(y)];
        // insert()'s commonest cases, without the call.
        if (row.size() == 1 && row[0].x0 <= x1 && row[0].x1 >= x0) {
            row[0] = {std::min(row[0].x0, x0), std::max(row[0].x1, x1)};
        } else if (row.empty()) {
            row.push_back({x0, x1});
        } else {
            insert(row, x0, x1);
        }
    }
    if (!added.empty()) join(added);
}

// bounds_ must enclose every stretch: reset() clears no row outside it, so a stretch missed here
// would survive into the next use.
void CoveredRows::join(const Box& box) {
    if (bounds_.empty()) {
        bounds_ = box;
    } else {
        bounds_ = {std::min(bounds_.x0, box.x0), std::min(bounds_.y0, box.y0), std::max(bounds_.x1, box.x1),
                   std::max(bounds_.y1, box.y1)};
    }
}

// Keeps the row sorted with a gap between neighbours; stretches that merely touch are merged. The
// binary searches and covers() depend on this.
void CoveredRows::insert(std::vector<Stretch>& row, int x0, int x1) {
    if (row.empty() || row.back().x1 < x0) {
        row.push_back({x0, x1});
        return;
    }
    // Most rows hold one stretch, often one that covers the new one already: pictures stacked
    // on the same background.
    if (row.size() == 1 && row[0].x0 <= x1) {
        row[0] = {std::min(row[0].x0, x0), std::max(row[0].x1, x1)};
        return;
    }
    // The first stretch that ends at or after x0 and the first that starts after x1.
    auto first = std::lower_bound(row.begin(), row.end(), x0, [](const Stretch& s, int x) { return s.x1 < x; });
    auto last = std::upper_bound(first, row.end(), x1, [](int x, const Stretch& s) { return x < s.x0; });
    if (first == last) {
        row.insert(first, Stretch{x0, x1});
        return;
    }
    first->x0 = std::min(first->x0, x0);
    first->x1 = std::max((last - 1)->x1, x1);
    row.erase(first + 1, last);
}

bool CoveredRows::covers(const Box& box) const {
    if (box.empty()) return true;
    if (box.y0 < bounds_.y0 || box.y1 > bounds_.y1 || box.x0 < bounds_.x0 || box.x1 > bounds_.x1) return false;
    for (int y = box.y0; y < box.y1; ++y) {
        const std::vector<Stretch>& row = rows_[static_cast<size_t>(y)];
        // Touching stretches are merged, so a covered span lies within a single stretch: the first
        // that ends after box.x0.
        auto s = std::lower_bound(row.begin(), row.end(), box.x0, [](const Stretch& s, int x) { return s.x1 <= x; });
        if (s == row.end() || s->x0 > box.x0 || s->x1 < box.x1) return false;
    }
    return true;
}

void CoveredRows::uncovered(const Box& box, std::vector<Box>& out) const {
    if (box.empty()) return;
    if (bounds_.empty() || box.x1 <= bounds_.x0 || box.x0 >= bounds_.x1 || box.y1 <= bounds_.y0 ||
        box.y0 >= bounds_.y1) {
        out.push_back(box);
        return;
    }
    // The boxes of the row above, all ending on this row; a row with the same stretches
    // extends them.
    size_t above = out.size(), aboveCount = 0;
    // Rows above and below every stretch are uncovered edge to edge.
    if (box.y0 < bounds_.y0) {
        out.push_back({box.x0, box.y0, box.x1, bounds_.y0});
        aboveCount = 1;
    }
    const std::vector<Stretch>* rowAbove = nullptr;
    for (int y = std::max(box.y0, bounds_.y0); y < std::min(box.y1, bounds_.y1); ++y) {
        const std::vector<Stretch>& stretches = rows_[static_cast<size_t>(y)];
        // The same stretches as the row above: the same uncovered part, which extends its boxes.
        if (rowAbove && stretches.size() == rowAbove->size() &&
            std::equal(stretches.begin(), stretches.end(), rowAbove->begin(),
                       [](const Stretch& a, const Stretch& b) { return a.x0 == b.x0 && a.x1 == b.x1; })) {
            for (size_t i = 0; i < aboveCount; ++i) out[above + i].y1 = y + 1;
            continue;
        }
        rowAbove = &stretches;
        size_t rowStart = out.size();
        // x is the left end of what is still undecided. For a box 0..20 over stretches 5..8 and
        // 15..25 this gives 0..5 and 8..15.
        int x = box.x0;
        for (const Stretch& s : stretches) {
            if (s.x1 <= x) continue;
            if (s.x0 >= box.x1) break;
            if (s.x0 > x) out.push_back({x, y, s.x0, y + 1});
            x = s.x1;
            if (x >= box.x1) break;
        }
        if (x < box.x1) out.push_back({x, y, box.x1, y + 1});
        size_t count = out.size() - rowStart;
        // Different stretches can still leave the same gaps, when they differ only outside the
        // box. A fully covered row has count 0 and so ends the boxes above it.
        bool same = count > 0 && count == aboveCount;
        for (size_t i = 0; same && i < count; ++i) {
            same = out[above + i].x0 == out[rowStart + i].x0 && out[above + i].x1 == out[rowStart + i].x1;
        }
        if (same) {
            out.resize(rowStart);
            for (size_t i = 0; i < count; ++i) out[above + i].y1 = y + 1;
        } else {
            above = rowStart;
            aboveCount = count;
        }
    }
    if (box.y1 > bounds_.y1) {
        int y0 = std::max(box.y0, bounds_.y1);
        // Only a full-width box that reaches this row can grow downwards; otherwise the rest
        // becomes a box of its own.
        if (aboveCount == 1 && out[above].x0 == box.x0 && out[above].x1 == box.x1 && out[above].y1 == y0) {
            out[above].y1 = box.y1;
        } else {
            out.push_back({box.x0, y0, box.x1, box.y1});
        }
    }
}

}  // namespace engine
