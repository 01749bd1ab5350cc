#include "engine/render/FrameChanges.h"

#include <algorithm>
#include <cstring>

namespace engine {

Signature& Signature::add(uint64_t v) {
    // Each step is one-to-one in the hash so far: drawings that differ in one value never
    // share a signature. value() mixes the whole.
    uint64_t x = (hash_ ^ v) * 0x9e3779b97f4a7c15ull;
    hash_ = x ^ (x >> 29);
    return *this;
}

uint64_t Signature::value() const {
    uint64_t x = hash_;
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ull;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

Signature& Signature::add(double v) {
    if (v == 0) v = 0;  // -0 and 0 draw alike
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return add(bits);
}

bool FrameChanges::compare(const std::vector<Drawing>& before, const std::vector<Drawing>& now, int width, int height,
                           std::vector<CoveredRows::Box>& changed) {
    changed.clear();
    int columns = (width + kCell - 1) / kCell, rows = (height + kCell - 1) / kCell;
    cells_.assign(static_cast<size_t>(columns) * rows, 0);
    auto mark = [&](const CoveredRows::Box& b) {
        int x0 = std::max(0, b.x0), y0 = std::max(0, b.y0);
        int x1 = std::min(width, b.x1), y1 = std::min(height, b.y1);
        if (x1 <= x0 || y1 <= y0) return;
        for (int cy = y0 / kCell; cy <= (y1 - 1) / kCell; ++cy) {
            std::memset(&cells_[static_cast<size_t>(cy) * columns + x0 / kCell], 1,
                        static_cast<size_t>((x1 - 1) / kCell - x0 / kCell + 1));
        }
    };

    // `before` by signature, each signature's drawings in their order.
    order_.resize(before.size());
    for (size_t i = 0; i < before.size(); ++i) order_[i] = {before[i].signature, static_cast<int>(i)};
    std::sort(order_.begin(), order_.end(), [](const Entry& a, const Entry& b) {
        return a.signature != b.signature ? a.signature < b.signature : a.index < b.index;
    });
    matched_.assign(before.size(), 0);
    int last = -1;
    for (const Drawing& d : now) {
        int found = -1;
        if (static_cast<size_t>(last + 1) < before.size() && before[static_cast<size_t>(last + 1)].signature == d.signature) {
            // The drawing right after the last match: the frames agree here.
            found = last + 1;
        } else {
            // The first drawing of this signature after the last match.
            auto it = std::lower_bound(order_.begin(), order_.end(), Entry{d.signature, last + 1},
                                       [](const Entry& a, const Entry& b) {
                                           return a.signature != b.signature ? a.signature < b.signature
                                                                             : a.index < b.index;
                                       });
            if (it != order_.end() && it->signature == d.signature) found = it->index;
        }
        if (found >= 0) {
            last = found;
            matched_[static_cast<size_t>(last)] = 1;
        } else {
            mark(d.reach);
        }
    }
    for (size_t i = 0; i < before.size(); ++i) {
        if (!matched_[i]) mark(before[i].reach);
    }

    long marked = 0;
    for (int cy = 0; cy < rows; ++cy) {
        int cellHeight = std::min(kCell, height - cy * kCell);
        for (int cx = 0; cx < columns; ++cx) {
            if (cells_[static_cast<size_t>(cy) * columns + cx]) marked += long(std::min(kCell, width - cx * kCell)) * cellHeight;
        }
    }
    if (marked * 2 > long(width) * height) return false;

    // Runs of marked squares a row of squares; a run the same as one ending on the row above
    // extends that box.
    for (int cy = 0; cy < rows; ++cy) {
        int y0 = cy * kCell, y1 = std::min(height, y0 + kCell);
        for (int cx = 0; cx < columns;) {
            if (!cells_[static_cast<size_t>(cy) * columns + cx]) {
                ++cx;
                continue;
            }
            int start = cx;
            while (cx < columns && cells_[static_cast<size_t>(cy) * columns + cx]) ++cx;
            int x0 = start * kCell, x1 = std::min(width, cx * kCell);
            auto above = std::find_if(changed.begin(), changed.end(), [&](const CoveredRows::Box& c) {
                return c.x0 == x0 && c.x1 == x1 && c.y1 == y0;
            });
            if (above != changed.end()) {
                above->y1 = y1;
            } else {
                changed.push_back({x0, y0, x1, y1});
            }
        }
    }
    return true;
}

}  // namespace engine
