// What changed from one frame to the next when both were drawn from kept drawings: each
// drawing is known by a signature of what it draws and by the device box it may change.
// Internal to engine/render.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/CoveredRows.h"

namespace engine {

// A 64-bit hash of the values that decide a drawing's pixels.
class Signature {
public:
    Signature& add(uint64_t v);
    Signature& add(double v);
    Signature& add(float v) { return add(static_cast<double>(v)); }
    Signature& add(int v) { return add(static_cast<uint64_t>(static_cast<int64_t>(v))); }
    uint64_t value() const;

private:
    uint64_t hash_ = 0x9e3779b97f4a7c15ull;
};

class FrameChanges {
public:
    struct Drawing {
        uint64_t signature;
        CoveredRows::Box reach;  // empty: it draws nothing
    };

    // Side of the squares changes are marked on, in pixels.
    static constexpr int kCell = 32;

    // Matches `now` with `before` in order: a drawing of `now` with the signature of one of
    // `before` after the last matched one is the same drawing. The reach of every drawing that
    // came, went or changed is marked, on squares of kCell pixels, within the target. Returns
    // false when more than half of the target is marked (draw it whole); else `changed` holds
    // the marked squares, joined into boxes (none when nothing changed).
    bool compare(const std::vector<Drawing>& before, const std::vector<Drawing>& now, int width, int height,
                 std::vector<CoveredRows::Box>& changed);

private:
    std::vector<uint8_t> cells_;
    struct Entry {
        uint64_t signature;
        int index;  // in `before`
    };
    std::vector<Entry> order_;  // `before` sorted by signature, then by place
    std::vector<uint8_t> matched_;  // a flag for each of `before`
};

}  // namespace engine
