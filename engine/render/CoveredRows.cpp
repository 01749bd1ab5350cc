#include "engine/render/CoveredRows.h"

#include <algorithm>

namespace engine {

void CoveredRows::reset(int height) {
    // Only rows within the bounds hold stretches.
    for (int y = std::max(0, bounds_.y0); y < std::min(static_cast<int>(rows_.size()), bounds_.y1); ++y) {
        rows_[static_cast<size_t>(y)].clear();
    }
    bounds_ = {};
    if (static_cast<int>(rows_.size()) < height) rows_.resize(static_cast<size_t>(height));
    used_ = height;
}

void CoveredRows::add(int y, int x0, int x1) {
    if (y < 0 || y >= used_ || x1 <= x0) return;
    if (bounds_.empty()) {
        bounds_ = {x0, y, x1, y + 1};
    } else {
        bounds_ = {std::min(bounds_.x0, x0), std::min(bounds_.y0, y), std::max(bounds_.x1, x1),
                   std::max(bounds_.y1, y + 1)};
    }
    std::vector<Stretch>& row = rows_[static_cast<size_t>(y)];
    if (row.empty() || row.back().x1 < x0) {
        row.push_back({x0, x1});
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
    constexpr size_t kNone = ~size_t{0};
    size_t single = kNone;  // the box of the row above when that row had exactly one
    // Rows above and below every stretch are uncovered edge to edge.
    if (box.y0 < bounds_.y0) {
        single = out.size();
        out.push_back({box.x0, box.y0, box.x1, bounds_.y0});
    }
    for (int y = std::max(box.y0, bounds_.y0); y < std::min(box.y1, bounds_.y1); ++y) {
        size_t rowStart = out.size();
        int x = box.x0;
        for (const Stretch& s : rows_[static_cast<size_t>(y)]) {
            if (s.x1 <= x) continue;
            if (s.x0 >= box.x1) break;
            if (s.x0 > x) out.push_back({x, y, s.x0, y + 1});
            x = s.x1;
            if (x >= box.x1) break;
        }
        if (x < box.x1) out.push_back({x, y, box.x1, y + 1});
        bool one = out.size() == rowStart + 1;
        if (one && single != kNone && out[single].x0 == out[rowStart].x0 && out[single].x1 == out[rowStart].x1) {
            out.pop_back();
            out[single].y1 = y + 1;
        } else {
            single = one ? rowStart : kNone;
        }
    }
    if (box.y1 > bounds_.y1) {
        if (single != kNone && out[single].x0 == box.x0 && out[single].x1 == box.x1 && out[single].y1 == bounds_.y1) {
            out[single].y1 = box.y1;
        } else {
            out.push_back({box.x0, std::max(box.y0, bounds_.y1), box.x1, box.y1});
        }
    }
}

}  // namespace engine
