/*
 * Derives two layout values from the window's size: a size class and a button stretch.
 */
#include "Classes/shell/ScreenClass.h"

#include <algorithm>
#include <array>

namespace {

struct KnownWindow {
    float w, h;
    engine::Size size;
};

// Compared exactly, as the window reports whole pixels.
constexpr std::array<KnownWindow, 9> kKnownWindows{{
    {480, 320, {480, 320}},
    {568, 320, {480, 320}},
    {1136, 640, {480, 320}},
    {1334, 750, {568, 320}},
    {2208, 1242, {568, 320}},
    {320, 568, {320, 480}},
    {640, 1136, {320, 480}},
    {750, 1334, {320, 568}},
    {1242, 2208, {320, 568}},
}};

}  // namespace

engine::Size ClassifyScreenSize(float w, float h) {
    for (const KnownWindow& known : kKnownWindows) {
        if (known.w == w && known.h == h) return known.size;
    }
    // Reached by sizes not in the table: 800 x 480 gives 480 x 320, and a square 500 x 500 counts
    // as portrait.
    if (w > 1000 || h > 1000) return {w, h};
    bool landscape = w > h;
    return landscape ? engine::Size{480, 320} : engine::Size{320, 480};
}

// 960 x 640 gives 1.5 / 1.333 = 1.125. A zero or negative side gives 1 before any division.
float ButtonScaleYForWindow(float w, float h) {
    if (!(w > 0) || !(h > 0)) return 1.0f;
    return std::clamp((w / h) / (4.0f / 3.0f), 1.0f, 1.25f);
}
